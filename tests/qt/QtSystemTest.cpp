// The Qt widgetset's services beside windows: timers, the key state table, the clock
// and the message loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <lumo/DateTime.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/Timer.h>
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "core/QtLocalClock.h"

TEST(QtTimers, TickUntilKilledEvenFromTheirOwnTick) {
  int ticks = 0, selfKilling = 0;
  const TimerId steady = Ws().SetTimer(5, [&] { ++ticks; });
  ASSERT_NE(steady, 0u);
  TimerId once = 0;
  once = Ws().SetTimer(5, [&] {
    ++selfKilling;
    Ws().KillTimer(once);
  });
  ASSERT_NE(once, 0u);
  EXPECT_NE(once, steady);
  EXPECT_TRUE(WaitUntil([&] { return ticks >= 5; }));
  EXPECT_EQ(selfKilling, 1);
  Ws().KillTimer(steady);
  const int before = ticks;
  RunFor(30);
  EXPECT_EQ(ticks, before);
  Ws().KillTimer(steady);  // twice, and an id never given: nothing happens
  Ws().KillTimer(123456);
}

namespace {
// A timer handler whose first tick fails.
class TFailingTicks : public TComponent {
 public:
  using TComponent::TComponent;
  void Tick(TObject*) {
    if (++Ticks == 1) throw EConvertError("'abc' is not a valid integer value");
  }
  int Ticks = 0;
};
}  // namespace

TEST(QtTimers, AnErrorInATickGoesToTheHandlerAndTheTimersGoOn) {
  int failures = 0;
  std::string message;
  Ws().SetExceptionHandler([&](std::exception_ptr error) {
    ++failures;
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      message = e.Message();
    }
  });
  TFailingTicks handler(nullptr);
  TTimer timer(nullptr);
  timer.SetInterval(5);
  timer.SetOnTimer(MakeEvent<&TFailingTicks::Tick>(&handler));
  EXPECT_TRUE(WaitUntil([&] { return handler.Ticks >= 3; }));
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(message, "'abc' is not a valid integer value");
  Ws().SetExceptionHandler(nullptr);
}

namespace {

// A shown form with a status bar, whose keyboard state comes from the program's own key
// events on the offscreen platform.
class QtKeys : public ::testing::Test {
 protected:
  QtKeys() : form(nullptr) {
    bar = new TLumoStatusBar(&form);
    bar->SetParent(&form);
    form.Show();
    WaitUntilPainted(form);
  }
  void Key(int vk, bool press, bool repeat = false) { Probe().SendKey(form, vk, press, repeat); }
  static int State(int vk) { return static_cast<std::uint16_t>(Ws().GetKeyState(vk)); }

  TForm form;
  TLumoStatusBar* bar;
};

}  // namespace

TEST_F(QtKeys, LockKeysToggleOnEachPressAndAreDownWhileHeld) {
  ASSERT_FALSE(Ws().SessionKeyState());
  for (int vk : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL, VK_INSERT}) {
    SCOPED_TRACE(vk);
    const int start = State(vk) & 1;
    Key(vk, true);
    EXPECT_EQ(State(vk), 0x8000 | (start ^ 1));
    Key(vk, true, true);  // auto-repeat: still down, no new toggle
    EXPECT_EQ(State(vk), 0x8000 | (start ^ 1));
    Key(vk, false);
    EXPECT_EQ(State(vk), start ^ 1);
    Key(vk, true);
    Key(vk, false);
    EXPECT_EQ(State(vk), start);
  }
}

TEST_F(QtKeys, TheBarShowsCapsLockWhileOnOrHeld) {
  auto caption = [&] { return bar->CapPanel->GetCaption().str(); };
  if (State(VK_CAPITAL) & 1) {  // an earlier test may have left it on
    Key(VK_CAPITAL, true);
    Key(VK_CAPITAL, false);
  }
  ASSERT_TRUE(WaitUntil([&] { return caption().empty(); }));
  Key(VK_CAPITAL, true);
  Key(VK_CAPITAL, false);
  EXPECT_TRUE(WaitUntil([&] { return caption() == "CAP"; }));
  // Switched off but still held: the indicator stays until the key comes up.
  Key(VK_CAPITAL, true);
  RunFor(50);
  EXPECT_EQ(caption(), "CAP");
  Key(VK_CAPITAL, false);
  EXPECT_TRUE(WaitUntil([&] { return caption().empty(); }));
}

TEST(QtClock, NowIsTheLocalTime) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const TDateTime expected = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                             EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0);
  EXPECT_NEAR(Ws().Now(), expected, 2.0 / 86400);
}

