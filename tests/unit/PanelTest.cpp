#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/Panel.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

// The colours expected in the painted images. A panel's default clBtnFace must come out as kFace.
constexpr TRGB kBlack{0, 0, 0}, kWhite{255, 255, 255}, kFace{192, 192, 192}, kShadow{128, 128, 128};

}  // namespace

TEST(Panel, DefaultsAreARaisedCentredButtonFacePanel) {
  THeadlessWidgetset ws;
  TPanel p(nullptr);
  EXPECT_EQ(p.GetBevelOuter(), bvRaised);
  EXPECT_EQ(p.GetBevelInner(), bvNone);
  EXPECT_EQ(p.GetBevelWidth(), 1);
  EXPECT_EQ(p.GetBorderWidth(), 0);
  EXPECT_EQ(p.GetBorderStyle(), bsNone);
  EXPECT_EQ(p.GetColor(), clBtnFace);
  EXPECT_EQ(p.GetAlignment(), taCenter);
}

TEST(Panel, PaintsBorderBevelsBorderWidthFaceAndCaption) {
  THeadlessWidgetset ws;
  TPanel p(nullptr);
  // From the outside in, the layers are one pixel each: border at 0, outer bevel at 1, border
  // width at 2, inner bevel at 3. That leaves a face of x 4 to 15 and y 4 to 7, which is the
  // caption's rectangle (4, 4, 16, 8) with its right and bottom edges exclusive.
  p.SetBounds(0, 0, 20, 12);
  p.SetBorderStyle(bsSingle);
  p.SetBevelInner(bvLowered);
  p.SetBorderWidth(1);
  p.SetCaption("Hi");
  p.SetAlignment(taLeftJustify);
  std::vector<THeadlessText> texts;
  THeadlessImage img = ws.Paint(p, &texts);

  // Single border: the outer ring.
  EXPECT_EQ(img.Pixel(0, 0), kBlack);
  EXPECT_EQ(img.Pixel(19, 11), kBlack);
  // Raised outer bevel: light top and left, dark bottom and right, dark corners
  // at top right and bottom left.
  EXPECT_EQ(img.Pixel(1, 1), kWhite);
  EXPECT_EQ(img.Pixel(10, 1), kWhite);
  EXPECT_EQ(img.Pixel(1, 9), kWhite);
  EXPECT_EQ(img.Pixel(18, 1), kShadow);
  EXPECT_EQ(img.Pixel(1, 10), kShadow);
  EXPECT_EQ(img.Pixel(18, 10), kShadow);
  // Border width in the face colour.
  EXPECT_EQ(img.Pixel(2, 2), kFace);
  EXPECT_EQ(img.Pixel(17, 9), kFace);
  // Lowered inner bevel: dark top and left, light bottom and right.
  EXPECT_EQ(img.Pixel(3, 3), kShadow);
  // The two shared corners belong to the right and bottom edges, as in the outer bevel, so here
  // they are light.
  EXPECT_EQ(img.Pixel(16, 3), kWhite);
  EXPECT_EQ(img.Pixel(3, 8), kWhite);
  EXPECT_EQ(img.Pixel(16, 8), kWhite);
  // Face.
  EXPECT_EQ(img.Pixel(4, 4), kFace);
  EXPECT_EQ(img.Pixel(15, 7), kFace);

  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "Hi");
  EXPECT_EQ(texts[0].Rect, TRect(4, 4, 16, 8));
  EXPECT_EQ(texts[0].Alignment, taLeftJustify);
}

TEST(Panel, BorderStyleRebuildsTheWindowAndMovesTheClientArea) {
  THeadlessWidgetset ws;
  TPanel p(nullptr);
  p.SetBounds(0, 0, 50, 30);
  p.HandleNeeded();
  // Only the difference counts: one new peer means the window was built again exactly once, with
  // its bounds kept.
  const int before = ws.PeersCreated();
  p.SetBorderStyle(bsSingle);
  EXPECT_EQ(ws.PeersCreated(), before + 1);
  EXPECT_EQ(ws.PeerOf(p)->Bounds, Bounds(0, 0, 50, 30));
  EXPECT_EQ(p.ClientRect(), TRect(0, 0, 48, 28));
  EXPECT_EQ(p.ClientOrigin(), TPoint(1, 1));
}

