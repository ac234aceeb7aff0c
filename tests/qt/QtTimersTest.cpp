// The Qt widgetset's shared timers, seen from outside: how many times the loop wakes, how
// often each timer ticks, what a kill stops, the other timers of an interval going on
// while a tick shows a modal box, the key-state timers' interval and the key source's
// heartbeat. Wake-ups are the timer events that reach the application.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/Timer.h>
#include <lumo/qt/KeySource.h>
#include "TestEnvironment.h"

namespace {

using TClock = std::chrono::steady_clock;

// Counts the timer events that reach the application while it lives: each is a wake-up
// of the loop.
class TWakeUps : public QObject {
 public:
  TWakeUps() { QCoreApplication::instance()->installEventFilter(this); }
  ~TWakeUps() override { QCoreApplication::instance()->removeEventFilter(this); }

  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Timer) ++Count;
    return false;
  }
};

// Runs the real message loop, which sleeps when it has nothing to do, for ms
// milliseconds; work, when given, runs from the loop first.
void RunLoopFor(unsigned ms, std::function<void()> work = {}) {
  TimerId first = 0, end = 0;
  if (work)
    first = Ws().SetTimer(0, [&] {
      Ws().KillTimer(first);
      work();
    });
  end = Ws().SetTimer(ms, [&] {
    Ws().KillTimer(end);
    Ws().Terminate();
  });
  Ws().Run();
}

// A bar that counts its key ticks: each ends in KeysUpdated.
class TCountingBar : public TLumoStatusBar {
 public:
  using TLumoStatusBar::TLumoStatusBar;
  int Ticks = 0;

 protected:
  void KeysUpdated(unsigned) override { ++Ticks; }
};

// Timers set through the widgetset, killed when the test ends.
class QtSharedTimers : public ::testing::Test {
 protected:
  ~QtSharedTimers() override {
    for (TimerId id : ids_) Ws().KillTimer(id);
  }
  TimerId Set(unsigned interval, std::function<void()> tick) {
    const TimerId id = Ws().SetTimer(interval, std::move(tick));
    EXPECT_NE(id, 0u);
    ids_.push_back(id);
    return id;
  }
  TimerId SetKeyState(unsigned interval, std::function<void()> tick) {
    const TimerId id = Ws().SetKeyStateTimer(interval, std::move(tick));
    EXPECT_NE(id, 0u);
    ids_.push_back(id);
    return id;
  }

 private:
  std::vector<TimerId> ids_;
};

}  // namespace

// The bar's key timer sleeps while nothing changes: half a second of the idle loop runs
// a few of its ticks and wakes the loop a few times, where a timer that polled would tick
// and wake fifty times. A key event still shows before the loop sleeps again.
TEST(QtKeyTimerTicks, AnIdleBarTicksOnlyAfterAChange) {
  TForm form(nullptr);
  auto* bar = new TCountingBar(&form);
  bar->SetParent(&form);
  form.Show();
  ASSERT_TRUE(WaitUntilPainted(*bar->CapPanel->Panel));
  RunLoopFor(100);
  const int ticks = bar->Ticks;
  {
    const TWakeUps wakeUps;
    RunLoopFor(500);
    // The loop's end and a clock tick may each be followed by a key tick.
    EXPECT_LE(bar->Ticks - ticks, 4);
    EXPECT_LE(wakeUps.Count, 6);
  }
  const int before = bar->Ticks;
  RunLoopFor(50, [&] {
    Probe().SendKey(form, VK_INSERT, true);
    Probe().SendKey(form, VK_INSERT, false);
  });
  EXPECT_GT(bar->Ticks, before);
  EXPECT_EQ(bar->InsertPanel->GetCaption(), "INS");
  Probe().SendKey(form, VK_INSERT, true);
  Probe().SendKey(form, VK_INSERT, false);
  EXPECT_TRUE(WaitUntil([&] { return bar->InsertPanel->GetCaption().empty(); }));
}

