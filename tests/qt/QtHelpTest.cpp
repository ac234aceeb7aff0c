// The Qt widgetset's help viewer: the demo's STATUS.HLP in the help window, a file that is
// not there in a plain message box, F1 in a menu. The help files' format is tested on its
// own in tests/system/HelpFileTest.cpp.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <lumo/Application.h>
#include <lumo/Form.h>
#include <lumo/Menus.h>
#include "BoxScript.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

using LumoQtTest::TBoxScript;

namespace {

namespace fs = std::filesystem;

// The demo's help file, and a copy of it beside this test program.
const std::string kDemoHelp = LUMO_DEMO_HELP_FILE;

// Runs in a fresh empty folder, then goes back.
class TTemporaryFolder : public LumoTest::TTempFolder {
 public:
  TTemporaryFolder() : TTempFolder("lumo-help"), old_(fs::current_path()) {
    fs::current_path(Path());
  }
  ~TTemporaryFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// The text of the one message box that the help command shows.
std::string HelpMessage(const std::string& file, int command, long data) {
  TBoxScript script({TBoxScript::Accept()});
  Ws().WinHelp(nullptr, file, command, data);
  if (script.Seen.size() != 1) return "(no message box)";
  return script.Seen[0].Title + ": " + script.Seen[0].Text;
}

}  // namespace

TEST(QtHelp, ShowsTheDemosContentsAndContextTopics) {
  Ws().WinHelp(nullptr, kDemoHelp, HELP_CONTENTS, 1);
  ASSERT_TRUE(WaitUntil([] { return Probe().HelpWindowShown(); }));
  EXPECT_EQ(Probe().HelpWindowTitle(), "Lumo Status Bar Demo - Help");
  const std::string contents = Probe().HelpWindowText();
  EXPECT_EQ(contents.rfind("Lumo Status Bar Demo\n", 0), 0u) << contents;
  EXPECT_EQ(contents.find("[context"), std::string::npos) << contents;
  EXPECT_EQ(
      Probe().HelpWindowLinks(),
      (std::vector<std::string>{"Using the demo", "The panels of the status bar", "The menus"}));

  Ws().WinHelp(nullptr, kDemoHelp, HELP_CONTEXT, 1);
  EXPECT_EQ(Probe().HelpWindowTitle(), "Using the demo - Help");
  EXPECT_NE(Probe().HelpWindowText().find("Press F1 anywhere in the main window"),
            std::string::npos);
}

TEST(QtHelp, SaysPlainlyWhenItCannotFindTheFileOrTheTopic) {
  const TTemporaryFolder folder;
  EXPECT_EQ(HelpMessage("C:\\PROG\\STATUS\\STATUS.HLP", HELP_CONTEXT, 1),
            "Help: Cannot find the help file C:\\PROG\\STATUS\\STATUS.HLP.");
  EXPECT_EQ(HelpMessage("NOSUCH.HLP", HELP_CONTENTS, 1),
            "Help: Cannot find the help file NOSUCH.HLP.");
  EXPECT_EQ(HelpMessage("/nowhere/STATUS.HLP", HELP_CONTENTS, 1),
            "Help: Cannot find the help file /nowhere/STATUS.HLP.");
  EXPECT_EQ(
      HelpMessage(std::string("STATUS.HLP\0/etc/hostname", 24), HELP_CONTENTS, 1),
      "Help: Cannot find the help file " + std::string("STATUS.HLP\0/etc/hostname", 24) + ".");
  // A folder is no help file.
  EXPECT_EQ(HelpMessage(folder.Path(), HELP_CONTENTS, 1),
            "Help: Cannot find the help file " + folder.Path() + ".");
  EXPECT_EQ(HelpMessage(kDemoHelp, HELP_CONTEXT, 99),
            "Help: The help file " + kDemoHelp + " has no topic for context 99.");
  folder.Write("EMPTY.HLP", "");
  EXPECT_EQ(HelpMessage("EMPTY.HLP", HELP_CONTENTS, 1),
            "Help: The help file EMPTY.HLP holds no topics.");
}

// A file far larger than any help file is refused at once, read no further than the
// limit; one just under it, a single line of a megabyte, shows.
TEST(QtHelp, RefusesAFileTooLargeToShowAndShowsOneJustUnderTheLimit) {
  const TTemporaryFolder folder;
  const std::string head = "[contents]\nBig\n";
  std::string words;
  while (words.size() + head.size() + 5 < 1024 * 1024) words += "word ";
  folder.Write("LINE.HLP", head + words);
  folder.Write("HUGE.HLP", head + std::string(50 * 1024 * 1024, 'a') + "\n");
  EXPECT_EQ(HelpMessage("HUGE.HLP", HELP_CONTENTS, 0),
            "Help: The help file HUGE.HLP is too large to show (more than 1024 KB).");

  TBoxScript none({});
  Ws().WinHelp(nullptr, "LINE.HLP", HELP_CONTENTS, 0);
  EXPECT_TRUE(WaitUntil([] { return Probe().HelpWindowShown(); }));
  EXPECT_TRUE(none.Seen.empty());
  EXPECT_EQ(Probe().HelpWindowTitle(), "Big - Help");
  Probe().CloseHelpWindow();
}

// A file the viewer accepts is shown within bounds, however it is laid out: one word of a
// megabyte shows cut short, and the window says so.
TEST(QtHelp, ShowsAMegabyteWordCutShortAndSaysSo) {
  const TTemporaryFolder folder;
  const std::string head = "[contents]\nWord\n";
  folder.Write("WORD.HLP", head + std::string(1024 * 1024 - head.size() - 1, 'w') + "\n");
  Ws().WinHelp(nullptr, "WORD.HLP", HELP_CONTENTS, 0);
  ASSERT_TRUE(WaitUntil([] { return Probe().HelpWindowShown(); }));
  EXPECT_EQ(Probe().HelpWindowText(),
            "Word\n" + std::string(200, 'w') +
                "\u2026\nThis topic is too long to show in full: 1 word is cut short after 200 "
                "characters.");
  Probe().CloseHelpWindow();
}

// A bare name is looked up where the program was installed before the current folder, so
// that a file planted in the folder the program was started from cannot stand in for the
// one installed with it: beside the program (where the build puts a copy of the demo's
// file), then in the package's data folder beside the program's folder (bin/ and
// share/lumo-statusbar/ under one prefix), then in the current folder.
TEST(QtHelp, ABareNameIsLookedUpBesideTheProgramThenInTheDataFolderThenInTheCurrentFolder) {
  const TTemporaryFolder folder;
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path data = program / ".." / "share" / "lumo-statusbar";
  const bool made = !fs::exists(data);
  fs::create_directories(data);
  std::ofstream(data / "SHARED.HLP") << "[contents]\nShared\nThe installed file.\n";
  for (const char* name : {"STATUS.HLP", "SHARED.HLP", "HERE.HLP"})
    folder.Write(name, "[contents]\nPlanted\nThe current folder's file.\n");
  const struct {
    const char* Name;
    const char* Title;
  } cases[] = {
      {"STATUS.HLP", "Lumo Status Bar Demo - Help"},
      {"SHARED.HLP", "Shared - Help"},
      {"HERE.HLP", "Planted - Help"},
  };
  for (const auto& c : cases) {
    Ws().WinHelp(nullptr, c.Name, HELP_CONTENTS, 1);
    EXPECT_TRUE(WaitUntil([] { return Probe().HelpWindowShown(); })) << c.Name;
    EXPECT_EQ(Probe().HelpWindowTitle(), c.Title) << c.Name;
    Probe().CloseHelpWindow();
  }
  fs::remove(data / "SHARED.HLP");
  if (made) fs::remove_all(program / ".." / "share");
}

TEST(QtHelp, TopicsAreLinksToTheirTopicsAndBackGoesBack) {
  Probe().CloseHelpWindow();
  Ws().WinHelp(nullptr, kDemoHelp, HELP_CONTENTS, 1);
  ASSERT_TRUE(WaitUntil([] { return Probe().HelpWindowShown(); }));
  EXPECT_FALSE(Probe().ClickHelpBack());  // nothing shown before
  ASSERT_TRUE(Probe().ClickHelpLink("The menus"));
  EXPECT_EQ(Probe().HelpWindowTitle(), "The menus - Help");
  ASSERT_TRUE(Probe().ClickHelpLink("Using the demo"));
  EXPECT_EQ(Probe().HelpWindowTitle(), "Using the demo - Help");
  EXPECT_FALSE(Probe().ClickHelpLink("No such topic"));
  // F1 on the way is one more step back.
  Ws().WinHelp(nullptr, kDemoHelp, HELP_CONTEXT, 2);
  EXPECT_EQ(Probe().HelpWindowTitle(), "The panels of the status bar - Help");
  for (const char* title : {"Using the demo", "The menus", "Lumo Status Bar Demo"}) {
    ASSERT_TRUE(Probe().ClickHelpBack()) << title;
    EXPECT_EQ(Probe().HelpWindowTitle(), std::string(title) + " - Help");
  }
  EXPECT_FALSE(Probe().ClickHelpBack());
}

TEST(QtHelp, OpensCentredOverTheProgramsWindowAsItsDialog) {
  Probe().CloseHelpWindow();
  TForm form(nullptr);
  form.SetCaption("Main");
  form.SetBounds(150, 120, 520, 400);
  form.Show();
  ASSERT_TRUE(WaitUntil([&] { return Probe().WidgetShown(form); }));
  Ws().WinHelp(form.Handle(), kDemoHelp, HELP_CONTEXT, 1);
  ASSERT_TRUE(WaitUntil([] { return Probe().HelpWindowShown(); }));
  EXPECT_EQ(Probe().HelpWindowOwnerTitle(), "Main");
  const TRect help = Probe().HelpWindowFrame();
  const TRect main = Probe().WidgetGeometry(form);
  const TRect screen = Ws().ScreenRect();
  // Centred on the window where the screen leaves room, inside the screen in any case.
  const int centre = std::clamp(main.Left + main.Width() / 2, screen.Left + help.Width() / 2,
                                screen.Right - help.Width() / 2);
  EXPECT_NEAR(help.Left + help.Width() / 2, centre, 20);
  EXPECT_GE(help.Left, screen.Left);
  EXPECT_LE(help.Right, screen.Right);
  EXPECT_GE(help.Top, screen.Top);
  EXPECT_LE(help.Bottom, screen.Bottom);
  Probe().CloseHelpWindow();
}

TEST(QtHelp, F1OnAHighlightedMenuItemOrOnTheFormShowsItsTopic) {
  TApplication application;
  application.SetHelpFile(kDemoHelp);
  TForm form(nullptr);
  form.SetHelpContext(1);
  auto* menu = new TMainMenu(&form);
  auto* help = new TMenuItem(&form);
  help->SetCaption("&Help");
  help->SetHelpContext(3);
  menu->Items()->Add(help);
  auto* contents = new TMenuItem(&form);
  contents->SetCaption("&Contents");
  help->Add(contents);
  form.SetMenu(menu);
  form.Show();

  // The item has no context of its own: its parent's.
  ASSERT_TRUE(Probe().PressHelpInMenu(form, {0, 0}));
  ASSERT_TRUE(WaitUntil([] { return Probe().HelpWindowShown(); }));
  EXPECT_EQ(Probe().HelpWindowTitle(), "The menus - Help");
  contents->SetHelpContext(2);
  ASSERT_TRUE(Probe().PressHelpInMenu(form, {0, 0}));
  EXPECT_EQ(Probe().HelpWindowTitle(), "The panels of the status bar - Help");

  Probe().SendKey(form, VK_F1, true);
  EXPECT_EQ(Probe().HelpWindowTitle(), "Using the demo - Help");
}
