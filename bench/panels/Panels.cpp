// The program that bench/panels.sh runs, once per measurement, in a fresh process:
//
//   lumo-panels generate N LAYOUT FOLDER   writes FOLDER/LAYOUT-N.form and FOLDER/LAYOUT-N.ui,
//                                          one form of N panels as a stored form and as Qt
//                                          Designer's XML (a QFrame for each panel)
//   lumo-panels qt FILE                    reads FILE on the Qt widgetset, makes its windows,
//                                          shows the form and destroys it
//
// The panels are 16 x 6 pixels, all children of the form. LAYOUT "overlap" puts panel k at
// Left = k % 700, Top = k % 500, so that each overlaps many of its siblings; "grid" puts them
// side by side in rows of 44, overlapping none, in a form as large as they need.
//
// A reading prints one line: the milliseconds to load (read the file and make every panel
// and window), to show (the form on screen, painted) and to destroy the form. The Qt run
// wants QT_QPA_PLATFORM=offscreen.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <lumo/ClassRegistry.h>
#include <lumo/Form.h>
#include <lumo/FormReader.h>
#include <lumo/qt/QtWidgetset.h>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct TGeometry {
  int Left, Top, Width, Height;
};

void UiGeometry(std::ostream& ui, const std::string& pad, TGeometry g) {
  ui << pad << "<property name=\"geometry\"><rect><x>" << g.Left << "</x><y>" << g.Top
     << "</y><width>" << g.Width << "</width><height>" << g.Height
     << "</height></rect></property>\n";
}

int Generate(int count, const std::string& layout, const std::string& folder) {
  constexpr int kWidth = 16, kHeight = 6, kColumns = 44;
  const bool overlap = layout == "overlap";
  if (!overlap && layout != "grid") {
    std::fprintf(stderr, "lumo-panels: the layout is overlap or grid, not %s\n", layout.c_str());
    return 2;
  }
  const TGeometry formBounds =
      overlap ? TGeometry{0, 0, 700 + kWidth, 500 + kHeight}
              : TGeometry{0, 0, kColumns * kWidth, (count + kColumns - 1) / kColumns * kHeight};
  std::ostringstream form, ui;
  form << "object Form1: TForm\n  Left = 0\n  Top = 0\n  ClientWidth = " << formBounds.Width
       << "\n  ClientHeight = " << formBounds.Height << "\n  Caption = 'Form1'\n";
  ui << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>Form1</class>\n"
     << " <widget class=\"QWidget\" name=\"Form1\">\n";
  UiGeometry(ui, "  ", formBounds);
  ui << "  <property name=\"windowTitle\"><string>Form1</string></property>\n";
  for (int k = 0; k < count; ++k) {
    const TGeometry g =
        overlap ? TGeometry{k % 700, k % 500, kWidth, kHeight}
                : TGeometry{k % kColumns * kWidth, k / kColumns * kHeight, kWidth, kHeight};
    const std::string name = "Panel" + std::to_string(k + 1);
    form << "  object " << name << ": TPanel\n    Left = " << g.Left << "\n    Top = " << g.Top
         << "\n    Width = " << g.Width << "\n    Height = " << g.Height << "\n  end\n";
    ui << "  <widget class=\"QFrame\" name=\"" << name << "\">\n";
    UiGeometry(ui, "   ", g);
    ui << "   <property name=\"frameShape\"><enum>QFrame::Panel</enum></property>\n"
       << "   <property name=\"frameShadow\"><enum>QFrame::Raised</enum></property>\n"
       << "  </widget>\n";
  }
  form << "end\n";
  ui << " </widget>\n <resources/>\n <connections/>\n</ui>\n";
  const std::string base = folder + "/" + layout + "-" + std::to_string(count);
  std::ofstream(base + ".form", std::ios::binary) << form.str();
  std::ofstream(base + ".ui", std::ios::binary) << ui.str();
  return 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int Measure(const std::string& path, Lumo::IWidgetset& widgetset) {
  Lumo::RegisterLibraryClasses();
  Clock::time_point start = Clock::now();
  std::unique_ptr<Lumo::TComponent> root(Lumo::ReadComponent(ReadFile(path), path, nullptr));
  auto& form = dynamic_cast<Lumo::TForm&>(*root);
  form.HandleNeeded();
  const double load = MillisecondsSince(start);
  start = Clock::now();
  form.Show();
  widgetset.ProcessMessages();
  const double show = MillisecondsSince(start);
  start = Clock::now();
  root.reset();
  const double destroy = MillisecondsSince(start);
  std::printf("%.3f %.3f %.3f\n", load, show, destroy);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "generate" && argc == 5) return Generate(std::atoi(argv[2]), argv[3], argv[4]);
  if (mode == "qt" && argc == 3) {
    int qtArgc = 1;
    Lumo::TQtWidgetset widgetset(qtArgc, argv);
    return Measure(argv[2], widgetset);
  }
  std::fprintf(stderr, "usage: %s generate N overlap|grid FOLDER | qt FILE\n", argv[0]);
  return 2;
}
