// The demonstration program on a real X server with a window manager, driven from
// outside with xdotool as a user at the desktop would: it opens maximised with its
// status bar laid out along the bottom, its menus answer the keyboard, a width command
// changes the bar on screen, a rejected width brings the error box and the program goes
// on, the About box opens and closes, and each way of closing the program ends it with
// exit code 0.

// Google Test before Xlib, whose None and Bool macros would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "WindowManager.h"
#include "XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using LumoE2E::TChildProcess;
using LumoE2E::TWindowManager;
using LumoE2E::TXvfbServer;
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

int Luminance(unsigned long rgb) {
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
    server_.Run({"xdotool", "type", "--delay", "80", text});
  }

  void SendDeleteWindow(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(X(), window, False, NoEventMask, &event);
    XFlush(X());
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

  void StartDemo() {
#ifdef LUMO_DEMO
    std::vector<std::string> env{server_.DisplayVariable(), "QT_QPA_PLATFORM=xcb"};
    // In the sanitizer build the program checks for leaks when it exits.
    if (std::getenv("ASAN_OPTIONS") == nullptr) env.push_back("ASAN_OPTIONS=detect_leaks=1");
#ifdef LUMO_LSAN_SUPPRESSIONS
    env.push_back("LSAN_OPTIONS=suppressions=" LUMO_LSAN_SUPPRESSIONS);
#endif
    demo_ = std::make_unique<TChildProcess>(std::vector<std::string>{LUMO_DEMO}, env);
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
  std::unique_ptr<TWindowManager> manager_;
  std::unique_ptr<TChildProcess> demo_;
  Window window_ = 0;
};

TEST_F(LumoDemoTest, OpensMaximisedWithTheStatusBarAlongTheBottom) {
  EXPECT_EQ(Title(window_), kTitle);
  EXPECT_TRUE(Maximised(window_)) << "_NET_WM_STATE lacks _NET_WM_STATE_MAXIMIZED_VERT/HORZ";

  // The window with its frame covers the work area exactly.
  const auto area = Items(Root(), "_NET_WORKAREA", XA_CARDINAL);
  const auto frame = Items(window_, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  ASSERT_GE(area.size(), 4u);
  ASSERT_EQ(frame.size(), 4u);
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(X(), window_, &attributes));
  int left = 0, top = 0;
  Window child = 0;
  XTranslateCoordinates(X(), window_, Root(), 0, 0, &left, &top, &child);
  EXPECT_EQ(left - static_cast<long>(frame[0]), static_cast<long>(area[0]));
  EXPECT_EQ(top - static_cast<long>(frame[2]), static_cast<long>(area[1]));
  EXPECT_EQ(attributes.width + static_cast<long>(frame[0] + frame[1]), static_cast<long>(area[2]));
  EXPECT_EQ(attributes.height + static_cast<long>(frame[2] + frame[3]), static_cast<long>(area[3]));

  // Time and date 100 wide at the right, the four indicators 40 wide, the status panel
  // taking the rest of the width.
  EXPECT_TRUE(BarShows(kStoredWidths));
}

TEST_F(LumoDemoTest, MenusOpenFromTheKeyboardAndEscapeClosesThem) {
  // File, Edit and Help stand in this order along the menu bar, so each menu opens to
  // the right of the one before.
  int previous = -1;
  for (const char* keys : {"alt+f", "alt+e", "alt+h"}) {
    SCOPED_TRACE(keys);
    Keys({keys});
    ASSERT_TRUE(AwaitPopups(1)) << "no menu opened";
    const int left = Popups().front().Left;
    EXPECT_GT(left, previous);
    previous = left;
    Keys({"Escape"});
    ASSERT_TRUE(AwaitPopups(0)) << "Escape left the menu open";
    // A second Escape leaves the menu bar, which keeps the keyboard after the first.
    Keys({"Escape"});
  }
  EXPECT_TRUE(demo_->Running());
  EXPECT_TRUE(Viewable(window_));
}

TEST_F(LumoDemoTest, TimeWidth65536MakesTheTimePanelVanish) {
  const Window query = OpenTimeWidthQuery();
  ASSERT_NE(query, 0u);
  // The box shows the width, 100, selected as a whole: typing replaces it.
  Type("65536");
  Keys({"Return"});
  ASSERT_TRUE(AwaitGone(query)) << "the query box stayed open";
  // 65536 keeps its low 16 bits, 0: the date panel moves to the right edge and the
  // status panel widens by the time panel's 100 pixels.
  EXPECT_TRUE(WaitUntil([&] { return BarShows(kTimeHidden); }, kAppear))
      << BarShows(kTimeHidden).message();
}

TEST_F(LumoDemoTest, RejectedWidthShowsTheErrorBoxAndTheProgramCarriesOn) {
  const Window query = OpenTimeWidthQuery();
  ASSERT_NE(query, 0u);
  Type("abc");
  Keys({"Return"});
  // The error box is captioned with the application's title.
  const Window error = AwaitWindow("lumodemo");
  ASSERT_NE(error, 0u) << "no error box titled \"lumodemo\" appeared with the focus";
  EXPECT_FALSE(Viewable(query));
  Keys({"Return"});
  ASSERT_TRUE(AwaitGone(error)) << "Return left the error box open";

  // The program is still there, with its window and the bar as it was.
  EXPECT_TRUE(demo_->Running());
  EXPECT_EQ(ManagedWindow(kTitle), window_);
  EXPECT_TRUE(BarShows(kStoredWidths));
  // And it still takes commands.
  Keys({"alt+h"});
  EXPECT_TRUE(AwaitPopups(1)) << "the menus no longer open";
  Keys({"Escape", "Escape"});
  EXPECT_TRUE(AwaitPopups(0));
}

TEST_F(LumoDemoTest, AboutBoxOpensAndClosesTwice) {
  Window first = 0;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Keys({"alt+h"});
    ASSERT_TRUE(AwaitPopups(1)) << "Alt+H opened no menu";
    Keys({"a"});
    const Window about = AwaitWindow("About");
    ASSERT_NE(about, 0u) << "no window titled \"About\" appeared with the focus";
    // The box made at start-up is shown again, not a new one.
    if (round == 1) first = about;
    EXPECT_EQ(about, first);
    // Its dialog frame: the window manager offers to close it, and neither to resize
    // nor to maximise it. Openbox keeps minimising for every window, so that the box
    // asks for no minimising is seen in its Motif hints.
    EXPECT_TRUE(Allows(about, "_NET_WM_ACTION_CLOSE"));
    for (const char* action :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
      EXPECT_FALSE(Allows(about, action)) << action;
    EXPECT_FALSE(AsksToMinimise(about));
    // No button of the box cancels: Escape leaves it open.
    Keys({"Escape"});
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_TRUE(Viewable(about)) << "Escape closed the About box";
    // Enter presses OK, the default button.
    Keys({"Return"});
    ASSERT_TRUE(AwaitGone(about)) << "Return left the About box open";
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == window_; }, kAppear))
        << "the main window did not get the focus back";
  }
  EXPECT_TRUE(demo_->Running());
}

