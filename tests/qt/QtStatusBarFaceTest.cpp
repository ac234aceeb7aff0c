// Lumo::QtStatusBar's sizes to the pixel, on the offscreen platform: the clock panels as
// wide as the widest text their patterns write, the widths a program gives clamped, the
// widgets beside the panels at the widths and gaps QStatusBar gives them, the bar's
// height, and its layout at its smallest.

#include <gtest/gtest.h>

#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QTime>
#include <algorithm>

#include <lumo/qt/QtStatusBar.h>
#include "TestEnvironment.h"

using Panel = Lumo::QtStatusBar::Panel;

namespace {

// A main window 640 × 300 with the bar, shown and painted.
struct TWindow {
  TWindow() {
    window.setCentralWidget(new QLabel("Central"));
    status = new QtStatusBar(&window);
    status->setSizeGripEnabled(false);
    window.setStatusBar(status);
    window.resize(640, 300);
    window.show();
    WaitUntil([&] {
      return window.isVisible() && Bar().GetWidth() == window.width() &&
             Probe().PaintCount(*Bar().TimePanel->Panel) > 0;
    });
    RunFor(40);
  }
  TLumoStatusBar& Bar() const { return status->Bar(); }
  TPanelOptions& Options(Panel panel) const {
    return *(Bar().*kPanelRoles[static_cast<int>(panel)].Options);
  }
  // A panel's rectangle in the bar's widget.
  QRect PanelRect(Panel panel) const {
    const TRect r = Options(panel).Panel->BoundsRect();
    return {r.Left, r.Top, r.Width(), r.Height()};
  }

  QMainWindow window;
  QtStatusBar* status;
};

// The pixels a panel's border and bevels take on each side.
int Frame(const TPanelOptions& options) {
  if (options.Panel->GetStyledFrame()) return 2;  // the style's, as QStatusBar's items
  return (options.GetBorderStyle() == bsSingle ? 1 : 0) + options.Panel->GetBorderWidth() +
         (options.GetBevelOuter() != bvNone ? options.GetBevelWidth() : 0) +
         (options.GetBevelInner() != bvNone ? options.GetBevelWidth() : 0);
}

// The widest of the texts Qt writes with format, in font, over every hour of a day (at
// 58 minutes and seconds) or on the 28th of every month.
int WidestTime(const QLocale& locale, const QString& format, const QFont& font) {
  int widest = 0;
  for (int hour = 0; hour < 24; ++hour)
    widest = std::max(
        widest, QFontMetrics(font).horizontalAdvance(locale.toString(QTime(hour, 58, 58), format)));
  return widest;
}
int WidestDate(const QLocale& locale, const QString& format, const QFont& font) {
  int widest = 0;
  for (int month = 1; month <= 12; ++month)
    widest = std::max(widest, QFontMetrics(font).horizontalAdvance(
                                  locale.toString(QDate(2000, month, 28), format)));
  return widest;
}

}  // namespace

// In Kabyle the afternoon is written wider than the morning. Each clock panel is the
// widest text its pattern writes plus four pixels on either side inside its border and
// bevels: at first, after patterns written to the model's Display, and after its bevels
// grew (each fitted at the next clock tick).
TEST(QtStatusBarFace, TheClockPanelsAreExactlyAsWideAsTheWidestTextTheirPatternsWrite) {
  const QLocale before;
  const QLocale kabyle("kab_DZ");
  QLocale::setDefault(kabyle);
  {
    TWindow w;
    QtStatusBar& s = *w.status;
    const QFont font = s.panelFont(Panel::Time);
    ASSERT_GT(QFontMetrics(font).horizontalAdvance(kabyle.pmText()),
              QFontMetrics(font).horizontalAdvance(kabyle.amText()));
    const QString shortTime = kabyle.timeFormat(QLocale::ShortFormat);
    const QString shortDate = kabyle.dateFormat(QLocale::ShortFormat);
    EXPECT_EQ(s.panelWidth(Panel::Time),
              WidestTime(kabyle, shortTime, font) + 2 * (Frame(w.Options(Panel::Time)) + 4));
    EXPECT_EQ(s.panelWidth(Panel::Date),
              WidestDate(kabyle, shortDate, font) + 2 * (Frame(w.Options(Panel::Date)) + 4));

    // Patterns written to Display, then wider bevels: both panels follow at the next tick.
    w.Bar().TimePanel->Display = "hh:nn:ss ampm";
    w.Bar().DatePanel->Display = "yyyy-mm-dd";
    ASSERT_TRUE(WaitUntil([&] { return s.panelText(Panel::Date).count(u'-') == 2; }, 2500));
    const auto fitted = [&] {
      return s.panelWidth(Panel::Time) == WidestTime(kabyle, "hh:mm:ss AP", font) +
                                              2 * (Frame(w.Options(Panel::Time)) + 4) &&
             s.panelWidth(Panel::Date) ==
                 WidestDate(kabyle, "yyyy-MM-dd", font) + 2 * (Frame(w.Options(Panel::Date)) + 4);
    };
    EXPECT_TRUE(fitted());
    for (TPanelOptions* options : {w.Bar().TimePanel, w.Bar().DatePanel}) options->SetBevelWidth(3);
    EXPECT_TRUE(WaitUntil(fitted, 2500));
  }
  QLocale::setDefault(before);
}

