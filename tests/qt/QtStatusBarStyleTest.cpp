// Lumo::QtStatusBar at home in a Qt program's look: its panels framed by the widget's style
// as a plain QStatusBar frames its QLabels (Fusion, Windows, a style sheet), the bevels a
// program sets through the model kept, the panels as wide as their texts in whatever font
// the program, the application or a style sheet gives, any font Qt takes followed, and no
// exception of the model leaving one of the widget's Qt handlers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/qt/QtStatusBar.h>
#include "TestEnvironment.h"

using Panel = Lumo::QtStatusBar::Panel;

namespace {

// The panels compared with QLabels.
constexpr Panel kFramed[] = {Panel::Status, Panel::Scroll, Panel::Insert, Panel::Caps,
                             Panel::Num,    Panel::Date,   Panel::Time};
// The room QStatusBar leaves around an item, where it draws the item's frame.
const QMargins kItemFrame(2, 1, 2, 1);

// What a window shows on screen, as its backing store holds it.
QImage Shown(const QWidget& window) {
  return window.screen()
      ->grabWindow(window.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The bar in a main window, beside a plain QStatusBar in a window of its own holding one
// QLabel for each of kFramed, each as large as a label whose frame covers what the panel
// covers. Both windows are shown and painted.
struct TBeside {
  explicit TBeside(QStyle* style = nullptr) {
    bar = new QtStatusBar(&window);
    bar->setSizeGripEnabled(false);
    window.setStatusBar(bar);
    window.setCentralWidget(new QLabel("Central"));
    plain = new QStatusBar(&plainWindow);
    plain->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(&plainWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(plain);
    if (style != nullptr) {
      bar->setStyle(style);
      plain->setStyle(style);
    }
    window.resize(640, 200);
    plainWindow.resize(900, 200);
    window.show();
    plainWindow.show();
    Settle();
    for (Panel panel : kFramed) {
      auto* label = new QLabel;
      label->setFixedSize(Rect(panel).size().shrunkBy(kItemFrame));
      plain->addPermanentWidget(label);
      labels.push_back(label);
    }
    // QStatusBar leaves no room for the frame of the item at its far edge.
    plain->addPermanentWidget(new QLabel("end"));
    WaitUntil([&] { return labels.front()->isVisible(); });
    RunFor(60);
  }
  TLumoStatusBar& Bar() const { return bar->Bar(); }
  void Settle() {
    WaitUntil([&] {
      return window.isVisible() && Bar().GetWidth() == bar->width() &&
             Probe().PaintCount(*Bar().TimePanel->Panel) > 0;
    });
    RunFor(40);
  }
  // A panel's rectangle in the bar's widget, and in the window.
  QRect Rect(Panel panel) const {
    const TRect r = (Bar().*kPanelRoles[static_cast<int>(panel)].Options)->Panel->BoundsRect();
    return {r.Left, r.Top, r.Width(), r.Height()};
  }
  QRect InWindow(Panel panel) const { return Rect(panel).translated(bar->pos()); }
  // What QStatusBar frames of the i-th label, in the plain window.
  QRect LabelFrame(std::size_t i) const {
    return labels[i]->geometry().marginsAdded(kItemFrame).translated(plain->pos());
  }

  QMainWindow window;
  QtStatusBar* bar;
  QWidget plainWindow;
  QStatusBar* plain;
  std::vector<QLabel*> labels;
};

// The colour of a pixel of the library's.
QColor Rgb(TColor color) {
  const TRGB rgb = ColorToRGB(color);
  return {rgb.R, rgb.G, rgb.B};
}

// How many pixels of a's item frame, the room around its content, differ from b's; a and b
// are pictures of two items as large.
int DifferingAround(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  const QRect content = a.rect().marginsRemoved(kItemFrame);
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      count += !content.contains(x, y) && a.pixel(x, y) != b.pixel(x, y);
  return count;
}

// How many pixels of image inside rect are color.
int Count(const QImage& image, const QRect& rect, const QColor& color) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) count += QColor(image.pixel(x, y)) == color;
  return count;
}

}  // namespace

// Under Fusion (flat items), Windows (a sunken line) and a style sheet's item border, each
// panel is framed, pixel for pixel, as the plain QStatusBar frames a label in its place.
TEST(QtStatusBarStyle, PanelsAreFramedAsAPlainQStatusBarFramesItsLabels) {
  struct TCase {
    const char* name;
    const char* style;       // set on both bars, or none
    const char* styleSheet;  // the application's, or none
    const char* barSheet;    // both bars', set once they are shown, or none
  };
  const char* const border = "QStatusBar::item { border: 1px solid red }";
  const TCase cases[] = {
      {"Fusion", "Fusion", nullptr, nullptr},
      {"Windows", "Windows", nullptr, nullptr},
      {"an item border in the application's style sheet", nullptr, border, nullptr},
      {"an item border in the bars' style sheet, once shown", nullptr, nullptr, border},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QStyle> style(c.style != nullptr ? QStyleFactory::create(c.style) : nullptr);
    if (c.style != nullptr) {
      ASSERT_NE(style, nullptr);
    }
    if (c.styleSheet != nullptr) qApp->setStyleSheet(c.styleSheet);
    {
      TBeside beside(style.get());
      if (c.barSheet != nullptr) {
        beside.bar->setStyleSheet(c.barSheet);
        beside.plain->setStyleSheet(c.barSheet);
        RunFor(60);
      }
      const QImage ours = Shown(beside.window), theirs = Shown(beside.plainWindow);
      for (std::size_t i = 0; i < std::size(kFramed); ++i) {
        SCOPED_TRACE(i);
        const QImage panel = ours.copy(beside.InWindow(kFramed[i]));
        const QImage label = theirs.copy(beside.LabelFrame(i));
        EXPECT_EQ(DifferingAround(panel, label), 0);
      }
      if (c.styleSheet != nullptr || c.barSheet != nullptr) {
        // The border of each item: the frame's four sides.
        const QRect caps = beside.InWindow(Panel::Caps);
        EXPECT_EQ(Count(ours, caps, Qt::red), 2 * (caps.width() + caps.height()) - 4);
      }
    }
    qApp->setStyleSheet(QString());
  }
}

// The widgets a program puts beside the panels are framed as in a QStatusBar too.
TEST(QtStatusBarStyle, WidgetsBesideThePanelsAreFramedAsQStatusBarFramesThem) {
  qApp->setStyleSheet("QStatusBar::item { border: 1px solid red }");
  {
    TBeside beside;
    auto* label = new QLabel("Line 1");
    beside.bar->addPermanentWidget(label);
    ASSERT_TRUE(WaitUntil([&] { return label->isVisible() && label->x() > 0; }));
    RunFor(60);
    const QRect frame = label->geometry().marginsAdded(kItemFrame);
    const QImage shown = Shown(beside.window);
    EXPECT_EQ(Count(shown, frame.translated(beside.bar->pos()), Qt::red),
              2 * (frame.width() + frame.height()) - 4);
    // Gone with the widget.
    // Gone with the widget: the frame's top edge lay above the panels, on the bar itself.
    label->hide();
    RunFor(60);
    const QRect top(frame.left(), frame.top(), frame.width(), 1);
    EXPECT_EQ(Count(Shown(beside.window), top.translated(beside.bar->pos()), Qt::red), 0);
  }
  qApp->setStyleSheet(QString());
}

// A frame set through the model is the model's, drawn as a form draws it: under Fusion,
// where the styled panels are flat, the panel whose inner bevel was written (to the value
// it held) shows its single border and its raised and lowered bevels again, and the others
// stay flat.
TEST(QtStatusBarStyle, BevelsSetThroughTheModelKeepTheirLook) {
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  TBeside beside(fusion.get());
  TPanelOptions& caps = *beside.Bar().CapPanel;
  EXPECT_TRUE(caps.Panel->GetStyledFrame());
  caps.SetBevelInner(caps.GetBevelInner());
  EXPECT_FALSE(caps.Panel->GetStyledFrame());
  EXPECT_TRUE(beside.Bar().NumPanel->Panel->GetStyledFrame());
  RunFor(60);
  const QImage shown = Shown(beside.window);
  const QRect place = beside.InWindow(Panel::Caps);
  const int y = place.center().y();
  // From the left edge: the single border, the raised bevel's light edge, the border
  // width in the face colour, the lowered bevel's dark edge.
  EXPECT_EQ(QColor(shown.pixel(place.left(), y)), Rgb(clWindowFrame));
  EXPECT_EQ(QColor(shown.pixel(place.left() + 1, y)), Rgb(clBtnHighlight));
  EXPECT_EQ(QColor(shown.pixel(place.left() + 3, y)), Rgb(clBtnShadow));
  const QRect num = beside.InWindow(Panel::Num);
  const QRgb face = shown.pixel(num.center());
  EXPECT_EQ(shown.pixel(num.left(), y), face);
  EXPECT_EQ(shown.pixel(num.left() + 1, y), face);
}
