#include "accessibility/QtGraphicAccessible.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <lumo/Controls.h>
#include "accessibility/QtAccessibleWindows.h"
#include "accessibility/QtHostAccessible.h"
#include "core/QtAccessibleRole.h"
#include "core/QtGeometry.h"
#include "core/QtText.h"

namespace Lumo {

TQtGraphicAccessible::TQtGraphicAccessible(QWidget* area, const TControl& control)
    // The reference only watches the control, which it never changes.
    : area_(area), control_(const_cast<TControl*>(&control)) {}

const IQtPaintedWindow* TQtGraphicAccessible::Area() const {
  return dynamic_cast<const IQtPaintedWindow*>(area_.data());
}

// Null once the area or the control is gone, and also when the control now has another parent,
// because its coordinates would then be read against the wrong widget. A non-null result therefore
// also means that area_ and Area() can be used without a check.
const TControl* TQtGraphicAccessible::Control() const {
  const IQtPaintedWindow* area = Area();
  if (area == nullptr || !control_) return nullptr;
  const auto* control = static_cast<const TControl*>(control_.Get());
  return control->GetParent() == &area->ShownControl() ? control : nullptr;
}

bool TQtGraphicAccessible::isValid() const {
  return Control() != nullptr;
}

QWindow* TQtGraphicAccessible::window() const {
  return area_ != nullptr ? area_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TQtGraphicAccessible::parent() const {
  if (area_ == nullptr) return nullptr;
  // A hosted window's children are its host's.
  QWidget* parent = IsHostedWindow(*area_) ? area_->parentWidget() : area_.data();
  return QAccessible::queryAccessibleInterface(parent);
}

QString TQtGraphicAccessible::text(QAccessible::Text t) const {
  const TControl* control = Control();
  if (control == nullptr) return {};
  switch (t) {
    case QAccessible::Name:
      return ToQString(control->SpokenName());
    case QAccessible::Description:
      // The hint, where it is not the name already.
      return control->GetHint().str() == control->SpokenName() ? QString()
                                                               : ToQString(control->GetHint());
    default:
      return {};
  }
}

// The control's rectangle in the widget's coordinates. Call it only after Control() gave a
// control, as Area() is not checked here. With a client origin of (2, 20), a control at (10, 5)
// lies at (12, 25) in a widget showing the whole window, and at (10, 5) in one showing the client
// area.
QRect TQtGraphicAccessible::Place(const TControl& control) const {
  const IQtPaintedWindow* area = Area();
  // Children count from the client area, where a widget showing the whole window of its
  // control does not start.
  const TPoint origin = area->ShowsClientArea() ? TPoint{} : area->ShownControl().ClientOrigin();
  // The sum is made in 64 bits, so that a control placed near the limit of int cannot overflow
  // before Clamped narrows it.
  return {Clamped(std::int64_t{control.GetLeft()} + origin.X),
          Clamped(std::int64_t{control.GetTop()} + origin.Y), control.GetWidth(),
          control.GetHeight()};
}

QRect TQtGraphicAccessible::rect() const {
  const TControl* control = Control();
  if (control == nullptr) return {};
  const QRect place = Place(*control);
  return {area_->mapToGlobal(place.topLeft()), place.size()};
}

QAccessible::Role TQtGraphicAccessible::role() const {
  const TControl* control = Control();
  return control != nullptr ? QtAccessibleRole(control->AccessibleRole()) : QAccessible::NoRole;
}

QAccessible::State TQtGraphicAccessible::state() const {
  QAccessible::State state;
  const TControl* control = Control();
  if (control == nullptr) {
    state.invalid = true;
    return state;
  }
  // Both are asked, since a control can be showing in the model while the widget that paints it is
  // not on screen.
  if (!control->Showing() || !area_->isVisible()) state.invisible = true;
  if (!control->GetEnabled()) state.disabled = true;
  return state;
}

void* TQtGraphicAccessible::interface_cast(QAccessible::InterfaceType type) {
  // For a control that is gone role() gives NoRole, so the action interface is withheld then too.
  if (type == QAccessible::ActionInterface && role() == QAccessible::Button)
    return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QStringList TQtGraphicAccessible::actionNames() const {
  const TControl* control = Control();
  if (control == nullptr || role() != QAccessible::Button || !control->GetEnabled()) return {};
  return {pressAction()};
}

void TQtGraphicAccessible::doAction(const QString& actionName) {
  const TControl* control = Control();
  // actionNames() repeats the tests for role and enabled state, so a button disabled since the
  // client listed its actions ignores the request.
  if (control == nullptr || actionName != pressAction() || !actionNames().contains(actionName))
    return;
  // A click in the middle of the button, as the mouse gives it, posted so that what the
  // click opens (a dialog with a loop of its own) runs after the request is answered.
  const QPointF middle = QRectF(Place(*control)).center();
  const QPointF global = area_->mapToGlobal(middle);
  QCoreApplication::postEvent(
      area_, new QMouseEvent(QEvent::MouseButtonPress, middle, global, Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier));
  // Events of equal priority arrive in the order posted, so the press comes first. The release
  // names no button as still held, which is the state after it. Qt owns both events and drops them
  // if the widget is destroyed before they are delivered.
  QCoreApplication::postEvent(area_, new QMouseEvent(QEvent::MouseButtonRelease, middle, global,
                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

}  // namespace Lumo
