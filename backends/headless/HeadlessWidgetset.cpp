/*
 * Simulates a windowing system in memory, so that code built on the library runs with no real
 * screen, clock or user. Each control's window is a peer that stores what it is told; the
 * widgetset finds peers through a registry that they join and leave by themselves. Time moves only
 * when the test calls Advance or SetNow, and timer ticks run inside Advance on the caller's stack.
 * Simulated input goes straight to the controls' Window... methods. Modal boxes and loops take
 * their outcome from queues, which must be filled before the box opens.
 */
#include <lumo/headless/HeadlessWidgetset.h>

#include <algorithm>

#include <lumo/Application.h>
#include <lumo/DateTime.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/Menus.h>
#include <lumo/RadioGroup.h>
#include <lumo/StdCtrls.h>

namespace Lumo {

// The peer enters itself in the owner's registry and leaves it in its destructor, so the widgetset
// must outlive its peers.
THeadlessPeer::THeadlessPeer(THeadlessWidgetset& owner, TWinControl& control, THeadlessPeer* parent)
    : Control(control), Kind(control.WindowKind()), Parent(parent), owner_(owner) {
  owner_.peers_.Add(control, *this);
}

// Dropping the focus with the window keeps focused_ from pointing at a control whose window is
// gone; PressKey without a control then throws until another window takes the focus.
THeadlessPeer::~THeadlessPeer() {
  owner_.peers_.Remove(Control, *this);
  if (owner_.focused_ == &Control) owner_.focused_ = nullptr;
}

// The bitmaps are copied, so the record stays valid when the caller changes or frees its own. A
// null pointer clears the copy kept from an earlier call.
void THeadlessPeer::SetGlyph(const TBitmap* glyph, const TBitmap* disabled, int margin,
                             int spacing) {
  Glyph = glyph != nullptr ? std::optional<TBitmap>(*glyph) : std::nullopt;
  DisabledGlyph = disabled != nullptr ? std::optional<TBitmap>(*disabled) : std::nullopt;
  GlyphMargin = margin;
  GlyphSpacing = spacing;
}

void THeadlessPeer::SetFocus() {
  owner_.focused_ = &Control;
}

// Only counts the request. Nothing is painted in response; Paints grows only when a test calls
// THeadlessWidgetset::Paint.
void THeadlessPeer::Invalidate() {
  ++Invalidations;
  if (owner_.LogInvalidations) owner_.InvalidationLog.push_back(&Control);
}

THeadlessWidgetset::THeadlessWidgetset()
    : start_(ComposeDateTime(EncodeDate(1995, 10, 25), EncodeTime(13, 4, 38, 0))) {
  SetWidgetset(this);
}

THeadlessWidgetset::~THeadlessWidgetset() {
  SetWidgetset(nullptr);
}

// The millisecond line restarts at zero, so each stored Due would be meaningless and due_ is
// rebuilt from timers_. A plain timer starts its wait afresh: one of 1000 ms with 300 ms left
// waits 1000 ms again. A clock timer is lined up with the new time of day.
void THeadlessWidgetset::SetNow(TDateTime value) {
  start_ = value;
  clockMs_ = 0;
  due_.clear();
  for (auto& [id, t] : timers_) {
    t.Due = FirstDue(t);
    due_.emplace(t.Due, id);
  }
}

TDateTime THeadlessWidgetset::Now() {
  ++clockReads_;
  return IncMilliseconds(start_, clockMs_);
}

// A negative ms counts as 0. With one plain timer of 400 ms set at 0, Advance(1000) ticks at 400
// and 800, leaves the clock at 1000 and the next tick due at 1200.
void THeadlessWidgetset::Advance(std::int64_t ms) {
  const std::int64_t target = clockMs_ + std::max<std::int64_t>(ms, 0);
  while (!due_.empty() && due_.begin()->first <= target) {
    const auto [due, id] = *due_.begin();
    due_.erase(due_.begin());
    Timer& timer = timers_.at(id);
    // The clock stands at the due moment while the handler runs, so Now gives that time and a
    // timer set there counts from it, not from the end of the advance.
    clockMs_ = due;
    // The next tick is booked before the handler runs, so that a KillTimer inside it finds
    // matching entries in both timers_ and due_ and removes them.
    timer.Due = due + timer.Interval;
    due_.emplace(timer.Due, id);
    std::function<void()> tick = timer.Tick;  // the handler may kill its timer
    tick();
  }
  clockMs_ = target;
}

// A clock timer waits for what is left of the current interval. At 13:04:38 with 60000 ms, ofDay
// is 47078000, the remainder 38000, and the tick comes 22000 ms later, at 13:05:00. Exactly on a
// multiple the remainder is 0 and it waits a whole interval. The interval must not be 0 here;
// AddTimer sees to that.
std::int64_t THeadlessWidgetset::FirstDue(const Timer& timer) const {
  if (!timer.Clock) return clockMs_ + timer.Interval;
  int hour, minute, second, ms;
  DecodeTime(IncMilliseconds(start_, clockMs_), hour, minute, second, ms);
  const std::int64_t ofDay = ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + ms;
  return clockMs_ + timer.Interval - ofDay % timer.Interval;
}

// Refused requests are counted too, because refuseAt_ is a position in that count. Ids start at 1,
// which leaves 0 to mean refused. A limit of 0 refuses every request.
TimerId THeadlessWidgetset::AddTimer(unsigned intervalMs, std::function<void()> tick, bool clock) {
  ++timerRequests_;
  if (timerRequests_ == refuseAt_) return 0;
  if (timerLimit_ >= 0 && ActiveTimerCount() >= timerLimit_) return 0;
  const TimerId id = nextTimer_++;
  // An interval of 0 becomes 1: otherwise Advance would book the timer again at the same moment
  // without end, and FirstDue would divide by zero.
  Timer timer{std::max(intervalMs, 1u), 0, std::move(tick), clock};
  timer.Due = FirstDue(timer);
  due_.emplace(timer.Due, id);
  timers_.emplace(id, std::move(timer));
  return id;
}

TimerId THeadlessWidgetset::SetTimer(unsigned intervalMs, std::function<void()> tick) {
  return AddTimer(intervalMs, std::move(tick), false);
}

TimerId THeadlessWidgetset::SetClockTimer(unsigned intervalMs, std::function<void()> tick) {
  return AddTimer(intervalMs, std::move(tick), true);
}

// An unknown id, one already killed or the 0 of a refused request is ignored. The entry in due_
// goes first, since its key needs the Due held in timers_.
void THeadlessWidgetset::KillTimer(TimerId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  due_.erase({it->second.Due, id});
  timers_.erase(it);
}

std::vector<unsigned> THeadlessWidgetset::ActiveTimerIntervals() const {
  std::vector<unsigned> result;
  for (const auto& [id, t] : timers_) result.push_back(t.Interval);
  return result;
}

// Bit 0 holds the toggle and the top bit the pressed state, so a pressed key reads as negative:
// toggled only gives 1, toggled and down gives 0x8001, which is -32767.
void THeadlessWidgetset::SetKeyState(int virtualKey, bool toggled, bool down) {
  std::uint16_t state = (toggled ? 0x0001 : 0) | (down ? 0x8000 : 0);
  keys_[virtualKey] = static_cast<std::int16_t>(state);
}

// A key that was never set reads as 0, neither down nor toggled.
std::int16_t THeadlessWidgetset::GetKeyState(int virtualKey) {
  auto it = keys_.find(virtualKey);
  return it == keys_.end() ? 0 : it->second;
}

// The index is matched against the negated colour constants, so a caller passes -clBtnFace, not
// clBtnFace. An index not listed gives black.
TRGB THeadlessWidgetset::SysColor(int index) {
  // The classic scheme: grey faces, white highlights, black frames and text.
  switch (index) {
    case -clBtnFace:
    case -clMenu:
    case -clScrollBar:
    case -clActiveBorder:
    case -clInactiveBorder:
      return {192, 192, 192};
    case -clBtnShadow:
    case -clGrayText:
    case -clAppWorkSpace:
      return {128, 128, 128};
    case -clBtnHighlight:
    case -clWindow:
    case -clHighlightText:
    case -clCaptionText:
    case -clInactiveCaption:
      return {255, 255, 255};
    case -clActiveCaption:
    case -clHighlight:
      return {0, 0, 128};
    case -clBackground:
      return {0, 128, 128};
    default:  // window frame, window, menu, button and caption texts
      return {0, 0, 0};
  }
}

// The parent must be null or a peer made by this class, as the cast is not checked. The count is
// never lowered when a window goes away.
std::unique_ptr<IWindowPeer> THeadlessWidgetset::CreatePeer(TWinControl& control,
                                                            IWindowPeer* parent) {
  ++peersCreated_;
  return std::make_unique<THeadlessPeer>(*this, control, static_cast<THeadlessPeer*>(parent));
}

THeadlessPeer* THeadlessWidgetset::PeerOf(const TWinControl& control) const {
  return peers_.Find(control);
}

int THeadlessWidgetset::Invalidations(const TWinControl& control) const {
  THeadlessPeer* p = PeerOf(control);
  return p == nullptr ? 0 : p->Invalidations;
}

int THeadlessWidgetset::Paints(const TWinControl& control) const {
  THeadlessPeer* p = PeerOf(control);
  return p == nullptr ? 0 : p->Paints;
}

// Sums the peers that exist now; the count of a destroyed window leaves the total with it.
int THeadlessWidgetset::TotalInvalidations() const {
  int total = 0;
  peers_.ForEach([&](const THeadlessPeer& peer) { total += peer.Invalidations; });
  return total;
}

THeadlessImage THeadlessWidgetset::Paint(TWinControl& control, std::vector<THeadlessText>* texts) {
  THeadlessImage image(control.LocalRect().Width(), control.LocalRect().Height(), TRGB{0, 0, 0});
  THeadlessCanvas canvas(image);
  // PaintPeer needs an existing peer, and the result of PeerOf is dereferenced without a check, so
  // the window has to be made first.
  control.HandleNeeded();
  PaintPeer(*PeerOf(control), canvas);
  if (texts != nullptr) *texts = canvas.Texts();
  return image;
}

// Expects the canvas origin at the peer's top left. The window paints before its children, and
// children paint in index order, so a later one covers an earlier one. Children without a window
// yet are skipped, not given one.
void THeadlessWidgetset::PaintPeer(THeadlessPeer& peer, THeadlessCanvas& canvas) {
  ++peer.Paints;
  peer.Control.PaintWindow(canvas);
  const TPoint origin = peer.Control.ClientOrigin();
  const TRect client = peer.Control.ClientRect().Offset(origin.X, origin.Y);
  for (int i = 0; i < peer.Control.ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(peer.Control.Controls(i));
    if (child == nullptr || !child->GetVisible()) continue;
    THeadlessPeer* childPeer = PeerOf(*child);
    if (childPeer == nullptr) continue;
    canvas.Save();
    // The client area is in the parent's coordinates, so this clip must come before Translate, and
    // the child's own rectangle after it. With a client origin of (4, 23), a child at (10, 20) is
    // moved by (14, 43).
    canvas.IntersectClip(client);
    canvas.Translate(origin.X + child->GetLeft(), origin.Y + child->GetTop());
    canvas.IntersectClip(child->LocalRect());
    PaintPeer(*childPeer, canvas);
    canvas.Restore();
  }
}

void THeadlessWidgetset::Post(std::function<void()> message) {
  const std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(message));
}

