#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/Timer.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

class TTickLog : public TComponent {
 public:
  using TComponent::TComponent;
  void A(TObject*) { log.push_back('A'); }
  void B(TObject*) { log.push_back('B'); }
  std::vector<char> log;
};

}  // namespace

TEST(Timer, TicksOnTheVirtualClockInTimeOrder) {
  THeadlessWidgetset ws;
  TTickLog owner(nullptr);
  auto* fast = new TTimer(&owner);
  fast->SetInterval(10);
  fast->SetOnTimer(MakeEvent<&TTickLog::A>(&owner));
  auto* slow = new TTimer(&owner);
  slow->SetInterval(25);
  slow->SetOnTimer(MakeEvent<&TTickLog::B>(&owner));
  ws.Advance(9);
  EXPECT_TRUE(owner.log.empty());
  ws.Advance(46);  // to 55 ms: A at 10, 20; B at 25; A at 30, 40; B at 50; A at 50
  EXPECT_EQ(owner.log, (std::vector<char>{'A', 'A', 'B', 'A', 'A', 'A', 'B'}));
}

TEST(Timer, HoldsASystemTimerOnlyWhenEnabledWithIntervalAndHandler) {
  THeadlessWidgetset ws;
  TTickLog owner(nullptr);
  auto* t = new TTimer(&owner);
  EXPECT_FALSE(t->Active());  // no handler yet
  t->SetOnTimer(MakeEvent<&TTickLog::A>(&owner));
  EXPECT_TRUE(t->Active());
  EXPECT_EQ(ws.TimerRequests(), 1);
  t->SetInterval(1000);  // the same interval: nothing happens
  EXPECT_EQ(ws.TimerRequests(), 1);
  t->SetInterval(10);  // a change gives the timer back and asks anew
  EXPECT_EQ(ws.TimerRequests(), 2);
  EXPECT_EQ(ws.ActiveTimerCount(), 1);
  t->SetEnabled(false);
  EXPECT_EQ(ws.ActiveTimerCount(), 0);
  t->SetEnabled(true);
  t->SetInterval(0);
  EXPECT_EQ(ws.ActiveTimerCount(), 0);
  t->SetInterval(10);
  delete t;
  EXPECT_EQ(ws.ActiveTimerCount(), 0);
  ws.Advance(100);
  EXPECT_TRUE(owner.log.empty());
}

TEST(Timer, RefusalRaisesOutOfResources) {
  THeadlessWidgetset ws;
  TTickLog owner(nullptr);
  auto* t = new TTimer(&owner);
  ws.SetTimerLimit(0);
  try {
    t->SetOnTimer(MakeEvent<&TTickLog::A>(&owner));
    FAIL();
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough timers available");
  }
  EXPECT_FALSE(t->Active());
  ws.SetTimerLimit(-1);
  ws.RefuseTimerRequest(2);
  t->SetInterval(20);  // first request: granted
  EXPECT_THROW(t->SetInterval(30), EOutOfResources);
  EXPECT_EQ(ws.ActiveTimerCount(), 0);
}

TEST(Timer, AHandlerThatStopsItsTimerIsNotCalledAgain) {
  THeadlessWidgetset ws;
  struct TStopper : TComponent {
    using TComponent::TComponent;
    void Tick(TObject* sender) {
      ++ticks;
      static_cast<TTimer*>(sender)->SetEnabled(false);
    }
    int ticks = 0;
  } owner(nullptr);
  auto* t = new TTimer(&owner);
  t->SetInterval(10);
  t->SetOnTimer(MakeEvent<&TStopper::Tick>(&owner));
  ws.Advance(100);
  EXPECT_EQ(owner.ticks, 1);
}

// A handler that stops another timer due at the same moment, or starts one, changes what
// fires next within the same run.
TEST(Timer, TimersStoppedOrStartedByAHandlerTakeEffectInTheSameRun) {
  THeadlessWidgetset ws;
  std::vector<std::string> log;
  TimerId second = 0, third = 0;
  ws.SetTimer(10, [&] {
    log.push_back("first");
    if (second != 0) ws.KillTimer(second);
    second = 0;
    if (third == 0) third = ws.SetTimer(3, [&] { log.push_back("third"); });
  });
  second = ws.SetTimer(10, [&] { log.push_back("second"); });
  ws.Advance(16);  // first at 10, third at 13 and 16; second never
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "third"}));
  ws.Advance(4);  // to 20 ms: third at 19, then first at 20
  EXPECT_EQ(log.back(), "first");
  EXPECT_EQ(log.size(), 5u);
}
