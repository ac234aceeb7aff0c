#pragma once

#include <QSocketNotifier>
#include <memory>

#include <lumo/qt/KeySource.h>
#include "KeyReader.h"

namespace Lumo {

// The key source over a Qt-free reader that keeps the state from the events on one file
// descriptor (KeyReader.h): Qt's loop watches the descriptor, the reader dispatches what
// arrived, and an exception that leaves it goes to the widgetset's handler while the
// source carries on. A source of that kind is its reader and one call of WatchKeyReader.
class TFdKeySource final : public IKeySource {
 public:
  TFdKeySource(std::unique_ptr<IKeyReader> reader, const TKeySourceContext& context);

  std::int16_t KeyState(int virtualKey) const override { return reader_->KeyState(virtualKey); }
  TLockKeys KnownKeys() const override { return reader_->KnownKeys(); }

 private:
  void Dispatch();

  std::unique_ptr<IKeyReader> reader_;
  QSocketNotifier notifier_;
  std::function<void(std::exception_ptr)> errors_;
};

// The source over reader; none for a null reader (it found no system to read).
std::unique_ptr<IKeySource> WatchKeyReader(std::unique_ptr<IKeyReader> reader,
                                           const TKeySourceContext& context);

}  // namespace Lumo
