// The Qt Quick example (examples/qml-footer) on a real X server: the bar as its window's
// footer, seven panels in their order, Caps Lock and Num Lock pressed from outside with
// xdotool, the clock, the status text bound to the editor's cursor, and the window read
// from right to left. What shows is read back from the window's pixels.

// Google Test before Xlib, whose None and Bool macros would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <functional>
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

constexpr int kWidth = 640;
constexpr int kHeight = 400;
// The bar is found among the window's bottom rows.
constexpr int kBarRows = 48;
// A panel's face starts 4 pixels inside it (frame, raised bevel, border, lowered bevel).
constexpr int kFaceInset = 4;

using LumoE2E::TRgb;

// One panel as the window shows it: from its left edge to the next panel's.
struct TShownPanel {
  int Left, Right;
  int Width() const { return Right - Left; }
};

class QmlFooterExampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef LUMO_QML_FOOTER
    GTEST_SKIP() << "lumo-qml-footer is not part of this build";
#endif
  }

  void TearDown() override {
    if (example_ != nullptr && window_ != 0) {
      LumoE2E::SendDeleteWindow(server_.Connection(), window_);
      EXPECT_EQ(example_->Wait(20000), 0) << "lumo-qml-footer did not exit cleanly on close";
    }
    example_.reset();
  }

  void StartExample(std::vector<std::string> arguments = {}) {
#ifdef LUMO_QML_FOOTER
    std::vector<std::string> argv{LUMO_QML_FOOTER};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env{server_.DisplayVariable(), "QT_QPA_PLATFORM=xcb",
                                 "QML_IMPORT_PATH=" LUMO_QML_DIR, "LC_ALL=C.UTF-8",
                                 "QT_QUICK_CONTROLS_STYLE=Basic"};
    for (const std::string& entry : bus_.Environment()) env.push_back(entry);
    example_ = std::make_unique<TChildProcess>(argv, LumoE2E::WithLeakChecks(env));
    window_ = LumoE2E::AwaitProcessWindow(server_.Connection(), *example_, kWidth, kHeight,
                                          std::chrono::seconds(30));
    ASSERT_TRUE(example_->Running()) << "lumo-qml-footer exited at start-up";
    ASSERT_NE(window_, 0u) << "no 640 x 400 window of lumo-qml-footer appeared";
    // The first frame, with the panels in it.
    ASSERT_TRUE(Await([&] { return FindPanels(); }, std::chrono::seconds(10)))
        << "no bar of seven panels showed";
#endif
  }

  // The pixels of an area of the window, row by row; empty when it cannot be read.
  std::vector<TRgb> Read(int left, int top, int width, int height) const {
    return LumoE2E::ReadWindowPixels(server_.Connection(), window_, left, top, width, height);
  }

  // Finds the bar's panels: the row of the bottom ones on which seven panels start, each
  // with its frame (dark) and then its raised bevel (light), with room for a face after
  // them. The last panel's frame is followed by the bar's edge, in the window's colour,
  // which is as light as the bevel in a white window.
  bool FindPanels() {
    const int top = kHeight - kBarRows;
    const std::vector<TRgb> rows = Read(0, top, kWidth, kBarRows);
    if (rows.empty()) return false;
    for (int y = 0; y < kBarRows; ++y) {
      std::vector<int> starts;
      for (int x = 0; x + 1 < kWidth; ++x) {
        const TRgb& a = rows[static_cast<std::size_t>(y * kWidth + x)];
        const TRgb& b = rows[static_cast<std::size_t>(y * kWidth + x + 1)];
        if (a.Grey() < 170 && b.Grey() >= 245 && x + 2 * kFaceInset < kWidth) starts.push_back(x);
      }
      if (starts.size() != 7) continue;
      panels_.clear();
      for (std::size_t i = 0; i < starts.size(); ++i)
        panels_.push_back({starts[i], i + 1 < starts.size() ? starts[i + 1] : kWidth});
      panelTop_ = top + y - 2;
      return true;
    }
    return false;
  }

  // The face of the panel at index (from the left), its pixels row by row.
  std::vector<TRgb> Face(std::size_t index, int& width) const {
    const TShownPanel& panel = panels_[index];
    width = panel.Width() - 2 * kFaceInset - 2;
    return Read(panel.Left + kFaceInset, panelTop_ + kFaceInset, width, 12);
  }

  bool FaceHas(std::size_t index, const std::function<bool(const TRgb&)>& test) const {
    int width = 0;
    const std::vector<TRgb> face = Face(index, width);
    return std::any_of(face.begin(), face.end(), test);
  }

  static bool Await(const std::function<bool()>& condition, std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    while (Clock::now() < deadline) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
  }

  // Whether the panel at index comes to show other pixels than it does now.
  bool PanelChanges(std::size_t index, std::chrono::milliseconds within,
                    const std::function<void()>& action = {}) const {
    int width = 0;
    const auto before = Face(index, width);
    if (action) action();
    return Await(
        [&] {
          int w = 0;
          const auto now = Face(index, w);
          return !std::equal(
              now.begin(), now.end(), before.begin(), before.end(),
              [](const TRgb& a, const TRgb& b) { return a.R == b.R && a.G == b.G && a.B == b.B; });
        },
        within);
  }

  static bool Yellow(const TRgb& p) {
    return p.R > 200 && p.G > 150 && p.B < 120;
  }
  static bool Dark(const TRgb& p) {
    return p.Grey() < 100;
  }

  TXvfbServer server_;
  LumoE2E::TSessionBus bus_;  // the program's session bus, which outlives it
  std::unique_ptr<TChildProcess> example_;
  Window window_ = 0;
  std::vector<TShownPanel> panels_;
  int panelTop_ = 0;
};

