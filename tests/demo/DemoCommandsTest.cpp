// The sixteen commands of the demo's main form, each given as a user gives it (a click
// on a button, a speed button or a menu item) on the running program, with the
// dialogs and query boxes answered by script.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "DemoFixture.h"

namespace Lumo {
namespace {

class CommandTest : public RunningDemoTest {
 protected:
  // The user choosing an item of a group; -1 takes the selection away.
  static void Select(TRadioGroup* group, int index) {
    if (index >= 0)
      group->WindowItemClicked(index);
    else
      group->SetItemIndex(-1);
    ASSERT_EQ(group->GetItemIndex(), index);
  }
  // A click of the mouse in the middle of a speed button.
  static void Press(TSpeedButton* button) {
    TWinControl* parent = button->GetParent();
    const TPoint origin = parent->ClientOrigin();
    const TPoint p{origin.X + button->GetLeft() + button->GetWidth() / 2,
                   origin.Y + button->GetTop() + button->GetHeight() / 2};
    parent->WindowMouseDown(p);
    parent->WindowMouseUp(p);
  }

  std::array<TColor, 7> Colors() const {
    std::array<TColor, 7> colors{};
    for (TRole role : kRoles) colors[role] = Panel(role).GetColor();
    return colors;
  }
  std::array<TAlignment, 7> Alignments() const {
    std::array<TAlignment, 7> alignments{};
    for (TRole role : kRoles) alignments[role] = Panel(role).GetAlignment();
    return alignments;
  }
  std::array<std::string, 7> Displays() const {
    std::array<std::string, 7> displays;
    for (TRole role : kRoles) displays[role] = Panel(role).GetDisplay().str();
    return displays;
  }
  std::array<int, 7> Widths() const {
    std::array<int, 7> widths{};
    for (TRole role : kRoles) widths[role] = Panel(role).GetWidth();
    return widths;
  }
  void ExpectFonts(const std::array<TFont, 7>& expected) const {
    for (TRole role : kRoles)
      EXPECT_TRUE(Panel(role).GetFont()->SameAs(expected[role]))
          << kRoleNames[role] << " has " << Panel(role).GetFont()->GetName().str();
  }
};

// The targets of rgColor's and rgFont's items: "All", then the panels in order.
struct TTarget {
  int Index;
  std::vector<TRole> Panels;
};
const std::vector<TTarget> kColorAndFontTargets = {
    {0, {roStatus, roScroll, roInsert, roCapLock, roNumLock, roDate, roTime}},
    {1, {roStatus}},
    {2, {roScroll}},
    {3, {roInsert}},
    {4, {roCapLock}},
    {5, {roNumLock}},
    {6, {roDate}},
    {7, {roTime}},
    {-1, {}},  // nothing selected: the dialog shows, nothing is written
};

TEST_F(CommandTest, ColorRecoloursTheChosenPanels) {
  std::array<TColor, 7> expected = Colors();
  TColor last = clBlack;
  for (const TTarget& t : kColorAndFontTargets) {
    SCOPED_TRACE("rgColor item " + std::to_string(t.Index));
    const TColor color = RGB(20 + t.Index, 40, 60);
    Select(Form1->rgColor, t.Index);
    ws.AnswerColor(color);
    Form1->cmdColor->WindowClicked();
    // The dialog opens on the colour last confirmed in it, black before the first.
    EXPECT_EQ(ws.ColorDialogsOpenedOn.back(), last);
    last = color;
    for (TRole role : t.Panels) expected[role] = color;
    EXPECT_EQ(Colors(), expected);
  }
  EXPECT_EQ(ws.ColorDialogsOpenedOn.size(), kColorAndFontTargets.size());
}

TEST_F(CommandTest, ColorCancelledChangesNothing) {
  const std::array<TColor, 7> before = Colors();
  for (const TTarget& t : kColorAndFontTargets) {
    Select(Form1->rgColor, t.Index);
    ws.AnswerColor(std::nullopt);
    Form1->cmdColor->WindowClicked();
    EXPECT_EQ(Colors(), before) << "rgColor item " << t.Index;
  }
  EXPECT_EQ(Form1->ColorDialog1->GetColor(), clBlack);
}

TEST_F(CommandTest, FontButtonGivesTheChosenPanelsTheFont) {
  EXPECT_EQ(Form1->rgFont->GetItems()->Strings(3), "Inset");
  std::array<TFont, 7> expected;
  for (TRole role : kRoles) expected[role] = *Panel(role).GetFont();
  TFont last = *Form1->FontDialog1->GetFont();
  for (const TTarget& t : kColorAndFontTargets) {
    SCOPED_TRACE("rgFont item " + std::to_string(t.Index));
    TFont font;
    font.SetName("Face " + std::to_string(t.Index));
    font.SetHeight(-20 - t.Index);
    font.SetColor(clBlue);
    font.SetStyle(TFontStyles{fsBold, fsUnderline});
    Select(Form1->rgFont, t.Index);
    ws.AnswerFont(font);
    Form1->Button1->WindowClicked();
    // The dialog opens on the font last confirmed in it, the stored one before.
    EXPECT_TRUE(ws.FontDialogsOpenedOn.back().SameAs(last));
    last = font;
    for (TRole role : t.Panels) expected[role] = font;
    ExpectFonts(expected);
  }
  // Each panel holds a copy of the font, not the dialog's own.
  Form1->FontDialog1->GetFont()->SetName("Changed later");
  ExpectFonts(expected);
}

TEST_F(CommandTest, FontCancelledChangesNothing) {
  std::array<TFont, 7> before;
  for (TRole role : kRoles) before[role] = *Panel(role).GetFont();
  for (const TTarget& t : kColorAndFontTargets) {
    SCOPED_TRACE("rgFont item " + std::to_string(t.Index));
    Select(Form1->rgFont, t.Index);
    ws.AnswerFont(std::nullopt);
    Form1->Button1->WindowClicked();
    ExpectFonts(before);
  }
}

// Each speed button over each of the seven items of rgAlign: every item reaches its own
// panel, and only that one.
TEST_F(CommandTest, AlignmentButtonsAlignTheChosenPanel) {
  const std::pair<TSpeedButton * TForm1::*, TAlignment> buttons[] = {
      {&TForm1::sbRight, taRightJustify},
      {&TForm1::sbLeft, taLeftJustify},
      {&TForm1::sbCenter, taCenter},
  };
  std::array<TAlignment, 7> expected = Alignments();
  for (const auto& [button, alignment] : buttons) {
    for (int index = -1; index < 7; ++index) {
      SCOPED_TRACE((Form1->*button)->Name().str() + " with rgAlign item " + std::to_string(index));
      Select(Form1->rgAlign, index);
      Press(Form1->*button);
      if (index >= 0) expected[static_cast<std::size_t>(index)] = alignment;
      EXPECT_EQ(Alignments(), expected);
    }
  }
}

// Choosing an item does nothing until a command is given.
TEST_F(CommandTest, ChoosingAnItemAloneDoesNothing) {
  const std::array<TColor, 7> colors = Colors();
  const std::array<TAlignment, 7> alignments = Alignments();
  Select(Form1->rgColor, 5);
  Select(Form1->rgAlign, 4);
  Select(Form1->rgDisplay, 3);
  EXPECT_EQ(Colors(), colors);
  EXPECT_EQ(Alignments(), alignments);
  EXPECT_TRUE(ws.Queries.empty());
  EXPECT_TRUE(ws.ColorDialogsOpenedOn.empty());
}

struct TDisplayCase {
  int Index;
  TRole Panel;
  const char* Caption;
  const char* Prompt;
  const char* Stored;  // the Display text the box opens on
};
const TDisplayCase kDisplayCases[] = {
    {0, roScroll, "Change Scroll Display", "Enter Display for Scroll Panel", ""},
    {1, roInsert, "Change Insert Display", "Enter Dispaly for Insert Panel", ""},
    {2, roCapLock, "Change Capital Display", "Enter Display for Capital Panel", ""},
    {3, roNumLock, "Change NumLock Dispaly", "Enter Display for NumLock Panel", ""},
    {4, roDate, "Change Date Format", "Enter Format for Date Panel", "mm/dd/yy"},
    {5, roTime, "Change Time Format", "Enter Format for Time Panel", "hh:mm:ss AM/PM"},
};

TEST_F(CommandTest, DisplayEditsTheChosenIndicatorTextOrPattern) {
  std::array<std::string, 7> expected = Displays();
  for (const TDisplayCase& c : kDisplayCases) {
    SCOPED_TRACE(c.Caption);
    Select(Form1->rgDisplay, c.Index);
    const std::string text = "Text " + std::to_string(c.Index);
    ws.AnswerQuery(text);
    Form1->cmdDisplay->WindowClicked();
    ASSERT_FALSE(ws.Queries.empty());
    EXPECT_EQ(ws.Queries.back().Caption, c.Caption);
    EXPECT_EQ(ws.Queries.back().Prompt, c.Prompt);
    EXPECT_EQ(ws.Queries.back().Text, c.Stored);
    expected[c.Panel] = text;
    EXPECT_EQ(Displays(), expected);
  }
  EXPECT_EQ(ws.Queries.size(), 6u);
}

TEST_F(CommandTest, DisplayCancelledOrWithNothingChosenChangesNothing) {
  const std::array<std::string, 7> before = Displays();
  for (const TDisplayCase& c : kDisplayCases) {
    Select(Form1->rgDisplay, c.Index);
    ws.AnswerQuery(std::nullopt);
    Form1->cmdDisplay->WindowClicked();
    EXPECT_EQ(Displays(), before) << c.Caption;
  }
  // Without a chosen item no box opens.
  Select(Form1->rgDisplay, -1);
  Form1->cmdDisplay->WindowClicked();
  EXPECT_EQ(ws.Queries.size(), 6u);
  EXPECT_EQ(Displays(), before);
}

// The new indicator text shows at the next tick while the key is on; an empty text
// brings back the built-in one.
TEST_F(CommandTest, DisplayTextShowsAtTheNextTickAndEmptyGivesTheBuiltInText) {
  ws.SetKeyState(VK_CAPITAL, true);
  ws.Advance(10);
  EXPECT_EQ(Panel(roCapLock).GetCaption(), "CAP");
  Select(Form1->rgDisplay, 2);
  ws.AnswerQuery("Caps!");
  Form1->cmdDisplay->WindowClicked();
  EXPECT_EQ(Panel(roCapLock).GetCaption(), "CAP");
  ws.Advance(10);
  EXPECT_EQ(Panel(roCapLock).GetCaption(), "Caps!");
  ws.AnswerQuery("");
  Form1->cmdDisplay->WindowClicked();
  EXPECT_EQ(ws.Queries.back().Text, "Caps!");
  ws.Advance(10);
  EXPECT_EQ(Panel(roCapLock).GetCaption(), "CAP");
}

TEST_F(CommandTest, CaptionEditsTheStatusText) {
  struct TCase {
    std::optional<std::string> Answer;  // nullopt: Cancel
    const char* Shown;                  // the text the box opens on
    const char* After;
  };
  const TCase cases[] = {
      {"Ready", "Oberwick", "Ready"},
      {std::nullopt, "Ready", "Ready"},
      {"", "Ready", ""},
  };
  for (const TCase& c : cases) {
    ws.AnswerQuery(c.Answer);
    Form1->Caption1->WindowClicked();
    ASSERT_FALSE(ws.Queries.empty());
    EXPECT_EQ(ws.Queries.back().Caption, "Change Caption");
    EXPECT_EQ(ws.Queries.back().Prompt, "Enter Caption for Status Panel");
    EXPECT_EQ(ws.Queries.back().Text, c.Shown);
    EXPECT_EQ(Panel(roStatus).GetCaption(), c.After);
  }
}

// ---- Edit > Width ----

struct TWidthCommand {
  TMenuItem* TForm1::*Item;
  TRole Panel;
  const char* Prompt;
};
const TWidthCommand kWidthCommands[] = {
    {&TForm1::Scroll1, roScroll, "Enter Width for Scroll Panel"},
    {&TForm1::Insert1, roInsert, "Enter Width for Insert Panel"},
    {&TForm1::CapLock1, roCapLock, "Enter Width for CapLock Panel"},
    {&TForm1::NumLock1, roNumLock, "Enter Width for NumLock Panel"},
    {&TForm1::Date1, roDate, "Enter Width for Date Panel"},
    {&TForm1::Time1, roTime, "Enter Width for Time Panel"},
};

struct TWidthEntry {
  const char* Text;
  std::optional<int> Written;  // nullopt: rejected with a message
};
// The low 16 bits of the number, read as a signed width.
const TWidthEntry kWidthEntries[] = {
    {"65536", 0},
    {"65535", -1},
    {"-1", -1},
    {" 12", 12},
    {"$20", 32},
    {"12 ", std::nullopt},
    {"abc", std::nullopt},
    {"", std::nullopt},
    {"77", 77},
    {"2147483648", std::nullopt},
};

void PrintTo(const TWidthCommand& command, std::ostream* os) {
  *os << command.Prompt;
}

class WidthTest : public CommandTest, public ::testing::WithParamInterface<TWidthCommand> {};

TEST_P(WidthTest, WritesTheLow16BitsOrRejectsTheText) {
  const TWidthCommand& command = GetParam();
  TMenuItem* item = Form1->*command.Item;
  for (const TWidthEntry& entry : kWidthEntries) {
    SCOPED_TRACE(std::string("entry '") + entry.Text + "'");
    const std::array<int, 7> before = Widths();
    const std::size_t messages = ws.Messages.size();
    ws.AnswerQuery(entry.Text);
    item->WindowClicked();
    ASSERT_FALSE(ws.Queries.empty());
    EXPECT_EQ(ws.Queries.back().Caption, "Change Width");
    EXPECT_EQ(ws.Queries.back().Prompt, command.Prompt);
    EXPECT_EQ(ws.Queries.back().Text, std::to_string(before[command.Panel]));
    if (entry.Written) {
      // The width stays as written, -1 too, and the next box shows it.
      EXPECT_EQ(Panel(command.Panel).GetWidth(), *entry.Written);
      EXPECT_EQ(ws.Messages.size(), messages);
    } else {
      // The conversion error leaves the handler; the application shows it and the
      // program carries on with the width unchanged.
      EXPECT_EQ(Widths(), before);
      ASSERT_EQ(ws.Messages.size(), messages + 1);
      EXPECT_EQ(ws.Messages.back().Caption, "lumodemo");
      EXPECT_EQ(ws.Messages.back().Text,
                std::string("'") + entry.Text + "' is not a valid integer value.");
      EXPECT_EQ(ws.Messages.back().Kind, TMessageKind::Error);
    }
    // The status panel takes whatever the others leave; a negative width takes nothing.
    int others = 0;
    for (TRole role : kRoles)
      if (role != roStatus) others += std::max(Panel(role).GetWidth(), 0);
    EXPECT_EQ(Panel(roStatus).GetWidth(), std::max(Bar().ClientWidth() - 2 - others, 0));
  }
  // Cancel changes nothing and shows nothing.
  const std::array<int, 7> before = Widths();
  ws.AnswerQuery(std::nullopt);
  item->WindowClicked();
  EXPECT_EQ(Widths(), before);
  EXPECT_FALSE(Application->Terminated());
}

INSTANTIATE_TEST_SUITE_P(Commands, WidthTest, ::testing::ValuesIn(kWidthCommands),
                         [](const auto& info) { return kRoleNames[info.param.Panel]; });

// ---- Help ----

TEST_F(CommandTest, HelpUsesTheHelpFileNamedAtThatMoment) {
  using THelp = TScriptedWidgetset::THelp;
  auto last = [&] { return ws.HelpRequests.empty() ? THelp{"", 0, 0} : ws.HelpRequests.back(); };
  // F1 anywhere on the main form finds the form's context 1.
  Form1->cmdColor->WindowKeyDown(VK_F1);
  ASSERT_EQ(ws.HelpRequests.size(), 1u);
  EXPECT_EQ(last().File, "C:\\PROG\\STATUS\\STATUS.HLP");
  EXPECT_EQ(last().Command, HELP_CONTEXT);
  EXPECT_EQ(last().Data, 1);

  Form1->Contents1->WindowClicked();
  EXPECT_EQ(Application->GetHelpFile(), "STATUS.HLP");
  ASSERT_EQ(ws.HelpRequests.size(), 2u);
  EXPECT_EQ(last().File, "STATUS.HLP");
  EXPECT_EQ(last().Command, HELP_CONTENTS);
  EXPECT_EQ(last().Data, 1);

  Form1->rgAlign->WindowKeyDown(VK_F1);
  ASSERT_EQ(ws.HelpRequests.size(), 3u);
  EXPECT_EQ(last().File, "STATUS.HLP");
  EXPECT_EQ(last().Command, HELP_CONTEXT);
  EXPECT_EQ(last().Data, 1);
}

TEST_F(CommandTest, F1OnAMenuItemGivesHelpOnlyForContents) {
  Form1->Contents1->WindowHelp();
  ASSERT_EQ(ws.HelpRequests.size(), 1u);
  EXPECT_EQ(ws.HelpRequests[0].Command, HELP_CONTEXT);
  EXPECT_EQ(ws.HelpRequests[0].Data, 1);
  for (TMenuItem* item : {Form1->Exit1, Form1->About1, Form1->Caption1, Form1->Time1})
    item->WindowHelp();
  // F1 with a modifier key held is not a help request.
  Form1->cmdColor->WindowKeyDown(VK_F1, TShiftState{ssShift});
  Form1->cmdColor->WindowKeyDown(VK_F1, TShiftState{ssCtrl});
  EXPECT_EQ(ws.HelpRequests.size(), 1u);
}

// ---- Help > About ----

// The box opens with the focus on OK; Escape leaves it open, the logo button only
// presses, Enter closes it. It is hidden, not freed, and the next About shows the same
// box where it was left.
TEST_F(CommandTest, AboutShowsTheSameBoxEachTime) {
  TAboutBox* const box = AboutBox;
  TPoint firstPlace;
  ws.ScriptModal({
      [&](TWinControl& form) {
        EXPECT_EQ(&form, box);
        EXPECT_TRUE(box->GetVisible());
        EXPECT_TRUE(box->OKButton->Focused());
        box->GetActiveControl()->WindowKeyDown(VK_ESCAPE);
      },
      [&](TWinControl&) {
        EXPECT_TRUE(box->GetVisible()) << "Escape closed the box";
        Press(box->SpeedButton1);
        EXPECT_FALSE(box->SpeedButton1->Pressed());
      },
      [&](TWinControl&) {
        EXPECT_TRUE(box->GetVisible()) << "the logo button closed the box";
        firstPlace = {box->GetLeft(), box->GetTop()};
        box->WindowMoved(12, 34);
        box->GetActiveControl()->WindowKeyDown(VK_RETURN);
      },
      // The second showing.
      [&](TWinControl& form) {
        EXPECT_EQ(&form, box);
        EXPECT_TRUE(box->OKButton->Focused());
        EXPECT_EQ(box->GetLeft(), 12);
        EXPECT_EQ(box->GetTop(), 34);
        box->OKButton->WindowClicked();
      },
  });
  Form1->About1->WindowClicked();
  EXPECT_FALSE(box->GetVisible());
  EXPECT_EQ(box->GetModalResult(), mrOk);
  // Centred on the screen at the first showing.
  const TRect screen = ws.ScreenRect();
  EXPECT_EQ(firstPlace.X, std::max(0, (screen.Width() - box->GetWidth()) / 2));
  EXPECT_EQ(firstPlace.Y, std::max(0, (screen.Height() - box->GetHeight()) / 2));

  Form1->About1->WindowClicked();
  EXPECT_FALSE(box->GetVisible());
  EXPECT_EQ(AboutBox, box);
  EXPECT_EQ(ws.ModalForms, (std::vector<TWinControl*>{box, box}));
  EXPECT_EQ(Application->ComponentCount(), 2);
  EXPECT_TRUE(ws.Messages.empty());
}

// Every box of the commands stands over the main window as its dialog, and so does the
// About box, which is a dialog window of the main form; a message box raised while the
// About box shows stands over the About box.
TEST_F(CommandTest, EveryBoxStandsOverTheWindowTheUserWorksIn) {
  IWindowPeer* const main = Form1->Handle();
  ws.AnswerColor(std::nullopt);
  Form1->cmdColor->WindowClicked();
  ws.AnswerFont(std::nullopt);
  Form1->Button1->WindowClicked();
  ws.AnswerQuery(std::nullopt);
  Form1->cmdDisplay->WindowClicked();
  ws.AnswerQuery("abc");
  Form1->Time1->WindowClicked();
  ASSERT_EQ(ws.Messages.size(), 1u);
  EXPECT_EQ(ws.DialogOwners, (std::vector<IWindowPeer*>(5, main)));

  ws.ScriptModal({[&](TWinControl& form) {
    EXPECT_EQ(ActiveForm(), AboutBox);
    THeadlessPeer* about = ws.PeerOf(form);
    EXPECT_TRUE(about->Dialog);
    EXPECT_FALSE(about->Sizeable);
    EXPECT_EQ(about->Owner, main);
    RunEvent([] { throw EConvertError("'x' is not a valid integer value"); });
    AboutBox->OKButton->WindowClicked();
  }});
  Form1->About1->WindowClicked();
  EXPECT_EQ(ws.DialogOwners.back(), AboutBox->Handle());
  EXPECT_EQ(ActiveForm(), Form1);
  EXPECT_FALSE(ws.PeerOf(*Form1)->Dialog);
  EXPECT_EQ(ws.PeerOf(*Form1)->Owner, nullptr);
}

}  // namespace
}  // namespace Lumo
