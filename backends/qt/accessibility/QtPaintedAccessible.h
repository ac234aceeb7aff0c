#pragma once

#include <QAccessibleWidget>
#include <map>
#include <memory>
#include <vector>

namespace Lumo {

class TControl;
class IQtPaintedWindow;

// What a window that the library paints says to assistive technology: a panel, the
// status bar and its panels, a form's client area, a scroll box's content. It is what
// its control says it is and is named as the control says, except a client area, which
// is a plain unnamed area inside its window. Its children are its control's visible
// children in reading order (top to bottom, then left to right): the windowed ones by
// their widgets, the graphic ones (labels, speed buttons) by interfaces of their own,
// made on first use and kept while they stand on the control and the window lives.
class TQtPaintedAccessible : public QAccessibleWidget {
 public:
  // widget is a painted window (IQtPaintedWindow).
  explicit TQtPaintedAccessible(QWidget* widget);
  ~TQtPaintedAccessible() override;
  TQtPaintedAccessible(const TQtPaintedAccessible&) = delete;
  TQtPaintedAccessible& operator=(const TQtPaintedAccessible&) = delete;

  QAccessible::Role role() const override;
  QString text(QAccessible::Text t) const override;
  // The widget's parent, or, for a child of a hosted window, the widget that hosts it,
  // which lists the window's children as its own.
  QAccessibleInterface* parent() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  // The interface of child, a graphic control standing on this window's control; null
  // when it stands elsewhere.
  QAccessibleInterface* GraphicChild(const TControl& child) const;

 private:
  const IQtPaintedWindow* Painted() const;
  std::vector<QAccessibleInterface*> Children() const;

  // The interfaces of the graphic children met so far, by control; made with the first,
  // since every panel's widget has an interface and few panels hold graphic controls.
  mutable std::unique_ptr<std::map<const TControl*, QAccessible::Id>> graphics_;
};

}  // namespace Lumo
