#include <lumo/Widgetset.h>

#include <lumo/Exceptions.h>

namespace Lumo {

namespace {
IWidgetset* current = nullptr;
}

IWidgetset& Widgetset() {
  if (current == nullptr) throw EInvalidOperation("No widgetset has been set up");
  return *current;
}

void SetWidgetset(IWidgetset* widgetset) {
  current = widgetset;
}

}  // namespace Lumo
