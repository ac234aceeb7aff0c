// What the GUI-thread check costs, which every build keeps on: the check alone (one
// comparison of thread ids), against the two calls it guards most often, a caption write
// that changes nothing and the status bar's key tick with nothing changed (four caption
// writes, four checks). Prints the check's share of each.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <lumo/Form.h>
#include <lumo/GuiThread.h>
#include <lumo/Panel.h>
#include <lumo/Status.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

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

void BM_KeyTickUnchanged(benchmark::State& state) {
  THeadlessWidgetset ws;
  TForm form(nullptr);
  auto* bar = new TLumoStatusBar(&form);
  bar->SetParent(&form);
  form.HandleNeeded();
  ws.SetKeyState(VK_CAPITAL, true);
  TTimer* timer = nullptr;
  for (int i = 0; i < bar->ComponentCount(); ++i)
    if (auto* t = dynamic_cast<TTimer*>(bar->Components(i)); t != nullptr && t->GetInterval() == 10)
      timer = t;
  if (timer == nullptr) {
    state.SkipWithError("the bar has no key timer");
    return;
  }
  const TNotifyEvent tick = timer->GetOnTimer();
  tick(timer);
  for (auto _ : state) tick(timer);
}
BENCHMARK(BM_KeyTickUnchanged);

class TShareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.iterations > 0) nanoseconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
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

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
