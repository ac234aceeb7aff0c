#pragma once

#include <lumo/Standard.h>

#include <unordered_map>

namespace Lumo {

class TWinControl;

// The native peers of a widgetset that exist, by the control each stands for. Peers join
// when they are made and leave when they go; finding a control's peer, joining and
// leaving take constant time, so that showing and destroying a form of many controls is
// linear.
template <class Peer>
class TPeerRegistry {
 public:
  // Registers peer as control's, in place of any peer registered before.
  void Add(const TWinControl& control, Peer& peer) { peers_[&control] = &peer; }
  // Takes out the peer if it is the one registered for control.
  void Remove(const TWinControl& control, const Peer& peer) {
    const auto it = peers_.find(&control);
    if (it != peers_.end() && it->second == &peer) peers_.erase(it);
  }
  // The control's peer, or null when it has no window.
  Peer* Find(const TWinControl& control) const {
    const auto it = peers_.find(&control);
    return it == peers_.end() ? nullptr : it->second;
  }
  // Calls fn(peer) for each peer, in no particular order.
  template <class F>
  void ForEach(F&& fn) const {
    for (const auto& [control, peer] : peers_) fn(*peer);
  }

 private:
  std::unordered_map<const TWinControl*, Peer*> peers_;
};

}  // namespace Lumo
