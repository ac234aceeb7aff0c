#include "keys/QtKeyboard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include "core/QtKeyCodes.h"

namespace Lumo {

TQtKeyboard::TQtKeyboard() {
  QCoreApplication::instance()->installEventFilter(this);
}

TQtKeyboard::~TQtKeyboard() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

std::int16_t TQtKeyboard::KeyState(int virtualKey) const {
  auto it = keys_.find(virtualKey);
  return it == keys_.end() ? 0 : static_cast<std::int16_t>(it->second);
}

bool TQtKeyboard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    // A key event reaches its window once and then the widgets, each through this
    // filter: only the window's copy counts.
    if (!watched->isWindowType()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (const int vk = QtVirtualKey(key->key()); vk != 0) {
      std::uint16_t& state = keys_[vk];
      if (type == QEvent::KeyPress) {
        if (!key->isAutoRepeat()) state ^= 0x0001;
        state |= 0x8000;
      } else if (!key->isAutoRepeat()) {
        state &= ~std::uint16_t{0x8000};
      }
    }
    // An autorepeat changes no lock: only real presses and releases are told.
    if (keyEvent_ && !key->isAutoRepeat()) keyEvent_();
  } else if (type == QEvent::ApplicationStateChange && watched == QCoreApplication::instance()) {
    const auto* change = static_cast<const QApplicationStateChangeEvent*>(event);
    const bool active = change->applicationState() == Qt::ApplicationActive;
    if (!active)
      for (auto& [vk, state] : keys_) state &= ~std::uint16_t{0x8000};
    if (activation_) activation_(active);
  }
  return false;
}

}  // namespace Lumo
