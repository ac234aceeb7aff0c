#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPointer>
#include <QWidget>

#include <lumo/Component.h>

namespace Lumo {

class TControl;
class IQtPaintedWindow;

// What a graphic control (a label, a speed button) says to assistive technology. It has
// no widget: it stands at its place on the painted window of its parent, which lists
// it. It is what the control says it is, named as it says; a push button can be
// pressed, as a click on it would.
//
// It refers to its control only while the parent's control still holds it, and to its
// window only while that window lives: otherwise it is no longer valid.
class TQtGraphicAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // area is the painted window (IQtPaintedWindow) of control's parent.
  TQtGraphicAccessible(QWidget* area, const TControl& control);

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleActionInterface: a push button's press.
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // The control while it still stands on the window's control; null otherwise.
  const TControl* Control() const;
  const IQtPaintedWindow* Area() const;
  // The control's place in the window's widget.
  QRect Place(const TControl& control) const;

  QPointer<QWidget> area_;
  TComponentRef control_;  // reads null once the control is destroyed
};

}  // namespace Lumo
