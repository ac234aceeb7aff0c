// The Qt widgetset's modal boxes, answered from inside their own loops: the query box,
// message boxes, the colour and font dialogs.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <lumo/Dialogs.h>
#include <lumo/Timer.h>
#include "BoxScript.h"
#include "TestEnvironment.h"

using LumoQtTest::TBoxScript;

namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace

TEST(QtInputQuery, ShowsCaptionPromptAndTheWholeTextSelectedWhileTimersTick) {
  TEventCounter ticks;
  TTimer timer(nullptr);
  timer.SetInterval(5);
  timer.SetOnTimer(ticks.Event());
  TBoxScript script({TBoxScript::Accept()}, [&] { return ticks.count >= 3; });
  std::string value = "hh:mm:ss AM/PM";
  EXPECT_TRUE(InputQuery("Display Panel", "Enter Dispaly for Insert Panel", value));
  ASSERT_EQ(script.Seen.size(), 1u);
  const TQtModalBox& box = script.Seen[0];
  EXPECT_EQ(box.ClassName, "QDialog");
  EXPECT_EQ(box.Title, "Display Panel");
  EXPECT_EQ(box.Text, "Enter Dispaly for Insert Panel");
  ASSERT_TRUE(box.HasEdit);
  EXPECT_EQ(box.EditText, "hh:mm:ss AM/PM");
  EXPECT_EQ(box.SelectedText, "hh:mm:ss AM/PM");
  EXPECT_EQ(box.MaxLength, 255);
  EXPECT_EQ(value, "hh:mm:ss AM/PM");
  EXPECT_GE(ticks.count, 3);
}

TEST(QtInputQuery, GivesTheTextOnlyOnOkAndNeverMoreThanAShortStringHolds) {
  const std::string e = "\xC3\xA9";  // é, two bytes of UTF-8
  struct {
    const char* Name;
    TBoxScript::TAnswer Answer;
    bool Result;
    std::string Value;
  } const cases[] = {
      {"OK on the text as it was", TBoxScript::Accept(), true, "start"},
      {"OK on a new text", TBoxScript::Accept("12 "), true, "12 "},
      {"OK on an empty text", TBoxScript::Accept(""), true, ""},
      {"Cancel after editing", TBoxScript::Cancel("abc"), false, "start"},
      {"300 characters typed", TBoxScript::Accept(std::string(300, 'x')), true,
       std::string(255, 'x')},
      // 255 characters of two bytes would not fit: the edit stops at the last whole one.
      {"200 two-byte characters typed", TBoxScript::Accept(Repeat(e, 200)), true, Repeat(e, 127)},
  };
  for (const auto& c : cases) {
    TBoxScript script({c.Answer});
    std::string value = "start";
    EXPECT_EQ(InputQuery("Width", "Enter a width", value), c.Result) << c.Name;
    EXPECT_EQ(value, c.Value) << c.Name;
    EXPECT_TRUE(script.Finished()) << c.Name;
  }
}

TEST(QtMessageBox, AnErrorHasAStopIconAndInformationItsOwn) {
  struct {
    TMessageKind Kind;
    const char* Icon;
  } const cases[] = {{TMessageKind::Error, "Critical"}, {TMessageKind::Information, "Information"}};
  for (const auto& c : cases) {
    TBoxScript script({TBoxScript::Accept()});
    Ws().MessageBox(nullptr, "'abc' is not a valid integer value.", "lumodemo", c.Kind);
    ASSERT_EQ(script.Seen.size(), 1u);
    EXPECT_EQ(script.Seen[0].ClassName, "QMessageBox");
    EXPECT_EQ(script.Seen[0].Title, "lumodemo");
    EXPECT_EQ(script.Seen[0].Text, "'abc' is not a valid integer value.");
    EXPECT_EQ(script.Seen[0].Icon, c.Icon);
  }
}

