/*
 * Ties the library's widgets into Qt's accessibility framework. While a TQtAccessibility object
 * lives, its factory supplies the interfaces for painted widgets and form windows, and two
 * functions announce changed names, doing nothing while accessibility is inactive. Announcing a
 * painted child depends on that factory, because the child is looked up through the interface made
 * for its area.
 */
#include "QtAccessibility.h"

#include "QtFormAccessible.h"
#include "QtFormPeer.h"
#include "QtPaintedAccessible.h"
#include "QtPeer.h"

namespace Lumo {

namespace {

// Qt asks its factories, the last installed first, for each object's interface.
QAccessibleInterface* LumoInterfaces(const QString&, QObject* object) {
  if (auto* painted = dynamic_cast<TQtPaintWidget*>(object))
    return new TQtPaintedAccessible(painted);
  if (auto* window = dynamic_cast<TQtFormWindow*>(object)) return new TQtFormAccessible(window);
  // Null passes the object on to the factories installed earlier, so other widgets keep the
  // interfaces they would have had anyway.
  return nullptr;
}

}  // namespace

TQtAccessibility::TQtAccessibility() {
  QAccessible::installFactory(&LumoInterfaces);
}

TQtAccessibility::~TQtAccessibility() {
  // Qt identifies a factory by its function pointer, so this must be the one that was installed.
  QAccessible::removeFactory(&LumoInterfaces);
}

QAccessible::Role QtAccessibleRole(TAccessibleRole role) {
  switch (role) {
    case TAccessibleRole::Client:
      return QAccessible::Client;
    case TAccessibleRole::Window:
      return QAccessible::Window;
    case TAccessibleRole::Dialog:
      return QAccessible::Dialog;
    case TAccessibleRole::Grouping:
      return QAccessible::Grouping;
    case TAccessibleRole::StatusBar:
      return QAccessible::StatusBar;
    case TAccessibleRole::Text:
      return QAccessible::StaticText;
    case TAccessibleRole::PushButton:
      return QAccessible::Button;
  }
  // Reached only by a value that no case names, such as one cast from an integer.
  return QAccessible::Client;
}

void AnnounceNameChanged(QWidget* widget) {
  if (widget == nullptr || !QAccessible::isActive()) return;
  QAccessibleEvent event(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void AnnounceChildNameChanged(QWidget* area, const TControl& child) {
  if (area == nullptr || !QAccessible::isActive()) return;
  // The event must carry the child's own interface, not the area's; without a painted area or a
  // matching child, nothing is announced.
  auto* painted = dynamic_cast<TQtPaintedAccessible*>(QAccessible::queryAccessibleInterface(area));
  QAccessibleInterface* iface = painted != nullptr ? painted->GraphicChild(child) : nullptr;
  if (iface == nullptr) return;
  QAccessibleEvent event(iface, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

}  // namespace Lumo
