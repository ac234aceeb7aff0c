/*
 * Finds a child process's window on an X display, reads its pixels and asks it to close, all
 * through Xlib. AwaitProcessWindow repeats FindProcessWindow's single look until a window matches,
 * the program ends or the time is up. The window it returns is what ReadWindowPixels and
 * SendDeleteWindow then take. Nothing is kept between calls, so the caller holds the display and
 * the window.
 */
#include "ProcessWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <thread>

namespace LumoE2E {

Window FindProcessWindow(Display* display, pid_t pid, int width, int height) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // Lists only the root's direct children, bottom of the stack first, so a window that a window
  // manager has put inside a frame is not found.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XWindowAttributes attributes;
    // Xlib hands back format 32 items as longs, even where a long has 64 bits, hence the cast to
    // unsigned long before the pid is compared.
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr && items == 1 && format == 32 &&
        static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid &&
        XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable &&
        (width == 0 || (attributes.width == width && attributes.height == height)))
      found = children[i];
    if (data != nullptr) XFree(data);
  }
  if (children != nullptr) XFree(children);
  return found;
}

Window AwaitProcessWindow(Display* display, TChildProcess& program, int width, int height,
                          std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    if (!program.Running()) return 0;
    if (const Window window = FindProcessWindow(display, program.Pid(), width, height))
      return window;
    // Checked after the look, so even a zero wait looks once.
    if (std::chrono::steady_clock::now() > deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void SendDeleteWindow(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

std::vector<TRgb> ReadWindowPixels(Display* display, Window window, int left, int top, int width,
                                   int height) {
  std::vector<TRgb> pixels;
  XImage* image = XGetImage(display, window, left, top, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  // A channel's bits, wherever the visual puts them, scaled to 0..255.
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    // A zero mask would keep the loop below from ever ending.
    if (mask == 0) return 0;
    while ((mask & 1) == 0) {
      mask >>= 1;
      pixel >>= 1;
    }
    // With mask 0xF800, shifted down to 31, a channel of 16 gives 16 * 255 / 31 = 131, and 31
    // gives 255.
    return static_cast<int>((pixel & mask) * 255 / mask);
  };
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      pixels.push_back({channel(p, image->red_mask), channel(p, image->green_mask),
                        channel(p, image->blue_mask)});
    }
  XDestroyImage(image);
  return pixels;
}

}  // namespace LumoE2E
