#include "keys/FdKeySource.h"

namespace Lumo {

TFdKeySource::TFdKeySource(std::unique_ptr<IKeyReader> reader, const TKeySourceContext& context)
    : reader_(std::move(reader)),
      notifier_(reader_->Fd(), QSocketNotifier::Read),
      errors_(context.Errors) {
  QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { Dispatch(); });
  // Events read while the reader was set up may wait in its queue, not on the descriptor.
  Dispatch();
}

void TFdKeySource::Dispatch() {
  try {
    reader_->Dispatch();
  } catch (...) {
    if (errors_) errors_(std::current_exception());
  }
}

std::unique_ptr<IKeySource> WatchKeyReader(std::unique_ptr<IKeyReader> reader,
                                           const TKeySourceContext& context) {
  if (reader == nullptr) return nullptr;
  return std::make_unique<TFdKeySource>(std::move(reader), context);
}

}  // namespace Lumo
