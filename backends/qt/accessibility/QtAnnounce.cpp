/*
 * Tells Qt that a name changed, for a widget or for a graphic control painted on one, and returns
 * before any interface is looked up while accessibility is inactive.
 */
#include "accessibility/QtAnnounce.h"

#include <QAccessible>
#include <QWidget>

#include "accessibility/QtPaintedAccessible.h"

namespace Lumo {

void AnnounceNameChanged(QWidget* widget) {
  if (widget == nullptr || !QAccessible::isActive()) return;
  QAccessibleEvent event(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void AnnounceChildNameChanged(QWidget* area, const TControl& child) {
  if (area == nullptr || !QAccessible::isActive()) return;
  auto* painted = dynamic_cast<TQtPaintedAccessible*>(QAccessible::queryAccessibleInterface(area));
  QAccessibleInterface* iface = painted != nullptr ? painted->GraphicChild(child) : nullptr;
  if (iface == nullptr) return;
  // The event carries the child's interface, since the widget would name the whole area.
  QAccessibleEvent event(iface, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

}  // namespace Lumo
