#pragma once

// The one interface between the library and a windowing system. The library keeps
// every value; a widgetset only shows what it is told and reports what happens.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <lumo/FormatSettings.h>
#include <lumo/Graphics.h>
#include <lumo/LockKeys.h>
#include <lumo/Types.h>

namespace Lumo {

class TControl;
class TWinControl;
class TBitmap;
class TMenuItem;

// The kind of native window a windowed control asks for. Custom windows are painted by
// the library through PaintWindow; the others are the windowing system's own controls,
// which handle focus, keyboard navigation and mnemonics themselves.
enum class TWindowKind { Custom, Form, Button, RadioGroup, ScrollBox };

// What a control painted by the library is to assistive technology (a screen reader),
// which a widgetset tells through the platform's accessibility interfaces: a plain area,
// a top-level window or dialog, a group of controls, a status bar, a piece of text or a
// push button. The windowing system's own controls speak for themselves.
enum class TAccessibleRole { Client, Window, Dialog, Grouping, StatusBar, Text, PushButton };

// Keys held with a key press.
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl };
using TShiftState = TSet<TShiftStateFlag>;

// What a message box shows and which buttons it offers.
enum class TMessageKind { Error, Information };

// The native side of one windowed control ("handle"). It is made when the control's
// handle is first needed and destroyed with it; it paints by calling the control's
// PaintWindow with a canvas of its own.
class IWindowPeer {
 public:
  virtual ~IWindowPeer() = default;
  // Position and size in the parent's client area.
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;
  // The window title of a form; other peers may ignore it.
  virtual void SetText(std::string_view text) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  // Hint shown as a tooltip while show is true.
  virtual void SetHint(std::string_view hint, bool show) = 0;
  // Asks for the whole window to be painted again.
  virtual void Invalidate() = 0;

  // The rest matters to some kinds of window only; the defaults ignore it.
  // The font of a native control's text.
  virtual void SetFont(const TFont& /*font*/) {}
  // A radio group's items and its selected item (-1 for none).
  virtual void SetItems(const std::vector<std::string>& /*items*/) {}
  virtual void SetItemIndex(int /*index*/) {}
  // A button pressed by Enter anywhere in its form.
  virtual void SetDefault(bool /*isDefault*/) {}
  // A button's glyph and its greyed twin (either may be null), with the gap between the
  // glyph and the left edge (-1 centres glyph and caption together) and between glyph
  // and caption (-1 centres the caption in the space left).
  virtual void SetGlyph(const TBitmap* /*glyph*/, const TBitmap* /*disabled*/, int /*margin*/,
                        int /*spacing*/) {}
  // A form's menu bar, built from the items of the menu; null for none. Called again
  // whenever the menu changes.
  virtual void SetMenu(const TMenuItem* /*items*/) {}
  // A scroll box's content extent: scroll bars show where it exceeds the client area.
  virtual void SetScrollRange(int /*width*/, int /*height*/) {}
  // A form's frame: whether the user can resize, minimise and maximise it.
  virtual void SetSizeable(bool /*sizeable*/) {}
  // A form maximised (true) or restored.
  virtual void SetMaximized(bool /*maximized*/) {}
  // A form's window of the dialog kind (bsDialog), which the window system frames as a
  // dialog and never minimises or maximises on its own.
  virtual void SetDialog(bool /*dialog*/) {}
  // The window a form's window stands over as its dialog, told before it shows; null for
  // a window of its own. The window system keeps it above its owner and minimises and
  // restores the two together; shown while its owner is minimised, it comes back with it.
  virtual void SetOwner(IWindowPeer* /*owner*/) {}
  // Gives the window the keyboard focus.
  virtual void SetFocus() {}
  // The spoken name of child, a control without a window of its own that this window
  // paints, changed: a widgetset that serves assistive technology announces it.
  virtual void ChildNameChanged(const TControl& /*child*/) {}
};

// A timer's identifier, as SetTimer gives it.
using TimerId = std::uintptr_t;

// The windowing system under the library: windows, timers, the keyboard, the clock,
// regional settings, system colours, dialogs and the message loop. The Qt and the
// headless widgetsets implement it.
class IWidgetset {
 public:
  virtual ~IWidgetset() = default;

  // A peer for control, as a child of parent (null for a top-level window).
  virtual std::unique_ptr<IWindowPeer> CreatePeer(TWinControl& control, IWindowPeer* parent) = 0;

