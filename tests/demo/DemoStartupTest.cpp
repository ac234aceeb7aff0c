// The program's start-up and its end: the order in which the forms are made, the help
// file it names, what the main form shows until the timers tick, the ways the program
// ends and the error that ends it when a stored form cannot be read.

#include <gtest/gtest.h>

#include <string>

#include <lumo/DateTime.h>
#include <lumo/Resources.h>
#include "DemoFixture.h"

namespace Lumo {
namespace {

using StartupTest = DemoTest;

TEST_F(StartupTest, MakesTheMainFormFirstAndTheAboutBoxHidden) {
  ASSERT_EQ(Start(), 0);
  ASSERT_NE(Form1, nullptr);
  ASSERT_NE(AboutBox, nullptr);
  EXPECT_EQ(Application->MainForm(), Form1);
  // The application owns the forms in the order they were made.
  ASSERT_EQ(Application->ComponentCount(), 2);
  EXPECT_EQ(Application->Components(0), Form1);
  EXPECT_EQ(Application->Components(1), AboutBox);
  EXPECT_TRUE(Form1->GetVisible());
  EXPECT_EQ(Form1->GetWindowState(), wsMaximized);
  EXPECT_FALSE(AboutBox->GetVisible());
  EXPECT_EQ(Application->GetTitle(), "lumodemo");
}

TEST_F(StartupTest, TakesTheProgramsIconFromItsResource) {
  const TBitmap& icon = Application->Icon();
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Height(), 32);
}

TEST_F(StartupTest, NamesTheHelpFileByItsStartUpPath) {
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(Application->GetHelpFile(), "C:\\PROG\\STATUS\\STATUS.HLP");
  EXPECT_EQ(Application->GetHelpFile().size(), 25u);
  EXPECT_TRUE(ws.HelpRequests.empty());
}

TEST_F(StartupTest, MainFormOpensOnItsStoredChoices) {
  ASSERT_EQ(Start(), 0);
  // Each group shows its first item selected.
  const std::pair<const TRadioGroup*, const char*> groups[] = {{Form1->rgColor, "All"},
                                                               {Form1->rgFont, "All"},
                                                               {Form1->rgDisplay, "Scroll"},
                                                               {Form1->rgAlign, "Status"}};
  for (const auto& [group, first] : groups) {
    EXPECT_EQ(group->GetItemIndex(), 0) << first;
    EXPECT_EQ(group->GetItems()->Strings(0), first);
  }
  EXPECT_EQ(Panel(roDate).GetWidth(), 100);
  EXPECT_EQ(Panel(roStatus).GetCaption(), "Oberwick");
  for (TRole role : kRoles)
    EXPECT_EQ(Panel(role).GetAlignment(), role == roStatus ? taLeftJustify : taCenter)
        << kRoleNames[role];
  // The status panel takes what the others leave of the bar's width.
  int others = 0;
  for (TRole role : kRoles)
    if (role != roStatus) others += Panel(role).GetWidth();
  EXPECT_EQ(Panel(roStatus).GetWidth(), Bar().ClientWidth() - 2 - others);
}

// Until the timers tick, the date, time and indicator panels show what they showed
// when the form was stored; the key timer's first tick (10 ms) replaces the indicators,
// the clock timer's first tick (1 s) the date and the time, with two-digit hours.
TEST_F(StartupTest, FirstTicksReplaceTheStoredCaptions) {
  ws.SetNow(EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 3, 0));
  ws.SetKeyState(VK_CAPITAL, true);
  ASSERT_EQ(Start(), 0);
  struct TCaptions {
    std::int64_t AfterMs;
    const char* Scroll;
    const char* Insert;
    const char* CapLock;
    const char* NumLock;
    const char* Date;
    const char* Time;
  };
  const TCaptions steps[] = {
      {0, "SCR", "INS", "", "NUM", "10/25/95", "01:04:38 PM"},
      {10, "", "", "CAP", "", "10/25/95", "01:04:38 PM"},
      {1000, "", "", "CAP", "", "03/07/24", "09:05:04 AM"},
  };
  std::int64_t elapsed = 0;
  for (const TCaptions& s : steps) {
    ws.Advance(s.AfterMs - elapsed);
    elapsed = s.AfterMs;
    SCOPED_TRACE("after " + std::to_string(s.AfterMs) + " ms");
    EXPECT_EQ(Panel(roScroll).GetCaption(), s.Scroll);
    EXPECT_EQ(Panel(roInsert).GetCaption(), s.Insert);
    EXPECT_EQ(Panel(roCapLock).GetCaption(), s.CapLock);
    EXPECT_EQ(Panel(roNumLock).GetCaption(), s.NumLock);
    EXPECT_EQ(Panel(roDate).GetCaption(), s.Date);
    EXPECT_EQ(Panel(roTime).GetCaption(), s.Time);
    EXPECT_EQ(Panel(roStatus).GetCaption(), "Oberwick");
  }
}

