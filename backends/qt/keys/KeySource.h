#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace Lumo {

// Where the Qt widgetset's key state comes from: one source per platform. On X11 the X
// connection's events give the whole session's keyboard; elsewhere the keyboard LEDs
// give the lock keys' toggles where they can be read; the program's own key events
// give what neither knows. Each source keeps its state current from events of its own,
// so that reading it on the bar's key tick costs no system call, and wakes the program
// only when something changed.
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
  // Called before the key state is read: a source that cannot see every change as it
  // happens reads it again here when its reading is older than RefreshInterval.
  virtual void Refresh() {}
  // How often, in milliseconds, such a source must read while nothing else wakes the
  // program (0: never, every change comes as an event), and the read itself.
  virtual unsigned RefreshInterval() const { return 0; }
  virtual void Poll() {}
};

// Hands an exception that left a source's event handling to the widgetset.
using TKeySourceErrors = std::function<void(std::exception_ptr)>;

}  // namespace Lumo
