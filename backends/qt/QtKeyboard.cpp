/*
 * Keeps a table of key states built from the application's key events, and translates between Qt
 * key codes and virtual-key codes. The constructor installs the object as a filter on the
 * application, which must therefore exist already. From then on eventFilter translates each key
 * with VirtualKey and updates keys_, which KeyState reads.
 */
#include "QtKeyboard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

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
constexpr int kFunctionKeys = 24;

}  // namespace

TQtKeyboard::TQtKeyboard() {
  QCoreApplication::instance()->installEventFilter(this);
}

TQtKeyboard::~TQtKeyboard() {
  // The application may be gone before this object, and then there is nothing to detach from.
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

int TQtKeyboard::VirtualKey(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return qtKey;
  // F5 is Key_F1 + 4 and becomes 0x70 + 4 = 0x74; the range ends at F24, 0x87.
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys)
    return kVirtualF1 + (qtKey - Qt::Key_F1);
  for (const TKeyName& k : kKeys)
    if (k.Qt == qtKey) return k.Virtual;
  return 0;
}

int TQtKeyboard::QtKey(int virtualKey) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
    return virtualKey;
  if (virtualKey >= kVirtualF1 && virtualKey < kVirtualF1 + kFunctionKeys)
    return Qt::Key_F1 + (virtualKey - kVirtualF1);
  // The first match wins: Return and Enter share 0x0D, which comes back as Key_Return because that
  // entry stands first.
  for (const TKeyName& k : kKeys)
    if (k.Virtual == virtualKey) return k.Qt;
  return 0;
}

std::int16_t TQtKeyboard::KeyState(int virtualKey) const {
  // A lookup with find adds no entry; a key not seen yet reads as 0, up and not toggled.
  auto it = keys_.find(virtualKey);
  // With 0x8000 set the signed result is negative, so a held key can be tested with < 0.
  return it == keys_.end() ? 0 : static_cast<std::int16_t>(it->second);
}

bool TQtKeyboard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    // A key event reaches its window once and then the widgets, each through this
    // filter: only the window's copy counts.
    if (!watched->isWindowType()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (const int vk = VirtualKey(key->key()); vk != 0) {
      // A new entry starts at 0. The first press makes it 0x8001, its release 0x0001, the second
      // press 0x8000 and its release 0.
      std::uint16_t& state = keys_[vk];
      if (type == QEvent::KeyPress) {
        if (!key->isAutoRepeat()) state ^= 0x0001;
        // Set on auto-repeats too, so a key still held after its bit was cleared counts as down
        // again.
        state |= 0x8000;
      } else if (!key->isAutoRepeat()) {
        // The release half of an auto-repeat is skipped, since the key is still held.
        state &= ~std::uint16_t{0x8000};
      }
    }
    // An autorepeat changes no lock: only real presses and releases are told.
    if (keyEvent_ && !key->isAutoRepeat()) keyEvent_();
  } else if (type == QEvent::ApplicationStateChange && watched == QCoreApplication::instance()) {
    const auto* change = static_cast<const QApplicationStateChangeEvent*>(event);
    // Only the held bit goes: 0x8001 becomes 0x0001, so locks keep their toggle.
    if (change->applicationState() != Qt::ApplicationActive)
      for (auto& [vk, state] : keys_) state &= ~std::uint16_t{0x8000};
  }
  // False lets every event travel on to its receiver; the filter only watches.
  return false;
}

}  // namespace Lumo
