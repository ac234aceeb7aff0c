// One key tick of the status bar with nothing changed: four key reads and four caption
// writes that match what the panels already show. The goal is well under a
// microsecond, and no panel asked to repaint: a tick that repaints, or a bar without its
// key timer, fails the run (exit status 1), so that a short run under CTest checks it.

#include <benchmark/benchmark.h>

#include <vector>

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
  if (timer == nullptr) {
    state.SkipWithError("the bar has no 10 ms key timer");
    return;
  }
  const TNotifyEvent tick = timer->GetOnTimer();
  tick(timer);  // the first tick writes the captions
  const int before = ws.TotalInvalidations();
  for (auto _ : state) tick(timer);
  const int invalidations = ws.TotalInvalidations() - before;
  state.counters["invalidations"] = invalidations;
  if (invalidations != 0) state.SkipWithError("key ticks with nothing changed repainted panels");
}
BENCHMARK(BM_KeyTickUnchanged);

// The console's report, remembering whether a benchmark failed.
class TCheckingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) Failed = Failed || run.error_occurred;
  }
  bool Failed = false;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TCheckingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Failed ? 1 : 0;
}
