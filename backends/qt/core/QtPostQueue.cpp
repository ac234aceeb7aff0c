#include "core/QtPostQueue.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <utility>

namespace Lumo {

TQtPostQueue::TQtPostQueue(std::function<void(const std::function<void()>&)> run)
    : run_(std::move(run)), wake_(std::make_unique<QEvent>(WakeType())) {}

QEvent::Type TQtPostQueue::WakeType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void TQtPostQueue::Post(std::function<void()> work) {
  std::unique_ptr<QEvent> wake;
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(work));
    ++posted_;
    wake = std::move(wake_);
  }
  // Qt's event queue is safe to post to from any thread; it takes the event.
  if (wake) QCoreApplication::postEvent(this, wake.release());
}

bool TQtPostQueue::event(QEvent* event) {
  if (event->type() != WakeType()) return QObject::event(event);
  // Qt delivers posted events ahead of timers: a wake posted while the last batch ran, the
  // next batch's, waits for a zero timer instead, which fires once Qt's loop has run its
  // events, paints and input, beside the timers that are due.
  if (deferred_) {
    deferred_ = false;
    later_ = startTimer(0);
    if (later_ != 0) return true;
  }
  RunBatch();
  return true;
}

void TQtPostQueue::timerEvent(QTimerEvent* event) {
  if (event->timerId() != later_) {
    QObject::timerEvent(event);
    return;
  }
  killTimer(later_);
  later_ = 0;
  RunBatch();
}

void TQtPostQueue::RunBatch() {
  // The wake that came is spent: a new one, made here on the GUI thread, waits for the
  // next post. This wake runs the work that waits now and no more: work posted while it
  // runs waits for the next batch, so that workers that post as fast as it runs cannot
  // starve the loop.
  std::uint64_t batchEnd = 0;
  {
    auto next = std::make_unique<QEvent>(WakeType());
    const std::lock_guard lock(mutex_);
    wake_ = std::move(next);
    batchEnd = posted_;
  }
  // Each piece is taken from the queue only when it runs, so that a nested loop inside one
  // (a modal box, ProcessMessages) runs the pieces after it in their order, not the ones
  // posted later first; the wake event is sent on ahead of a piece that others follow.
  for (;;) {
    std::function<void()> piece;
    std::unique_ptr<QEvent> wake;
    {
      const std::lock_guard lock(mutex_);
      if (taken_ >= batchEnd) {
        // A wake on its way now was posted while the batch ran.
        deferred_ = wake_ == nullptr;
        break;
      }
      piece = std::move(waiting_.front());
      waiting_.pop_front();
      ++taken_;
      if (!waiting_.empty()) wake = std::move(wake_);
    }
    if (wake) QCoreApplication::postEvent(this, wake.release());
    run_(piece);
  }
}

}  // namespace Lumo
