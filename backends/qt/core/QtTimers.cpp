#include "core/QtTimers.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>
#include <algorithm>
#include <climits>

namespace Lumo {

namespace {

int QtInterval(std::int64_t ms) {
  return static_cast<int>(std::clamp<std::int64_t>(ms, 0, INT_MAX));
}

// The key of a group in the table of groups.
std::uint64_t GroupKey(bool clock, unsigned intervalMs) {
  return (static_cast<std::uint64_t>(clock) << 32) | intervalMs;
}

// How long after a turn of the clock its timer is asked to fire: a millisecond, and half as
// much again for each second of the interval, since the system clock may run slower than
// the one Qt's timers keep (by up to 500 parts in a million while it is being corrected).
std::int64_t TurnMargin(unsigned intervalMs) {
  return 1 + intervalMs / 2000;
}

}  // namespace

TQtTimers::TQtTimers(TQtExceptionGuard& guard) : guard_(guard) {
  // Every event of the application may change what a key-state tick reads.
  QCoreApplication::instance()->installEventFilter(this);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    aboutToBlock_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                                     [this] { AboutToBlock(); });
}

TQtTimers::~TQtTimers() {
  QObject::disconnect(aboutToBlock_);
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

std::int64_t TQtTimers::ClockNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int TQtTimers::NativeTimers() const {
  int count = keyState_.Native != 0 ? 1 : 0;
  for (const auto& [key, group] : groups_) count += group->Native != 0 ? 1 : 0;
  return count;
}

std::vector<unsigned> TQtTimers::ClockIntervals() const {
  std::vector<unsigned> intervals;
  for (const auto& [key, group] : groups_)
    if (group->Kind == TKind::Clock) intervals.push_back(group->Interval);
  std::sort(intervals.begin(), intervals.end());
  return intervals;
}

TQtTimers::TGroup& TQtTimers::GroupOf(TKind kind, unsigned intervalMs) {
  std::unique_ptr<TGroup>& group = groups_[GroupKey(kind == TKind::Clock, intervalMs)];
  if (group == nullptr) {
    group = std::make_unique<TGroup>();
    group->Kind = kind;
    group->Interval = intervalMs;
  }
  return *group;
}

TimerId TQtTimers::Add(TGroup& group, std::function<void()> tick) {
  ++visited_;
  const TimerId id = nextId_++;
  TEntry entry;
  entry.Id = id;
  entry.Tick = std::move(tick);
  entry.Due = TClock::now() + std::chrono::milliseconds(group.Interval);
  // A timer set now waits at least as long as any other of its group: it goes last.
  group.Entries.push_back(std::move(entry));
  slots_.emplace(id, TSlot{&group, std::prev(group.Entries.end())});
  return id;
}

TimerId TQtTimers::Set(unsigned intervalMs, std::function<void()> tick) {
  TGroup& group = GroupOf(TKind::Periodic, intervalMs);
  const TimerId id = Add(group, std::move(tick));
  if (group.Entries.size() == 1 && !Arm(group)) {
    Kill(id);
    return 0;
  }
  return id;
}

TimerId TQtTimers::SetClock(unsigned intervalMs, std::function<void()> tick) {
  const unsigned interval = std::max(intervalMs, 1u);
  TGroup& group = GroupOf(TKind::Clock, interval);
  const TimerId id = Add(group, std::move(tick));
  const std::int64_t now = ClockNow();
  group.Entries.back().FirstTurn = (now / interval + 1) * interval;
  if (group.Entries.size() == 1) {
    group.Turn = group.Entries.back().FirstTurn;
    if (!Arm(group)) {
      Kill(id);
      return 0;
    }
  }
  return id;
}

TimerId TQtTimers::SetKeyState(unsigned intervalMs, std::function<void()> tick) {
  if (keyState_.Entries.empty() || intervalMs < keyState_.Interval) {
    keyState_.Interval = intervalMs;
    Disarm(keyState_);
  }
  const TimerId id = Add(keyState_, std::move(tick));
  // Its first tick comes at once: it reads the state as it is now.
  due_ = true;
  ArmKeyState();
  if (keyState_.Native == 0) {
    Kill(id);
    return 0;
  }
  return id;
}

bool TQtTimers::Arm(TGroup& group) {
  Disarm(group);
  if (group.Entries.empty()) return true;
  std::int64_t wait = group.Interval;
  if (group.Kind == TKind::Periodic) {
    const auto until = group.Entries.front().Due - TClock::now();
    wait = std::chrono::ceil<std::chrono::milliseconds>(until).count();
  } else if (group.Kind == TKind::Clock) {
    wait = group.Turn - ClockNow() + TurnMargin(group.Interval);
  }
  // A coarse timer may slip a second by 5 %, which would skip a second on the clock.
  group.Native = startTimer(QtInterval(wait), Qt::PreciseTimer);
  return group.Native > 0;
}

void TQtTimers::Disarm(TGroup& group) {
  if (group.Native == 0) return;
  killTimer(group.Native);
  group.Native = 0;
}

void TQtTimers::Kill(TimerId id) {
  const auto it = slots_.find(id);
  if (it == slots_.end()) return;
  ++visited_;
  const TSlot slot = it->second;
  slots_.erase(it);
  TGroup& group = *slot.Group;
  if (running_ > 0) {
    // A tick that runs now may be this one, or hold it among those it runs: the node goes
    // when no tick runs.
    slot.Entry->Dead = true;
    dead_.push_back(slot);
    return;
  }
  group.Entries.erase(slot.Entry);
  if (&group == &keyState_) {
    if (group.Entries.empty()) Compact();
    return;
  }
  // A native timer armed for the timer killed finds nothing due and waits for the next.
  if (group.Entries.empty()) {
    Disarm(group);
    groups_.erase(GroupKey(group.Kind == TKind::Clock, group.Interval));
  }
}

void TQtTimers::MarkDue() {
  if (keyState_.Entries.empty()) return;
  due_ = true;
  ArmKeyState();
}

void TQtTimers::ArmKeyState() {
  if (!due_ || keyState_.Entries.empty() || keyState_.Native != 0) return;
  keyState_.Native = startTimer(QtInterval(keyState_.Interval), Qt::PreciseTimer);
}

void TQtTimers::timerEvent(QTimerEvent* event) {
  const int native = event->timerId();
  if (native == keyState_.Native) {
    RunKeyState();
    return;
  }
  for (const auto& [key, group] : groups_)
    if (group->Native == native) {
      if (group->Kind == TKind::Clock)
        RunClock(*group);
      else
        RunPeriodic(*group);
      return;
    }
}

bool TQtTimers::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
      // Painting shows what changed; it changes nothing a key-state tick reads.
      return false;
    case QEvent::Timer:
      if (watched == this) {
        // Nor does the key-state round's own timer, nor a clock timer's.
        const int native = static_cast<QTimerEvent*>(event)->timerId();
        if (native == keyState_.Native) return false;
        for (const auto& [key, group] : groups_)
          if (group->Native == native && group->Kind == TKind::Clock) return false;
      }
      break;
    default:
      break;
  }
  MarkDue();
  return false;
}

