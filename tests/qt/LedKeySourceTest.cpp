// The key state away from X11: the lock keys' toggles from the keyboard LEDs, read from a
// folder of fake LEDs, and the program's own key events for the rest. The LEDs' reader is
// tested on its own in tests/system/KeyboardLedsTest.cpp.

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
#include "LedFolder.h"
#include "TestEnvironment.h"

using LumoSystemTest::TLedFolder;

// ---- The widgetset's key state from the LEDs

namespace {

// A shown form whose key state comes from a folder of fake LEDs once a test gives it;
// the program's own toggles start off.
class LedKeys : public ::testing::Test {
 protected:
  LedKeys() : form(nullptr) {
    Ws().SetKeyboardLedFolder("");
    form.Show();
    WaitUntilPainted(form);
    for (const TLockKeyInfo& key : kLockKeys)
      if (State(key.VirtualKey) & 1) Press(key.VirtualKey);
  }
  ~LedKeys() override { Ws().SetKeyboardLedFolder(""); }

  // Docks a status bar on the form.
  void ShowBar() {
    bar = new TLumoStatusBar(&form);
    bar->SetParent(&form);
    WaitUntilPainted(*bar->CapPanel->Panel);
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
  // The keys whose LED is there; Insert has none.
  TLockKeys leds;
  leds.set(LockKeyIndex(TLockKey::Caps)).set(LockKeyIndex(TLockKey::Num));
  EXPECT_EQ(Ws().SessionKeys(), leds);
  EXPECT_TRUE(Ws().SessionKeyState());
  ShowBar();
  EXPECT_TRUE(WaitUntil([&] { return Caps() == "CAP"; }));
}

// Another program's Caps Lock (another seat, an input method, a write to the LED) while
// this one sleeps in its loop, whether it has the keyboard or not: the LEDs are read once
// a second, in step with the clock, and no more often.
TEST_F(LedKeys, AnotherProgramsLedChangeShowsWithinASecondFocusedOrNot) {
  folder.Add("input3::capslock", "0\n");
  Ws().SetKeyboardLedFolder(folder.Path());
  ShowBar();
  ASSERT_TRUE(WaitUntil([&] { return Caps().empty(); }));
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "focused" : "unfocused");
    Probe().SetApplicationActiveNatively(active);
    for (const char* brightness : {"1\n", "0\n"}) {
      folder.Set("input3::capslock", brightness);
      const long rounds = Probe().KeyStateRounds();
      const TimerId end = Ws().SetTimer(1300, [] { Ws().Terminate(); });
      Ws().Run();
      Ws().KillTimer(end);
      EXPECT_EQ(Caps(), brightness[0] == '1' ? "CAP" : "") << brightness;
      // A read a second and the clock's tick each end in a round; 10 ms polling would
      // make a hundred.
      EXPECT_LE(Probe().KeyStateRounds() - rounds, 8);
    }
  }
  Probe().SetApplicationActiveNatively(true);
}

// Between reads the LEDs are not read again, however often the key state is asked: a
// round after every event would otherwise read every LED file.
TEST_F(LedKeys, TheKeyStateAskedWithinASecondOfAReadReadsNoLed) {
  folder.Add("input3::capslock", "0\n");
  Ws().SetKeyboardLedFolder(folder.Path());  // read as the source starts
  const auto read = std::chrono::steady_clock::now();
  folder.Set("input3::capslock", "1\n");
  const int state = State(VK_CAPITAL);
  // A machine slow enough to let the second pass has read them again, rightly.
  if (std::chrono::steady_clock::now() - read < std::chrono::milliseconds(900)) {
    EXPECT_EQ(state, 0) << "the LEDs were read again within a second";
  }
  EXPECT_TRUE(WaitUntil([&] { return State(VK_CAPITAL) == 0x0001; }, 2000));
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
  EXPECT_EQ(Ws().SessionKeys(), TLockKeys());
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