  // A system timer calling tick every intervalMs milliseconds; 0 when refused.
  virtual TimerId SetTimer(unsigned intervalMs, std::function<void()> tick) = 0;
  // A system timer whose tick reads only the keyboard's state and what the program's own
  // events may change (the bar's key indicators): a tick that comes when neither changed
  // finds nothing new. A widgetset that can tell when they change may hold such ticks
  // back and run one when the key state or anything of the program changes, within
  // intervalMs; one that cannot ticks it as any other timer. Killed with KillTimer.
  virtual TimerId SetKeyStateTimer(unsigned intervalMs, std::function<void()> tick) {
    return SetTimer(intervalMs, std::move(tick));
  }
  // A system timer for what shows the clock (TClockTimer): tick is called each time the
  // time of day turns a whole multiple of intervalMs, first at the next such turn: each
  // second for 1000, each minute on the minute for 60000 (for intervals that divide a
  // minute). The tick reads the clock and writes what shows it, nothing that a key-state
  // tick reads, so it makes no key-state round due. A widgetset that cannot tell the
  // turns ticks it every intervalMs from now, as SetTimer. Killed with KillTimer.
  virtual TimerId SetClockTimer(unsigned intervalMs, std::function<void()> tick) {
    return SetTimer(intervalMs, std::move(tick));
  }
  // Stops the timer id.
  virtual void KillTimer(TimerId id) = 0;

  // The key's state: bit 0x0001 toggled, bit 0x8000 (the sign) held down.
  virtual std::int16_t GetKeyState(int virtualKey) = 0;

  // The local date and time.
  virtual TDateTime Now() = 0;
  // The regional settings for dates and times.
  virtual const TFormatSettings& FormatSettings() = 0;
  // The RGB value of system colour −index (index 1..21).
  virtual TRGB SysColor(int index) = 0;

  // The modal dialogs. Each stands over owner's window as its dialog (over the active
  // window when owner is null), runs a nested loop, so timers keep ticking, and returns
  // true only when the user confirmed; only then is the value written back. A widgetset
  // without dialogs answers as if the user cancelled.
  // A colour dialog opening on color; preventFullOpen hides custom colours.
  virtual bool ExecuteColorDialog(IWindowPeer* /*owner*/, TColor& /*color*/,
                                  bool /*preventFullOpen*/) {
    return false;
  }
  // A font dialog opening on font; sizes limited to min..max points (0: no limit);
  // effects offers colour, underline and strike-out.
  virtual bool ExecuteFontDialog(IWindowPeer* /*owner*/, TFont& /*font*/, int /*minSize*/,
                                 int /*maxSize*/, bool /*effects*/) {
    return false;
  }
  // A box titled caption with prompt above a one-line edit holding value, all of it
  // selected, accepting at most 255 characters, and OK and Cancel buttons.
  virtual bool InputQuery(IWindowPeer* /*owner*/, std::string_view /*caption*/,
                          std::string_view /*prompt*/, std::string& /*value*/) {
    return false;
  }
  // A message box with an OK button, as large as its text needs, up to the screen's size.
  virtual void MessageBox(IWindowPeer* /*owner*/, std::string_view /*text*/,
                          std::string_view /*caption*/, TMessageKind /*kind*/) {}
  // The help viewer: command 1 (HELP_CONTEXT) shows topic data, 3 (HELP_CONTENTS) the
  // contents, in a window near owner's. The file name is only ever opened as a file,
  // never run.
  virtual void WinHelp(IWindowPeer* /*owner*/, std::string_view /*file*/, int /*command*/,
                       long /*data*/) {}
  // Handles messages until done() gives true or the program ends (ShowModal).
  virtual void RunModal(TWinControl& /*form*/, const std::function<bool()>& done) {
    while (!done()) ProcessMessages();
  }
  // The program's icon, shown by its windows; the default has none.
  virtual void SetApplicationIcon(const TBitmap& /*icon*/) {}
  // The screen's work area, for centring forms.
  virtual TRect ScreenRect() { return {0, 0, 1024, 768}; }
  // Width and height of text drawn in font, for labels that size themselves.
  virtual TPoint TextExtent(std::string_view text, const TFont& font) {
    const int h = font.GetHeight() < 0 ? -font.GetHeight() : font.GetHeight();
    return {static_cast<int>(text.size()) * ((h * 3 + 2) / 5), h + 3};
  }

  // Runs work on the GUI thread, from its message loop, after what waits already: the one
  // call that any thread may make, while the widgetset exists. Work posted by one thread
  // runs in the order it was posted; an exception leaving it is handled as one leaving an
  // event handler.
  virtual void Post(std::function<void()> work) = 0;

  // Handles messages until Terminate.
  virtual void Run() = 0;
  // Handles the messages that are waiting, then returns.
  virtual void ProcessMessages() = 0;
  // Makes Run return.
  virtual void Terminate() = 0;
};

// The widgetset the program runs on. A program sets it at start-up; using the library
// without one raises EInvalidOperation. The thread that sets it becomes the GUI thread,
// to which the library's objects belong (GuiThread.h); other threads reach the widgetset
// only to Post work to it.
IWidgetset& Widgetset();
void SetWidgetset(IWidgetset* widgetset);

// Virtual-key codes the library uses besides the lock keys' (LockKeys.h).
constexpr int VK_F1 = 0x70;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;

// Help commands.
constexpr int HELP_CONTEXT = 1;
constexpr int HELP_CONTENTS = 3;

// The key's state from the current widgetset, as IWidgetset::GetKeyState.
inline std::int16_t GetKeyState(int virtualKey) {
  return Widgetset().GetKeyState(virtualKey);
}

}  // namespace Lumo
