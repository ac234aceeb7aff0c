#include "keys/X11KeySource.h"

namespace Lumo {

std::unique_ptr<TX11KeySource> TX11KeySource::Open(TKeySourceErrors errors) {
  std::unique_ptr<TX11KeyState> state = TX11KeyState::Open();
  if (state == nullptr) return nullptr;
  return std::unique_ptr<TX11KeySource>(new TX11KeySource(std::move(state), std::move(errors)));
}

TX11KeySource::TX11KeySource(std::unique_ptr<TX11KeyState> state, TKeySourceErrors errors)
    : state_(std::move(state)),
      notifier_(state_->Fd(), QSocketNotifier::Read),
      errors_(std::move(errors)) {
  QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] {
    try {
      state_->Dispatch();
    } catch (...) {
      if (errors_) errors_(std::current_exception());
    }
  });
  // Events read while the connection was set up wait in its queue, not on the socket.
  state_->Dispatch();
}

}  // namespace Lumo
