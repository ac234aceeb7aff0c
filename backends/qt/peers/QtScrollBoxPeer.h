#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QSize>

#include "peers/QtPeer.h"

namespace Lumo {

// A scroll box's window: Qt's scroll area, whose content widget holds the children's
// widgets at the model's places and paints the box's graphic controls. The content is
// as large as the extent the model reports (SetScrollRange), and never smaller than the
// visible area, so that a scroll bar shows exactly where the controls reach past it.
class TQtScrollBoxPeer : public TQtPeer {
 public:
  TQtScrollBoxPeer(const TQtPeerContext& context, TWinControl& control, TQtPeer* parent);

  void SetScrollRange(int width, int height) override;

  QScrollArea* Area() const { return area_; }

 protected:
  bool FilterEvent(QObject* watched, QEvent* event) override;

 private:
  void SizeContent();

  QPointer<QScrollArea> area_;
  QPointer<QWidget> content_;
  QSize range_;
};

}  // namespace Lumo
