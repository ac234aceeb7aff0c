#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>

#include "ChildProcess.h"

namespace LumoE2E {

// The first viewable top-level window that process pid made (by its _NET_WM_PID), of
// width x height when those are given; 0 when there is none yet.
Window FindProcessWindow(Display* display, pid_t pid, int width = 0, int height = 0);

// Waits up to within for that window of program, while the program runs; 0 when none came.
Window AwaitProcessWindow(Display* display, TChildProcess& program, int width, int height,
                          std::chrono::milliseconds within);

// Asks window's program to close it (WM_DELETE_WINDOW), as a window manager does when the
// user closes the window.
void SendDeleteWindow(Display* display, Window window);

}  // namespace LumoE2E
