/*
 * Checks that a form holding a status bar survives the trip from components to form text and back.
 * Text comes either from the stored demonstration form or from WriteForm; ReadComponent builds a
 * new component tree from it, and the tests compare that tree's values and usually its rewritten
 * text with what went in. The demonstration values are set in code by one helper, so the writer is
 * tested against the stored form on its own, before the reader relies on the same form. No test
 * advances the headless clock, so captions stay as set and no tick rewrites them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <lumo/ClassRegistry.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/FormReader.h>
#include <lumo/FormWriter.h>
#include <lumo/Status.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include "PanelRoles.h"

using namespace Lumo;

namespace {

std::string Fixture() {
  // Binary mode keeps the line ends as stored, which the exact comparisons need. A form that
  // cannot be opened yields an empty string.
  std::ifstream in(std::string(LUMO_TEST_DATA) + "/forms/StatusBarDemo.form", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class StatusBarForm : public ::testing::Test {
 protected:
  // Registration comes before any read, since the form text gives its components by class name.
  // The fixture is built anew for each test, so this runs repeatedly in one process.
  StatusBarForm() {
    RegisterLibraryClasses();
    RegisterStatusBar();
  }
  // As a fixture member it is made before the forms in the test bodies and outlives them.
  THeadlessWidgetset ws;
};

// The demonstration form's bar, as a designer leaves it.
void SetDemoValues(TForm& form, TLumoStatusBar& bar) {
  form.SetName("Form1");
  form.SetBounds(176, 96, 441, 264);
  form.SetCaption("Lumo Status Bar Demo");
  bar.SetName("LumoStatusBar1");
  bar.SetParent(&form);
  bar.SetCaption("LumoStatusBar1");
  form.SetClientHeight(220);
  form.HandleNeeded();
  // Takes 25 pixels from the status panel, whose width is what the other panels leave.
  bar.DatePanel->SetWidth(100);
  bar.TimePanel->SetDisplay("hh:mm:ss AM/PM");
  bar.StatPanel->SetAlignment(taLeftJustify);
  bar.StatPanel->SetCaption("Oberwick");
  // Typed in to match the pattern, not produced by a clock tick; the Caps Lock panel alone gets no
  // caption.
  bar.DatePanel->SetCaption("10/25/95");
  bar.TimePanel->SetCaption("01:04:38 PM");
  bar.InsertPanel->SetCaption("INS");
  bar.NumPanel->SetCaption("NUM");
  bar.ScrollPanel->SetCaption("SCR");
}

}  // namespace

TEST_F(StatusBarForm, StoresExactlyTheExpectedText) {
  TForm form(nullptr);
  auto* bar = new TLumoStatusBar(&form);
  SetDemoValues(form, *bar);
  EXPECT_EQ(WriteForm(form), Fixture());
}

TEST_F(StatusBarForm, LoadingReproducesEveryPanelAndWritesTheSameText) {
  std::unique_ptr<TComponent> root(ReadComponent(Fixture(), "StatusBarDemo.form", nullptr));
  // The reference cast throws if the root is no form, while the pointer cast below gives null,
  // which the assertion catches.
  auto& form = dynamic_cast<TForm&>(*root);
  auto* bar = dynamic_cast<TLumoStatusBar*>(form.FindComponent("LumoStatusBar1"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetCaption(), "LumoStatusBar1");
  EXPECT_EQ(bar->StatPanel->GetAlignment(), taLeftJustify);
  EXPECT_EQ(bar->StatPanel->GetCaption(), "Oberwick");
  EXPECT_EQ(bar->TimePanel->Display, "hh:mm:ss AM/PM");
  EXPECT_EQ(bar->DatePanel->Display, "mm/dd/yy");
  EXPECT_EQ(bar->DatePanel->GetCaption(), "10/25/95");
  EXPECT_TRUE(bar->CapPanel->GetCaption().empty());
  for (TPanelOptions* o : LumoTest::AllPanels(*bar)) {
    EXPECT_EQ(o->GetBevelInner(), bvLowered);
    EXPECT_EQ(o->GetBorderStyle(), bsSingle);
    EXPECT_EQ(o->GetFont()->GetName(), "System");
    EXPECT_EQ(o->GetFont()->GetHeight(), -13);
  }
  form.HandleNeeded();
  EXPECT_EQ(bar->DatePanel->GetWidth(), 100);
  // Never set, but the rest of the bar: 435 client pixels less the margin of 2, four indicators of
  // 40, and 100 each for date and time leave 73.
  EXPECT_EQ(bar->StatPanel->GetWidth(), 73);
  EXPECT_EQ(WriteForm(form), Fixture());
}

// A bar's constructor docks it at the bottom with a border of 1, where TPanel declares alNone,
// bvRaised and 0: those values are written all the same, so that the bar reads back as it was.
TEST_F(StatusBarForm, ValuesThatEqualThePanelsDefaultsButNotANewBarsReadBack) {
  TForm form(nullptr);
  form.SetName("Form1");
  auto* bar = new TLumoStatusBar(&form);
  bar->SetName("LumoStatusBar1");
  bar->SetParent(&form);
  bar->SetAlign(alNone);
  bar->SetBevelOuter(bvRaised);
  bar->SetBorderWidth(0);
  const std::string text = WriteForm(form);
  // Looking in the text as well as at the bar read back tells a value the writer left out from one
  // the reader lost.
  for (const char* line : {"Align = alNone", "BevelOuter = bvRaised", "BorderWidth = 0"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " missing from\n" << text;

  std::unique_ptr<TComponent> root(ReadComponent(text, "written", nullptr));
  auto* read = dynamic_cast<TLumoStatusBar*>(root->FindComponent("LumoStatusBar1"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetAlign(), alNone);
  EXPECT_EQ(read->GetBevelOuter(), bvRaised);
  EXPECT_EQ(read->GetBorderWidth(), 0);
  EXPECT_EQ(WriteForm(*root), text);
}

// The bar's panels and timers are its own parts, stored through its properties: a form
// rooted in a bar holds no block for them, so reading it makes each once.
TEST_F(StatusBarForm, ABarAtTheRootWritesNoBlockForItsOwnParts) {
  TLumoStatusBar bar(nullptr);
  bar.SetName("Bar1");
  bar.StatPanel->SetCaption("Ready");
  const std::string text = WriteForm(bar);
  // The two leading spaces match only a nested block, as the root's own line starts at the margin.
  EXPECT_EQ(text.find("  object "), std::string::npos) << text;
  std::unique_ptr<TComponent> root(ReadComponent(text, "written", nullptr));
  // The constructor already makes seven panels and two timers; blocks stored for them would raise
  // the count above nine.
  EXPECT_EQ(root->ComponentCount(), bar.ComponentCount());
  EXPECT_EQ(dynamic_cast<TLumoStatusBar&>(*root).StatPanel->GetCaption(), "Ready");
  EXPECT_EQ(WriteForm(*root), text);
}

TEST_F(StatusBarForm, ANegativeWidthIsStoredAndReadBackAsWritten) {
  TForm form(nullptr);
  auto* bar = new TLumoStatusBar(&form);
  SetDemoValues(form, *bar);
  bar->NumPanel->SetWidth(-1);
  const std::string text = WriteForm(form);
  // The indentation and the line end pin the whole line, so a value such as -10 would not match.
  EXPECT_NE(text.find("    NumPanel.Width = -1\n"), std::string::npos);
  std::unique_ptr<TComponent> root(ReadComponent(text, "written", nullptr));
  auto* read = dynamic_cast<TLumoStatusBar*>(root->FindComponent("LumoStatusBar1"));
  EXPECT_EQ(read->NumPanel->GetWidth(), -1);
  EXPECT_EQ(WriteForm(*root), text);
}

// The bar's own panels stand in its tab order too: controls stored inside it take the
// places they were written with, and the form reads and writes back unchanged.
TEST_F(StatusBarForm, ControlsInsideTheBarKeepTheirStoredTabOrders) {
  const std::string text =
      "object Form1: TForm\n"
      "  object LumoStatusBar1: TLumoStatusBar\n"
      "    object Button1: TButton\n      TabOrder = 8\n    end\n"
      "    object Button2: TButton\n      TabOrder = 2\n    end\n"
      "    object Button3: TButton\n      TabOrder = 30\n    end\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadComponent(text, "tabs", nullptr));
  auto order = [&](const char* name) {
    return dynamic_cast<TWinControl*>(root->FindComponent(name))->GetTabOrder();
  };
  EXPECT_EQ(order("Button1"), 8);
  EXPECT_EQ(order("Button2"), 2);
  EXPECT_EQ(order("Button3"), 9);  // the last of the bar's seven panels and three buttons
  // Compared with a second round trip and not with the input, because Button3 now holds 9 where
  // the input says 30.
  const std::string written = WriteForm(*root);
  std::unique_ptr<TComponent> again(ReadComponent(written, "written", nullptr));
  EXPECT_EQ(WriteForm(*again), written);
}

TEST_F(StatusBarForm, PerPanelValuesWinOverTheBarsColourAndFont) {
  std::string text = Fixture();
  // Changes the first match only. If the line is missing, find returns npos and replace throws, so
  // the test cannot go on with unchanged text.
  auto replace = [&](const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
  };
  // Four spaces directly before the name single out the bar's line: a panel's line has its name
  // and a dot there.
  replace("    Color = clBtnFace\n", "    Color = clRed\n");  // the bar's, applied first
  replace("    NumPanel.Color = clBtnFace\n", "    NumPanel.Color = clBlue\n");
  std::unique_ptr<TComponent> root(ReadComponent(text, "StatusBarDemo.form", nullptr));
  auto* bar = dynamic_cast<TLumoStatusBar*>(root->FindComponent("LumoStatusBar1"));
  EXPECT_EQ(bar->NumPanel->GetColor(), clBlue);
  EXPECT_EQ(bar->CapPanel->GetColor(), clBtnFace);  // its own stored value
  // The qualified call is needed, as the bar's own GetColor answers with the status panel's
  // colour.
  EXPECT_EQ(bar->TPanel::GetColor(), clBtnFace);    // the bar's own face is untouched
}

TEST_F(StatusBarForm, AMisspelledOptionNamesItsPlace) {
  std::string text = Fixture();
  const std::string line = "    CapPanel.BevelInner = bvLowered\n";
  const auto at = text.find(line);
  // Only the case of one letter differs, so the reader has to match option names by case.
  text.replace(at, line.size(), "    CapPanel.Bevelinner = bvLowered\n");
  const int lineNo = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
  try {
    std::unique_ptr<TComponent> root(ReadComponent(text, "TFORM1", nullptr));
    FAIL();
  } catch (const EReadError& e) {
    // Searching backwards from 0 tests for a prefix. Column 5 is where the dotted name starts
    // after four spaces, not column 14, where the misspelled part begins.
    EXPECT_EQ(e.Message().rfind("TFORM1:" + std::to_string(lineNo) + ":5: ", 0), 0u) << e.Message();
    EXPECT_NE(e.Message().find("'Bevelinner'"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(ws.ActiveTimerCount(), 0);  // the half-read bar is gone with its timers
}
