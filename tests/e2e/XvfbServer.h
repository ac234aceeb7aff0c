#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace LumoE2E {

// The X displays the tests' servers may take, from First to Last.
struct TDisplayRange {
  int First;
  int Last;
  friend bool operator==(const TDisplayRange&, const TDisplayRange&) = default;
};

// The range a value of LUMO_TEST_DISPLAYS gives, written FIRST-LAST ("90-189"); :90 to
// :189 when value is null or empty. std::runtime_error, naming the variable and the value,
// for anything else, and for a first display above the last.
TDisplayRange ParseDisplayRange(const char* value);

// An Xvfb server of the test's own on the first free display of the range that
// LUMO_TEST_DISPLAYS sets (:90 to :189 by default), with a connection to it, so that
// suites that run side by side on one machine can keep to ranges of their own. The
// destructor closes the connection and stops the server.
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
