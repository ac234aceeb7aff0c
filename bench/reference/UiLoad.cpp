// Qt Designer's loader on a .ui file, as bench/form-load.sh runs it beside the library's
// reader: prints the milliseconds to load (read and make every widget), to show (the
// window on screen, painted) and to destroy it, then the number of QWidgets the form made.

#include <QApplication>
#include <QFile>
#include <QUiLoader>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {
using Clock = std::chrono::steady_clock;
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.ui\n", argv[0]);
    return 2;
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QUiLoader loader;
  Clock::time_point start = Clock::now();
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QFile::ReadOnly)) return 1;
  std::unique_ptr<QWidget> form(loader.load(&file));
  if (form == nullptr) return 1;
  const double load = MillisecondsSince(start);
  const auto widgets = QApplication::allWidgets().size();
  start = Clock::now();
  form->show();
  QApplication::processEvents();
  const double show = MillisecondsSince(start);
  start = Clock::now();
  form.reset();
  const double destroy = MillisecondsSince(start);
  std::printf("%.3f %.3f %.3f %lld\n", load, show, destroy, static_cast<long long>(widgets));
  return 0;
}
