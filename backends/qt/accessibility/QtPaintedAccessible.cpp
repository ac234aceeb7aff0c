/*
 * Presents a painted window and the controls on it as one accessible node with children. Windowed
 * children answer through their own widgets, while graphic ones, having no widget, get interfaces
 * made on first need and remembered by Qt's id. Each child request rebuilds the list from the
 * control's present state and drops the interfaces of graphic controls that have left.
 */
#include "accessibility/QtPaintedAccessible.h"

#include <algorithm>
#include <unordered_set>

#include <lumo/Controls.h>
#include "accessibility/QtAccessibleWindows.h"
#include "accessibility/QtGraphicAccessible.h"
#include "accessibility/QtHostAccessible.h"
#include "core/QtAccessibleRole.h"
#include "core/QtText.h"

namespace Lumo {

TQtPaintedAccessible::TQtPaintedAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

TQtPaintedAccessible::~TQtPaintedAccessible() {
  if (graphics_ == nullptr) return;
  // Graphic children have no QObject whose end would make Qt drop their interfaces, so they are
  // deleted here by id.
  for (const auto& [control, id] : *graphics_) QAccessible::deleteAccessibleInterface(id);
}

const IQtPaintedWindow* TQtPaintedAccessible::Painted() const {
  return dynamic_cast<const IQtPaintedWindow*>(widget());
}

QAccessible::Role TQtPaintedAccessible::role() const {
  const IQtPaintedWindow* area = Painted();
  if (area == nullptr || area->ShowsClientArea()) return QAccessible::Client;
  return QtAccessibleRole(area->ShownControl().AccessibleRole());
}

QString TQtPaintedAccessible::text(QAccessible::Text t) const {
  const IQtPaintedWindow* area = Painted();
  if (t != QAccessible::Name || area == nullptr) return QAccessibleWidget::text(t);
  if (area->ShowsClientArea()) return {};
  return ToQString(area->ShownControl().SpokenName());
}

QAccessibleInterface* TQtPaintedAccessible::parent() const {
  QWidget* up = widget()->parentWidget();
  // A host lists the hosted window's children as its own, so their parent must be the host too;
  // otherwise walking up and down the tree would disagree.
  if (up != nullptr && IsHostedWindow(*up))
    return QAccessible::queryAccessibleInterface(up->parentWidget());
  return QAccessibleWidget::parent();
}

std::vector<QAccessibleInterface*> TQtPaintedAccessible::Children() const {
  std::vector<QAccessibleInterface*> children;
  const IQtPaintedWindow* area = Painted();
  if (area == nullptr) return children;
  const TWinControl& control = area->ShownControl();
  std::vector<const TControl*> shown;
  std::unordered_set<const TControl*> held;
  for (int i = 0; i < control.ControlCount(); ++i) {
    // Hidden children count as held, so hiding a graphic control keeps its interface and id for
    // when it is shown again.
    held.insert(control.Controls(i));
    if (control.Controls(i)->GetVisible()) shown.push_back(control.Controls(i));
  }
  // A graphic child taken away, or destroyed, takes its interface along.
  if (graphics_ != nullptr) {
    std::erase_if(*graphics_, [&](const auto& entry) {
      // The key may point to a destroyed control: it is only compared as an address, never
      // followed.
      if (held.count(entry.first) != 0) return false;
      QAccessible::deleteAccessibleInterface(entry.second);
      return true;
    });
  }
  std::stable_sort(shown.begin(), shown.end(), [](const TControl* a, const TControl* b) {
    // Tops are compared exactly: controls at (left 50, top 0), (0, 10) and (10, 0) read as 10, 50,
    // then the one at top 10. Equal places keep the control's own order.
    return a->GetTop() != b->GetTop() ? a->GetTop() < b->GetTop() : a->GetLeft() < b->GetLeft();
  });
  for (const TControl* c : shown) {
    QAccessibleInterface* iface = nullptr;
    if (auto* windowed = dynamic_cast<const TWinControl*>(c)) {
      // A windowed child without a widget yet is left out of the list.
      if (QWidget* widget = area->ChildWidget(*windowed))
        iface = QAccessible::queryAccessibleInterface(widget);
    } else {
      iface = GraphicChild(*c);
    }
    if (iface != nullptr) children.push_back(iface);
  }
  return children;
}

QAccessibleInterface* TQtPaintedAccessible::GraphicChild(const TControl& child) const {
  const IQtPaintedWindow* area = Painted();
  if (area == nullptr || child.GetParent() != &area->ShownControl() ||
      dynamic_cast<const TWinControl*>(&child) != nullptr)
    return nullptr;
  if (graphics_ == nullptr)
    graphics_ = std::make_unique<std::map<const TControl*, QAccessible::Id>>();
  auto it = graphics_->find(&child);
  // Reusing the registered interface keeps its address stable between calls, which indexOfChild
  // relies on.
  if (it != graphics_->end()) return QAccessible::accessibleInterface(it->second);
  auto* iface = new TQtGraphicAccessible(widget(), child);
  (*graphics_)[&child] = QAccessible::registerAccessibleInterface(iface);
  return iface;
}

int TQtPaintedAccessible::childCount() const {
  return static_cast<int>(Children().size());
}

QAccessibleInterface* TQtPaintedAccessible::child(int index) const {
  const std::vector<QAccessibleInterface*> children = Children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<std::size_t>(index)];
}

int TQtPaintedAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const std::vector<QAccessibleInterface*> children = Children();
  const auto it = std::find(children.begin(), children.end(), child);
  return it == children.end() ? -1 : static_cast<int>(it - children.begin());
}

QAccessibleInterface* TQtPaintedAccessible::childAt(int x, int y) const {
  // Rectangles are in screen coordinates, as x and y are; where children overlap, the first in
  // reading order wins.
  for (QAccessibleInterface* child : Children())
    if (child->isValid() && child->rect().contains(x, y)) return child;
  return nullptr;
}

}  // namespace Lumo