TEST(Panel, ChildPanelIsPaintedAtItsPlaceAndAHiddenOneIsNot) {
  THeadlessWidgetset ws;
  TPanel outer(nullptr);
  outer.SetBounds(0, 0, 40, 20);
  outer.SetBevelOuter(bvNone);
  outer.SetColor(clRed);
  auto* inner = new TPanel(&outer);
  inner->SetBounds(10, 5, 10, 10);
  inner->SetBevelOuter(bvNone);
  inner->SetColor(clBlue);
  inner->SetParent(&outer);
  THeadlessImage img = ws.Paint(outer);
  EXPECT_EQ(img.Pixel(9, 5), (TRGB{255, 0, 0}));
  // The child covers x 10 to 19 and y 5 to 14, so these probes are its first and last pixels, and
  // those around them lie just outside.
  EXPECT_EQ(img.Pixel(10, 5), (TRGB{0, 0, 255}));
  EXPECT_EQ(img.Pixel(19, 14), (TRGB{0, 0, 255}));
  EXPECT_EQ(img.Pixel(20, 14), (TRGB{255, 0, 0}));
  inner->SetVisible(false);
  img = ws.Paint(outer);
  EXPECT_EQ(img.Pixel(10, 5), (TRGB{255, 0, 0}));
}

TEST(Panel, AClickOnAPanelRunsOnClickAndADoubleClickThenOnDblClick) {
  THeadlessWidgetset ws;
  TPanel p(nullptr);
  p.SetBounds(0, 0, 50, 20);
  std::vector<std::string> log;
  p.SetOnClick([&](TObject* sender) { log.push_back(sender == &p ? "click" : "?"); });
  p.SetOnDblClick([&](TObject* sender) { log.push_back(sender == &p ? "double" : "?"); });
  ws.ClickAt(p, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"click"}));
  ws.DoubleClickAt(p, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"click", "click", "double"}));
  // Released outside the panel: no click.
  ws.MouseDownAt(p, {10, 10});
  // The panel is 50 wide, so x = 60 is past its right edge and the log keeps its three entries.
  p.WindowMouseUp({60, 10});
  EXPECT_EQ(log.size(), 3u);
}

TEST(Panel, ElideCaptionShortensWhatDoesNotFitAndShowsItWholeAsTheToolTip) {
  // Eight pixels a character in the headless font: 12 fit inside the 98 pixels between
  // the bevels.
  THeadlessWidgetset ws;
  TPanel p(nullptr);
  p.SetBounds(0, 0, 100, 20);
  p.HandleNeeded();
  const std::string whole = "Downloading the whole archive";
  p.SetCaption(whole);
  // Paints the panel and returns the caption as drawn. The peer's hint is read after this call,
  // since the tool tip is checked against what was last painted.
  auto shown = [&] {
    std::vector<THeadlessText> texts;
    ws.Paint(p, &texts);
    return texts.empty() ? std::string() : texts[0].Text;
  };
  EXPECT_EQ(shown(), whole);  // off by default: clipped, not shortened
  EXPECT_FALSE(ws.PeerOf(p)->ShowHint);

  p.SetElideCaption(true);
  struct Case {
    TAlignment Alignment;
    const char* Caption;
    const char* Shown;
  };
  const Case cases[] = {
      {taLeftJustify, "Downloading the whole archive", "Downloading\u2026"},
      {taRightJustify, "Downloading the whole archive", "Downloading\u2026"},
      {taCenter, "Downloading the whole archive", "Downlo\u2026chive"},
      {taLeftJustify, "Größe für übergroße Dateien", "Größe für ü\u2026"},  // whole characters
      {taCenter, "Twelve chars", "Twelve chars"},                           // fits: kept
  };
  for (const Case& c : cases) {
    p.SetAlignment(c.Alignment);
    p.SetCaption(c.Caption);
    EXPECT_EQ(shown(), c.Shown) << c.Caption;
    // One side is made a std::string so that the texts are compared, not the two pointers.
    const bool elided = std::string(c.Shown) != c.Caption;
    EXPECT_EQ(p.CaptionElided(), elided) << c.Caption;
    EXPECT_EQ(ws.PeerOf(p)->ShowHint, elided) << c.Caption;
    if (elided) {
      EXPECT_EQ(ws.PeerOf(p)->Hint, c.Caption);
    }
  }

  // A hint of the panel's own stays the tool tip.
  p.SetCaption(whole);
  // The caption is still too long and eliding is still on, so the whole caption would be the tool
  // tip if the panel had no hint to show.
  p.SetHint("Busy");
  p.SetShowHint(true);
  shown();
  EXPECT_EQ(ws.PeerOf(p)->Hint, "Busy");
  p.SetElideCaption(false);
  EXPECT_EQ(shown(), whole);
}

