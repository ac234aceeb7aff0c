/*
 * Checks the in-memory canvas pixel by pixel: a test draws on a small image, and Picture turns the
 * result into rows of letters to compare with the expected ones. Coordinates are moved by the
 * current origin and then cut to the current clip, and Save and Restore keep the two together.
 * Rectangles include their left and top edges but not their right and bottom ones. Text is not
 * painted but recorded with its place, clip and font, so the text tests read that record instead
 * of the pixels.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <lumo/Bitmap.h>
#include <lumo/Exceptions.h>
#include <lumo/Widgetset.h>
#include <lumo/headless/HeadlessCanvas.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

constexpr TRGB kBlack{0, 0, 0}, kWhite{255, 255, 255}, kSilver{192, 192, 192}, kGray{128, 128, 128},
    kRed{255, 0, 0}, kBlue{0, 0, 255};

// The image as one string a row: '.' for the ground, a letter for each colour.
std::vector<std::string> Picture(const THeadlessImage& image) {
  const std::map<std::vector<int>, char> letters = {
      {{0, 0, 0}, '.'},       {{255, 0, 0}, 'R'},     {{0, 0, 255}, 'B'}, {{255, 255, 255}, 'W'},
      {{128, 128, 128}, 'G'}, {{192, 192, 192}, 'S'}, {{0, 255, 0}, 'L'}};
  std::vector<std::string> rows;
  for (int y = 0; y < image.Height(); ++y) {
    std::string row;
    for (int x = 0; x < image.Width(); ++x) {
      const TRGB c = image.Pixel(x, y);
      const auto found = letters.find({c.R, c.G, c.B});
      // A colour outside the table shows as '?', so a wrong shade fails the comparison visibly.
      row += found == letters.end() ? '?' : found->second;
    }
    rows.push_back(row);
  }
  return rows;
}

using Rows = std::vector<std::string>;

class HeadlessCanvasTest : public ::testing::Test {
 protected:
  // Needed for system colours such as clBtnFace, which are looked up in the installed widgetset.
  THeadlessWidgetset colors;  // the classic colour scheme
  // Declared before the canvas, which is built on it; members are initialised in the order of
  // declaration.
  THeadlessImage image{6, 5};
  THeadlessCanvas canvas{image};
};

}  // namespace

TEST(HeadlessImage, StartsFilledWithTheGivenColour) {
  const THeadlessImage image(3, 2, kRed);
  EXPECT_EQ(image.Width(), 3);
  EXPECT_EQ(image.Height(), 2);
  EXPECT_EQ(image.Pixels(), std::vector<TRGB>(6, kRed));
  // Columns run from 0 to 2, so 3 is the first one outside.
  EXPECT_THROW(image.Pixel(3, 0), EInvalidOperation);
  EXPECT_THROW(THeadlessImage(-1, 2), EInvalidOperation);
}

TEST_F(HeadlessCanvasTest, FillRectIsClippedToTheImage) {
  // Of this rectangle only columns 0 and 1 of rows 0 and 1 lie on the image.
  canvas.FillRect({-3, -3, 2, 2}, clRed);
  canvas.FillRect({4, 3, 100, 100}, clBlue);
  canvas.FillRect({3, 0, 3, 5}, clWhite);  // empty
  EXPECT_EQ(Picture(image), (Rows{"RR....", "RR....", "......", "....BB", "....BB"}));
}

TEST_F(HeadlessCanvasTest, SystemColoursComeFromTheWidgetset) {
  canvas.FillRect({0, 0, 2, 1}, clBtnFace);
  canvas.FillRect({2, 0, 4, 1}, clBtnShadow);
  canvas.FillRect({4, 0, 6, 1}, clBtnHighlight);
  EXPECT_EQ(Picture(image)[0], "SSGGWW");
}

TEST_F(HeadlessCanvasTest, LinesLeaveTheirEndPointOutInEitherDirection) {
  canvas.Line({0, 0}, {3, 0}, clRed);
  // Drawn from the right, this line covers columns 5 and 4. Both lines leave out their shared end
  // point, so column 3 keeps the ground colour.
  canvas.Line({5, 0}, {3, 0}, clBlue);
  canvas.Line({0, 1}, {0, 4}, clWhite);
  canvas.Line({5, 4}, {5, 1}, clWhite);
  canvas.Line({2, 2}, {2, 2}, clRed);  // no pixel
  EXPECT_EQ(Picture(image), (Rows{"RRR.BB", "W.....", "W....W", "W....W", ".....W"}));
}

TEST_F(HeadlessCanvasTest, LinesAreClipped) {
  // Leaves columns 1 to 3 of rows 1 to 3. The later lines paint over the earlier ones, so the
  // pixel at (2, 2), where all three cross, ends up white.
  canvas.IntersectClip({1, 1, 4, 4});
  canvas.Line({-10, 2}, {10, 2}, clRed);
  canvas.Line({2, -10}, {2, 10}, clBlue);
  canvas.Line({0, 0}, {6, 6}, clWhite);  // diagonal
  EXPECT_EQ(Picture(image), (Rows{"......", ".WB...", ".RWR..", "..BW..", "......"}));
}

TEST_F(HeadlessCanvasTest, TranslateMovesTheOriginAndRestoreBringsItBack) {
  canvas.Save();
  canvas.Translate(2, 1);
  // Translations add up: 2 + 1 across and 1 + 1 down put the origin at (3, 2).
  canvas.Translate(1, 1);
  EXPECT_EQ(canvas.Origin(), (TPoint{3, 2}));
  canvas.FillRect({0, 0, 1, 1}, clRed);
  // Negative coordinates are valid left of the origin: -3 lands on column 0, and the end point -1
  // on column 2, which is left out.
  canvas.Line({-3, 0}, {-1, 0}, clBlue);
  canvas.Restore();
  canvas.FillRect({0, 0, 1, 1}, clWhite);
  EXPECT_EQ(canvas.Origin(), (TPoint{0, 0}));
  EXPECT_EQ(Picture(image), (Rows{"W.....", "......", "BB.R..", "......", "......"}));
}

TEST_F(HeadlessCanvasTest, IntersectClipOnlyNarrowsAndRestoreWidensAgain) {
  canvas.Save();
  canvas.Translate(1, 1);
  canvas.IntersectClip({0, 0, 4, 3});  // columns 1..4, rows 1..3 of the image
  EXPECT_EQ(canvas.Clip(), (TRect{1, 1, 5, 4}));
  canvas.Save();
  canvas.IntersectClip({-100, -100, 100, 100});  // cannot widen
  EXPECT_EQ(canvas.Clip(), (TRect{1, 1, 5, 4}));
  // Moved by the origin this is {3, 2, 101, 101}, which cuts the clip down to {3, 2, 5, 4}. The
  // huge red fill therefore shows in columns 3 and 4 of rows 2 and 3 alone.
  canvas.IntersectClip({2, 1, 100, 100});
  canvas.FillRect({-100, -100, 100, 100}, clRed);
  // Brings back the wider clip but leaves the origin at (1, 1), because the inner Save came after
  // the translation. The blue fill thus starts at pixel (1, 1).
  canvas.Restore();
  canvas.FillRect({0, 0, 2, 1}, clBlue);
  canvas.Restore();
  canvas.FillRect({5, 4, 6, 5}, clWhite);
  EXPECT_EQ(canvas.Clip(), (TRect{0, 0, 6, 5}));
  EXPECT_EQ(Picture(image), (Rows{"......", ".BB...", "...RR.", "...RR.", ".....W"}));
}

TEST_F(HeadlessCanvasTest, ClipNeverReachesOutsideTheImage) {
  canvas.Translate(-10, -10);
  // Becomes {-10, -10, 90, 90} on the image and is cut to the image's own bounds.
  canvas.IntersectClip({0, 0, 100, 100});
  EXPECT_EQ(canvas.Clip(), (TRect{0, 0, 6, 5}));
  canvas.IntersectClip({0, 0, 5, 5});  // wholly outside the image
  EXPECT_TRUE(canvas.Clip().Empty());
  canvas.Translate(10, 10);
  // The rectangle covers the whole image again, but intersecting can only shrink a clip, so
  // nothing can be drawn until a Restore.
  canvas.IntersectClip({0, 0, 6, 5});  // an empty clip stays empty
  EXPECT_TRUE(canvas.Clip().Empty());
  canvas.FillRect({0, 0, 6, 5}, clRed);
  canvas.Line({0, 0}, {6, 0}, clRed);
  EXPECT_EQ(image.Pixels(), std::vector<TRGB>(30, kBlack));
}

TEST_F(HeadlessCanvasTest, RestoreWithoutSaveRaises) {
  EXPECT_THROW(canvas.Restore(), EInvalidOperation);
}

TEST_F(HeadlessCanvasTest, Frame3DDrawsOneRingWithBottomColourCorners) {
  TRect r{0, 0, 6, 5};
  // The rectangle is passed by reference and shrinks by the frame's width, ready for what goes
  // inside. The top right and bottom left corners take the second colour.
  canvas.Frame3D(r, clRed, clBlue, 1);
  EXPECT_EQ(Picture(image), (Rows{"RRRRRB", "R....B", "R....B", "R....B", "BBBBBB"}));
  EXPECT_EQ(r, (TRect{1, 1, 5, 4}));
}

TEST_F(HeadlessCanvasTest, Frame3DDrawsNestedRingsAndShrinksByTheirWidth) {
  TRect r{0, 0, 6, 5};
  canvas.Frame3D(r, clBtnHighlight, clBtnShadow, 2);
  // The second ring is drawn in {1, 1, 5, 4} by the same corner rule, which leaves two pixels of
  // ground in the middle row.
  EXPECT_EQ(Picture(image), (Rows{"WWWWWG", "WWWWGG", "WW..GG", "WGGGGG", "GGGGGG"}));
  EXPECT_EQ(r, (TRect{2, 2, 4, 3}));
}

TEST_F(HeadlessCanvasTest, Frame3DFollowsTheOriginAndStopsWhenTheRectIsUsedUp) {
  canvas.Translate(1, 1);
  TRect r{0, 0, 3, 2};
  // A 3 by 2 rectangle has room for one ring. The rectangle is still shrunk by the full width of 5
  // and so ends up inverted, with 3 - 5 = -2 and 2 - 5 = -3. It stays in the caller's coordinates,
  // without the origin added.
  canvas.Frame3D(r, clRed, clBlue, 5);
  EXPECT_EQ(Picture(image), (Rows{"......", ".RRB..", ".BBB..", "......", "......"}));
  EXPECT_EQ(r, (TRect{5, 5, -2, -3}));

  TRect unchanged{0, 0, 3, 2};
  canvas.Frame3D(unchanged, clRed, clBlue, 0);
  EXPECT_EQ(unchanged, (TRect{0, 0, 3, 2}));
}

TEST_F(HeadlessCanvasTest, DrawLeavesOutTheLowerLeftColour) {
  // Silver ground (lower left) with a red and a blue pixel.
  const TBitmap glyph =
      TBitmap::FromPixels(3, 2, {kRed, kSilver, kSilver, kSilver, kBlue, kSilver});
  canvas.FillRect({0, 0, 6, 5}, clWhite);
  // Only the red pixel at (1, 1) and the blue one at (2, 2) appear; the silver ones leave the
  // white ground as it is.
  canvas.Draw(1, 1, glyph);
  canvas.Draw(4, 3, glyph);  // clipped at the right and bottom
  canvas.Translate(-1, -1);
  // With the origin at (-1, -1) the glyph starts at (-1, 2). Its red pixel falls off the image,
  // and the blue one lands at (0, 3).
  canvas.Draw(0, 3, glyph);  // clipped at the left
  EXPECT_EQ(Picture(image), (Rows{"WWWWWW", "WRWWWW", "WWBWWW", "BWWWRW", "WWWWWB"}));
}

TEST_F(HeadlessCanvasTest, DrawOfAnEmptyBitmapDoesNothing) {
  canvas.Draw(0, 0, TBitmap());
  EXPECT_EQ(image.Pixels(), std::vector<TRGB>(30, kBlack));
}

TEST(HeadlessCanvasText, MetricsDependOnlyOnTheHeight) {
  THeadlessImage image(1, 1);
  THeadlessCanvas canvas(image);
  TFont font;
  // The height is the font's height without its sign plus 3: 16 for -13, 14 for -11 and 19 for 16.
  // A character is 8, 7 or 10 wide in these cases.
  EXPECT_EQ(canvas.TextHeight(font), 16);
  EXPECT_EQ(canvas.TextWidth("NUM", font), 24);
  EXPECT_EQ(canvas.TextWidth("", font), 0);
  // Five bytes but three characters, so the width is 3 * 8 and not 5 * 8.
  EXPECT_EQ(canvas.TextWidth("\xC3\xA9t\xC3\xA9", font), 24);  // three characters in UTF-8
  font.SetHeight(-11);
  EXPECT_EQ(canvas.TextHeight(font), 14);
  EXPECT_EQ(canvas.TextWidth("OK", font), 14);
  font.SetHeight(16);
  EXPECT_EQ(canvas.TextHeight(font), 19);
  EXPECT_EQ(canvas.TextWidth("a", font), 10);
}

TEST(HeadlessCanvasText, TextRectRecordsWhereAndWhatInsteadOfPainting) {
  THeadlessImage image(100, 40);
  THeadlessCanvas canvas(image);
  TFont font;
  font.SetStyle({fsBold});

  canvas.Save();
  canvas.Translate(10, 5);
  canvas.IntersectClip({0, 0, 60, 30});
  // The origin turns the rectangle into {12, 7, 112, 32}. The clip is {10, 5, 70, 35} on the
  // image, and what both share, {12, 7, 70, 32}, is recorded.
  canvas.TextRect({2, 2, 102, 27}, "CAP", taCenter, font);
  canvas.TextRect({2, 2, 52, 27}, "INS", taRightJustify, font);
  canvas.Restore();
  canvas.TextRect({1, 1, 40, 10}, "Ready", taLeftJustify, font);
  // Changed after the calls to show that each record holds the font as it was when the text was
  // drawn.
  font.SetName("Changed later");

  const auto& texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].Text, "CAP");
  EXPECT_EQ(texts[0].Rect, (TRect{12, 7, 112, 32}));
  EXPECT_EQ(texts[0].Clip, (TRect{12, 7, 70, 32}));
  EXPECT_EQ(texts[0].Alignment, taCenter);
  // Centring uses the whole rectangle, not the clipped part: 12 + 38 = 50 across, and 7 + 4 = 11
  // down, the half pixel being dropped.
  EXPECT_EQ(texts[0].Start, (TPoint{12 + (100 - 24) / 2, 7 + (25 - 16) / 2}));
  EXPECT_TRUE(texts[0].Font.GetStyle().Contains(fsBold));
  EXPECT_EQ(texts[0].Font.GetName().view(), "System");

  EXPECT_EQ(texts[1].Start, (TPoint{62 - 24, 11}));
  EXPECT_EQ(texts[1].Alignment, taRightJustify);

  EXPECT_EQ(texts[2].Rect, (TRect{1, 1, 40, 10}));
  EXPECT_EQ(texts[2].Clip, (TRect{1, 1, 40, 10}));
  // The text is taller than its rectangle, so it starts above it: (9 - 16) / 2 is -3 in integer
  // division, which puts it at -2.
  EXPECT_EQ(texts[2].Start, (TPoint{1, 1 + (9 - 16) / 2}));
  EXPECT_EQ(image.Pixels(), std::vector<TRGB>(4000, kBlack));

  canvas.ClearTexts();
  EXPECT_TRUE(canvas.Texts().empty());
}

TEST(HeadlessCanvasText, TextOutsideTheClipIsRecordedWithAnEmptyClip) {
  THeadlessImage image(20, 20);
  THeadlessCanvas canvas(image);
  canvas.IntersectClip({0, 0, 10, 10});
  // The rectangle begins at column 12, past the clip's last column, 9. The call is still recorded,
  // so a test can tell hidden text from text that was not drawn.
  canvas.TextRect({12, 0, 18, 8}, "x", taLeftJustify, TFont());
  ASSERT_EQ(canvas.Texts().size(), 1u);
  EXPECT_TRUE(canvas.Texts()[0].Clip.Empty());
  EXPECT_EQ(canvas.Texts()[0].Rect, (TRect{12, 0, 18, 8}));
}
