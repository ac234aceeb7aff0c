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

#include <lumo/Controls.h>
#include <lumo/Widgetset.h>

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

// What the modal box in front shows, read by TQtWidgetset::ActiveModalBox for tests.
struct TQtModalBox {
  std::string ClassName;  // Qt's class of the box: "QMessageBox", "QDialog", "QColorDialog"
  std::string Title;
  std::string Text;  // a message box's text, a query box's prompt
  std::string Icon;  // a message box's: "Critical", "Information", "Warning"; else empty
  bool HasEdit = false;
  std::string EditText;
  std::string SelectedText;
  int MaxLength = 0;
  // Where the box stands on the screen, frame included, and the title of the window it
  // stands over as its dialog (empty for none).
  TRect Frame;
  std::string OwnerTitle;
  // A message box's text shows whole: each of its lines, wrapped to the width of the box,
  // fits in it, and the box lies inside the screen.
  bool TextFits = false;
  // The empty height between the lowest control shown above the box's buttons and the
  // buttons; -1 for a box without buttons.
  int GapAboveButtons = -1;
};

// How a test moves the mouse in a window (TQtWidgetset::SendMouse).
enum class TQtMouseAction { Press, Move, Release };

// The Qt widgetset of a program: there is one at a time. It attaches to the program's own
// QApplication, or makes one when the program has none, and installs itself as the
// widgetset for its lifetime; the thread of the QApplication is the GUI thread, to which
// the library's objects belong. Destroy every form before the widgetset.
//
// A form's window is a top-level window holding its menu bar and its client area; every
// other windowed control is a child widget placed and sized from the model: Qt's push
// button, group box of radio buttons and scroll area for the standard controls, a
// widget painted by the library's own painting code on a canvas over QPainter for the
// others. Dialogs, message boxes and modal forms run nested event loops, in which
// timers keep ticking.
class TQtWidgetset : public IWidgetset {
 public:
  // Makes the program's QApplication, unless one exists already. argc and argv are handed
  // to Qt, which keeps referring to them: pass main's own.
  TQtWidgetset(int& argc, char** argv);
  // Attaches to the program's QApplication, which must exist.
  TQtWidgetset();
  // Both raise EInvalidOperation while another Qt widgetset exists, when the application
  // is not a QApplication, and on another thread than the application's.
  ~TQtWidgetset() override;
  TQtWidgetset(const TQtWidgetset&) = delete;
  TQtWidgetset& operator=(const TQtWidgetset&) = delete;

  // An exception that leaves the library's code inside a Qt event (a timer tick, a paint,
  // a report of the window system) goes to handler instead of through Qt, which cannot
  // carry it; the loop then carries on. The default handler writes the message to
  // standard error.
  void SetExceptionHandler(std::function<void(std::exception_ptr)> handler);

  // The program's Qt widgetset: the one it made itself, which stays the program's to
  // destroy, or else one made now on the program's QApplication (or, when there is none
  // yet, on one of the widgetset's own), destroyed when the last of the returned pointers
  // goes. Lumo::QtStatusBar holds one. GUI thread only.
  static std::shared_ptr<TQtWidgetset> Shared();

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
  void SetApplicationIcon(const TBitmap& icon) override;
  TRect ScreenRect() override;
  // Measured in the font as the canvas draws it.
  TPoint TextExtent(std::string_view text, const TFont& font) override;
  // Qt's dialogs and message boxes, centred over owner's window as its dialogs.
  bool ExecuteColorDialog(IWindowPeer* owner, TColor& color, bool preventFullOpen) override;
  bool ExecuteFontDialog(IWindowPeer* owner, TFont& font, int minSize, int maxSize,
                         bool effects) override;
  bool InputQuery(IWindowPeer* owner, std::string_view caption, std::string_view prompt,
                  std::string& value) override;
  void MessageBox(IWindowPeer* owner, std::string_view text, std::string_view caption,
                  TMessageKind kind) override;
  // Opens the help window on the file when it exists (a bare name in the current folder,
  // then beside the executable), over owner's window; otherwise a message box says that
  // it cannot find it.
  void WinHelp(IWindowPeer* owner, std::string_view file, int command, long data) override;
  // Shows form's window application modal and runs a nested event loop until done()
  // holds, asked each time the loop has handled what was waiting, before it sleeps.
  void RunModal(TWinControl& form, const std::function<bool()>& done) override;
  // Safe from any thread while the widgetset exists: stop and join the threads that post
  // before it goes. Work still waiting then is dropped.
  void Post(std::function<void()> work) override;
  // Runs Qt's event loop until Terminate, or until the last window is closed. A Terminate
  // that came before makes Run return at once.
  void Run() override;
  void ProcessMessages() override;
  void Terminate() override;

