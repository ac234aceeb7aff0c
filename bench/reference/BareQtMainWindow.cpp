// The reference for bench/qt-mainwindow-idle.sh and bench/idle-cpu.sh: examples/qt-mainwindow
// made the best plain Qt way. The same QMainWindow, text editor and menus, and a QStatusBar of
// QLabels: the status text, the four lock-key indicators and the date and time. The lock
// indicators follow the X keyboard extension's indicator events (X keeps no state for Insert,
// whose label stays blank), so the program sleeps until a lock changes; a 1 s timer writes the
// date and the time. QLabel ignores a text it already shows.

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>

// Xlib after Qt, whose names its macros (Status, Bool) would clash with.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

QLabel* AddPanel(QStatusBar* bar, int width) {
  auto* label = new QLabel;
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAlignment(Qt::AlignCenter);
  label->setFixedWidth(width);
  bar->addPermanentWidget(label);
  return label;
}

// The state bit of the named indicator ("Caps Lock"), or 0 when the keymap has none.
unsigned IndicatorBit(Display* display, const char* name) {
  int index = -1;
  Bool on = False;
  const Atom atom = XInternAtom(display, name, False);
  if (!XkbGetNamedIndicator(display, atom, &index, &on, nullptr, nullptr) || index < 0) return 0;
  return 1u << index;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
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

  // The lock keys from XKB events on a connection of the program's own, which Qt's loop
  // watches: the program wakes only when a lock changes.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const unsigned capsBit = IndicatorBit(display, "Caps Lock");
  const unsigned numBit = IndicatorBit(display, "Num Lock");
  const unsigned scrollBit = IndicatorBit(display, "Scroll Lock");
  XkbSelectEventDetails(display, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                        XkbAllIndicatorsMask);
  const auto show = [&](unsigned state) {
    caps->setText(state & capsBit ? "CAP" : "");
    num->setText(state & numBit ? "NUM" : "");
    scroll->setText(state & scrollBit ? "SCR" : "");
  };
  unsigned initial = 0;
  XkbGetIndicatorState(display, XkbUseCoreKbd, &initial);
  show(initial);
  QSocketNotifier notifier(ConnectionNumber(display), QSocketNotifier::Read);
  const auto dispatch = [&] {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
      if (xkb.any.xkb_type == XkbIndicatorStateNotify) show(xkb.indicators.state);
    }
  };
  QObject::connect(&notifier, &QSocketNotifier::activated, dispatch);
  dispatch();
  QTimer clock;
  QObject::connect(&clock, &QTimer::timeout, [&] {
    const QDateTime now = QDateTime::currentDateTime();
    time->setText(now.toString("h:mm:ss AP"));
    date->setText(now.toString("MM/dd/yy"));
  });
  clock.start(1000);

  window.resize(640, 400);
  window.show();
  const int code = app.exec();
  XCloseDisplay(display);
  return code;
}
