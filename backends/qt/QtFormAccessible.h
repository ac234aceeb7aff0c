#pragma once

#include <QAccessibleWidget>
#include <vector>

namespace Lumo {

class TQtFormWindow;

// What a form's top-level window says to assistive technology: a frame, or a dialog
// for a form with a dialog's border, named by its title, which is the form's caption.
// Its children are the widgets it shows: the menu bar when there is one, and the client
// area.
class TQtFormAccessible : public QAccessibleWidget {
 public:
  explicit TQtFormAccessible(TQtFormWindow* window);

  QAccessible::Role role() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

 private:
  std::vector<QAccessibleInterface*> Children() const;
};

}  // namespace Lumo
