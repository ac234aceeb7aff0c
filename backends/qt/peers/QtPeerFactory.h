#pragma once

#include <memory>

#include "core/QtPeerContext.h"
#include "peers/QtPeer.h"

namespace Lumo {

// The peer of control's kind, as a child of parent: a top-level window for a control
// without a parent (null), unless a widget of the program's hosts it.
std::unique_ptr<TQtPeer> MakeQtPeer(const TQtPeerContext& context, TWinControl& control,
                                    TQtPeer* parent);

}  // namespace Lumo
