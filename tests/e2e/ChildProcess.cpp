#include "ChildProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

namespace LumoE2E {

namespace {

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* eq = std::strchr(*entry, '=');
    const std::string name(*entry, eq ? static_cast<size_t>(eq - *entry) : std::strlen(*entry));
    bool replaced = false;
    for (const auto& e : extra)
      replaced = replaced || e.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) result.emplace_back(*entry);
  }
  result.insert(result.end(), extra.begin(), extra.end());
  return result;
}

// The environment entry that marks every process a TChildProcess starts, and all that
// those start in turn, as this one's: unique to the test program and the child.
std::string Marker() {
  static int made = 0;
  return "LUMO_TEST_PROCESS=" + std::to_string(getpid()) + "." + std::to_string(++made);
}

// The processes whose environment holds entry, read from /proc.
std::vector<pid_t> ProcessesMarked(const std::string& entry) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (const dirent* d = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(d->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    std::ifstream in(std::string("/proc/") + d->d_name + "/environ", std::ios::binary);
    const std::string environment((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    for (std::size_t at = 0; at < environment.size();) {
      const std::size_t stop = std::min(environment.find('\0', at), environment.size());
      if (environment.compare(at, stop - at, entry) == 0) {
        found.push_back(static_cast<pid_t>(pid));
        break;
      }
      at = stop + 1;
    }
  }
  closedir(proc);
  return found;
}

std::string CommandOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string command((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::replace(command.begin(), command.end(), '\0', ' ');
  return command;
}

// What /proc says of a process: whether it still runs (not a zombie, not gone), its process
// group and its name.
struct TProcessState {
  bool Alive = false;
  pid_t Group = 0;
  std::string Name;
};

TProcessState StateOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TProcessState state;
  // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
  const std::size_t open = stat.find('('), close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size())
    return state;
  state.Name = stat.substr(open + 1, close - open - 1);
  const char code = stat[close + 2];
  long ppid = 0, group = 0;
  if (std::sscanf(stat.c_str() + close + 3, "%ld %ld", &ppid, &group) != 2) return state;
  state.Alive = code != 'Z' && code != 'X';
  state.Group = static_cast<pid_t>(group);
  return state;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

TChildProcess::TChildProcess(const std::vector<std::string>& argv,
                             const std::vector<std::string>& env)
    : marker_(Marker()) {
  std::vector<std::string> args = argv;
  std::vector<std::string> environment = MergedEnvironment(env);
  environment.push_back(marker_);
  auto argp = Pointers(args);
  auto envp = Pointers(environment);
  // The child reports a failed exec through this pipe, which closes by itself when the
  // exec succeeds.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) {
    close(report[0]);
    close(report[1]);
    throw std::runtime_error("cannot fork to start " + args.at(0));
  }
  if (pid_ == 0) {
    setpgid(0, 0);
    // A test program that is killed (by a test timeout, say) takes its servers along.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == parent) execvpe(argp[0], argp.data(), envp.data());
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  // Also set here, so that signalling the group cannot race the child's own setpgid.
  setpgid(pid_, pid_);
  close(report[1]);
  int error = 0;
  const ssize_t got = read(report[0], &error, sizeof error);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    waitpid(pid_, &status_, 0);
    pid_ = -1;
    throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(error));
  }
}

TChildProcess::~TChildProcess() {
  Stop();
}

bool TChildProcess::Running() {
  if (pid_ < 0 || exited_) return false;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
  return !exited_;
}

int TChildProcess::Wait(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (Running()) {
    Stop();
    return -1;
  }
  return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void TChildProcess::Stop() {
  if (pid_ < 0) return;
  // The group outlives its leader when the leader started others: signal it either way.
  kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (Running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(-pid_, SIGKILL);
  if (!exited_) {
    waitpid(pid_, &status_, 0);
    exited_ = true;
  }
  const pid_t group = pid_;
  pid_ = -1;
  // What is left of the group dies of the signal, which takes the kernel a moment. What
  // left the group (a daemon that detached itself, as dbus-launch's bus does) would outlive
  // the test: it is stopped too, and the test fails; so does a member that will not die.
  const auto dyingDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  std::vector<pid_t> reported;
  for (;;) {
    bool dying = false;
    for (const pid_t marked : ProcessesMarked(marker_)) {
      const TProcessState state = StateOf(marked);
      if (!state.Alive) continue;
      if (state.Group == group && std::chrono::steady_clock::now() < dyingDeadline) {
        dying = true;
        continue;
      }
      if (std::find(reported.begin(), reported.end(), marked) == reported.end()) {
        reported.push_back(marked);
        const std::string command = CommandOf(marked);
        Escaped.push_back(command.empty() ? state.Name : command);
        ADD_FAILURE() << "a process started by the test outlived it: " << Escaped.back() << " (pid "
                      << marked << ")";
      }
      kill(marked, SIGKILL);
    }
    if (!dying) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               int timeoutMs) {
  TChildProcess child(argv, env);
  return child.Wait(timeoutMs);
}

std::vector<std::string> WithLeakChecks(std::vector<std::string> env) {
  if (std::getenv("ASAN_OPTIONS") == nullptr) env.push_back("ASAN_OPTIONS=detect_leaks=1");
  env.push_back("LSAN_OPTIONS=suppressions=" LUMO_LSAN_SUPPRESSIONS);
  return env;
}

}  // namespace LumoE2E
