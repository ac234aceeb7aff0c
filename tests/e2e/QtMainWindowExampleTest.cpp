// The Qt program with the bar as its status bar (examples/qt-mainwindow) on a real X
// server: Caps Lock pressed from outside with xdotool, as a user at the desktop would, and
// the indicator's text read back from the screen by an OCR program (tesseract).

// Google Test before Xlib, whose None and Bool macros would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "ProcessWindow.h"
#include "SessionBus.h"
#include "TempFolder.h"
#include "XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using LumoE2E::RunProgram;
using LumoE2E::TChildProcess;
using LumoE2E::TXvfbServer;
using std::chrono::milliseconds;

// The example's window is 640 × 400 with the bar along its bottom, 27 pixels high, in Qt's
// Windows style, which frames each panel as QStatusBar frames its items: a sunken line,
// dark at the left and the top, white at the right and the bottom. From the right: the
// size grip (16 pixels wide on this X server), then inside the bar's 1-pixel margin the
// time, the date, Num Lock and Caps Lock, each as wide as its text.
constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kBarTop = kHeight - 27;
constexpr int kSizeGrip = 16;
// A panel's face starts 2 pixels inside it (the frame's line and a pixel of room); the
// panels stand 1 pixel below the bar's top and are 25 high.
constexpr int kFaceInset = 2;

class QtMainWindowExampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef LUMO_QT_MAINWINDOW
    GTEST_SKIP() << "lumo-qt-mainwindow is not part of this build";
