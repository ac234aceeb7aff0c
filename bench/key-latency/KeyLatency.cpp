// Times how long a program takes to show a lock key's change, as its user sees it: from the
// moment the X server switches Caps Lock (its keyboard extension's indicator event, which this
// program selects on a connection of its own) to the moment the pixels of the program's
// status bar change. For each of TIMES samples it waits for the bar's clock to change and
// 100 ms more, so that the clock cannot be taken for the indicator, reads the bottom BAR
// rows of WINDOW with XGetImage, runs `xdotool key Caps_Lock`, and reads those rows again
// without pause until they differ. Each press toggles the lock, so samples switch it on and
// off in turn. The program under test gets no code for this.
//
//   lumo-key-latency WINDOW [TIMES [BAR]]
//
// Prints one latency in milliseconds per line. DISPLAY names the server. Exit code 0 when
// every sample saw a change within two seconds, 1 otherwise.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct TBar {
  Display* Server;
  Window Target;
  int Width, Top, Rows;

  std::vector<unsigned long> Read() const {
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(Server, Target, 0, Top, Width, Rows, AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    pixels.reserve(static_cast<std::size_t>(Width) * Rows);
    for (int y = 0; y < Rows; ++y)
      for (int x = 0; x < Width; ++x) pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
  }
  // Reads until the rows differ from before; false after the deadline.
  bool WaitForChange(const std::vector<unsigned long>& before, Clock::time_point deadline) const {
    while (Clock::now() < deadline)
      if (Read() != before) return true;
    return false;
  }
};

bool IndicatorEvent(Display* server, int xkbEvent, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    while (XPending(server) > 0) {
      XEvent event;
      XNextEvent(server, &event);
      const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
      if (event.type == xkbEvent && xkb.any.xkb_type == XkbIndicatorStateNotify) return true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s WINDOW [TIMES [BAR]]\n", argv[0]);
    return 2;
  }
  const Window target = std::strtoul(argv[1], nullptr, 0);
  const int times = argc > 2 ? std::atoi(argv[2]) : 5;
  const int bar = argc > 3 ? std::atoi(argv[3]) : 30;
  Display* server = XOpenDisplay(nullptr);
  int xkbEvent = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion, opcode = 0;
  if (server == nullptr || !XkbQueryExtension(server, &opcode, &xkbEvent, &error, &major, &minor)) {
    std::fprintf(stderr, "key-latency: no X server with the keyboard extension\n");
    return 1;
  }
  XkbSelectEventDetails(server, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                        XkbAllIndicatorsMask);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(server, target, &attributes) || attributes.height <= bar) {
    std::fprintf(stderr, "key-latency: no window 0x%lx\n", target);
    return 1;
  }
  const TBar rows{server, target, attributes.width, attributes.height - bar, bar};
  for (int sample = 0; sample < times; ++sample) {
    // The clock changes once a second: start just after it did.
    rows.WaitForChange(rows.Read(), Clock::now() + std::chrono::milliseconds(1500));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<unsigned long> before = rows.Read();
    pid_t xdotool = 0;
    char key[] = "key", caps[] = "Caps_Lock", name[] = "xdotool";
    char* args[] = {name, key, caps, nullptr};
    if (posix_spawnp(&xdotool, "xdotool", nullptr, nullptr, args, environ) != 0) {
      std::fprintf(stderr, "key-latency: cannot run xdotool\n");
      return 1;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    const bool switched = IndicatorEvent(server, xkbEvent, deadline);
    const auto start = Clock::now();
    const bool shown = switched && rows.WaitForChange(before, deadline);
    const auto end = Clock::now();
    waitpid(xdotool, nullptr, 0);
    if (!shown) {
      std::fprintf(stderr, "key-latency: no change of the bar seen (%s)\n",
                   switched ? "the lock switched" : "no indicator event");
      return 1;
    }
    std::printf("%.2f\n", std::chrono::duration<double, std::milli>(end - start).count());
    std::fflush(stdout);
  }
  XCloseDisplay(server);
  return 0;
}
