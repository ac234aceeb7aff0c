#pragma once

#include <QObject>
#include <cstdint>
#include <map>

namespace Lumo {

// The key state table of a program without a view of the whole session's keyboard (the
// offscreen platform, Wayland): kept from the key events that reach the program's own
// windows. A key is down from its press to its release; every press that is not an
// auto-repeat flips its toggle, so Caps Lock, Num Lock, Scroll Lock and Insert toggle on
// each press. A lock already on when the program started reads as off until pressed.
// When the program loses the keyboard, no key counts as held any more, since its release
// would go to another program.
class TQtKeyboard : public QObject {
 public:
  // Watches the key events of the whole application from now on.
  TQtKeyboard();
  ~TQtKeyboard() override;

  // 0x0001 toggled, 0x8000 held down.
  std::int16_t KeyState(int virtualKey) const;

  // The virtual-key code of a Qt key, 0 for keys without one; and back.
  static int VirtualKey(int qtKey);
  static int QtKey(int virtualKey);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<int, std::uint16_t> keys_;
};

}  // namespace Lumo
