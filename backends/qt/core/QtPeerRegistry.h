#pragma once

#include <cstddef>
#include <unordered_map>

namespace Lumo {

class TQtPeer;
class TWinControl;

// The Qt peers that exist, by the control each stands for. Peers join when they are
// made and leave when they go; finding a control's peer, joining and leaving take
// constant time, so that showing and destroying a form of many controls is linear.
class TQtPeerRegistry {
 public:
  void Add(const TWinControl& control, TQtPeer& peer) { peers_[&control] = &peer; }
  // Takes out the peer if it is the one registered for control.
  void Remove(const TWinControl& control, const TQtPeer& peer);
  // The control's peer, or null when it has no window.
  TQtPeer* Find(const TWinControl& control) const;

 private:
  std::unordered_map<const TWinControl*, TQtPeer*> peers_;
};

}  // namespace Lumo
