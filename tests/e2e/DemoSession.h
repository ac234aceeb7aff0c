#pragma once

// The demonstration program on a test's own X server under openbox, started and driven
// from outside as a user at the desktop would: the fixture of the end-to-end tests of
// the demo. It starts the program, waits for its main window to open maximised with the
// bar laid out and the focus, and reads windows and their properties as the window
// manager sees them.

// Google Test before Xlib, whose None and Bool macros would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "ProcessWindow.h"
#include "SessionBus.h"
#include "WindowManager.h"
#include "XvfbServer.h"

namespace LumoE2E {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kTitle = "Lumo Status Bar Demo";
// Waits are generous: the sanitizer build starts slowly and the machine may be busy.
constexpr seconds kStartUp{40};
constexpr seconds kAppear{15};
constexpr int kExitWaitMs = 30000;

// The status bar is 27 pixels high at the bottom of the client area, with a 1-pixel
// margin around its panels.
constexpr int kBarHeight = 27;

// Widths of the panels that have one, from the right: time, date, Num Lock, Caps Lock,
// Insert, Scroll Lock. The status panel takes what they leave.
using TWidths = std::array<int, 6>;
constexpr TWidths kStoredWidths{100, 100, 40, 40, 40, 40};
constexpr TWidths kTimeHidden{0, 100, 40, 40, 40, 40};

struct TSpan {
  int Left;
  int Right;
};

inline int Luminance(unsigned long rgb) {
  return static_cast<int>(
      (299 * (rgb >> 16 & 0xFF) + 587 * (rgb >> 8 & 0xFF) + 114 * (rgb & 0xFF)) / 1000);
}

class LumoDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef LUMO_DEMO
    GTEST_SKIP() << "lumodemo is not part of this build";
#else
    manager_ = std::make_unique<TWindowManager>(server_);
    StartDemo();
#endif
  }

  void TearDown() override {
    if (demo_ == nullptr) return;
    // A program that a passing test left running is closed as the window manager would,
    // so that the sanitizer build also checks its exit for leaks; after a failure it is
    // only stopped.
    if (demo_->Running() && window_ != 0 && !HasFailure()) {
      SendDeleteWindow(window_);
      EXPECT_EQ(demo_->Wait(kExitWaitMs), 0) << "lumodemo did not exit cleanly on close";
    }
    demo_.reset();
  }

  Display* X() const {
    return server_.Connection();
  }
  Window Root() const {
    return DefaultRootWindow(X());
  }
  Atom Intern(const char* name) const {
    return XInternAtom(X(), name, False);
  }

  // A property of 32-bit items (windows, atoms, cardinals).
  std::vector<unsigned long> Items(Window window, const char* name, Atom type) const {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(X(), window, Intern(name), 0, 1024, False, type, &actual, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
      const auto* values = reinterpret_cast<unsigned long*>(data);
      items.assign(values, values + count);
    }
    if (data != nullptr) XFree(data);
    return items;
  }

  // The window's title as the window manager shows it.
  std::string Title(Window window) const {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(X(), window, Intern("_NET_WM_NAME"), 0, 1024, False,
                           Intern("UTF8_STRING"), &actual, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 8)
      title.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr) XFree(data);
    if (title.empty()) {
      char* name = nullptr;
      if (XFetchName(X(), window, &name) && name != nullptr) title = name;
      if (name != nullptr) XFree(name);
    }
    return title;
  }

  bool OfDemo(Window window) const {
    const auto pid = Items(window, "_NET_WM_PID", XA_CARDINAL);
    return pid.size() == 1 && static_cast<pid_t>(pid[0]) == demo_->Pid();
  }

  bool Viewable(Window window) const {
    XWindowAttributes attributes;
    return XGetWindowAttributes(X(), window, &attributes) && attributes.map_state == IsViewable;
  }

  // The demo's viewable window with this title among those the window manager manages;
  // 0 when there is none.
  Window ManagedWindow(const std::string& title) const {
    for (unsigned long window : Items(Root(), "_NET_CLIENT_LIST", XA_WINDOW))
      if (OfDemo(window) && Viewable(window) && Title(window) == title) return window;
    return 0;
  }

  // The demo's viewable pop-up windows (its open menus), which stand outside the window
  // manager's care, each with the left edge of its place on screen.
  struct TPopup {
    Window Id;
    int Left;
  };
  std::vector<TPopup> Popups() const {
    std::vector<TPopup> popups;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(X(), Root(), &root, &parent, &children, &count)) return popups;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(X(), children[i], &attributes) && attributes.override_redirect &&
          attributes.map_state == IsViewable && OfDemo(children[i]))
        popups.push_back({children[i], attributes.x});
    }
    if (children != nullptr) XFree(children);
    return popups;
  }

  Window ActiveWindow() const {
    const auto active = Items(Root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active[0];
  }

  static bool WaitUntil(const std::function<bool()>& condition, milliseconds within) {
    const auto deadline = Clock::now() + within;
    for (;;) {
      if (condition()) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(milliseconds(20));
    }
  }

  // Waits for the demo's window with this title to be on screen and to have the focus.
  Window AwaitWindow(const std::string& title, milliseconds within = kAppear) {
    Window window = 0;
    WaitUntil(
        [&] {
          window = ManagedWindow(title);
          return window != 0 && ActiveWindow() == window;
        },
        within);
    return window != 0 && ActiveWindow() == window ? window : 0;
  }

  bool AwaitGone(Window window, milliseconds within = kAppear) const {
    return WaitUntil([&] { return !Viewable(window); }, within);
  }

  bool AwaitPopups(size_t count, milliseconds within = kAppear) const {
    return WaitUntil([&] { return Popups().size() == count; }, within);
  }

  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "80"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    server_.Run(argv);
  }

  void Type(const std::string& text) {
    server_.Run({"xdotool", "type", "--delay", "80", "--", text});
  }

  void SendDeleteWindow(Window window) {
    LumoE2E::SendDeleteWindow(X(), window);
  }

  bool Maximised(Window window) const {
    const auto state = Items(window, "_NET_WM_STATE", XA_ATOM);
    bool vertical = false, horizontal = false;
    for (unsigned long atom : state) {
      vertical = vertical || atom == Intern("_NET_WM_STATE_MAXIMIZED_VERT");
      horizontal = horizontal || atom == Intern("_NET_WM_STATE_MAXIMIZED_HORZ");
    }
    return vertical && horizontal;
  }

  // Whether the window manager offers this action (_NET_WM_ACTION_...) on the window.
  bool Allows(Window window, const char* action) const {
    for (unsigned long atom : Items(window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM))
      if (atom == Intern(action)) return true;
    return false;
  }

  // Whether the window's _MOTIF_WM_HINTS leave it the minimise function, as a window
  // without them has it. Their functions field lists what the window offers, or with
  // its first bit set what it does not.
  bool AsksToMinimise(Window window) const {
    const auto hints = Items(window, "_MOTIF_WM_HINTS", Intern("_MOTIF_WM_HINTS"));
    constexpr unsigned long kFunctionsGiven = 1, kAll = 1, kMinimise = 8;
    if (hints.size() < 2 || (hints[0] & kFunctionsGiven) == 0) return true;
    const bool listed = (hints[1] & kMinimise) != 0;
    return (hints[1] & kAll) != 0 ? !listed : listed;
  }

  // The places of the panels in the bar's middle row, from the left: the status panel,
  // then the fixed ones (a panel of width 0 is left out).
  static std::vector<TSpan> Spans(int clientWidth, const TWidths& widths) {
    std::vector<TSpan> spans;
    int right = clientWidth - 2;
    for (int width : widths) {
      if (width <= 0) continue;
      spans.insert(spans.begin(), TSpan{right - width + 1, right});
      right -= width;
    }
    spans.insert(spans.begin(), TSpan{1, right});
    return spans;
  }

  // True when the bar's middle row shows each panel's frame exactly at its place: a dark
  // single frame at both ends, the raised bevel's white just inside the left one and its
  // shadow just inside the right one.
  testing::AssertionResult BarShows(const TWidths& widths) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(X(), window_, &attributes))
      return testing::AssertionFailure() << "the main window is gone";
    const int width = attributes.width;
    XImage* image = XGetImage(X(), window_, 0, attributes.height - kBarHeight + 13,
                              static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    if (image == nullptr) return testing::AssertionFailure() << "the window cannot be read";
    std::vector<int> row;
    for (int x = 0; x < width; ++x) row.push_back(Luminance(XGetPixel(image, x, 0)));
    XDestroyImage(image);
    const auto at = [&](int x) { return x >= 0 && x < width ? row[static_cast<size_t>(x)] : -1; };
    auto result = testing::AssertionSuccess();
    bool ok = true;
    for (const TSpan& span : Spans(width, widths)) {
      const bool frame = at(span.Left) < 160 && at(span.Left + 1) > 230 && at(span.Right) < 160 &&
                         at(span.Right - 1) < 200 && at(span.Right - 1) > at(span.Right);
      if (!frame) {
        if (ok) result = testing::AssertionFailure() << "in a window " << width << " wide:";
        ok = false;
        result << " no panel at " << span.Left << ".." << span.Right << " (luminance "
               << at(span.Left) << ", " << at(span.Left + 1) << " .. " << at(span.Right - 1) << ", "
               << at(span.Right) << ");";
      }
    }
    return result;
  }

  // The window that window stands over as its dialog (WM_TRANSIENT_FOR); 0 for none.
  Window TransientFor(Window window) const {
    Window owner = 0;
    return XGetTransientForHint(X(), window, &owner) ? owner : 0;
  }

  // Whether the window asks to be framed as this kind (_NET_WM_WINDOW_TYPE_...) first.
  bool OfType(Window window, const char* type) const {
    const auto types = Items(window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    return !types.empty() && types[0] == Intern(type);
  }

  // The window's client area on the screen.
  struct TPlace {
    int Left, Top, Width, Height;
  };
  TPlace Place(Window window) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(X(), window, &attributes)) return {};
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(X(), window, Root(), 0, 0, &left, &top, &child);
    return {left, top, attributes.width, attributes.height};
  }

  // A request to the window manager about window, as a task bar or pager sends it.
  void AskWindowManager(Window window, const char* message, long first, long second = 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(X(), Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(X());
  }
  // Closing, minimising (iconifying) and activating a window as a task bar does.
  void AskToClose(Window window) {
    AskWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
  }
  void AskToMinimise(Window window) {
    AskWindowManager(window, "WM_CHANGE_STATE", IconicState);
  }
  void AskToActivate(Window window) {
    AskWindowManager(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
  }

  // A click of the left mouse button at (x, y) in the window.
  void Click(Window window, int x, int y) {
    server_.Run({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                 std::to_string(y), "click", "1"});
  }

  // The main window answers the user: Alt+H opens the Help menu and Escape closes it.
  testing::AssertionResult MainWindowAnswers() {
    if (!WaitUntil([&] { return ActiveWindow() == window_; }, kAppear))
      return testing::AssertionFailure() << "the main window did not get the focus back";
    Keys({"alt+h"});
    if (!AwaitPopups(1)) return testing::AssertionFailure() << "Alt+H opened no menu";
    Keys({"Escape", "Escape"});
    if (!AwaitPopups(0)) return testing::AssertionFailure() << "Escape left the menu open";
    return testing::AssertionSuccess();
  }

  // The text of the clipboard (CLIPBOARD), or of the text last selected (PRIMARY, what a
  // middle click pastes), as UTF-8, asked of its owner as a program that pastes it would;
  // empty when nobody owns it or it does not answer in time.
  std::string ClipboardText(const char* selection = "CLIPBOARD") const {
    const Window requestor = XCreateSimpleWindow(X(), Root(), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = Intern("LUMO_E2E_CLIPBOARD");
    XConvertSelection(X(), Intern(selection), Intern("UTF8_STRING"), property, requestor,
                      CurrentTime);
    XFlush(X());
    std::string text;
    bool notified = false, answered = false;
    WaitUntil(
        [&] {
          XEvent event;
          while (XCheckTypedWindowEvent(X(), requestor, SelectionNotify, &event)) {
            notified = true;
            answered = event.xselection.property == property;
          }
          return notified;
        },
        kAppear);
    if (answered) {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(X(), requestor, property, 0, 65536, True, AnyPropertyType, &type,
                             &format, &count, &after, &data) == Success &&
          data != nullptr && format == 8)
        text.assign(reinterpret_cast<char*>(data), count);
      if (data != nullptr) XFree(data);
    }
    XDestroyWindow(X(), requestor);
    XFlush(X());
    return text;
  }

  // Help > About from the keyboard; the box once it shows with the focus, or 0.
  Window OpenAbout() {
    Keys({"alt+h"});
    if (!AwaitPopups(1)) {
      ADD_FAILURE() << "Alt+H opened no menu";
      return 0;
    }
    Keys({"a"});
    const Window about = AwaitWindow("About");
    if (about == 0) ADD_FAILURE() << "no window titled \"About\" appeared with the focus";
    return about;
  }

  void StartDemo() {
#ifdef LUMO_DEMO
    std::vector<std::string> env{server_.DisplayVariable(), "QT_QPA_PLATFORM=xcb"};
    for (const std::string& entry : bus_.Environment()) env.push_back(entry);
    demo_ =
        std::make_unique<TChildProcess>(std::vector<std::string>{LUMO_DEMO}, WithLeakChecks(env));
    const bool appeared = WaitUntil(
        [&] {
          if (!demo_->Running()) return true;
          window_ = ManagedWindow(kTitle);
          return window_ != 0;
        },
        kStartUp);
    ASSERT_TRUE(demo_->Running()) << "lumodemo exited at start-up";
    ASSERT_TRUE(appeared && window_ != 0) << "no window titled \"" << kTitle << "\" appeared";
    // The window manager maximises the window as it maps it; the bar is laid out and
    // painted at that size soon after, and the window gets the focus.
    WaitUntil([&] { return Maximised(window_); }, seconds(5));
    ASSERT_TRUE(WaitUntil([&] { return BarShows(kStoredWidths); }, kStartUp))
        << BarShows(kStoredWidths).message();
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == window_; }, kAppear))
        << "the main window never got the focus";
#endif
  }

  // Edit > Width > Time from the keyboard: the menu opens on its first item, Caption;
  // Width is the next, and its submenu opens on Scroll, five items above Time.
  Window OpenTimeWidthQuery() {
    Keys({"alt+e"});
    if (!AwaitPopups(1)) {
      ADD_FAILURE() << "Alt+E opened no menu";
      return 0;
    }
    Keys({"Down", "Right"});
    if (!AwaitPopups(2)) {
      ADD_FAILURE() << "Width opened no submenu";
      return 0;
    }
    Keys({"Down", "Down", "Down", "Down", "Down", "Return"});
    const Window query = AwaitWindow("Change Width");
    if (query == 0) ADD_FAILURE() << "no box titled \"Change Width\" appeared with the focus";
    return query;
  }

  TXvfbServer server_;
  TSessionBus bus_;  // the program's session bus, which outlives it
  std::unique_ptr<TWindowManager> manager_;
  std::unique_ptr<TChildProcess> demo_;
  Window window_ = 0;
};

}  // namespace LumoE2E