// A change shows as the loop is about to sleep, without waiting for the key timer's
// interval: here a minute.
TEST(QtKeyTimerTicks, AChangeShowsBeforeTheLoopSleepsWithoutWaitingForTheInterval) {
  TForm form(nullptr);
  auto* bar = new TCountingBar(&form);
  bar->SetParent(&form);
  TTimer* keyTimer = nullptr;
  for (int i = 0; i < bar->ComponentCount(); ++i)
    if (auto* timer = dynamic_cast<TTimer*>(bar->Components(i));
        timer && timer->GetInterval() == 10)
      keyTimer = timer;
  ASSERT_NE(keyTimer, nullptr);
  keyTimer->SetInterval(60000);
  form.Show();
  ASSERT_TRUE(WaitUntilPainted(*bar->CapPanel->Panel));
  for (const char* shown : {"INS", ""}) {
    RunLoopFor(50, [&] {
      Probe().SendKey(form, VK_INSERT, true);
      Probe().SendKey(form, VK_INSERT, false);
    });
    EXPECT_EQ(bar->InsertPanel->GetCaption(), shown);
  }
}

// Thirty timers of one interval wake the loop as one: each ticks every interval, all in
// step, and the loop wakes once a round. A timer of another interval keeps its own.
TEST_F(QtSharedTimers, TimersOfOneIntervalWakeTheLoopOnceARoundAndOthersKeepTheirRate) {
  std::vector<int> ticks(30, 0);
  for (int& count : ticks) Set(20, [&count] { ++count; });
  int slow = 0;
  Set(100, [&] { ++slow; });
  const TWakeUps wakeUps;
  RunLoopFor(600);
  const auto [fewest, most] = std::minmax_element(ticks.begin(), ticks.end());
  EXPECT_GE(*fewest, 15);
  EXPECT_LE(*most - *fewest, 1);
  EXPECT_GE(slow, 3);
  EXPECT_LE(slow, 7);
  // One wake-up a round of each interval (and the loop's own end), not one a timer.
  EXPECT_LE(wakeUps.Count, *most + slow + 10);
}

// A timer killed by another's tick of the same round does not tick in it; one killed by
// its own tick ticks once; and once the last timer of an interval is killed, its native
// timer goes too: the loop sleeps.
TEST_F(QtSharedTimers, AKilledTimerTicksNoMoreAndTheLastOfAnIntervalStopsItsWakeUps) {
  int first = 0, second = 0, once = 0;
  TimerId secondId = 0, onceId = 0;
  const TimerId firstId = Set(15, [&] {
    ++first;
    Ws().KillTimer(secondId);
  });
  secondId = Set(15, [&] { ++second; });
  onceId = Set(15, [&] {
    ++once;
    Ws().KillTimer(onceId);
  });
  RunLoopFor(200);
  EXPECT_GE(first, 5);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(once, 1);

  Ws().KillTimer(firstId);
  const int before = first;
  const TWakeUps wakeUps;
  RunLoopFor(300);
  EXPECT_EQ(first, before);
  EXPECT_LE(wakeUps.Count, 3);
}

// The first timer of an interval ticks one interval after it was set, not two.
TEST_F(QtSharedTimers, TheFirstTickOfANewIntervalComesOneIntervalLater) {
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const TClock::time_point set = TClock::now();
    TClock::time_point first{};
    TimerId id = 0;
    id = Ws().SetTimer(150, [&] {
      first = TClock::now();
      Ws().KillTimer(id);
    });
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitUntil([&] { return first != TClock::time_point{}; }));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(first - set);
    EXPECT_GE(waited.count(), 149);
    EXPECT_LT(waited.count(), 280);
  }
}

// A tick that shows a modal box runs a nested loop, in which the other timers of its
// interval tick on; and so they do the next time a tick of theirs shows one.
TEST_F(QtSharedTimers, TheOtherTimersOfAnIntervalTickWhileATickShowsAModalBox) {
  // A window that stays, so that closing the box does not end the loop.
  TForm form(nullptr);
  form.Show();
  int ticks = 0, boxes = 0, closedByGuard = 0;
  bool inBox = false;
  int atOpen = 0;
  std::vector<int> ticksDuringBox;
  Set(25, [&] {
    ++ticks;
    if (inBox && ticks - atOpen >= 5) Probe().AnswerModalBox(true);
  });
  Set(25, [&] {
    if (inBox || boxes == 2) return;
    inBox = true;
    atOpen = ticks;
    Ws().MessageBox(nullptr, "A box shown from a tick", "Timers", TMessageKind::Information);
    inBox = false;
    ticksDuringBox.push_back(ticks - atOpen);
    if (++boxes == 2) Ws().Terminate();
  });
  // Should the timers of the box's interval stop, a timer of another closes the box.
  Set(1500, [&] {
    if (inBox && Probe().AnswerModalBox(true)) ++closedByGuard;
  });
  Ws().Run();
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(closedByGuard, 0);
  ASSERT_EQ(ticksDuringBox.size(), 2u);
  EXPECT_GE(ticksDuringBox[0], 5);
  EXPECT_GE(ticksDuringBox[1], 5);
}

