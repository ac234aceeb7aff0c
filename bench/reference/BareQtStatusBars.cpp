// Many plain Qt status bars in one window, as bench/bar-memory.sh runs it beside
// lumo-bar-memory: N QStatusBars of seven QLabels each (a stretching status text, four
// key indicators 40 pixels wide, a date 75 and a time 100), each with two running
// QTimers, of 10 ms and of a second, that write the labels as the library's bar does.
// Prints the resident memory in kilobytes before the bars are made, once they are made
// and once the window is shown and painted.

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

void AddBar(QWidget& window, int index) {
  auto* bar = new QStatusBar(&window);
  bar->setGeometry(0, window.height() - 27 * (index + 1), window.width(), 27);
  auto* status = new QLabel(bar);
  bar->addWidget(status, 1);
  QLabel* keys[4];
  for (QLabel*& key : keys) {
    key = new QLabel(bar);
    key->setFixedWidth(40);
    key->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(key);
  }
  auto* date = new QLabel(bar);
  date->setFixedWidth(75);
  bar->addPermanentWidget(date);
  auto* time = new QLabel(bar);
  time->setFixedWidth(100);
  bar->addPermanentWidget(time);
  auto* keyTimer = new QTimer(bar);
  QObject::connect(keyTimer, &QTimer::timeout, bar, [keys] {
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    keys[2]->setText(modifiers & Qt::ShiftModifier ? "CAP" : "");
    for (int i : {0, 1, 3}) keys[i]->setText(keys[i]->text());
  });
  keyTimer->start(10);
  auto* clockTimer = new QTimer(bar);
  QObject::connect(clockTimer, &QTimer::timeout, bar, [date, time] {
    const QDateTime now = QDateTime::currentDateTime();
    date->setText(now.toString("MM/dd/yy"));
    time->setText(now.toString("h:mm:ss AP"));
  });
  clockTimer->start(1000);
}

}  // namespace

int main(int argc, char** argv) {
  const int bars = argc > 1 ? std::atoi(argv[1]) : -1;
  if (bars < 0) {
    std::fprintf(stderr, "usage: %s N\n", argv[0]);
    return 2;
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QWidget window;
  window.resize(640, 480);
  QApplication::processEvents();
  const long before = ResidentKilobytes();
  for (int i = 0; i < bars; ++i) AddBar(window, i);
  const long made = ResidentKilobytes();
  window.show();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) QApplication::processEvents();
  const long shown = ResidentKilobytes();
  std::printf("%ld %ld %ld\n", before, made, shown);
  return 0;
}
