// A form with a status bar on the Qt widgetset: where its windows stand, what they paint
// and when they paint.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <lumo/Form.h>
#include <lumo/Status.h>
#include "PanelRoles.h"
#include "TestEnvironment.h"

namespace {

// A shown form at (40, 30) whose client area is 600 × 220, with a new bar docked at its
// bottom: the status panel is 263 pixels wide.
class QtStatusBar : public ::testing::Test {
 protected:
  QtStatusBar() : form(nullptr) {
    form.SetCaption("Lumo Status Bar Example");
    form.SetLeft(40);
    form.SetTop(30);
    form.SetClientWidth(600);
    form.SetClientHeight(220);
    bar = new TLumoStatusBar(&form);
    bar->SetParent(&form);
    form.Show();
    Settle();
  }

  // Lets the windows appear and paint.
  void Settle() {
    WaitUntilPainted(*bar->StatPanel->Panel);
    RunFor(50);
  }

  std::vector<TPanelOptions*> LeftToRight() const { return LumoTest::LeftToRight(*bar); }

  // A panel's rectangle in the form's client area, where the grabbed image has it.
  TRect OnForm(const TPanel& panel) const {
    return panel.BoundsRect().Offset(bar->GetLeft(), bar->GetTop());
  }

  TForm form;
  TLumoStatusBar* bar;
};

bool Dark(TRGB c) {
  return c.R + c.G + c.B < 3 * 110;
}

}  // namespace

TEST_F(QtStatusBar, EveryWidgetStandsWhereTheModelPutsIt) {
  auto checkAll = [&] {
    EXPECT_TRUE(Probe().WidgetShown(form));
    // A top-level window is the client area, where the model has it.
    const TPoint client = form.ClientOrigin();
    EXPECT_EQ(Probe().WidgetGeometry(form),
              Bounds(form.GetLeft() + client.X, form.GetTop() + client.Y, form.ClientWidth(),
                     form.ClientHeight()));
    std::function<void(const TWinControl&)> children = [&](const TWinControl& parent) {
      // A child counts from its parent's client area; a form's widget is that area.
      const TPoint origin = &parent == &form ? TPoint{} : parent.ClientOrigin();
      for (int i = 0; i < parent.ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(parent.Controls(i));
        if (child == nullptr) continue;
        EXPECT_EQ(Probe().WidgetGeometry(*child), child->BoundsRect().Offset(origin.X, origin.Y))
            << "child " << i << " of " << parent.ClassName();
        EXPECT_TRUE(Probe().WidgetShown(*child));
        children(*child);
      }
    };
    children(form);
  };
  checkAll();
  EXPECT_EQ(Probe().WidgetGeometry(*bar), Bounds(0, 193, 600, 27));
  EXPECT_EQ(Probe().WidgetGeometry(*bar->StatPanel->Panel), Bounds(1, 1, 263, 25));

  // Changes of the model move the widgets with it.
  form.SetClientWidth(500);
  bar->DatePanel->SetWidth(100);
  form.SetLeft(70);
  WaitUntil([&] { return Probe().WidgetGeometry(form).Left == 70 + form.ClientOrigin().X; });
  checkAll();
  EXPECT_EQ(Probe().WidgetGeometry(*bar->StatPanel->Panel), Bounds(1, 1, 138, 25));
}

TEST_F(QtStatusBar, TheWindowManagersMovesAndResizesReachTheModel) {
  Probe().ResizeWindowNatively(form, 700, 300);
  ASSERT_TRUE(WaitUntil([&] { return form.ClientWidth() == 700 && form.ClientHeight() == 300; }));
  EXPECT_EQ(bar->BoundsRect(), Bounds(0, 273, 700, 27));
  EXPECT_EQ(Probe().WidgetGeometry(*bar), Bounds(0, 273, 700, 27));
  EXPECT_EQ(Probe().WidgetGeometry(*bar->StatPanel->Panel), Bounds(1, 1, 363, 25));

  // The model's frame and caption bar stand around the client area.
  Probe().MoveWindowNatively(form, 120, 90);
  const TPoint client = form.ClientOrigin();
  ASSERT_TRUE(WaitUntil(
      [&] { return form.GetLeft() == 120 - client.X && form.GetTop() == 90 - client.Y; }));
  EXPECT_EQ(Probe().WidgetGeometry(form), Bounds(120, 90, 700, 300));
}

