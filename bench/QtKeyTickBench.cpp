// One key tick of the status bar on the Qt widgetset, with the key state from the
// keyboard LEDs (a folder of fake LEDs, Caps Lock lit) and nothing changed: four key
// reads from the LED source's cached state and four caption writes that match what the
// panels show. Beside it, the same tick of the best plain Qt program: four cached flags
// and four QLabel texts. The goal is well under a microsecond a tick, and no indicator
// painted again; a tick that paints, or a bar without its key timer, fails the run. The LED
// source's own reading of the files (every 50 ms, five ticks) is timed apart.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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
  for (const TPanelOptions* o : {bar.CapPanel, bar.NumPanel, bar.InsertPanel, bar.ScrollPanel})
    paints += Lumo::TQtProbe(*gWidgetset).PaintCount(*o->Panel);
  return paints;
}

// Handles messages until the windows have painted what they were asked to.
void Settle() {
  for (int i = 0; i < 50; ++i) gWidgetset->ProcessMessages();
}

void BM_LumoKeyTickFromLeds(benchmark::State& state) {
  TForm form(nullptr);
  auto* bar = new TLumoStatusBar(&form);
  bar->SetParent(&form);
  form.Show();
  TTimer* timer = KeyTimerOf(*bar);
  if (timer == nullptr) {
    state.SkipWithError("the bar has no 10 ms key timer");
    return;
  }
  const TNotifyEvent tick = timer->GetOnTimer();
  tick(timer);  // the first tick writes the captions: "CAP" from the lit LED
  Settle();
  if (bar->CapPanel->GetCaption() != "CAP") {
    state.SkipWithError("Caps Lock's LED was not read");
    return;
  }
  const int before = IndicatorPaints(*bar);
  for (auto _ : state) tick(timer);
  Settle();
  const int paints = IndicatorPaints(*bar) - before;
  state.counters["indicator_paints"] = paints;
  if (paints != 0) state.SkipWithError("key ticks with nothing changed painted indicators");
}
BENCHMARK(BM_LumoKeyTickFromLeds);

void BM_BareQtKeyTick(benchmark::State& state) {
  LumoReference::TBareQtKeyTick bare;
  Settle();
  const int before = bare.IndicatorPaints();
  for (auto _ : state) bare.Tick();
  Settle();
  state.counters["indicator_paints"] = bare.IndicatorPaints() - before;
}
BENCHMARK(BM_BareQtKeyTick);

// What the LED source does every 50 ms: one read of each of the six open files.
void BM_LedRead(benchmark::State& state) {
  TKeyboardLeds leds(gLeds->Path());
  for (auto _ : state) leds.Read();
  state.counters["leds"] = leds.Count();
}
BENCHMARK(BM_LedRead);

// Prints the benchmarks as usual, then the Qt widgetset's tick against the plain one.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) Failed = Failed || run.error_occurred;
    for (const Run& run : runs)
      if (run.iterations > 0)
        nanoseconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();  // in ns, the default
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto lumo = nanoseconds_.find("BM_LumoKeyTickFromLeds");
    const auto bare = nanoseconds_.find("BM_BareQtKeyTick");
    if (lumo == nanoseconds_.end() || bare == nanoseconds_.end() || bare->second <= 0) return;
    std::printf("Key tick from the LEDs: %.1f ns, plain Qt: %.1f ns, ratio %.2f\n", lumo->second,
                bare->second, lumo->second / bare->second);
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
  widgetset.SetKeyboardLedFolder(leds.Path());
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Failed ? 1 : 0;
}
