#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace LumoE2E {

// An Xvfb server of the test's own on the first free display from :90 upwards, with a
// connection to it. The destructor closes the connection and stops the server.
class TXvfbServer {
 public:
  TXvfbServer();
  TXvfbServer(const TXvfbServer&) = delete;
  TXvfbServer& operator=(const TXvfbServer&) = delete;
  ~TXvfbServer();

  // The display name, such as ":90".
  const std::string& Name() const { return name_; }
  // "DISPLAY=:90", for a program's environment.
  std::string DisplayVariable() const { return "DISPLAY=" + name_; }
  Display* Connection() const { return display_; }
  pid_t Pid() const { return server_->Pid(); }

  // Runs a client such as xdotool or xmodmap on this display and waits for it; throws
  // when it fails.
  void Run(const std::vector<std::string>& argv) const;

 private:
  std::string name_;
  std::unique_ptr<TChildProcess> server_;
  Display* display_ = nullptr;
};

}  // namespace LumoE2E
