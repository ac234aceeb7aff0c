/*
 * Presents a form's window to Qt as a frame or dialog whose children are worked out afresh on each
 * request. Count, lookup by index and reverse lookup all go through Children(), so they agree as
 * long as the window's widgets stay as they are between the calls.
 */
#include "accessibility/QtFormAccessible.h"

#include <QWidget>
#include <algorithm>

#include <lumo/Controls.h>
#include "accessibility/QtAccessibleWindows.h"

namespace Lumo {

TQtFormAccessible::TQtFormAccessible(QWidget* window)
    : QAccessibleWidget(window, QAccessible::Window) {}

QAccessible::Role TQtFormAccessible::role() const {
  const auto* window = dynamic_cast<const IQtFormWindow*>(widget());
  // A control without a parent that is not a form still stands in a window of its own.
  if (window == nullptr || window->ShownControl().AccessibleRole() != TAccessibleRole::Dialog)
    return QAccessible::Window;
  return QAccessible::Dialog;
}

std::vector<QAccessibleInterface*> TQtFormAccessible::Children() const {
  std::vector<QAccessibleInterface*> children;
  const QWidget* window = widget();
  if (window == nullptr) return children;
  for (QObject* object : window->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    // Dialogs and other windows owned by this one are not part of its content. isHidden() is true
    // only for a child hidden itself, so the children stay listed while the form as a whole is not
    // yet shown.
    if (child == nullptr || child->isWindow() || child->isHidden()) continue;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child))
      children.push_back(iface);
  }
  return children;
}

int TQtFormAccessible::childCount() const {
  return static_cast<int>(Children().size());
}

QAccessibleInterface* TQtFormAccessible::child(int index) const {
  const std::vector<QAccessibleInterface*> children = Children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<std::size_t>(index)];
}

int TQtFormAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const std::vector<QAccessibleInterface*> children = Children();
  // Comparing pointers works because Qt caches the interface of an object and returns the same one
  // on each query.
  const auto it = std::find(children.begin(), children.end(), child);
  return it == children.end() ? -1 : static_cast<int>(it - children.begin());
}

}  // namespace Lumo
