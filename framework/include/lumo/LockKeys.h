#pragma once

// The lock keys, each one row of one table: every layer that names a lock key (the bar's
// indicators, the X11 and LED readers, the Qt key codes, the form tool, the Qt face's
// flags) reads it here. Adding a key is one enumerator and one row. This header stands
// alone and includes nothing of Qt, X11 or Linux, so that every layer can read it; the
// codes of those systems are written as numbers, and the layers that include the systems'
// own headers check them against those at compile time.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Lumo {

// The lock keys, in the order their bits run (TLockKeyInfo::Bit).
enum class TLockKey : std::uint8_t { Caps, Num, Insert, Scroll };

// What each layer knows of one lock key, by the numbering of each system.
struct TLockKeyInfo {
  // The key, which is also the row's place in kLockKeys.
  TLockKey Key;
  // The virtual-key code GetKeyState answers for.
  int VirtualKey;
  // The X keysym of the key as labelled with no modifier, and the keypad's key that acts
  // as it while Num Lock is off (0: none).
  std::uint32_t Keysym;
  std::uint32_t KeypadKeysym;
  // Whether X's core Lock modifier is this key's toggle by definition.
  bool XLockModifier;
  // The XKB indicator that shows the toggle (empty: none; the key's toggle is then counted
  // from its presses).
  std::string_view XkbIndicator;
  // The function part of the key's LEDs under /sys/class/leds (empty: the key has no LED).
  std::string_view LedFunction;
  // Linux's evdev codes: the key (KEY_*), and its LED (LED_*, -1: none).
  std::uint16_t EvdevKey;
  std::int16_t EvdevLed;
  // The Qt::Key value of the key.
  int QtKey;
  // The key's bit in a set of lock keys (the bar's KeysUpdated, the Qt face's LockKeys).
  unsigned Bit;
  // The key's name on the form tool's command line (--keys caps,num).
  std::string_view ToolName;
  // The key's name as its keycap and people say it, which screen readers read.
  std::string_view Name;
};

// The lock keys, one row each in the order of TLockKey.
inline constexpr auto kLockKeys = std::to_array<TLockKeyInfo>({
    {TLockKey::Caps, 0x14, 0xffe5, 0, true, "Caps Lock", "capslock", 58, 1, 0x01000024, 1u, "caps",
     "Caps Lock"},
    {TLockKey::Num, 0x90, 0xff7f, 0, false, "Num Lock", "numlock", 69, 0, 0x01000025, 2u, "num",
     "Num Lock"},
    {TLockKey::Insert, 0x2D, 0xff63, 0xff9e, false, "", "", 110, -1, 0x01000006, 4u, "insert",
     "Insert"},
    {TLockKey::Scroll, 0x91, 0xff14, 0, false, "Scroll Lock", "scrolllock", 70, 2, 0x01000026, 8u,
     "scroll", "Scroll Lock"},
});

// The place of key's row in kLockKeys, and of its bit in a TLockKeys.
constexpr std::size_t LockKeyIndex(TLockKey key) {
  return static_cast<std::size_t>(key);
}

// The row of key.
constexpr const TLockKeyInfo& LockKeyInfo(TLockKey key) {
  return kLockKeys[LockKeyIndex(key)];
}

// A set of lock keys, one bit per key at LockKeyIndex: the bits of TLockKeyInfo::Bit.
using TLockKeys = std::bitset<kLockKeys.size()>;

// The row of a virtual-key code; none for a key that is not a lock key.
constexpr const TLockKeyInfo* FindLockKey(int virtualKey) {
  for (const TLockKeyInfo& info : kLockKeys)
    if (info.VirtualKey == virtualKey) return &info;
  return nullptr;
}

// The lock key whose LEDs have this function name under /sys/class/leds.
constexpr std::optional<TLockKey> LockKeyOfLed(std::string_view function) {
  for (const TLockKeyInfo& info : kLockKeys)
    if (!info.LedFunction.empty() && info.LedFunction == function) return info.Key;
  return std::nullopt;
}

// Virtual-key codes of the lock keys.
inline constexpr int VK_CAPITAL = LockKeyInfo(TLockKey::Caps).VirtualKey;
inline constexpr int VK_NUMLOCK = LockKeyInfo(TLockKey::Num).VirtualKey;
inline constexpr int VK_INSERT = LockKeyInfo(TLockKey::Insert).VirtualKey;
inline constexpr int VK_SCROLL = LockKeyInfo(TLockKey::Scroll).VirtualKey;

namespace LockKeysDetail {
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kLockKeys.size(); ++i)
    if (static_cast<std::size_t>(kLockKeys[i].Key) != i || kLockKeys[i].Bit != 1u << i)
      return false;
  return true;
}
}  // namespace LockKeysDetail
static_assert(LockKeysDetail::RowsInOrder(),
              "kLockKeys holds one row per TLockKey, in order, each with the next bit");

}  // namespace Lumo
