/*
 * Picks the accessible interface for a widget by testing what it is, and gives null for the rest
 * so that Qt asks its other factories.
 */
#include "accessibility/QtAccessibleFactory.h"

#include <QWidget>

#include "accessibility/QtAccessibleWindows.h"
#include "accessibility/QtFormAccessible.h"
#include "accessibility/QtHostAccessible.h"
#include "accessibility/QtPaintedAccessible.h"

namespace Lumo {

QAccessibleInterface* LumoAccessibleInterface(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (dynamic_cast<IQtPaintedWindow*>(widget) != nullptr) return new TQtPaintedAccessible(widget);
  if (dynamic_cast<IQtFormWindow*>(widget) != nullptr) return new TQtFormAccessible(widget);
  // Tested last, so a painted or form window is never taken for a host.
  if (HostedWindowIn(*widget) != nullptr) return new TQtHostAccessible(widget);
  return nullptr;
}

}  // namespace Lumo
