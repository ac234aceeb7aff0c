/*
 * Remembers which thread may use the library's objects, so that a call from another thread can be
 * detected and stopped. Claiming stores the caller's id, releasing puts the default id back, and
 * the check compares the caller with what is stored.
 */
#include <lumo/GuiThread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Lumo {

namespace {
// The GUI thread's id; a default id while there is none. Read from any thread.
std::atomic<std::thread::id> guiThread{};
}  // namespace

void ClaimGuiThread() {
  guiThread.store(std::this_thread::get_id(), std::memory_order_release);
}

void ReleaseGuiThread() {
  guiThread.store(std::thread::id(), std::memory_order_release);
}

bool OnGuiThread() {
  const std::thread::id owner = guiThread.load(std::memory_order_acquire);
  // With no owner stored, calls from every thread pass, before a claim as well as after a release.
  return owner == std::thread::id() || owner == std::this_thread::get_id();
}

void GuiThreadViolated(const char* function, const char* file, int line) {
  std::fprintf(stderr,
               "Lumo: %s called from a thread other than the GUI thread (%s:%d). The library's "
               "objects belong to the thread that set up the widgetset; hand the work to it with "
               "Widgetset().Post.\n",
               function, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace Lumo
