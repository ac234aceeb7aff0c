#pragma once

#include <QAccessibleWidget>
#include <vector>

namespace Lumo {

// What a form's top-level window says to assistive technology: a frame, or a dialog
// for a form with a dialog's border, named by its title, which is the form's caption.
// Its children are the widgets it shows: the menu bar when there is one, and the client
// area.
class TQtFormAccessible : public QAccessibleWidget {
 public:
  // window is a form's window (IQtFormWindow).
  explicit TQtFormAccessible(QWidget* window);

  QAccessible::Role role() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

 private:
  std::vector<QAccessibleInterface*> Children() const;
};

}  // namespace Lumo
