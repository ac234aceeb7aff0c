#include "XvfbServer.h"

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace LumoE2E {

namespace {

constexpr TDisplayRange kDefaultDisplays{90, 189};

// A display number written in decimal digits alone, or nothing.
std::optional<int> DisplayNumber(std::string_view text) {
  int number = 0;
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The pid written in a display's lock file, 0 when there is none.
long LockOwner(long number) {
  std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
  long pid = 0;
  lock >> pid;
  return pid;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

TDisplayRange ParseDisplayRange(const char* value) {
  if (value == nullptr || *value == '\0') return kDefaultDisplays;
  const std::string_view text(value);
  const std::size_t dash = text.find('-');
  const std::optional<int> first = DisplayNumber(text.substr(0, dash));
  const std::optional<int> last =
      dash == std::string_view::npos ? std::nullopt : DisplayNumber(text.substr(dash + 1));
  if (!first || !last || *first > *last)
    throw std::runtime_error("LUMO_TEST_DISPLAYS is \"" + std::string(text) +
                             "\": it takes the X displays the tests may use as FIRST-LAST, "
                             "such as 90-189");
  return {*first, *last};
}

TXvfbServer::TXvfbServer() {
  const TDisplayRange displays = ParseDisplayRange(std::getenv("LUMO_TEST_DISPLAYS"));
  // A failed request (a window that went away, say) is the test's to check, not a
  // reason for Xlib to end the test program.
  XSetErrorHandler(IgnoreErrors);
  // A long, so that a range that ends at the largest int ends too.
  for (long number = displays.First; number <= displays.Last && display_ == nullptr; ++number) {
    // A display whose lock names a live process is taken; Xvfb itself replaces a stale
    // lock.
    const long owner = LockOwner(number);
    if (owner > 0 && (kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM)) continue;
    const std::string name = ":" + std::to_string(number);
    auto server = std::make_unique<TChildProcess>(std::vector<std::string>{
        "Xvfb", name, "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    // Start-up takes a fraction of a second; a display that another server took in the
    // meantime makes this one exit at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (server->Running() && std::chrono::steady_clock::now() < deadline) {
      if (LockOwner(number) == server->Pid()) {
        display_ = XOpenDisplay(name.c_str());
        if (display_ != nullptr) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (display_ != nullptr) {
      name_ = name;
      server_ = std::move(server);
    }
  }
  if (display_ == nullptr)
    throw std::runtime_error("cannot start Xvfb on any display :" + std::to_string(displays.First) +
                             "..:" + std::to_string(displays.Last) + " (LUMO_TEST_DISPLAYS)");
}

TXvfbServer::~TXvfbServer() {
  if (display_ != nullptr) XCloseDisplay(display_);
  server_.reset();
}

void TXvfbServer::Run(const std::vector<std::string>& argv) const {
  const int code = RunProgram(argv, {DisplayVariable()});
  if (code != 0) {
    std::string command;
    for (const auto& arg : argv) command += (command.empty() ? "" : " ") + arg;
    throw std::runtime_error(command + " on " + name_ + " failed with " + std::to_string(code));
  }
}

}  // namespace LumoE2E
