/*
 * Builds a peer on one paint widget, which fills all three widget arguments of Attach.
 */
#include "peers/QtCustomPeer.h"

namespace Lumo {

TQtCustomPeer::TQtCustomPeer(const TQtPeerContext& context, TWinControl& control, TQtPeer* parent)
    : TQtPeer(context, control, parent) {
  auto* widget = new TQtPaintWidget(*this, ParentArea(), false);
  Attach(widget, widget, widget, false);
}

}  // namespace Lumo
