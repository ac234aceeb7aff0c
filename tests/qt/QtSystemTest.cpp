// The Qt widgetset's services beside windows: timers, the key state table, the clock
// and the message loop.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <string>

#include <lumo/DateTime.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/Timer.h>
#include "TestEnvironment.h"

using namespace Lumo;
using LumoQtTest::Probe;
using LumoQtTest::RunFor;
using LumoQtTest::WaitUntil;
using LumoQtTest::Ws;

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
    WaitUntil([&] { return Probe().PaintCount(form) > 0; });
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
