// The demonstration program on a real X server with a window manager, driven from
// outside with xdotool as a user at the desktop would: it opens maximised with its
// status bar laid out along the bottom, its menus answer the keyboard, a width command
// changes the bar on screen, a rejected width brings the error box and the program goes
// on, and each way of closing the program ends it with exit code 0. The About box, the
// other boxes and the help window are LumoDemoDialogsTest's.

#include "DemoSession.h"

namespace {

using namespace LumoE2E;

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

// A width of -1, entered as -1 or as 65535 (whose low 16 bits read -1), is kept as it
// was written: the next Width box shows "-1", while the bar lays the panel out as 0
// pixels wide.
TEST_F(LumoDemoTest, TimeWidthMinusOneShowsAsMinusOneInTheNextWidthBox) {
  for (const char* entry : {"-1", "65535"}) {
    SCOPED_TRACE(std::string("entry ") + entry);
    const Window query = OpenTimeWidthQuery();
    ASSERT_NE(query, 0u);
    Type(entry);
    Keys({"Return"});
    ASSERT_TRUE(AwaitGone(query)) << "the query box stayed open";
    EXPECT_TRUE(WaitUntil([&] { return BarShows(kTimeHidden); }, kAppear))
        << BarShows(kTimeHidden).message();
    // The next box opens on the width, selected as a whole: copied, it reads -1.
    const Window next = OpenTimeWidthQuery();
    ASSERT_NE(next, 0u);
    Keys({"ctrl+c"});
    EXPECT_EQ(ClipboardText(), "-1");
    Keys({"Escape"});
    ASSERT_TRUE(AwaitGone(next)) << "Escape left the query box open";
  }
}

TEST_F(LumoDemoTest, RejectedWidthShowsTheErrorBoxAndTheProgramCarriesOn) {
  const Window query = OpenTimeWidthQuery();
  ASSERT_NE(query, 0u);
  EXPECT_EQ(TransientFor(query), window_);
  Type("abc");
  Keys({"Return"});
  // The error box is captioned with the application's title, the program's file name as
  // it stands, and stands over the main window as its dialog, as the query box did.
  const Window error = AwaitWindow("lumodemo");
  ASSERT_NE(error, 0u) << "no error box titled \"lumodemo\" appeared with the focus";
  EXPECT_FALSE(Viewable(query));
  EXPECT_EQ(TransientFor(error), window_);
  const TPlace box = Place(error), main = Place(window_);
  EXPECT_NEAR(box.Left + box.Width / 2, main.Left + main.Width / 2, 40);
  EXPECT_NEAR(box.Top + box.Height / 2, main.Top + main.Height / 2, 40);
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

// The text of an error box, selected with the mouse (a triple click selects it whole),
// copies as it reads, although a long word in it wraps inside itself on screen.
TEST_F(LumoDemoTest, AnErrorBoxsTextCopiesAsItReads) {
  const Window query = OpenTimeWidthQuery();
  ASSERT_NE(query, 0u);
  const std::string nines(40, '9');
  server_.Run({"xdotool", "type", "--delay", "20", "--", nines});
  Keys({"Return"});
  const Window error = AwaitWindow("lumodemo");
  ASSERT_NE(error, 0u) << "no error box titled \"lumodemo\" appeared with the focus";
  const TPlace box = Place(error);
  server_.Run({"xdotool", "mousemove", std::to_string(box.Left + box.Width / 2),
               std::to_string(box.Top + 20), "click", "--repeat", "3", "--delay", "60", "1"});
  Keys({"ctrl+c"});
  const std::string text = "'" + nines + "' is not a valid integer value.";
  for (const char* selection : {"PRIMARY", "CLIPBOARD"}) {
    SCOPED_TRACE(selection);
    EXPECT_EQ(ClipboardText(selection), text);
  }
  Keys({"Return"});
  ASSERT_TRUE(AwaitGone(error)) << "Return left the error box open";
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
  void AskWindowManagerToClose() { AskToClose(window_); }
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
