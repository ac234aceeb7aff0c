#pragma once

#include <cstddef>

#include <lumo/Component.h>
#include <lumo/Types.h>

namespace Lumo {

// A timer for what shows the local clock, as the status bar's date and time panels. All
// the clock timers of the widgetset tick from one system timer (IWidgetset::SetClockTimer),
// in the order they were given their handlers, and the clock is read once for all of them
// at each tick (Reading). The ticks come as the clock turns each second, or only as it
// turns each minute while none of them asks for Seconds; a timer given a handler ticks
// first at the next turn of a second. A system timer that is refused raises
// EOutOfResources "Not enough timers available".
class TClockTimer : public TComponent {
  LUMO_CLASS(TClockTimer)

  explicit TClockTimer(TComponent* owner) : TComponent(owner) {}
  ~TClockTimer() override;

  // The handler of its ticks; it takes part in the ticks while it has one.
  TNotifyEvent GetOnTimer() const { return onTimer_; }
  void SetOnTimer(TNotifyEvent value);
  // Whether what it shows may change from one second to the next; true as made. While
  // none of the widgetset's clock timers says so, they tick once a minute, on the minute.
  // Turning it on brings the next tick to the next turn of a second.
  bool GetSeconds() const { return seconds_; }
  void SetSeconds(bool value);
  // The local date and time for its handler: read once at the tick that runs now for every
  // clock timer of the widgetset; outside a tick, read now.
  TDateTime Reading() const;

 private:
  // The widgetset's clock: its system timer and its clock timers.
  struct TShared;
  void Join();
  void Leave();

  TNotifyEvent onTimer_;
  bool seconds_ = true;
  bool ticking_ = false;  // its handler runs now
  // While it has a handler: the clock it ticks with, and its place among that clock's
  // timers.
  TShared* shared_ = nullptr;
  std::size_t place_ = 0;
};

}  // namespace Lumo