// Runs until the queue is empty, including messages posted by the messages it runs. The lock is
// released before each one runs, since a message that calls Post would otherwise lock the same
// mutex twice.
void THeadlessWidgetset::ProcessMessages() {
  for (;;) {
    std::function<void()> message;
    {
      const std::lock_guard lock(postedMutex_);
      if (posted_.empty()) return;
      message = std::move(posted_.front());
      posted_.pop_front();
    }
    RunEvent(message);
  }
}

// Returns once the queue is empty instead of waiting for more work. An earlier Terminate is
// forgotten at the start, and one made by a message is looked at only after ProcessMessages has
// drained the queue.
void THeadlessWidgetset::Run() {
  terminated_ = false;
  for (;;) {
    {
      const std::lock_guard lock(postedMutex_);
      if (terminated_ || posted_.empty()) return;
    }
    ProcessMessages();
  }
}

}  // namespace Lumo

namespace Lumo {

// ---------------------------------------------------------------------------------------
// What the user does

bool THeadlessWidgetset::PressKey(TWinControl& control, int key, TShiftState shift) {
  return control.WindowKeyDown(key, shift);
}

bool THeadlessWidgetset::PressKey(int key, TShiftState shift) {
  if (focused_ == nullptr) throw EInvalidOperation("No window has the keyboard focus");
  return focused_->WindowKeyDown(key, shift);
}

namespace {
// The deepest visible windowed control under p (in window's coordinates), with p made
// relative to it.
TWinControl& WindowAt(TWinControl& window, TPoint& p) {
  // Each step down rewrites p for the child entered. With a client origin of (4, 23), the point
  // (50, 60) is (46, 37) in the client area; a child at (40, 30) holding it gets p = (6, 7).
  TWinControl* target = &window;
  for (;;) {
    const TPoint origin = target->ClientOrigin();
    const TPoint client{p.X - origin.X, p.Y - origin.Y};
    TWinControl* child = nullptr;
    // Searched from the last child back, so that among overlapping children the one PaintPeer
    // paints on top gets the mouse.
    for (int i = target->ControlCount() - 1; i >= 0 && child == nullptr; --i) {
      auto* w = dynamic_cast<TWinControl*>(target->Controls(i));
      if (w != nullptr && w->GetVisible() && w->BoundsRect().Contains(client)) child = w;
    }
    if (child == nullptr) return *target;
    p = {client.X - child->GetLeft(), client.Y - child->GetTop()};
    target = child;
  }
}
}  // namespace

void THeadlessWidgetset::MouseDownAt(TWinControl& window, TPoint p) {
  // WindowAt changes the local p, and the target is evaluated before the argument, so the control
  // receives the point in its own coordinates.
  WindowAt(window, p).WindowMouseDown(p);
}

void THeadlessWidgetset::MouseUpAt(TWinControl& window, TPoint p) {
  WindowAt(window, p).WindowMouseUp(p);
}

void THeadlessWidgetset::ClickAt(TWinControl& window, TPoint p) {
  TWinControl& target = WindowAt(window, p);
  // Each step runs handlers, which may free the window they were called for.
  const TComponentRef alive(&target);
  target.WindowMouseDown(p);
  if (alive) target.WindowMouseUp(p);
  // Asked after the release, so a button that its own mouse handlers disabled or hid gets no
  // click.
  if (alive && target.WindowKind() == TWindowKind::Button && target.CanFocus())
    target.WindowClicked();
}

void THeadlessWidgetset::DoubleClickAt(TWinControl& window, TPoint p) {
  const TComponentRef windowAlive(&window);
  ClickAt(window, p);
  if (!windowAlive) return;  // the click's handler freed it
  // Looked up again because the first click's handlers may have moved, hidden or freed controls.
  // ClickAt worked on its own copy, so p is still in window's coordinates.
  TWinControl& target = WindowAt(window, p);
  const TComponentRef alive(&target);
  target.WindowMouseDown(p, true);
  if (alive) target.WindowMouseUp(p);
}

void THeadlessWidgetset::ClickButton(TWinControl& button) {
  if (button.WindowKind() != TWindowKind::Button)
    throw EInvalidOperation(std::string(button.ClassName()) + " is not a native button");
  if (!button.CanFocus()) return;  // a hidden or disabled button takes no clicks
  button.WindowClicked();
}

void THeadlessWidgetset::ChooseRadioItem(TWinControl& group, int index) {
  auto* radio = dynamic_cast<TRadioGroup*>(&group);
  if (radio == nullptr) throw EInvalidOperation("Not a radio group");
  // Valid indexes run from 0 to Count() - 1; an empty group therefore rejects every index.
  if (index < 0 || index >= radio->GetItems()->Count())
    throw EInvalidOperation("The radio group has no item " + std::to_string(index));
  radio->WindowItemClicked(index);
}

void THeadlessWidgetset::ChooseMenuItem(TMenuItem& item) {
  item.WindowClicked();
}

void THeadlessWidgetset::MenuHelp(TMenuItem& item) {
  item.WindowHelp();
}

void THeadlessWidgetset::CloseWindow(TWinControl& form) {
  auto* f = dynamic_cast<TForm*>(&form);
  if (f == nullptr) throw EInvalidOperation("Only a form has a window menu");
  f->WindowCloseRequested();
}

void THeadlessWidgetset::ActivateWindow(TWinControl& form) {
  auto* f = dynamic_cast<TForm*>(&form);
  if (f == nullptr) throw EInvalidOperation("Only a form has a window to activate");
  f->WindowActivated();
}

// ---------------------------------------------------------------------------------------
// Modal boxes and loops

void THeadlessWidgetset::QueueColor(TColor color, std::function<void()> during) {
  colors_.push_back({color, std::move(during)});
}
void THeadlessWidgetset::QueueColorCancel(std::function<void()> during) {
  // A cancel is a queued entry without a value, unlike an empty queue, which makes Answer throw.
  colors_.push_back({std::nullopt, std::move(during)});
}
void THeadlessWidgetset::QueueFont(const TFont& font, std::function<void()> during) {
  fonts_.push_back({font, std::move(during)});
}
void THeadlessWidgetset::QueueFontCancel(std::function<void()> during) {
  fonts_.push_back({std::nullopt, std::move(during)});
}
void THeadlessWidgetset::QueueInput(std::string text, std::function<void()> during) {
  inputs_.push_back({CutToShort(std::move(text)), std::move(during)});
}
void THeadlessWidgetset::QueueInputCancel(std::function<void()> during) {
  inputs_.push_back({std::nullopt, std::move(during)});
}
void THeadlessWidgetset::QueueModal(std::function<void(TWinControl&)> script) {
  modals_.push_back(std::move(script));
}

std::vector<THeadlessDialog> THeadlessWidgetset::MessageBoxes() const {
  std::vector<THeadlessDialog> boxes;
  for (const THeadlessDialog& d : Dialogs)
    if (d.Kind == THeadlessDialogKind::Message) boxes.push_back(d);
  return boxes;
}

// The entry leaves the queue before During runs, so During may queue further answers or open
// another box of the same kind, which then takes the next entry.
template <class T>
std::optional<T> THeadlessWidgetset::Answer(std::deque<TAnswer<T>>& queue, std::string_view box) {
  if (queue.empty()) throw EInvalidOperation("No answer queued for the " + std::string(box));
  TAnswer<T> answer = std::move(queue.front());
  queue.pop_front();
  if (answer.During) answer.During();
  return std::move(answer.Value);
}

bool THeadlessWidgetset::ExecuteColorDialog(IWindowPeer* owner, TColor& color,
                                            bool preventFullOpen) {
  // The record is complete before Answer is called: the box is logged even if Answer throws, and
  // During may open another box, which can move the elements of Dialogs and leave d dangling. On a
  // cancel, color keeps its value.
  THeadlessDialog& d = Dialogs.emplace_back();
  d.Kind = THeadlessDialogKind::Color;
  d.Owner = owner;
  d.Color = color;
  d.PreventFullOpen = preventFullOpen;
  std::optional<TColor> answer = Answer(colors_, "colour dialog");
  if (!answer) return false;
  color = *answer;
  return true;
}

bool THeadlessWidgetset::ExecuteFontDialog(IWindowPeer* owner, TFont& font, int minSize,
                                           int maxSize, bool effects) {
  THeadlessDialog& d = Dialogs.emplace_back();
  d.Kind = THeadlessDialogKind::Font;
  d.Owner = owner;
  d.Font = font;
  d.MinFontSize = minSize;
  d.MaxFontSize = maxSize;
  d.Effects = effects;
  std::optional<TFont> answer = Answer(fonts_, "font dialog");
  if (!answer) return false;
  // The size limits are only recorded; the queued font is handed over without being compared with
  // them.
  font.Assign(*answer);
  return true;
}

bool THeadlessWidgetset::InputQuery(IWindowPeer* owner, std::string_view caption,
                                    std::string_view prompt, std::string& value) {
  THeadlessDialog& d = Dialogs.emplace_back();
  d.Kind = THeadlessDialogKind::InputQuery;
  d.Owner = owner;
  d.Caption = caption;
  d.Prompt = prompt;
  // Keeps the starting text, which the answer replaces in value further down.
  d.Text = value;
  std::optional<std::string> answer = Answer(inputs_, "query box");
  if (!answer) return false;
  value = std::move(*answer);
  return true;
}

// Takes no queued answer and returns at once, so a test checks it afterwards through Dialogs or
// MessageBoxes.
void THeadlessWidgetset::MessageBox(IWindowPeer* owner, std::string_view text,
                                    std::string_view caption, TMessageKind kind) {
  THeadlessDialog& d = Dialogs.emplace_back();
  d.Kind = THeadlessDialogKind::Message;
  d.Owner = owner;
  d.Caption = caption;
  d.Text = text;
  d.MessageKind = kind;
}

void THeadlessWidgetset::WinHelp(IWindowPeer* owner, std::string_view file, int command,
                                 long data) {
  HelpCalls.push_back({owner, std::string(file), command, data});
}

// Pending messages run first and may already end the loop, in which case no script is used up. The
// script is taken off the queue before it runs, so a modal loop opened inside it uses the next
// one.
void THeadlessWidgetset::RunModal(TWinControl& form, const std::function<bool()>& done) {
  ProcessMessages();
  if (done()) return;
  // Copied now because the script may free the form, and the error below still needs the name.
  const std::string name(form.Name());
  if (modals_.empty()) throw EInvalidOperation("No script queued for the modal loop of " + name);
  std::function<void(TWinControl&)> script = std::move(modals_.front());
  modals_.pop_front();
  script(form);  // may free the form; done() then says so
  ProcessMessages();
  if (!done())
    throw EInvalidOperation("The modal loop of " + name + " was not ended by its script");
}

TPoint THeadlessWidgetset::TextExtent(std::string_view text, const TFont& font) {
  // The canvas needs an image to exist, but the metrics depend only on text and font, so one pixel
  // is enough. For "OK" at height -13 the result is 16 by 16: two characters of 8 pixels, and 13 +
  // 3.
  THeadlessImage image(1, 1);
  THeadlessCanvas canvas(image);
  return {canvas.TextWidth(text, font), canvas.TextHeight(font)};
}

}  // namespace Lumo
