// One key tick of the status bar with nothing changed: four key reads and four caption
// writes that match what the panels already show. The goal is well under a
// microsecond, and no panel asked to repaint.

#include <benchmark/benchmark.h>

#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

TTimer* KeyTimerOf(TLumoStatusBar& bar) {
  for (int i = 0; i < bar.ComponentCount(); ++i)
    if (auto* t = dynamic_cast<TTimer*>(bar.Components(i)); t != nullptr && t->GetInterval() == 10)
      return t;
  return nullptr;
}

void BM_KeyTickUnchanged(benchmark::State& state) {
  THeadlessWidgetset ws;
  TForm form(nullptr);
  auto* bar = new TLumoStatusBar(&form);
  bar->SetParent(&form);
  form.HandleNeeded();
  ws.SetKeyState(VK_CAPITAL, true);
  ws.SetKeyState(VK_SCROLL, false, true);
  TTimer* timer = KeyTimerOf(*bar);
  const TNotifyEvent tick = timer->GetOnTimer();
  tick(timer);  // the first tick writes the captions
  const int before = ws.TotalInvalidations();
  for (auto _ : state) tick(timer);
  state.counters["invalidations"] = ws.TotalInvalidations() - before;
}
BENCHMARK(BM_KeyTickUnchanged);

}  // namespace

BENCHMARK_MAIN();
