#pragma once

#include <lumo/Component.h>
#include <lumo/Widgetset.h>

namespace Lumo {

// A timer calling OnTimer every Interval milliseconds. It holds one system timer while
// it is enabled and has both an interval and a handler; each change of interval,
// handler or enabled state gives it back and asks for a new one. A refusal raises
// EOutOfResources "Not enough timers available".
class TTimer : public TComponent {
  LUMO_CLASS(TTimer)

  explicit TTimer(TComponent* owner) : TComponent(owner) {}
  ~TTimer() override;

  bool GetEnabled() const { return enabled_; }  // True
  void SetEnabled(bool value);
  // Milliseconds, 0..65535 (ERangeError outside); 1000.
  unsigned GetInterval() const { return interval_; }
  void SetInterval(unsigned value);
  TNotifyEvent GetOnTimer() const { return onTimer_; }
  void SetOnTimer(TNotifyEvent value);

  // Whether a system timer is held now.
  bool Active() const { return id_ != 0; }

  // Declares handler one that reads only the keyboard's state (the status bar's key
  // indicators): while it is OnTimer, the timer asks the widgetset for a key-state timer
  // (IWidgetset::SetKeyStateTimer), whose ticks that could find nothing new are not run.
  // Any other OnTimer ticks every Interval as always. Not a published property.
  void SetKeyStateHandler(TNotifyEvent handler);

 private:
  void UpdateTimer();
  void Release();

  bool enabled_ = true;
  unsigned interval_ = 1000;
  TNotifyEvent onTimer_;
  TNotifyEvent keyStateHandler_;
  TimerId id_ = 0;
};

}  // namespace Lumo
