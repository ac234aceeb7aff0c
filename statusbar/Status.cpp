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

  ClockTimer = CreateTimer();
  KeyTimer = CreateTimer();
  // Its handler reads only the key state and the indicators' options: a widgetset that
  // can tell when those change runs its ticks only then (this asks for no system timer).
  KeyTimer->SetKeyStateHandler(MakeEvent<&TLumoStatusBar::UpdateKeys>(this));
  KeyTimer->SetInterval(10);
  KeyTimer->SetOnTimer(MakeEvent<&TLumoStatusBar::UpdateKeys>(this));
}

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

TTimer* TLumoStatusBar::CreateTimer() {
  auto* timer = new TTimer(this);
  timer->SetSubComponent(true);
  timer->SetInterval(1000);
  timer->SetOnTimer(MakeEvent<&TLumoStatusBar::UpdateClock>(this));
  return timer;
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
  KeysUpdated(on);
}

void TLumoStatusBar::UpdateClock(TObject*) {
  // A panel that fits its width to its text follows one written to Display, or a font
  // changed in place, now.
  for (const TPanelRole* role : kRightToLeft) (this->*role->Options)->FitWidth();
  // The patterns read the time of day and today's date; a panel's Format, the whole
  // moment, as its formatter's language reads it.
  const TDateTime now = Now();
  TimePanel->SetCaption(TimePanel->ClockText(now, TimeOf(now)));
  DatePanel->SetCaption(DatePanel->ClockText(now, DateOf(now)));
}

}  // namespace Lumo
