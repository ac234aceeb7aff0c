// What the example and the demo tell a screen reader: each runs on an Xvfb of the test's
// own with a real accessibility bus (AT-SPI), and the test reads their tree from the bus
// as a screen reader would, and presses keys with xdotool.

// Google Test before Xlib, whose None and Bool macros would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "AccessibilityBus.h"
#include "ChildProcess.h"
#include "ProcessWindow.h"
#include "XvfbServer.h"

namespace {

using LumoE2E::TAccessibilityBus;
using LumoE2E::TChildProcess;
using LumoE2E::TXvfbServer;
using TNode = TAccessibilityBus::TNode;
using Clock = std::chrono::steady_clock;

// The first node of the tree with the role (and the name, when given), or null.
const TNode* Find(const std::vector<TNode>& tree, const std::string& role,
                  const char* name = nullptr) {
  for (const TNode& node : tree)
    if (node.Role == role && (name == nullptr || node.Name == name)) return &node;
  return nullptr;
}

std::vector<std::string> Names(const TNode& node) {
  std::vector<std::string> names;
  for (const TNode* child : node.Children) names.push_back(child->Name);
  return names;
}

std::vector<std::string> Roles(const TNode& node) {
  std::vector<std::string> roles;
  for (const TNode* child : node.Children) roles.push_back(child->Role);
  return roles;
}

class ScreenReader : public ::testing::Test {
 protected:
  ScreenReader() : bus_(server_.DisplayVariable()) {}

  void TearDown() override {
    if (program_ == nullptr) return;
    // Closing the window as a window manager would ends the program normally, so that
    // the sanitizer build also checks how it takes its interfaces down.
    if (const Window window = FindWindow(); window != 0) {
      LumoE2E::SendDeleteWindow(server_.Connection(), window);
      EXPECT_EQ(program_->Wait(20000), 0) << application_ << " did not exit cleanly on close";
    }
    program_.reset();
  }

  void Start(const std::string& path, const std::string& application) {
    std::vector<std::string> env = bus_.Environment();
    env.push_back("QT_QPA_PLATFORM=xcb");
    application_ = application;
    program_ = std::make_unique<TChildProcess>(std::vector<std::string>{path},
                                               LumoE2E::WithLeakChecks(env));
  }

  // The program's tree once ready() holds for it, asked again until then, for up to 30
  // seconds; the last tree read otherwise.
  std::vector<TNode> TreeWhen(const std::function<bool(const std::vector<TNode>&)>& ready) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    for (;;) {
      EXPECT_TRUE(program_->Running()) << application_ << " exited";
      std::vector<TNode> tree = bus_.Tree(application_);
      if (ready(tree) || Clock::now() > deadline || !program_->Running()) return tree;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  // The status bar of a tree whose clock has ticked: its date and time panels have names.
  // Both are asked for: the reader asks panel by panel, and a tick can fall between them.
  // In a Qt program the bar is the QStatusBar that hosts it, whose size grip follows the
  // seven panels.
  static const TNode* TickedBar(const std::vector<TNode>& tree) {
    for (const TNode& bar : tree)
      if (bar.Role == "status-bar" && bar.Children.size() >= 7 && !bar.Children[5]->Name.empty() &&
          !bar.Children[6]->Name.empty())
        return &bar;
    return nullptr;
  }

  // How many nodes of the tree have the role.
  static int CountRole(const std::vector<TNode>& tree, const std::string& role) {
    return static_cast<int>(std::count_if(tree.begin(), tree.end(),
                                          [&](const TNode& node) { return node.Role == role; }));
  }

  // The program's viewable top-level window.
  Window FindWindow() const {
    return LumoE2E::FindProcessWindow(server_.Connection(), program_->Pid());
  }

  TXvfbServer server_;
  TAccessibilityBus bus_;
  std::unique_ptr<TChildProcess> program_;
  std::string application_;
};

}  // namespace

TEST_F(ScreenReader, TheExamplesWindowIsAFrameAndItsBarAStatusBarOfSevenPanelsNamedLeftToRight) {
#ifndef LUMO_EXAMPLE
  GTEST_SKIP() << "lumo-example is not part of this build";
#else
  Start(LUMO_EXAMPLE, "lumo-example");
  const std::vector<TNode> tree = TreeWhen([](const auto& t) { return TickedBar(t) != nullptr; });
  ASSERT_FALSE(tree.empty()) << "lumo-example never came on the accessibility bus";
  const TNode& application = tree.front();
  ASSERT_EQ(application.Children.size(), 1u);
  EXPECT_EQ(application.Children[0]->Role, "frame");
  EXPECT_EQ(application.Children[0]->Name, "Lumo Status Bar Example");
  const TNode* bar = TickedBar(tree);
  ASSERT_NE(bar, nullptr) << "no status bar of seven panels";
  EXPECT_EQ(bar->Name, "");
  EXPECT_EQ(Roles(*bar), std::vector<std::string>(7, "label"));
  // Status, Scroll Lock, Insert, Caps Lock and Num Lock (all off on a new server, and
  // named so), date, time.
  const std::vector<std::string> names = Names(*bar);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
            (std::vector<std::string>{"Ready", "Scroll Lock off", "Insert off", "Caps Lock off",
                                      "Num Lock off"}));
  EXPECT_TRUE(std::regex_match(names[5], std::regex(R"(\d\d/\d\d/\d\d)"))) << names[5];
  EXPECT_TRUE(std::regex_match(names[6], std::regex(R"(\d{1,2}:\d\d:\d\d [AP]M)"))) << names[6];

