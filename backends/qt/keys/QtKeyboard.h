#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>

#include <lumo/qt/KeySource.h>

namespace Lumo {

// The key state table kept from the key events that reach the program's own windows:
// all of the key state where the platform shows nothing of the session's keyboard, and
// what the keyboard LEDs do not show beside them (keys held down, Insert). A key is down from its
// press to its release; every press that is not an auto-repeat flips its toggle, so Caps Lock, Num
// Lock, Scroll Lock and Insert toggle on each press. A lock already on when the program started
// reads as off until pressed. When the program loses the keyboard, no key counts as held any more,
// since its release would go to another program.
class TQtKeyboard : public QObject, public IKeySource {
 public:
  // Watches the key events of the whole application from now on.
  TQtKeyboard();
  ~TQtKeyboard() override;

  // 0x0001 toggled, 0x8000 held down.
  std::int16_t KeyState(int virtualKey) const override;
  // None: it has only what reached the program.
  TLockKeys KnownKeys() const override { return {}; }
  // Called after each key press or release (not an autorepeat) that reached one of the
  // program's windows, once the table holds it.
  void SetKeyEventHandler(std::function<void()> handler) { keyEvent_ = std::move(handler); }
  // Called when the program gains or loses the keyboard (the application becomes active
  // or stops being so), with whether it is active now.
  void SetActivationHandler(std::function<void(bool)> handler) { activation_ = std::move(handler); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<int, std::uint16_t> keys_;
  std::function<void()> keyEvent_;
  std::function<void(bool)> activation_;
};

}  // namespace Lumo