void TQtTimers::AboutToBlock() {
  RunKeyState();
}

void TQtTimers::RunPeriodic(TGroup& group) {
  const TClock::time_point now = TClock::now();
  const TClock::time_point edge = now + std::chrono::milliseconds(1);
  const auto interval = std::chrono::milliseconds(group.Interval);
  // The due timers, each moved to its place for its next tick before any tick runs, so
  // that a nested loop inside one finds the native timer armed for what comes next. Each
  // is taken once, however short its interval.
  std::vector<TEntries::iterator> due;
  for (std::size_t left = group.Entries.size(); left > 0; --left) {
    const auto entry = group.Entries.begin();
    if (entry->Due > edge) break;
    ++visited_;
    due.push_back(entry);
    // Its beat kept, as Qt keeps a timer's; ticks missed by a loop that was busy for more
    // than an interval are not made up for.
    entry->Due += interval;
    if (entry->Due <= now) entry->Due = now + interval;
    auto place = group.Entries.end();
    while (place != group.Entries.begin()) {
      const auto before = std::prev(place);
      if (before == entry || before->Due <= entry->Due) break;
      place = before;
    }
    group.Entries.splice(place, group.Entries, entry);
  }
  Arm(group);
  RunEntries(due);
  if (running_ == 0) Compact();
}

void TQtTimers::RunClock(TGroup& group) {
  const std::int64_t now = ClockNow();
  const std::int64_t interval = group.Interval;
  if (now < group.Turn && now >= group.Turn - interval) {
    // Early for the system clock: the rest of the wait.
    Arm(group);
    return;
  }
  // The turn came, or the system clock was set back or on: what shows it shows it now.
  group.Turn = (now / interval + 1) * interval;
  std::vector<TEntries::iterator> due;
  for (auto entry = group.Entries.begin(); entry != group.Entries.end(); ++entry) {
    ++visited_;
    if (entry->FirstTurn <= now || entry->FirstTurn > group.Turn) {
      entry->FirstTurn = 0;
      due.push_back(entry);
    }
  }
  Arm(group);
  RunEntries(due);
  if (running_ == 0) Compact();
}

void TQtTimers::RunEntries(const std::vector<TEntries::iterator>& entries) {
  ++running_;
  for (const auto& entry : entries) {
    if (entry->Dead || entry->Running) continue;
    entry->Running = true;
    guard_.Run(entry->Tick);
    entry->Running = false;
  }
  --running_;
}

void TQtTimers::RunKeyState() {
  if (!due_ || keyState_.Entries.empty()) return;
  due_ = false;
  Disarm(keyState_);
  ++rounds_;
  // Timers set by a tick join after this round; no node goes while ticks run.
  ++running_;
  const auto last = std::prev(keyState_.Entries.end());
  for (auto entry = keyState_.Entries.begin();; ++entry) {
    ++visited_;
    if (!entry->Dead && !entry->Running) {
      entry->Running = true;
      guard_.Run(entry->Tick);
      entry->Running = false;
    }
    if (entry == last) break;
  }
  --running_;
  if (running_ == 0) Compact();
  UpdateHeartbeat();
}

void TQtTimers::UpdateHeartbeat() {
  const unsigned want = keyState_.Entries.empty() || !refreshInterval_ ? 0 : refreshInterval_();
  if (want == heartbeatInterval_) return;
  Kill(heartbeat_);
  heartbeat_ = 0;
  heartbeatInterval_ = want;
  if (want == 0) return;
  // As the clock turns, with the clocks of that interval: their wake-up is its.
  heartbeat_ = SetClock(want, [this] {
    if (refreshRead_) refreshRead_();
    MarkDue();
  });
}

void TQtTimers::Compact() {
  for (const TSlot& slot : dead_) slot.Group->Entries.erase(slot.Entry);
  dead_.clear();
  std::erase_if(groups_, [this](const auto& item) {
    TGroup& group = *item.second;
    if (!group.Entries.empty()) return false;
    Disarm(group);
    return true;
  });
  if (keyState_.Entries.empty()) {
    Disarm(keyState_);
    if (heartbeat_ != 0) {
      const TimerId heartbeat = heartbeat_;
      heartbeat_ = 0;
      heartbeatInterval_ = 0;
      Kill(heartbeat);
    }
  }
}

}  // namespace Lumo
