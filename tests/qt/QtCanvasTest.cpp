// The canvas over QPainter: the same painting gives the same pixels as the headless
// canvas, text is measured and drawn with real fonts, and errors inside a paint stay
// inside the widgetset.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

#include <lumo/Bitmap.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/headless/HeadlessCanvas.h>
#include "TestEnvironment.h"

namespace {

// A form that paints what the test gives it over its face.
class TPatternForm : public TForm {
 public:
  using TForm::TForm;
  std::function<void(TCanvas&)> Pattern;
  void Paint(TCanvas& canvas) override {
    TForm::Paint(canvas);
    if (Pattern) Pattern(canvas);
  }
};

class QtCanvas : public ::testing::Test {
 protected:
  QtCanvas() : form(nullptr) {
    form.SetClientWidth(120);
    form.SetClientHeight(90);
  }
  ~QtCanvas() override { Ws().SetExceptionHandler(nullptr); }

  void ShowAndPaint() {
    form.Show();
    WaitUntilPainted(form);
  }

  TPatternForm form;
};

// Shapes in window coordinates, which start at the form's frame: client pixel (0, 0) is
// at ClientOrigin.
void Shapes(TCanvas& c, TPoint o) {
  c.Translate(o.X, o.Y);
  c.FillRect({5, 5, 30, 20}, clNavy);
  c.FillRect({-10, -10, 4, 4}, clRed);     // partly outside the window
  c.FillRect({40, 10, 35, 30}, clYellow);  // Right before Left: nothing
  c.Line({2, 30}, {40, 30}, clBlack);      // rightwards, the end left out
  c.Line({40, 32}, {2, 32}, clMaroon);     // leftwards
  c.Line({45, 2}, {45, 40}, clGreen);      // downwards
  c.Line({47, 40}, {47, 2}, clPurple);     // upwards
  c.Line({50, 2}, {70, 17}, clTeal);       // any other direction
  TRect ring{60, 40, 90, 70};
  c.Frame3D(ring, clWhite, clGray, 2);
  c.FillRect(ring, clLime);
  c.Save();
  c.IntersectClip({0, 50, 40, 60});
  c.Translate(10, 5);
  c.FillRect({0, 40, 100, 80}, clFuchsia);  // only the clip's band shows
  c.Restore();
  c.FillRect({0, 75, 8, 80}, clAqua);  // the clip is back
  // A 4 × 3 glyph whose lower-left colour (silver) is left out.
  const TBitmap glyph = TBitmap::FromPixels(4, 3,
                                            {{255, 0, 0},
                                             {192, 192, 192},
                                             {0, 0, 255},
                                             {0, 0, 0},
                                             {192, 192, 192},
                                             {0, 255, 0},
                                             {0, 255, 0},
                                             {192, 192, 192},
                                             {192, 192, 192},
                                             {255, 255, 0},
                                             {192, 192, 192},
                                             {255, 0, 0}});
  c.Draw(95, 10, glyph);
  c.Draw(118, 88, glyph);  // clipped at the window's corner
}

}  // namespace

TEST_F(QtCanvas, PaintsTheSamePixelsAsTheHeadlessCanvas) {
  form.Pattern = [&](TCanvas& c) { Shapes(c, form.ClientOrigin()); };
  ShowAndPaint();
  const TQtImage shown = Probe().Grab(form);
  ASSERT_EQ(shown.Width, 120);
  ASSERT_EQ(shown.Height, 90);

  // The same painting on the headless canvas, with the top-level window's translation.
  THeadlessImage expected(120, 90);
  THeadlessCanvas canvas(expected);
  const TPoint o = form.ClientOrigin();
  canvas.Translate(-o.X, -o.Y);
  form.PaintWindow(canvas);

  int differences = 0;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x)
      if (!(shown.Pixel(x, y) == expected.Pixel(x, y)) && ++differences <= 5)
        ADD_FAILURE() << "pixel " << x << ", " << y << " differs";
  EXPECT_EQ(differences, 0);
  // A few landmarks, so that two blank images could not pass.
  EXPECT_EQ(shown.Pixel(5, 5), (TRGB{0, 0, 128}));
  EXPECT_EQ(shown.Pixel(39, 30), (TRGB{0, 0, 0}));
  EXPECT_EQ(shown.Pixel(40, 30), ColorToRGB(clBtnFace));
  EXPECT_EQ(shown.Pixel(96, 10), ColorToRGB(clBtnFace));  // transparent glyph pixel
  EXPECT_EQ(shown.Pixel(97, 10), (TRGB{0, 0, 255}));
}

TEST_F(QtCanvas, MeasuresAndDrawsTextInTheFontItIsGiven) {
  struct TMeasured {
    int Empty = -1, Wide = 0, Narrow = 0, Bold = 0, Regular = 0, CharHeight = 0, CellHeight = 0;
  } m;
  form.Pattern = [&](TCanvas& c) {
    TFont font;  // "System", character height 13
    m.Empty = c.TextWidth("", font);
    m.Wide = c.TextWidth("WWWW", font);
    m.Narrow = c.TextWidth("iiii", font);
    m.Regular = c.TextWidth("Status bar", font);
    m.CharHeight = c.TextHeight(font);
    TFont bold(font);
    bold.SetStyle(TFontStyles{fsBold});
    m.Bold = c.TextWidth("Status bar", bold);
    TFont cell(font);
    cell.SetHeight(20);  // a cell 20 pixels high
    m.CellHeight = c.TextHeight(cell);
    const TPoint o = form.ClientOrigin();
    TFont red(font);
    red.SetColor(clRed);
    c.TextRect(TRect{10, 10, 110, 40}.Offset(o.X, o.Y), "Lumo", taLeftJustify, red);
  };
  ShowAndPaint();
  EXPECT_EQ(m.Empty, 0);
  EXPECT_GT(m.Wide, m.Narrow);
  EXPECT_GT(m.Bold, m.Regular);
  // A character 13 pixels high stands in a taller cell; a cell height is met exactly or
  // just below.
  EXPECT_GT(m.CharHeight, 13);
  EXPECT_LE(m.CellHeight, 20);
  EXPECT_GE(m.CellHeight, 18);
  // Labels that size themselves measure the same way.
  EXPECT_EQ(Ws().TextExtent("Status bar", TFont{}), (TPoint{m.Regular, m.CharHeight}));

  // The red text lies inside its rectangle, from its left edge.
  const TQtImage shown = Probe().Grab(form);
  int reds = 0, minX = 1000;
  for (int y = 0; y < shown.Height; ++y)
    for (int x = 0; x < shown.Width; ++x) {
      const TRGB c = shown.Pixel(x, y);
      if (c.R > 150 && c.G < 100 && c.B < 100) {
        ++reds;
        minX = std::min(minX, x);
        EXPECT_TRUE((TRect{10, 10, 110, 40}.Contains({x, y}))) << x << ", " << y;
      }
    }
  EXPECT_GT(reds, 20);
  EXPECT_LE(minX, 13);
}

TEST_F(QtCanvas, AnErrorInsideAPaintGoesToTheExceptionHandler) {
  std::string caught;
  Ws().SetExceptionHandler([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      caught = e.ClassName() + std::string(": ") + e.Message();
    }
  });
  form.Pattern = [](TCanvas& c) { c.Restore(); };
  ShowAndPaint();
  RunFor(20);
  EXPECT_EQ(caught, "EInvalidOperation: Canvas Restore without a matching Save");
}
