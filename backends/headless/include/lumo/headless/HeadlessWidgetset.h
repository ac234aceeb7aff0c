#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <lumo/Bitmap.h>

#include <lumo/Controls.h>
#include <lumo/PeerRegistry.h>
#include <lumo/Widgetset.h>
#include <lumo/headless/HeadlessCanvas.h>

namespace Lumo {

class THeadlessWidgetset;

// The record of one window: what the library told it, and how often it was asked to
// paint and how often it painted.
class THeadlessPeer : public IWindowPeer {
 public:
  // Records the window of control, under parent's window (null for a top-level one).
  THeadlessPeer(THeadlessWidgetset& owner, TWinControl& control, THeadlessPeer* parent);
  ~THeadlessPeer() override;

  void SetBounds(const TRect& bounds) override { Bounds = bounds; }
  void SetVisible(bool visible) override { Visible = visible; }
  void SetText(std::string_view text) override { Text = std::string(text); }
  void SetEnabled(bool enabled) override { Enabled = enabled; }
  void SetCursor(TCursor cursor) override { Cursor = cursor; }
  void SetHint(std::string_view hint, bool show) override {
    Hint = std::string(hint);
    ShowHint = show;
  }
  void Invalidate() override;
  void SetFont(const TFont& font) override { Font = font; }
  void SetItems(const std::vector<std::string>& items) override { Items = items; }
  void SetItemIndex(int index) override { ItemIndex = index; }
  void SetDefault(bool isDefault) override { Default = isDefault; }
  void SetGlyph(const TBitmap* glyph, const TBitmap* disabled, int margin, int spacing) override;
  void SetMenu(const TMenuItem* items) override {
    Menu = items;
    ++MenuUpdates;
  }
  void SetScrollRange(int width, int height) override { ScrollRange = {width, height}; }
  void SetSizeable(bool sizeable) override { Sizeable = sizeable; }
  void SetMaximized(bool maximized) override { Maximized = maximized; }
  void SetDialog(bool dialog) override { Dialog = dialog; }
  void SetOwner(IWindowPeer* owner) override { Owner = owner; }
  void SetFocus() override;
  void ChildNameChanged(const TControl& child) override { ChildNameChanges.push_back(&child); }

  // The control this window is for, its kind, and its parent's window (null for a top-level
  // one).
  TWinControl& Control;
  TWindowKind Kind;
  THeadlessPeer* Parent;
  // What the library last set through the functions above; a new window's values by default.
  TRect Bounds;
  bool Visible = false;
  bool Enabled = true;
  std::string Text;
  TCursor Cursor = crDefault;
  std::string Hint;
  bool ShowHint = false;
  // How often the window was asked to repaint (Invalidate), and how often it painted.
  int Invalidations = 0;
  int Paints = 0;
  // What the library last set through the functions above, continued.
  TFont Font;
  std::vector<std::string> Items;
  int ItemIndex = -1;
  bool Default = false;
  std::optional<TBitmap> Glyph;  // copies of what the window was given; none for null
  std::optional<TBitmap> DisabledGlyph;
  int GlyphMargin = -1;
  int GlyphSpacing = 4;
  const TMenuItem* Menu = nullptr;
  int MenuUpdates = 0;  // how often the menu bar was built
  TPoint ScrollRange;
  bool Sizeable = true;
  bool Maximized = false;
  bool Dialog = false;
  IWindowPeer* Owner = nullptr;  // the window a form's window last showed over
  // The graphic children whose spoken name changed, in order.
  std::vector<const TControl*> ChildNameChanges;

 private:
  THeadlessWidgetset& owner_;
};

// What a modal box showed: the kind of box and its texts and starting values.
enum class THeadlessDialogKind { Color, Font, InputQuery, Message };
// The record of one box.
struct THeadlessDialog {
  // Which box it was; Message by default.
  THeadlessDialogKind Kind = THeadlessDialogKind::Message;
  IWindowPeer* Owner = nullptr;  // the window the box stood over
  std::string Caption;           // the title of a query or message box
  std::string Prompt;            // a query box's prompt
  std::string Text;              // a query box's starting text, a message box's text
  // A message box's kind.
  TMessageKind MessageKind = TMessageKind::Information;
  TColor Color = clBlack;  // the colour dialog's starting colour
  // Whether the colour dialog hid the custom colours.
  bool PreventFullOpen = false;
  TFont Font;  // the font dialog's starting font and limits
  // The font dialog's size limits in points, 0 for none, and whether it offered the effects
  // (colour, underline and strike-out).
  int MinFontSize = 0;
  int MaxFontSize = 0;
  bool Effects = false;
};

// One call of the help viewer.
struct THeadlessHelpCall {
  // The window the viewer was opened over, the help file, the command (1 for a topic, 3 for
  // the contents) and its data (the topic's number).
  IWindowPeer* Owner;
  std::string File;
  int Command;
  long Data;
};

// A deterministic windowing system for tests: a virtual clock that tests set and
// advance, a key-state table, settable regional settings, windows as plain records,
// painting into an in-memory image. It installs itself as the current widgetset for
// its lifetime.
class THeadlessWidgetset : public IWidgetset {
 public:
  THeadlessWidgetset();
  ~THeadlessWidgetset() override;

