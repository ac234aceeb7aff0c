#pragma once

#include <memory>

#include "KeyReader.h"

// Xlib's connection, as <X11/Xlib.h> declares it.
typedef struct _XDisplay Display;

namespace Lumo {

// The whole X session's keyboard state, kept current from events on a connection of
// its own: the lock keys' toggles from the keyboard extension's state and indicators
// (Caps Lock from the core Lock modifier, the others from the modifier they lock, else
// from their named indicator), keys held down from XInput 2 raw key events, and the
// toggle of a key with neither (Insert; Scroll Lock in a keymap that gives it none)
// flipped on each press. The keys followed are the rows of kLockKeys whose keysym the
// keymap holds. Reading it costs no round trip to the server.
class TX11KeyState : public IKeyReader {
 public:
  // Connects, on a connection of its own, to the X server that server is connected to
  // (a toolkit's connection, which a -display option may have chosen), or to the display
  // named by DISPLAY when server is null; null when there is no X server or it lacks the
  // keyboard extension.
  static std::unique_ptr<TX11KeyState> Open(Display* server = nullptr);
};

}  // namespace Lumo
