// Each lock key of <lumo/LockKeys.h>, one row at a time, from each key source of the
// offscreen platform to Lumo::QtStatusBar: the program's own key events, and the keyboard
// LEDs (a folder of fake LEDs) for the keys that have one. The key state, the key's own
// indicator and the lockKeysChanged signal name that key and no other. The X11 source is
// walked the same way against a real X server in tests/e2e/X11LockKeysTest.cpp.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <optional>
#include <string>
#include <vector>

#include <lumo/LockKeys.h>
#include <lumo/qt/QtStatusBar.h>
#include "LedFolder.h"
#include "TestEnvironment.h"

using LumoSystemTest::TLedFolder;
using Panel = Lumo::QtStatusBar::Panel;

namespace {

// The indicator of key.
Panel IndicatorOf(TLockKey key) {
  for (std::size_t i = 0; i < std::size(kPanelRoles); ++i)
    if (kPanelRoles[i].Key == key) return static_cast<Panel>(i);
  ADD_FAILURE() << "no indicator shows lock key " << static_cast<int>(key);
  return Panel::Status;
}

// A main window with the bar, shown, whose lock keys start off, and every lockKeysChanged
// it sends.
class QtLockKeys : public ::testing::Test {
 protected:
  QtLockKeys() {
    Ws().SetKeyboardLedFolder("");
    window.setCentralWidget(new QLabel("Central"));
    status = new QtStatusBar(&window);
    window.setStatusBar(status);
    window.resize(640, 300);
    window.show();
    WaitUntilPainted(*status->Bar().TimePanel->Panel);
    for (const TLockKeyInfo& key : kLockKeys)
      if (State(key.VirtualKey) & 1) Press(key.VirtualKey);
    EXPECT_TRUE(WaitUntil([&] { return status->lockKeys() == QtStatusBar::NoLockKey; }));
    QObject::connect(status, &QtStatusBar::lockKeysChanged,
                     [this](QtStatusBar::LockKeys keys) { told.push_back(keys); });
  }
  ~QtLockKeys() override {
    Ws().SetKeyboardLedFolder("");
    for (const TLockKeyInfo& key : kLockKeys)
      if (State(key.VirtualKey) & 1) Press(key.VirtualKey);
  }

  void Press(int vk) {
    Probe().SendKey(status->Bar(), vk, true);
    Probe().SendKey(status->Bar(), vk, false);
  }
  static int State(int vk) { return static_cast<std::uint16_t>(Ws().GetKeyState(vk)); }

  // Waits for the next signal; the keys it names.
  std::optional<QtStatusBar::LockKeys> NextSignal() {
    const std::size_t seen = told.size();
    if (!WaitUntil([&] { return told.size() > seen; })) return std::nullopt;
    return told[seen];
  }

  // Only key is on, as the key state, the indicators, the bar's lock keys and the signal that
  // reported it tell.
  void ExpectOnlyOn(const TLockKeyInfo& key, const std::optional<QtStatusBar::LockKeys>& reported) {
    const auto flag = QtStatusBar::LockKeys(static_cast<QtStatusBar::LockKey>(key.Bit));
    EXPECT_EQ(reported, std::optional(flag));
    EXPECT_EQ(status->lockKeys(), flag);
    for (const TLockKeyInfo& other : kLockKeys) {
      SCOPED_TRACE(other.ToolName);
      const bool on = other.Key == key.Key;
      EXPECT_EQ(State(other.VirtualKey) & 1, on ? 1 : 0);
      const Panel indicator = IndicatorOf(other.Key);
      EXPECT_EQ(status->panelText(indicator), on ? status->panelDisplay(indicator) : QString());
    }
  }

  QMainWindow window;
  QtStatusBar* status;
  std::vector<QtStatusBar::LockKeys> told;
};

}  // namespace

TEST_F(QtLockKeys, EachLockKeyFromTheProgramsOwnKeyEventsIsTheOneTold) {
  ASSERT_FALSE(Ws().SessionKeyState());
  for (const TLockKeyInfo& key : kLockKeys) {
    SCOPED_TRACE(key.ToolName);
    Press(key.VirtualKey);
    ExpectOnlyOn(key, NextSignal());
    Press(key.VirtualKey);
    EXPECT_EQ(NextSignal(), std::optional(QtStatusBar::LockKeys()));
  }
}

TEST_F(QtLockKeys, EachLockKeysLedIsTheOneTold) {
  TLedFolder folder;
  std::vector<std::string> leds;
  for (const TLockKeyInfo& key : kLockKeys)
    if (!key.LedFunction.empty()) {
      leds.push_back("input3::" + std::string(key.LedFunction));
      folder.Add(leds.back(), "0\n");
    }
  ASSERT_EQ(leds.size(), 3u);
  Ws().SetKeyboardLedFolder(folder.Path());
  std::size_t led = 0;
  for (const TLockKeyInfo& key : kLockKeys) {
    if (key.LedFunction.empty()) continue;  // Insert has none
    SCOPED_TRACE(key.ToolName);
    EXPECT_TRUE(Ws().SessionKeys().test(LockKeyIndex(key.Key)));
    // Another program's lock: a key event of this one reads the LEDs.
    folder.Set(leds[led], "1\n");
    Press('A');
    ExpectOnlyOn(key, NextSignal());
    folder.Set(leds[led], "0\n");
    Press('A');
    EXPECT_EQ(NextSignal(), std::optional(QtStatusBar::LockKeys()));
    ++led;
  }
}

// A key held as the program loses the keyboard is held no more, since its release goes to
// another program; its toggle stays.
TEST_F(QtLockKeys, AKeyHeldAsTheProgramLosesTheKeyboardIsHeldNoMore) {
  for (const TLockKeyInfo& key : kLockKeys) {
    SCOPED_TRACE(key.ToolName);
    Probe().SendKey(status->Bar(), key.VirtualKey, true);
    EXPECT_EQ(State(key.VirtualKey), 0x8001);
    Probe().SetApplicationActiveNatively(false);
    EXPECT_EQ(State(key.VirtualKey), 0x0001);
    Probe().SetApplicationActiveNatively(true);
    Press(key.VirtualKey);
    EXPECT_EQ(State(key.VirtualKey), 0);
  }
}

// The LEDs are read as the program loses the keyboard and as it gains it back, however
// short ago they were read last.
TEST_F(QtLockKeys, TheLedsAreReadAsTheProgramLosesOrGainsTheKeyboard) {
  TLedFolder folder;
  folder.Add("input3::capslock", "0\n");
  Ws().SetKeyboardLedFolder(folder.Path());
  Probe().SetApplicationActiveNatively(true);
  Press('A');  // read now
  folder.Set("input3::capslock", "1\n");
  Probe().SetApplicationActiveNatively(false);
  EXPECT_EQ(State(VK_CAPITAL), 0x0001);
  Press('A');
  folder.Set("input3::capslock", "0\n");
  Probe().SetApplicationActiveNatively(true);
  EXPECT_EQ(State(VK_CAPITAL), 0);
}
