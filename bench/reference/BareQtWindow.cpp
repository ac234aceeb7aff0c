// The reference for bench/idle-cpu.sh: a plain Qt window of the example's size whose
// 10 ms precise timer does nothing, so that the script can compare what an idle status
// bar costs with what Qt's own event loop and a timer of the same rate cost.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare Qt Reference");
  window.resize(435, 220);
  window.show();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start();
  return app.exec();
}
