#pragma once

#include "peers/QtPeer.h"

namespace Lumo {

// A window the library paints (a panel, the status bar): a plain child widget.
class TQtCustomPeer : public TQtPeer {
 public:
  TQtCustomPeer(const TQtPeerContext& context, TWinControl& control, TQtPeer* parent);
};

}  // namespace Lumo
