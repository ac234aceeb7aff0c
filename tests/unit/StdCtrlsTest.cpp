/*
 * Checks buttons and labels against the headless widgetset. The button tests follow a click up to
 * the form's modal result and compare properties with the window peer. The label tests give the
 * text a fixed cell of 7 × 14 pixels, so that sizes, line breaks and text positions can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/Form.h>
#include <lumo/Panel.h>
#include <lumo/StdCtrls.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

struct ClickLog : TObject {
  std::vector<TModalResult> resultsSeen;  // the form's result when OnClick ran
  // Must be set before the first click, since Click reads through it without a check.
  TForm* form = nullptr;
  void Click(TObject*) { resultsSeen.push_back(form->GetModalResult()); }
};

}  // namespace

// The button sits on a panel, so its result has to reach the form through a parent in between.
TEST(Button, ClickRunsTheHandlerThenSetsTheFormsModalResult) {
  THeadlessWidgetset ws;
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* button = new TButton(&form);
  button->SetParent(panel);
  ClickLog log;
  log.form = &form;
  button->SetOnClick(MakeEvent<&ClickLog::Click>(&log));

  button->Click();  // mrNone: the form's result stays
  EXPECT_EQ(form.GetModalResult(), mrNone);
  button->SetModalResult(mrYes);
  button->Click();
  EXPECT_EQ(form.GetModalResult(), mrYes);
  // The second entry is mrNone too, although the form ended with mrYes: the handler runs before
  // the result is stored.
  EXPECT_EQ(log.resultsSeen, (std::vector<TModalResult>{mrNone, mrNone}));
}

TEST(Button, PushesCaptionFontAndDefaultToItsWindow) {
  THeadlessWidgetset ws;
  TForm form(nullptr);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetCaption("&Color");
  // Set before the window exists, so it must be passed on at creation. The later change to false
  // must reach the live window.
  button->SetDefault(true);
  form.HandleNeeded();
  THeadlessPeer* peer = ws.PeerOf(*button);
  EXPECT_EQ(peer->Kind, TWindowKind::Button);
  EXPECT_EQ(peer->Text, "&Color");
  EXPECT_TRUE(peer->Default);
  EXPECT_EQ(peer->Font.GetName(), "System");
  form.GetFont()->SetHeight(-20);  // followed through ParentFont
  EXPECT_EQ(peer->Font.GetHeight(), -20);
  button->SetDefault(false);
  EXPECT_FALSE(peer->Default);
}

namespace {

class Labels : public ::testing::Test {
 protected:
  // The label is built with the form's address and the form needs the widgetset, so the members
  // must stay declared in the order ws, form, label.
  Labels() : form(nullptr), label(new TLabel(&form)) {
    label->SetParent(&form);
    label->SetBounds(8, 8, 177, 17);
    label->GetFont()->SetHeight(-11);  // 7 pixels a character, lines 14 high
    form.HandleNeeded();               // a label measures its text once it stands in a window
  }
  THeadlessWidgetset ws;
  TForm form;
  TLabel* label;
};

}  // namespace

TEST_F(Labels, AutoSizeTakesTheTextsSizeAndWithWordWrapOnlyItsHeight) {
  struct Case {
    bool autoSize, wordWrap;
    std::string caption;
    int width, height;
  };
  // With 7 × 14 cells, 15 characters give 105 × 14, and "two\r\nlines" takes the width of its
  // longer line, 5 × 7 = 35. The 34 characters need 238 pixels, more than 177, so wrapping makes
  // two lines, 28 high.
  const Case cases[] = {
      {true, false, "Lumo Status Bar", 105, 14},
      {true, false, "", 7, 14},  // an empty label keeps one blank's size
      {true, false, "two\r\nlines", 35, 28},
      {true, true, "A status bar for the class library", 177, 28},  // 34 characters
      {true, true, "short", 177, 14},
      {false, false, "A status bar for the class library", 177, 17},
      {false, true, "A status bar for the class library", 177, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // AutoSize goes off first so that each round starts from the same box, and comes back on last
    // so that the size follows from the final caption and wrap mode.
    label->SetAutoSize(false);
    label->SetBounds(8, 8, 177, 17);
    label->SetWordWrap(c.wordWrap);
    label->SetCaption(c.caption);
    label->SetAutoSize(c.autoSize);
    EXPECT_EQ(label->GetWidth(), c.width);
    EXPECT_EQ(label->GetHeight(), c.height);
    label->SetCaption("");
  }
}

TEST_F(Labels, WrappedTextIsPaintedLineByLineAndCutOffAtTheBox) {
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  // 97 / 7 gives 13 whole characters, and 57 is 4 × 14 + 1.
  label->SetBounds(8, 96, 97, 57);  // 13 characters a line, four lines and a bit
  label->SetCaption("Oberwick  12 Long Lane Little Hampton West Sussex 555 0199");
  // "Little Hampton" has 14 characters, one too many, so it breaks. The double blank inside the
  // first line is kept.
  EXPECT_EQ(label->Lines(), (std::vector<std::string>{"Oberwick  12", "Long Lane", "Little",
                                                      "Hampton West", "Sussex 555", "0199"}));
  std::vector<THeadlessText> texts;
  ws.Paint(form, &texts);
  const TPoint origin = form.ClientOrigin();
  ASSERT_EQ(texts.size(), 5u);  // the sixth line starts below the box
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].Start.X, origin.X + 8);
    EXPECT_EQ(texts[i].Start.Y, origin.Y + 96 + 14 * static_cast<int>(i));
    EXPECT_EQ(texts[i].Font.GetHeight(), -11);
  }
  EXPECT_EQ(texts[4].Clip.Height(), 1);  // the fifth line shows one pixel row
  EXPECT_EQ(label->GetHeight(), 57);     // never enlarged
}

TEST_F(Labels, AlignmentPlacesEachLine) {
  label->SetAutoSize(false);
  label->SetBounds(8, 8, 177, 17);
  label->SetCaption("abc");
  label->SetAlignment(taRightJustify);
  std::vector<THeadlessText> texts;
  ws.Paint(form, &texts);
  ASSERT_EQ(texts.size(), 1u);
  // Three characters are 21 pixels wide, so the text starts 21 before the label's right edge.
  EXPECT_EQ(texts[0].Start.X, form.ClientOrigin().X + 8 + 177 - 21);
}
