#pragma once

#include "core/QtExceptionGuard.h"
#include "core/QtPeerRegistry.h"

namespace Lumo {

// What every peer is handed when it is made: the registry it joins and leaves, through
// which it finds its children's peers, and the guard through which it runs the library's
// code from Qt's events. Both belong to the widgetset, which outlives its peers.
struct TQtPeerContext {
  TQtPeerRegistry& Peers;
  TQtExceptionGuard& Guard;
};

}  // namespace Lumo
