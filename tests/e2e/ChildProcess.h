#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace LumoE2E {

// A program started in a process group of its own, so that stopping it also stops
// whatever it started. The destructor stops the group and reaps the program; the
// program also gets SIGTERM when the test program dies first. Whatever the program
// started that left its group, found by a mark in the environment that its processes
// inherit, is stopped as well, and fails the test.
class TChildProcess {
 public:
  // Starts argv[0] (looked up in PATH) with the test's environment plus the given
  // NAME=value entries, which replace variables of the same name.
  TChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;
  ~TChildProcess();

  pid_t Pid() const { return pid_; }
  // True while the program has not exited.
  bool Running();
  // Waits up to timeoutMs for the program to exit; its exit code, or -1 when it is still
  // running (it is then stopped) or died of a signal.
  int Wait(int timeoutMs);
  // Sends SIGTERM to the group, then SIGKILL after a grace period, and reaps the program;
  // then stops what escaped the group.
  void Stop();

  // The command lines of the processes that Stop found outside the group.
  std::vector<std::string> Escaped;

 private:
  std::string marker_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
};

// env with what makes a program of the sanitizer build check for leaks when it exits,
// ignoring what the system's libraries are known to leak (lsan.supp).
std::vector<std::string> WithLeakChecks(std::vector<std::string> env);

// Runs a program to completion and returns its exit code (-1 when it did not finish
// within timeoutMs or died of a signal).
int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               int timeoutMs = 10000);

}  // namespace LumoE2E
