#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Lumo {

// Ties a top-level window to the window it stands over as a dialog, without making it a
// child of it: each time it shows it is made transient for its owner, so that the window
// system keeps it above the owner and minimises and restores the two together. Where the
// window system does not, the two follow each other: when one is minimised or restored,
// the other is too, a little later, unless the window system has done it by then. Shown
// while its owner is minimised, the window shows minimised and comes back with it.
class TQtOwnedWindow : public QObject {
 public:
  explicit TQtOwnedWindow(QWidget& window);

  // The owner's top-level window; null for none.
  void SetOwner(QWidget* owner);
  // Ties the window to its owner before it shows (its native window is made for that),
  // and minimises it when the owner is minimised. True when it is to show minimised, in
  // which case it must not be activated, which would bring the owner back.
  bool PrepareShow();
  // Places the window centred over its owner's frame (over the screen without one),
  // kept inside the screen's work area.
  void CentreOverOwner();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Minimises or restores the one of the pair that did not change last like the other.
  void Follow();

  QPointer<QWidget> window_;
  QPointer<QWidget> owner_;
  bool ownerLeads_ = true;  // the owner's state changed last
};

}  // namespace Lumo
