// The key state away from X11: the lock keys' toggles from the keyboard LEDs, read from a
// folder of fake LEDs, and the program's own key events for the rest.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <lumo/Form.h>
#include <lumo/Status.h>
#include "KeyboardLeds.h"
#include "LedFolder.h"
#include "TestEnvironment.h"

using namespace Lumo;
using LumoQtTest::Probe;
using LumoQtTest::RunFor;
using LumoQtTest::TLedFolder;
using LumoQtTest::WaitUntil;
using LumoQtTest::Ws;

// ---- The LEDs on their own

TEST(KeyboardLeds, ALockIsOnWhileAnyKeyboardsLedForItIsLit) {
  TLedFolder folder;
  folder.Add("input3::capslock", "0\n");
  folder.Add("input7::capslock", "1\n");
  folder.Add("input3::numlock", "0\n");
  folder.Add("input3::compose", "1\n");          // no lock key's
  folder.Add("tpacpi::kbd_backlight", "255\n");  // nor a keyboard's light
  folder.Add("phy0-led", "1\n");
  TKeyboardLeds leds(folder.Path());
  EXPECT_EQ(leds.Count(), 3);
  EXPECT_TRUE(leds.Known(TKeyboardLeds::CapsLock));
  EXPECT_TRUE(leds.Lit(TKeyboardLeds::CapsLock));
  EXPECT_TRUE(leds.Known(TKeyboardLeds::NumLock));
  EXPECT_FALSE(leds.Lit(TKeyboardLeds::NumLock));
  EXPECT_FALSE(leds.Known(TKeyboardLeds::ScrollLock));

  folder.Set("input7::capslock", "0\n");
  folder.Set("input3::numlock", "255\n");
  leds.Read();
  EXPECT_FALSE(leds.Lit(TKeyboardLeds::CapsLock));
  EXPECT_TRUE(leds.Lit(TKeyboardLeds::NumLock));
}

TEST(KeyboardLeds, AScanFindsKeyboardsPluggedInOrOutAndAnLedReplacedUnderItsName) {
  TLedFolder folder;
  folder.Add("input3::capslock", "1\n");
  TKeyboardLeds leds(folder.Path());
  ASSERT_TRUE(leds.Lit(TKeyboardLeds::CapsLock));

  folder.Add("input9::scrolllock", "1\n");
  leds.Read();  // reads what is open, and looks for nothing new
  EXPECT_FALSE(leds.Known(TKeyboardLeds::ScrollLock));
  leds.Scan();
  EXPECT_TRUE(leds.Lit(TKeyboardLeds::ScrollLock));

  folder.Remove("input3::capslock");
  leds.Scan();
  EXPECT_FALSE(leds.Known(TKeyboardLeds::CapsLock));
  EXPECT_EQ(leds.Count(), 1);

  // Another keyboard under the old one's name: its own file is read, not the old one's.
  folder.Add("input3::capslock", "0\n");
  leds.Scan();
  folder.Remove("input3::capslock");
  folder.Add("input3::capslock", "1\n");
  leds.Scan();
  EXPECT_TRUE(leds.Lit(TKeyboardLeds::CapsLock));
}

TEST(KeyboardLeds, WhatCannotBeReadIsLeftOut) {
  TLedFolder folder;
  std::filesystem::create_directories(folder.Brightness("input1::capslock"));  // a folder
  std::filesystem::create_directories(folder.Path() + "/input2::capslock");
  std::filesystem::create_symlink(folder.Path() + "/gone", folder.Brightness("input2::capslock"));
  std::filesystem::create_directories(folder.Path() + "/input3::capslock");
  ASSERT_EQ(mkfifo(folder.Brightness("input3::capslock").c_str(), 0600), 0);  // never blocks
  folder.Add("input4::capslock", "");
  folder.Add("input5::capslock", "on\n");
  std::filesystem::create_directories(folder.Path() + "/input6::capslock");  // no brightness
  folder.Add("input7::numlock", "1\n");
  if (geteuid() != 0) chmod(folder.Brightness("input7::numlock").c_str(), 0);
  TKeyboardLeds leds(folder.Path());
  EXPECT_FALSE(leds.Known(TKeyboardLeds::CapsLock));
  if (geteuid() != 0) {
    EXPECT_EQ(leds.Count(), 0);
  }

  // A file that stops reading as a number is closed; a later scan takes it back.
  TLedFolder other;
  other.Add("input1::capslock", "1\n");
  TKeyboardLeds reread(other.Path());
  other.Set("input1::capslock", "");
  reread.Read();
  EXPECT_FALSE(reread.Known(TKeyboardLeds::CapsLock));
  other.Set("input1::capslock", "1\n");
  reread.Scan();
  EXPECT_TRUE(reread.Lit(TKeyboardLeds::CapsLock));
}

