/*
 * Keeps the properties and the parent-child tree of visual controls and ties them to native
 * windows. A setter stores a changed value and calls a matching change method; a windowed control
 * passes the value to its peer if it has one, and otherwise CreateHandle sends the stored values
 * later. Children take colour, font, 3D look and hint display from their parent in ParentChanged,
 * which NotifyChildren carries down the tree. Controls without a window are painted and given
 * mouse input by their parent. Layout runs through Realign, which needs a window and a finished
 * load. Changes to the tree, bounds and windows belong on the GUI thread.
 */
#include <lumo/Controls.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include <lumo/Exceptions.h>
#include <lumo/GuiThread.h>

namespace Lumo {

// The range is symmetric: the lowest 32-bit value, whose negation would overflow, is left out.
const TOrdType HelpContextType{"THelpContext", -std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::max()};
// -1 is what GetTabOrder answers for a control without a parent. Places run from 0 to 32767, which
// is also the limit that CheckRoomFor enforces.
const TOrdType TabOrderType{"TTabOrder", -1, 32767};

// ---------------------------------------------------------------------------------------
// TControl

const TClassInfo& TControl::StaticClass() {
  static const TPropInfo props[] = {
      Prop::Int<&TControl::GetLeft, &TControl::SetLeft>("Left", SmallIntType),
      Prop::Int<&TControl::GetTop, &TControl::SetTop>("Top", SmallIntType),
      Prop::Int<&TControl::GetWidth, &TControl::SetWidth>("Width", SmallIntType),
      Prop::Int<&TControl::GetHeight, &TControl::SetHeight>("Height", SmallIntType),
      Prop::Ord<&TControl::GetCursor, &TControl::SetCursor>("Cursor", TTypeKind::Cursor,
                                                            &CursorType, {.Default = crDefault}),
      Prop::Str<&TControl::GetHint, &TControl::SetHint>("Hint"),
  };
  static const TClassInfo info{"TControl", &TComponent::StaticClass(), props};
  return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// The derived parts are already gone here, so RemoveControl sees a plain TControl whatever the
// object was. The owner's list is left afterwards, in ~TComponent.
TControl::~TControl() {
  if (parent_ != nullptr) parent_->RemoveControl(*this);
}

void TControl::SetParent(TWinControl* parent) {
  LUMO_ASSERT_GUI_THREAD();
  if (parent == parent_) return;
  if (parent == this) throw EInvalidOperation("A control cannot be its own parent");
  // Asked before the old parent is left, so that a refusal leaves the control where it was.
  if (parent != nullptr) parent->CheckRoomFor(*this);
  // A control that shows its parent's font without one of its own keeps what it shows
  // when it leaves, and repaints when the new parent's differs.
  std::optional<TFont> shown;
  if (font_ == nullptr && parentFont_) {
    if (parent == nullptr)
      GetFont();
    else
      shown.emplace(ShownFont());
  }
  // RemoveControl also clears parent_. The font to keep or compare had to be taken before this, as
  // ShownFont reads it through the old parent.
  if (parent_ != nullptr) parent_->RemoveControl(*this);
  parent_ = parent;
  if (parent_ != nullptr) {
    // The inherited values are settled before InsertControl, which may make the window at once;
    // the window then starts with the right ones. ParentChanged does not report a new font to a
    // control without its own, hence the comparison on the next line.
    ParentChanged();
    if (shown && !shown->SameAs(ShownFont())) FontChanged();
    parent_->InsertControl(*this);
  }
}

void TControl::SetParentComponent(TComponent* parent) {
  // A component that is not a windowed control, or null, is ignored, so this cannot detach a
  // control.
  if (auto* win = dynamic_cast<TWinControl*>(parent)) SetParent(win);
}

void TControl::SetLeft(int value) {
  // The range is checked here and in the three setters below; SetBounds itself takes its values as
  // they come.
  CheckRange(*this, "Left", value);
  SetBounds(value, top_, width_, height_);
}

void TControl::SetTop(int value) {
  CheckRange(*this, "Top", value);
  SetBounds(left_, value, width_, height_);
}

void TControl::SetWidth(int value) {
  CheckRange(*this, "Width", value);
  SetBounds(left_, top_, value, height_);
}

void TControl::SetHeight(int value) {
  CheckRange(*this, "Height", value);
  SetBounds(left_, top_, width_, value);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  LUMO_ASSERT_GUI_THREAD();
  // Unchanged bounds end here, which stops a move that a window reports back from going round
  // again. Otherwise all four fields are set before BoundsChanged, so the code it runs sees the
  // whole new rectangle.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged();
}

void TControl::SetAlign(TAlign value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == align_) return;
  align_ = value;
  // Called directly and not through RequestAlign, which does nothing for alNone: a control that
  // stops being aligned gives back room that its siblings must fill.
  if (parent_ != nullptr) parent_->Realign();
}

void TControl::SetVisible(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == visible_) return;
  visible_ = value;
  VisibleChanged();
}

