#pragma once

#include <QSocketNotifier>
#include <memory>

#include "X11KeyState.h"
#include "keys/KeySource.h"

namespace Lumo {

// The key source on X11: the whole session's keyboard as the X server sees it, kept
// current from the events of a connection of its own, which Qt's loop watches.
class TX11KeySource final : public IKeySource {
 public:
  // Null when there is no X server or it lacks the keyboard extension.
  static std::unique_ptr<TX11KeySource> Open(TKeySourceErrors errors);

  std::int16_t KeyState(int virtualKey) const override { return state_->KeyState(virtualKey); }
  bool SessionWide() const override { return true; }

 private:
  TX11KeySource(std::unique_ptr<TX11KeyState> state, TKeySourceErrors errors);

  std::unique_ptr<TX11KeyState> state_;
  QSocketNotifier notifier_;
  TKeySourceErrors errors_;
};

}  // namespace Lumo
