// One key tick of the status bar with nothing changed: four key reads and four caption
// writes that match what the panels already show. The goal is well under a
// microsecond, and no panel asked to repaint: a tick that repaints, or a bar without its
// key timer, fails the run (exit status 1), so that a short run under CTest checks it.
// Beside it, what the GUI-thread check costs, which every build keeps on: the check alone
// (one comparison of thread ids) and a caption write that changes nothing (one check);
// the check's share of the write and of the tick (four checks) is printed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <lumo/Form.h>
#include <lumo/GuiThread.h>
#include <lumo/Panel.h>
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

void BM_GuiThreadCheck(benchmark::State& state) {
  THeadlessWidgetset ws;
  for (auto _ : state) {
    LUMO_ASSERT_GUI_THREAD();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GuiThreadCheck);

void BM_CaptionWriteUnchanged(benchmark::State& state) {
  THeadlessWidgetset ws;
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  form.HandleNeeded();
  panel->SetCaption("CAP");
  for (auto _ : state) panel->SetCaption("CAP");
}
BENCHMARK(BM_CaptionWriteUnchanged);

// The console's report, remembering whether a benchmark failed, then the GUI-thread
// check's share of a caption write and of a key tick.
class TCheckingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      Failed = Failed || run.error_occurred;
      if (run.iterations > 0) nanoseconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double check = nanoseconds_["BM_GuiThreadCheck"];
    const double write = nanoseconds_["BM_CaptionWriteUnchanged"];
    const double tick = nanoseconds_["BM_KeyTickUnchanged"];
    if (check <= 0 || write <= 0 || tick <= 0) return;
    std::printf(
        "GUI-thread check: %.2f ns; unchanged caption write %.1f ns (one check, %.1f %%); "
        "key tick %.1f ns (four checks, %.1f %%)\n",
        check, write, 100 * check / write, tick, 400 * check / tick);
  }
  bool Failed = false;

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TCheckingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Failed ? 1 : 0;
}