// A timer of another interval keeps its time while a tick shows a modal box: it is not
// started anew for the box's loop.
TEST_F(QtSharedTimers, ATimerOfAnotherIntervalKeepsItsTimeWhileATickShowsAModalBox) {
  TForm form(nullptr);
  form.Show();
  bool inBox = false, opened = false;
  const TClock::time_point start = TClock::now();
  TClock::time_point other{};
  Set(150, [&] {
    if (other == TClock::time_point{}) other = TClock::now();
    if (inBox) Probe().AnswerModalBox(true);
  });
  // Its box opens 100 ms in, 50 ms before the other timer is due.
  Set(100, [&] {
    if (opened) return;
    opened = inBox = true;
    Ws().MessageBox(nullptr, "A box shown from a tick", "Timers", TMessageKind::Information);
    inBox = false;
    Ws().Terminate();
  });
  Set(2000, [&] {
    if (inBox) Probe().AnswerModalBox(true);
  });
  Ws().Run();
  ASSERT_NE(other, TClock::time_point{});
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(other - start);
  EXPECT_GE(waited.count(), 149);
  EXPECT_LT(waited.count(), 230);  // not 250: started anew as the box opened
}

// While the loop stays busy, never about to sleep, a due round of key-state ticks comes
// within the shortest interval of the key-state timers, whichever was set first.
TEST_F(QtSharedTimers, KeyStateTimersRunADueRoundWithinTheShortestInterval) {
  for (bool shortFirst : {false, true}) {
    SCOPED_TRACE(shortFirst ? "the short one set first" : "the long one set first");
    int ticks = 0;
    std::vector<TimerId> ids;
    for (unsigned interval :
         shortFirst ? std::vector<unsigned>{20, 2000} : std::vector<unsigned>{2000, 20})
      ids.push_back(Ws().SetKeyStateTimer(interval, [&] { ++ticks; }));
    // Each message handled makes a round due; only the key-state timer runs it.
    const long rounds = Probe().KeyStateRounds();
    RunFor(300);
    EXPECT_GE(Probe().KeyStateRounds() - rounds, 5);
    EXPECT_GE(ticks, 10);
    for (TimerId id : ids) Ws().KillTimer(id);
  }
}

namespace {

// A key source that must be read every 100 ms while nothing wakes the program, and
// counts the reads.
class TPolledKeys final : public IKeySource {
 public:
  explicit TPolledKeys(int& polls) : polls_(polls) {}
  std::int16_t KeyState(int) const override { return 0; }
  TLockKeys KnownKeys() const override { return TLockKeys().set(LockKeyIndex(TLockKey::Caps)); }
  unsigned RefreshInterval() const override { return 100; }
  void Poll() override { ++polls_; }

 private:
  int& polls_;
};

}  // namespace

// While key-state timers exist, a source that must be read is read at its interval and a
// round of key-state ticks follows each read; with the last key-state timer its reads
// stop, and the loop sleeps.
TEST_F(QtSharedTimers, TheKeySourcesHeartbeatLastsAsLongAsTheKeyStateTimers) {
  int polls = 0, ticks = 0;
  Ws().SetKeySource(std::make_unique<TPolledKeys>(polls));
  const TimerId id = Ws().SetKeyStateTimer(10, [&] { ++ticks; });
  ASSERT_NE(id, 0u);
  RunLoopFor(50);
  const int pollsBefore = polls, ticksBefore = ticks;
  RunLoopFor(600);
  EXPECT_GE(polls - pollsBefore, 4);
  EXPECT_LE(polls - pollsBefore, 7);
  EXPECT_GE(ticks - ticksBefore, polls - pollsBefore);

  Ws().KillTimer(id);
  const int pollsAfter = polls;
  {
    const TWakeUps wakeUps;
    RunLoopFor(500);
    EXPECT_EQ(polls, pollsAfter);
    EXPECT_LE(wakeUps.Count, 3);
  }
  Ws().SetKeySource(nullptr);
}
