#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

namespace LumoE2E {

// The first viewable top-level window that process pid made (by its _NET_WM_PID), of
// width x height when those are given; 0 when there is none yet.
Window FindProcessWindow(Display* display, pid_t pid, int width = 0, int height = 0);

}  // namespace LumoE2E
