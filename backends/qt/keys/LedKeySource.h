#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

#include <lumo/qt/KeySource.h>
#include "KeyboardLeds.h"
#include "keys/QtKeyboard.h"

namespace Lumo {

// The key source where the X session's keyboard is out of reach (Wayland, the offscreen
// platform): the lock keys' toggles from the keyboard LEDs, which show the whole
// session's state, including a lock switched on before the program started; the
// program's own key events for a lock without a readable LED, for the keys held down
// and for Insert, which has no LED.
//
// The LEDs are read at each key event of the program, when the program gains or loses
// the keyboard, and between those once a second (the widgetset polls it then, in step with
// its clocks) and when the key state is asked for a second or more after the last read:
// another program or seat may switch a lock whether this one has the keyboard or not. The
// folder is scanned again, in steps that keep the loop responsive however many entries it
// holds, when it tells that its entries changed (inotify), when an LED stops reading, and
// on sysfs, which tells nothing, when the program gains the keyboard. KeyState only reads
// what was read then.
class TLedKeySource final : public IKeySource {
 public:
  // The LEDs under folder; an empty folder leaves the key events alone.
  explicit TLedKeySource(std::string folder);
  // The source over the context's LED folder.
  static std::unique_ptr<IKeySource> Make(const TKeySourceContext& context);

  std::int16_t KeyState(int virtualKey) const override;
  // The locks whose LED can be read.
  TLockKeys KnownKeys() const override { return leds_->KnownKeys(); }

  // Reads the LEDs under another folder from now on.
  void SetLedFolder(std::string folder) override;
  void Refresh() override;
  unsigned RefreshInterval() const override;
  void Poll() override { Read(); }

 private:
  using TClock = std::chrono::steady_clock;

  void Watch();
  void Read();
  void Rescan();

  TQtKeyboard keyboard_;
  std::unique_ptr<TKeyboardLeds> leds_;
  std::unique_ptr<QSocketNotifier> changes_;
  // Lets a burst of changes to the folder (a keyboard's LEDs appearing) settle.
  QTimer settle_;
  // Runs the steps of a scan while the loop has nothing else to do.
  QTimer step_;
  TClock::time_point lastRead_;
};

}  // namespace Lumo
