#pragma once

#include <array>
#include <memory>
#include <optional>

#include <lumo/Panel.h>
#include <lumo/Panopt.h>
#include <lumo/Timer.h>

namespace Lumo {

// A status bar docked along the bottom of its form, 27 pixels high, holding seven
// panels: from left to right a status panel that takes the width the others leave,
// the Scroll Lock, Insert, Caps Lock and Num Lock indicators (40 pixels each), a date
// panel (75) and a time panel (100). Two timers keep six of them current: every 10 ms
// the indicators show their text while their key is toggled on or held down, every
// second the date and time panels are formatted anew from the clock.
//
// Each panel is configured through its TPanelOptions property. Color and Font stand in
// place of the panel's own: reading gives the status panel's, writing sets all seven.
class TLumoStatusBar : public TPanel {
  LUMO_CLASS(TLumoStatusBar)

  explicit TLumoStatusBar(TComponent* owner);

  // The status panel's colour; writing colours all seven panels, not the bar itself.
  TColor GetColor() const;
  void SetColor(TColor value);
  // The status panel's own font object; writing copies value into all seven panels.
  TFont* GetFont() const;
  void SetFont(const TFont* value);

  // A status bar to a screen reader, whose panels read as text. Its own caption is read
  // only while the status panel, which covers it, is hidden.
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::StatusBar; }
  std::string SpokenName() const override;

  // The option objects. Writing one makes the bar use that object for the role from
  // then on; it must already have its Panel. When that panel is destroyed (with the
  // bar that lent the object, say) the bar goes back to its own object for the role;
  // an object freed while its panel lives must first be replaced. The bar's own seven
  // objects live as long as the bar. A null object, or one without a panel, raises
  // EInvalidOperation and leaves the old one.
  TPanelOptions* GetCapPanel() const { return CapPanel; }
  void SetCapPanel(TPanelOptions* value) { Replace(CapPanel, value); }
  TPanelOptions* GetDatePanel() const { return DatePanel; }
  void SetDatePanel(TPanelOptions* value) { Replace(DatePanel, value); }
  TPanelOptions* GetInsertPanel() const { return InsertPanel; }
  void SetInsertPanel(TPanelOptions* value) { Replace(InsertPanel, value); }
  TPanelOptions* GetNumPanel() const { return NumPanel; }
  void SetNumPanel(TPanelOptions* value) { Replace(NumPanel, value); }
  TPanelOptions* GetScrollPanel() const { return ScrollPanel; }
  void SetScrollPanel(TPanelOptions* value) { Replace(ScrollPanel, value); }
  TPanelOptions* GetStatPanel() const { return StatPanel; }
  void SetStatPanel(TPanelOptions* value) { Replace(StatPanel, value); }
  TPanelOptions* GetTimePanel() const { return TimePanel; }
  void SetTimePanel(TPanelOptions* value) { Replace(TimePanel, value); }

 protected:
  // Called at the end of every key tick with the indicators that are on, one bit each in
  // the order UpdateKeys reads them: 1 Caps Lock, 2 Num Lock, 4 Insert, 8 Scroll Lock.
  // The default does nothing; a host that reports changes of the lock keys overrides it.
  virtual void KeysUpdated(unsigned on) { (void)on; }

 private:
  TPanel* CreateSubPanel();
  TTimer* CreateTimer();
  void UpdateClock(TObject* sender);
  void UpdateKeys(TObject* sender);
  void Replace(TPanelOptions*& field, TPanelOptions* value);

  // The bar's own option objects, released with it, in the order of the fields below.
  std::array<std::unique_ptr<TPanelOptions>, 7> ownOptions_;
  // For a role given another object, its panel, watched so that the role goes back to
  // the bar's own object when the panel is destroyed.
  std::array<std::optional<TComponentRef>, 7> lentPanels_;

 public:
  // Fields, in order. Use the properties to change them.
  TPanelOptions* TimePanel = nullptr;
  TPanelOptions* DatePanel = nullptr;
  TPanelOptions* StatPanel = nullptr;
  TPanelOptions* NumPanel = nullptr;
  TPanelOptions* CapPanel = nullptr;
  TPanelOptions* InsertPanel = nullptr;
  TPanelOptions* ScrollPanel = nullptr;

 private:
  TTimer* ClockTimer = nullptr;
  TTimer* KeyTimer = nullptr;
};

// Makes TLumoStatusBar known to the stored-form reader.
void RegisterStatusBar();

}  // namespace Lumo
