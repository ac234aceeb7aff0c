#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <lumo/Widgetset.h>
#include "core/QtExceptionGuard.h"

namespace Lumo {

// The library's timers on Qt's loop, with few native timers for many. The timers of one
// interval share one Qt timer, each ticking one interval after it was set and every
// interval from then on, as a timer of its own would: timers set at one moment tick in one
// wake-up, the others on their own beat. Setting and killing a timer take constant time.
//
// Clock timers (IWidgetset::SetClockTimer) tick as the time of day turns a whole multiple
// of their interval, those of one interval together from one Qt timer; what they change
// makes no key-state round due.
//
// Key-state timers (IWidgetset::SetKeyStateTimer) have no native timer of their own while
// nothing changes: any event that reaches the application, but for painting and the clock
// timers' ticks, and MarkDue, makes their ticks due; a due round runs when the loop is
// about to sleep, or one interval later at the latest when the loop stays busy. While
// nothing happens the program sleeps.
//
// A tick handler may set or kill any timer, its own included, and run a nested loop.
class TQtTimers : public QObject {
 public:
  explicit TQtTimers(TQtExceptionGuard& guard);
  ~TQtTimers() override;
  TQtTimers(const TQtTimers&) = delete;
  TQtTimers& operator=(const TQtTimers&) = delete;

  // Each returns 0 when Qt refuses a native timer.
  TimerId Set(unsigned intervalMs, std::function<void()> tick);
  TimerId SetClock(unsigned intervalMs, std::function<void()> tick);
  TimerId SetKeyState(unsigned intervalMs, std::function<void()> tick);
  // Nothing for an id that is not set.
  void Kill(TimerId id);

  // Something the key-state ticks read may have changed: their round is due.
  void MarkDue();
  // How often the key source must be read while nothing else happens, in milliseconds,
  // asked after each round (0: never; the LED source's once a second), and how: while
  // key-state timers exist, read is called that often, as the clock turns (with the clock
  // timers of that interval), and a round follows.
  void SetRefresh(std::function<unsigned()> interval, std::function<void()> read) {
    refreshInterval_ = std::move(interval);
    refreshRead_ = std::move(read);
  }

  // For tests: the rounds of key-state ticks run so far, the native timers running now,
  // and how many timer entries the timers have looked at so far to set, kill and tick
  // them (constant work per timer: set and killed, a timer is looked at once each time).
  long KeyStateRounds() const { return rounds_; }
  int NativeTimers() const;
  long EntriesVisited() const { return visited_; }
  // For tests: the intervals of the clock timers' groups, shortest first.
  std::vector<unsigned> ClockIntervals() const;
  // For the benchmarks: a round made due by an event and run as the loop is about to sleep.
  void RunKeyStateRound() {
    MarkDue();
    RunKeyState();
  }

 protected:
  void timerEvent(QTimerEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using TClock = std::chrono::steady_clock;
  enum class TKind { Periodic, Clock, KeyState };
  struct TGroup;
  struct TEntry {
    TimerId Id = 0;
    std::function<void()> Tick;
    // A periodic timer's next tick.
    TClock::time_point Due;
    // A clock timer's first turn of the clock, on ClockNow's line, until it has ticked; 0
    // from then on.
    std::int64_t FirstTurn = 0;
    // Its tick runs now: a nested loop inside it does not run it again.
    bool Running = false;
    // Killed while a tick ran; its node goes once none runs.
    bool Dead = false;
  };
  using TEntries = std::list<TEntry>;
  // The timers of one interval and kind, in the order they tick, and their native timer
  // (0 while none runs).
  struct TGroup {
    TKind Kind = TKind::Periodic;
    unsigned Interval = 0;
    int Native = 0;
    TEntries Entries;
    // A clock group's next turn of the clock, which its native timer waits for.
    std::int64_t Turn = 0;
  };
  struct TSlot {
    TGroup* Group;
    TEntries::iterator Entry;
  };

  static TGroup KeyStateGroup() {
    TGroup group;
    group.Kind = TKind::KeyState;
    return group;
  }
  TGroup& GroupOf(TKind kind, unsigned intervalMs);
  TimerId Add(TGroup& group, std::function<void()> tick);
  // Starts group's native timer anew for its next tick; false when Qt refuses.
  bool Arm(TGroup& group);
  void Disarm(TGroup& group);
  void RunPeriodic(TGroup& group);
  void RunClock(TGroup& group);
  // Runs the ticks of entries that are alive and not running already.
  void RunEntries(const std::vector<TEntries::iterator>& entries);
  // The loop is about to sleep: the due key-state round runs.
  void AboutToBlock();
  void RunKeyState();
  void ArmKeyState();
  void UpdateHeartbeat();
  // Drops the entries killed while ticks ran, and the groups left empty, once none runs.
  void Compact();
  // The time of day's line: milliseconds since the epoch, on the system clock.
  static std::int64_t ClockNow();

  TQtExceptionGuard& guard_;
  // The periodic and clock groups, by kind and interval.
  std::unordered_map<std::uint64_t, std::unique_ptr<TGroup>> groups_;
  TGroup keyState_ = KeyStateGroup();
  std::unordered_map<TimerId, TSlot> slots_;
  // Entries killed while ticks ran, dropped by Compact.
  std::vector<TSlot> dead_;
  TimerId nextId_ = 1;
  int running_ = 0;
  bool due_ = true;
  long rounds_ = 0;
  long visited_ = 0;
  std::function<unsigned()> refreshInterval_;
  std::function<void()> refreshRead_;
  TimerId heartbeat_ = 0;
  unsigned heartbeatInterval_ = 0;
  QMetaObject::Connection aboutToBlock_;
};

}  // namespace Lumo
