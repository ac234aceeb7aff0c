#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "HeadlessCanvas.h"
#include "Widgetset.h"

namespace Lumo {

class THeadlessWidgetset;

// The record of one window: what the library told it, and how often it was asked to
// paint and how often it painted.
class THeadlessPeer : public IWindowPeer {
 public:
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

  TWinControl& Control;
  THeadlessPeer* Parent;
  TRect Bounds;
  bool Visible = false;
  bool Enabled = true;
  std::string Text;
  TCursor Cursor = crDefault;
  std::string Hint;
  bool ShowHint = false;
  int Invalidations = 0;
  int Paints = 0;

 private:
  THeadlessWidgetset& owner_;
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
  std::int64_t ElapsedMs() const { return clockMs_; }

  // --- System timers.
  // At most limit timers are granted at once; -1 for no limit.
  void SetTimerLimit(int limit) { timerLimit_ = limit; }
  // The nth request from now on (1 for the next) is refused.
  void RefuseTimerRequest(int nth) { refuseAt_ = timerRequests_ + nth; }
  int ActiveTimerCount() const { return static_cast<int>(timers_.size()); }
  int TimerRequests() const { return timerRequests_; }
  // Intervals of the timers held now, in the order they were granted.
  std::vector<unsigned> ActiveTimerIntervals() const;

  // --- The keyboard.
  void SetKeyState(int virtualKey, bool toggled, bool down = false);

  // --- Regional settings, United States by default.
  TFormatSettings& Settings() { return settings_; }

  // --- Windows.
  THeadlessPeer* PeerOf(const TWinControl& control) const;
  // How many windows were made so far.
  int PeersCreated() const { return peersCreated_; }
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

  // --- Messages: work posted to the loop, run by ProcessMessages and Run.
  void Post(std::function<void()> message);
  bool Terminated() const { return terminated_; }

  // IWidgetset.
  std::unique_ptr<IWindowPeer> CreatePeer(TWinControl& control, IWindowPeer* parent) override;
  TimerId SetTimer(unsigned intervalMs, std::function<void()> tick) override;
  void KillTimer(TimerId id) override;
  std::int16_t GetKeyState(int virtualKey) override;
  TDateTime Now() override;
  const TFormatSettings& FormatSettings() override { return settings_; }
  TRGB SysColor(int index) override;
  void Run() override;
  void ProcessMessages() override;
  void Terminate() override { terminated_ = true; }

 private:
  friend class THeadlessPeer;
  struct Timer {
    unsigned Interval;
    std::int64_t Due;
    std::function<void()> Tick;
  };
  void PaintPeer(THeadlessPeer& peer, THeadlessCanvas& canvas);

  TDateTime start_;
  std::int64_t clockMs_ = 0;
  std::map<TimerId, Timer> timers_;  // by id, which grows with each grant
  TimerId nextTimer_ = 1;
  int timerLimit_ = -1;
  int timerRequests_ = 0;
  int refuseAt_ = 0;
  std::map<int, std::int16_t> keys_;
  TFormatSettings settings_;
  std::vector<THeadlessPeer*> peers_;
  int peersCreated_ = 0;
  std::vector<std::function<void()>> posted_;
  bool terminated_ = false;
};

}  // namespace Lumo
