#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <lumo/ClockTimer.h>
#include <lumo/LockKeys.h>
#include <lumo/Panel.h>
#include <lumo/Panopt.h>
#include <lumo/Timer.h>

namespace Lumo {

// A status bar docked along the bottom of its form, 27 pixels high, holding seven
// panels: from left to right a status panel that takes the width the others leave,
// the Scroll Lock, Insert, Caps Lock and Num Lock indicators (40 pixels each), a date
// panel (75) and a time panel (100). Two timers keep six of them current: every 10 ms
// the indicators show their text while their key is toggled on or held down, and as the
// clock turns each second the date and time panels are formatted anew from it, or only on
// the minute while the time's pattern shows no seconds. The bars of a widgetset share
// their clock's ticks and read the time once at each (TClockTimer).
//
// Each panel is configured through its TPanelOptions property. Color and Font stand in
// place of the panel's own: reading gives the status panel's, writing sets all seven.
// What the bar knows of each panel's role is one row of kPanelRoles, below the class.
class TLumoStatusBar : public TPanel {
  LUMO_CLASS(TLumoStatusBar)

  explicit TLumoStatusBar(TComponent* owner);

  // The status panel's colour; writing colours every panel, not the bar itself.
  TColor GetColor() const;
  void SetColor(TColor value);
  // The status panel's own font object; writing copies value into every panel.
  TFont* GetFont() const;
  void SetFont(const TFont* value);

  // A status bar to a screen reader, whose panels read as text. Its own caption is read
  // only while the status panel, which covers it, is hidden.
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::StatusBar; }
  std::string SpokenName() const override;

  // The option objects. Writing one makes the bar use that object for the role from
  // then on; it must already have its Panel. When that panel is destroyed (with the
  // bar that lent the object, say) the bar goes back to its own object for the role;
  // an object freed while its panel lives must first be replaced. The bar's own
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
  // Called at the end of every key tick with the indicators that are on, each as its lock
  // key's Bit (LockKeys.h): 1 Caps Lock, 2 Num Lock, 4 Insert, 8 Scroll Lock. The default
  // does nothing; a host that reports changes of the lock keys overrides it.
  virtual void KeysUpdated(unsigned on) { (void)on; }
  // Writes the date and time panels from the clock now, as a clock tick does: for a face
  // that shows a new bar's clock at once.
  void ShowClock() { UpdateClock(ClockTimer); }

 private:
  TPanel* CreateSubPanel();
  void UpdateClock(TObject* sender);
  // What a clock panel was last written in: its pattern and its format.
  struct TClockWritten {
    ShortString Display;
    std::string Format;
  };
  // Whether options still hold what the clock last wrote them in.
  static bool ClockWritten(const TPanelOptions& options, const TClockWritten& written);
  // Whether the time panel's text, in its pattern or format, can change within a minute.
  bool TimeShowsSeconds() const;
  void UpdateKeys(TObject* sender);
  void Replace(TPanelOptions*& field, TPanelOptions* value);

  // For each role, in the order of kPanelRoles: the bar's own option object, released
  // with it, and while the role is given another object, that object's panel, watched so
  // that the role goes back to the bar's own object when the panel is destroyed. Held in
  // place, and the watch made only when lent, since every bar has seven.
  struct TRoleOptions {
    TPanelOptions Own;
    std::unique_ptr<TComponentRef> Lent;
  };
  std::unique_ptr<TRoleOptions[]> roles_;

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
  TClockTimer* ClockTimer = nullptr;
  TTimer* KeyTimer = nullptr;
  // What the clock last wrote the time and the date in, and whether the time's shows
  // seconds: while it does not, the clock ticks on the minute.
  TClockWritten clockTime_;
  TClockWritten clockDate_;
  bool clockSeconds_ = true;
};

// One role among the bar's panels, as a row of kPanelRoles: the field that holds its
// options and how the bar makes its panel and keeps it current.
struct TPanelRole {
  // The role's name, as the faces name the panel (Lumo::QtStatusBar::Panel).
  std::string_view Name;
  // The bar's field that holds the role's options.
  TPanelOptions* TLumoStatusBar::*Options;
  // For an indicator: the lock key it follows, and the text it shows while the key is on
  // and its Display is empty.
  std::optional<TLockKey> Key;
  std::string_view Text;
  // The width in pixels the bar gives the panel as it makes it, and its Align: alRight
  // packs it in from the right, alClient gives it the width the others leave.
  int Width;
  TAlign Align;
  // Its place from the left, lowest first. The bar makes the panels from the highest rank
  // down, so that each one aligned right packs in to the left of the one made before it.
  // The steps of ten leave room for a new role between two.
  int Rank;
};

// The bar's panel roles, in the order of the Qt face's Panel. A new role goes at the end,
// its Rank placing it on screen.
inline constexpr TPanelRole kPanelRoles[] = {
    {"Status", &TLumoStatusBar::StatPanel, {}, "", 100, alClient, 0},
    {"Scroll", &TLumoStatusBar::ScrollPanel, TLockKey::Scroll, "SCR", 40, alRight, 10},
    {"Insert", &TLumoStatusBar::InsertPanel, TLockKey::Insert, "INS", 40, alRight, 20},
    {"Caps", &TLumoStatusBar::CapPanel, TLockKey::Caps, "CAP", 40, alRight, 30},
    {"Num", &TLumoStatusBar::NumPanel, TLockKey::Num, "NUM", 40, alRight, 40},
    {"Date", &TLumoStatusBar::DatePanel, {}, "", 75, alRight, 50},
    {"Time", &TLumoStatusBar::TimePanel, {}, "", 100, alRight, 60},
};

// Makes TLumoStatusBar known to the stored-form reader.
void RegisterStatusBar();

}  // namespace Lumo