bool TControl::Showing() const {
  // A control is showing only if it and its whole chain of parents are visible. The topmost one
  // answers by its own flag alone.
  return visible_ && (parent_ == nullptr || parent_->Showing());
}

void TControl::SetEnabled(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == enabled_) return;
  enabled_ = value;
  EnabledChanged();
}

void TControl::SetCaption(std::string_view value) {
  LUMO_ASSERT_GUI_THREAD();
  // Compared after cutting: a long text that differs from the caption only beyond the length a
  // ShortString holds is no change.
  if (caption_ == ShortString::Cut(value)) return;
  caption_ = value;
  TextChanged();
}

void TControl::SetHint(std::string_view value) {
  LUMO_ASSERT_GUI_THREAD();
  if (hint_ == ShortString::Cut(value)) return;
  hint_ = value;
  HintChanged();
}

void TControl::SetHelpContext(THelpContext value) {
  CheckRange(*this, "HelpContext", value);
  helpContext_ = value;
}

void TControl::SetCursor(TCursor value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == cursor_) return;
  cursor_ = value;
  CursorChanged();
}

void TControl::SetColor(TColor value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == color_) return;
  color_ = value;
  // A colour of its own ends the following of the parent. Setting the colour already held returns
  // above and leaves parentColor_ as it is.
  parentColor_ = false;
  ColorChanged();
}

void TControl::SetParentColor(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == parentColor_) return;
  parentColor_ = value;
  // Turning the flag on takes the parent's colour at once; turning it off keeps the present one.
  // The other parent flags below work the same way.
  if (value) ParentChanged();
}

TFont* TControl::GetFont() const {
  if (font_ == nullptr) {
    // Made from what the control shows, so that nothing it shows changes.
    font_ = std::make_unique<TFont>(ShownFont());
    // Hooked up after the copy, so making the font reports no change. parentFont_ stays as it was:
    // a following control can have a font object, which ParentChanged then keeps in step.
    font_->OnChange = MakeEvent<&TControl::FontObjectChanged>(const_cast<TControl*>(this));
  }
  return font_.get();
}

const TFont& TControl::ShownFont() const {
  // Shared by all controls that find no font up to their topmost parent. The reference returned
  // may belong to an ancestor, so code that changes the parent must copy the font first, as
  // SetParent does.
  static const TFont kDefaultFont;
  if (font_ != nullptr) return *font_;
  // Without a font of its own the control follows its parent's.
  return parent_ != nullptr ? parent_->ShownFont() : kDefaultFont;
}

void TControl::SetFont(const TFont* value) {
  LUMO_ASSERT_GUI_THREAD();
  // The value is copied into the control's own font object; the caller keeps its font. A change
  // raised by Assign arrives in FontObjectChanged, which ends the following of the parent. Null
  // changes nothing.
  if (value != nullptr) GetFont()->Assign(*value);
}

void TControl::SetParentFont(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == parentFont_) return;
  // A control that stops following keeps the font it shows as its own.
  if (!value) GetFont();
  parentFont_ = value;
  if (value) ParentChanged();
}

void TControl::SetCtl3D(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == ctl3D_) return;
  ctl3D_ = value;
  parentCtl3D_ = false;
  Invalidate();
  NotifyChildren();
}

void TControl::SetParentCtl3D(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == parentCtl3D_) return;
  parentCtl3D_ = value;
  if (value) ParentChanged();
}

void TControl::SetShowHint(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == showHint_) return;
  showHint_ = value;
  parentShowHint_ = false;
  HintChanged();
  NotifyChildren();
}

void TControl::SetParentShowHint(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == parentShowHint_) return;
  parentShowHint_ = value;
  if (value) ParentChanged();
}

