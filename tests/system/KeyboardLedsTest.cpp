// The lock keys' LEDs of every keyboard, read from a folder of fake LEDs: which LEDs count,
// keyboards plugged in and out, and what cannot be read.

#include "KeyboardLeds.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "LedFolder.h"

using namespace Lumo;
using LumoSystemTest::TLedFolder;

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
  EXPECT_TRUE(leds.Known(TLockKey::Caps));
  EXPECT_TRUE(leds.Lit(TLockKey::Caps));
  EXPECT_TRUE(leds.Known(TLockKey::Num));
  EXPECT_FALSE(leds.Lit(TLockKey::Num));
  EXPECT_FALSE(leds.Known(TLockKey::Scroll));
  // Insert has no LED: it is never known.
  EXPECT_EQ(leds.KnownKeys(),
            TLockKeys().set(LockKeyIndex(TLockKey::Caps)).set(LockKeyIndex(TLockKey::Num)));

  folder.Set("input7::capslock", "0\n");
  folder.Set("input3::numlock", "255\n");
  leds.Read();
  EXPECT_FALSE(leds.Lit(TLockKey::Caps));
  EXPECT_TRUE(leds.Lit(TLockKey::Num));
}

TEST(KeyboardLeds, AScanFindsKeyboardsPluggedInOrOutAndAnLedReplacedUnderItsName) {
  TLedFolder folder;
  folder.Add("input3::capslock", "1\n");
  TKeyboardLeds leds(folder.Path());
  ASSERT_TRUE(leds.Lit(TLockKey::Caps));

  folder.Add("input9::scrolllock", "1\n");
  leds.Read();  // reads what is open, and looks for nothing new
  EXPECT_FALSE(leds.Known(TLockKey::Scroll));
  leds.Scan();
  EXPECT_TRUE(leds.Lit(TLockKey::Scroll));

  folder.Remove("input3::capslock");
  leds.Scan();
  EXPECT_FALSE(leds.Known(TLockKey::Caps));
  EXPECT_EQ(leds.Count(), 1);

  // Another keyboard under the old one's name: its own file is read, not the old one's.
  folder.Add("input3::capslock", "0\n");
  leds.Scan();
  folder.Remove("input3::capslock");
  folder.Add("input3::capslock", "1\n");
  leds.Scan();
  EXPECT_TRUE(leds.Lit(TLockKey::Caps));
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
  EXPECT_FALSE(leds.Known(TLockKey::Caps));
  if (geteuid() != 0) {
    EXPECT_EQ(leds.Count(), 0);
  }

  // A file that stops reading as a number is closed; a later scan takes it back.
  TLedFolder other;
  other.Add("input1::capslock", "1\n");
  TKeyboardLeds reread(other.Path());
  other.Set("input1::capslock", "");
  reread.Read();
  EXPECT_FALSE(reread.Known(TLockKey::Caps));
  other.Set("input1::capslock", "1\n");
  reread.Scan();
  EXPECT_TRUE(reread.Lit(TLockKey::Caps));
}

TEST(KeyboardLeds, NoFolderHoldsNoLeds) {
  for (const char* path : {"", "/nonexistent/leds"}) {
    TKeyboardLeds leds(path);
    leds.Scan();
    EXPECT_EQ(leds.Count(), 0) << path;
    EXPECT_FALSE(leds.Known(TLockKey::Caps)) << path;
  }
}

TEST(KeyboardLeds, AFolderOfThousandsKeepsAFewOpenPerLockAndScansInStepsOnlyWhenItChanged) {
  TLedFolder folder;
  for (int i = 0; i < 2000; ++i)
    folder.Add("input" + std::to_string(i) + (i % 2 == 0 ? "::capslock" : "::numlock"),
               i == 1001 ? "1\n" : "0\n");
  const auto descriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  const auto before = descriptors();
  TKeyboardLeds leds(folder.Path());
  EXPECT_LE(leds.Count(), 2 * TKeyboardLeds::kWatchedPerLock);
  // The LEDs watched and the folder's change notices, not one a keyboard.
  EXPECT_LE(descriptors() - before, 2 * TKeyboardLeds::kWatchedPerLock + 1);
  EXPECT_TRUE(leds.Known(TLockKey::Caps));
  EXPECT_TRUE(leds.Known(TLockKey::Num));
  // Writing a brightness file is no change of the folder; a keyboard plugged in is.
  ASSERT_GE(leds.ChangeFd(), 0);
  folder.Set("input0::capslock", "1\n");
  EXPECT_FALSE(leds.FolderChanged());
  folder.Add("input9999::scrolllock", "1\n");
  EXPECT_TRUE(leds.FolderChanged());
  EXPECT_FALSE(leds.FolderChanged());

  // A scan in steps keeps what it watched until it is done.
  leds.BeginScan();
  int steps = 1;
  while (!leds.ContinueScan(100)) {
    EXPECT_FALSE(leds.Known(TLockKey::Scroll));
    ++steps;
  }
  EXPECT_GE(steps, 20);
  EXPECT_TRUE(leds.Lit(TLockKey::Scroll));
  EXPECT_LE(leds.Count(), 3 * TKeyboardLeds::kWatchedPerLock);
}
