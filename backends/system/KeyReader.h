#pragma once

#include <cstdint>

#include <lumo/LockKeys.h>

namespace Lumo {

// A reader of the keyboard's state that keeps it current from the events on one file
// descriptor of its own: a GUI watches Fd and calls Dispatch when it is readable, and
// reads the state at any time without a system call. The X session's keyboard is one
// (X11KeyState.h).
class IKeyReader {
 public:
  virtual ~IKeyReader() = default;

  // The file descriptor to watch for readable events.
  virtual int Fd() const = 0;
  // Reads every event waiting and updates the state.
  virtual void Dispatch() = 0;
  // The state of a virtual key: 0x0001 toggled, 0x8000 held down (the sign bit).
  virtual std::int16_t KeyState(int virtualKey) const = 0;
  // The lock keys whose state the reader follows: those its device has.
  virtual TLockKeys KnownKeys() const = 0;
};

}  // namespace Lumo
