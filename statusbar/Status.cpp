/*
 * Builds a status bar docked at the bottom of its parent from seven sub-panels, each driven
 * through an options object that holds its display text and look. The constructor makes the
 * options, then their panels, then two timers; from there the timer handlers write the date, time
 * and key captions. Colour and font are handed to all seven options but read back from the status
 * panel alone. Options can be swapped for others, and the bar keeps its own set to fall back on.
 */
#include <lumo/Status.h>

#include <lumo/ClassRegistry.h>
#include <lumo/DateTime.h>
#include <lumo/Exceptions.h>

namespace Lumo {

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

TLumoStatusBar::TLumoStatusBar(TComponent* owner) : TPanel(owner) {
  SetAlign(alBottom);
  SetAlignment(taCenter);
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  SetBorderStyle(bsNone);
  SetBorderWidth(1);
  SetHeight(27);

  // The position in this list is the role number that Replace uses to index ownOptions_ and
  // lentPanels_, so it must match the order of kFields there: DatePanel is 1 in both.
  TPanelOptions** fields[] = {&TimePanel, &DatePanel,   &StatPanel,  &NumPanel,
                              &CapPanel,  &InsertPanel, &ScrollPanel};
  for (std::size_t i = 0; i < ownOptions_.size(); ++i) {
    ownOptions_[i] = std::make_unique<TPanelOptions>();
    *fields[i] = ownOptions_[i].get();
  }
  DatePanel->Display = "mm/dd/yy";
  TimePanel->Display = "h:mm:ss AM/PM";

  TimePanel->Panel = CreateSubPanel();
  DatePanel->Panel = CreateSubPanel();
  DatePanel->SetWidth(75);
  for (TPanelOptions* indicator : {NumPanel, CapPanel, InsertPanel, ScrollPanel}) {
    indicator->Panel = CreateSubPanel();
    indicator->SetWidth(40);
  }
  // alClient replaces the alRight given by CreateSubPanel, so this panel fills what the other six
  // leave free.
  StatPanel->Panel = CreateSubPanel();
  StatPanel->Panel->SetAlign(alClient);

  ClockTimer = CreateTimer();
  KeyTimer = CreateTimer();
  // Its handler reads only the key state and the indicators' options: a widgetset that
  // can tell when those change runs its ticks only then (this asks for no system timer).
  KeyTimer->SetKeyStateHandler(MakeEvent<&TLumoStatusBar::UpdateKeys>(this));
  // Replaces the one-second interval and the clock handler that CreateTimer gave it, so a key
  // change shows within about 10 ms.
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

// Overwrites any colour set on a single panel before.
void TLumoStatusBar::SetColor(TColor value) {
  for (TPanelOptions* o :
       {StatPanel, TimePanel, DatePanel, NumPanel, CapPanel, InsertPanel, ScrollPanel})
    o->SetColor(value);
}

TFont* TLumoStatusBar::GetFont() const {
  return StatPanel->GetFont();
}

void TLumoStatusBar::SetFont(const TFont* value) {
  for (TPanelOptions* o :
       {StatPanel, TimePanel, DatePanel, NumPanel, CapPanel, InsertPanel, ScrollPanel})
    o->SetFont(value);
}

std::string TLumoStatusBar::SpokenName() const {
  return StatPanel->GetVisible() ? std::string() : GetCaption().str();
}

// The field must be one of the seven members, since the search for its role compares addresses and
// has no other end. Unusable options raise before anything changes.
void TLumoStatusBar::Replace(TPanelOptions*& field, TPanelOptions* value) {
  if (value == nullptr || value->Panel == nullptr)
    throw EInvalidOperation("A status bar panel needs panel options with a panel");
  static constexpr TPanelOptions* TLumoStatusBar::*kFields[] = {
      &TLumoStatusBar::TimePanel,  &TLumoStatusBar::DatePanel, &TLumoStatusBar::StatPanel,
      &TLumoStatusBar::NumPanel,   &TLumoStatusBar::CapPanel,  &TLumoStatusBar::InsertPanel,
      &TLumoStatusBar::ScrollPanel};
  std::size_t role = 0;
  while (&(this->*kFields[role]) != &field) ++role;
  field = value;
  // Drops the watch on the options lent before, so that its callback cannot undo this assignment.
  lentPanels_[role].reset();
  if (value == ownOptions_[role].get()) return;
  lentPanels_[role].emplace(value->Panel,
                            [this, role] { this->*kFields[role] = ownOptions_[role].get(); });
}

void TLumoStatusBar::UpdateKeys(TObject*) {
  struct Indicator {
    int Key;
    TPanelOptions* TLumoStatusBar::*Options;
    std::string_view Text;
  };
  // Members are named rather than objects, so options put in by Replace are used from the next
  // tick.
  static constexpr Indicator kIndicators[] = {
      {VK_CAPITAL, &TLumoStatusBar::CapPanel, "CAP"},
      {VK_NUMLOCK, &TLumoStatusBar::NumPanel, "NUM"},
      {VK_INSERT, &TLumoStatusBar::InsertPanel, "INS"},
      {VK_SCROLL, &TLumoStatusBar::ScrollPanel, "SCR"},
  };
  unsigned on = 0, bit = 1;
  for (const Indicator& i : kIndicators) {
    TPanelOptions& options = *(this->*i.Options);
    std::string_view text;
    // Either bit counts: a key toggled on (0x0001) or merely held down (0x8000) lights its
    // indicator.
    if (GetKeyState(i.Key) != 0) {
      text = options.Display.empty() ? i.Text : options.Display.view();
      on |= bit;
    }
    options.SetCaption(text);
    bit <<= 1;
  }
  // Reported on every tick, changed or not; with only CAP and INS lit, the value is 1 + 4 = 5.
  KeysUpdated(on);
}

// Captions set by hand on these two panels last only until the next tick.
void TLumoStatusBar::UpdateClock(TObject*) {
  TimePanel->SetCaption(FormatDateTime(TimePanel->Display, Time()));
  DatePanel->SetCaption(FormatDateTime(DatePanel->Display, Date()));
}

}  // namespace Lumo
