// The program that bench/bar-memory.sh runs, once per measurement, in a fresh process:
//
//   lumo-bar-memory headless N   N status bars on one form, on the headless widgetset
//   lumo-bar-memory qt N [idle]  the same on the Qt widgetset
//
// It prints the process's resident memory in kilobytes (VmRSS) at three points: before
// the bars are made, once they are made with their windows, and once the form is shown
// and painted, its timers running. Without "idle", one bar on a form of its own is made,
// shown, painted and hidden before the first figure, as the plain Qt reference does. The Qt run
// wants QT_QPA_PLATFORM=offscreen for bench/bar-memory.sh; with "idle" it then runs the loop until
// it is ended, as bench/many-bars.sh runs it on an X server.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include <lumo/qt/QtWidgetset.h>

namespace {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

int Measure(int bars, Lumo::IWidgetset& widgetset, bool idle) {
  // One bar on a form of its own, shown, painted and hidden before the first figure, so
  // that what is made once for the first bar counts in none of the figures.
  Lumo::TForm first(nullptr);
  if (!idle) {
    first.SetClientWidth(640);
    first.SetClientHeight(27);
    (new Lumo::TLumoStatusBar(&first))->SetParent(&first);
    first.Show();
    const auto painted = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < painted) widgetset.ProcessMessages();
    first.Hide();
  }
  Lumo::TForm form(nullptr);
  form.SetCaption("Lumo Status Bars");
  form.SetClientWidth(640);
  form.SetClientHeight(480);
  form.HandleNeeded();
  widgetset.ProcessMessages();
  const long before = ResidentKilobytes();
  for (int i = 0; i < bars; ++i) {
    auto* bar = new Lumo::TLumoStatusBar(&form);
    bar->SetParent(&form);
  }
  const long made = ResidentKilobytes();
  form.Show();
  // A few rounds of the loop, so that the window is painted and the timers tick.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) widgetset.ProcessMessages();
  const long shown = ResidentKilobytes();
  std::printf("%ld %ld %ld\n", before, made, shown);
  std::fflush(stdout);
  if (idle) widgetset.Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const int bars = argc > 2 ? std::atoi(argv[2]) : -1;
  if (mode == "headless" && bars >= 0) {
    Lumo::THeadlessWidgetset widgetset;
    return Measure(bars, widgetset, false);
  }
  if (mode == "qt" && bars >= 0) {
    int qtArgc = 1;
    Lumo::TQtWidgetset widgetset(qtArgc, argv);
    return Measure(bars, widgetset, argc > 3 && std::string(argv[3]) == "idle");
  }
  std::fprintf(stderr, "usage: %s headless N | qt N [idle]\n", argv[0]);
  return 2;
}
