#pragma once

// The library's objects belong to one thread, the GUI thread: the one that set up the
// widgetset. Components, controls, timers and their properties are made, changed and
// destroyed there only; another thread hands its work over with Widgetset().Post.
//
// In debug builds (NDEBUG not defined) the library's entry points that change an object
// check the calling thread and stop the program at once with a message naming the call,
// which is how such a mistake shows before it becomes a race with painting. Release builds
// check nothing.

#include <source_location>

namespace Lumo {

// Makes the calling thread the GUI thread; called by SetWidgetset. After Release, while no
// widgetset is set up, every thread counts as the GUI thread.
void ClaimGuiThread();
void ReleaseGuiThread();
// True on the GUI thread, and on any thread while there is none.
bool OnGuiThread();
// Stops the program with a message naming where: a call of the library on another
// thread than the GUI thread.
[[noreturn]] void GuiThreadViolated(const std::source_location& where);

}  // namespace Lumo

// Put first in a function that changes a library object.
#ifdef NDEBUG
#define LUMO_ASSERT_GUI_THREAD() static_cast<void>(0)
#else
#define LUMO_ASSERT_GUI_THREAD()                \
  (::Lumo::OnGuiThread() ? static_cast<void>(0) \
                         : ::Lumo::GuiThreadViolated(std::source_location::current()))
#endif
