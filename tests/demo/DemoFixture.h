#pragma once

// A running demo on the scripted headless widgetset: the program's own start-up has
// run, the message loop has handled what was waiting, and the forms are there for a
// test to act on as a user would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <lumo/Application.h>
#include "About.h"
#include "Main.h"
#include "RegisterDemo.h"
#include "ScriptedWidgetset.h"
#include "lumodemo.h"

namespace Lumo {

// The panel roles in the order the demo's lists name them, which is the bar's.
enum TRole { roStatus, roScroll, roInsert, roCapLock, roNumLock, roDate, roTime };
constexpr TRole kRoles[] = {roStatus, roScroll, roInsert, roCapLock, roNumLock, roDate, roTime};
constexpr const char* kRoleNames[] = {"Status",  "Scroll", "Insert", "CapLock",
                                      "NumLock", "Date",   "Time"};

inline TPanelOptions& Options(const TLumoStatusBar& bar, TRole role) {
  return *(bar.*kPanelRoles[role].Options);
}

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form1 = nullptr;
    AboutBox = nullptr;
    RegisterDemo();
    application_ = std::make_unique<TApplication>();
    // The title the program has under its own name.
    application_->SetTitle(TitleFromExeName("/usr/bin/lumodemo"));
  }
  void TearDown() override {
    EXPECT_TRUE(ws.AllAnswersUsed()) << "a queued answer was never asked for";
    application_.reset();
    Form1 = nullptr;
    AboutBox = nullptr;
  }

  // Runs the program's start-up; the headless loop returns once no message waits.
  int Start() { return LumoDemo(); }

  TLumoStatusBar& Bar() const { return *Form1->LumoStatusBar1; }
  TPanelOptions& Panel(TRole role) const { return Options(Bar(), role); }

  TScriptedWidgetset ws;  // outlives the application and its forms
  std::unique_ptr<TApplication> application_;
};

// A running demo.
class RunningDemoTest : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    ASSERT_EQ(Start(), 0);
    ASSERT_NE(Form1, nullptr);
    ASSERT_NE(AboutBox, nullptr);
  }
};

}  // namespace Lumo
