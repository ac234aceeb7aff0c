/*
 * Drives the colour, font and text-input dialogs against a headless widgetset, so no window needs
 * a user. A test queues the answers first; each opening then takes the next answer in order and
 * adds a record to ws.Dialogs of what the box was shown with. The checks compare both sides: the
 * record for what went into the box, and the dialog or variable for what came out after OK or
 * Cancel.
 */
#include <gtest/gtest.h>

#include <string>

#include <lumo/Dialogs.h>
#include <lumo/Exceptions.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

TEST(ColorDialog, WritesTheChosenColourOnlyOnOKAndOpensOnTheLastOne) {
  THeadlessWidgetset ws;
  TColorDialog dialog(nullptr);
  dialog.SetOptions({cdPreventFullOpen});
  ws.QueueColor(clRed);
  ws.QueueColorCancel();
  // Queued after a Cancel, so the third record can show that the cancelled opening left clRed as
  // the starting colour.
  ws.QueueColor(clBlue);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.GetColor(), clRed);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.GetColor(), clRed);
  EXPECT_TRUE(dialog.Execute());
  ASSERT_EQ(ws.Dialogs.size(), 3u);
  EXPECT_EQ(ws.Dialogs[0].Color, clBlack);  // the first opening
  EXPECT_EQ(ws.Dialogs[1].Color, clRed);
  EXPECT_EQ(ws.Dialogs[2].Color, clRed);
  EXPECT_TRUE(ws.Dialogs[0].PreventFullOpen);
  EXPECT_THROW(dialog.Execute(), EInvalidOperation);  // no answer queued
}

TEST(FontDialog, CopiesTheChosenFontOnlyOnOK) {
  THeadlessWidgetset ws;
  TFontDialog dialog(nullptr);
  dialog.SetMinFontSize(8);
  dialog.SetMaxFontSize(24);
  TFont chosen;
  chosen.SetName("Arial");
  chosen.SetHeight(-20);
  chosen.SetColor(clRed);
  ws.QueueFontCancel();
  ws.QueueFont(chosen);
  // The queued Cancel is answered first, so the dialog's own font must still be the default one.
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.GetFont()->GetName(), "System");
  EXPECT_TRUE(dialog.Execute());
  EXPECT_TRUE(dialog.GetFont()->SameAs(chosen));
  ASSERT_EQ(ws.Dialogs.size(), 2u);
  EXPECT_EQ(ws.Dialogs[0].Kind, THeadlessDialogKind::Font);
  EXPECT_EQ(ws.Dialogs[0].Font.GetName(), "System");
  EXPECT_EQ(ws.Dialogs[0].MinFontSize, 8);
  EXPECT_EQ(ws.Dialogs[0].MaxFontSize, 24);
  EXPECT_TRUE(ws.Dialogs[0].Effects);  // fdEffects by default
  // An empty option set also removes the default effects flag, which the third record shows.
  dialog.SetOptions({});
  ws.QueueFontCancel();
  dialog.Execute();
  EXPECT_FALSE(ws.Dialogs[2].Effects);
}

TEST(InputQuery, WritesTheTextBackOnlyOnOKAndTakesAtMost255Characters) {
  THeadlessWidgetset ws;
  struct Case {
    std::string start;
    std::optional<std::string> typed;  // none: Cancel after editing
    bool result;
    std::string value;
  };
  const std::string longText(300, 'x');
  const Case cases[] = {
      {"40", "65536", true, "65536"},
      {"Oberwick", "", true, ""},
      {"40", std::nullopt, false, "40"},
      {"", longText, true, std::string(255, 'x')},
      {longText, std::nullopt, false, longText},
  };
  for (const Case& c : cases) {
    // Each row checks for exactly one record at index 0, so the previous row's record has to go.
    ws.Dialogs.clear();
    if (c.typed)
      ws.QueueInput(*c.typed);
    else
      ws.QueueInputCancel();
    std::string value = c.start;
    EXPECT_EQ(InputQuery("Change Width", "Enter Width for Time Panel", value), c.result);
    EXPECT_EQ(value, c.value);
    ASSERT_EQ(ws.Dialogs.size(), 1u);
    EXPECT_EQ(ws.Dialogs[0].Kind, THeadlessDialogKind::InputQuery);
    EXPECT_EQ(ws.Dialogs[0].Caption, "Change Width");
    EXPECT_EQ(ws.Dialogs[0].Prompt, "Enter Width for Time Panel");
    // The box receives at most 255 characters, but a Cancel must leave the caller's 300-character
    // string whole.
    EXPECT_EQ(ws.Dialogs[0].Text, c.start.substr(0, 255));
  }
}

TEST(InputQuery, TimersKeepTickingWhileTheBoxIsOpen) {
  THeadlessWidgetset ws;
  int ticks = 0;
  ws.SetTimer(10, [&] { ++ticks; });
  // The callback runs while the box is open: advancing by 30 with an interval of 10 gives 3 ticks
  // before InputQuery returns.
  ws.QueueInput("12", [&] { ws.Advance(30); });
  std::string value;
  EXPECT_TRUE(InputQuery("Change Width", "Enter Width", value));
  EXPECT_EQ(ticks, 3);
}
