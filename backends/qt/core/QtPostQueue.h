#pragma once

#include <QEvent>
#include <QObject>
#include <QTimerEvent>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace Lumo {

// Work handed to the GUI thread from any thread (TQtWidgetset::Post). The work waits in a
// queue of its own under a mutex; one Qt event wakes the GUI thread, which then runs, in
// order, the work that waited when the wake came, so that a worker that reports progress
// fast does not flood Qt's event queue. What came later waits for the next batch, which a
// zero timer starts once Qt's loop has run its events, paints, input and due timers. At
// most one wake event is on its way at a time. Work that still waits when the queue is
// destroyed is dropped; the widgetset is not destroyed while its queue runs (see
// TQtWidgetset::Shared).
//
// The wake event is made on the GUI thread, ahead of the post that sends it: a worker only
// hands it to Qt. Qt's queue is thread-safe, but its locks are out of sight of the thread
// sanitizer, and an event a worker had allocated would read there as a race with the
// application's event filters.
class TQtPostQueue : public QObject {
 public:
  // run runs one piece of work on the GUI thread, handling what it throws.
  explicit TQtPostQueue(std::function<void(const std::function<void()>&)> run);

  // Any thread.
  void Post(std::function<void()> work);

 protected:
  bool event(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  static QEvent::Type WakeType();
  // Runs, in order, the work that waits now.
  void RunBatch();

  std::function<void(const std::function<void()>&)> run_;
  std::mutex mutex_;
  std::deque<std::function<void()>> waiting_;  // under mutex_
  // How many pieces were ever posted and taken to run (under mutex_): a wake runs the
  // pieces up to the count posted when it came.
  std::uint64_t posted_ = 0;
  std::uint64_t taken_ = 0;
  std::unique_ptr<QEvent> wake_;  // under mutex_: null while it is on its way
  // GUI thread only: the wake on its way came while a batch ran, and the zero timer that
  // runs the next batch in its place (0 while none runs).
  bool deferred_ = false;
  int later_ = 0;
};

}  // namespace Lumo
