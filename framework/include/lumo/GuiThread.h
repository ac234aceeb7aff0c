#pragma once

#include <lumo/Standard.h>

// The library's objects belong to one thread, the GUI thread: the one that set up the
// widgetset. Components, controls, timers and their properties are made, changed and
// destroyed there only; another thread hands its work over with Widgetset().Post.
//
// In debug builds (NDEBUG not defined) the library's entry points that change an object
// check the calling thread and stop the program at once with a message naming the call,
// which is how such a mistake shows before it becomes a race with painting. Release builds
// check nothing.

#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

namespace Lumo {

// Makes the calling thread the GUI thread; called by SetWidgetset. After Release, while no
// widgetset is set up, every thread counts as the GUI thread.
void ClaimGuiThread();
void ReleaseGuiThread();
// True on the GUI thread, and on any thread while there is none.
bool OnGuiThread();
// Stops the program with a message naming the function, a call of the library on another
// thread than the GUI thread, and where it stands.
[[noreturn]] void GuiThreadViolated(const char* function, const char* file, int line);

}  // namespace Lumo

// The name of the function the macro stands in: in full where the standard library can
// tell it, its plain name otherwise.
#ifdef __cpp_lib_source_location
#define LUMO_FUNCTION_NAME std::source_location::current().function_name()
#else
#define LUMO_FUNCTION_NAME __func__
#endif

// Put first in a function that changes a library object.
#ifdef NDEBUG
#define LUMO_ASSERT_GUI_THREAD() static_cast<void>(0)
#else
#define LUMO_ASSERT_GUI_THREAD()                \
  (::Lumo::OnGuiThread() ? static_cast<void>(0) \
                         : ::Lumo::GuiThreadViolated(LUMO_FUNCTION_NAME, __FILE__, __LINE__))
#endif