void TControl::SetOnClick(TNotifyEvent value) {
  // The handler record is made for the first handler that is not empty, so controls without click
  // handlers do not carry one. Clearing a handler later keeps the record.
  if (clicks_ == nullptr) {
    if (!value) return;
    clicks_ = std::make_unique<TClickHandlers>();
  }
  clicks_->OnClick = std::move(value);
}

void TControl::SetOnDblClick(TNotifyEvent value) {
  if (clicks_ == nullptr) {
    if (!value) return;
    clicks_ = std::make_unique<TClickHandlers>();
  }
  clicks_->OnDblClick = std::move(value);
}

void TControl::Click() {
  if (clicks_ != nullptr && clicks_->OnClick) clicks_->OnClick(this);
}

void TControl::DblClick() {
  if (clicks_ != nullptr && clicks_->OnDblClick) clicks_->OnDblClick(this);
}

void TControl::Invalidate() {}

TForm* TControl::ParentForm() const {
  return parent_ != nullptr ? parent_->ParentForm() : nullptr;
}

void TControl::MouseDown(TPoint) {}
void TControl::MouseMove(TPoint) {}
void TControl::MouseUp(TPoint) {}

void TControl::Paint(TCanvas&) {}

void TControl::Loaded() {
  TComponent::Loaded();
}

bool TControl::ColorStored(const TObject& o) {
  // A value taken from the parent is not stored, since it is taken again from there. The cast is
  // unchecked here and in the three below: the object must be a TControl.
  return !static_cast<const TControl&>(o).parentColor_;
}
bool TControl::FontStored(const TObject& o) {
  return !static_cast<const TControl&>(o).parentFont_;
}
bool TControl::Ctl3DStored(const TObject& o) {
  return !static_cast<const TControl&>(o).parentCtl3D_;
}
bool TControl::ShowHintStored(const TObject& o) {
  return !static_cast<const TControl&>(o).parentShowHint_;
}

void TControl::BoundsChanged() {
  // Does nothing more while the parent is laying out its children: its aligning_ flag turns the
  // nested Realign away.
  RequestAlign();
  if (parent_ != nullptr) parent_->ControlsChanged();
  // A control without a window is drawn on its parent, which must repaint the place it left as
  // well as the new one. A windowed child has its own peer for that.
  if (parent_ != nullptr && dynamic_cast<TWinControl*>(this) == nullptr) parent_->Invalidate();
}

void TControl::VisibleChanged() {
  // Needed when showing as well as hiding, since a hidden aligned control takes no room outside a
  // designer.
  RequestAlign();
  if (parent_ != nullptr) parent_->ControlsChanged();
  if (parent_ != nullptr && dynamic_cast<TWinControl*>(this) == nullptr) parent_->Invalidate();
}

void TControl::EnabledChanged() {
  Invalidate();
}
void TControl::TextChanged() {
  Invalidate();
}
void TControl::CursorChanged() {}
void TControl::HintChanged() {}

void TControl::ColorChanged() {
  Invalidate();
  NotifyChildren();
}

void TControl::FontChanged() {
  Invalidate();
  // The children that follow this font without one of their own learn here that theirs
  // changed too.
  const bool notifying = std::exchange(notifyingFont_, true);
  NotifyChildren();
  // Put back rather than cleared: a FontChanged running inside another would otherwise switch the
  // flag off while the outer one is still telling its children.
  notifyingFont_ = notifying;
}

void TControl::FontObjectChanged(TObject*) {
  // A change made on the font object itself makes the font the control's own. The flag marks the
  // assignments that come from the parent, which must not end the following.
  if (!followingParentFont_) parentFont_ = false;
  FontChanged();
}

// Silent only about parentFont_: a change raised by Assign still reaches FontChanged, and so the
// repaint and the children. font_ must exist.
void TControl::SetFontSilently(const TFont& font) {
  followingParentFont_ = true;
  font_->Assign(font);
  followingParentFont_ = false;
}

void TControl::ParentChanged() {
  if (parent_ == nullptr) return;
  // The comparison ends the walk down the tree: a child that already has the parent's colour does
  // not notify its own children.
  if (parentColor_ && color_ != parent_->GetColor()) {
    color_ = parent_->GetColor();
    ColorChanged();
  }
  // A follower without a font object reads its parent's font directly, so it has no old value to
  // compare. It relies on notifyingFont_ to tell a font change from a call made for colour or
  // hints.
  if (parentFont_) {
    if (font_ != nullptr)
      SetFontSilently(parent_->ShownFont());
    else if (parent_->notifyingFont_)
      FontChanged();
  }
  if (parentCtl3D_ && ctl3D_ != parent_->GetCtl3D()) {
    ctl3D_ = parent_->GetCtl3D();
    Invalidate();
    NotifyChildren();
  }
  if (parentShowHint_ && showHint_ != parent_->GetShowHint()) {
    showHint_ = parent_->GetShowHint();
    HintChanged();
    NotifyChildren();
  }
}