TEST_F(QtStatusBar, EachPanelShowsItsBorderAndBevels) {
  const TRGB frame = ColorToRGB(clWindowFrame), light = ColorToRGB(clBtnHighlight);
  const TRGB shadow = ColorToRGB(clBtnShadow), face = ColorToRGB(clBtnFace);
  // The palette's colours differ, or the checks below would prove nothing.
  ASSERT_EQ((std::set<std::vector<int>>{{frame.R, frame.G, frame.B},
                                        {light.R, light.G, light.B},
                                        {shadow.R, shadow.G, shadow.B},
                                        {face.R, face.G, face.B}})
                .size(),
            4u);
  const TQtImage image = Probe().Grab(form);
  ASSERT_EQ(image.Width, 600);
  ASSERT_EQ(image.Height, 220);
  // The bar's own one-pixel margin, in the bar's colour.
  EXPECT_EQ(image.Pixel(0, 193), face);
  EXPECT_EQ(image.Pixel(599, 219), face);
  for (TPanelOptions* o : LeftToRight()) {
    SCOPED_TRACE(o->Panel->GetLeft());
    const TRect r = OnForm(*o->Panel);
    const int l = r.Left, t = r.Top, ri = r.Right - 1, b = r.Bottom - 1;
    const int mx = (r.Left + r.Right) / 2, my = t + 2;  // row 2 holds no text
    // The single border.
    EXPECT_EQ(image.Pixel(l, my), frame);
    EXPECT_EQ(image.Pixel(ri, my), frame);
    EXPECT_EQ(image.Pixel(mx, t), frame);
    EXPECT_EQ(image.Pixel(mx, b), frame);
    // The raised outer bevel; its top-right and bottom-left corners are shadow.
    EXPECT_EQ(image.Pixel(l + 1, my), light);
    EXPECT_EQ(image.Pixel(mx, t + 1), light);
    EXPECT_EQ(image.Pixel(ri - 1, my), shadow);
    EXPECT_EQ(image.Pixel(mx, b - 1), shadow);
    EXPECT_EQ(image.Pixel(ri - 1, t + 1), shadow);
    EXPECT_EQ(image.Pixel(l + 1, b - 1), shadow);
    // One pixel of border width in the panel's colour.
    EXPECT_EQ(image.Pixel(l + 2, t + 2), face);
    EXPECT_EQ(image.Pixel(ri - 2, b - 2), face);
    // The lowered inner bevel; its top-right and bottom-left corners are light.
    EXPECT_EQ(image.Pixel(l + 3, t + 5), shadow);
    EXPECT_EQ(image.Pixel(mx, t + 3), shadow);
    EXPECT_EQ(image.Pixel(ri - 3, t + 5), light);
    EXPECT_EQ(image.Pixel(mx, b - 3), light);
    EXPECT_EQ(image.Pixel(ri - 3, t + 3), light);
    EXPECT_EQ(image.Pixel(l + 3, b - 3), light);
    // The face.
    EXPECT_EQ(image.Pixel(l + 4, t + 4), face);
    EXPECT_EQ(image.Pixel(ri - 4, b - 4), face);
  }
}

TEST_F(QtStatusBar, TheCaptionIsDrawnInsideItsPanelAsAlignmentSays) {
  TPanelOptions& status = *bar->StatPanel;
  const TRect r = OnForm(*status.Panel);
  const TRect faceArea = r.Inflated(-4);  // inside border, bevels and border width
  for (TAlignment alignment : {taLeftJustify, taCenter, taRightJustify}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    status.SetAlignment(alignment);
    status.SetCaption(alignment == taCenter ? "Centred" : "Ready");
    RunFor(30);
    const TQtImage image = Probe().Grab(form);
    int minX = image.Width, maxX = -1, minY = image.Height, maxY = -1;
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) {
        if (!Dark(image.Pixel(x, y)) || (x == r.Left || x == r.Right - 1) ||
            (y == r.Top || y == r.Bottom - 1))
          continue;  // the black border is not text
        EXPECT_TRUE(faceArea.Contains({x, y})) << "text outside the face at " << x << ", " << y;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
    ASSERT_GE(maxX, 0) << "no text drawn";
    EXPECT_GT(maxX - minX, 20);  // a word, not a stray pixel
    // Vertically centred.
    EXPECT_NEAR((minY + maxY) / 2.0, (faceArea.Top + faceArea.Bottom - 1) / 2.0, 3.0);
    switch (alignment) {
      case taLeftJustify:
        EXPECT_LE(minX - faceArea.Left, 3);
        break;
      case taRightJustify:
        EXPECT_LE(faceArea.Right - 1 - maxX, 3);
        break;
      default:
        EXPECT_NEAR((minX + maxX) / 2.0, (faceArea.Left + faceArea.Right - 1) / 2.0, 3.0);
        EXPECT_GT(minX - faceArea.Left, 60);
        break;
    }
  }
}

TEST_F(QtStatusBar, AHiddenPanelIsNotDrawnAndItsNeighboursCloseUp) {
  // The columns of row 2 of the bar that hold the single border of a panel.
  auto borderColumns = [&] {
    const TQtImage image = Probe().Grab(form);
    const TRGB frame = ColorToRGB(clWindowFrame);
    std::vector<int> columns;
    for (int x = 0; x < image.Width; ++x)
      if (image.Pixel(x, bar->GetTop() + 1 + 2) == frame) columns.push_back(x);
    return columns;
  };
  auto expectedColumns = [&] {
    std::vector<int> columns;
    for (TPanelOptions* o : LeftToRight()) {
      if (!o->GetVisible()) continue;
      columns.push_back(OnForm(*o->Panel).Left);
      columns.push_back(OnForm(*o->Panel).Right - 1);
    }
    return columns;
  };
  ASSERT_EQ(expectedColumns().size(), 14u);
  EXPECT_EQ(borderColumns(), expectedColumns());
  bar->StatPanel->SetCaption("Ready");
  EXPECT_EQ(Probe().AccessibleChildNames(*bar).size(), 7u);

  // Nor is it told to screen readers.
  bar->NumPanel->SetVisible(false);
  RunFor(30);
  EXPECT_FALSE(Probe().WidgetShown(*bar->NumPanel->Panel));
  EXPECT_EQ(bar->StatPanel->GetWidth(), 303);
  ASSERT_EQ(expectedColumns().size(), 12u);
  EXPECT_EQ(borderColumns(), expectedColumns());
  const std::vector<std::string> names = Probe().AccessibleChildNames(*bar);
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names.front(), "Ready");
}

