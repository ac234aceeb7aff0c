/*
 * Keeps at most one system timer in step with the enabled flag, the interval and the handler. A
 * setter that changes the outcome calls UpdateTimer, which drops the running timer and starts
 * another only when all three call for one. id_ is 0 while no timer runs.
 */
#include <lumo/Timer.h>

#include <lumo/ApplicationHooks.h>
#include <lumo/Exceptions.h>
#include <lumo/GuiThread.h>

namespace Lumo {

const TClassInfo& TTimer::StaticClass() {
  static const TPropInfo props[] = {
      Prop::Bool<&TTimer::GetEnabled, &TTimer::SetEnabled>("Enabled", {.Default = true}),
      Prop::Int<&TTimer::GetInterval, &TTimer::SetInterval>("Interval", WordType,
                                                            {.Default = 1000}),
      Prop::Event<&TTimer::GetOnTimer, &TTimer::SetOnTimer>("OnTimer"),
  };
  static const TClassInfo info{"TTimer", &TComponent::StaticClass(), props, {},
                               {},       &CreateInstance<TTimer>};
  return info;
}

TTimer::~TTimer() {
  // The tick callback holds this, so the timer must be killed before the object goes.
  Release();
}

void TTimer::SetEnabled(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == enabled_) return;
  enabled_ = value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == interval_) return;
  // Checked before storing, so a rejected value leaves the interval and the running timer
  // untouched.
  CheckRange(*this, "Interval", value);
  interval_ = value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == onTimer_) return;
  onTimer_ = value;
  UpdateTimer();
}

void TTimer::SetKeyStateHandler(TNotifyEvent handler) {
  LUMO_ASSERT_GUI_THREAD();
  if (handler == keyStateHandler_) return;
  const bool wasKeyState = keyStateHandler_ && onTimer_ == keyStateHandler_;
  keyStateHandler_ = handler;
  // Restarts only if the choice between the two kinds of timer flips; otherwise the current
  // countdown goes on.
  if (wasKeyState != (keyStateHandler_ && onTimer_ == keyStateHandler_)) UpdateTimer();
}

void TTimer::Release() {
  // Returning before Widgetset() matters: that call throws without a widgetset, and the destructor
  // comes through here.
  if (id_ == 0) return;
  Widgetset().KillTimer(id_);
  id_ = 0;
}

void TTimer::UpdateTimer() {
  Release();
  if (!enabled_ || interval_ == 0 || !onTimer_) return;
  // A tick is an event like any other: an error leaving the handler is shown by the
  // application, whichever widgetset delivers it.
  auto tick = [this] {
    RunEvent([this] {
      if (onTimer_) onTimer_(this);
    });
  };
  id_ = keyStateHandler_ && onTimer_ == keyStateHandler_
            ? Widgetset().SetKeyStateTimer(interval_, std::move(tick))
            : Widgetset().SetTimer(interval_, std::move(tick));
  if (id_ == 0) throw EOutOfResources("Not enough timers available");
}

}  // namespace Lumo
