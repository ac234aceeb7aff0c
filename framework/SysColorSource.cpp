#include "SysColorSource.h"

#include <atomic>

namespace Lumo {

namespace {
// Set on the GUI thread with the widgetset; read wherever colours are resolved.
std::atomic<TSysColorSource> current{nullptr};
}  // namespace

TSysColorSource SysColorSource() {
  return current.load(std::memory_order_acquire);
}

void SetSysColorSource(TSysColorSource source) {
  current.store(source, std::memory_order_release);
}

}  // namespace Lumo
