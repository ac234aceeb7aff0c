// The smallest program with a status bar: a form made in code, without a stored form,
// holding a TLumoStatusBar whose indicators and clock keep themselves current.

#include <exception>
#include <iostream>

#include <lumo/ClassRegistry.h>
#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/qt/QtWidgetset.h>

int main(int argc, char** argv) {
  try {
    Lumo::TQtWidgetset widgetset(argc, argv);
    Lumo::RegisterLibraryClasses();
    Lumo::RegisterStatusBar();

    Lumo::TForm form(nullptr);
    form.SetCaption("Lumo Status Bar Example");
    form.SetClientWidth(435);
    form.SetClientHeight(220);
    // The form owns the bar and destroys it; the bar docks itself along the bottom.
    auto* bar = new Lumo::TLumoStatusBar(&form);
    bar->SetParent(&form);
    bar->StatPanel->SetCaption("Ready");

    form.Show();
    widgetset.Run();
  } catch (const std::exception& e) {
    std::cerr << "lumo-example: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
