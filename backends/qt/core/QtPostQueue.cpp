#include "core/QtPostQueue.h"

#include <QCoreApplication>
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
    wake = std::move(wake_);
  }
  // Qt's event queue is safe to post to from any thread; it takes the event.
  if (wake) QCoreApplication::postEvent(this, wake.release());
}

bool TQtPostQueue::event(QEvent* event) {
  if (event->type() != WakeType()) return QObject::event(event);
  std::vector<std::function<void()>> work;
  auto next = std::make_unique<QEvent>(WakeType());  // on the GUI thread, for the next post
  {
    const std::lock_guard lock(mutex_);
    work.swap(waiting_);
    wake_ = std::move(next);
  }
  for (const std::function<void()>& piece : work) run_(piece);
  return true;
}

}  // namespace Lumo