// From the left: the status panel with the width the others leave, the four indicators of
// 40 pixels, the date and the time.
TEST_F(QmlFooterExampleTest, ShowsTheSevenPanelsInOrder) {
  StartExample();
  ASSERT_EQ(panels_.size(), 7u);
  EXPECT_GT(panels_[0].Width(), 250);
  for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(panels_[i].Width(), 40) << "panel " << i;
  EXPECT_GT(panels_[5].Width(), 40);
  EXPECT_GT(panels_[6].Width(), 40);
}

// Caps Lock colours its panel and shows its text; Num Lock shows its text; both go again.
TEST_F(QmlFooterExampleTest, ShowsCapsLockAndNumLockAsTheyAreToggled) {
  StartExample();
  constexpr std::size_t caps = 3, num = 4;
  ASSERT_FALSE(FaceHas(caps, Yellow));
  ASSERT_FALSE(FaceHas(num, Dark));
  server_.Run({"xdotool", "key", "Caps_Lock"});
  EXPECT_TRUE(
      Await([&] { return FaceHas(caps, Yellow) && FaceHas(caps, Dark); }, std::chrono::seconds(2)));
  server_.Run({"xdotool", "key", "Num_Lock"});
  EXPECT_TRUE(Await([&] { return FaceHas(num, Dark); }, std::chrono::seconds(2)));
  server_.Run({"xdotool", "key", "Caps_Lock"});
  server_.Run({"xdotool", "key", "Num_Lock"});
  EXPECT_TRUE(Await([&] { return !FaceHas(caps, Yellow) && !FaceHas(num, Dark); },
                    std::chrono::seconds(2)));
}

TEST_F(QmlFooterExampleTest, TheClockAdvances) {
  StartExample();
  // The time panel shows seconds in the C locale's format.
  EXPECT_TRUE(PanelChanges(6, std::chrono::milliseconds(2500)));
}

// The status text is bound to the editor's cursor: typing a line moves it.
TEST_F(QmlFooterExampleTest, TheStatusTextFollowsItsBinding) {
  StartExample();
  const std::string window = std::to_string(window_);
  // A click in the editor gives the window the focus, there being no window manager; on a
  // loaded machine the first click may come before the editor takes it, so the text is
  // typed again until the status panel moves.
  bool moved = false;
  for (int attempt = 0; attempt < 5 && !moved; ++attempt)
    moved = PanelChanges(0, std::chrono::seconds(2), [&] {
      server_.Run({"xdotool", "mousemove", "--window", window, "100", "100", "click", "1"});
      server_.Run({"xdotool", "windowfocus", "--sync", window});
      server_.Run({"xdotool", "type", "ab\ncd"});
    });
  EXPECT_TRUE(moved);
}

// With -reverse the bar reads from the right: the status panel there, the time at the
// left, the Caps Lock panel fourth from the right.
TEST_F(QmlFooterExampleTest, RightToLeftMirrorsTheBar) {
  StartExample({"-reverse"});
  ASSERT_EQ(panels_.size(), 7u);
  EXPECT_GT(panels_[6].Width(), 250);
  for (std::size_t i = 2; i <= 5; ++i) EXPECT_EQ(panels_[i].Width(), 40) << "panel " << i;
  server_.Run({"xdotool", "key", "Caps_Lock"});
  EXPECT_TRUE(Await([&] { return FaceHas(3, Yellow); }, std::chrono::seconds(2)));
  server_.Run({"xdotool", "key", "Caps_Lock"});
}

}  // namespace
