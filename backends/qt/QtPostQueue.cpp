#include "QtPostQueue.h"

#include <QCoreApplication>
#include <utility>

namespace Lumo {

TQtPostQueue::TQtPostQueue(std::function<void(const std::function<void()>&)> run)
    : run_(std::move(run)) {
  WakeType();  // registered here, on the GUI thread, before any worker asks
}

QEvent::Type TQtPostQueue::WakeType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void TQtPostQueue::Post(std::function<void()> work) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(work));
    wake = !std::exchange(wakePosted_, true);
  }
  // Qt's event queue is safe to post to from any thread; it takes the event.
  if (wake) QCoreApplication::postEvent(this, new QEvent(WakeType()));
}

bool TQtPostQueue::event(QEvent* event) {
  if (event->type() != WakeType()) return QObject::event(event);
  std::vector<std::function<void()>> work;
  {
    const std::lock_guard lock(mutex_);
    work.swap(waiting_);
    wakePosted_ = false;
  }
  for (const std::function<void()>& piece : work) run_(piece);
  return true;
}

}  // namespace Lumo
