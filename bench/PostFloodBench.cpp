// Work posted to the GUI thread by four workers as fast as they can for two seconds (at most
// 20 000 pieces waiting), each piece a status panel's caption written, while a 20 ms timer
// ticks: through TQtWidgetset::Post beside the same pieces through Qt's own queued calls
// (QMetaObject::invokeMethod). Prints, for each, the timer's ticks (100 at most), the
// longest gap between them, the pieces run a second and how long the loop took to run what
// was left once the workers stopped; then the ratios of ours to Qt's. The goal is at least
// Qt's ticks, and the rest run within a second of the workers' end.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise; three floods each,
// taken in turns, as the machine may be busy with other work. --quick floods for a tenth of
// the time, once, for a short run under CTest.

#include <stdlib.h>

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/qt/QtWidgetset.h>

using namespace Lumo;

namespace {

using Clock = std::chrono::steady_clock;
using Post = std::function<void(std::function<void()>)>;

struct TFlood {
  int Ticks = 0;
  double LongestGapMs = 0;
  double PiecesPerSecond = 0;
  double DrainMs = 0;
};

double Ms(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

TFlood Flood(const Post& post, const std::function<void()>& piece, Clock::duration length) {
  constexpr int kWorkers = 4, kMaxWaiting = 20000;
  QEventLoop loop;
  TFlood flood;
  std::atomic<bool> flooding{true};
  std::atomic<int> waiting{0}, working{kWorkers};
  std::atomic<long> ran{0};
  Clock::time_point stopped, ended;
  const Clock::time_point start = Clock::now();
  Clock::time_point lastTick = start;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!flooding) return;
    const Clock::time_point now = Clock::now();
    flood.LongestGapMs = std::max(flood.LongestGapMs, Ms(now - lastTick));
    lastTick = now;
    ++flood.Ticks;
  });
  timer.start();
  const Clock::time_point end = start + length;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&] {
      while (Clock::now() < end) {
        if (waiting.load() >= kMaxWaiting) {
          std::this_thread::yield();
          continue;
        }
        ++waiting;
        post([&] {
          piece();
          --waiting;
          ++ran;
        });
      }
      if (--working > 0) return;
      flooding = false;
      stopped = Clock::now();
      post([&] {
        ended = Clock::now();
        loop.quit();
      });
    });
  loop.exec();
  for (std::thread& worker : workers) worker.join();
  flood.LongestGapMs = std::max(flood.LongestGapMs, Ms(stopped - lastTick));
  flood.PiecesPerSecond =
      static_cast<double>(ran) / std::chrono::duration<double>(ended - start).count();
  flood.DrainMs = Ms(ended - stopped);
  return flood;
}

void Print(const char* name, const TFlood& flood) {
  std::printf("%-22s %3d ticks  longest gap %7.1f ms  %9.0f pieces/s  rest run in %7.1f ms\n", name,
              flood.Ticks, flood.LongestGapMs, flood.PiecesPerSecond, flood.DrainMs);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  TQtWidgetset widgetset(argc, argv);
  TForm form(nullptr);
  auto* bar = new TLumoStatusBar(&form);
  bar->SetParent(&form);
  form.Show();
  int step = 0;
  const auto piece = [&] { bar->StatPanel->SetCaption("Step " + std::to_string(++step)); };
  QObject receiver;
  const Post qt = [&](std::function<void()> work) {
    QMetaObject::invokeMethod(&receiver, std::move(work), Qt::QueuedConnection);
  };
  const Post ours = [&](std::function<void()> work) { widgetset.Post(std::move(work)); };
  const Clock::duration length = quick ? std::chrono::milliseconds(200) : std::chrono::seconds(2);

  int ourTicks = 0, qtTicks = 0;
  double ourRate = 0, qtRate = 0, worstDrain = 0;
  for (int run = 0; run < (quick ? 1 : 3); ++run) {
    const TFlood q = Flood(qt, piece, length);
    Print("Qt's queued calls", q);
    const TFlood o = Flood(ours, piece, length);
    Print("TQtWidgetset::Post", o);
    qtTicks += q.Ticks;
    ourTicks += o.Ticks;
    qtRate += q.PiecesPerSecond;
    ourRate += o.PiecesPerSecond;
    worstDrain = std::max(worstDrain, o.DrainMs);
  }
  const double tickRatio = qtTicks > 0 ? static_cast<double>(ourTicks) / qtTicks : 0;
  std::printf("Ticks ours/Qt's %.2f (%d/%d), pieces a second ours/Qt's %.2f; goal %s\n", tickRatio,
              ourTicks, qtTicks, qtRate > 0 ? ourRate / qtRate : 0,
              ourTicks >= qtTicks && worstDrain < 1000 ? "met" : "NOT met");
  return 0;
}