// The error of a width entry of 255 nines: a word far wider than a box may be, which
// wraps inside itself; the box grows with its text but stays on the screen.
TEST(QtMessageBox, ALongTextWrapsAndShowsWhole) {
  const std::string nines = "'" + std::string(255, '9') + "' is not a valid integer value.";
  const std::string words = Repeat("A message of many words wraps at its blanks. ", 40);
  // Too tall for the screen at the width a box wraps at: the box widens instead.
  const std::string pages = Repeat("A text that would not fit the screen's height. ", 90);
  for (const std::string& text : {nines, words, pages, std::string("Short.")}) {
    TBoxScript script({TBoxScript::Accept()});
    Ws().MessageBox(nullptr, text, "lumodemo", TMessageKind::Error);
    ASSERT_EQ(script.Seen.size(), 1u);
    const TQtModalBox& box = script.Seen[0];
    EXPECT_EQ(box.Text, text);
    EXPECT_TRUE(box.TextFits) << text.size() << " characters in a box of " << box.Frame.Width()
                              << " x " << box.Frame.Height();
  }
}

TEST(QtColorDialog, WithoutCustomColoursIsNoLargerThanTheBasicColoursNeed) {
  TColorDialog dialog(nullptr);
  dialog.SetOptions({cdPreventFullOpen});
  TBoxScript script({TBoxScript::Cancel()});
  dialog.Execute();
  ASSERT_EQ(script.Seen.size(), 1u);
  // The buttons follow the colour grid at the layout's spacing, not a band further down.
  EXPECT_GE(script.Seen[0].GapAboveButtons, 0);
  EXPECT_LE(script.Seen[0].GapAboveButtons, 24)
      << script.Seen[0].Frame.Width() << "x" << script.Seen[0].Frame.Height();
}

TEST(QtColorDialog, WritesTheColourBackOnlyOnOk) {
  for (const bool preventFullOpen : {false, true}) {
    TColorDialog dialog(nullptr);
    if (preventFullOpen) dialog.SetOptions({cdPreventFullOpen});
    dialog.SetColor(RGB(10, 20, 30));
    {
      TBoxScript script({TBoxScript::Accept()});
      EXPECT_TRUE(dialog.Execute());
      ASSERT_EQ(script.Seen.size(), 1u);
      EXPECT_EQ(script.Seen[0].ClassName, "QColorDialog");
    }
    EXPECT_EQ(dialog.GetColor(), RGB(10, 20, 30));
    // A system colour opens as its value and comes back as that value.
    dialog.SetColor(clRed);
    {
      TBoxScript script({TBoxScript::Cancel()});
      EXPECT_FALSE(dialog.Execute());
    }
    EXPECT_EQ(dialog.GetColor(), clRed);
  }
}

TEST(QtFontDialog, KeepsWhatTheUserLeftAloneAndEnforcesTheSizeLimits) {
  TFontDialog dialog(nullptr);
  // OK on the font as it opened gives it back as it was, whatever the face calls its
  // regular style ("Book", "Regular").
  for (const TFontStyles style : {TFontStyles{}, TFontStyles{fsBold, fsUnderline},
                                  TFontStyles{fsItalic}, TFontStyles{fsStrikeOut}}) {
    dialog.GetFont()->SetStyle(style);
    dialog.GetFont()->SetColor(clWindowText);
    TBoxScript script({TBoxScript::Accept()});
    EXPECT_TRUE(dialog.Execute());
    ASSERT_EQ(script.Seen.size(), 1u);
    EXPECT_EQ(script.Seen[0].ClassName, "QFontDialog");
    const TFont& font = *dialog.GetFont();
    EXPECT_EQ(std::string(font.GetName()), "System");
    EXPECT_EQ(font.GetHeight(), -13);
    EXPECT_EQ(font.GetStyle().Bits(), style.Bits());
    EXPECT_EQ(font.GetColor(), clWindowText);
  }

  // A size outside the limits is refused with a message, and the dialog stays open
  // until the user cancels.
  dialog.SetMinFontSize(20);
  dialog.SetMaxFontSize(30);
  TBoxScript script({TBoxScript::Accept(), TBoxScript::Accept(), TBoxScript::Cancel()});
  EXPECT_FALSE(dialog.Execute());
  ASSERT_EQ(script.Seen.size(), 3u);
  EXPECT_EQ(script.Seen[1].ClassName, "QMessageBox");
  EXPECT_EQ(script.Seen[1].Text, "Size must be between 20 and 30 points.");
  EXPECT_EQ(script.Seen[2].ClassName, "QFontDialog");
  EXPECT_EQ(dialog.GetFont()->GetHeight(), -13);
}
