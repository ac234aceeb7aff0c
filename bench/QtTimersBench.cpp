// Timers made and killed on the Qt widgetset: N timers of one interval (which share one
// native Qt timer) set, then killed, first made first or last made first, for N = 1 000,
// 10 000 and 100 000. Making and killing a timer should cost the same whatever N: the
// report ends with the cost per timer at each N and its growth from 1 000 to 100 000
// (linear: 1, where a kill that walks its interval's timers grows with N). Beside it, for
// scale, as many native Qt timers started and killed on a QObject (up to 10 000: Qt keeps
// its timers in a list that each kill walks).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QObject>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <lumo/qt/QtWidgetset.h>

using namespace Lumo;

namespace {

TQtWidgetset* gWidgetset = nullptr;

void BM_LumoTimers(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const bool lastFirst = state.range(1) != 0;
  std::vector<TimerId> ids(count);
  for (auto _ : state) {
    for (TimerId& id : ids) id = gWidgetset->SetTimer(60'000, [] {});
    if (lastFirst) std::reverse(ids.begin(), ids.end());
    for (TimerId id : ids) gWidgetset->KillTimer(id);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_LumoTimers)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {0, 1}})
    ->ArgNames({"timers", "lastFirst"})
    ->Unit(benchmark::kMicrosecond);

void BM_QtTimers(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const bool lastFirst = state.range(1) != 0;
  QObject object;
  std::vector<int> ids(count);
  for (auto _ : state) {
    for (int& id : ids) id = object.startTimer(60'000);
    if (lastFirst) std::reverse(ids.begin(), ids.end());
    for (int id : ids) object.killTimer(id);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_QtTimers)
    ->ArgsProduct({{1'000, 10'000}, {0, 1}})
    ->ArgNames({"timers", "lastFirst"})
    ->Unit(benchmark::kMicrosecond);

// The console's report, then the cost per timer and its growth.
class TGrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.iterations > 0 && !run.error_occurred) {
        const std::string name = run.benchmark_name();
        const std::size_t at = name.find("timers:") + 7;
        const double count = std::stod(name.substr(at, name.find('/', at) - at));
        perTimer_[name] = run.GetAdjustedRealTime() * 1000 / count;  // ns, from µs
      }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* order : {"0", "1"}) {
      const auto ns = [&](const char* kind, const char* count) {
        return perTimer_[std::string(kind) + "/timers:" + count + "/lastFirst:" + order];
      };
      const double small = ns("BM_LumoTimers", "1000"), large = ns("BM_LumoTimers", "100000");
      if (small <= 0 || large <= 0) continue;
      std::printf(
          "%s made first killed first: %.0f / %.0f / %.0f ns a timer made and killed at 1 000 / "
          "10 000 / 100 000 timers; growth %.2f (linear: 1); Qt's own timers %.0f / %.0f ns\n",
          order[0] == '1' ? "last" : "first", small, ns("BM_LumoTimers", "10000"), large,
          large / small, ns("BM_QtTimers", "1000"), ns("BM_QtTimers", "10000"));
    }
  }

 private:
  std::map<std::string, double> perTimer_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TQtWidgetset widgetset(argc, argv);
  gWidgetset = &widgetset;
  benchmark::Initialize(&argc, argv);
  TGrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
