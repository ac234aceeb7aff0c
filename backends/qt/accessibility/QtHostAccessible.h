#pragma once

#include <QAccessibleWidget>
#include <vector>

class QWidget;

namespace Lumo {

// The painted window that stands inside a widget of the program's own rather than in a
// window of the library's (the bar inside a Lumo::QtStatusBar): the window of a control
// without a parent control. Null when widget is not one.
QWidget* HostedWindowIn(const QWidget& host);
// Whether widget is such a window.
bool IsHostedWindow(const QWidget& widget);

// What a widget of the program's own that hosts a painted window says to assistive
// technology: it speaks as the control it hosts (a status bar, named as the bar says,
// unless the program named the widget), and its children are that control's visible
// children beside the widget's own other children, left to right, so that the bar is one
// node of the tree, not one inside another.
class TQtHostAccessible : public QAccessibleWidget {
 public:
  // host hosts a painted window (HostedWindowIn).
  explicit TQtHostAccessible(QWidget* host);

  QAccessible::Role role() const override;
  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

 private:
  std::vector<QAccessibleInterface*> Children() const;
};

}  // namespace Lumo
