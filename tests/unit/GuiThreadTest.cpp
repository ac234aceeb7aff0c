// The library's objects belong to the GUI thread; other threads post work to it.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <lumo/GuiThread.h>
#include <lumo/Panel.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

// Order is promised within one worker, not between workers, so each worker's steps go into a list
// of its own.
TEST(GuiThread, WorkPostedFromOtherThreadsRunsOnTheGuiThreadInEachThreadsOrder) {
  THeadlessWidgetset ws;
  TPanel panel(nullptr);
  constexpr int kThreads = 4, kSteps = 500;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kSteps; ++i)
        Widgetset().Post([&, t, i] {
          EXPECT_TRUE(OnGuiThread());
          // Neither the lists nor the panel needs a lock: the posted work runs one item after
          // another on the GUI thread.
          seen[static_cast<std::size_t>(t)].push_back(i);
          panel.SetCaption(std::to_string(i));
        });
    });
  // Joining first means that all 2000 items are queued before the single ProcessMessages call.
  for (std::thread& worker : workers) worker.join();
  ws.ProcessMessages();
  for (const std::vector<int>& steps : seen) {
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(kSteps));
    for (int i = 0; i < kSteps; ++i) EXPECT_EQ(steps[static_cast<std::size_t>(i)], i);
  }
}

TEST(GuiThread, EveryThreadCountsAsTheGuiThreadWhileThereIsNoWidgetset) {
  bool onGui = false;
  // The join also makes the worker's write to onGui visible to the read that follows.
  std::thread([&] { onGui = OnGuiThread(); }).join();
  EXPECT_TRUE(onGui);
  THeadlessWidgetset ws;
  std::thread([&] { onGui = OnGuiThread(); }).join();
  EXPECT_FALSE(onGui);
}

// In every build, the release builds of the suite among them.
TEST(GuiThreadDeathTest, ACallFromAnotherThreadStopsTheProgramNamingTheCall) {
  // The threadsafe style runs the test program afresh for the child process instead of merely
  // forking it, which suits a statement that starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        THeadlessWidgetset ws;
        TPanel panel(nullptr);
        std::thread([&] { panel.SetCaption("from a worker"); }).join();
      },
      "TControl::SetCaption.*called from a thread other than the GUI thread");
}
