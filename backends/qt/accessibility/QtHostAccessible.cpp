/*
 * Lets a widget that hosts a painted window stand in for that window in the accessibility tree.
 * Role, name and children are looked up afresh on each request by searching the host's child
 * widgets, so nothing here has to be told when the hosted window comes or goes. The count, the
 * index lookups and the hit test share one merged child list, which keeps their answers
 * consistent.
 */
#include "accessibility/QtHostAccessible.h"

#include <QWidget>
#include <algorithm>

#include <lumo/Controls.h>
#include "accessibility/QtAccessibleWindows.h"
#include "core/QtAccessibleRole.h"
#include "core/QtText.h"

namespace Lumo {

namespace {

// The control that a hosted window shows; null for any other widget.
const TWinControl* HostedControl(const QWidget& widget) {
  const auto* painted = dynamic_cast<const IQtPaintedWindow*>(&widget);
  if (painted == nullptr || widget.isWindow() || widget.parentWidget() == nullptr ||
      painted->ShowsClientArea())
    return nullptr;
  const TWinControl& control = painted->ShownControl();
  // A control with a parent control belongs to that parent's window, so only a root control counts
  // as hosted.
  return control.GetParent() == nullptr ? &control : nullptr;
}

}  // namespace

bool IsHostedWindow(const QWidget& widget) {
  return HostedControl(widget) != nullptr;
}

QWidget* HostedWindowIn(const QWidget& host) {
  // Looks at direct children only, and the first match wins.
  for (QObject* child : host.children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && IsHostedWindow(*widget))
      return widget;
  return nullptr;
}

TQtHostAccessible::TQtHostAccessible(QWidget* host) : QAccessibleWidget(host) {}

QAccessible::Role TQtHostAccessible::role() const {
  const QWidget* hosted = HostedWindowIn(*widget());
  // HostedControl cannot be null here, since HostedWindowIn returns only widgets that passed that
  // same test.
  return hosted != nullptr ? QtAccessibleRole(HostedControl(*hosted)->AccessibleRole())
                           : QAccessibleWidget::role();
}

QString TQtHostAccessible::text(QAccessible::Text t) const {
  const QWidget* hosted = HostedWindowIn(*widget());
  if (t != QAccessible::Name || hosted == nullptr || !widget()->accessibleName().isEmpty())
    return QAccessibleWidget::text(t);
  return ToQString(HostedControl(*hosted)->SpokenName());
}

std::vector<QAccessibleInterface*> TQtHostAccessible::Children() const {
  std::vector<QAccessibleInterface*> children;
  QWidget* hosted = HostedWindowIn(*widget());
  // The hosted window's own children are listed in its place; the loop below skips the window
  // itself, or its content would appear a second time one level down.
  if (hosted != nullptr)
    if (QAccessibleInterface* control = QAccessible::queryAccessibleInterface(hosted))
      for (int i = 0; i < control->childCount(); ++i)
        if (QAccessibleInterface* child = control->child(i)) children.push_back(child);
  for (QObject* object : widget()->children()) {
    auto* other = qobject_cast<QWidget*>(object);
    // isHidden tells of the widget's own hiding, not an ancestor's, so the list stays filled while
    // the host itself is not on screen.
    if (other == nullptr || other == hosted || other->isWindow() || other->isHidden()) continue;
    if (QAccessibleInterface* child = QAccessible::queryAccessibleInterface(other))
      children.push_back(child);
  }
  // One row, read from the left: the program's widgets stand between the panels.
  std::stable_sort(children.begin(), children.end(),
                   [](QAccessibleInterface* a, QAccessibleInterface* b) {
                     // Panels at 0 and 200 with a program's widget at 120 read as panel, widget,
                     // panel. Equal left edges keep the hosted children first.
                     return a->rect().left() < b->rect().left();
                   });
  return children;
}

int TQtHostAccessible::childCount() const {
  return static_cast<int>(Children().size());
}

QAccessibleInterface* TQtHostAccessible::child(int index) const {
  const std::vector<QAccessibleInterface*> children = Children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<std::size_t>(index)];
}

int TQtHostAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const std::vector<QAccessibleInterface*> children = Children();
  // Compares addresses, which works because Qt hands out the same registered interface for an
  // object each time.
  const auto it = std::find(children.begin(), children.end(), child);
  return it == children.end() ? -1 : static_cast<int>(it - children.begin());
}

QAccessibleInterface* TQtHostAccessible::childAt(int x, int y) const {
  for (QAccessibleInterface* child : Children())
    if (child->isValid() && child->rect().contains(x, y)) return child;
  return nullptr;
}

}  // namespace Lumo