  // Caps Lock from the keyboard: the panel's new name is announced and then read.
  TAccessibilityBus::TNameWatch watch(bus_, "lumo-example", 10);
  server_.Run({"xdotool", "key", "Caps_Lock"});
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  const auto heard = [&] {
    for (const std::string& line : watch.Names())
      if (line == "label\tCAP") return true;
    return false;
  };
  while (!heard() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(heard()) << "no name change to CAP was announced";
  const std::vector<TNode> after = bus_.Tree("lumo-example");
  const TNode* barAfter = Find(after, "status-bar");
  ASSERT_NE(barAfter, nullptr);
  ASSERT_EQ(barAfter->Children.size(), 7u);
  EXPECT_EQ(barAfter->Children[3]->Name, "CAP");
#endif
}

TEST_F(ScreenReader, TheDemosSpeedButtonsAreNamedPushButtonsBesideQtsOwn) {
#ifndef LUMO_DEMO
  GTEST_SKIP() << "lumodemo is not part of this build";
#else
  Start(LUMO_DEMO, "lumodemo");
  const std::vector<TNode> tree = TreeWhen([](const auto& t) { return TickedBar(t) != nullptr; });
  const TNode* frame = Find(tree, "frame", "Lumo Status Bar Demo");
  ASSERT_NE(frame, nullptr) << "no frame named after the demo";
  // The alignment buttons stand in Panel1, a panel of their own, in their order on it.
  const TNode* alignment = nullptr;
  for (const TNode& node : tree)
    if (node.Role == "panel" && node.Name.empty() && node.Children.size() == 3) alignment = &node;
  ASSERT_NE(alignment, nullptr) << "no panel of three speed buttons";
  EXPECT_EQ(Roles(*alignment), std::vector<std::string>(3, "push-button"));
  EXPECT_EQ(Names(*alignment), (std::vector<std::string>{"Align left", "Center", "Align right"}));
  // Qt's own controls say what they said before.
  for (const char* name : {"Color", "Font", "Display"})
    EXPECT_NE(Find(tree, "push-button", name), nullptr) << name;
  EXPECT_NE(Find(tree, "radio-button", "CapLock"), nullptr);
  EXPECT_NE(Find(tree, "menu-item", "About..."), nullptr);
  const TNode* bar = TickedBar(tree);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Children.front()->Name, "Oberwick");
#endif
}

// The Qt program's status tips reach the Lumo bar, which is its QMainWindow's status bar:
// the File menu opened from the keyboard highlights New, whose tip the status panel then
// shows. The program is the one built with the project, or LUMO_QT_MAINWINDOW_PROGRAM
// (the package test's build of the example against the installed package).
TEST_F(ScreenReader, TheQtExamplesStatusTipsShowInTheStatusPanel) {
  std::string program;
#ifdef LUMO_QT_MAINWINDOW
  program = LUMO_QT_MAINWINDOW;
#endif
  if (const char* other = std::getenv("LUMO_QT_MAINWINDOW_PROGRAM")) program = other;
  if (program.empty()) GTEST_SKIP() << "lumo-qt-mainwindow is not part of this build";
  Start(program, program.substr(program.rfind('/') + 1));
  const std::vector<TNode> tree = TreeWhen([](const auto& t) { return TickedBar(t) != nullptr; });
  const TNode* bar = TickedBar(tree);
  std::string seen;
  for (const TNode& node : tree)
    seen += std::string(node.Depth * 2, ' ') + node.Role + " '" + node.Name + "'\n";
  ASSERT_NE(bar, nullptr) << "no status bar of seven panels on the accessibility bus:\n" << seen;
  EXPECT_EQ(bar->Children[0]->Name, "Ready");
  // One status bar, the QStatusBar, whose children are the panels and then the size grip.
  EXPECT_EQ(CountRole(tree, "status-bar"), 1) << seen;
  const std::vector<std::string> roles = Roles(*bar);
  EXPECT_EQ(std::vector<std::string>(roles.begin(), roles.begin() + 7),
            std::vector<std::string>(7, "label"))
      << seen;
  EXPECT_EQ(bar->Children[3]->Name, "Caps Lock off");

  // No window manager gives the window the focus: the test does, as one would.
  const Window window = FindWindow();
  ASSERT_NE(window, 0u);
  server_.Run({"xdotool", "windowfocus", "--sync", std::to_string(window)});
  server_.Run({"xdotool", "key", "alt+f"});
  const std::vector<TNode> after = TreeWhen([](const auto& t) {
    const TNode* b = TickedBar(t);
    return b != nullptr && b->Children[0]->Name == "Starts an empty text";
  });
  const TNode* barAfter = TickedBar(after);
  ASSERT_NE(barAfter, nullptr);
  EXPECT_EQ(barAfter->Children[0]->Name, "Starts an empty text");
  server_.Run({"xdotool", "key", "Escape"});
}
