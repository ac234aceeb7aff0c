// Events bound to methods, lambdas and other callables.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <lumo/Timer.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

// Shared by the handlers below, which have no other way to report; the fixture empties it before
// each test.
std::vector<std::string> calls;

struct TTarget : TComponent {
  explicit TTarget(TComponent* owner) : TComponent(owner) {}
  void Handler(TObject*) { calls.push_back("method"); }
};

struct TFunctor {
  void operator()(TObject*) const { calls.push_back("functor"); }
};

void FreeHandler(TObject*) {
  calls.push_back("function");
}

class Events : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  THeadlessWidgetset ws;
};

}  // namespace

TEST_F(Events, RunMethodsLambdasFunctionObjectsAndFunctionsWithTheSender) {
  TTarget target(nullptr);
  TObject* seen = nullptr;
  // The kinds of callable an event accepts, including one without parameters, for which the sender
  // is dropped.
  const TNotifyEvent events[] = {
      MakeEvent<&TTarget::Handler>(&target),
      [&](TObject* sender) {
        seen = sender;
        calls.push_back("lambda");
      },
      [] { calls.push_back("no sender"); },
      TFunctor{},
      &FreeHandler,
      std::function<void(TObject*)>([](TObject*) { calls.push_back("std::function"); }),
  };
  for (const TNotifyEvent& event : events) {
    ASSERT_TRUE(event);
    event(&target);
  }
  // Calls are logged in array order, so a callable that was bound wrongly shows up at its own
  // place.
  EXPECT_EQ(calls, (std::vector<std::string>{"method", "lambda", "no sender", "functor", "function",
                                             "std::function"}));
  EXPECT_EQ(seen, &target);
}

TEST_F(Events, AnEmptyCallableBindsNothing) {
  // A null function pointer or an empty std::function must give an event that tests false, not a
  // bound one that fails when called.
  void (*none)(TObject*) = nullptr;
  EXPECT_FALSE(TNotifyEvent(none));
  EXPECT_FALSE(TNotifyEvent(std::function<void(TObject*)>()));
  EXPECT_FALSE(TNotifyEvent());
}

TEST_F(Events, CopiesOfOneCallableAreEqualAndTwoCallablesAreNot) {
  TTarget target(nullptr), other(nullptr);
  const TNotifyEvent lambda = [](TObject*) {};
  const TNotifyEvent copy = lambda;
  EXPECT_EQ(copy, lambda);
  // The bodies match, but this is a separately made callable; equality follows the copy, not the
  // code.
  EXPECT_NE(TNotifyEvent([](TObject*) {}), lambda);
  // Method events are compared by method and target, so two made separately for the same object
  // are equal.
  EXPECT_EQ(MakeEvent<&TTarget::Handler>(&target), MakeEvent<&TTarget::Handler>(&target));
  EXPECT_NE(MakeEvent<&TTarget::Handler>(&target), MakeEvent<&TTarget::Handler>(&other));
}

TEST_F(Events, ATimerTicksALambdaAndRebindingTheSameOneKeepsItsSystemTimer) {
  TTimer timer(nullptr);
  timer.SetInterval(100);
  int ticks = 0;
  const TNotifyEvent tick = [&] { ++ticks; };
  timer.SetOnTimer(tick);
  // With an interval of 100, ticks fall at 100, 200 and 300; the remaining 50 gives none.
  ws.Advance(350);
  EXPECT_EQ(ticks, 3);
  const int requests = ws.TimerRequests();
  // Assigning an equal event must not ask the widgetset for a timer again, so the request count
  // stays put.
  timer.SetOnTimer(tick);
  EXPECT_EQ(ws.TimerRequests(), requests);
}