// A styled frame is the canvas's frame of a status bar's item in place of the border and
// bevels, the caption two pixels in from the sides; writing any part of the frame, also
// the value it holds, brings the written frame back.
TEST(Panel, AStyledFrameStandsInForTheBorderAndBevelsUntilTheFrameIsWritten) {
  THeadlessWidgetset ws;
  TPanel p(nullptr);
  p.SetBounds(0, 0, 20, 12);
  p.SetBorderStyle(bsSingle);
  p.SetBevelInner(bvLowered);
  p.SetBorderWidth(1);
  EXPECT_EQ(p.FrameWidth(), 4);
  p.SetStyledFrame(true);
  EXPECT_EQ(p.FrameWidth(), 2);
  p.SetCaption("Hi");
  p.SetAlignment(taLeftJustify);
  std::vector<THeadlessText> texts;
  THeadlessImage img = ws.Paint(p, &texts);
  // The default item frame: one sunken line, then the face.
  EXPECT_EQ(img.Pixel(0, 0), kShadow);
  EXPECT_EQ(img.Pixel(10, 0), kShadow);
  EXPECT_EQ(img.Pixel(0, 10), kShadow);
  EXPECT_EQ(img.Pixel(19, 5), kWhite);
  EXPECT_EQ(img.Pixel(10, 11), kWhite);
  EXPECT_EQ(img.Pixel(1, 1), kFace);
  EXPECT_EQ(img.Pixel(18, 10), kFace);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Rect.Left, 2);
  EXPECT_EQ(texts[0].Rect.Top, 1);

  struct TCase {
    const char* name;
    void (*write)(TPanel&);
  };
  const TCase writes[] = {
      {"BevelInner", [](TPanel& q) { q.SetBevelInner(q.GetBevelInner()); }},
      {"BevelOuter", [](TPanel& q) { q.SetBevelOuter(q.GetBevelOuter()); }},
      {"BevelWidth", [](TPanel& q) { q.SetBevelWidth(q.GetBevelWidth()); }},
      {"BorderWidth", [](TPanel& q) { q.SetBorderWidth(q.GetBorderWidth()); }},
      {"BorderStyle", [](TPanel& q) { q.SetBorderStyle(q.GetBorderStyle()); }},
  };
  for (const TCase& c : writes) {
    SCOPED_TRACE(c.name);
    p.SetStyledFrame(true);
    c.write(p);
    EXPECT_FALSE(p.GetStyledFrame());
    EXPECT_EQ(ws.Paint(p).Pixel(0, 0), kBlack);
  }
  // A refused value leaves the styled frame.
  p.SetStyledFrame(true);
  EXPECT_THROW(p.SetBevelWidth(0), ERangeError);
  EXPECT_TRUE(p.GetStyledFrame());
}

TEST(Panel, AnEmptyCaptionIsSpokenAsTheAccessibleName) {
  THeadlessWidgetset ws;
  TPanel p(nullptr);
  p.SetAccessibleName("Caps Lock off");
  EXPECT_EQ(p.SpokenName(), "Caps Lock off");
  p.SetCaption("CAP");
  EXPECT_EQ(p.SpokenName(), "CAP");
}
