#include "RenderCommand.h"

#include <cstdlib>
#include <memory>
#include <ostream>

#include <lumo/Controls.h>
#include <lumo/Form.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include <lumo/qt/QtImage.h>
#include <lumo/qt/QtWidgetset.h>
#include "FormView.h"
#include "OutputFile.h"

namespace LumoForm {

namespace {

// The largest window render paints, in pixels each way: a picture of 8192 x 8192 takes a
// few hundred megabytes on its way to the file; the largest a window may be (32767) would
// take gigabytes and a minute.
constexpr int MaxRenderSize = 8192;

// Windows and painting from the Qt widgetset; the clock, the timers, the keyboard and
// the regional settings from a headless one, so that a picture shows the moment and the
// keys that the options name, the same as dump does.
class TRenderWidgetset : public Lumo::IWidgetset {
 public:
  TRenderWidgetset(Lumo::THeadlessWidgetset& clock, Lumo::TQtWidgetset& windows)
      : clock_(clock), windows_(windows) {
    Lumo::SetWidgetset(this);
  }
  ~TRenderWidgetset() override { Lumo::SetWidgetset(nullptr); }

  std::unique_ptr<Lumo::IWindowPeer> CreatePeer(Lumo::TWinControl& control,
                                                Lumo::IWindowPeer* parent) override {
    return windows_.CreatePeer(control, parent);
  }
  Lumo::TimerId SetTimer(unsigned intervalMs, std::function<void()> tick) override {
    return clock_.SetTimer(intervalMs, std::move(tick));
  }
  void KillTimer(Lumo::TimerId id) override { clock_.KillTimer(id); }
  std::int16_t GetKeyState(int virtualKey) override { return clock_.GetKeyState(virtualKey); }
  Lumo::TDateTime Now() override { return clock_.Now(); }
  const Lumo::TFormatSettings& FormatSettings() override { return clock_.FormatSettings(); }
  Lumo::TRGB SysColor(int index) override { return windows_.SysColor(index); }
  Lumo::TRect ScreenRect() override { return windows_.ScreenRect(); }
  Lumo::TPoint TextExtent(std::string_view text, const Lumo::TFont& font) override {
    return windows_.TextExtent(text, font);
  }
  void Post(std::function<void()> work) override { windows_.Post(std::move(work)); }
  void Run() override { windows_.ProcessMessages(); }
  void ProcessMessages() override { windows_.ProcessMessages(); }
  void Terminate() override {}

 private:
  Lumo::THeadlessWidgetset& clock_;
  Lumo::TQtWidgetset& windows_;
};

}  // namespace

int RenderForm(const TViewOptions& options, std::ostream& err) {
  // A picture needs no screen: Qt's offscreen platform, unless the caller chose another.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static char name[] = "lumo-form";
  static char* argv[] = {name, nullptr};
  static int argc = 1;

  Lumo::THeadlessWidgetset clock;
  Lumo::TQtWidgetset windows(argc, argv);
  TRenderWidgetset widgetset(clock, windows);

  std::unique_ptr<Lumo::TComponent> root = OpenFormView(clock, options, err);
  if (root == nullptr) return 1;
  auto* control = dynamic_cast<Lumo::TWinControl*>(root.get());
  if (control == nullptr) {
    err << options.File << ": a " << root->ClassName() << " has no window to render\n";
    return 1;
  }
  if (control->GetWidth() > MaxRenderSize || control->GetHeight() > MaxRenderSize) {
    err << options.File << ": a window of " << control->GetWidth() << " x " << control->GetHeight()
        << " pixels is larger than render paints (at most " << MaxRenderSize << " x "
        << MaxRenderSize << "); give a smaller --width and --height\n";
    return 1;
  }
  if (auto* form = dynamic_cast<Lumo::TForm*>(control)) {
    // The picture shows the form at the client size of the options, as dump lays it out;
    // a maximised form would take the size of whatever screen the platform offers.
    form->SetWindowState(Lumo::wsNormal);
    form->Show();
  } else {
    control->SetVisible(true);
  }
  windows.ProcessMessages();
  const std::string png = Lumo::WindowImagePng(windows, *control);
  if (png.empty()) {
    err << options.File << ": cannot make a picture of its window\n";
    return 1;
  }
  return WriteOutputFile(options.Output, png, err) ? 0 : 1;
}

}  // namespace LumoForm
