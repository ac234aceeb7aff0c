#include "core/QtKeyCodes.h"

#include <Qt>
#include <array>
#include <iterator>

#include <lumo/LockKeys.h>

namespace Lumo {

namespace {

// The lock keys' rows come from their table, which writes Qt's codes as numbers so that
// it stands alone; they are Qt's own.
static_assert(LockKeyInfo(TLockKey::Caps).QtKey == Qt::Key_CapsLock);
static_assert(LockKeyInfo(TLockKey::Num).QtKey == Qt::Key_NumLock);
static_assert(LockKeyInfo(TLockKey::Insert).QtKey == Qt::Key_Insert);
static_assert(LockKeyInfo(TLockKey::Scroll).QtKey == Qt::Key_ScrollLock);

struct TKeyName {
  int Qt;
  int Virtual;
};

// Keys whose Qt code differs from their virtual-key code, the lock keys aside. Letters
// and digits share theirs (ASCII), and the function keys follow F1 in both.
constexpr TKeyName kOtherKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},    {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},  {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12},       {Qt::Key_Pause, 0x13},  {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},     {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},   {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},        {Qt::Key_Right, 0x27},  {Qt::Key_Down, 0x28},
    {Qt::Key_Delete, 0x2E},
};

// The whole table: the lock keys' rows, then the others.
constexpr auto kKeys = [] {
  std::array<TKeyName, kLockKeys.size() + std::size(kOtherKeys)> keys{};
  std::size_t i = 0;
  for (const TLockKeyInfo& info : kLockKeys) keys[i++] = {info.QtKey, info.VirtualKey};
  for (const TKeyName& key : kOtherKeys) keys[i++] = key;
  return keys;
}();

constexpr int kVirtualF1 = 0x70;
// F1 to F24 take 0x70 to 0x87; the range checks in both directions exclude the code after the
// last.
constexpr int kFunctionKeys = 24;

}  // namespace

int QtVirtualKey(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return qtKey;
  // The offset from F1 carries over: Key_F5 is Key_F1 + 4, which gives 0x70 + 4 = 0x74.
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys)
    return kVirtualF1 + (qtKey - Qt::Key_F1);
  for (const TKeyName& k : kKeys)
    if (k.Qt == qtKey) return k.Virtual;
  return 0;
}

int QtKeyOf(int virtualKey) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
    return virtualKey;
  if (virtualKey >= kVirtualF1 && virtualKey < kVirtualF1 + kFunctionKeys)
    return Qt::Key_F1 + (virtualKey - kVirtualF1);
  // The first match wins, so the table's order matters: 0x0D stands there twice and comes back as
  // Key_Return, never as Key_Enter.
  for (const TKeyName& k : kKeys)
    if (k.Virtual == virtualKey) return k.Qt;
  return 0;
}

}  // namespace Lumo