void TControl::RequestAlign() {
  if (parent_ != nullptr && align_ != alNone) parent_->Realign();
}

// ---------------------------------------------------------------------------------------
// TWinControl

const TClassInfo& TWinControl::StaticClass() {
  static const TPropInfo props[] = {
      Prop::Int<&TControl::GetHelpContext, &TControl::SetHelpContext>(
          "HelpContext", HelpContextType, {.Default = 0}),
  };
  static const TClassInfo info{"TWinControl", &TControl::StaticClass(), props};
  return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// Each deleted child takes itself out of controls_ through RemoveControl, which is what ends the
// loop. DestroyComponents has set csDestroying by then, so these removals start no layout.
TWinControl::~TWinControl() {
  // Owned components go first, while this control is whole; children owned by others
  // go with their parent, as windows do.
  DestroyComponents();
  while (!controls_.empty()) delete controls_.back();
  DestroyHandle();
}

int TWinControl::GetTabOrder() const {
  if (parent_ == nullptr) return -1;
  parent_->TabList();  // sorts a list just read, which numbers it again
  return tabIndex_;
}

void TWinControl::SetTabOrder(int value) {
  LUMO_ASSERT_GUI_THREAD();
  CheckRange(*this, "TabOrder", value);
  // While a form is read the later siblings do not exist yet: the stored place is kept
  // and taken once the control is loaded, when they all do.
  if (ComponentState().Contains(csReading)) {
    readTabOrder_ = value;
    return;
  }
  // Without a parent there is no order to move in, and the value is dropped.
  if (parent_ == nullptr) return;
  int current = GetTabOrder();
  auto& list = parent_->tabList_;
  // Too high a value means the last place: 99 among four controls becomes 3. A negative one passes
  // the range check but moves nothing.
  int target = std::clamp(value, 0, static_cast<int>(list.size()) - 1);
  if (value < 0 || target == current) return;
  // The target counts places after the removal. In A B C D, moving D to 1 erases place 3 and
  // inserts at 1, giving A D B C; only places from min(3, 1) = 1 on need new numbers.
  list.erase(list.begin() + current);
  list.insert(list.begin() + target, this);
  parent_->NumberTabList(std::min(current, target));
}

// Keeps tabIndex_ equal to the position in tabList_. Callers pass the first place whose control
// may have changed.
void TWinControl::NumberTabList(std::size_t from) const {
  for (std::size_t i = from; i < tabList_.size(); ++i) tabList_[i]->tabIndex_ = static_cast<int>(i);
}

IWindowPeer* TWinControl::Handle() {
  // May create the windows of all ancestors too. Code that only wants to tell an existing window
  // something should test for one first.
  HandleNeeded();
  return peer_.get();
}

void TWinControl::HandleNeeded() {
  LUMO_ASSERT_GUI_THREAD();
  if (peer_ == nullptr) CreateHandle();
}

void TWinControl::CreateHandle() {
  IWindowPeer* parentPeer = nullptr;
  if (parent_ != nullptr) {
    parent_->HandleNeeded();  // makes the windows of all its children, this one too
    // If the parent had no window, making it has already made this one in the loop below, and a
    // second peer would replace it. If the parent had one, peer_ is still null and the work goes
    // on.
    if (peer_ != nullptr) return;
    parentPeer = parent_->peer_.get();
  }
  // peer_ must be set before the children are visited: each asks its parent for a window first,
  // and would start this method again if there were none.
  peer_ = Widgetset().CreatePeer(*this, parentPeer);
  // Setters called before the window existed only stored their values, so all of them are sent
  // now.
  peer_->SetBounds(BoundsRect());
  peer_->SetText(GetCaption());
  peer_->SetEnabled(GetEnabled());
  peer_->SetCursor(GetCursor());
  peer_->SetHint(GetHint(), GetShowHint());
  HandleCreated();
  for (TControl* c : controls_) {
    if (auto* win = dynamic_cast<TWinControl*>(c))
      win->HandleNeeded();
    else
      c->ParentWindowCreated();
  }
  // Earlier calls to Realign returned for want of a window. The window is shown only after the
  // children are made and placed.
  Realign();
  peer_->SetVisible(GetVisible());
}

void TWinControl::DestroyHandle() {
  if (peer_ == nullptr) return;
  // Children's windows go before the window that contains them. The controls and their values
  // stay, so CreateHandle can build everything again.
  for (TControl* c : controls_)
    if (auto* win = dynamic_cast<TWinControl*>(c)) win->DestroyHandle();
  peer_.reset();
}

void TWinControl::RecreateWnd() {
  // Without a window there is nothing to renew: a later CreateHandle uses the current values
  // anyway.
  if (peer_ == nullptr) return;
  DestroyHandle();
  CreateHandle();
}

// Called before a control is inserted, so a count of 32767 still has room for one more, at place
// 32767. Controls without a window take no place and are not limited.
void TWinControl::CheckRoomFor(const TControl& control) const {
  // Every place in the tab order is a TabOrder value that a stored form can hold.
  if (tabList_.size() <= static_cast<std::size_t>(TabOrderType.Max) ||
      dynamic_cast<const TWinControl*>(&control) == nullptr)
    return;
  throw EInvalidOperation(std::string(ClassName()) + " " + Name().str() + " holds at most " +
                          std::to_string(TabOrderType.Max + 1) + " windowed controls");
}

void TWinControl::InsertControl(TControl& control) {
  controls_.push_back(&control);
  auto* win = dynamic_cast<TWinControl*>(&control);
  if (win != nullptr) {
    TabList();  // a new control goes last in the order as it stands
    win->tabIndex_ = static_cast<int>(tabList_.size());
    tabList_.push_back(win);
    // If this control has no window yet, the child's is made later together with it, in
    // CreateHandle.
    if (peer_ != nullptr) win->HandleNeeded();
  } else {
    Invalidate();
  }
  if (control.GetAlign() != alNone) Realign();
  ControlsChanged();
}

void TWinControl::RemoveControl(TControl& control) {
  // Later mouse events must not go to a child that has left. WindowMouseDown also relies on this
  // to notice that a handler removed its target.
  if (mouseCapture_ == &control) mouseCapture_ = nullptr;
  // Searched from the newest: children go newest first when their parent or owner does.
  const auto it = std::find(controls_.rbegin(), controls_.rend(), &control);
  if (it == controls_.rend()) return;
  // base() of a reverse iterator points one element further on, hence the step. In A B C with B
  // found, it.base() is C and std::next(it).base() is B.
  controls_.erase(std::next(it).base());
  // Compared as controls: a windowed child that is being destroyed is no longer a
  // TWinControl by the time it leaves, but it is still in the tab order.
  const auto tab = std::find_if(tabList_.rbegin(), tabList_.rend(), [&](TWinControl* w) {
    return static_cast<TControl*>(w) == &control;
  });
  if (tab != tabList_.rend()) {
    const auto place = tabList_.erase(std::next(tab).base());
    NumberTabList(static_cast<std::size_t>(place - tabList_.begin()));
  } else {
    Invalidate();
  }
  // Finds a window only when a living control changes parent. One being destroyed is no longer a
  // TWinControl here and has dropped its window in ~TWinControl.
  if (auto* win = dynamic_cast<TWinControl*>(&control)) win->DestroyHandle();
  control.parent_ = nullptr;
  if (ComponentState().Contains(csDestroying)) return;
  // A parent whose owner is going goes in the same teardown: no new layout for it.
  const bool parentGoing = Owner() != nullptr && Owner()->ComponentState().Contains(csDestroying);
  if (!parentGoing) {
    if (control.GetAlign() != alNone) Realign();
    ControlsChanged();
  }
  // A form forgets an active control that leaves it.
  ControlRemoved(control);
}

void TWinControl::Realign() {
  LUMO_ASSERT_GUI_THREAD();
  // Placing a child changes its bounds, which asks this parent to align again; aligning_ stops
  // that recursion. Calls turned away for lack of a window or during loading are made up for in
  // CreateHandle and Loaded.
  if (peer_ == nullptr || aligning_) return;
  TComponentState state = ComponentState();
  if (state.Contains(csLoading) || state.Contains(csDestroying)) return;
  aligning_ = true;
  TRect rect = ClientRect();
  AdjustClientRect(rect);
  AlignControls(rect);
  aligning_ = false;
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::AlignControls(TRect& rect) {
  // Hidden controls take no room, except in a designer where they keep their place.
  const bool designing = ComponentState().Contains(csDesigning);
  // The passes decide who gets the corners: top and bottom controls take the full width, left and
  // right ones the height that remains, and client ones the rest. Within a pass the order of
  // controls_ counts.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient})
    for (TControl* c : controls_)
      if (c->GetAlign() == align && (c->GetVisible() || designing)) PlaceAligned(*c, rect);
}

// Gives the control its edge of rest and cuts that strip off. From 200 by 100 at the origin, a top
// control 20 high gets 200 by 20 and rest.Top becomes 20; a left one 50 wide then gets 50 by 80 at
// (0, 20), and a client one 150 by 80 at (50, 20).
void TWinControl::PlaceAligned(TControl& control, TRect& rest, bool mirrored) {
  // A negative size takes no room; the rest of the area is never less than none.
  const int w = control.LocalRect().Width(), h = control.LocalRect().Height();
  const int restWidth = std::max(rest.Width(), 0), restHeight = std::max(rest.Height(), 0);
  TAlign align = control.GetAlign();
  if (mirrored && (align == alLeft || align == alRight)) align = align == alLeft ? alRight : alLeft;
  switch (align) {
    case alTop:
      control.SetBounds(rest.Left, rest.Top, restWidth, control.GetHeight());
      rest.Top += h;
      break;
    case alBottom:
      control.SetBounds(rest.Left, rest.Bottom - h, restWidth, control.GetHeight());
      rest.Bottom -= h;
      break;
    case alLeft:
      control.SetBounds(rest.Left, rest.Top, control.GetWidth(), restHeight);
      rest.Left += w;
      break;
    case alRight:
      control.SetBounds(rest.Right - w, rest.Top, control.GetWidth(), restHeight);
      rest.Right -= w;
      break;
    // The client area is not cut from rest, so several client controls all get the same rectangle.
    default:
      control.SetBounds(rest.Left, rest.Top, restWidth, restHeight);
      break;
  }
}

void TWinControl::PaintWindow(TCanvas& canvas) {
  Paint(canvas);
  const TPoint origin = ClientOrigin();
  // Children without a window are drawn over the parent's own painting, later ones on top;
  // ControlAtPos searches the other way round to match. Windowed children are left to their own
  // windows.
  for (TControl* c : controls_) {
    if (!c->GetVisible() || dynamic_cast<TWinControl*>(c) != nullptr) continue;
    canvas.Save();
    // Clipped to the client area while coordinates are still the window's, then to the child once
    // the origin has moved to its corner. Restore undoes both for the next child.
    canvas.IntersectClip(ClientRect().Offset(origin.X, origin.Y));
    canvas.Translate(origin.X + c->GetLeft(), origin.Y + c->GetTop());
    canvas.IntersectClip(c->LocalRect());
    c->Paint(canvas);
    canvas.Restore();
  }
}

void TWinControl::WindowMoved(int left, int top) {
  SetBounds(left, top, GetWidth(), GetHeight());
}

void TWinControl::WindowResized(int clientWidth, int clientHeight) {
  const TRect client = ClientRect();
  // Bounds include the frame, the reported size does not, so the present difference is added. With
  // a width of 300 and a client width of 284, a new client width of 400 gives 400 + 300 - 284 =
  // 416.
  SetBounds(GetLeft(), GetTop(), clientWidth + GetWidth() - client.Width(),
            clientHeight + GetHeight() - client.Height());
}

void TWinControl::GetChildren(const std::function<void(TComponent&)>& proc,
                              const TComponent* root) const {
  // Children are listed under their parent if root owns them. The base then adds, when this
  // control is root itself, the components it owns that have no parent.
  for (TControl* c : controls_)
    if (c->Owner() == root && !c->IsSubComponent()) proc(*c);
  TControl::GetChildren(proc, root);
}

void TWinControl::Loaded() {
  // Must come first: it clears csLoading, and Realign below does nothing while that is set.
  TControl::Loaded();
  // Sorting waits until the order is asked for: by then every sibling is loaded, and the
  // parent sorts once, not once per child.
  if (parent_ != nullptr && readTabOrder_ >= 0) parent_->tabListUnsorted_ = true;
  Realign();
}

const std::vector<TWinControl*>& TWinControl::TabList() const {
  if (tabListUnsorted_) SortTabList();
  return tabList_;
}

void TWinControl::SortTabList() const {
  tabListUnsorted_ = false;
  // A control read with a tab order takes that place, or the first free one after it;
  // the others (such as those a control makes for itself) fill the places left, in the
  // order they had. Written back, every read control stores the place it got, which
  // reads back to the same list.
  std::vector<TWinControl*> read, others;
  for (TWinControl* c : tabList_) (c->readTabOrder_ >= 0 ? read : others).push_back(c);
  // With no stored places the list stands as it is, and its numbers are already right.
  if (read.empty()) return;
  std::stable_sort(read.begin(), read.end(), [](const TWinControl* a, const TWinControl* b) {
    return a->readTabOrder_ < b->readTabOrder_;
  });
  // Example: A read with 2, X, B read with 0, Y. Sorted, the read ones are B, A. Place 0 takes B;
  // place 1 takes X, as A's 2 is still ahead; place 2 takes A and place 3 takes Y. Of two read
  // with the same number, the one earlier in the list goes first.
  auto nextRead = read.begin(), nextOther = others.begin();
  for (std::size_t place = 0; place < tabList_.size(); ++place) {
    const bool takeRead =
        nextRead != read.end() &&
        (nextOther == others.end() || (*nextRead)->readTabOrder_ <= static_cast<int>(place));
    // nextOther is valid when takeRead is false: either others remain by the test above, or the
    // read ones have run out and the remaining places match the others left.
    tabList_[place] = takeRead ? *nextRead++ : *nextOther++;
  }
  NumberTabList(0);
}

void TWinControl::Invalidate() {
  LUMO_ASSERT_GUI_THREAD();
  if (peer_ != nullptr) peer_->Invalidate();
}

void TWinControl::BoundsChanged() {
  // The window gets its new size before the children are laid out in it; the parent's layout
  // follows in the base method.
  if (peer_ != nullptr) peer_->SetBounds(BoundsRect());
  Realign();
  TControl::BoundsChanged();
}

void TWinControl::VisibleChanged() {
  if (peer_ != nullptr) peer_->SetVisible(GetVisible());
  TControl::VisibleChanged();
}

void TWinControl::EnabledChanged() {
  if (peer_ != nullptr) peer_->SetEnabled(GetEnabled());
  TControl::EnabledChanged();
}

void TWinControl::TextChanged() {
  if (peer_ != nullptr) peer_->SetText(GetCaption());
  TControl::TextChanged();
}

void TWinControl::CursorChanged() {
  if (peer_ != nullptr) peer_->SetCursor(GetCursor());
}

void TWinControl::HintChanged() {
  if (peer_ != nullptr) peer_->SetHint(GetHint(), GetShowHint());
}

void TWinControl::NotifyChildren() {
  // ParentChanged must not add or remove children of this control, as the list is being walked.
  for (TControl* c : controls_) c->ParentChanged();
}

bool TWinControl::CanFocus() const {
  // Every ancestor counts too: one disabled or hidden panel keeps all that it holds from taking
  // the focus.
  for (const TControl* c = this; c != nullptr; c = c->GetParent())
    if (!c->GetVisible() || !c->GetEnabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  LUMO_ASSERT_GUI_THREAD();
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  // Reported up the parents before the window takes the focus, and Handle makes that window if
  // needed. WindowFocused sends the same report when the focus arrives from the window side.
  ControlFocused(*this);
  Handle()->SetFocus();
}

bool TWinControl::Focused() const {
  return IsActiveControl(*this);
}

// Takes a point in client coordinates. Disabled children are passed over, so the press goes to
// whatever lies beneath them or to this control.
TControl* TWinControl::ControlAtPos(TPoint p) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (dynamic_cast<TWinControl*>(c) != nullptr || !c->GetVisible() || !c->GetEnabled()) continue;
    if (c->BoundsRect().Contains(p)) return c;
  }
  return nullptr;
}

bool TWinControl::KeyDown(TWinControl& source, int key, TShiftState shift) {
  // Climbs the parents with the original source until one uses the key; at the top, without a
  // parent, the answer is false. The notices below climb in the same way and end there without
  // effect.
  return parent_ != nullptr && parent_->KeyDown(source, key, shift);
}

void TWinControl::ControlFocused(TWinControl& control) {
  if (parent_ != nullptr) parent_->ControlFocused(control);
}

bool TWinControl::IsActiveControl(const TWinControl& control) const {
  return parent_ != nullptr && parent_->IsActiveControl(control);
}

void TWinControl::ControlRemoved(TControl& control) {
  if (parent_ != nullptr) parent_->ControlRemoved(control);
}

void TWinControl::ModalResultChosen(TModalResult result) {
  if (parent_ != nullptr) parent_->ModalResultChosen(result);
}

bool TWinControl::WindowKeyDown(int key, TShiftState shift) {
  bool used = false;
  // The answer leaves the event through used, which stays false unless KeyDown returned true.
  RunEvent([&] { used = KeyDown(*this, key, shift); });
  return used;
}

namespace {
TPoint Minus(TPoint a, TPoint b) {
  return {a.X - b.X, a.Y - b.Y};
}
}  // namespace

namespace {
// Native controls report their clicks through WindowClicked, not through the mouse.
bool ClicksNatively(const TWinControl& control) {
  const TWindowKind kind = control.WindowKind();
  return kind == TWindowKind::Button || kind == TWindowKind::RadioGroup;
}
}  // namespace

void TWinControl::WindowMouseDown(TPoint p, bool doubleClick) {
  RunEvent([&] {
    // From window to client to child coordinates: a press at (30, 40) with the client origin at
    // (4, 24) is (26, 16) in the client area, and (16, 10) in a child at (10, 6).
    const TPoint client = Minus(p, ClientOrigin());
    // The child pressed gets the moves and the release that follow, even when the pointer has left
    // it.
    mouseCapture_ = ControlAtPos(client);
    clickPending_ = false;
    if (mouseCapture_ != nullptr) {
      TControl* target = mouseCapture_;
      if (doubleClick) target->DblClick();
      // The handler may have taken the child away.
      if (mouseCapture_ == target)
        target->MouseDown(Minus(client, {target->GetLeft(), target->GetTop()}));
    } else if (!ClicksNatively(*this)) {
      // A click is only noted here and runs on release. The second press of a double click runs
      // DblClick instead, so its release brings no further Click.
      clickPending_ = !doubleClick;
      if (doubleClick) DblClick();
    }
  });
}

void TWinControl::WindowMouseMove(TPoint p) {
  RunEvent([&] {
    // Moves are passed on only between press and release; mere hovering reaches no child.
    if (mouseCapture_ == nullptr) return;
    const TPoint client = Minus(p, ClientOrigin());
    mouseCapture_->MouseMove(Minus(client, {mouseCapture_->GetLeft(), mouseCapture_->GetTop()}));
  });
}

void TWinControl::WindowMouseUp(TPoint p) {
  RunEvent([&] {
    TControl* target = mouseCapture_;
    // Cleared before any handler runs, so nothing the handler does leaves an old target behind.
    mouseCapture_ = nullptr;
    if (clickPending_) {
      clickPending_ = false;
      // Tested in window coordinates against the whole control: letting go outside it cancels the
      // click. A pending click and a captured child exclude each other, as WindowMouseDown sets
      // only one of them.
      if (LocalRect().Contains(p)) Click();
      return;
    }
    if (target == nullptr) return;
    const TPoint client = Minus(p, ClientOrigin());
    target->MouseUp(Minus(client, {target->GetLeft(), target->GetTop()}));
  });
}

void TWinControl::WindowClicked() {
  RunEvent([&] { Click(); });
}

void TWinControl::WindowFocused() {
  ControlFocused(*this);
}

// ---------------------------------------------------------------------------------------
// TGraphicControl

const TClassInfo& TGraphicControl::StaticClass() {
  static const TClassInfo info{"TGraphicControl", &TControl::StaticClass()};
  return info;
}

void TGraphicControl::Invalidate() {
  // With no window of its own, the control has its parent's window repainted.
  if (parent_ != nullptr) parent_->Invalidate();
}

void TGraphicControl::TextChanged() {
  TControl::TextChanged();
  SpokenNameChanged();
}

void TGraphicControl::HintChanged() {
  TControl::HintChanged();
  SpokenNameChanged();
}

void TGraphicControl::SpokenNameChanged() {
  // The window is tested for first because Handle would create one just to deliver this notice.
  if (parent_ != nullptr && parent_->HandleAllocated()) parent_->Handle()->ChildNameChanged(*this);
}

}  // namespace Lumo
