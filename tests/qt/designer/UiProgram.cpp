// A program whose main window was drawn in Qt Designer with the bar as its status bar,
// compiled by uic: it shows the window, and the bar carries the properties the form set.
// Exits 0 when everything the form said holds.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

#include <lumo/qt/QtStatusBar.h>
#include "ui_lumowindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  Ui::LumoWindow ui;
  ui.setupUi(&window);
  window.show();
  int failures = 0;
  auto expect = [&](bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "lumo-ui-program: %s\n", what);
    ++failures;
  };
  Lumo::QtStatusBar* bar = ui.statusBar;
  expect(window.statusBar() == bar, "the form's bar is the window's status bar");
  expect(bar->statusText() == "Ready", "the status text is the form's");
  expect(bar->datePattern() == "yyyy-mm-dd", "the date pattern is the form's");
  expect(bar->capsLockText() == "MAJ", "the Caps Lock text is the form's");
  expect(bar->indicators() == (Lumo::QtStatusBar::CapsLock | Lumo::QtStatusBar::NumLock),
         "the indicators are the form's");
  // The clock writes the form's pattern at its next tick.
  QTimer::singleShot(1500, &app, [&] {
    const QString date = bar->panelText(Lumo::QtStatusBar::Panel::Date);
    expect(date.size() == 10 && date[4] == '-' && date[7] == '-', "the date shows as yyyy-mm-dd");
    app.exit(failures == 0 ? 0 : 1);
  });
  return app.exec();
}
