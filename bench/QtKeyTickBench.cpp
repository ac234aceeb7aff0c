// The key ticks of 1 and of 100 status bars on one form on the Qt widgetset, as the widgetset
// runs them after an event: the round made due, then run through the shared native timer's
// dispatch, each bar's tick four key reads from the key source's cached state and four
// caption writes that match what the panels show. Beside them, the same work of the best
// plain Qt program with as many bars: four cached flags and four QLabel texts each. The
// goal is well under a microsecond a bar, and no indicator painted again: a round that
// paints, or a bar without its key timer, fails the run. The LED source's own reading of the
// files is timed apart.
//
// Offscreen (the default) the key state comes from the keyboard LEDs (a folder of fake
// LEDs, Caps Lock lit); with QT_QPA_PLATFORM=xcb on an X server, from the X11 key source
// (bench/key-tick.sh runs both).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/qt/QtWidgetset.h>
#include "BareQtKeyTick.h"
#include "KeyboardLeds.h"
#include "testing/QtProbe.h"

using namespace Lumo;

namespace {

// A folder of fake LEDs, two keyboards' worth, removed at the end.
class TFakeLeds {
 public:
  TFakeLeds() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/lumo-bench-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    for (const char* keyboard : {"input3", "input7"})
      for (const char* lock : {"capslock", "numlock", "scrolllock"}) {
        const std::string led = path_ + "/" + keyboard + "::" + lock;
        std::filesystem::create_directories(led);
        std::ofstream(led + "/brightness")
            << (std::string(lock) == "capslock" && std::string(keyboard) == "input3" ? "1\n"
                                                                                     : "0\n");
      }
  }
  ~TFakeLeds() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TFakeLeds* gLeds = nullptr;
TQtWidgetset* gWidgetset = nullptr;

TTimer* KeyTimerOf(TLumoStatusBar& bar) {
  for (int i = 0; i < bar.ComponentCount(); ++i)
    if (auto* t = dynamic_cast<TTimer*>(bar.Components(i)); t != nullptr && t->GetInterval() == 10)
      return t;
  return nullptr;
}

int IndicatorPaints(const TLumoStatusBar& bar) {
  int paints = 0;
  for (const TPanelRole& role : kPanelRoles)
    if (role.Key) paints += TQtProbe(*gWidgetset).PaintCount(*(bar.*role.Options)->Panel);
  return paints;
}

// Handles messages until the windows have painted what they were asked to.
void Settle() {
  for (int i = 0; i < 50; ++i) gWidgetset->ProcessMessages();
}

bool OnLeds() {
  const char* platform = getenv("QT_QPA_PLATFORM");
  return platform == nullptr || std::string(platform) != "xcb";
}

void BM_LumoKeyRound(benchmark::State& state) {
  TForm form(nullptr);
  std::vector<TLumoStatusBar*> bars;
  for (int i = 0; i < state.range(0); ++i) {
    bars.push_back(new TLumoStatusBar(&form));
    bars.back()->SetParent(&form);
  }
  form.Show();
  Settle();
  TQtProbe probe(*gWidgetset);
  probe.RunKeyStateRound();  // the captions as the key state has them: "CAP" from the lit LED
  Settle();
  if (OnLeds() && bars.front()->CapPanel->GetCaption() != "CAP")
    state.SkipWithError("Caps Lock's LED was not read");
  if (KeyTimerOf(*bars.front()) == nullptr) {
    state.SkipWithError("the bar has no 10 ms key timer");
    return;
  }
  int before = 0;
  for (const TLumoStatusBar* bar : bars) before += IndicatorPaints(*bar);
  const long rounds = probe.KeyStateRounds();
  for (auto _ : state) probe.RunKeyStateRound();
  Settle();
  int after = 0;
  for (const TLumoStatusBar* bar : bars) after += IndicatorPaints(*bar);
  state.counters["indicator_paints"] = after - before;
  if (after != before) state.SkipWithError("key rounds with nothing changed painted indicators");
  if (probe.KeyStateRounds() - rounds != static_cast<long>(state.iterations()))
    state.SkipWithError("a round did not run");
}
BENCHMARK(BM_LumoKeyRound)->Arg(1)->Arg(100);

void BM_BareQtKeyTick(benchmark::State& state) {
  std::vector<std::unique_ptr<LumoReference::TBareQtKeyTick>> bars;
  for (int i = 0; i < state.range(0); ++i)
    bars.push_back(std::make_unique<LumoReference::TBareQtKeyTick>());
  Settle();
  int before = 0;
  for (const auto& bar : bars) before += bar->IndicatorPaints();
  for (auto _ : state)
    for (const auto& bar : bars) bar->Tick();
  Settle();
  int after = 0;
  for (const auto& bar : bars) after += bar->IndicatorPaints();
  state.counters["indicator_paints"] = after - before;
}
BENCHMARK(BM_BareQtKeyTick)->Arg(1)->Arg(100);

// What the LED source does at a key event: one read of each of the six open files.
void BM_LedRead(benchmark::State& state) {
  TKeyboardLeds leds(gLeds->Path());
  for (auto _ : state) leds.Read();
  state.counters["leds"] = leds.Count();
}
BENCHMARK(BM_LedRead);

// Prints the benchmarks as usual, then the Qt widgetset's round against the plain one.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The best of the repetitions (--benchmark_repetitions), in ns, the default unit.
    for (const Run& run : runs) {
      if (run.error_occurred) Failed = true;
      if (run.iterations == 0 || run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const auto [known, added] =
          nanoseconds_.emplace(run.benchmark_name(), run.GetAdjustedCPUTime());
      if (!added && run.GetAdjustedCPUTime() < known->second)
        known->second = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* bars : {"1", "100"}) {
      const auto lumo = nanoseconds_.find(std::string("BM_LumoKeyRound/") + bars);
      const auto bare = nanoseconds_.find(std::string("BM_BareQtKeyTick/") + bars);
      if (lumo == nanoseconds_.end() || bare == nanoseconds_.end() || bare->second <= 0) continue;
      std::printf("Key round of %s bars from the %s: %.1f ns, plain Qt: %.1f ns, ratio %.2f\n",
                  bars, OnLeds() ? "LEDs" : "X11 key source", lumo->second, bare->second,
                  lumo->second / bare->second);
    }
  }
  bool Failed = false;  // a benchmark stopped with an error: its check failed

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TFakeLeds leds;
  gLeds = &leds;
  TQtWidgetset widgetset(argc, argv);
  gWidgetset = &widgetset;
  if (OnLeds()) widgetset.SetKeyboardLedFolder(leds.Path());
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Failed ? 1 : 0;
}
