/*
 * Translates key codes in both directions, by arithmetic for letters, digits and function keys and
 * by one shared table for the rest.
 */
#include "core/QtKeyCodes.h"

#include <Qt>

namespace Lumo {

namespace {

struct TKeyName {
  int Qt;
  int Virtual;
};

// Keys whose Qt code differs from their virtual-key code. Letters and digits share theirs
// (ASCII), and the function keys follow F1 in both.
constexpr TKeyName kKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},        {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},      {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12},       {Qt::Key_Pause, 0x13},      {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},      {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},        {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},      {Qt::Key_Up, 0x26},         {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},      {Qt::Key_Insert, 0x2D},     {Qt::Key_Delete, 0x2E},
    {Qt::Key_NumLock, 0x90},   {Qt::Key_ScrollLock, 0x91},
};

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
