#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <vector>

#include "ChildProcess.h"

namespace LumoE2E {

// The first viewable top-level window that process pid made (by its _NET_WM_PID), of
// width x height when those are given; 0 when there is none yet.
Window FindProcessWindow(Display* display, pid_t pid, int width = 0, int height = 0);

// Waits up to within for that window of program, while the program runs; 0 when none came.
Window AwaitProcessWindow(Display* display, TChildProcess& program, int width, int height,
                          std::chrono::milliseconds within);

// A pixel's colour, 0 to 255 a channel.
struct TRgb {
  int R, G, B;
  int Grey() const { return (299 * R + 587 * G + 114 * B) / 1000; }
};

// The pixels of a width x height area of window from (left, top), row by row, whatever
// the server's visual; empty when the window cannot be read.
std::vector<TRgb> ReadWindowPixels(Display* display, Window window, int left, int top, int width,
                                   int height);

// Asks window's program to close it (WM_DELETE_WINDOW), as a window manager does when the
// user closes the window.
void SendDeleteWindow(Display* display, Window window);

}  // namespace LumoE2E
