// Work handed to the GUI thread from other threads through the Qt widgetset's Post: a
// worker's progress shown in the status panel, as examples/worker-progress does. The test
// command also runs this program built with ThreadSanitizer, which finds any access to the
// bar from the worker.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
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

namespace {

using FloodClock = std::chrono::steady_clock;

// What a 20 ms timer got while workers flooded the GUI thread with work, and how long the
// loop took to run what was left once they stopped.
struct TFlood {
  int Ticks = 0;
  std::chrono::milliseconds Drain{0};
};

// Four workers hand small pieces of work (each runs piece) to the GUI thread through post
// for two seconds, keeping at most 20 000 waiting, while the loop runs a 20 ms timer; the
// last worker to stop hands over a last piece that ends the loop.
TFlood Flood(const std::function<void(std::function<void()>)>& post,
             const std::function<void()>& piece) {
  constexpr int kWorkers = 4, kMaxWaiting = 20000;
  constexpr auto kFor = std::chrono::seconds(2);
  QEventLoop loop;
  TFlood flood;
  std::atomic<bool> flooding{true};
  std::atomic<int> waiting{0}, working{kWorkers};
  FloodClock::time_point stopped, ended;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (flooding) ++flood.Ticks;
  });
  timer.start();
  const FloodClock::time_point end = FloodClock::now() + kFor;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&] {
      while (FloodClock::now() < end) {
        if (waiting.load() >= kMaxWaiting) {
          std::this_thread::yield();
          continue;
        }
        ++waiting;
        post([&] {
          piece();
          --waiting;
        });
      }
      if (--working > 0) return;
      flooding = false;
      stopped = FloodClock::now();
      post([&] {
        ended = FloodClock::now();
        loop.quit();
      });
    });
  loop.exec();
  for (std::thread& worker : workers) worker.join();
  flood.Drain = std::chrono::duration_cast<std::chrono::milliseconds>(ended - stopped);
  return flood;
}

}  // namespace

// However fast workers hand work over, the timers, paints and input of the GUI thread get
// their turn between the batches, as they do between Qt's own queued calls; and what was
// handed over runs soon after the workers stop.
TEST_F(QtThreads, AFloodOfPostedWorkLetsTimersTickAsOftenAsQtsQueuedCalls) {
  // Each piece shows the worker's progress, as examples/worker-progress does.
  int step = 0;
  const auto piece = [&] { bar->StatPanel->SetCaption("Step " + std::to_string(++step)); };
  const TFlood ours = Flood([](std::function<void()> work) { Ws().Post(std::move(work)); }, piece);
  RecordProperty("Ticks", ours.Ticks);
  EXPECT_LT(ours.Drain, std::chrono::seconds(1));
#ifdef __SANITIZE_THREAD__
  // Qt's queue takes its locks out of the thread sanitizer's sight, so that Qt's own
  // queued calls from workers read there as races inside Qt: that build floods ours
  // alone, for the races of its queue, and sees the timer tick at all.
  EXPECT_GT(ours.Ticks, 0);
#else
  QObject receiver;
  const TFlood qt = Flood(
      [&](std::function<void()> work) {
        QMetaObject::invokeMethod(&receiver, std::move(work), Qt::QueuedConnection);
      },
      piece);
  RecordProperty("QtTicks", qt.Ticks);
  // On a busy machine the workers flood less, and both come near the timer's hundred
  // ticks, where a tick late by a few milliseconds is skipped either way.
  constexpr int kJitter = 3;
  EXPECT_GE(ours.Ticks, qt.Ticks - kJitter) << "Qt's queued calls: " << qt.Ticks << " ticks";
#endif
}
