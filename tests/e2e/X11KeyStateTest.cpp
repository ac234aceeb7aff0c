// The X keyboard state table against a real X server: toggles, held keys, the state
// that was there before the table was opened, and keymap changes while it runs. Keys
// are pressed from outside with xdotool, as a user at the desktop would.

#include "X11KeyState.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "XvfbServer.h"

namespace {

using Lumo::TX11KeyState;
using LumoE2E::TXvfbServer;

constexpr int kVkInsert = Lumo::VK_INSERT;
constexpr int kVkCapital = Lumo::VK_CAPITAL;
constexpr int kVkNumLock = Lumo::VK_NUMLOCK;
constexpr int kVkScroll = Lumo::VK_SCROLL;

constexpr std::int16_t kOff = 0;
constexpr std::int16_t kToggled = 0x0001;
constexpr std::int16_t kDown = static_cast<std::int16_t>(0x8000);
constexpr std::int16_t kDownToggled = static_cast<std::int16_t>(0x8001);

class X11KeyStateTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("DISPLAY", server_.Name().c_str(), 1); }

  // Gives Scroll Lock a modifier, so that the server keeps its toggle and lights its
  // indicator.
  void MapScrollLock() { server_.Run({"xmodmap", "-e", "add mod3 = Scroll_Lock"}); }
  void Xdotool(const std::string& action, const std::string& key) {
    server_.Run({"xdotool", action, key});
  }

  static std::unique_ptr<TX11KeyState> Open() {
    auto state = TX11KeyState::Open();
    if (state == nullptr) throw std::runtime_error("TX11KeyState::Open failed");
    return state;
  }

  // Handles events as the widgetset does, only when the connection is readable, until
  // the key reads expected or a second has passed; the key's last value.
  static std::int16_t WaitFor(TX11KeyState& state, int vk, std::int16_t expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (state.KeyState(vk) != expected && std::chrono::steady_clock::now() < deadline) {
      pollfd fd{state.Fd(), POLLIN, 0};
      if (poll(&fd, 1, 5) > 0) state.Dispatch();
    }
    return state.KeyState(vk);
  }

  TXvfbServer server_;
};

TEST(X11KeyStateOpen, ReturnsNullWithoutAnXServer) {
  setenv("DISPLAY", "", 1);
  EXPECT_EQ(TX11KeyState::Open(), nullptr);
}

struct TLockKey {
  const char* Keysym;
  int Vk;
};

TEST_F(X11KeyStateTest, EachPressTogglesTheKeyAndLeavesTheOthers) {
  MapScrollLock();
  auto state = Open();
  const TLockKey keys[] = {{"Caps_Lock", kVkCapital},
                           {"Num_Lock", kVkNumLock},
                           {"Scroll_Lock", kVkScroll},
                           {"Insert", kVkInsert}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.Keysym);
    EXPECT_EQ(state->KeyState(key.Vk), kOff);
    Xdotool("key", key.Keysym);
    EXPECT_EQ(WaitFor(*state, key.Vk, kToggled), kToggled);
    for (const auto& other : keys) {
      if (other.Vk == key.Vk) continue;
      EXPECT_EQ(state->KeyState(other.Vk), kOff) << other.Keysym;
    }
    Xdotool("key", key.Keysym);
    EXPECT_EQ(WaitFor(*state, key.Vk, kOff), kOff);
  }
}

TEST_F(X11KeyStateTest, LocksThatWereOnBeforeOpenShowAtOnce) {
  MapScrollLock();
  for (const char* key : {"Caps_Lock", "Num_Lock", "Scroll_Lock", "Insert"}) Xdotool("key", key);
  auto state = Open();
  // No event handled yet: the table was read when it was opened.
  EXPECT_EQ(state->KeyState(kVkCapital), kToggled);
  EXPECT_EQ(state->KeyState(kVkNumLock), kToggled);
  EXPECT_EQ(state->KeyState(kVkScroll), kToggled);
  // Insert's toggle lives in no server state: it starts off.
  EXPECT_EQ(state->KeyState(kVkInsert), kOff);
}

TEST_F(X11KeyStateTest, KeyHeldBeforeOpenReadsDown) {
  Xdotool("keydown", "Insert");
  auto state = Open();
  EXPECT_EQ(state->KeyState(kVkInsert), kDown);
  Xdotool("keyup", "Insert");
  EXPECT_EQ(WaitFor(*state, kVkInsert, kOff), kOff);
}

// A press of a key that is down already (the keyboard's repeat, or a second press sent
// while it is held) neither toggles Insert again nor counts as a second key held.
TEST_F(X11KeyStateTest, APressOfAKeyAlreadyDownTogglesNothingAgain) {
  auto state = Open();
  Xdotool("keydown", "Insert");
  EXPECT_EQ(WaitFor(*state, kVkInsert, kDownToggled), kDownToggled);
  for (int repeat = 0; repeat < 3; ++repeat) Xdotool("keydown", "Insert");
  // Until the repeats have come, and a key after them shows that they were handled.
  Xdotool("keydown", "Caps_Lock");
  EXPECT_EQ(WaitFor(*state, kVkCapital, kDownToggled), kDownToggled);
  EXPECT_EQ(state->KeyState(kVkInsert), kDownToggled);
  Xdotool("keyup", "Caps_Lock");
  Xdotool("keyup", "Insert");
  EXPECT_EQ(WaitFor(*state, kVkInsert, kToggled), kToggled);
}

