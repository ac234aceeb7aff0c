#pragma once

// The widgetset of real programs: windows, painting, timers, the keyboard and the message
// loop on Qt 6 Widgets. This header includes no Qt header, so that a program's own code
// stays free of Qt.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "Widgetset.h"

namespace Lumo {

class TQtPeer;

// A picture of a window taken by TQtWidgetset::Grab, row by row from the top left.
struct TQtImage {
  int Width = 0;
  int Height = 0;
  std::vector<TRGB> Pixels;
  // The pixel in column x and row y; EInvalidOperation outside the image.
  TRGB Pixel(int x, int y) const;
};

// Makes the program's QApplication, unless one exists already, and installs itself as the
// widgetset for its lifetime. argc and argv are handed to Qt, which keeps referring to
// them: pass main's own. Destroy every form before the widgetset.
//
// A form's window is a top-level window whose area is the form's client area; every other
// windowed control is a child widget placed and sized from the model. Windows paint
// through the library's own painting code on a canvas over QPainter.
class TQtWidgetset : public IWidgetset {
 public:
  TQtWidgetset(int& argc, char** argv);
  ~TQtWidgetset() override;
  TQtWidgetset(const TQtWidgetset&) = delete;
  TQtWidgetset& operator=(const TQtWidgetset&) = delete;

  // An exception that leaves the library's code inside a Qt event (a timer tick, a paint,
  // a report of the window system) goes to handler instead of through Qt, which cannot
  // carry it; the loop then carries on. The default handler writes the message to
  // standard error.
  void SetExceptionHandler(std::function<void(std::exception_ptr)> handler);

  // IWidgetset.
  std::unique_ptr<IWindowPeer> CreatePeer(TWinControl& control, IWindowPeer* parent) override;
  TimerId SetTimer(unsigned intervalMs, std::function<void()> tick) override;
  void KillTimer(TimerId id) override;
  std::int16_t GetKeyState(int virtualKey) override;
  TDateTime Now() override;
  // Read once, from the locale of LC_TIME, when the widgetset is made.
  const TFormatSettings& FormatSettings() override;
  // From the application's palette, so that controls follow the desktop's theme.
  TRGB SysColor(int index) override;
  // The primary screen's area, less the desktop's panels and docks.
  TRect ScreenRect() override;
  // Measured in the font as the canvas draws it.
  TPoint TextExtent(std::string_view text, const TFont& font) override;
  // Runs Qt's event loop until Terminate, or until the last window is closed. A Terminate
  // that came before makes Run return at once.
  void Run() override;
  void ProcessMessages() override;
  void Terminate() override;

  // True when the key state comes from the X server's view of the whole session; false
  // when it is kept from the key events that this program receives.
  bool SessionKeyState() const;

  // ---- What the native side shows, for tests. A control without a window gives empty
  // values.
  // How often the control's widget ran its paint event, Grab's included.
  int PaintCount(const TWinControl& control) const;
  // A child widget's place in its parent widget; for a top-level window the place of its
  // client area on the screen.
  TRect WidgetGeometry(const TWinControl& control) const;
  // Shown on screen: visible itself and inside visible parents.
  bool WidgetShown(const TWinControl& control) const;
  bool WidgetEnabled(const TWinControl& control) const;
  std::string WindowTitle(const TWinControl& control) const;
  std::string ToolTip(const TWinControl& control) const;
  // Paints the control's widget and its children into an image of the widget's size.
  TQtImage Grab(const TWinControl& control) const;

  // ---- Events as the window system delivers them, for tests.
  // The window manager resizing or moving the client area of control's top-level window.
  void ResizeWindowNatively(const TWinControl& control, int clientWidth, int clientHeight);
  void MoveWindowNatively(const TWinControl& control, int left, int top);
  // A key pressed or released in control's top-level window (virtual-key code).
  void SendKey(const TWinControl& control, int virtualKey, bool press, bool autoRepeat = false);

 private:
  friend class TQtPeer;
  struct TImpl;

  // Runs fn and hands an exception that leaves it to the exception handler.
  template <class F>
  void Guarded(F&& fn) noexcept {
    try {
      fn();
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
  void HandleException(std::exception_ptr error) noexcept;
  void PeerCreated(TQtPeer& peer);
  void PeerDestroyed(TQtPeer& peer);
  TQtPeer* PeerOf(const TWinControl& control) const;

  std::unique_ptr<TImpl> impl_;
};

}  // namespace Lumo
