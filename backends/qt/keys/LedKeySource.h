#pragma once

#include <QTimer>
#include <memory>
#include <string>

#include "KeyboardLeds.h"
#include "keys/KeySource.h"
#include "keys/QtKeyboard.h"

namespace Lumo {

// The key source where the X session's keyboard is out of reach (Wayland, the offscreen
// platform): the lock keys' toggles from the keyboard LEDs, which show the whole
// session's state, including a lock switched on before the program started; the
// program's own key events for a lock without a readable LED, for the keys held down
// and for Insert, which has no LED.
//
// The LEDs are read every 50 ms and at once after each key event of the program, and
// the folder is looked at every second for keyboards plugged in or out; KeyState only
// reads what was read then.
class TLedKeySource final : public IKeySource {
 public:
  // The LEDs under folder; an empty folder leaves the key events alone.
  explicit TLedKeySource(std::string folder);

  std::int16_t KeyState(int virtualKey) const override;
  // True while a lock key's LED can be read.
  bool SessionWide() const override;

  // Reads the LEDs under another folder from now on.
  void SetLedFolder(std::string folder) override;

 private:
  // Reads the LEDs every 50 ms while there are any, and scans while there is a folder.
  void Schedule();

  TQtKeyboard keyboard_;
  std::unique_ptr<TKeyboardLeds> leds_;
  QTimer readTimer_;
  QTimer scanTimer_;
};

}  // namespace Lumo
