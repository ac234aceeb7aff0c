// The helper with which bench/qt-mainwindow-idle.sh sees what examples/qt-mainwindow's clock
// shows: a Lumo::QtStatusBar made as the example makes it, in the program's locale (from
// LANG and LC_ALL), whose time and date it writes, a line each. Run it on the offscreen
// platform.

#include <QApplication>
#include <cstdio>

#include <lumo/qt/QtStatusBar.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  using Panel = Lumo::QtStatusBar::Panel;
  const Lumo::QtStatusBar bar;
  std::printf("%s\n%s\n", qUtf8Printable(bar.panelText(Panel::Time)),
              qUtf8Printable(bar.panelText(Panel::Date)));
  return 0;
}
