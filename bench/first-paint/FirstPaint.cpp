// Times a GUI program's start-up as its user sees it: from the moment the program is
// started to the moment its window's pixels reach the X server's screen. It starts the
// program itself, in a process group of its own, then polls the server every
// millisecond for a viewable window whose _NET_WM_PID names the program and reads the
// middle row of that window with XGetImage. The window counts as painted once most of
// that row is no longer black (an unpainted window shows the black screen behind it).
// The program gets no code for this: everything is seen from outside.
//
//   lumo-first-paint [--timeout SECONDS] [--keep] PROGRAM [ARGS...]
//   lumo-first-paint [--timeout SECONDS] --window-manager
//
// Prints the milliseconds to the first paint and the program's pid on one line. The
// program is then stopped, or with --keep left running for the caller to stop (its pid
// is also its process group's). DISPLAY names the server. Exit code 0 when a paint was
// seen, 1 otherwise. With --window-manager it only waits until a window manager has
// taken the screen, so that a script starts its programs under it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

pid_t WindowPid(Display* display, Window window, Atom pidAtom) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  pid_t pid = 0;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                         &after, &data) == Success &&
      data != nullptr && items == 1 && format == 32)
    pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr) XFree(data);
  return pid;
}

// The largest viewable window of the program at or under the given one. A window
// manager puts a top-level window into a frame of its own, so clients stand one level
// further down.
void FindWindow(Display* display, Window window, pid_t pid, Atom pidAtom, int depth, Window& best,
                long& bestArea) {
  if (WindowPid(display, window, pidAtom) == pid) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
        static_cast<long>(attributes.width) * attributes.height > bestArea) {
      best = window;
      bestArea = static_cast<long>(attributes.width) * attributes.height;
    }
    return;
  }
  if (depth == 0) return;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i)
    FindWindow(display, children[i], pid, pidAtom, depth - 1, best, bestArea);
  if (children != nullptr) XFree(children);
}

// True when most of the window's middle row is not black.
bool Painted(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.width <= 0) return false;
  XImage* image = XGetImage(display, window, 0, attributes.height / 2,
                            static_cast<unsigned>(attributes.width), 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  int lit = 0;
  for (int x = 0; x < attributes.width; ++x)
    if ((XGetPixel(image, x, 0) & 0xFFFFFF) != 0) ++lit;
  XDestroyImage(image);
  return lit * 2 > attributes.width;
}

// True once a window manager names its check window on the root window and the window
// exists.
bool WindowManagerRuns(Display* display) {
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
  XWindowAttributes attributes;
  return window != 0 && XGetWindowAttributes(display, window, &attributes);
}

void StopGroup(pid_t pid) {
  kill(-pid, SIGTERM);
  for (int i = 0; i < 300; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

int Usage() {
  std::fprintf(stderr,
               "usage: lumo-first-paint [--timeout SECONDS] [--keep] PROGRAM [ARGS...]\n"
               "       lumo-first-paint [--timeout SECONDS] --window-manager\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double timeout = 30;
  bool keep = false;
  bool windowManager = false;
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    if (std::strcmp(argv[first], "--keep") == 0) {
      keep = true;
    } else if (std::strcmp(argv[first], "--window-manager") == 0) {
      windowManager = true;
    } else if (std::strcmp(argv[first], "--timeout") == 0 && first + 1 < argc) {
      timeout = std::atof(argv[++first]);
    } else {
      return Usage();
    }
  }
  if ((first >= argc) != windowManager || timeout <= 0) return Usage();

  XSetErrorHandler(IgnoreErrors);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "lumo-first-paint: cannot open the display\n");
    return 1;
  }
  const auto wait =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
  if (windowManager) {
    const auto deadline = Clock::now() + wait;
    while (!WindowManagerRuns(display) && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool runs = WindowManagerRuns(display);
    XCloseDisplay(display);
    if (!runs) std::fprintf(stderr, "lumo-first-paint: no window manager within %g s\n", timeout);
    return runs ? 0 : 1;
  }

  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  const Window root = DefaultRootWindow(display);
  const auto start = Clock::now();
  const auto deadline = start + wait;
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("lumo-first-paint: fork");
    return 1;
  }
  if (pid == 0) {
    setpgid(0, 0);
    close(ConnectionNumber(display));
    execvp(argv[first], argv + first);
    std::fprintf(stderr, "lumo-first-paint: cannot start %s: %s\n", argv[first],
                 std::strerror(errno));
    _exit(127);
  }
  setpgid(pid, pid);

  bool painted = false;
  while (!painted && Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "lumo-first-paint: %s ended before painting\n", argv[first]);
      return 1;
    }
    Window window = 0;
    long area = 0;
    FindWindow(display, root, pid, pidAtom, 2, window, area);
    painted = window != 0 && Painted(display, window);
    if (!painted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  XCloseDisplay(display);
  if (!painted) {
    std::fprintf(stderr, "lumo-first-paint: no painted window of %s within %g s\n", argv[first],
                 timeout);
    StopGroup(pid);
    return 1;
  }
  std::printf("%.1f %d\n", ms, static_cast<int>(pid));
  std::fflush(stdout);
  if (!keep) StopGroup(pid);
  return 0;
}
