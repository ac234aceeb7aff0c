/*
 * Drives the speed button and the bitmap button on the headless widgetset and checks what they
 * paint, store and report. The speed button tests share a fixture with a form, a panel and one
 * button on it; mouse input goes in through the form or the panel, the button's state and a click
 * counter come back, and the picture is read from a painting of the panel. The bitmap button tests
 * build their own widgetset and look at properties, at the headless peer, at the written form text
 * and at the result of a modal loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/Buttons.h>
#include <lumo/ClassRegistry.h>
#include <lumo/Form.h>
#include <lumo/FormWriter.h>
#include <lumo/Panel.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

// Stands in for a form's event handler. The fixture binds Click to the button's OnClick, so clicks
// tells how often the event really ran, apart from whether the button looked pressed.
struct Counter : TObject {
  int clicks = 0;
  void Click(TObject*) { ++clicks; }
};

constexpr TRGB kFace{192, 192, 192};  // clBtnFace on the headless screen
constexpr TRGB kGround{128, 128, 0};  // the glyph's transparent colour
constexpr TRGB kMark{0, 0, 255};      // the glyph's one drawn colour

// A 4 × 4 glyph: olive with a blue square in its middle.
TBitmap Glyph() {
  // Pixels run row by row, four to a row, so index 5 is (1, 1), 6 is (2, 1), 9 is (1, 2) and 10 is
  // (2, 2). The outer ring keeps the ground colour, which lets a test tell the glyph's corner from
  // its drawn part.
  std::vector<TRGB> pixels(16, kGround);
  for (int i : {5, 6, 9, 10}) pixels[i] = kMark;
  return TBitmap::FromPixels(4, 4, std::move(pixels));
}

class SpeedButtons : public ::testing::Test {
 protected:
  SpeedButtons() : form(nullptr), panel(new TPanel(&form)), button(new TSpeedButton(&form)) {
    // The button spans x 8 to 32 and y 4 to 28 of the panel. The mouse points and Pixel rely on
    // this offset, so moving the button means changing them too.
    panel->SetBounds(0, 0, 113, 33);
    panel->SetParent(&form);
    button->SetBounds(8, 4, 25, 25);
    button->SetParent(panel);
    button->SetOnClick(MakeEvent<&Counter::Click>(&counter));
    const TBitmap glyph = Glyph();
    button->SetGlyph(&glyph);
    form.HandleNeeded();
  }

  // The button's pixel at (x, y) of its own, painted with its panel.
  TRGB Pixel(int x, int y) {
    // Painting the panel gives an image in the panel's coordinates, so the button's offset of (8,
    // 4) is added. Each call paints afresh and therefore shows the button's present state.
    THeadlessImage image = ws.Paint(*panel);
    return image.Pixel(8 + x, 4 + y);
  }

  // The widgetset is declared before the form so that it is constructed first and destroyed last;
  // the form and its children need it for as long as they live.
  THeadlessWidgetset ws;
  TForm form;
  TPanel* panel;
  TSpeedButton* button;
  Counter counter;
};

}  // namespace

TEST_F(SpeedButtons, AClickPressesAndReleasesItAndRunsOnClickOnce) {
  // The panel lies at the top left of the client area, so adding (10, 6) to the client origin hits
  // the button at its own (2, 2). Press and release are sent apart to show that OnClick waits for
  // the release.
  ws.MouseDownAt(form, {form.ClientOrigin().X + 10, form.ClientOrigin().Y + 6});
  EXPECT_TRUE(button->Pressed());
  EXPECT_EQ(counter.clicks, 0);
  ws.MouseUpAt(form, {form.ClientOrigin().X + 10, form.ClientOrigin().Y + 6});
  EXPECT_FALSE(button->Pressed());
  EXPECT_EQ(counter.clicks, 1);

  ws.ClickAt(*panel, {20, 20});
  EXPECT_EQ(counter.clicks, 2);
  EXPECT_FALSE(button->Pressed());  // never stays down
  ws.ClickAt(*panel, {60, 20});     // beside it
  EXPECT_EQ(counter.clicks, 2);
}

// The button must follow the mouse even while it is outside. At x = 60 it is past the button's
// right edge and pops up, at x = 12 it is back and goes down again, and a release outside ends the
// press without a click.
TEST_F(SpeedButtons, ReleasingAfterDraggingOffDoesNotClick) {
  panel->WindowMouseDown({10, 10});
  panel->WindowMouseMove({60, 10});
  EXPECT_FALSE(button->Pressed());
  panel->WindowMouseMove({12, 10});
  EXPECT_TRUE(button->Pressed());
  panel->WindowMouseMove({60, 10});
  panel->WindowMouseUp({60, 10});
  EXPECT_EQ(counter.clicks, 0);
  EXPECT_FALSE(button->Pressed());
}

TEST_F(SpeedButtons, PaintsARaisedFaceWithTheGlyphCentredAndItsGroundLeftOut) {
  // A 25 × 25 button centres a 4 × 4 glyph at (10, 10).
  for (TButtonLayout layout : {blGlyphLeft, blGlyphBottom}) {
    // With no caption there is nothing to place the glyph against, so both layouts must give the
    // same centre: (25 - 4) / 2 = 10. The drawn square then covers 11 to 12 both ways.
    button->SetLayout(layout);
    EXPECT_EQ(Pixel(11, 11), kMark);
    EXPECT_EQ(Pixel(12, 12), kMark);
    EXPECT_EQ(Pixel(10, 10), kFace);  // the glyph's ground shows the face
    EXPECT_EQ(Pixel(13, 11), kFace);
  }
  EXPECT_EQ(Pixel(0, 0), (TRGB{0, 0, 0}));        // the black outline
  EXPECT_EQ(Pixel(1, 1), (TRGB{255, 255, 255}));  // the raised bevel's light edge
  EXPECT_EQ(Pixel(23, 23), (TRGB{128, 128, 128}));

  panel->WindowMouseDown({10, 10});  // pressed: sunken, the glyph a pixel down and right
  // The bevel's top left edge has swapped white for grey. The glyph now starts at (11, 11), so
  // that pixel is its ground and shows the face, while the drawn square covers 12 to 13.
  EXPECT_EQ(Pixel(1, 1), (TRGB{128, 128, 128}));
  EXPECT_EQ(Pixel(11, 11), kFace);
  EXPECT_EQ(Pixel(12, 12), kMark);
  EXPECT_EQ(Pixel(13, 13), kMark);
  panel->WindowMouseUp({10, 10});
}

TEST_F(SpeedButtons, ACaptionGoesBesideTheGlyphAsLayoutSays) {
  // The button now reaches down to y = 44 of the panel, which the fixture's height of 33 would cut
  // off. Its left and top stay at (8, 4), the offsets used below.
  panel->SetBounds(0, 0, 113, 50);
  button->SetBounds(8, 4, 60, 40);
  button->SetCaption("ab");  // 16 × 16 in the System font
  button->SetMargin(2);
  button->SetSpacing(3);
  struct Case {
    TButtonLayout layout;
    TPoint glyph, text;
  };
  // On the layout's axis the margin comes first, then the glyph, the spacing and the text; across
  // it each is centred. For blGlyphLeft the glyph is at x = 2 and the text at 2 + 4 + 3 = 9, with
  // y = (40 - 4) / 2 = 18 and (40 - 16) / 2 = 12. For blGlyphRight it counts from the far edge: 60
  // - 2 - 4 = 54, then 54 - 3 - 16 = 35.
  for (const Case& c :
       {Case{blGlyphLeft, {2, 18}, {9, 12}}, Case{blGlyphRight, {54, 18}, {35, 12}},
        Case{blGlyphTop, {28, 2}, {22, 9}}, Case{blGlyphBottom, {28, 34}, {22, 15}}}) {
    button->SetLayout(c.layout);
    std::vector<THeadlessText> texts;
    THeadlessImage image = ws.Paint(*panel, &texts);
    EXPECT_EQ(image.Pixel(8 + c.glyph.X + 1, 4 + c.glyph.Y + 1), kMark) << c.layout;
    EXPECT_EQ(image.Pixel(8 + c.glyph.X, 4 + c.glyph.Y), kFace) << c.layout;
    // An ASSERT, because the next line reads texts[0] and must not do so when nothing was drawn.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Start, (TPoint{8 + c.text.X, 4 + c.text.Y})) << c.layout;
  }
}

// ---------------------------------------------------------------------------------------
// TBitBtn

TEST(BitBtn, AStandardKindSuppliesCaptionResultDefaultAndCancel) {
  THeadlessWidgetset ws;
  struct Case {
    TBitBtnKind kind;
    std::string_view caption;
    TModalResult result;
    bool isDefault, isCancel;
  };
  const Case cases[] = {
      {bkOK, "OK", mrOk, true, false},           {bkCancel, "Cancel", mrCancel, false, true},
      {bkYes, "&Yes", mrYes, true, false},       {bkNo, "&No", mrNo, false, true},
      {bkAbort, "Abort", mrAbort, false, false}, {bkAll, "&All", mrAll, false, false},
      {bkHelp, "&Help", mrNone, false, false},
  };
  for (const Case& c : cases) {
    // A new button for each kind, so that no caption, result or flag left by the kind before can
    // make a row pass.
    TBitBtn button(nullptr);
    button.SetKind(c.kind);
    EXPECT_EQ(button.GetKind(), c.kind);
    EXPECT_EQ(button.GetCaption(), c.caption);
    EXPECT_EQ(button.GetModalResult(), c.result);
    EXPECT_EQ(button.GetDefault(), c.isDefault);
    EXPECT_EQ(button.GetCancel(), c.isCancel);
  }
}

TEST(BitBtn, TheOKGlyphIsAGreenCheckMarkWithAGreyedTwin) {
  THeadlessWidgetset ws;
  TForm form(nullptr);
  auto* button = new TBitBtn(&form);
  button->SetParent(&form);
  button->SetKind(bkOK);
  button->SetMargin(2);
  button->SetSpacing(-1);
  form.HandleNeeded();

  const TBitmap& glyph = *button->GetGlyph();
  const TBitmap& greyed = button->DisabledGlyph();
  ASSERT_EQ(glyph.Width(), 18);
  ASSERT_EQ(glyph.Height(), 18);
  ASSERT_EQ(greyed.Width(), 18);
  const auto count = [](const TBitmap& b, TRGB color) {
    return std::count(b.Pixels().begin(), b.Pixels().end(), color);
  };
  const TRGB ground = glyph.TransparentColor();
  // The two counts add up to all 324 pixels, so the glyph holds no third colour. The greyed twin
  // must have as many grey pixels as the glyph has green ones, and no green left.
  EXPECT_EQ(count(glyph, TRGB{0, 128, 0}) + count(glyph, ground), 18 * 18);
  EXPECT_GT(count(glyph, TRGB{0, 128, 0}), 20);
  EXPECT_EQ(count(greyed, TRGB{0, 128, 0}), 0);
  EXPECT_EQ(count(greyed, TRGB{128, 128, 128}), count(glyph, TRGB{0, 128, 0}));
  EXPECT_EQ(greyed.TransparentColor(), ground);

  THeadlessPeer* peer = ws.PeerOf(*button);
  ASSERT_TRUE(peer->Glyph.has_value());
  ASSERT_TRUE(peer->DisabledGlyph.has_value());
  // The peer must hold what was set before its window existed. These comparisons come before
  // SetGlyph below, because glyph refers to the bitmap the button held until then.
  EXPECT_EQ(peer->Glyph->Pixels(), glyph.Pixels());
  EXPECT_EQ(peer->DisabledGlyph->Pixels(), greyed.Pixels());
  EXPECT_EQ(peer->GlyphMargin, 2);
  EXPECT_EQ(peer->GlyphSpacing, -1);
  EXPECT_TRUE(peer->Default);
  EXPECT_EQ(peer->Text, "OK");

  const TBitmap own = TBitmap::FromPixels(1, 1, {TRGB{255, 0, 0}});
  button->SetGlyph(&own);  // a glyph of one's own has no greyed twin
  EXPECT_EQ(peer->Glyph->Width(), 1);
  EXPECT_FALSE(peer->DisabledGlyph.has_value());
  EXPECT_EQ(button->GetKind(), bkCustom);
}

TEST(BitBtn, StoresOnlyWhatDiffersFromItsKind) {
  THeadlessWidgetset ws;
  RegisterLibraryClasses();
  TForm form(nullptr);
  form.SetName("Box");
  auto* button = new TBitBtn(&form);
  button->SetName("OKButton");
  button->SetParent(&form);
  button->SetKind(bkOK);
  button->SetMargin(2);
  button->SetSpacing(-1);
  const auto block = [&] {
    // Writes the form again on each call, so it shows the button as it is now. The text is cut
    // from the button's own line to the end, which is why the expected block closes with the
    // form's "end" as well. If the button were not written, find would give npos and substr would
    // throw.
    const std::string text = WriteForm(form);
    return text.substr(text.find("  object OKButton"));
  };
  EXPECT_EQ(block(),
            "  object OKButton: TBitBtn\n"
            "    Left = 0\n"
            "    Top = 0\n"
            "    Width = 75\n"
            "    Height = 25\n"
            "    TabOrder = 0\n"
            "    Kind = bkOK\n"
            "    Margin = 2\n"
            "    Spacing = -1\n"
            "  end\n"
            "end\n");
  button->SetCaption("Fine");
  EXPECT_NE(block().find("Caption = 'Fine'"), std::string::npos);
  button->SetDefault(false);  // no longer what bkOK gives: stored as a custom button
  const std::string custom = block();
  EXPECT_EQ(custom.find("Kind ="), std::string::npos) << custom;
  EXPECT_NE(custom.find("ModalResult = 1"), std::string::npos) << custom;
  EXPECT_NE(custom.find("Glyph.Data = {"), std::string::npos) << custom;
}

TEST(BitBtn, ClickingOKEndsItsFormsModalLoop) {
  THeadlessWidgetset ws;
  TForm form(nullptr);
  auto* button = new TBitBtn(&form);
  button->SetParent(&form);
  button->SetKind(bkOK);
  // Queued first because ShowModal does not return until the loop ends. The click runs inside the
  // loop, and the modal result that bkOK gave the button becomes the form's.
  ws.QueueModal([&](TWinControl&) { ws.ClickButton(*button); });
  EXPECT_EQ(form.ShowModal(), mrOk);
}
