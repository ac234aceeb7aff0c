#pragma once

#include <cstdint>
#include <memory>

namespace Lumo {

// The whole X session's keyboard state, kept current from events on a connection of
// its own: Caps Lock and Num Lock toggles from the keyboard extension's state and
// indicators, keys held down from XInput 2 raw key events, Insert and Scroll Lock
// toggling on each press (Scroll Lock from its indicator where the keymap has one).
// Reading it costs no round trip to the server.
class TX11KeyState {
 public:
  // Connects to the display named by DISPLAY; null when there is no X server or it
  // lacks the keyboard extension.
  static std::unique_ptr<TX11KeyState> Open();
  virtual ~TX11KeyState() = default;

  // The connection's file descriptor, to watch for readable events.
  virtual int Fd() const = 0;
  // Reads every event waiting on the connection and updates the table.
  virtual void Dispatch() = 0;
  // The state of a virtual key: 0x0001 toggled, 0x8000 held down (sign bit).
  virtual std::int16_t KeyState(int virtualKey) const = 0;
};

}  // namespace Lumo
