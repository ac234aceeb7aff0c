#pragma once

#include <lumo/Standard.h>

#include <cstdint>
#include <exception>
#include <functional>

namespace Lumo {

class TForm;

// A help-topic number; 0 means none.
using THelpContext = std::int32_t;

// What controls, forms, menus and timers ask of the program's application object. They
// stand below it and do not include it: the application object registers itself here
// while it exists.
class IApplicationHooks {
 public:
  virtual ~IApplicationHooks() = default;

  // Shows an error that left an event handler; the program carries on.
  virtual void HandleException(const std::exception& error) = 0;
  // Shows the help topic context; true when a help file is named.
  virtual bool HelpContext(THelpContext context) = 0;
  // The form whose closing ends the program; null before the first is made.
  virtual TForm* MainForm() const = 0;
  // Ends the message loop.
  virtual void Terminate() = 0;
  // Whether Terminate was called.
  virtual bool Terminated() const = 0;
};

// The application object while one exists; null otherwise.
IApplicationHooks* ApplicationHooks();
// Called by the application object as it comes and goes.
void SetApplicationHooks(IApplicationHooks* hooks);

// Runs code for something the user did (a click, a key, a menu command). An exception
// leaving it goes to the application object's HandleException and no further; without an
// application it passes on.
void RunEvent(const std::function<void()>& code);

}  // namespace Lumo
