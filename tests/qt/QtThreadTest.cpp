// Work handed to the GUI thread from other threads through the Qt widgetset's Post: a
// worker's progress shown in the status panel, as examples/worker-progress does. The test
// command also runs this program built with ThreadSanitizer, which finds any access to the
// bar from the worker.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/GuiThread.h>
#include <lumo/Status.h>
#include "TestEnvironment.h"

namespace {

class QtThreads : public ::testing::Test {
 protected:
  QtThreads() : form(nullptr) {
    form.SetClientWidth(435);
    form.SetClientHeight(120);
    bar = new TLumoStatusBar(&form);
    bar->SetParent(&form);
    form.Show();
  }

  TForm form;
  TLumoStatusBar* bar;
};

}  // namespace

TEST_F(QtThreads, AWorkersProgressShowsInTheStatusPanelInOrder) {
  constexpr int kSteps = 200;
  std::vector<int> shown;  // GUI thread only
  std::thread worker([&] {
    for (int step = 1; step <= kSteps; ++step) {
      // The worker's own work would stand here; it hands over only what to show.
      Ws().Post([&, step] {
        EXPECT_TRUE(OnGuiThread());
        bar->StatPanel->SetCaption("Working: " + std::to_string(step * 100 / kSteps) + " %");
        shown.push_back(step);
      });
    }
    Ws().Post([&] { bar->StatPanel->SetCaption("Done"); });
  });
  EXPECT_TRUE(WaitUntil([&] { return bar->StatPanel->GetCaption() == "Done"; }));
  worker.join();
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(kSteps));
  for (int i = 0; i < kSteps; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)], i + 1);
}

TEST_F(QtThreads, WorkFromManyThreadsAllRunsEachThreadsInItsOrder) {
  constexpr int kThreads = 6, kSteps = 300;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> running{kThreads};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kSteps; ++i)
        Ws().Post([&, t, i] {
          seen[static_cast<std::size_t>(t)].push_back(i);
          bar->CapPanel->SetCaption(std::to_string(i));
        });
      --running;
    });
  EXPECT_TRUE(WaitUntil([&] {
    if (running > 0) return false;
    for (const auto& s : seen)
      if (s.size() < static_cast<std::size_t>(kSteps)) return false;
    return true;
  }));
  for (std::thread& worker : workers) worker.join();
  for (const auto& steps : seen)
    for (int i = 0; i < kSteps && i < static_cast<int>(steps.size()); ++i)
      EXPECT_EQ(steps[static_cast<std::size_t>(i)], i);
}

TEST_F(QtThreads, AnErrorLeavingPostedWorkGoesToTheHandlerAndTheLoopGoesOn) {
  std::vector<std::string> errors;
  RecordErrors(errors);
  std::thread([&] {
    Ws().Post([] { throw EInvalidOperation("Posted work failed"); });
    Ws().Post([&] { bar->StatPanel->SetCaption("After"); });
  }).join();
  EXPECT_TRUE(WaitUntil([&] { return bar->StatPanel->GetCaption() == "After"; }));
  Ws().SetExceptionHandler({});
  EXPECT_EQ(errors, std::vector<std::string>{"Posted work failed"});
}

// Work that runs a nested loop (a modal box, ProcessMessages) lets the work queued after it
// run there, in the order it was posted, before anything posted later.
TEST_F(QtThreads, ANestedLoopInPostedWorkRunsTheRestInTheOrderPosted) {
  std::vector<std::string> ran;
  std::thread([&] {
    Ws().Post([&] {
      ran.push_back("A");
      Ws().Post([&] { ran.push_back("C"); });
      for (int i = 0; i < 5; ++i) Ws().ProcessMessages();
      ran.push_back("A done");
    });
    Ws().Post([&] { ran.push_back("B"); });
  }).join();
  EXPECT_TRUE(WaitUntil([&] { return ran.size() == 4; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C", "A done"}));
}

// Each burst of work wakes the GUI thread again, however long after the one before.
TEST_F(QtThreads, WorkPostedAfterEarlierWorkHasRunRunsToo) {
  int ran = 0;
  for (int burst = 1; burst <= 3; ++burst) {
    std::thread([&] { Ws().Post([&] { ++ran; }); }).join();
    EXPECT_TRUE(WaitUntil([&] { return ran == burst; })) << "burst " << burst;
  }
}