  // True when the lock keys' state is the whole session's: the X server's view of it on
  // X11, the keyboard LEDs elsewhere; false while it is kept from the key events that
  // this program receives.
  bool SessionKeyState() const;
  // Where the lock keys' LEDs are read when the key state is not the X server's: each
  // keyboard's <device>::capslock, ::numlock and ::scrolllock under folder, by default
  // /sys/class/leds. An empty folder reads none, leaving the program's own key events.
  // For tests, and for systems that show the LEDs elsewhere; no effect on X11.
  void SetKeyboardLedFolder(std::string folder);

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
  // Qt's class of the widget that stands for the control ("QPushButton").
  std::string WidgetClass(const TWinControl& control) const;
  // A push button's text or a radio group's title, mnemonic marks included.
  std::string WidgetText(const TWinControl& control) const;
  bool ButtonDefault(const TWinControl& button) const;
  // The size of a push button's glyph; 0 × 0 without one.
  TPoint ButtonGlyphSize(const TWinControl& button) const;
  // A radio group's buttons: their texts, where each stands in the group's widget, and
  // the checked one (-1 for none).
  std::vector<std::string> RadioItems(const TWinControl& group) const;
  std::vector<TRect> RadioItemGeometry(const TWinControl& group) const;
  int CheckedRadioItem(const TWinControl& group) const;
  bool ScrollBarShown(const TWinControl& box, bool vertical) const;
  // A form's menu bar: one line per item, indented two blanks per level, "-" for a
  // separator; empty without a menu bar.
  std::vector<std::string> MenuBarLines(const TWinControl& form) const;
  // The window's state: application modal; fixed in size, with no buttons to minimise or
  // maximise it; maximised.
  bool WindowModal(const TWinControl& form) const;
  bool WindowFixed(const TWinControl& form) const;
  bool WindowMaximized(const TWinControl& form) const;
  bool WindowMinimized(const TWinControl& form) const;
  // Of Qt's dialog kind (which the window system frames as a dialog).
  bool WindowDialog(const TWinControl& form) const;
  // The title of the window the form's window stands over as its dialog; empty for none.
  std::string WindowOwnerTitle(const TWinControl& form) const;
  // The control (or the widget inside it) that has the keyboard focus of its window.
  bool WidgetFocused(const TWinControl& control) const;
  // The help window: whether it shows, its title and the topic's title and text, the
  // texts of the topic's links, where it stands on the screen, frame included, and the
  // title of the window it stands over.
  bool HelpWindowShown() const;
  std::string HelpWindowTitle() const;
  std::string HelpWindowText() const;
  std::vector<std::string> HelpWindowLinks() const;
  TRect HelpWindowFrame() const;
  std::string HelpWindowOwnerTitle() const;
  // The modal box in front, if there is one.
  bool ActiveModalBox(TQtModalBox& box) const;
  // ---- Events as the window system delivers them, for tests.
  // The window manager resizing or moving the client area of control's top-level window.
  void ResizeWindowNatively(const TWinControl& control, int clientWidth, int clientHeight);
  void MoveWindowNatively(const TWinControl& control, int left, int top);
  // A key pressed or released in control's top-level window (virtual-key code).
  void SendKey(const TWinControl& control, int virtualKey, bool press, bool autoRepeat = false);
  // The user closing control's window from its title bar or window menu.
  void CloseWindowNatively(const TWinControl& control);
  // The window manager minimising control's window, or restoring it.
  void MinimizeWindowNatively(const TWinControl& control, bool minimized);
  // A user's click on a push button, or on item of a radio group.
  void ClickNatively(const TWinControl& control, int item = -1);
  // The left mouse button pressed, moved or released at p in a painted window's widget.
  void SendMouse(const TWinControl& control, TQtMouseAction action, TPoint p);
  // The user choosing the menu item at path (indexes from the menu bar down), or pressing
  // F1 while it is highlighted in its open menu. False when there is no such item.
  bool ChooseMenuItemNatively(const TWinControl& form, const std::vector<int>& path);
  bool PressHelpInMenu(const TWinControl& form, const std::vector<int>& path);
  // A click on the help window's link with this text, or on its Back button. False when
  // there is no such link, or nothing to go back to.
  bool ClickHelpLink(const std::string& text);
  bool ClickHelpBack();
  // The user closing the help window.
  void CloseHelpWindow();
  // Answers the modal box in front: types text into its edit when given (as a user
  // would, through its length limits), then presses OK (accept) or Cancel. False when
  // there is no modal box.
  bool AnswerModalBox(bool accept, const std::string* text = nullptr);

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
  void Attach();
  void PeerCreated(TQtPeer& peer);
  void PeerDestroyed(TQtPeer& peer);
  TQtPeer* PeerOf(const TWinControl& control) const;

  std::unique_ptr<TImpl> impl_;
};

}  // namespace Lumo
