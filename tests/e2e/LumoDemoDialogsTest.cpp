// The demo's About box, boxes and help window on a real X server under openbox, driven
// from outside: the About box is a fixed dialog window of the main window, centred on the
// screen the first time and shown again where the user left it; however it is closed,
// minimised with the main window or not, the main window answers again afterwards; and
// F1 brings what the README says before and after Help > Contents, in boxes and a help
// window that stand over the main window.

#include "DemoSession.h"

namespace {

using namespace LumoE2E;

// Where the About box's OK button is, in the box's client area: 71, 178, 77 × 27.
constexpr int kOkX = 71 + 77 / 2;
constexpr int kOkY = 178 + 27 / 2;

TEST_F(LumoDemoTest, AboutBoxIsAFixedDialogOfTheMainWindowShownAgainWhereItWasLeft) {
  const auto area = Items(Root(), "_NET_WORKAREA", XA_CARDINAL);
  ASSERT_GE(area.size(), 4u);
  Window first = 0;
  TPlace left{};
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Window about = OpenAbout();
    ASSERT_NE(about, 0u);
    // The box made at start-up is shown again, not a new one.
    if (round == 1) first = about;
    EXPECT_EQ(about, first);
    // A dialog window of the main window: framed as a dialog, kept above the main window
    // and minimised and restored with it.
    EXPECT_EQ(TransientFor(about), window_);
    EXPECT_TRUE(OfType(about, "_NET_WM_WINDOW_TYPE_DIALOG"));
    // Its dialog frame: the window manager offers to close it, and neither to resize
    // nor to maximise it. Openbox keeps minimising for every window (a dialog goes with
    // its owner), so that the box asks for no minimising is seen in its Motif hints.
    EXPECT_TRUE(Allows(about, "_NET_WM_ACTION_CLOSE"));
    for (const char* action :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
      EXPECT_FALSE(Allows(about, action)) << action;
    EXPECT_FALSE(AsksToMinimise(about));
    const TPlace place = Place(about);
    if (round == 1) {
      // Centred on the screen's work area, whatever the main window's place.
      EXPECT_NEAR(place.Left + place.Width / 2, static_cast<long>(area[0] + area[2] / 2), 16);
      EXPECT_NEAR(place.Top + place.Height / 2, static_cast<long>(area[1] + area[3] / 2), 16);
      // The user moves it.
      server_.Run({"xdotool", "windowmove", std::to_string(about), "60", "90"});
      ASSERT_TRUE(WaitUntil([&] { return Place(about).Left < place.Left - 100; }, kAppear))
          << "the box did not move";
      std::this_thread::sleep_for(milliseconds(300));
      left = Place(about);
    } else {
      // Where the user left it, not centred again.
      EXPECT_NEAR(place.Left, left.Left, 2);
      EXPECT_NEAR(place.Top, left.Top, 2);
    }
    // No button of the box cancels: Escape leaves it open.
    Keys({"Escape"});
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_TRUE(Viewable(about)) << "Escape closed the About box";
    // Enter presses OK, the default button.
    Keys({"Return"});
    ASSERT_TRUE(AwaitGone(about)) << "Return left the About box open";
    EXPECT_TRUE(MainWindowAnswers());
  }
  EXPECT_TRUE(demo_->Running());
}

// Each way of closing the About box, and that the main window answers the user again
// afterwards. Minimising either window minimises both, and bringing the main window
// back brings the box back with it, still waiting for its answer.
class LumoDemoAboutCloseTest;
struct TAboutCloseCase {
  const char* Name;
  void (*Close)(LumoDemoAboutCloseTest& test, Window about);
};

void PrintTo(const TAboutCloseCase& way, std::ostream* out) {
  *out << way.Name;
}

class LumoDemoAboutCloseTest : public LumoDemoTest,
                               public testing::WithParamInterface<TAboutCloseCase> {
 public:
  void PressKeys(const std::vector<std::string>& keys) { Keys(keys); }
  void ClickOk(Window about) { Click(about, kOkX, kOkY); }
  void Close(Window window) { AskToClose(window); }
  // Minimises one of the two windows, waits until both are off the screen, brings the
  // main window back as a task bar does and waits for the box to show with the focus.
  void MinimiseAndBringBack(Window minimised, Window about) {
    AskToMinimise(minimised);
    ASSERT_TRUE(WaitUntil([&] { return !Viewable(about) && !Viewable(window_); }, kAppear))
        << "minimising one window left " << (Viewable(about) ? "the About box" : "the main window")
        << " on the screen";
    AskToActivate(window_);
    ASSERT_TRUE(WaitUntil([&] { return Viewable(about) && Viewable(window_); }, kAppear))
        << "the main window came back without the box, or not at all";
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == about; }, kAppear))
        << "the box that came back has not got the focus";
    // A user's answer comes once the box is back on the screen, not in the instant it maps.
    std::this_thread::sleep_for(milliseconds(300));
  }
  Window Main() const { return window_; }
};

