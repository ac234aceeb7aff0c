#pragma once

// What the project's tests see of the Qt widgetset's native side, and the events they
// drive it with as the window system would: not part of the installed widgetset, and
// built only for the tests and tools of the project.

#include <string>
#include <vector>

#include <lumo/Controls.h>
#include <lumo/qt/QtImage.h>
#include <lumo/qt/QtWidgetset.h>
#include "QtWidgetset_p.h"

namespace Lumo {

class TQtPeer;

// What the modal box in front shows, read by TQtProbe::ActiveModalBox for tests.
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

// How a test moves the mouse in a window (TQtProbe::SendMouse).
enum class TQtMouseAction { Press, Move, Release };

// Reads and drives the native side of the program's Qt widgetset for tests: the widgets
// that stand for the controls, found through the widgetset's registry of peers, the help
// window, the modal box in front.
class TQtProbe {
 public:
  explicit TQtProbe(const TQtWidgetset& widgetset);

  // ---- What the native side shows. A control without a window gives empty values.
  // How often the control's widget ran its paint event, Grab's included.
  int PaintCount(const TWinControl& control) const;
  // How often the control asked Qt to repaint its widgets (a widget out of sight asks not).
  int RepaintRequests(const TWinControl& control) const;
  // Whether Qt takes the control's widget to paint every pixel of itself, and so paints
  // nothing beneath it (Qt::WA_OpaquePaintEvent).
  bool WidgetOpaque(const TWinControl& control) const;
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
  // The names of the children that a screen reader is told control's window holds, in
  // their order.
  std::vector<std::string> AccessibleChildNames(const TWinControl& control) const;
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
  // How many rounds of key-state ticks (the bars' key timers) have run so far.
  long KeyStateRounds() const;
  // How many native Qt timers the library's timers hold now, how many timer entries they
  // have looked at so far to set, kill and tick them, and the intervals of the clock timers'
  // native timers (IWidgetset::SetClockTimer), shortest first.
  int NativeTimers() const;
  long TimerEntriesVisited() const;
  std::vector<unsigned> ClockTimerIntervals() const;
  // Runs a round of key-state ticks as the widgetset does after an event: marked due,
  // then run from the loop, through the shared native timer's dispatch.
  void RunKeyStateRound();
  // ---- Events as the window system delivers them.
  // The window manager resizing or moving the client area of control's top-level window.
  void ResizeWindowNatively(const TWinControl& control, int clientWidth, int clientHeight);
  void MoveWindowNatively(const TWinControl& control, int left, int top);
  // A key pressed or released in control's top-level window (virtual-key code).
  void SendKey(const TWinControl& control, int virtualKey, bool press, bool autoRepeat = false);
  // The user closing control's window from its title bar or window menu.
  void CloseWindowNatively(const TWinControl& control);
  // The window system giving the keyboard to another program (inactive) or back to this
  // one, as Qt tells the application.
  void SetApplicationActiveNatively(bool active);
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
  TQtWidgetsetParts parts_;

  TQtPeer* PeerOf(const TWinControl& control) const;
};

}  // namespace Lumo
