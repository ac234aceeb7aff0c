/*
 * Passes a caught exception to the handler or standard error, and runs the one-shot callback after
 * the outermost Run.
 */
#include "core/QtExceptionGuard.h"

#include <iostream>

#include <lumo/Exceptions.h>

namespace Lumo {

namespace {

void WriteException(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    std::cerr << e.ClassName() << ": " << e.Message() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "Error: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "Error: an unknown exception\n";
  }
}

}  // namespace

void TQtExceptionGuard::Handle(std::exception_ptr error) noexcept {
  try {
    if (handler_)
      handler_(error);
    else
      WriteException(error);
  } catch (...) {
    WriteException(std::current_exception());
  }
}

void TQtExceptionGuard::Done() noexcept {
  const std::function<void()> done = std::move(whenDone_);
  // Moving leaves whenDone_ unspecified, and the Run below tests it again on its way out: still
  // set, it would call Done recursively.
  whenDone_ = nullptr;
  Run(done);
}

}  // namespace Lumo