// A width given through the face is clamped to what a panel can hold, 0..32767.
TEST(QtStatusBarFace, APanelWidthIsClampedToWhatAPanelHolds) {
  QtStatusBar s;
  const struct {
    int Given, Kept;
  } cases[] = {{100000, 32767}, {32767, 32767}, {32768, 32767}, {-5, 0}, {0, 0}, {60, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Given);
    for (Panel panel : {Panel::Time, Panel::Caps}) {
      s.setPanelWidth(panel, c.Given);
      EXPECT_EQ(s.panelWidth(panel), c.Kept);
    }
  }
}

// The widgets beside the panels take the widths QStatusBar's layout gives them (their
// size hints within their minimum and maximum widths), two pixels from each side of
// them: four between two widgets.
TEST(QtStatusBarFace, WidgetsStandTwoPixelsFromTheirNeighboursAtTheWidthsQtGivesThem) {
  TWindow w;
  QStatusBar& base = *w.status;
  auto* narrow = new QLabel("x");
  narrow->setMinimumWidth(80);  // wider than its text
  auto* wide = new QLabel(QString("a long text ").repeated(10));
  wide->setMaximumWidth(50);  // narrower than its text
  auto* temporary = new QLabel("Temporary");
  base.addPermanentWidget(narrow);
  base.addPermanentWidget(wide);
  base.addWidget(temporary);
  ASSERT_TRUE(WaitUntil([&] { return wide->isVisible() && wide->width() == 50; }));
  RunFor(30);
  EXPECT_EQ(narrow->width(), 80);
  EXPECT_EQ(temporary->width(), temporary->sizeHint().width());
  // Left to right: status panel, temporary widget, permanent widgets, indicators.
  const QRect status = w.PanelRect(Panel::Status), scroll = w.PanelRect(Panel::Scroll);
  EXPECT_EQ(temporary->x(), status.right() + 1 + 2);
  EXPECT_EQ(narrow->x(), temporary->geometry().right() + 1 + 4);
  EXPECT_EQ(wide->x(), narrow->geometry().right() + 1 + 4);
  EXPECT_EQ(wide->geometry().right() + 1 + 2, scroll.left());
  // What the status panel cannot take is the bar's minimum width.
  EXPECT_EQ(w.status->minimumSizeHint().width(), w.status->width() - status.width());
}

// At its minimum width the bar holds every panel but the status panel, which has none,
// with the widgets between them, inside the bar's one-pixel border, and inside the frame
// and bevels a program gives the bar through the model.
TEST(QtStatusBarFace, AtItsMinimumWidthTheStatusPanelHasNoneLeft) {
  const struct {
    const char* Name;
    TBorderStyle Border;
    TPanelBevel Bevel;
    int Inside;  // pixels from the bar's edge to its panels
  } cases[] = {{"as made", bsNone, bvNone, 1},
               {"with a frame", bsSingle, bvNone, 2},
               {"with a bevel", bsNone, bvRaised, 2},
               {"with both", bsSingle, bvRaised, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QtStatusBar s;
    s.setSizeGripEnabled(false);
    s.Bar().SetBorderStyle(c.Border);
    s.Bar().SetBevelOuter(c.Bevel);
    auto* label = new QLabel("Widget");
    s.addPermanentWidget(label);
    s.show();
    ASSERT_TRUE(WaitUntil([&] { return label->isVisible(); }));
    const int minimum = s.minimumSizeHint().width();
    s.resize(minimum, s.height());
    ASSERT_TRUE(WaitUntil([&] { return s.Bar().GetWidth() == minimum; }));
    RunFor(30);
    const TLumoStatusBar& bar = s.Bar();
    const int frame = (bar.GetWidth() - bar.ClientWidth()) / 2;
    const int inset = bar.GetBorderWidth() + (c.Bevel != bvNone ? bar.GetBevelWidth() : 0);
    EXPECT_EQ(frame + inset, c.Inside);
    // The panels count from the bar's client area, the widgets from the bar's widget.
    EXPECT_EQ(bar.StatPanel->GetWidth(), 0);
    EXPECT_EQ(bar.StatPanel->Panel->GetLeft(), inset);
    EXPECT_EQ(label->x(), frame + inset + 2);
    EXPECT_EQ(bar.ScrollPanel->Panel->GetLeft(), inset + label->width() + 4);
    EXPECT_EQ(bar.TimePanel->Panel->BoundsRect().Right, bar.ClientWidth() - inset);
  }
}

// The bar is 27 pixels high, or its font's line and 12 pixels when that is more.
TEST(QtStatusBarFace, TheBarIsItsFontsLineAndTwelvePixelsHighAndNeverLowerThan27) {
  TWindow w;
  for (int pixels : {6, 11, 30, 45}) {
    SCOPED_TRACE(pixels);
    QFont font = w.status->font();
    font.setPixelSize(pixels);
    w.status->setFont(font);
    const int expected = std::max(27, QFontMetrics(font).height() + 12);
    EXPECT_TRUE(WaitUntil([&] { return w.status->height() == expected; }));
    EXPECT_EQ(w.Bar().GetHeight(), expected);
    EXPECT_EQ(w.PanelRect(Panel::Status).height(), expected - 2);
  }
}

// What the program writes into the status panel through the model while a message shows
// is what the panel shows, and reads back so through the face.
TEST(QtStatusBarFace, TheStatusPanelsTextWrittenThroughTheModelUnderAMessageReadsBack) {
  TWindow w;
  QtStatusBar& s = *w.status;
  s.setPanelText(Panel::Status, "Ready");
  s.showMessage("Saving");
  EXPECT_EQ(s.panelText(Panel::Status), "Ready");
  w.Bar().StatPanel->SetCaption("Saved");
  EXPECT_EQ(s.panelText(Panel::Status), "Saved");
  s.clearMessage();
  EXPECT_EQ(s.panelText(Panel::Status), "Saved");
}
