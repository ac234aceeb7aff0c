// The example and the demo on Wayland: each starts on a headless weston of the test's
// own, its window shows on the compositor's screen, and its clock keeps painting the
// status bar's time panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "WestonServer.h"

namespace {

using LumoE2E::TChildProcess;
using LumoE2E::TScreenImage;
using LumoE2E::TWestonServer;
using Clock = std::chrono::steady_clock;

// The desktop shell's panel along the top of the screen, whose clock changes by itself.
constexpr int kShellPanelRows = 40;

// Where two pictures of the screen differ below the shell's panel.
struct TChange {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;  // inclusive; empty while Right < Left
  int Pixels = 0;
  bool Empty() const { return Right < Left; }
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
};

TChange Difference(const TScreenImage& a, const TScreenImage& b) {
  TChange change;
  if (a.Width != b.Width || a.Height != b.Height) return change;
  change.Left = a.Width;
  change.Top = a.Height;
  for (int y = kShellPanelRows; y < a.Height; ++y) {
    for (int x = 0; x < a.Width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      ++change.Pixels;
      change.Left = std::min(change.Left, x);
      change.Right = std::max(change.Right, x);
      change.Top = std::min(change.Top, y);
      change.Bottom = std::max(change.Bottom, y);
    }
  }
  return change;
}

class Wayland : public ::testing::Test {
 protected:
  // Starts the program and waits until its window covers at least width × height
  // pixels of the screen; where the window stands.
  TChange StartAndShow(const std::string& path, int width, int height) {
    const TScreenImage desktop = SettledScreen();
    EXPECT_GT(desktop.Width, 0) << "weston-screenshooter took no picture";
    program_ =
        std::make_unique<TChildProcess>(std::vector<std::string>{path}, weston_.Environment());
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    TChange window;
    while (Clock::now() < deadline && program_->Running()) {
      window = Difference(desktop, weston_.Screenshot());
      if (!window.Empty() && window.Width() >= width && window.Height() >= height) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(program_->Running()) << path << " ended on Wayland";
    return window;
  }

  // The screen once the shell has drawn it: two pictures in a row alike.
  TScreenImage SettledScreen() {
    TScreenImage last = weston_.Screenshot();
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      TScreenImage now = weston_.Screenshot();
      if (Difference(last, now).Empty() && now.Width > 0) return now;
      last = std::move(now);
    }
    return last;
  }

  // What changes on the screen over a second and a half once the window has settled:
  // the clock's second, and nothing else of the program.
  TChange ClockTicks() {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const TScreenImage before = weston_.Screenshot();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return Difference(before, weston_.Screenshot());
  }

  // The change lies in the bottom rows of the window, where its 27-pixel bar stands
  // above the bottom edge of the decoration.
  static void ExpectInBar(const TChange& tick, const TChange& window) {
    ASSERT_FALSE(tick.Empty()) << "nothing was painted while the clock ticked";
    EXPECT_GE(tick.Left, window.Left);
    EXPECT_LE(tick.Right, window.Right);
    EXPECT_GE(tick.Top, window.Bottom - 40);
    EXPECT_LE(tick.Bottom, window.Bottom);
  }

  TWestonServer weston_;
  std::unique_ptr<TChildProcess> program_;
};

}  // namespace

TEST_F(Wayland, TheExampleShowsItsWindowAndItsClockPaintsTheBar) {
#ifndef LUMO_EXAMPLE
  GTEST_SKIP() << "lumo-example is not part of this build";
#else
  // The client area is 435 × 220; Qt's own decoration goes around it.
  const TChange window = StartAndShow(LUMO_EXAMPLE, 435, 220);
  ASSERT_GE(window.Width(), 435) << "no window of the example appeared";
  ASSERT_GE(window.Height(), 220);
  ExpectInBar(ClockTicks(), window);
#endif
}

TEST_F(Wayland, TheDemoShowsItsMaximisedWindowAndItsClockPaintsTheBar) {
#ifndef LUMO_DEMO
  GTEST_SKIP() << "lumodemo is not part of this build";
#else
  // Maximised, it takes the screen below the shell's panel.
  const TChange window = StartAndShow(LUMO_DEMO, 1000, 600);
  ASSERT_GE(window.Width(), 1000) << "no maximised window of the demo appeared";
  ASSERT_GE(window.Height(), 600);
  ExpectInBar(ClockTicks(), window);
#endif
}
