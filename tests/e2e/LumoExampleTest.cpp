// The example program on a real X server: keys pressed from outside with xdotool, as a
// user at the desktop would, and the bar's indicators read back from the screen.

// Google Test before Xlib, whose None and Bool macros would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "ProcessWindow.h"
#include "SessionBus.h"
#include "XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using LumoE2E::TChildProcess;
using LumoE2E::TXvfbServer;
using std::chrono::milliseconds;

// The form's client area is 435 x 220. The bar takes rows 193..219; its panels stand
// inside its 1-pixel border, and each panel's face starts 4 pixels inside the panel
// (single frame, raised bevel, 1-pixel border, lowered bevel).
constexpr int kClientWidth = 435;
constexpr int kClientHeight = 220;
constexpr int kBarTop = 193;
constexpr int kBarHeight = 27;
constexpr int kFaceInset = 4;

struct TPanelSpan {
  const char* Name;
  int Left;
  int Right;
};

constexpr TPanelSpan kScroll{"Scroll", 99, 138};
constexpr TPanelSpan kInsert{"Insert", 139, 178};
constexpr TPanelSpan kCaps{"Caps", 179, 218};
constexpr TPanelSpan kNum{"Num", 219, 258};
constexpr TPanelSpan kIndicators[] = {kScroll, kInsert, kCaps, kNum};

// The reaction the bar promises: its key timer ticks every 10 ms.
constexpr milliseconds kReaction{100};
constexpr milliseconds kPollEvery{5};

class LumoExampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef LUMO_EXAMPLE
    GTEST_SKIP() << "lumo-example is not part of this build";
#endif
    // Scroll Lock gets a modifier, so that the server keeps its toggle and lights its
    // indicator, as on a usual desktop.
    server_.Run({"xmodmap", "-e", "add mod3 = Scroll_Lock"});
  }

  void TearDown() override {
    if (example_ == nullptr) return;
    // Closing the window as a window manager would ends the program normally, so that
    // the sanitizer build also checks its exit for leaks.
    if (window_ != 0) {
      LumoE2E::SendDeleteWindow(server_.Connection(), window_);
      EXPECT_EQ(example_->Wait(20000), 0) << "lumo-example did not exit cleanly on close";
    }
    example_.reset();
  }

  void Xdotool(const std::string& action, const std::string& key) {
    server_.Run({"xdotool", action, key});
  }

  // Starts the example and waits, generously, until its window is on screen with the
  // bar painted. It is shown on the test's server, which DISPLAY names; or, given a server
  // elsewhere for DISPLAY to name, which its -display option names.
  void StartExample(const TXvfbServer* elsewhere = nullptr) {
#ifdef LUMO_EXAMPLE
    std::vector<std::string> argv{LUMO_EXAMPLE};
    std::vector<std::string> env{server_.DisplayVariable(), "QT_QPA_PLATFORM=xcb"};
    if (elsewhere != nullptr) {
      argv.insert(argv.end(), {"-display", server_.Name()});
      env[0] = elsewhere->DisplayVariable();
    }
    for (const std::string& entry : bus_.Environment()) env.push_back(entry);
    example_ = std::make_unique<TChildProcess>(argv, LumoE2E::WithLeakChecks(env));
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    window_ = LumoE2E::AwaitProcessWindow(server_.Connection(), *example_, kClientWidth,
                                          kClientHeight, std::chrono::seconds(30));
    ASSERT_TRUE(example_->Running()) << "lumo-example exited at start-up";
    ASSERT_NE(window_, 0u) << "no 435 x 220 window of lumo-example appeared";
    while (!BarPainted() && Clock::now() < deadline) std::this_thread::sleep_for(milliseconds(20));
    ASSERT_TRUE(BarPainted()) << "the status bar was never painted";
#endif
  }

  // The bar's rows as 0xRRGGBB values; empty when the window cannot be read.
  std::vector<unsigned> ReadBar() const {
    std::vector<unsigned> pixels;
    for (const LumoE2E::TRgb& pixel : LumoE2E::ReadWindowPixels(server_.Connection(), window_, 0,
                                                                kBarTop, kClientWidth, kBarHeight))
      pixels.push_back(static_cast<unsigned>(pixel.R << 16 | pixel.G << 8 | pixel.B));
    return pixels;
  }

  static int Luminance(unsigned rgb) {
    return (299 * static_cast<int>(rgb >> 16 & 0xFF) + 587 * static_cast<int>(rgb >> 8 & 0xFF) +
            114 * static_cast<int>(rgb & 0xFF)) /
           1000;
  }

  // True when the panel's face holds pixels much darker than the face itself (its most
  // common colour): text.
  static bool ShowsText(const std::vector<unsigned>& bar, const TPanelSpan& panel) {
    if (bar.empty()) return false;
    std::map<unsigned, int> counts;
    std::vector<unsigned> face;
    // Rows of the bar image: the panel's rows start one pixel below the bar's top.
    for (int y = 1 + kFaceInset; y < kBarHeight - 1 - kFaceInset; ++y)
      for (int x = panel.Left + kFaceInset; x <= panel.Right - kFaceInset; ++x)
        face.push_back(bar[static_cast<size_t>(y * kClientWidth + x)]);
    for (unsigned rgb : face) ++counts[rgb];
    unsigned faceColour = 0;
    int most = 0;
    for (const auto& [rgb, count] : counts) {
      if (count > most) most = count, faceColour = rgb;
    }
    const int limit = Luminance(faceColour) - 96;
    for (unsigned rgb : face)
      if (Luminance(rgb) < limit) return true;
    return false;
  }

  bool ShowsText(const TPanelSpan& panel) const {
    return ShowsText(ReadBar(), panel);
  }

  // The bar is painted once the frames of the indicators are there: the single frame's
  // dark left edge next to the face colour.
  bool BarPainted() const {
    const auto bar = ReadBar();
    if (bar.empty()) return false;
    const int row = kBarHeight / 2;
    for (const auto& panel : kIndicators) {
      const unsigned edge = bar[static_cast<size_t>(row * kClientWidth + panel.Left)];
      const unsigned face =
          bar[static_cast<size_t>(row * kClientWidth + panel.Left + kFaceInset + 1)];
      if (Luminance(edge) + 96 > Luminance(face)) return false;
    }
    return true;
  }

  // Polls the panel every 5 ms until it shows text (or is blank) or the time is up; the
  // time it took, or nothing.
  testing::AssertionResult Becomes(const TPanelSpan& panel, bool text, milliseconds within) const {
    const auto start = Clock::now();
    for (;;) {
      if (ShowsText(panel) == text) return testing::AssertionSuccess();
      if (Clock::now() - start > within) break;
      std::this_thread::sleep_for(kPollEvery);
    }
    return testing::AssertionFailure()
           << panel.Name << " panel still " << (text ? "blank" : "shows text") << " after "
           << within.count() << " ms";
  }

  // The panel shows text (or is blank) at every look for the whole span.
  testing::AssertionResult Stays(const TPanelSpan& panel, bool text, milliseconds span) const {
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
      if (ShowsText(panel) != text)
        return testing::AssertionFailure()
               << panel.Name << " panel turned " << (text ? "blank" : "to text");
      std::this_thread::sleep_for(kPollEvery);
    }
    return testing::AssertionSuccess();
  }

  TXvfbServer server_;
  LumoE2E::TSessionBus bus_;  // the program's session bus, which outlives it
  std::unique_ptr<TChildProcess> example_;
  Window window_ = 0;
};

