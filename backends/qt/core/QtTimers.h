#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <lumo/Widgetset.h>
#include "core/QtExceptionGuard.h"

namespace Lumo {

// The library's timers on Qt's loop, with few native timers for many: the timers of one
// interval share one Qt timer and tick in step, so that a thousand bars' clocks cost one
// wake-up a second. A timer's first tick is the shared timer's first tick at least one
// interval after it was set.
//
// Key-state timers (IWidgetset::SetKeyStateTimer) have no native timer of their own while
// nothing changes: any event that reaches the application, and MarkDue, makes their ticks
// due; a due round runs when the loop is about to sleep, or one interval later at the
// latest when the loop stays busy. While nothing happens the program sleeps.
//
// A tick handler may set or kill any timer, its own included, and run a nested loop.
class TQtTimers : public QObject {
 public:
  explicit TQtTimers(TQtExceptionGuard& guard);
  ~TQtTimers() override;
  TQtTimers(const TQtTimers&) = delete;
  TQtTimers& operator=(const TQtTimers&) = delete;

  // 0 when Qt refuses a native timer.
  TimerId Set(unsigned intervalMs, std::function<void()> tick);
  TimerId SetKeyState(unsigned intervalMs, std::function<void()> tick);
  // Nothing for an id that is not set.
  void Kill(TimerId id);

  // Something the key-state ticks read may have changed: their round is due.
  void MarkDue();
  // How often the key source must be read while nothing else happens, in milliseconds,
  // asked after each round (0: never; the LED source's once a second), and how: while
  // key-state timers exist, read is called that often, in step with the other timers of
  // that interval, and a round follows.
  void SetRefresh(std::function<unsigned()> interval, std::function<void()> read) {
    refreshInterval_ = std::move(interval);
    refreshRead_ = std::move(read);
  }

  // For tests: the rounds of key-state ticks run so far.
  long KeyStateRounds() const { return rounds_; }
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
  struct TEntry {
    TimerId Id;
    std::function<void()> Tick;
    TClock::time_point FirstDue;
    bool Live = true;
    // Its tick runs now: a nested loop inside it does not run it again.
    bool Running = false;
  };
  // The timers of one interval, or the key-state timers, and their native timer (0 while
  // none runs).
  struct TGroup {
    unsigned Interval = 0;
    int Native = 0;
    std::vector<std::unique_ptr<TEntry>> Entries;
    bool HasDead = false;
    // How many rounds of its ticks run now, and whether its native timer was started
    // anew for a nested loop inside one of them.
    int Dispatching = 0;
    bool Rearmed = false;
  };

  // firstAfterInterval: the first tick waits an interval, else it comes with the group's next.
  TimerId Add(TGroup& group, std::function<void()> tick, bool firstAfterInterval = true);
  void RunGroup(TGroup& group);
  void RunEntries(TGroup& group, bool dueOnly);
  // The loop is about to sleep: the due key-state round runs, and a nested loop inside a
  // tick gets the native timers of the groups whose round it interrupts.
  void AboutToBlock();
  void RunKeyState();
  void ArmKeyState();
  void UpdateHeartbeat();
  // Drops the entries killed while ticks ran, once none runs.
  void Compact();
  void Compact(TGroup& group);

  TQtExceptionGuard& guard_;
  std::vector<std::unique_ptr<TGroup>> groups_;
  TGroup keyState_;
  std::unordered_map<TimerId, TGroup*> owner_;
  TimerId nextId_ = 1;
  int running_ = 0;
  bool due_ = true;
  long rounds_ = 0;
  std::function<unsigned()> refreshInterval_;
  std::function<void()> refreshRead_;
  TimerId heartbeat_ = 0;
  unsigned heartbeatInterval_ = 0;
  QMetaObject::Connection aboutToBlock_;
};

}  // namespace Lumo