// The clock reads the time zone once, then again only after the zone file, or the folder
// that holds it, changed, or TZ did: not at every reading.
TEST(QtClock, TheTimeZoneIsReadAgainOnlyWhenItMayHaveChanged) {
  const LumoTest::TTempFolder folder("lumo-zone");
  folder.Write("localtime", "one zone");
  TQtLocalClock clock(folder / "localtime");
  const auto readings = [&](int count) {
    for (int i = 0; i < count; ++i) clock.Now();
    return clock.ZoneReads();
  };
  // After a change, once the watcher told it and the clock was read.
  const auto readAgain = [&](int before) {
    return WaitUntil([&] { return readings(1) > before; });
  };
  EXPECT_EQ(readings(100), 1);
  folder.Write("localtime", "the zone written in place");
  EXPECT_TRUE(readAgain(1));
  int reads = readings(100);
  EXPECT_EQ(readings(100), reads);
  folder.Write("other", "another zone");
  std::filesystem::rename(folder / "other", folder / "localtime");
  EXPECT_TRUE(readAgain(reads));
  reads = readings(100);
  folder.Write("unrelated", "nothing of the zone");
  RunFor(50);
  EXPECT_EQ(readings(100), reads);

  // TZ set, then unset, each read once.
  const char* old = std::getenv("TZ");
  const std::string kept = old != nullptr ? old : "";
  setenv("TZ", "UTC0", 1);
  EXPECT_EQ(readings(100), reads + 1);
  const std::time_t t = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&t, &utc);
  EXPECT_NEAR(clock.Now(),
              EncodeDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday) +
                  EncodeTime(utc.tm_hour, utc.tm_min, std::min(utc.tm_sec, 59), 0),
              2.0 / 86400);
  if (old != nullptr)
    setenv("TZ", kept.c_str(), 1);
  else
    unsetenv("TZ");
  EXPECT_EQ(readings(100), reads + 2);
}

TEST(QtScreen, TheScreenHasAnArea) {
  const TRect screen = Ws().ScreenRect();
  EXPECT_GT(screen.Width(), 0);
  EXPECT_GT(screen.Height(), 0);
}

TEST(QtLoop, TerminateEndsRunEvenBeforeItStarts) {
  Ws().Terminate();
  Ws().Run();  // returns at once

  int ticks = 0;
  const TimerId id = Ws().SetTimer(5, [&] {
    if (++ticks == 3) Ws().Terminate();
  });
  Ws().Run();
  EXPECT_EQ(ticks, 3);
  Ws().KillTimer(id);
}

// ---- The bar's key timer on the Qt loop: asleep while nothing changes

namespace {

// The bar's key timer: the timer of 10 ms among its components.
TTimer* KeyTimerOf(TLumoStatusBar& bar) {
  for (int i = 0; i < bar.ComponentCount(); ++i)
    if (auto* timer = dynamic_cast<TTimer*>(bar.Components(i)); timer && timer->GetInterval() == 10)
      return timer;
  return nullptr;
}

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

class QtKeyTimer : public ::testing::Test {
 protected:
  QtKeyTimer() : form(nullptr) {
    bar = new TLumoStatusBar(&form);
    bar->SetParent(&form);
    form.Show();
    WaitUntilPainted(*bar->CapPanel->Panel);
    keyTimer = KeyTimerOf(*bar);
  }
  void Press(int vk) {
    Probe().SendKey(form, vk, true);
    Probe().SendKey(form, vk, false);
  }

  TForm form;
  TLumoStatusBar* bar;
  TTimer* keyTimer;
};

}  // namespace

TEST_F(QtKeyTimer, NoTickRunsWhileNothingChangesAndAChangeShowsBeforeTheLoopSleeps) {
  ASSERT_NE(keyTimer, nullptr);
  EXPECT_TRUE(keyTimer->GetEnabled());
  EXPECT_TRUE(keyTimer->Active());
  RunLoopFor(100);
  // Half a second of the real loop with nothing happening: the clock's tick and the
  // loop's end may each be followed by a round, fifty 10 ms ticks would be.
  const long before = Probe().KeyStateRounds();
  RunLoopFor(500);
  EXPECT_LE(Probe().KeyStateRounds() - before, 4);

  // A key event, and a Display written by a handler, show before the loop sleeps again.
  RunLoopFor(50, [&] { Press(VK_INSERT); });
  EXPECT_EQ(bar->InsertPanel->GetCaption(), "INS");
  RunLoopFor(50, [&] { bar->InsertPanel->Display = "ins"; });
  EXPECT_EQ(bar->InsertPanel->GetCaption(), "ins");
  // So does a caption the program writes over the indicator: the next tick puts it back.
  RunLoopFor(50, [&] { bar->InsertPanel->SetCaption("mine"); });
  EXPECT_EQ(bar->InsertPanel->GetCaption(), "ins");
  Press(VK_INSERT);
  EXPECT_TRUE(WaitUntil([&] { return bar->InsertPanel->GetCaption().empty(); }));
}

