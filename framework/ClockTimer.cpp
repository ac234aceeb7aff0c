#include <lumo/ClockTimer.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include <lumo/ApplicationHooks.h>
#include <lumo/Exceptions.h>
#include <lumo/GuiThread.h>
#include <lumo/Widgetset.h>

namespace Lumo {

namespace {

constexpr unsigned kSecond = 1000;
constexpr unsigned kMinute = 60 * kSecond;

}  // namespace

// One widgetset's clock while it has clock timers: the system timer they share, held at
// the interval they need, and the time read at the tick that runs.
struct TClockTimer::TShared {
  explicit TShared(IWidgetset& widgetset) : Widgetset(widgetset) {}

  // Holds the system timer at the interval the timers need now: each second while one of
  // them asks for seconds or has not ticked yet, each minute otherwise. A refusal raises
  // EOutOfResources and keeps the timer held so far.
  void Schedule();
  void Tick();
  // Drops the places of the timers that left, once no tick runs.
  void Compact();
  bool Empty() const { return Timers.size() == Left; }

  // The clock of each widgetset that has clock timers, and the one of widgetset, made now
  // if it has none.
  static std::vector<std::unique_ptr<TShared>>& Clocks();
  static TShared& Of(IWidgetset& widgetset);
  // Destroys shared, which holds no system timer any more.
  static void Forget(const TShared* shared);

  IWidgetset& Widgetset;
  // In the order they joined; null where one left.
  std::vector<TClockTimer*> Timers;
  std::size_t Left = 0;
  // How many ask for seconds, and whether one joined since the last tick.
  std::size_t WantSeconds = 0;
  bool Fresh = false;
  TimerId Id = 0;
  unsigned Interval = 0;
  int Ticking = 0;
  TDateTime Now = 0;
};

std::vector<std::unique_ptr<TClockTimer::TShared>>& TClockTimer::TShared::Clocks() {
  static std::vector<std::unique_ptr<TShared>> clocks;
  return clocks;
}

TClockTimer::TShared& TClockTimer::TShared::Of(IWidgetset& widgetset) {
  auto& clocks = Clocks();
  const auto it = std::find_if(clocks.begin(), clocks.end(),
                               [&](const auto& clock) { return &clock->Widgetset == &widgetset; });
  return it != clocks.end() ? **it : *clocks.emplace_back(std::make_unique<TShared>(widgetset));
}

void TClockTimer::TShared::Forget(const TShared* shared) {
  std::erase_if(Clocks(), [shared](const auto& clock) { return clock.get() == shared; });
}

const TClassInfo& TClockTimer::StaticClass() {
  static const TClassInfo info{"TClockTimer", &TComponent::StaticClass(), {}, {}, {}, nullptr};
  return info;
}

TClockTimer::~TClockTimer() {
  Leave();
}

void TClockTimer::SetOnTimer(TNotifyEvent value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == onTimer_) return;
  onTimer_ = value;
  if (onTimer_ && shared_ == nullptr)
    Join();
  else if (!onTimer_)
    Leave();
}

void TClockTimer::SetSeconds(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == seconds_) return;
  seconds_ = value;
  if (shared_ == nullptr) return;
  if (value) {
    ++shared_->WantSeconds;
    shared_->Schedule();
  } else {
    // The next tick goes over to minutes.
    --shared_->WantSeconds;
  }
}

TDateTime TClockTimer::Reading() const {
  if (shared_ != nullptr && shared_->Ticking > 0) return shared_->Now;
  return Widgetset().Now();
}

void TClockTimer::Join() {
  TShared& shared = TShared::Of(Widgetset());
  shared_ = &shared;
  place_ = shared.Timers.size();
  shared.Timers.push_back(this);
  if (seconds_) ++shared.WantSeconds;
  shared.Fresh = true;
  try {
    shared.Schedule();
  } catch (...) {
    Leave();
    throw;
  }
}

void TClockTimer::Leave() {
  TShared* shared = std::exchange(shared_, nullptr);
  if (shared == nullptr) return;
  ticking_ = false;
  shared->Timers[place_] = nullptr;
  ++shared->Left;
  if (seconds_) --shared->WantSeconds;
  if (shared->Ticking > 0) return;  // the tick cleans up after itself
  if (shared->Empty()) {
    if (shared->Id != 0) shared->Widgetset.KillTimer(shared->Id);
    TShared::Forget(shared);
    return;
  }
  // Going over to minutes waits for the next tick, which may be refused a timer.
  shared->Compact();
}

void TClockTimer::TShared::Schedule() {
  const unsigned want = WantSeconds > 0 || Fresh ? kSecond : kMinute;
  if (want == Interval) return;
  const TimerId id = Widgetset.SetClockTimer(want, [this] { Tick(); });
  if (id == 0) throw EOutOfResources("Not enough timers available");
  if (Id != 0) Widgetset.KillTimer(Id);
  Id = id;
  Interval = want;
}

void TClockTimer::TShared::Tick() {
  ++Ticking;
  Now = Widgetset.Now();
  Fresh = false;
  // Each handler as an event of its own; an error leaving one, where no application shows
  // it, goes on once the others have ticked.
  std::exception_ptr error;
  const std::size_t count = Timers.size();  // those that join now tick next time
  for (std::size_t i = 0; i < count; ++i) {
    TClockTimer* timer = Timers[i];
    // A handler that runs a nested loop is not run again from a tick inside it.
    if (timer == nullptr || timer->ticking_) continue;
    timer->ticking_ = true;
    try {
      // A copy, which outlives a handler that frees its timer.
      const TNotifyEvent handler = timer->onTimer_;
      RunEvent([&handler, timer] {
        if (handler) handler(timer);
      });
    } catch (...) {
      if (!error) error = std::current_exception();
    }
    // The handler may have freed its timer.
    if (Timers[i] == timer) timer->ticking_ = false;
  }
  --Ticking;
  if (Ticking == 0 && Empty()) {
    if (Id != 0) Widgetset.KillTimer(Id);
    Forget(this);  // this goes here
    if (error) std::rethrow_exception(error);
    return;
  }
  if (Ticking == 0) Compact();
  try {
    Schedule();
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  if (error) std::rethrow_exception(error);
}

void TClockTimer::TShared::Compact() {
  if (Left == 0 || Left < Timers.size() / 2) return;
  std::erase(Timers, nullptr);
  Left = 0;
  for (std::size_t i = 0; i < Timers.size(); ++i) Timers[i]->place_ = i;
}

}  // namespace Lumo
