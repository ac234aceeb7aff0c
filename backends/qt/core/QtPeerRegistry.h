#pragma once

#include <lumo/PeerRegistry.h>

namespace Lumo {

class TQtPeer;

// The Qt peers that exist, by the control each stands for.
using TQtPeerRegistry = TPeerRegistry<TQtPeer>;

}  // namespace Lumo
