#include <lumo/Widgetset.h>

#include <atomic>

#include <lumo/Exceptions.h>
#include <lumo/GuiThread.h>

#include "SysColorSource.h"

namespace Lumo {

namespace {
// Set on the GUI thread; read from any thread that posts work.
std::atomic<IWidgetset*> current{nullptr};

TRGB SysColorOfWidgetset(int index) {
  return Widgetset().SysColor(index);
}
}  // namespace

IWidgetset& Widgetset() {
  IWidgetset* widgetset = current.load(std::memory_order_acquire);
  if (widgetset == nullptr) throw EInvalidOperation("No widgetset has been set up");
  return *widgetset;
}

void SetWidgetset(IWidgetset* widgetset) {
  if (widgetset != nullptr)
    ClaimGuiThread();
  else
    ReleaseGuiThread();
  current.store(widgetset, std::memory_order_release);
  SetSysColorSource(widgetset != nullptr ? &SysColorOfWidgetset : nullptr);
}

}  // namespace Lumo
