#include <lumo/Form.h>

#include <algorithm>

#include <lumo/ApplicationHooks.h>
#include <lumo/Exceptions.h>
#include <lumo/Menus.h>
#include <lumo/StdCtrls.h>

namespace Lumo {

namespace {
constexpr TIdent kPosition[] = {{"poDesigned", poDesigned},
                                {"poDefault", poDefault},
                                {"poDefaultPosOnly", poDefaultPosOnly},
                                {"poDefaultSizeOnly", poDefaultSizeOnly},
                                {"poScreenCenter", poScreenCenter}};
constexpr TIdent kWindowState[] = {
    {"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}};
// The numbers are the ones FrameWidth switches on, so a style that is added or renumbered has to
// change in both places.
constexpr TIdent kFormBorderStyle[] = {
    {"bsNone", 0}, {"bsSingle", 1}, {"bsSizeable", 2}, {"bsDialog", 3}};

// Height of a menu bar in pixels.
constexpr int kMenuHeight = 19;

// The first of the forms that show, in the order they were last active.
TForm* activeForms = nullptr;
}  // namespace

// The two bounds must be the lowest and highest value of the table, so a position added after
// poScreenCenter moves the upper bound too.
const TOrdType PositionType{"TPosition", poDesigned, poScreenCenter, kPosition};
const TOrdType WindowStateType{"TWindowState", wsNormal, wsMaximized, kWindowState};
const TOrdType FormBorderStyleType{"TFormBorderStyle", 0, 3, kFormBorderStyle};

// A dialog stores its client size, other forms their outer size.
bool TForm::ClientSizeStored(const TObject& o) {
  // A dialog stores its client size, unless its outer size is smaller than its frame:
  // a client size of 0 would then read back as the frame's size, so the outer size is
  // stored as it is.
  const auto& form = static_cast<const TForm&>(o);
  if (form.borderStyle_ != bsDialog) return false;
  const int frame = 2 * form.FrameWidth();
  // Without a menu a dialog needs a height of at least 2 * 4 + 19 = 27. At height 20 the client
  // height is clamped to 0, which would read back as 27, so Height is stored instead.
  return form.GetWidth() >= frame &&
         form.GetHeight() >= frame + form.CaptionHeight() + form.MenuHeight();
}
// The exact opposite of ClientSizeStored, so a form stores either Width and Height or ClientWidth
// and ClientHeight, not both pairs and not neither.
bool TForm::FormSizeStored(const TObject& o) {
  return !ClientSizeStored(o);
}
// True once SetPixelsPerInch has run. The fallback of 96 that GetPixelsPerInch returns is thus not
// stored as if it had been set.
bool TForm::PixelsPerInchStored(const TObject& o) {
  return static_cast<const TForm&>(o).pixelsPerInch_.has_value();
}
// Keeps a height that was merely measured from the font out of the stored form.
bool TForm::TextHeightStored(const TObject& o) {
  return static_cast<const TForm&>(o).textHeight_.has_value();
}

const TClassInfo& TForm::StaticClass() {
  using F = TForm;
  // CheckOuterSize finds Width and Height in this table by name and takes the allowed range from
  // their type, so renaming an entry would silently switch that check off.
  static const TPropInfo props[] = {
      // Replacements of the inherited size, in their places.
      Prop::Int<&TControl::GetWidth, &TControl::SetWidth>("Width", SmallIntType,
                                                          {.Stored = &F::FormSizeStored}),
      Prop::Int<&TControl::GetHeight, &TControl::SetHeight>("Height", SmallIntType,
                                                            {.Stored = &F::FormSizeStored}),
      Prop::Component<&F::GetActiveControl, &F::SetActiveControl>("ActiveControl",
                                                                  TWinControl::StaticClass()),
      Prop::Enum<&F::GetBorderStyle, &F::SetBorderStyle>("BorderStyle", FormBorderStyleType,
                                                         {.Default = bsSizeable}),
      Prop::Str<&F::GetCaption, &F::SetCaption>("Caption"),
      Prop::Int<&F::GetClientHeight, &F::SetClientHeight>("ClientHeight", SmallIntType,
                                                          {.Stored = &F::ClientSizeStored}),
      Prop::Int<&F::GetClientWidth, &F::SetClientWidth>("ClientWidth", SmallIntType,
                                                        {.Stored = &F::ClientSizeStored}),
      Prop::Ord<&F::GetColor, &F::SetColor>(
          "Color", TTypeKind::Color, &ColorType,
          {.Default = clBtnFace, .Stored = &TControl::ColorStored}),
      Prop::Object<&F::GetFont, &F::SetFont>("Font", TFont::StaticClass(),
                                             {.Stored = &TControl::FontStored}),
      Prop::Component<&F::GetMenu, &F::SetMenu>("Menu", TMainMenu::StaticClass()),
      Prop::Int<&F::GetPixelsPerInch, &F::SetPixelsPerInch>("PixelsPerInch", SmallIntType,
                                                            {.Stored = &F::PixelsPerInchStored}),
      Prop::Enum<&F::GetPosition, &F::SetPosition>("Position", PositionType,
                                                   {.Default = poDesigned}),
      Prop::Bool<&F::GetVisible, &F::SetVisible>("Visible", {.Default = false}),
      Prop::Enum<&F::GetWindowState, &F::SetWindowState>("WindowState", WindowStateType,
                                                         {.Default = wsNormal}),
      Prop::Int<&F::GetTextHeight, &F::SetTextHeight>("TextHeight", SmallIntType,
                                                      {.Stored = &F::TextHeightStored}),
  };
  static const TClassInfo info{"TForm", &TWinControl::StaticClass(), props, {},
                               {},      &CreateInstance<TForm>};
  return info;
}

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  SetVisible(false);
  SetParentFont(false);
  SetBounds(0, 0, 435, 300);
  // Colour and visibility start at the values declared as Default in StaticClass; change the two
  // places together.
  SetColor(clBtnFace);
}

TForm::~TForm() {
  // The list holds bare pointers, so a form that stayed in it would leave its neighbours or
  // activeForms pointing at freed memory.
  LeaveActiveOrder();
  // The menu may have been given to another form since, and then its link belongs to that form and
  // is left alone.
  if (menu_ != nullptr && menu_->form_ == this) menu_->form_ = nullptr;
  menu_ = nullptr;
  activeControl_ = nullptr;
}

// The width of one side in pixels; both directions count it twice. The default branch serves the
// sizeable style.
int TForm::FrameWidth() const {
  switch (borderStyle_) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 3:
      return 4;
    default:
      return 3;
  }
}

int TForm::CaptionHeight() const {
  return borderStyle_ == fbsNone ? 0 : 19;
}

int TForm::MenuHeight() const {
  return menu_ != nullptr ? kMenuHeight : 0;
}

// A sizeable form of 435 by 300 without a menu has a client area of 435 - 6 = 429 by 300 - 6 - 19
// = 275. A form smaller than its frame gets 0, not a negative size.
TRect TForm::ClientRect() const {
  const int frame = FrameWidth();
  return {0, 0, std::max(GetWidth() - 2 * frame, 0),
          std::max(GetHeight() - 2 * frame - CaptionHeight() - MenuHeight(), 0)};
}

// Where the client area starts within the outer bounds: (3, 22) for a sizeable form, (3, 41) once
// it has a menu.
TPoint TForm::ClientOrigin() const {
  return {FrameWidth(), FrameWidth() + CaptionHeight() + MenuHeight()};
}

TAccessibleRole TForm::AccessibleRole() const {
  return borderStyle_ == bsDialog ? TAccessibleRole::Dialog : TAccessibleRole::Window;
}

void TForm::Paint(TCanvas& canvas) {
  const TPoint origin = ClientOrigin();
  // ClientRect starts at (0, 0), so it is moved by the origin to land inside the frame.
  canvas.FillRect(ClientRect().Offset(origin.X, origin.Y), GetColor());
}

// The reverse of ClientRect: a client width of 429 on a sizeable form gives 429 + 6 = 435. A
// dimension that is not passed keeps its outer size. Both checks come before SetBounds, so a
// refused value leaves the form's bounds as they were.
void TForm::ApplyClientSize(std::optional<int> width, std::optional<int> height) {
  const int w = width ? *width + 2 * FrameWidth() : GetWidth();
  const int h = height ? *height + 2 * FrameWidth() + CaptionHeight() + MenuHeight() : GetHeight();
  // The size around the client area must be one that Width and Height can hold.
  if (width) CheckOuterSize("ClientWidth", *width, "Width", w);
  if (height) CheckOuterSize("ClientHeight", *height, "Height", h);
  SetBounds(GetLeft(), GetTop(), w, h);
}

void TForm::CheckOuterSize(std::string_view client, int clientValue, std::string_view outer,
                           int outerValue) const {
  // Asks the object's actual class, so a descendant that declares the property again with another
  // range is held to its own range. The bounds themselves are allowed.
  const TPropInfo* prop = ClassType().FindProperty(outer);
  if (prop == nullptr) return;
  const TOrdType& range = prop->Range();
  if (outerValue >= range.Min && outerValue <= range.Max) return;
  throw ERangeError(std::string(client) + " " + std::to_string(clientValue) + " makes the " +
                    std::string(outer) + " " + std::to_string(outerValue) + ", out of range (" +
                    std::to_string(range.Min) + ".." + std::to_string(range.Max) + ")");
}

void TForm::SetPixelsPerInch(int value) {
  CheckRange(*this, "PixelsPerInch", value);
  pixelsPerInch_ = value;
}

void TForm::SetTextHeight(int value) {
  CheckRange(*this, "TextHeight", value);
  textHeight_ = value;
}

void TForm::SetClientWidth(int value) {
  CheckRange(*this, "ClientWidth", value);
  if (ComponentState().Contains(csReading)) {
    // Checked again once the frame and the menu are read; refused here already when the
    // frame read so far leaves no room, so that the error names this line.
    CheckOuterSize("ClientWidth", value, "Width", value + 2 * FrameWidth());
    // BorderStyle and Menu may still follow in the stored form and change the frame, so the value
    // waits for Loaded instead of being turned into an outer width now.
    loadingClientWidth_ = value;
  } else {
    ApplyClientSize(value, std::nullopt);
  }
}

void TForm::SetClientHeight(int value) {
  CheckRange(*this, "ClientHeight", value);
  if (ComponentState().Contains(csReading)) {
    // Uses the style and menu known so far, as for the width; Loaded repeats the check with the
    // final ones.
    CheckOuterSize("ClientHeight", value, "Height",
                   value + 2 * FrameWidth() + CaptionHeight() + MenuHeight());
    loadingClientHeight_ = value;
  } else {
    ApplyClientSize(std::nullopt, value);
  }
}

void TForm::Loaded() {
  // The client size read goes around the frame and menu read by now.
  if (loadingClientWidth_ || loadingClientHeight_)
    ApplyClientSize(loadingClientWidth_, loadingClientHeight_);
  // Emptied so that a later call of Loaded does not put back an old size over one set in the
  // meantime.
  loadingClientWidth_.reset();
  loadingClientHeight_.reset();
  TWinControl::Loaded();
}

void TForm::SetWindowState(TWindowState value) {
  if (value == windowState_) return;
  windowState_ = value;
  // Without a window the state is only remembered, and HandleCreated passes it on.
  if (HandleAllocated()) Handle()->SetMaximized(value == wsMaximized);
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  if (value == borderStyle_) return;
  // Refused before anything changes, so the form keeps its old style.
  if (value > bsDialog) throw EInvalidOperation("Unknown form border style");
  borderStyle_ = value;
  if (HandleAllocated()) {
    Handle()->SetSizeable(value == bsSizeable);
    Handle()->SetDialog(value == bsDialog);
  }
  // The outer size stays while the frame changes, so the client area does not: going from sizeable
  // to dialog at width 435 takes it from 429 to 427, and the children must be laid out again.
  Realign();
  Invalidate();
}

void TForm::SetMenu(TMainMenu* value) {
  if (value == menu_) return;
  // The old menu is released before the new one is linked. Its link is cleared only if it still
  // names this form, since another form may have taken the menu over.
  if (menu_ != nullptr && menu_->form_ == this) menu_->form_ = nullptr;
  menu_ = value;
  if (menu_ != nullptr) menu_->form_ = this;
  MenuChanged();
  Realign();  // the client area grew or shrank by the menu bar
}

void TForm::MenuChanged() {
  if (HandleAllocated()) Handle()->SetMenu(menu_ != nullptr ? menu_->Items() : nullptr);
}

// SetMenu still reads the old menu's form_, so this has to be called while that object can be
// read.
void TForm::MenuDestroyed() {
  SetMenu(nullptr);
}

void TForm::SetActiveControl(TWinControl* value) {
  if (value == activeControl_) return;
  // A control on another form, on no form, or the form itself is refused. During reading the test
  // is skipped, so the parent need not be in place yet.
  if (value != nullptr && (value == this || value->ParentForm() != this) &&
      !ComponentState().Contains(csReading))
    throw EInvalidOperation("The active control must stand on the form");
  activeControl_ = value;
  // On a form that does not show yet the choice is only stored; FocusActiveControl uses it when
  // the form appears.
  if (value != nullptr && Showing() && value->CanFocus()) value->SetFocus();
}

void TForm::ControlFocused(TWinControl& control) {
  // When the form itself takes the focus, the control remembered last is kept, so it can get the
  // focus back.
  if (&control != this) activeControl_ = &control;
}

bool TForm::IsActiveControl(const TWinControl& control) const {
  return &control != this && activeControl_ == &control && Showing();
}

void TForm::ControlRemoved(TControl& control) {
  // Walks up from the active control, so taking out a panel also clears an active control deep
  // inside it. The parent links must still be intact at this point.
  for (TControl* c = activeControl_; c != nullptr; c = c->GetParent())
    if (c == &control) {
      activeControl_ = nullptr;
      break;
    }
}

void TForm::ModalResultChosen(TModalResult result) {
  SetModalResult(result);
}

void TForm::Notification(TComponent& component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (&component == activeControl_) activeControl_ = nullptr;
  // Goes through SetMenu so that the window drops the menu bar and the children are laid out
  // again.
  if (&component == menu_) SetMenu(nullptr);
}

int TForm::GetPixelsPerInch() const {
  return pixelsPerInch_.value_or(96);
}

int TForm::GetTextHeight() const {
  if (textHeight_) return *textHeight_;
  return Widgetset().TextExtent("0", ShownFont()).Y;
}

void TForm::HandleCreated() {
  IWindowPeer* peer = Handle();
  // Passes on everything the setters could only record before there was a window. A new window
  // attribute needs a line here as well as in its setter.
  peer->SetSizeable(borderStyle_ == bsSizeable);
  peer->SetDialog(borderStyle_ == bsDialog);
  // A form that shows before its window exists takes its owner with the window.
  if (GetVisible()) peer->SetOwner(OwnerWindow());
  peer->SetMenu(menu_ != nullptr ? menu_->Items() : nullptr);
  peer->SetMaximized(windowState_ == wsMaximized);
}

void TForm::Show() {
  if (!positioned_) {
    // Set on the first Show whatever the position is, so a form the user has moved is not centred
    // again when it is hidden and shown.
    positioned_ = true;
    if (position_ == poScreenCenter) {
      const TRect screen = Widgetset().ScreenRect();
      // On a 1920 by 1080 screen at (0, 0) a form of 435 by 300 goes to left 742 and top 390. A
      // form larger than the screen would get a negative place and starts at 0 instead, which
      // keeps its caption in reach.
      const int left = std::max(screen.Left + (screen.Width() - GetWidth()) / 2, 0);
      const int top = std::max(screen.Top + (screen.Height() - GetHeight()) / 2, 0);
      SetBounds(left, top, GetWidth(), GetHeight());
    }
  }
  // The window must exist before visibility changes, because VisibleChanged sets the owner and the
  // focus only when there is a handle.
  HandleNeeded();
  SetVisible(true);
}

void TForm::VisibleChanged() {
  // The owner is told before the window shows, so that it opens as the owner's dialog.
  if (GetVisible() && HandleAllocated()) Handle()->SetOwner(OwnerWindow());
  TWinControl::VisibleChanged();
  if (GetVisible())
    MakeActive();
  else
    LeaveActiveOrder();
  // Comes last, after the inherited call and the change to the list.
  if (GetVisible() && HandleAllocated()) FocusActiveControl();
}

IWindowPeer* TForm::OwnerWindow() const {
  // Only dialogs and modal forms have an owner. It is the form last active other than this one,
  // which is skipped because it may already be at the front.
  if (borderStyle_ != bsDialog && !modal_) return nullptr;
  for (TForm* f = activeForms; f != nullptr; f = f->activeNext_)
    if (f != this) return f->Handle();
  return nullptr;
}

void TForm::WindowActivated() {
  // A hidden form is ignored, which keeps the list to forms that show.
  if (GetVisible()) MakeActive();
}

void TForm::MakeActive() {
  if (activeForms == this) return;
  // Unlinked first, so that the old neighbours close up: with A, B, C in the list, activating C
  // gives C, A, B.
  LeaveActiveOrder();
  activeNext_ = activeForms;
  if (activeForms != nullptr) activeForms->activePrevious_ = this;
  activeForms = this;
  inActiveOrder_ = true;
}

void TForm::LeaveActiveOrder() {
  // The flag is needed because a form alone in the list has no neighbours either. Without it,
  // leaving a second time would look like leaving from the front and would empty the list of the
  // other forms.
  if (!inActiveOrder_) return;
  if (activePrevious_ != nullptr)
    activePrevious_->activeNext_ = activeNext_;
  else
    activeForms = activeNext_;
  if (activeNext_ != nullptr) activeNext_->activePrevious_ = activePrevious_;
  activePrevious_ = activeNext_ = nullptr;
  inActiveOrder_ = false;
}

TForm* ActiveForm() {
  return activeForms;
}

IWindowPeer* DialogOwner() {
  TForm* form = ActiveForm();
  return form != nullptr ? form->Handle() : nullptr;
}

namespace {
// The first control in tab order, depth first, that can take the focus.
TWinControl* FirstTabStop(const TWinControl& parent) {
  for (int i = 0; i < parent.TabControlCount(); ++i) {
    TWinControl* c = parent.TabControl(i);
    // A hidden or disabled container rules out everything inside it.
    if (!c->GetVisible() || !c->GetEnabled()) continue;
    if (c->TabStop()) return c;
    if (TWinControl* inner = FirstTabStop(*c)) return inner;
  }
  return nullptr;
}
}  // namespace

void TForm::FocusActiveControl() {
  TWinControl* target = activeControl_ != nullptr && activeControl_->CanFocus()
                            ? activeControl_
                            : FirstTabStop(*this);
  if (target != nullptr)
    target->SetFocus();
  else
    Handle()->SetFocus();
}

void TForm::Close() {
  if (modal_) {
    // A modal form is not hidden here: a result ends the loop in ShowModal, which hides it. A
    // result chosen earlier is kept, and only an empty one becomes mrCancel.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return;
  }
  Hide();
  IApplicationHooks* application = ApplicationHooks();
  // Closing the main form ends the application; other forms are just hidden.
  if (application != nullptr && application->MainForm() == this) application->Terminate();
}

TModalResult TForm::ShowModal() {
  if (GetVisible() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  // A result left from an earlier run would end the loop at once. modal_ is set before Show
  // because OwnerWindow looks at it to choose the owner.
  modalResult_ = mrNone;
  modal_ = true;
  // A handler run by the loop (a button's, a timer's) may free this form: the loop then
  // ends, and the form is not touched again.
  const TComponentRef self(this);
  try {
    Show();
    Widgetset().RunModal(*this, [this, &self] {
      // Tested before any member is read, because the form may be gone.
      if (!self) return true;
      IApplicationHooks* application = ApplicationHooks();
      // When the application ends, the form is cancelled so that the loop can finish, but a result
      // already chosen stands.
      if (application != nullptr && application->Terminated() && modalResult_ == mrNone)
        modalResult_ = mrCancel;
      return modalResult_ != mrNone;
    });
  } catch (...) {
    // Undoes the modal state before passing the exception on, so that the form can be shown again.
    if (self) {
      modal_ = false;
      Hide();
    }
    throw;
  }
  if (!self) return mrCancel;
  modal_ = false;
  Hide();
  return modalResult_;
}

void TForm::WindowCloseRequested() {
  RunEvent([&] { Close(); });
}

TButton* TForm::FindButton(bool isDefault) const {
  // Depth first through the windowed controls, in tab order.
  std::vector<const TWinControl*> stack{this};
  while (!stack.empty()) {
    const TWinControl* w = stack.back();
    stack.pop_back();
    // Pushed last to first, so that the first in tab order is popped first: for A, B, C the stack
    // holds C, B, A and A is visited with its own children before B.
    for (int i = w->TabControlCount() - 1; i >= 0; --i) stack.push_back(w->TabControl(i));
    auto* button = dynamic_cast<TButton*>(const_cast<TWinControl*>(w));
    if (button == nullptr || !button->CanFocus()) continue;
    if (isDefault ? button->GetDefault() : button->GetCancel()) return button;
  }
  return nullptr;
}

bool TForm::KeyDown(TWinControl& source, int key, TShiftState shift) {
  // With Shift, Ctrl or another modifier held, the three keys below go to the inherited handling,
  // as they do when no button or help context is found.
  const bool plain = shift.Empty();
  if (key == VK_RETURN && plain) {
    if (TButton* button = FindButton(true)) {
      button->Click();
      return true;
    }
  } else if (key == VK_ESCAPE && plain) {
    if (TButton* button = FindButton(false)) {
      button->Click();
      return true;
    }
  } else if (key == VK_F1 && plain) {
    for (const TControl* c = &source; c != nullptr; c = c->GetParent()) {
      // The nearest control with a context wins: with 0 on the edit, 12 on its panel and 5 on the
      // form, F1 asks for 12.
      if (c->GetHelpContext() == 0) continue;
      if (IApplicationHooks* application = ApplicationHooks())
        application->HelpContext(c->GetHelpContext());
      return true;
    }
  }
  return TWinControl::KeyDown(source, key, shift);
}

}  // namespace Lumo