struct TKeyCase {
  const char* Keysym;
  TPanelSpan Panel;
};

TEST_F(LumoExampleTest, EachIndicatorShowsWithin100msOfItsKeyAndClearsOnTheSecondPress) {
  StartExample();
  for (const auto& panel : kIndicators) EXPECT_FALSE(ShowsText(panel)) << panel.Name;
  const TKeyCase keys[] = {
      {"Caps_Lock", kCaps}, {"Num_Lock", kNum}, {"Scroll_Lock", kScroll}, {"Insert", kInsert}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.Keysym);
    Xdotool("key", key.Keysym);
    EXPECT_TRUE(Becomes(key.Panel, true, kReaction));
    const auto bar = ReadBar();
    for (const auto& panel : kIndicators) {
      if (panel.Left == key.Panel.Left) continue;
      EXPECT_FALSE(ShowsText(bar, panel)) << panel.Name;
    }
    Xdotool("key", key.Keysym);
    EXPECT_TRUE(Becomes(key.Panel, false, kReaction));
  }
}

TEST_F(LumoExampleTest, NumLockSwitchedOnBeforeStartShowsAtTheFirstTick) {
  Xdotool("key", "Num_Lock");
  StartExample();
  // The bar is painted; its key timer has ticked or is about to.
  EXPECT_TRUE(Becomes(kNum, true, kReaction));
  EXPECT_TRUE(Stays(kNum, true, milliseconds(200)));
  EXPECT_FALSE(ShowsText(kCaps));
}

// Started with -display, the program follows the keyboard of the server it is shown on,
// not the one DISPLAY names.
TEST_F(LumoExampleTest, TheIndicatorsFollowTheServerOfMinusDisplayNotDisplays) {
  const TXvfbServer elsewhere;
  StartExample(&elsewhere);
  for (int i = 0; i < 2; ++i) {
    elsewhere.Run({"xdotool", "key", "Caps_Lock"});
    EXPECT_TRUE(Stays(kCaps, false, milliseconds(300))) << "Caps Lock on DISPLAY's server";
  }
  Xdotool("key", "Caps_Lock");
  EXPECT_TRUE(Becomes(kCaps, true, kReaction));
  elsewhere.Run({"xdotool", "key", "Caps_Lock"});
  EXPECT_TRUE(Stays(kCaps, true, milliseconds(300))) << "Caps Lock on DISPLAY's server";
  Xdotool("key", "Caps_Lock");
  EXPECT_TRUE(Becomes(kCaps, false, kReaction));
}

TEST_F(LumoExampleTest, LockKeyHeldDownShowsUntilReleasedWhateverItsToggle) {
  StartExample();
  // Switching Caps Lock off: the key goes down with the lock on and "CAP" stays up
  // while the key is held.
  Xdotool("key", "Caps_Lock");
  ASSERT_TRUE(Becomes(kCaps, true, kReaction));
  Xdotool("keydown", "Caps_Lock");
  EXPECT_TRUE(Stays(kCaps, true, milliseconds(300)));
  Xdotool("keyup", "Caps_Lock");
  EXPECT_TRUE(Becomes(kCaps, false, kReaction));

  // Insert's toggle goes off as the key goes down: only its being held shows then.
  Xdotool("key", "Insert");
  ASSERT_TRUE(Becomes(kInsert, true, kReaction));
  Xdotool("keydown", "Insert");
  EXPECT_TRUE(Stays(kInsert, true, milliseconds(300)));
  Xdotool("keyup", "Insert");
  EXPECT_TRUE(Becomes(kInsert, false, kReaction));
}

}  // namespace
