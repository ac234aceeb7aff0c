#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace Lumo {

// Where the Qt widgetset's key state comes from: one source per platform. On X11 the X
// connection's events give the whole session's keyboard; elsewhere the keyboard LEDs
// give the lock keys' toggles where they can be read; the program's own key events
// give what neither knows. Each source keeps its state current from events and timers
// of its own, so that reading it on the bar's 10 ms tick costs no system call.
class IKeySource {
 public:
  virtual ~IKeySource() = default;

  // The state of a virtual key: 0x0001 toggled, 0x8000 held down (the sign bit).
  virtual std::int16_t KeyState(int virtualKey) const = 0;
  // True when the lock keys' toggles are the whole session's, not only what reached this
  // program.
  virtual bool SessionWide() const = 0;
  // Reads the keyboard LEDs under folder from now on (an empty folder reads none); nothing
  // for a source that does not read them.
  virtual void SetLedFolder(std::string) {}
};

// Hands an exception that left a source's event handling to the widgetset.
using TKeySourceErrors = std::function<void(std::exception_ptr)>;

}  // namespace Lumo
