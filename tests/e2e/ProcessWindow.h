#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

namespace LumoE2E {

// The first viewable top-level window that process pid made (by its _NET_WM_PID), of
// width x height when those are given; 0 when there is none yet.
Window FindProcessWindow(Display* display, pid_t pid, int width = 0, int height = 0);

// Asks window's program to close it (WM_DELETE_WINDOW), as a window manager does when the
// user closes the window.
void SendDeleteWindow(Display* display, Window window);

}  // namespace LumoE2E
