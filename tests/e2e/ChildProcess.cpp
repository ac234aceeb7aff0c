#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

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

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

TChildProcess::TChildProcess(const std::vector<std::string>& argv,
                             const std::vector<std::string>& env) {
  std::vector<std::string> args = argv;
  std::vector<std::string> environment = MergedEnvironment(env);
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
  pid_ = -1;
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