TEST_F(QtStatusBar, AnUnchangedCaptionPaintsNothingAndANewOneOnlyItsPanel) {
  TPanel& status = *bar->StatPanel->Panel;
  TPanel& caps = *bar->CapPanel->Panel;
  bar->StatPanel->SetCaption("Ready");
  RunFor(50);
  const int statusPaints = Probe().PaintCount(status);
  const int capsPaints = Probe().PaintCount(caps);
  for (int i = 0; i < 100; ++i) bar->StatPanel->SetCaption("Ready");
  // Meanwhile twenty key ticks write the same empty caption to the Caps Lock panel.
  const long rounds = Probe().KeyStateRounds();
  ASSERT_TRUE(WaitUntil([&] { return Probe().KeyStateRounds() - rounds >= 20; }));
  EXPECT_EQ(Probe().PaintCount(status), statusPaints);
  EXPECT_EQ(Probe().PaintCount(caps), capsPaints);

  // A new caption paints its panel alone, not the bar and the form beneath it.
  const int barPaints = Probe().PaintCount(*bar), formPaints = Probe().PaintCount(form);
  bar->StatPanel->SetCaption("Busy");
  EXPECT_TRUE(WaitUntil([&] { return Probe().PaintCount(status) > statusPaints; }));
  EXPECT_EQ(Probe().PaintCount(*bar), barPaints);
  EXPECT_EQ(Probe().PaintCount(form), formPaints);
}

// Qt would clip their repaint to nothing, but only after walking every sibling bar above
// each of them: with thousands of bars on a form, each tick of their clocks would cost the
// square of their number.
TEST_F(QtStatusBar, BarsOutOfSightAskForNoRepaintAndPaintWhenTheyComeIntoSight) {
  std::vector<TLumoStatusBar*> bars{bar};
  for (int i = 0; i < 30; ++i) {
    bars.push_back(new TLumoStatusBar(&form));
    bars.back()->SetParent(&form);
  }
  RunFor(100);
  auto inSight = [&](const TLumoStatusBar* b) { return b->GetTop() + b->GetHeight() > 0; };
  std::vector<int> requests, paints;
  for (TLumoStatusBar* b : bars) {
    requests.push_back(Probe().RepaintRequests(*b->StatPanel->Panel));
    paints.push_back(Probe().PaintCount(*b->StatPanel->Panel));
  }
  for (TLumoStatusBar* b : bars) b->StatPanel->SetCaption("Busy");
  RunFor(100);
  int seen = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const bool shows = inSight(bars[i]);
    seen += shows ? 1 : 0;
    EXPECT_EQ(Probe().RepaintRequests(*bars[i]->StatPanel->Panel) - requests[i], shows ? 1 : 0)
        << "bar " << i << " at " << bars[i]->GetTop();
    EXPECT_EQ(Probe().PaintCount(*bars[i]->StatPanel->Panel) > paints[i], shows) << "bar " << i;
  }
  ASSERT_GT(seen, 1);
  ASSERT_LT(seen, static_cast<int>(bars.size()) - 10);

  // The top bar comes into sight with the caption it has now.
  TLumoStatusBar& last = *bars.back();
  ASSERT_FALSE(inSight(&last));
  const int lastPaints = Probe().PaintCount(*last.StatPanel->Panel);
  last.SetAlign(alTop);
  EXPECT_TRUE(inSight(&last));
  EXPECT_TRUE(WaitUntil([&] { return Probe().PaintCount(*last.StatPanel->Panel) > lastPaints; }));
}

TEST_F(QtStatusBar, TheWindowShowsTitleHintsAndEnabledState) {
  EXPECT_EQ(Probe().WindowTitle(form), "Lumo Status Bar Example");
  form.SetCaption("Zeit & Datum: Größe");
  EXPECT_EQ(Probe().WindowTitle(form), "Zeit & Datum: Größe");

  TPanelOptions& time = *bar->TimePanel;
  time.SetHint("The time of day");
  EXPECT_EQ(Probe().ToolTip(*time.Panel), "");
  time.SetShowHint(true);
  EXPECT_EQ(Probe().ToolTip(*time.Panel), "The time of day");
  time.SetShowHint(false);
  EXPECT_EQ(Probe().ToolTip(*time.Panel), "");

  EXPECT_TRUE(Probe().WidgetEnabled(*time.Panel));
  time.Panel->SetEnabled(false);
  EXPECT_FALSE(Probe().WidgetEnabled(*time.Panel));
}