  // --- The virtual clock. It starts at 25 October 1995 13:04:38.
  void SetNow(TDateTime value);
  // Moves the clock on by ms milliseconds, firing every timer tick that falls due on
  // the way, in time order (timers due at the same moment in the order they were set).
  void Advance(std::int64_t ms);
  // How often the clock was read (Now) so far.
  int ClockReads() const { return clockReads_; }

  // --- System timers.
  // At most limit timers are granted at once; -1 for no limit.
  void SetTimerLimit(int limit) { timerLimit_ = limit; }
  // The nth request from now on (1 for the next) is refused.
  void RefuseTimerRequest(int nth) { refuseAt_ = timerRequests_ + nth; }
  // How many timers run now, and how many were asked for so far.
  int ActiveTimerCount() const { return static_cast<int>(timers_.size()); }
  int TimerRequests() const { return timerRequests_; }
  // Intervals of the timers held now, in the order they were granted.
  std::vector<unsigned> ActiveTimerIntervals() const;

  // --- The keyboard.
  void SetKeyState(int virtualKey, bool toggled, bool down = false);

  // --- Windows.
  THeadlessPeer* PeerOf(const TWinControl& control) const;
  // How many windows were made so far.
  int PeersCreated() const { return peersCreated_; }
  // How often control's window was asked to repaint, and how often it painted.
  int Invalidations(const TWinControl& control) const;
  int Paints(const TWinControl& control) const;
  // Sum of the invalidations of every window.
  int TotalInvalidations() const;
  // The controls whose windows were invalidated, in order, while LogInvalidations.
  bool LogInvalidations = false;
  std::vector<const TWinControl*> InvalidationLog;
  // Paints control and its visible windowed children, at their places, into an image
  // of control's size; the canvas keeps the texts drawn.
  THeadlessImage Paint(TWinControl& control, std::vector<THeadlessText>* texts = nullptr);

  // --- The screen.
  void SetScreenRect(const TRect& rect) { screen_ = rect; }  // 1024 × 768 by default

  // --- What the user does, delivered through the model as a window would.
  // The window that has the keyboard focus, or null.
  TWinControl* Focused() const { return focused_; }
  // A key pressed on control (on the focused control, for the overload without one).
  // True when the library used it.
  bool PressKey(TWinControl& control, int key, TShiftState shift = {});
  bool PressKey(int key, TShiftState shift = {});
  // A click at p in window's coordinates: the deepest visible windowed control under
  // p gets the press and the release (and a native button its click).
  void ClickAt(TWinControl& window, TPoint p);
  // A double click there: a click, then the second press and its release.
  void DoubleClickAt(TWinControl& window, TPoint p);
  // Presses or releases the mouse button at p without the other half.
  void MouseDownAt(TWinControl& window, TPoint p);
  void MouseUpAt(TWinControl& window, TPoint p);
  // A click on a native button.
  void ClickButton(TWinControl& button);
  // The user choosing an item of a radio group.
  void ChooseRadioItem(TWinControl& group, int index);
  // The user choosing a menu item, or pressing F1 while it is highlighted.
  void ChooseMenuItem(TMenuItem& item);
  void MenuHelp(TMenuItem& item);
  // The user closing a form from its window menu.
  void CloseWindow(TWinControl& form);
  // The user making a form's window the active one (a click on it, the task bar).
  void ActivateWindow(TWinControl& form);

