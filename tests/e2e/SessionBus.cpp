/*
 * Runs a private dbus-daemon whose socket lies in a temporary folder; the constructor returns only
 * once that socket exists, and Environment() points programs at it.
 */
#include "SessionBus.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace LumoE2E {

TSessionBus::TSessionBus() : folder_("lumo-bus"), address_("unix:path=" + (folder_ / "bus")) {
  chmod(folder_.Path().c_str(), 0700);
  // With --nofork the daemon stays the direct child, so Running() below reports on the bus itself.
  daemon_ = std::make_unique<TChildProcess>(
      std::vector<std::string>{"dbus-daemon", "--session", "--address=" + address_, "--nofork",
                               "--nopidfile"},
      Environment());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(folder_ / "bus")) {
    // A daemon that exits early ends the wait without using up the ten seconds.
    if (std::chrono::steady_clock::now() > deadline || !daemon_->Running())
      throw std::runtime_error("the session bus did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TSessionBus::~TSessionBus() {
  daemon_.reset();
}

std::vector<std::string> TSessionBus::Environment() const {
  return {"DBUS_SESSION_BUS_ADDRESS=" + address_, "XDG_RUNTIME_DIR=" + folder_.Path()};
}

}  // namespace LumoE2E
