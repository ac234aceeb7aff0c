#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace Lumo {

// Where an exception goes that leaves the library's code inside a Qt event (a timer tick,
// a paint, a report of the window system): Qt cannot carry it, so it goes to the
// program's handler and the loop carries on. Without a handler the message is written
// to standard error.
class TQtExceptionGuard {
 public:
  void SetHandler(std::function<void(std::exception_ptr)> handler) {
    handler_ = std::move(handler);
  }

  // Runs fn and hands an exception that leaves it to the handler.
  template <class F>
  void Run(F&& fn) noexcept {
    ++running_;
    try {
      std::forward<F>(fn)();
    } catch (...) {
      Handle(std::current_exception());
    }
    if (--running_ == 0 && whenDone_) Done();
  }
  // True while Run runs, nested or not: the library's code stands on the stack.
  bool Running() const { return running_ > 0; }
  // Called once the outermost Run ends next; then forgotten.
  void WhenDone(std::function<void()> done) { whenDone_ = std::move(done); }
  // Hands error to the handler; an exception that leaves the handler is written out.
  void Handle(std::exception_ptr error) noexcept;

 private:
  void Done() noexcept;

  std::function<void(std::exception_ptr)> handler_;
  int running_ = 0;
  std::function<void()> whenDone_;
};

}  // namespace Lumo
