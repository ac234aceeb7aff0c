// Many plain Qt status bars in one window, as bench/bar-memory.sh and bench/many-bars.sh run
// it beside lumo-bar-memory:
//
//   lumo-bare-qt-statusbars N [events|timers] [grouped|flat] [idle]
//
// N QStatusBars without size grip (the library's bar has none), of seven QLabels each: a
// stretching status text, four key indicators 40 pixels wide, a date 75 and a time 100,
// stacked from the bottom of the window up, as the library's bars stand on their form.
// "grouped" (the default) is how a Qt programmer holds that many: in plain container
// widgets of 32 bars, 32 containers to a group, so that a label's repaint makes Qt walk
// a few dozen siblings above it and above its parents, not every bar; "flat" makes every
// bar a child of the window, where each repaint of a label walks all the bars above its
// own (Qt's subtraction of opaque siblings), which costs the square of their number.
// "events" (the default) is the best plain Qt way: all bars follow the lock keys from the
// X keyboard extension's indicator events (XkbLocks.h; nothing offscreen) and one 1 s timer
// writes every bar's date and time, so that the program sleeps between them. "timers" is
// the way a bar that keeps itself current on its own does it: each bar has two running
// QTimers, of 10 ms asking Qt for the lock keys and of a second writing its clock. QLabel
// ignores a text it already shows.
//
// It prints the resident memory in kilobytes before the bars are made, once they are made
// and once the window is shown and painted; with "idle" it then runs until it is ended.
// Without "idle", one bar in a window of its own is made, shown, painted and hidden before
// the first figure, so that what Qt makes once for the first status bar and label (the
// style's, the fonts') counts in none of the figures.

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "XkbLocks.h"

namespace {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

struct TBar {
  std::array<QLabel*, 4> Keys;  // Scroll, Insert, Caps, Num
  QLabel* Date;
  QLabel* Time;
};

constexpr int kBarHeight = 27;
constexpr int kFanOut = 32;

// Where bar index stands in window: a child of the window when flat; else in container
// index / 32 of group index / 1024, both stacked from the window's bottom up as the bars
// are, and made with the first bar in them.
QWidget& ParentOf(QWidget& window, int index, bool grouped, std::vector<QWidget*>& containers) {
  if (!grouped) return window;
  const int width = window.width();
  const int container = index / kFanOut, group = container / kFanOut;
  if (index % kFanOut == 0) {
    if (container % kFanOut == 0) {
      auto* box = new QWidget(&window);
      box->setGeometry(0, window.height() - kBarHeight * kFanOut * kFanOut * (group + 1), width,
                       kBarHeight * kFanOut * kFanOut);
      containers.push_back(box);
    }
    QWidget* box = containers.back();
    auto* inner = new QWidget(box);
    inner->setGeometry(0, kBarHeight * kFanOut * (kFanOut - 1 - container % kFanOut), width,
                       kBarHeight * kFanOut);
    containers.push_back(inner);
  }
  return *containers.back();
}

TBar AddBar(QWidget& window, int index, bool grouped, std::vector<QWidget*>& containers) {
  QWidget& parent = ParentOf(window, index, grouped, containers);
  auto* bar = new QStatusBar(&parent);
  bar->setSizeGripEnabled(false);
  const int place = grouped ? index % kFanOut : index;  // from the parent's bottom up
  bar->setGeometry(0, parent.height() - kBarHeight * (place + 1), parent.width(), kBarHeight);
  bar->addWidget(new QLabel(bar), 1);
  TBar made{};
  for (QLabel*& key : made.Keys) {
    key = new QLabel(bar);
    key->setFixedWidth(40);
    key->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(key);
  }
  made.Date = new QLabel(bar);
  made.Date->setFixedWidth(75);
  bar->addPermanentWidget(made.Date);
  made.Time = new QLabel(bar);
  made.Time->setFixedWidth(100);
  bar->addPermanentWidget(made.Time);
  return made;
}

void ShowClock(const TBar& bar, const QDateTime& now) {
  bar.Date->setText(now.toString("MM/dd/yy"));
  bar.Time->setText(now.toString("h:mm:ss AP"));
}

// Each bar on timers of its own.
void RunOwnTimers(const TBar& bar) {
  auto* keyTimer = new QTimer(bar.Date->parentWidget());
  QObject::connect(keyTimer, &QTimer::timeout, keyTimer, [bar] {
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    bar.Keys[2]->setText(modifiers & Qt::ShiftModifier ? "CAP" : "");
  });
  keyTimer->start(10);
  auto* clockTimer = new QTimer(bar.Date->parentWidget());
  QObject::connect(clockTimer, &QTimer::timeout, clockTimer,
                   [bar] { ShowClock(bar, QDateTime::currentDateTime()); });
  clockTimer->start(1000);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : -1;
  bool timers = false, grouped = true, idle = false, usage = count < 0;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "timers") == 0)
      timers = true;
    else if (std::strcmp(argv[i], "flat") == 0)
      grouped = false;
    else if (std::strcmp(argv[i], "idle") == 0)
      idle = true;
    else if (std::strcmp(argv[i], "events") != 0 && std::strcmp(argv[i], "grouped") != 0)
      usage = true;
  }
  if (usage) {
    std::fprintf(stderr, "usage: %s N [events|timers] [grouped|flat] [idle]\n", argv[0]);
    return 2;
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  std::vector<QWidget*> containers;
  QWidget first;
  if (!idle) {
    first.resize(640, 27);
    ShowClock(AddBar(first, 0, false, containers), QDateTime::currentDateTime());
    first.show();
    const auto painted = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < painted) QApplication::processEvents();
    first.hide();
  }
  QWidget window;
  window.setWindowTitle("Bare Qt Status Bars");
  window.resize(640, 480);
  QApplication::processEvents();
  const long before = ResidentKilobytes();
  std::vector<TBar> bars;
  bars.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) bars.push_back(AddBar(window, i, grouped, containers));
  QTimer clock;
  std::unique_ptr<LumoBench::TXkbLocks> locks;
  if (timers) {
    for (const TBar& bar : bars) RunOwnTimers(bar);
  } else {
    locks = std::make_unique<LumoBench::TXkbLocks>([&bars](bool caps, bool num, bool scroll) {
      for (const TBar& bar : bars) {
        bar.Keys[0]->setText(scroll ? "SCR" : "");
        bar.Keys[2]->setText(caps ? "CAP" : "");
        bar.Keys[3]->setText(num ? "NUM" : "");
      }
    });
    QObject::connect(&clock, &QTimer::timeout, &clock, [&bars] {
      const QDateTime now = QDateTime::currentDateTime();
      for (const TBar& bar : bars) ShowClock(bar, now);
    });
    clock.start(1000);
  }
  const QDateTime now = QDateTime::currentDateTime();
  for (const TBar& bar : bars) ShowClock(bar, now);
  const long made = ResidentKilobytes();
  window.show();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) QApplication::processEvents();
  const long shown = ResidentKilobytes();
  std::printf("%ld %ld %ld\n", before, made, shown);
  std::fflush(stdout);
  return idle ? app.exec() : 0;
}