TEST_P(LumoDemoAboutCloseTest, TheMainWindowAnswersAgain) {
  const Window about = OpenAbout();
  ASSERT_NE(about, 0u);
  GetParam().Close(*this, about);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(AwaitGone(about)) << "the About box stayed open";
  EXPECT_TRUE(MainWindowAnswers());
  // And the box opens again.
  const Window again = OpenAbout();
  ASSERT_EQ(again, about);
  Keys({"Return"});
  ASSERT_TRUE(AwaitGone(about));
  EXPECT_TRUE(MainWindowAnswers());
}

const TAboutCloseCase kAboutCloseCases[] = {
    {"Enter", [](LumoDemoAboutCloseTest& test, Window) { test.PressKeys({"Return"}); }},
    {"ClickOnOK", [](LumoDemoAboutCloseTest& test, Window about) { test.ClickOk(about); }},
    {"AltF4ThroughTheWindowManager",
     [](LumoDemoAboutCloseTest& test, Window) { test.PressKeys({"alt+F4"}); }},
    {"CloseRequestToTheWindowManager",
     [](LumoDemoAboutCloseTest& test, Window about) { test.Close(about); }},
    {"BoxMinimisedThenBroughtBack",
     [](LumoDemoAboutCloseTest& test, Window about) {
       test.MinimiseAndBringBack(about, about);
       if (!testing::Test::HasFatalFailure()) test.PressKeys({"Return"});
     }},
    {"MainWindowMinimisedThenBroughtBack",
     [](LumoDemoAboutCloseTest& test, Window about) {
       test.MinimiseAndBringBack(test.Main(), about);
       if (!testing::Test::HasFatalFailure()) test.ClickOk(about);
     }},
};

INSTANTIATE_TEST_SUITE_P(Ways, LumoDemoAboutCloseTest, testing::ValuesIn(kAboutCloseCases),
                         [](const testing::TestParamInfo<TAboutCloseCase>& info) {
                           return std::string(info.param.Name);
                         });

// F1 asks for topic 1 of the help file named at that moment: the start-up path names no
// file here, so a box says so; after Help > Contents it is STATUS.HLP, which opens.
TEST_F(LumoDemoTest, F1FindsNoHelpBeforeHelpContentsAndItsTopicAfter) {
  Keys({"F1"});
  const Window box = AwaitWindow("Help");
  ASSERT_NE(box, 0u) << "F1 brought no box titled \"Help\" with the focus";
  EXPECT_EQ(TransientFor(box), window_);
  Keys({"Return"});
  ASSERT_TRUE(AwaitGone(box));
  ASSERT_TRUE(MainWindowAnswers());

  Keys({"alt+h"});
  ASSERT_TRUE(AwaitPopups(1));
  Keys({"c"});
  const Window help = AwaitWindow("Lumo Status Bar Demo - Help");
  ASSERT_NE(help, 0u) << "Help > Contents opened no help window with the focus";
  // Over the main window, as its dialog, and centred on it.
  EXPECT_EQ(TransientFor(help), window_);
  const TPlace place = Place(help), main = Place(window_);
  EXPECT_NEAR(place.Left + place.Width / 2, main.Left + main.Width / 2, 40);
  EXPECT_NEAR(place.Top + place.Height / 2, main.Top + main.Height / 2, 40);

  // Back to the main window, which the help window does not block, and F1 there.
  AskToActivate(window_);
  ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == window_; }, kAppear));
  Keys({"F1"});
  EXPECT_TRUE(WaitUntil([&] { return Title(help) == "Using the demo - Help"; }, kAppear))
      << "the help window shows \"" << Title(help) << "\"";
  EXPECT_TRUE(Viewable(help));
}

// F1 on a highlighted menu item closes the menus and gives the main window its keys back:
// F1 there asks for help again afterwards.
TEST_F(LumoDemoTest, F1InAMenuLeavesF1WorkingInTheMainWindow) {
  Keys({"alt+h"});
  ASSERT_TRUE(AwaitPopups(1));
  Keys({"F1"});
  const Window box = AwaitWindow("Help");
  ASSERT_NE(box, 0u) << "F1 on Help > Contents brought no box titled \"Help\" with the focus";
  Keys({"Return"});
  ASSERT_TRUE(AwaitGone(box));
  ASSERT_TRUE(MainWindowAnswers());

  Keys({"F1"});
  const Window again = AwaitWindow("Help");
  ASSERT_NE(again, 0u) << "F1 in the main window did nothing after F1 in the menu";
  Keys({"Return"});
  ASSERT_TRUE(AwaitGone(again));
}

}  // namespace
