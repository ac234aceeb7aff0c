// The entry point of lumodemo: sets up the Qt widgetset, the library's classes and the
// application object, then runs the program's start-up.

#include <lumo/Application.h>
#include <lumo/qt/QtWidgetset.h>
#include "RegisterDemo.h"
#include "lumodemo.h"

int main(int argc, char** argv) {
  Lumo::TQtWidgetset widgetset(argc, argv);
  Lumo::RegisterDemo();
  Lumo::TApplication application;
  return Lumo::LumoDemo();
}