// Each way of ending the program, and that it ends with exit code 0 and leaves no window.
class LumoDemoCloseTest;
struct TCloseCase {
  const char* Name;
  void (*Close)(LumoDemoCloseTest& test);
};

void PrintTo(const TCloseCase& way, std::ostream* out) {
  *out << way.Name;
}

class LumoDemoCloseTest : public LumoDemoTest, public testing::WithParamInterface<TCloseCase> {
 public:
  void PressKeys(const std::vector<std::string>& keys) { Keys(keys); }
  bool MenuOpened() { return AwaitPopups(1); }
  // As a task bar's close button does: the window manager is asked to close the window,
  // and sends it WM_DELETE_WINDOW.
  void AskWindowManagerToClose() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = Intern("_NET_CLOSE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // On a user's behalf.
    XSendEvent(X(), Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(X());
  }
};

TEST_P(LumoDemoCloseTest, EndsWithExitCodeZero) {
  GetParam().Close(*this);
  if (HasFatalFailure()) return;
  EXPECT_EQ(demo_->Wait(kExitWaitMs), 0);
  EXPECT_EQ(ManagedWindow(kTitle), 0u);
}

const TCloseCase kCloseCases[] = {
    {"FileExit",
     [](LumoDemoCloseTest& test) {
       test.PressKeys({"alt+f"});
       ASSERT_TRUE(test.MenuOpened()) << "Alt+F opened no menu";
       test.PressKeys({"x"});
     }},
    {"AltF4ThroughTheWindowManager", [](LumoDemoCloseTest& test) { test.PressKeys({"alt+F4"}); }},
    {"CloseRequestToTheWindowManager",
     [](LumoDemoCloseTest& test) { test.AskWindowManagerToClose(); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, LumoDemoCloseTest, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<TCloseCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
