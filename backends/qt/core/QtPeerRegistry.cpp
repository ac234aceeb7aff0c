/*
 * Finds and removes peers by their control's address.
 */
#include "core/QtPeerRegistry.h"

namespace Lumo {

void TQtPeerRegistry::Remove(const TWinControl& control, const TQtPeer& peer) {
  const auto it = peers_.find(&control);
  // An entry that holds a different peer for this control stays.
  if (it != peers_.end() && it->second == &peer) peers_.erase(it);
}

TQtPeer* TQtPeerRegistry::Find(const TWinControl& control) const {
  const auto it = peers_.find(&control);
  return it == peers_.end() ? nullptr : it->second;
}

}  // namespace Lumo
