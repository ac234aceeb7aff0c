// The reference for bench/qt-mainwindow-idle.sh and bench/idle-cpu.sh: examples/qt-mainwindow
// made the best plain Qt way. The same QMainWindow, text editor and menus, and a QStatusBar of
// QLabels: the status text, the four lock-key indicators and the date and time. The lock
// indicators follow the X keyboard extension's indicator events (X keeps no state for Insert,
// whose label stays blank), so the program sleeps until a lock changes; a 1 s timer writes the
// date and the time. QLabel ignores a text it already shows. With --locale-clock the date and
// the time are written in the short formats of the program's locale, as Lumo::QtStatusBar
// starts them (the Qt example's comparison), with --time-format F and --date-format F in the
// Qt formats F; otherwise as the demo shows them. With --print-clock it writes the time and
// the date it would show now, a line each, and ends (bench/qt-mainwindow-idle.sh compares
// them with what the example shows).

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "XkbLocks.h"

namespace {

QLabel* AddPanel(QStatusBar* bar, int width) {
  auto* label = new QLabel;
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAlignment(Qt::AlignCenter);
  label->setFixedWidth(width);
  bar->addPermanentWidget(label);
  return label;
}

// The value after option among the arguments, or an empty string.
QString Option(const QStringList& arguments, const QString& option) {
  const qsizetype at = arguments.indexOf(option);
  return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  // The demo's clock is written in English; the example's in the program's locale.
  const bool localeClock = arguments.contains("--locale-clock") ||
                           arguments.contains("--time-format") ||
                           arguments.contains("--date-format");
  const QLocale locale = localeClock ? QLocale() : QLocale::c();
  QString timeFormat = "h:mm:ss AP", dateFormat = "MM/dd/yy";
  if (arguments.contains("--locale-clock")) {
    timeFormat = locale.timeFormat(QLocale::ShortFormat);
    dateFormat = locale.dateFormat(QLocale::ShortFormat);
  }
  if (const QString given = Option(arguments, "--time-format"); !given.isEmpty())
    timeFormat = given;
  if (const QString given = Option(arguments, "--date-format"); !given.isEmpty())
    dateFormat = given;
  const auto timeText = [&](const QDateTime& now) {
    return locale.toString(now.time(), timeFormat);
  };
  const auto dateText = [&](const QDateTime& now) {
    return locale.toString(now.date(), dateFormat);
  };
  if (arguments.contains("--print-clock")) {
    const QDateTime now = QDateTime::currentDateTime();
    std::printf("%s\n%s\n", qUtf8Printable(timeText(now)), qUtf8Printable(dateText(now)));
    return 0;
  }
  QMainWindow window;
  window.setWindowTitle("Bare Qt Main Window");
  auto* editor = new QPlainTextEdit;
  editor->setPlaceholderText("Type here; Caps Lock, Num Lock, Scroll Lock and Insert show below.");
  window.setCentralWidget(editor);

  QMenu* file = window.menuBar()->addMenu("&File");
  for (const char* text : {"&New", "&Open...", "&Save As..."})
    file->addAction(text)->setStatusTip("A file command");
  file->addSeparator();
  QObject::connect(file->addAction("E&xit"), &QAction::triggered, &window, &QWidget::close);
  QMenu* edit = window.menuBar()->addMenu("&Edit");
  for (const char* text : {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Select &All"})
    edit->addAction(text)->setStatusTip("An editing command");

  QStatusBar* bar = window.statusBar();
  auto* status = new QLabel("Ready");
  bar->addWidget(status, 1);
  QLabel* scroll = AddPanel(bar, 40);
  AddPanel(bar, 40);  // Insert
  QLabel* caps = AddPanel(bar, 40);
  QLabel* num = AddPanel(bar, 40);
  QLabel* date = AddPanel(bar, 75);
  QLabel* time = AddPanel(bar, 100);

  // The lock keys from XKB events: the program wakes only when a lock changes.
  const LumoBench::TXkbLocks locks([&](bool capsOn, bool numOn, bool scrollOn) {
    caps->setText(capsOn ? "CAP" : "");
    num->setText(numOn ? "NUM" : "");
    scroll->setText(scrollOn ? "SCR" : "");
  });
  QTimer clock;
  QObject::connect(&clock, &QTimer::timeout, [&] {
    const QDateTime now = QDateTime::currentDateTime();
    time->setText(timeText(now));
    date->setText(dateText(now));
  });
  clock.start(1000);

  window.resize(640, 400);
  window.show();
  return app.exec();
}
