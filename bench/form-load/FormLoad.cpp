// The program that bench/form-load.sh runs, once per measurement, in a fresh process:
//
//   lumo-form-load generate N FOLDER   writes FOLDER/N.form and FOLDER/N.ui, the same
//                                      form of N components as a stored form and as Qt
//                                      Designer's XML (QFrame for a panel, QLabel for a
//                                      label)
//   lumo-form-load headless FILE       reads FILE on the headless widgetset
//   lumo-form-load qt FILE             reads FILE on the Qt widgetset and makes its
//                                      windows, then shows the form
//
// A reading prints one line: the milliseconds to load (map the file, parse it, make
// every component and, on Qt, every window), to show (the form on screen, painted) and
// to destroy the form, then what the load made: the components on the headless
// widgetset, the QWidgets on Qt (a label has none: its parent's window paints it). The Qt
// run wants QT_QPA_PLATFORM=offscreen.
//
// The form: panels of 100 components, 32 to a row, each holding nine smaller panels of
// ten labels; every component named, with its bounds and a caption.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include <lumo/ClassRegistry.h>
#include <lumo/Form.h>
#include <lumo/FormReader.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include <lumo/qt/QtWidgetset.h>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One component of the form, written both ways.
struct TGeometry {
  int Left, Top, Width, Height;
};

class TFormFiles {
 public:
  void Begin(const std::string& cls, const std::string& name, TGeometry g, int depth) {
    const std::string pad(2 * depth, ' ');
    const bool panel = cls == "TPanel";
    form_ << pad << "object " << name << ": " << cls << "\n";
    form_ << pad << "  Left = " << g.Left << "\n" << pad << "  Top = " << g.Top << "\n";
    form_ << pad << "  Width = " << g.Width << "\n" << pad << "  Height = " << g.Height << "\n";
    if (!panel) form_ << pad << "  AutoSize = False\n";
    form_ << pad << "  Caption = '" << name << "'\n";

    const std::string upad(depth + 1, ' ');
    ui_ << upad << "<widget class=\"" << (panel ? "QFrame" : "QLabel") << "\" name=\"" << name
        << "\">\n";
    Geometry(upad, g);
    if (panel) {
      ui_ << upad << " <property name=\"frameShape\"><enum>QFrame::Panel</enum></property>\n";
      ui_ << upad << " <property name=\"frameShadow\"><enum>QFrame::Raised</enum></property>\n";
    } else {
      ui_ << upad << " <property name=\"text\"><string>" << name << "</string></property>\n";
    }
  }
  void End(int depth) {
    form_ << std::string(2 * depth, ' ') << "end\n";
    ui_ << std::string(depth + 1, ' ') << "</widget>\n";
  }

  void Generate(int components) {
    const int blocks = std::max(components / 100, 1);
    const int columns = 32, rows = (blocks + columns - 1) / columns;
    // A window no larger than a screen, as a user would see it: "show" then paints what
    // shows, not a window of thousands of pixels each way.
    const TGeometry formBounds{0, 0, std::min(columns * 380 + 16, 1280),
                               std::min(rows * 290 + 40, 1024)};
    form_ << "object Form1: TForm\n  Left = 0\n  Top = 0\n  Width = " << formBounds.Width
          << "\n  Height = " << formBounds.Height << "\n  Caption = 'Form1'\n";
    ui_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n "
           "<class>Form1</class>\n"
        << " <widget class=\"QWidget\" name=\"Form1\">\n";
    Geometry("  ", formBounds);
    ui_ << "  <property name=\"windowTitle\"><string>Form1</string></property>\n";
    int panels = 0, labels = 0;
    for (int b = 0; b < blocks; ++b) {
      Begin("TPanel", "Panel" + std::to_string(++panels),
            {(b % columns) * 380 + 4, (b / columns) * 290 + 4, 376, 286}, 1);
      for (int s = 0; s < 9; ++s) {
        Begin("TPanel", "Panel" + std::to_string(++panels),
              {(s % 3) * 124 + 4, (s / 3) * 94 + 4, 120, 90}, 2);
        for (int l = 0; l < 10; ++l) {
          Begin("TLabel", "Label" + std::to_string(++labels),
                {(l % 2) * 58 + 2, (l / 2) * 17 + 2, 56, 16}, 3);
          End(3);
        }
        End(2);
      }
      End(1);
    }
    form_ << "end\n";
    ui_ << " </widget>\n <resources/>\n <connections/>\n</ui>\n";
  }

  std::string FormText() const { return form_.str(); }
  std::string UiText() const { return ui_.str(); }

 private:
  void Geometry(const std::string& pad, TGeometry g) {
    ui_ << pad << " <property name=\"geometry\"><rect><x>" << g.Left << "</x><y>" << g.Top
        << "</y><width>" << g.Width << "</width><height>" << g.Height
        << "</height></rect></property>\n";
  }

  std::ostringstream form_;
  std::ostringstream ui_;
};

// A file mapped into memory, read only: the reader reads the bytes where they lie, as it
// reads a form compiled into the program, without a copy.
class TMappedFile {
 public:
  explicit TMappedFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0) {
      void* data =
          mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED)
        text_ = {static_cast<const char*>(data), static_cast<std::size_t>(info.st_size)};
    }
    if (fd >= 0) close(fd);
  }
  ~TMappedFile() {
    if (!text_.empty()) munmap(const_cast<char*>(text_.data()), text_.size());
  }
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  // The file's bytes; empty when it could not be read.
  std::string_view Text() const { return text_; }

 private:
  std::string_view text_;
};

int Generate(int components, const std::string& folder) {
  TFormFiles files;
  files.Generate(components);
  const std::string base = folder + "/" + std::to_string(components);
  std::ofstream(base + ".form", std::ios::binary) << files.FormText();
  std::ofstream(base + ".ui", std::ios::binary) << files.UiText();
  return 0;
}

// Loads, shows and destroys the form on the widgetset made before.
int Measure(const std::string& path, bool windows, Lumo::IWidgetset& widgetset) {
  Lumo::RegisterLibraryClasses();
  Clock::time_point start = Clock::now();
  const TMappedFile file(path);
  std::unique_ptr<Lumo::TComponent> root(Lumo::ReadComponent(file.Text(), path, nullptr));
  auto& form = dynamic_cast<Lumo::TForm&>(*root);
  if (windows) form.HandleNeeded();
  const double load = MillisecondsSince(start);
  const long long made = windows ? static_cast<long long>(QApplication::allWidgets().size())
                                 : form.ComponentCount() + 1;
  start = Clock::now();
  if (windows) {
    form.Show();
    widgetset.ProcessMessages();
  }
  const double show = MillisecondsSince(start);
  start = Clock::now();
  root.reset();
  const double destroy = MillisecondsSince(start);
  std::printf("%.3f %.3f %.3f %lld\n", load, show, destroy, made);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "generate" && argc == 4) return Generate(std::atoi(argv[2]), argv[3]);
  if (mode == "headless" && argc == 3) {
    Lumo::THeadlessWidgetset widgetset;
    return Measure(argv[2], false, widgetset);
  }
  if (mode == "qt" && argc == 3) {
    int qtArgc = 1;
    Lumo::TQtWidgetset widgetset(qtArgc, argv);
    return Measure(argv[2], true, widgetset);
  }
  std::fprintf(stderr, "usage: %s generate N FOLDER | headless FILE | qt FILE\n", argv[0]);
  return 2;
}
