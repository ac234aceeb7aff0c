#pragma once

// Where the Qt widgetset's key state comes from: a key source. As it starts, the widgetset
// makes the source of the platform that Qt runs on: the X session's keyboard on X11
// (xcb); elsewhere, or when the X server lacks what it needs, the keyboard LEDs together
// with the program's own key events. A program or a test chooses another with
// TQtWidgetset::SetKeySourceFactory (the source of a platform) or TQtWidgetset::SetKeySource
// (this source from now on). This header includes no Qt header.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <lumo/LockKeys.h>

namespace Lumo {

// A source of the keyboard's state. It keeps its state current from events of its own,
// so that reading it on the bar's key tick costs no system call. The widgetset reads it
// after every event that reaches the application (a socket notifier's, a timer's, posted
// work), before its loop sleeps: a source whose state changes in such an event has
// nothing to tell. GUI thread only.
class IKeySource {
 public:
  virtual ~IKeySource() = default;

  // The state of a virtual key: 0x0001 toggled, 0x8000 held down (the sign bit).
  virtual std::int16_t KeyState(int virtualKey) const = 0;
  // The lock keys whose state the source has for the whole session, not only from the
  // key events that reached this program; none for a source that has only those.
  virtual TLockKeys KnownKeys() const = 0;

  // For a source that cannot see every change as it happens: called before the key state
  // is read, so that the source can read it again when its reading is older than
  // RefreshInterval. Nothing by default.
  virtual void Refresh() {}
  // How often, in milliseconds, Poll reads the state while nothing else wakes the program
  // (0, the default: never, every change comes as an event), and the read itself.
  virtual unsigned RefreshInterval() const { return 0; }
  virtual void Poll() {}

  // For a source that reads the keyboard LEDs: reads them under folder from now on (an
  // empty folder reads none). Nothing by default.
  virtual void SetLedFolder(std::string) {}
};

// What the widgetset hands the factory of a key source.
struct TKeySourceContext {
  // Where the keyboard LEDs are read (TQtWidgetset::SetKeyboardLedFolder), for a source
  // that reads them.
  std::string LedFolder;
  // Hands an exception that left the source's own event handling to the widgetset's
  // handler (TQtWidgetset::SetExceptionHandler).
  std::function<void(std::exception_ptr)> Errors;
};

// Makes a key source, or none when the system lacks what it needs; the next factory for
// the platform is tried then.
using TKeySourceFactory = std::function<std::unique_ptr<IKeySource>(const TKeySourceContext&)>;

}  // namespace Lumo