TEST_F(X11KeyStateTest, HeldKeyReadsDownWhateverItsToggle) {
  MapScrollLock();
  auto state = Open();
  // X locks Caps Lock when the key goes down and unlocks it when it comes up.
  Xdotool("keydown", "Caps_Lock");
  EXPECT_EQ(WaitFor(*state, kVkCapital, kDownToggled), kDownToggled);
  Xdotool("keyup", "Caps_Lock");
  EXPECT_EQ(WaitFor(*state, kVkCapital, kToggled), kToggled);
  Xdotool("keydown", "Caps_Lock");
  EXPECT_EQ(WaitFor(*state, kVkCapital, kDownToggled), kDownToggled);
  Xdotool("keyup", "Caps_Lock");
  EXPECT_EQ(WaitFor(*state, kVkCapital, kOff), kOff);

  // Insert toggles as it goes down, so the second press reads down with its toggle off.
  Xdotool("keydown", "Insert");
  EXPECT_EQ(WaitFor(*state, kVkInsert, kDownToggled), kDownToggled);
  Xdotool("keyup", "Insert");
  EXPECT_EQ(WaitFor(*state, kVkInsert, kToggled), kToggled);
  Xdotool("keydown", "Insert");
  EXPECT_EQ(WaitFor(*state, kVkInsert, kDown), kDown);
  Xdotool("keyup", "Insert");
  EXPECT_EQ(WaitFor(*state, kVkInsert, kOff), kOff);
}

TEST_F(X11KeyStateTest, ScrollLockWithoutModifierTogglesOnPressesUntilTheKeymapGivesItOne) {
  auto state = Open();
  Xdotool("key", "Scroll_Lock");
  EXPECT_EQ(WaitFor(*state, kVkScroll, kToggled), kToggled);
  Xdotool("key", "Scroll_Lock");
  EXPECT_EQ(WaitFor(*state, kVkScroll, kOff), kOff);
  Xdotool("key", "Scroll_Lock");
  EXPECT_EQ(WaitFor(*state, kVkScroll, kToggled), kToggled);
  // With a modifier the server's lock decides, and it was never locked.
  MapScrollLock();
  EXPECT_EQ(WaitFor(*state, kVkScroll, kOff), kOff);
  Xdotool("key", "Scroll_Lock");
  EXPECT_EQ(WaitFor(*state, kVkScroll, kToggled), kToggled);
}

TEST_F(X11KeyStateTest, KeypadZeroIsInsertOnlyWhileNumLockIsOff) {
  auto state = Open();
  const int keycode = XKeysymToKeycode(server_.Connection(), XK_KP_Insert);
  ASSERT_NE(keycode, 0);
  // The keycode itself: xdotool would press Num Lock along to reach a keysym's level.
  const std::string key = std::to_string(keycode);
  Xdotool("keydown", key);
  EXPECT_EQ(WaitFor(*state, kVkInsert, kDownToggled), kDownToggled);
  Xdotool("keyup", key);
  EXPECT_EQ(WaitFor(*state, kVkInsert, kToggled), kToggled);

  Xdotool("key", "Num_Lock");
  ASSERT_EQ(WaitFor(*state, kVkNumLock, kToggled), kToggled);
  Xdotool("key", key);
  // Caps Lock after it: once its toggle shows, the keypad key has been handled too.
  Xdotool("key", "Caps_Lock");
  ASSERT_EQ(WaitFor(*state, kVkCapital, kToggled), kToggled);
  EXPECT_EQ(state->KeyState(kVkInsert), kToggled);
}

TEST_F(X11KeyStateTest, TheKeysKnownAreThoseTheKeymapHolds) {
  auto state = Open();
  EXPECT_TRUE(state->KnownKeys().all());
  // Scroll Lock's key made another: the table follows the new keymap.
  const int keycode = XKeysymToKeycode(server_.Connection(), XK_Scroll_Lock);
  ASSERT_NE(keycode, 0);
  server_.Run({"xmodmap", "-e", "keycode " + std::to_string(keycode) + " = F13"});
  const auto scroll = Lumo::LockKeyIndex(Lumo::TLockKey::Scroll);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (state->KnownKeys().test(scroll) && std::chrono::steady_clock::now() < deadline) {
    pollfd fd{state->Fd(), POLLIN, 0};
    if (poll(&fd, 1, 5) > 0) state->Dispatch();
  }
  EXPECT_EQ(state->KnownKeys(), Lumo::TLockKeys().set().reset(scroll));
  Xdotool("key", std::to_string(keycode));
  Xdotool("key", "Caps_Lock");
  ASSERT_EQ(WaitFor(*state, kVkCapital, kToggled), kToggled);
  EXPECT_EQ(state->KeyState(kVkScroll), kOff);
}

}  // namespace