TEST(KeyboardLeds, NoFolderHoldsNoLeds) {
  for (const char* path : {"", "/nonexistent/leds"}) {
    TKeyboardLeds leds(path);
    leds.Scan();
    EXPECT_EQ(leds.Count(), 0) << path;
    EXPECT_FALSE(leds.Known(TKeyboardLeds::CapsLock)) << path;
  }
}

// ---- The widgetset's key state from the LEDs

namespace {

// A shown form whose key state comes from a folder of fake LEDs once a test gives it;
// the program's own toggles start off.
class LedKeys : public ::testing::Test {
 protected:
  LedKeys() : form(nullptr) {
    Ws().SetKeyboardLedFolder("");
    form.Show();
    WaitUntil([&] { return Probe().PaintCount(form) > 0; });
    for (int vk : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL, VK_INSERT})
      if (State(vk) & 1) Press(vk);
  }
  ~LedKeys() override { Ws().SetKeyboardLedFolder(""); }

  // Docks a status bar on the form.
  void ShowBar() {
    bar = new TLumoStatusBar(&form);
    bar->SetParent(&form);
    WaitUntil([&] { return Probe().PaintCount(*bar->CapPanel->Panel) > 0; });
  }
  void Key(int vk, bool press) { Probe().SendKey(form, vk, press); }
  void Press(int vk) {
    Key(vk, true);
    Key(vk, false);
  }
  static int State(int vk) { return static_cast<std::uint16_t>(Ws().GetKeyState(vk)); }
  std::string Caps() const { return bar->CapPanel->GetCaption().str(); }

  // How long the bar takes to show the Caps Lock LED's new state.
  std::chrono::milliseconds CapsShows(const char* brightness, const std::string& caption) {
    const auto start = std::chrono::steady_clock::now();
    folder.Set("input3::capslock", brightness);
    EXPECT_TRUE(WaitUntil([&] { return Caps() == caption; }, 2000)) << brightness;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }

  TLedFolder folder;
  TForm form;
  TLumoStatusBar* bar = nullptr;
};

}  // namespace

TEST_F(LedKeys, ALockOnBeforeTheProgramStartedShowsAtTheFirstTick) {
  folder.Add("input3::capslock", "1\n");
  folder.Add("input3::numlock", "0\n");
  Ws().SetKeyboardLedFolder(folder.Path());
  // Read as the source starts, before any event: the bar's first tick finds it.
  EXPECT_EQ(State(VK_CAPITAL), 0x0001);
  EXPECT_EQ(State(VK_NUMLOCK), 0);
  EXPECT_TRUE(Ws().SessionKeyState());
  ShowBar();
  EXPECT_TRUE(WaitUntil([&] { return Caps() == "CAP"; }));
}

TEST_F(LedKeys, AnLedThatChangesShowsWithinATenthOfASecond) {
  folder.Add("input3::capslock", "0\n");
  Ws().SetKeyboardLedFolder(folder.Path());
  ShowBar();
  ASSERT_TRUE(WaitUntil([&] { return Caps().empty(); }));
  std::chrono::milliseconds slowest{0};
  for (int i = 0; i < 4; ++i) {
    slowest = std::max(slowest, CapsShows("1\n", "CAP"));
    slowest = std::max(slowest, CapsShows("0\n", ""));
  }
  EXPECT_LT(slowest.count(), 100);
}

