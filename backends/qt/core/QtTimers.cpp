#include "core/QtTimers.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>
#include <algorithm>
#include <climits>

namespace Lumo {

namespace {

int QtInterval(unsigned intervalMs) {
  return static_cast<int>(std::min<unsigned>(intervalMs, INT_MAX));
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

TimerId TQtTimers::Set(unsigned intervalMs, std::function<void()> tick) {
  auto it = std::find_if(groups_.begin(), groups_.end(),
                         [&](const auto& group) { return group->Interval == intervalMs; });
  TGroup* group = it != groups_.end() ? it->get() : nullptr;
  if (group == nullptr) {
    // A coarse timer may slip a second by 5 %, which would skip a second on the clock.
    const int native = startTimer(QtInterval(intervalMs), Qt::PreciseTimer);
    if (native <= 0) return 0;
    group = groups_.emplace_back(std::make_unique<TGroup>()).get();
    group->Interval = intervalMs;
    group->Native = native;
  }
  return Add(*group, std::move(tick));
}

TimerId TQtTimers::SetKeyState(unsigned intervalMs, std::function<void()> tick) {
  if (keyState_.Entries.empty() || intervalMs < keyState_.Interval) {
    keyState_.Interval = intervalMs;
    if (keyState_.Native != 0) {
      killTimer(keyState_.Native);
      keyState_.Native = 0;
    }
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

TimerId TQtTimers::Add(TGroup& group, std::function<void()> tick, bool firstAfterInterval) {
  const TimerId id = nextId_++;
  TClock::time_point first = TClock::now();
  if (firstAfterInterval) first += std::chrono::milliseconds(group.Interval);
  group.Entries.push_back(std::make_unique<TEntry>(TEntry{id, std::move(tick), first}));
  owner_.emplace(id, &group);
  return id;
}

void TQtTimers::Kill(TimerId id) {
  auto it = owner_.find(id);
  if (it == owner_.end()) return;
  TGroup& group = *it->second;
  owner_.erase(it);
  for (auto& entry : group.Entries)
    if (entry->Id == id && entry->Live) {
      // A tick that runs now may be this one: its handler goes when no tick runs.
      entry->Live = false;
      group.HasDead = true;
      break;
    }
  if (running_ == 0) Compact();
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
  for (const auto& group : groups_)
    if (group->Native == native) {
      RunGroup(*group);
      return;
    }
}

bool TQtTimers::eventFilter(QObject* watched, QEvent* event) {
  // The key-state round's own timer changes nothing; every other event may.
  if (watched == this && event->type() == QEvent::Timer &&
      static_cast<QTimerEvent*>(event)->timerId() == keyState_.Native)
    return false;
  MarkDue();
  return false;
}

void TQtTimers::AboutToBlock() {
  if (running_ > 0) {
    // Qt does not fire a timer again while its event runs: a modal box opened by a tick
    // would stop the other timers of its interval. They go on with a native timer of
    // their own.
    for (const auto& group : groups_) {
      if (group->Dispatching == 0 || group->Rearmed) continue;
      group->Rearmed = true;
      killTimer(group->Native);
      group->Native = startTimer(QtInterval(group->Interval), Qt::PreciseTimer);
    }
  }
  RunKeyState();
}

void TQtTimers::RunGroup(TGroup& group) {
  ++group.Dispatching;
  RunEntries(group, true);
  if (--group.Dispatching == 0) group.Rearmed = false;
  if (running_ == 0) Compact();
}

void TQtTimers::RunEntries(TGroup& group, bool dueOnly) {
  const TClock::time_point now = TClock::now() + std::chrono::milliseconds(1);
  ++running_;
  // Timers set by a tick join after this round; the entries stay where they are until
  // no tick runs.
  const std::size_t count = group.Entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    TEntry& entry = *group.Entries[i];
    if (!entry.Live || entry.Running || (dueOnly && entry.FirstDue > now)) continue;
    entry.Running = true;
    guard_.Run(entry.Tick);
    entry.Running = false;
  }
  --running_;
}

void TQtTimers::RunKeyState() {
  if (!due_ || keyState_.Entries.empty()) return;
  due_ = false;
  if (keyState_.Native != 0) {
    killTimer(keyState_.Native);
    keyState_.Native = 0;
  }
  ++rounds_;
  RunEntries(keyState_, false);
  if (running_ == 0) Compact();
  // What the ticks changed was painted by events of their own, which made the round due
  // again: the ticks ran on the state as it is, so nothing new can come of it.
  UpdateHeartbeat();
}

void TQtTimers::UpdateHeartbeat() {
  const unsigned want = keyState_.Entries.empty() || !refreshInterval_ ? 0 : refreshInterval_();
  if (want == heartbeatInterval_) return;
  Kill(heartbeat_);
  heartbeat_ = 0;
  heartbeatInterval_ = want;
  if (want == 0) return;
  // In step with the clocks of that interval, from their next tick on: their wake-up is
  // its.
  heartbeat_ = Set(want, [this] {
    if (refreshRead_) refreshRead_();
    MarkDue();
  });
  if (auto it = owner_.find(heartbeat_); it != owner_.end())
    it->second->Entries.back()->FirstDue = TClock::now();
}

void TQtTimers::Compact() {
  for (auto& group : groups_) Compact(*group);
  std::erase_if(groups_, [this](const auto& group) {
    if (!group->Entries.empty()) return false;
    killTimer(group->Native);
    return true;
  });
  Compact(keyState_);
  if (keyState_.Entries.empty()) {
    if (keyState_.Native != 0) killTimer(keyState_.Native);
    keyState_.Native = 0;
    if (heartbeat_ != 0) {
      const TimerId heartbeat = heartbeat_;
      heartbeat_ = 0;
      heartbeatInterval_ = 0;
      Kill(heartbeat);
    }
  }
}

void TQtTimers::Compact(TGroup& group) {
  if (!group.HasDead) return;
  group.HasDead = false;
  std::erase_if(group.Entries, [](const auto& entry) { return !entry->Live; });
}

}  // namespace Lumo
