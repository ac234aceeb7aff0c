#pragma once

#include <memory>

#include "ChildProcess.h"
#include "XvfbServer.h"

namespace LumoE2E {

// Openbox on a test's X server, so that a program's windows are framed, focused,
// maximised and closed as on a desktop. The constructor returns once the window manager
// has taken the screen; the destructor stops it.
class TWindowManager {
 public:
  explicit TWindowManager(const TXvfbServer& server);
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;
  ~TWindowManager() = default;

  pid_t Pid() const { return process_->Pid(); }

 private:
  std::unique_ptr<TChildProcess> process_;
};

}  // namespace LumoE2E
