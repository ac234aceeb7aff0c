#include "accessibility/QtAccessibility.h"

#include <QAccessible>

#include "accessibility/QtAccessibleFactory.h"

namespace Lumo {

// Qt asks its factories, the last installed first, for each object's interface.
TQtAccessibility::TQtAccessibility() {
  QAccessible::installFactory(&LumoAccessibleInterface);
}

TQtAccessibility::~TQtAccessibility() {
  QAccessible::removeFactory(&LumoAccessibleInterface);
}

}  // namespace Lumo
