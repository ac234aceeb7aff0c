#include "WindowManager.h"

#include <X11/Xatom.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace LumoE2E {

namespace {

// The window that a window manager names in _NET_SUPPORTING_WM_CHECK on the root window,
// 0 while there is none. The manager sets it once it has taken the screen.
Window SupportingWindow(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  Window window = 0;
  if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &items, &after, &data) == Success &&
      data != nullptr && items == 1 && format == 32)
    window = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr) XFree(data);
  return window;
}

}  // namespace

TWindowManager::TWindowManager(const TXvfbServer& server) {
  // The system's own configuration, not one that a user of this machine has changed: it
  // focuses new windows and closes the active one on Alt+F4.
  std::vector<std::string> argv{"openbox", "--sm-disable"};
  const char* systemConfig = "/etc/xdg/openbox/rc.xml";
  if (std::filesystem::exists(systemConfig)) {
    argv.push_back("--config-file");
    argv.push_back(systemConfig);
  }
  process_ =
      std::make_unique<TChildProcess>(argv, std::vector<std::string>{server.DisplayVariable()});
  Display* display = server.Connection();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!process_->Running()) throw std::runtime_error("openbox exited at start-up");
    const Window window = SupportingWindow(display);
    XWindowAttributes attributes;
    if (window != 0 && XGetWindowAttributes(display, window, &attributes)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("openbox did not take the screen of " + server.Name());
}

}  // namespace LumoE2E