// The clock's ticks write the date and the time, and their panels paint: neither changes
// what the key ticks read, so three seconds of them run no round, where each tick would
// have run one or two.
TEST_F(QtKeyTimer, TheClocksTicksAndThePaintsAfterThemRunNoKeyRound) {
  RunLoopFor(100);
  const long before = Probe().KeyStateRounds();
  const std::string shown = bar->TimePanel->GetCaption().str();
  RunLoopFor(3100);
  EXPECT_NE(bar->TimePanel->GetCaption(), shown);
  // The loop's start and its end timer, a program's timer, may each be followed by one.
  EXPECT_LE(Probe().KeyStateRounds() - before, 2);
}

TEST_F(QtKeyTimer, AHandlerOrIntervalOfTheProgramsOwnTicksAsAnyTimer) {
  ASSERT_NE(keyTimer, nullptr);
  const TNotifyEvent own = keyTimer->GetOnTimer();
  int ticks = 0;
  keyTimer->SetOnTimer([&] { ++ticks; });
  RunLoopFor(500);
  EXPECT_GE(ticks, 20);  // every 10 ms, though nothing changes
  keyTimer->SetInterval(100);
  EXPECT_EQ(keyTimer->GetInterval(), 100u);
  ticks = 0;
  RunLoopFor(500);
  EXPECT_GE(ticks, 2);
  EXPECT_LE(ticks, 6);
  keyTimer->SetEnabled(false);
  EXPECT_FALSE(keyTimer->Active());
  ticks = 0;
  RunLoopFor(100);
  EXPECT_EQ(ticks, 0);

  // The bar's own handler back: asleep again, and the indicators follow the keys.
  keyTimer->SetEnabled(true);
  keyTimer->SetInterval(10);
  keyTimer->SetOnTimer(own);
  RunLoopFor(50);
  const long before = Probe().KeyStateRounds();
  RunLoopFor(500);
  EXPECT_LE(Probe().KeyStateRounds() - before, 4);
  RunLoopFor(50, [&] { Press(VK_INSERT); });
  EXPECT_EQ(bar->InsertPanel->GetCaption(), "INS");
  Press(VK_INSERT);
}

// Timers of one interval share a native timer, but each ticks one interval after it was set,
// as a timer of its own would: one set halfway between the ticks of another ticks halfway
// between them too, not with them.
TEST(QtTimers, EachTimerTicksOneIntervalAfterItWasSetThoughTheyShareTheNativeTimer) {
  const int natives = Probe().NativeTimers();
  int a = 0;
  std::vector<int> aAtB;  // a's ticks at each of b's
  const TimerId first = Ws().SetTimer(400, [&] { ++a; });
  ASSERT_TRUE(WaitUntil([&] { return a == 1; }));
  RunLoopFor(200);
  const int aAtSet = a;
  const TimerId second = Ws().SetTimer(400, [&] { aAtB.push_back(a); });
  EXPECT_EQ(Probe().NativeTimers(), natives + 1);
  ASSERT_TRUE(WaitUntil([&] { return aAtB.size() >= 2; }));
  Ws().KillTimer(first);
  Ws().KillTimer(second);
  EXPECT_EQ(aAtB, (std::vector<int>{aAtSet + 1, aAtSet + 2}));
  EXPECT_EQ(Probe().NativeTimers(), natives);
}

// Setting and killing a timer looks at that timer alone: a great many made and killed,
// in the order they were made or the other way round, cost the same for each.
TEST(QtTimers, MakingAndKillingATimerTakesConstantWork) {
  constexpr int kCount = 20'000;
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "killed last first" : "killed first first");
    std::vector<TimerId> ids;
    const long before = Probe().TimerEntriesVisited();
    for (int i = 0; i < kCount; ++i) ids.push_back(Ws().SetTimer(60'000, [] {}));
    if (reverse) std::reverse(ids.begin(), ids.end());
    for (TimerId id : ids) Ws().KillTimer(id);
    EXPECT_EQ(Probe().TimerEntriesVisited() - before, 2 * kCount);
  }
  // The group of that interval is gone, and a timer of it ticks as before.
  int ticks = 0;
  const TimerId again = Ws().SetTimer(5, [&] { ++ticks; });
  EXPECT_TRUE(WaitUntil([&] { return ticks >= 2; }));
  Ws().KillTimer(again);
}

// A clock timer ticks as the system clock turns a second: each tick in a second of its
// own, and none before the turn it waits for.
TEST(QtTimers, AClockTimerTicksAsTheSecondTurns) {
  using std::chrono::system_clock;
  const auto second = [] {
    return std::chrono::floor<std::chrono::seconds>(system_clock::now()).time_since_epoch().count();
  };
  const long long set = second();
  std::vector<long long> seconds;
  const TimerId id = Ws().SetClockTimer(1000, [&] { seconds.push_back(second()); });
  ASSERT_TRUE(WaitUntil([&] { return seconds.size() >= 3; }, 5000));
  Ws().KillTimer(id);
  EXPECT_GT(seconds[0], set);
  for (std::size_t i = 1; i < seconds.size(); ++i) EXPECT_GT(seconds[i], seconds[i - 1]);
}