// File > Exit and the window's own close command both close the main form, which
// ends the loop, and the program with exit code 0.
struct TClosing {
  const char* Way;
  void (*Close)();
};

class ClosingTest : public DemoTest, public ::testing::WithParamInterface<TClosing> {};

TEST_P(ClosingTest, ClosingTheMainFormEndsTheProgram) {
  bool ranInLoop = false;
  ws.Post([&ranInLoop] {
    ranInLoop = !Application->Terminated();
    GetParam().Close();
  });
  EXPECT_EQ(Start(), 0);
  EXPECT_TRUE(ranInLoop);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(ws.Terminated());
  EXPECT_FALSE(Form1->GetVisible());
  EXPECT_TRUE(ws.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Startup, ClosingTest,
    ::testing::Values(TClosing{"FileExit", [] { Form1->Exit1->WindowClicked(); }},
                      TClosing{"CloseBox", [] { Form1->WindowCloseRequested(); }}),
    [](const auto& info) { return std::string(info.param.Way); });

// A stored form that cannot be read ends the program at start-up with exit code 1
// after an "Application Error" box that names the error's class and where the form
// went wrong. The form's reference stays nil; when the main form fails, the About box
// is never made.
struct TUnreadable {
  const char* Resource;
  const char* Text;
  bool MainFormMade;
};

class UnreadableFormTest : public DemoTest, public ::testing::WithParamInterface<TUnreadable> {
 protected:
  void TearDown() override {
    DemoTest::TearDown();
    RegisterDemo();  // the program's own forms again
  }
};

TEST_P(UnreadableFormTest, EndsWithAnApplicationError) {
  const TUnreadable& c = GetParam();
  const std::string_view text = c.Text;
  RegisterResource(c.Resource, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  EXPECT_EQ(Start(), 1);
  ASSERT_EQ(ws.Messages.size(), 1u);
  const TScriptedWidgetset::TMessage& box = ws.Messages[0];
  EXPECT_EQ(box.Caption, "Application Error");
  EXPECT_EQ(box.Kind, TMessageKind::Error);
  EXPECT_NE(box.Text.find("EReadError"), std::string::npos) << box.Text;
  EXPECT_NE(box.Text.find(std::string(c.Resource) + ":2:"), std::string::npos) << box.Text;
  EXPECT_EQ(AboutBox, nullptr);
  if (c.MainFormMade) {
    EXPECT_NE(Form1, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 1);
  } else {
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
  }
  EXPECT_FALSE(Application->Terminated());
}

INSTANTIATE_TEST_SUITE_P(
    Startup, UnreadableFormTest,
    ::testing::Values(TUnreadable{"TFORM1", "object Form1: TForm1\n  Left = 'left'\nend\n", false},
                      TUnreadable{"TABOUTBOX", "object AboutBox: TAboutBox\n  Left = 'left'\nend\n",
                                  true}),
    [](const auto& info) { return std::string(info.param.Resource); });

}  // namespace
}  // namespace Lumo