#endif
    if (RunProgram({"tesseract", "--version"}) != 0) GTEST_SKIP() << "tesseract is not installed";
    dir_ = std::make_unique<LumoTest::TTempFolder>("lumo-ocr");
  }

  void TearDown() override {
    if (example_ != nullptr && window_ != 0) {
      // Closing the window as a window manager would ends the program normally, so that
      // the sanitizer build also checks its exit for leaks.
      LumoE2E::SendDeleteWindow(server_.Connection(), window_);
      EXPECT_EQ(example_->Wait(20000), 0) << "lumo-qt-mainwindow did not exit cleanly on close";
    }
    example_.reset();
    dir_.reset();
  }

  void StartExample() {
#ifdef LUMO_QT_MAINWINDOW
    std::vector<std::string> env{server_.DisplayVariable(), "QT_QPA_PLATFORM=xcb"};
    for (const std::string& entry : bus_.Environment()) env.push_back(entry);
    example_ = std::make_unique<TChildProcess>(
        std::vector<std::string>{LUMO_QT_MAINWINDOW, "-style", "windows"},
        LumoE2E::WithLeakChecks(env));
    window_ = LumoE2E::AwaitProcessWindow(server_.Connection(), *example_, kWidth, kHeight,
                                          std::chrono::seconds(30));
    ASSERT_TRUE(example_->Running()) << "lumo-qt-mainwindow exited at start-up";
    ASSERT_NE(window_, 0u) << "no 640 x 400 window of lumo-qt-mainwindow appeared";
#endif
  }

  // The grey levels of a width × height area of the window, row by row; empty when it
  // cannot be read.
  std::vector<int> ReadGrey(int left, int top, int width, int height) const {
    std::vector<int> grey;
    for (const LumoE2E::TRgb& pixel :
         LumoE2E::ReadWindowPixels(server_.Connection(), window_, left, top, width, height))
      grey.push_back(pixel.Grey());
    return grey;
  }

  // Where the Caps Lock panel starts and how wide it is, found along a row of the panels
  // above any text: a panel starts with its frame's dark line, right after the white line
  // that ends the panel before it; counted from the size grip, the starts of time, date,
  // Num Lock and Caps Lock. False when they are not found.
  bool FindCaps(int& left, int& width) const {
    const int right = kWidth - 1 - kSizeGrip;
    const std::vector<int> row = ReadGrey(0, kBarTop + 3, right, 1);
    std::vector<int> starts;
    for (int x = right - 1; x > 0 && !row.empty() && starts.size() < 4; --x)
      if (row[x] < 200 && row[x - 1] >= 250) starts.push_back(x);
    if (starts.size() < 4) return false;
    left = starts[3];
    width = starts[2] - starts[3];
    return true;
  }

  // The Caps Lock panel's face as grey levels, row by row; empty when it cannot be read.
  std::vector<int> ReadCapsFace(int& width, int& height) const {
    int left = 0, panelWidth = 0;
    if (!FindCaps(left, panelWidth)) return {};
    width = panelWidth - 2 * kFaceInset;
    height = 25 - 2 * kFaceInset;
    return ReadGrey(left + kFaceInset, kBarTop + 1 + kFaceInset, width, height);
  }

  // The text an OCR program reads on the Caps Lock panel: the face made black on white,
  // eight times larger with a white margin, as such programs read best, then read as one
  // word of capital letters.
  std::string ReadCapsText() const {
    int width = 0, height = 0;
    const std::vector<int> grey = ReadCapsFace(width, height);
    if (grey.empty()) return "(unreadable)";
    const int face = *std::max_element(grey.begin(), grey.end());
    constexpr int kScale = 8, kMargin = 24;
    const int w = width * kScale + 2 * kMargin, h = height * kScale + 2 * kMargin;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                                      255);
    bool ink = false;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (grey[static_cast<std::size_t>(y * width + x)] > face - 96) continue;
        ink = true;
        for (int dy = 0; dy < kScale; ++dy)
          for (int dx = 0; dx < kScale; ++dx)
            pixels[static_cast<std::size_t>((kMargin + y * kScale + dy) * w + kMargin + x * kScale +
                                            dx)] = 0;
      }
    if (!ink) return "";
    const std::filesystem::path picture = *dir_ / "caps.pgm", text = *dir_ / "caps";
    {
      std::ofstream out(picture, std::ios::binary);
      out << "P5\n" << w << ' ' << h << "\n255\n";
      out.write(reinterpret_cast<const char*>(pixels.data()),
                static_cast<std::streamsize>(pixels.size()));
    }
    if (RunProgram({"tesseract", picture.string(), text.string(), "--psm", "8", "-c",
                    "tessedit_char_whitelist=ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                   {"OMP_THREAD_LIMIT=1"}, 20000) != 0)
      return "(tesseract failed)";
    std::ifstream in(text.string() + ".txt");
    std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    read.erase(std::remove_if(read.begin(), read.end(), [](char c) { return c <= ' '; }),
               read.end());
    return read;
  }

  // Waits until the Caps Lock panel's face shows its light colour.
  bool FacePainted(milliseconds within) const {
    const auto end = Clock::now() + within;
    do {
      int width = 0, height = 0;
      const std::vector<int> grey = ReadCapsFace(width, height);
      if (!grey.empty() && *std::max_element(grey.begin(), grey.end()) > 150) return true;
      std::this_thread::sleep_for(milliseconds(20));
    } while (Clock::now() < end);
    return false;
  }

  // Reads the panel until it shows expected or the time is up; the last reading.
  std::string ReadCapsUntil(const std::string& expected, milliseconds within) const {
    const auto end = Clock::now() + within;
    std::string read;
    do {
      read = ReadCapsText();
      if (read == expected) break;
      std::this_thread::sleep_for(milliseconds(50));
    } while (Clock::now() < end);
    return read;
  }

  TXvfbServer server_;
  LumoE2E::TSessionBus bus_;  // the program's session bus, which outlives it
  std::unique_ptr<TChildProcess> example_;
  Window window_ = 0;
  std::unique_ptr<LumoTest::TTempFolder> dir_;
};

TEST_F(QtMainWindowExampleTest, CapsLockPressedOutsideShowsCapOnScreenUntilPressedAgain) {
  StartExample();
  if (HasFatalFailure()) return;
  // Blank while Caps Lock is off, once the bar is painted: the face is a light colour.
  ASSERT_TRUE(FacePainted(std::chrono::seconds(30))) << "the status bar was never painted";
  EXPECT_EQ(ReadCapsText(), "");
  server_.Run({"xdotool", "key", "Caps_Lock"});
  EXPECT_EQ(ReadCapsUntil("CAP", std::chrono::seconds(5)), "CAP");
  server_.Run({"xdotool", "key", "Caps_Lock"});
  EXPECT_EQ(ReadCapsUntil("", std::chrono::seconds(5)), "");
}

}  // namespace
