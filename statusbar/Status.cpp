#include <lumo/Status.h>

#include <lumo/ClassRegistry.h>
#include <lumo/DateTime.h>
#include <lumo/Exceptions.h>
#include "Status_p.h"

namespace Lumo {

using namespace PanelRoleOrders;

const TClassInfo& TLumoStatusBar::StaticClass() {
  using B = TLumoStatusBar;
  const TClassInfo& options = TPanelOptions::StaticClass();
  static const TPropInfo props[] = {
      Prop::Ord<&B::GetColor, &B::SetColor>("Color", TTypeKind::Color, &ColorType),
      Prop::Object<&B::GetCapPanel, &B::SetCapPanel>("CapPanel", options),
      Prop::Object<&B::GetDatePanel, &B::SetDatePanel>("DatePanel", options),
      Prop::Object<&B::GetFont, &B::SetFont>("Font", TFont::StaticClass()),
      Prop::Object<&B::GetInsertPanel, &B::SetInsertPanel>("InsertPanel", options),
      Prop::Object<&B::GetNumPanel, &B::SetNumPanel>("NumPanel", options),
      Prop::Object<&B::GetScrollPanel, &B::SetScrollPanel>("ScrollPanel", options),
      Prop::Object<&B::GetStatPanel, &B::SetStatPanel>("StatPanel", options),
      Prop::Object<&B::GetTimePanel, &B::SetTimePanel>("TimePanel", options),
  };
  // CreateInstance lets the class registry make a bar knowing only its class.
  static const TClassInfo info{
      "TLumoStatusBar", &TPanel::StaticClass(), props, {}, {}, &CreateInstance<TLumoStatusBar>};
  return info;
}

void RegisterStatusBar() {
  RegisterClass(TLumoStatusBar::StaticClass());
}

TLumoStatusBar::TLumoStatusBar(TComponent* owner)
    : TPanel(owner), roles_(std::make_unique<TRoleOptions[]>(kRoleCount)) {
  SetAlign(alBottom);
  SetAlignment(taCenter);
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  SetBorderStyle(bsNone);
  SetBorderWidth(1);
  SetHeight(27);

  for (std::size_t i = 0; i < kRoleCount; ++i) {
    this->*kPanelRoles[i].Options = &roles_[i].Own;
  }
  DatePanel->Display = "mm/dd/yy";
  TimePanel->Display = "h:mm:ss AM/PM";

  for (const TPanelRole* role : kRightToLeft) {
    TPanelOptions& options = *(this->*role->Options);
    options.Panel = CreateSubPanel();
    options.SetWidth(role->Width);
    options.Panel->SetAlign(role->Align);
    options.BuiltInText = role->Text;
    // An indicator that is off shows nothing; a screen reader says what is off.
    if (role->Key)
      options.Panel->SetAccessibleName(std::string(LockKeyInfo(*role->Key).Name) + " off");
  }

  // The clock ticks with the other bars' clocks of the widgetset, first at the next turn
  // of a second.
  ClockTimer = new TClockTimer(this);
  ClockTimer->SetSubComponent(true);
  ClockTimer->SetOnTimer(MakeEvent<&TLumoStatusBar::UpdateClock>(this));
  KeyTimer = new TTimer(this);
  KeyTimer->SetSubComponent(true);
  // Its handler reads only the key state and the options: a widgetset that can tell when
  // those change runs its ticks only then.
  KeyTimer->SetKeyStateHandler(MakeEvent<&TLumoStatusBar::UpdateKeys>(this));
  KeyTimer->SetInterval(10);
  KeyTimer->SetOnTimer(MakeEvent<&TLumoStatusBar::UpdateKeys>(this));
}

// The bar is both owner and parent of the panel, so the plain pointer needs no delete here.
TPanel* TLumoStatusBar::CreateSubPanel() {
  auto* panel = new TPanel(this);
  panel->SetSubComponent(true);
  panel->SetAlign(alRight);
  panel->SetAlignment(taCenter);
  panel->SetBevelInner(bvLowered);
  panel->SetBevelOuter(bvRaised);
  panel->SetBorderStyle(bsSingle);
  panel->SetBorderWidth(1);
  panel->SetWidth(100);
  panel->SetVisible(true);
  panel->SetParent(this);
  return panel;
}

TColor TLumoStatusBar::GetColor() const {
  return StatPanel->GetColor();
}

void TLumoStatusBar::SetColor(TColor value) {
  for (const TPanelRole* role : kWriteOrder) (this->*role->Options)->SetColor(value);
}

TFont* TLumoStatusBar::GetFont() const {
  return StatPanel->GetFont();
}

void TLumoStatusBar::SetFont(const TFont* value) {
  for (const TPanelRole* role : kWriteOrder) (this->*role->Options)->SetFont(value);
}

std::string TLumoStatusBar::SpokenName() const {
  return StatPanel->GetVisible() ? std::string() : GetCaption().str();
}

void TLumoStatusBar::Replace(TPanelOptions*& field, TPanelOptions* value) {
  if (value == nullptr || value->Panel == nullptr)
    throw EInvalidOperation("A status bar panel needs panel options with a panel");
  std::size_t role = 0;
  while (&(this->*kPanelRoles[role].Options) != &field) ++role;
  field = value;
  TRoleOptions& options = roles_[role];
  options.Lent.reset();
  if (value == &options.Own) return;
  options.Lent = std::make_unique<TComponentRef>(
      value->Panel, [this, role] { this->*kPanelRoles[role].Options = &roles_[role].Own; });
}

void TLumoStatusBar::UpdateKeys(TObject*) {
  unsigned on = 0;
  for (const TPanelRole* indicator : kIndicators) {
    const TLockKeyInfo& key = LockKeyInfo(*indicator->Key);
    TPanelOptions& options = *(this->*indicator->Options);
    std::string_view text;
    if (GetKeyState(key.VirtualKey) != 0) {
      text = options.Display.empty() ? indicator->Text : options.Display.view();
      on |= key.Bit;
    }
    options.SetCaption(text);
  }
  // A pattern written since the clock's last tick shows at the next turn of a second,
  // though the clock ticks on the minute.
  if (!ClockTimer->GetSeconds() &&
      (!ClockWritten(*TimePanel, clockTime_) || !ClockWritten(*DatePanel, clockDate_)))
    ClockTimer->SetSeconds(true);
  KeysUpdated(on);
}

void TLumoStatusBar::UpdateClock(TObject*) {
  // The time and the date from one reading of the clock, which every bar of the widgetset
  // shares at a tick.
  const TDateTime now = ClockTimer->Reading();
  // A panel that fits its width to its text follows one written to Display, or a font
  // changed in place, now.
  for (const TPanelRole* role : kRightToLeft) (this->*role->Options)->FitWidth();
  // The patterns read the time of day and today's date; a panel's Format, the whole
  // moment, as its formatter's language reads it.
  TimePanel->SetCaption(TimePanel->ClockText(now, TimeOf(now)));
  DatePanel->SetCaption(DatePanel->ClockText(now, DateOf(now)));
  // The clock wakes only when a text can change: each second while the time shows
  // seconds, otherwise on the minute (the date, written at midnight, changes on one). A
  // time without seconds is looked at again each minute, since the regional settings that
  // its pattern may name (c, t, tt) can have changed.
  if (!ClockWritten(*TimePanel, clockTime_) || !clockSeconds_) {
    clockTime_ = {TimePanel->Display, TimePanel->GetFormat()};
    clockSeconds_ = TimeShowsSeconds();
  }
  clockDate_ = {DatePanel->Display, DatePanel->GetFormat()};
  ClockTimer->SetSeconds(clockSeconds_);
}

bool TLumoStatusBar::ClockWritten(const TPanelOptions& options, const TClockWritten& written) {
  return options.Display == written.Display && options.GetFormat() == written.Format;
}

bool TLumoStatusBar::TimeShowsSeconds() const {
  // Its texts at moments of one minute: the minute's first, the next second's and its last.
  const TDateTime minute = EncodeDate(2000, 1, 28) + EncodeTime(10, 58, 0, 0);
  const std::string first = TimePanel->ClockText(minute, TimeOf(minute));
  for (const TDateTime later :
       {minute + EncodeTime(0, 0, 1, 0), minute + EncodeTime(0, 0, 59, 999)})
    if (TimePanel->ClockText(later, TimeOf(later)) != first) return true;
  return false;
}

}  // namespace Lumo
