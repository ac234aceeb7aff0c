/*
 * Chooses the concrete peer class for a new window: without a parent peer the choice lies between
 * a hosted and a form peer, and with one the control's WindowKind decides.
 */
#include "peers/QtPeerFactory.h"

#include "peers/QtButtonPeer.h"
#include "peers/QtCustomPeer.h"
#include "peers/QtFormPeer.h"
#include "peers/QtHostedPeer.h"
#include "peers/QtRadioGroupPeer.h"
#include "peers/QtScrollBoxPeer.h"

namespace Lumo {

std::unique_ptr<TQtPeer> MakeQtPeer(const TQtPeerContext& context, TWinControl& control,
                                    TQtPeer* parent) {
  // The kind is not asked here: even a Button without a parent gets a hosted or form peer.
  if (parent == nullptr) {
    if (QWidget* host = TQtHostedPeer::HostOf(control))
      return std::make_unique<TQtHostedPeer>(context, control, *host);
    return std::make_unique<TQtFormPeer>(context, control);
  }
  switch (control.WindowKind()) {
    case TWindowKind::Button:
      return std::make_unique<TQtButtonPeer>(context, control, parent);
    case TWindowKind::RadioGroup:
      return std::make_unique<TQtRadioGroupPeer>(context, control, parent);
    case TWindowKind::ScrollBox:
      return std::make_unique<TQtScrollBoxPeer>(context, control, parent);
    // A form inside a parent is no top-level window, so it takes the custom peer.
    case TWindowKind::Form:
    case TWindowKind::Custom:
      break;
  }
  return std::make_unique<TQtCustomPeer>(context, control, parent);
}

}  // namespace Lumo