TEST_F(LedKeys, AKeyEventOfTheProgramReadsTheLedsAtOnce) {
  folder.Add("input3::capslock", "0\n");
  Ws().SetKeyboardLedFolder(folder.Path());
  ShowBar();
  folder.Set("input3::capslock", "1\n");
  Press('A');  // no event handled in between: only the key event reads the LED
  EXPECT_EQ(State(VK_CAPITAL), 0x0001);
}

TEST_F(LedKeys, KeysHeldDownAndInsertComeFromTheProgramsKeyEvents) {
  folder.Add("input3::capslock", "0\n");
  folder.Add("input3::numlock", "0\n");
  folder.Add("input3::scrolllock", "0\n");
  Ws().SetKeyboardLedFolder(folder.Path());
  ShowBar();
  for (int vk : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) {
    SCOPED_TRACE(vk);
    Key(vk, true);  // the LED stays dark: the key is down, and not toggled
    EXPECT_EQ(State(vk), 0x8000);
    Key(vk, false);
    EXPECT_EQ(State(vk), 0);
  }
  // Insert has no LED: each press toggles it.
  Key(VK_INSERT, true);
  EXPECT_EQ(State(VK_INSERT), 0x8001);
  Key(VK_INSERT, false);
  EXPECT_EQ(State(VK_INSERT), 0x0001);
  EXPECT_TRUE(WaitUntil([&] { return bar->InsertPanel->GetCaption() == "INS"; }));
  Press(VK_INSERT);
  EXPECT_EQ(State(VK_INSERT), 0);
}

TEST_F(LedKeys, AKeyboardUnpluggedOrPluggedInIsNoticedWithinASecond) {
  folder.Add("input3::capslock", "1\n");
  Ws().SetKeyboardLedFolder(folder.Path());
  ShowBar();
  ASSERT_TRUE(WaitUntil([&] { return Caps() == "CAP"; }));
  // Without a keyboard the program's own key events decide: it saw no Caps Lock.
  folder.Remove("input3::capslock");
  EXPECT_TRUE(WaitUntil([&] { return Caps().empty(); }, 1500));
  EXPECT_FALSE(Ws().SessionKeyState());
  folder.Add("input12::capslock", "1\n");
  EXPECT_TRUE(WaitUntil([&] { return Caps() == "CAP"; }, 1500));
  EXPECT_TRUE(Ws().SessionKeyState());
}

TEST_F(LedKeys, WithoutAnLedFolderTheProgramsKeyEventsDecide) {
  Ws().SetKeyboardLedFolder(folder.Path() + "/nonexistent");
  EXPECT_FALSE(Ws().SessionKeyState());
  ShowBar();
  Press(VK_CAPITAL);
  EXPECT_EQ(State(VK_CAPITAL), 0x0001);
  EXPECT_TRUE(WaitUntil([&] { return Caps() == "CAP"; }));
  Press(VK_CAPITAL);
  EXPECT_EQ(State(VK_CAPITAL), 0);
}

TEST_F(LedKeys, UnreadableLedsLeaveTheKeyEventsToDecideAndSayNothing) {
  std::filesystem::create_directories(folder.Brightness("input3::capslock"));
  folder.Add("input3::numlock", "garbage\n");
  Ws().SetKeyboardLedFolder(folder.Path());
  EXPECT_FALSE(Ws().SessionKeyState());
  ShowBar();
  // Standard error goes to a file while the bar ticks a hundred times and more.
  const std::string log = folder.Path() + "/stderr";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int file = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  dup2(file, STDERR_FILENO);
  Press(VK_CAPITAL);
  RunFor(1200);  // a scan of the folder included
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(file);
  EXPECT_EQ(Caps(), "CAP");
  EXPECT_EQ(std::filesystem::file_size(log), 0u);
  Press(VK_CAPITAL);
}
