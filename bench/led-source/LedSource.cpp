// The program that bench/led-source.sh runs beside lumo-bare-qt-leds: a form with a status
// bar on the Qt widgetset, offscreen, whose key source reads the keyboard LEDs under FOLDER,
// running for SECONDS while the script plugs keyboards in and out there.
//
//   lumo-led-source FOLDER SECONDS
//
// A 1 ms precise timer measures the loop: the longest gap between two of its ticks, less
// the millisecond, is the longest the GUI stood still. It prints that gap and the CPU time
// of the process over the span, both in milliseconds. The LEDs' first scan, at start-up,
// comes before the span.

#include <sys/resource.h>

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/qt/QtWidgetset.h>

namespace {

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER SECONDS\n", argv[0]);
    return 2;
  }
  int qtArgc = 1;
  Lumo::TQtWidgetset widgetset(qtArgc, argv);
  widgetset.SetKeyboardLedFolder(argv[1]);
  Lumo::TForm form(nullptr);
  form.SetCaption("Lumo LED Source");
  form.SetClientWidth(640);
  form.SetClientHeight(100);
  auto* bar = new Lumo::TLumoStatusBar(&form);
  bar->SetParent(&form);
  form.Show();
  widgetset.ProcessMessages();

  QElapsedTimer clock;
  qint64 last = -1, longest = 0;
  QTimer meter;
  meter.setTimerType(Qt::PreciseTimer);
  QObject::connect(&meter, &QTimer::timeout, &meter, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (last >= 0 && now - last > longest) longest = now - last;
    last = now;
  });
  const double cpuBefore = CpuMs();
  clock.start();
  meter.start(1);
  QTimer::singleShot(std::atoi(argv[2]) * 1000, [&widgetset] { widgetset.Terminate(); });
  widgetset.Run();
  std::printf("%.2f %.1f\n", longest / 1e6 - 1, CpuMs() - cpuBefore);
  return 0;
}
