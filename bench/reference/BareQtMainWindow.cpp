// The reference for bench/qt-mainwindow-idle.sh and bench/idle-cpu.sh: examples/qt-mainwindow
// made the best plain Qt way. The same QMainWindow, text editor and menus, and a QStatusBar of
// QLabels: the status text, the four lock-key indicators and the date and time. The lock
// indicators follow the X keyboard extension's indicator events (X keeps no state for Insert,
// whose label stays blank), so the program sleeps until a lock changes; a 1 s timer writes the
// date and the time. QLabel ignores a text it already shows. With --locale-clock the date and
// the time are written in the short formats of the program's locale, as Lumo::QtStatusBar
// starts them (the Qt example's comparison); otherwise as the demo shows them.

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
#include <QTimer>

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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool localeClock = QCoreApplication::arguments().contains("--locale-clock");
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
    if (localeClock) {
      const QLocale locale;
      time->setText(locale.toString(now.time(), QLocale::ShortFormat));
      date->setText(locale.toString(now.date(), QLocale::ShortFormat));
    } else {
      time->setText(now.toString("h:mm:ss AP"));
      date->setText(now.toString("MM/dd/yy"));
    }
  });
  clock.start(1000);

  window.resize(640, 400);
  window.show();
  return app.exec();
}