  // --- Modal boxes and loops. Answers are taken in order, one per box of that kind;
  // a box with no answer queued raises EInvalidOperation, so that a test never hangs
  // on one. During runs while the box is open (timers may be advanced there).
  void QueueColor(TColor color, std::function<void()> during = {});
  void QueueColorCancel(std::function<void()> during = {});
  void QueueFont(const TFont& font, std::function<void()> during = {});
  void QueueFontCancel(std::function<void()> during = {});
  // The text typed into the next query box (cut to the 255 characters the box takes).
  void QueueInput(std::string text, std::function<void()> during = {});
  void QueueInputCancel(std::function<void()> during = {});
  // What runs inside the next modal loop (ShowModal); the loop ends when the script
  // has set the form's modal result and raises EInvalidOperation when it has not.
  void QueueModal(std::function<void(TWinControl& form)> script);
  // Every box shown so far, in order, and those of one kind.
  std::vector<THeadlessDialog> Dialogs;
  std::vector<THeadlessDialog> MessageBoxes() const;
  // Every call of the help viewer, in order.
  std::vector<THeadlessHelpCall> HelpCalls;

  // --- Messages: work posted to the loop from any thread, run on the GUI thread by
  // ProcessMessages and Run, in order.
  void Post(std::function<void()> message) override;
  // Whether Terminate was called.
  bool Terminated() const { return terminated_; }

  // IWidgetset.
  std::unique_ptr<IWindowPeer> CreatePeer(TWinControl& control, IWindowPeer* parent) override;
  TimerId SetTimer(unsigned intervalMs, std::function<void()> tick) override;
  // Ticks as the virtual clock's time of day turns a whole multiple of intervalMs.
  TimerId SetClockTimer(unsigned intervalMs, std::function<void()> tick) override;
  void KillTimer(TimerId id) override;
  std::int16_t GetKeyState(int virtualKey) override;
  TDateTime Now() override;
  const TFormatSettings& FormatSettings() override { return settings_; }
  TRGB SysColor(int index) override;
  bool ExecuteColorDialog(IWindowPeer* owner, TColor& color, bool preventFullOpen) override;
  bool ExecuteFontDialog(IWindowPeer* owner, TFont& font, int minSize, int maxSize,
                         bool effects) override;
  bool InputQuery(IWindowPeer* owner, std::string_view caption, std::string_view prompt,
                  std::string& value) override;
  void MessageBox(IWindowPeer* owner, std::string_view text, std::string_view caption,
                  TMessageKind kind) override;
  void WinHelp(IWindowPeer* owner, std::string_view file, int command, long data) override;
  void RunModal(TWinControl& form, const std::function<bool()>& done) override;
  TRect ScreenRect() override { return screen_; }
  // The canvas's fixed metrics: THeadlessCanvas::TextWidth and TextHeight.
  TPoint TextExtent(std::string_view text, const TFont& font) override;
  // The message loop, as IWidgetset's.
  void Run() override;
  void ProcessMessages() override;
  void Terminate() override { terminated_ = true; }

 private:
  friend class THeadlessPeer;
  template <class T>
  struct TAnswer {
    std::optional<T> Value;  // none: the user cancels
    std::function<void()> During;
  };
  template <class T>
  std::optional<T> Answer(std::deque<TAnswer<T>>& queue, std::string_view box);
  struct Timer {
    unsigned Interval;
    std::int64_t Due;
    std::function<void()> Tick;
    bool Clock = false;  // ticks as the time of day turns a multiple of Interval
  };
  TimerId AddTimer(unsigned intervalMs, std::function<void()> tick, bool clock);
  // When a timer made or moved now next ticks, on the clock's line of milliseconds.
  std::int64_t FirstDue(const Timer& timer) const;
  void PaintPeer(THeadlessPeer& peer, THeadlessCanvas& canvas);

  TDateTime start_;
  std::int64_t clockMs_ = 0;
  int clockReads_ = 0;
  std::map<TimerId, Timer> timers_;  // by id, which grows with each grant
  // Each timer as (Due, id): the next to fire first, the first granted among those due
  // at the same time; a run costs the ticks that fire, not the timers that wait.
  std::set<std::pair<std::int64_t, TimerId>> due_;
  TimerId nextTimer_ = 1;
  int timerLimit_ = -1;
  int timerRequests_ = 0;
  int refuseAt_ = 0;
  std::map<int, std::int16_t> keys_;
  TFormatSettings settings_;
  // The peers that exist, by their control: found, added and removed in constant time.
  TPeerRegistry<THeadlessPeer> peers_;
  int peersCreated_ = 0;
  std::mutex postedMutex_;  // posted_ is filled from any thread
  std::deque<std::function<void()>> posted_;
  bool terminated_ = false;
  TRect screen_{0, 0, 1024, 768};
  TWinControl* focused_ = nullptr;
  std::deque<TAnswer<TColor>> colors_;
  std::deque<TAnswer<TFont>> fonts_;
  std::deque<TAnswer<std::string>> inputs_;
  std::deque<std::function<void(TWinControl&)>> modals_;
};

}  // namespace Lumo
