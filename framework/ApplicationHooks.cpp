/*
 * Keeps one shared hooks pointer and runs event code under it: a standard exception goes to the
 * hooks, or to the caller while none are set.
 */
#include <lumo/ApplicationHooks.h>

namespace Lumo {

namespace {
IApplicationHooks* current = nullptr;
}  // namespace

IApplicationHooks* ApplicationHooks() {
  return current;
}

void SetApplicationHooks(IApplicationHooks* hooks) {
  current = hooks;
}

void RunEvent(const std::function<void()>& code) {
  if (current == nullptr) {
    code();
    return;
  }
  try {
    code();
  } catch (const std::exception& e) {
    current->HandleException(e);
  }
}

}  // namespace Lumo
