// Lumo::QtStatusBar as a Qt programmer uses it, on the offscreen platform: panels set in
// Qt's types, the properties QMetaObject sees, the signals, widgets beside the panels,
// the size grip, the widget's font and layout direction, and the program's text coming
// back after messages. Each is read back from the widget's pixels or Qt's own state.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QSizeGrip>
#include <QTranslator>
#include <functional>
#include <memory>
#include <vector>

#include <lumo/DateTime.h>
#include <lumo/qt/QtStatusBar.h>
#include "TestEnvironment.h"
#include "core/LocaleSettings.h"

using Panel = Lumo::QtStatusBar::Panel;

namespace {

// A main window 640 × 300 with the bar, shown and painted; the grip only when asked.
struct TWindow {
  explicit TWindow(bool grip = false) {
    window.setCentralWidget(new QLabel("Central"));
    status = new QtStatusBar(&window);
    status->setSizeGripEnabled(grip);
    window.setStatusBar(status);
    status->setPanelText(Panel::Status, "Ready");
    window.resize(640, 300);
    window.show();
    Settle();
  }
  TLumoStatusBar& Bar() const { return status->Bar(); }
  void Settle() {
    WaitUntil([&] {
      return window.isVisible() && Bar().GetWidth() == window.width() &&
             Probe().PaintCount(*Bar().TimePanel->Panel) > 0;
    });
    RunFor(40);
  }
  // A panel's rectangle in the bar's widget.
  QRect PanelRect(Panel panel) const {
    const TPanelOptions* options = Bar().*kPanelRoles[static_cast<int>(panel)].Options;
    const TRect r = options->Panel->BoundsRect();
    return {r.Left, r.Top, r.Width(), r.Height()};
  }
  // What the bar's widget shows on screen.
  QImage Shown() const {
    const QImage all = window.screen()->grabWindow(window.winId()).toImage();
    return all.copy(status->geometry()).convertToFormat(QImage::Format_RGB32);
  }

  QMainWindow window;
  QtStatusBar* status;
};

// Whether any two of rects overlap.
bool Overlap(const std::vector<QRect>& rects) {
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j)
      if (rects[i].intersects(rects[j])) return true;
  return false;
}

}  // namespace

TEST(QtStatusBarWidget, PanelsTakeQtTypesAndShowThemOnScreen) {
  TWindow w;
  QtStatusBar& s = *w.status;
  s.setPanelText(Panel::Status, QString::fromUtf8("Größe: 3 × 4"));
  EXPECT_EQ(s.panelText(Panel::Status), QString::fromUtf8("Größe: 3 × 4"));
  EXPECT_EQ(w.Bar().StatPanel->GetCaption(), "Größe: 3 × 4");

  // A Qt colour is red, green, blue, as Qt spells it: 0xFF0000 is red on screen.
  s.setPanelColor(Panel::Caps, QColor(0xFF0000));
  EXPECT_EQ(s.panelColor(Panel::Caps), QColor(255, 0, 0));
  RunFor(40);
  const QRect caps = w.PanelRect(Panel::Caps);
  EXPECT_EQ(QColor(w.Shown().pixel(caps.center().x(), caps.top() + 5)), QColor(255, 0, 0));
  // An invalid colour: the panel follows the widget's background again.
  s.setPanelColor(Panel::Caps, QColor());
  EXPECT_EQ(s.panelColor(Panel::Caps), s.palette().color(QPalette::Window));

  s.setPanelWidth(Panel::Date, 120);
  EXPECT_EQ(s.panelWidth(Panel::Date), 120);
  EXPECT_EQ(w.PanelRect(Panel::Date).width(), 120);
  s.setPanelVisible(Panel::Num, false);
  EXPECT_FALSE(s.isPanelVisible(Panel::Num));
  EXPECT_EQ(w.PanelRect(Panel::Caps).right() + 1, w.PanelRect(Panel::Date).left());

  s.setPanelAlignment(Panel::Time, Qt::AlignRight);
  EXPECT_EQ(s.panelAlignment(Panel::Time), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(w.Bar().TimePanel->GetAlignment(), taRightJustify);
  EXPECT_EQ(s.panelAlignment(Panel::Status), Qt::AlignLeading | Qt::AlignVCenter);

  QFont bold("DejaVu Serif");
  bold.setPixelSize(15);
  bold.setBold(true);
  s.setPanelFont(Panel::Insert, bold);
  EXPECT_EQ(w.Bar().InsertPanel->GetFont()->GetHeight(), -15);
  EXPECT_TRUE(w.Bar().InsertPanel->GetFont()->GetStyle().Contains(fsBold));
  EXPECT_EQ(s.panelFont(Panel::Insert).pixelSize(), 15);
  EXPECT_TRUE(s.panelFont(Panel::Insert).bold());

  s.setPanelToolTip(Panel::Time, "The time of day");
  EXPECT_EQ(Probe().ToolTip(*w.Bar().TimePanel->Panel), "The time of day");
  s.setPanelToolTip(Panel::Time, "");
  EXPECT_EQ(Probe().ToolTip(*w.Bar().TimePanel->Panel), "");

  // The date panel shows a new pattern at its next tick.
  s.setPanelDisplay(Panel::Date, "'day' d");
  EXPECT_EQ(s.panelDisplay(Panel::Date), "'day' d");
  EXPECT_TRUE(WaitUntil([&] { return s.panelText(Panel::Date).startsWith("day "); }, 2500));
}

// A bar made while others tick shows the date and the time from the start, not from its
// clock's first tick. The clock of the locale's short formats, in minutes, wakes the
// program once a minute; one with seconds, each second.
TEST(QtStatusBarWidget, TheClockShowsAtOnceAndWakesOnlyWhenItsTextCanChange) {
  // The C locale's short time format shows seconds; a time of minutes wakes once a minute.
  TWindow first;
  first.status->setTimeFormat("HH:mm");
  ASSERT_TRUE(
      WaitUntil([] { return Probe().ClockTimerIntervals() == std::vector<unsigned>{60000}; }));
  QtStatusBar second;
  second.setTimeFormat("HH:mm");
  // A new bar's clock shows as soon as it is made, in the formats it starts with.
  EXPECT_EQ(second.panelText(Panel::Date),
            QLocale().toString(QDate::currentDate(), second.dateFormat()));
  EXPECT_FALSE(second.panelText(Panel::Time).isEmpty());
  second.setTimePattern("hh:nn:ss");
  EXPECT_TRUE(
      WaitUntil([] { return Probe().ClockTimerIntervals() == std::vector<unsigned>{1000}; }));
  EXPECT_TRUE(WaitUntil([&] { return second.panelText(Panel::Time).size() == 8; }));
  second.setTimePattern("hh:nn");
  EXPECT_TRUE(
      WaitUntil([] { return Probe().ClockTimerIntervals() == std::vector<unsigned>{60000}; }));
}

TEST(QtStatusBarWidget, BarWideSettingsArePropertiesQtSees) {
  QtStatusBar s;
  const QMetaObject& meta = *s.metaObject();
  for (const char* name : {"datePattern", "timePattern", "indicators", "capsLockText",
                           "numLockText", "scrollLockText", "insertText"}) {
    SCOPED_TRACE(name);
    const int index = meta.indexOfProperty(name);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(meta.property(index).isWritable());
  }
  EXPECT_EQ(s.property("datePattern").toString(), "m/d/yy");  // the C locale's
  EXPECT_EQ(s.property("capsLockText").toString(), "CAP");
  EXPECT_TRUE(s.setProperty("timePattern", "hh:nn"));
  EXPECT_EQ(s.Bar().TimePanel->GetDisplay(), "hh:nn");
  // Which indicators show is a set of flags, as Designer edits them.
  EXPECT_TRUE(meta.property(meta.indexOfProperty("indicators")).isFlagType());
  EXPECT_TRUE(s.setProperty("indicators", QVariant::fromValue(QtStatusBar::LockKeys(
                                              QtStatusBar::CapsLock | QtStatusBar::NumLock))));
  EXPECT_TRUE(s.Bar().CapPanel->GetVisible());
  EXPECT_FALSE(s.Bar().ScrollPanel->GetVisible());
  EXPECT_FALSE(s.Bar().InsertPanel->GetVisible());
  EXPECT_EQ(s.indicators(), QtStatusBar::CapsLock | QtStatusBar::NumLock);
}

TEST(QtStatusBarWidget, TheClockIsWrittenAsTheProgramsLocaleWritesIt) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    TWindow w;
    EXPECT_EQ(w.status->datePattern(), "dd/mm/yy");
    EXPECT_EQ(w.status->timePattern(), "hh:nn");
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_TRUE(WaitUntil([&] {
      return w.status->panelText(Panel::Date) ==
             german.toString(QDate::currentDate(), QLocale::ShortFormat);
    }));
  }
  QLocale::setDefault(before);
  // The widgetset's regional settings follow the default locale when it changes.
  QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
  const TFormatSettings finnish = Ws().FormatSettings();
  QLocale::setDefault(before);
  EXPECT_EQ(finnish.TimeSeparator, '.');
  EXPECT_EQ(finnish.LongDateFormat, "dddd d. mmmm yyyy");
  EXPECT_EQ(Ws().FormatSettings().TimeSeparator, LocaleFormatSettings(before).TimeSeparator);
}

TEST(QtStatusBarWidget, ClicksAndLockKeysComeAsSignals) {
  TWindow w;
  std::vector<Panel> clicked, doubled;
  std::vector<QtStatusBar::LockKeys> keys;
  QObject::connect(w.status, &QtStatusBar::panelClicked, [&](Panel p) { clicked.push_back(p); });
  QObject::connect(w.status, &QtStatusBar::panelDoubleClicked,
                   [&](Panel p) { doubled.push_back(p); });
  QObject::connect(w.status, &QtStatusBar::lockKeysChanged,
                   [&](QtStatusBar::LockKeys k) { keys.push_back(k); });
  const QRect time = w.PanelRect(Panel::Time);
  QWidget* widget = w.status->childAt(time.center());
  ASSERT_NE(widget, nullptr);
  const QPointF at(10, 10);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  }
  EXPECT_EQ(clicked, std::vector<Panel>{Panel::Time});
  EXPECT_EQ(doubled, std::vector<Panel>{Panel::Time});

  // Caps Lock toggled: one signal for the change, none for the fifteen key ticks after it.
  RunFor(50);
  keys.clear();
  const QtStatusBar::LockKeys before = w.status->lockKeys();
  Probe().SendKey(w.Bar(), VK_CAPITAL, true);
  Probe().SendKey(w.Bar(), VK_CAPITAL, false);
  ASSERT_TRUE(WaitUntil([&] { return keys.size() > 0; }));
  const long rounds = Probe().KeyStateRounds();
  ASSERT_TRUE(WaitUntil([&] { return Probe().KeyStateRounds() - rounds >= 15; }));
  ASSERT_EQ(keys.size(), 1u);
  const QtStatusBar::LockKeys now = keys[0];
  EXPECT_EQ(now ^ before, QtStatusBar::LockKeys(QtStatusBar::CapsLock));
  EXPECT_EQ(w.status->lockKeys(), now);
  Probe().SendKey(w.Bar(), VK_CAPITAL, true);
  Probe().SendKey(w.Bar(), VK_CAPITAL, false);
  EXPECT_TRUE(WaitUntil([&] { return keys.size() == 2; }));
  EXPECT_EQ(w.status->lockKeys(), before);
}

TEST(QtStatusBarWidget, WidgetsStandBesideThePanelsAndTheStatusPanelTakesTheRest) {
  TWindow w;
  QtStatusBar& s = *w.status;
  const int statusWidth = w.PanelRect(Panel::Status).width();
  auto* label = new QLabel("Temporary");
  auto* progress = new QProgressBar;
  progress->setFixedWidth(120);
  // Through QStatusBar's own calls, as a program that holds a QStatusBar* makes them.
  QStatusBar& base = s;
  base.addWidget(label);
  base.addPermanentWidget(progress);
  ASSERT_TRUE(WaitUntil([&] { return w.PanelRect(Panel::Status).width() < statusWidth - 120; }));
  RunFor(30);
  // Left to right: status panel, temporary widget, permanent widget, indicators.
  const QRect status = w.PanelRect(Panel::Status), scroll = w.PanelRect(Panel::Scroll);
  EXPECT_LE(status.right(), label->geometry().left());
  EXPECT_LE(label->geometry().right(), progress->geometry().left());
  EXPECT_LE(progress->geometry().right(), scroll.left());
  EXPECT_EQ(progress->width(), 120);
  EXPECT_FALSE(Overlap({status, label->geometry(), progress->geometry(), scroll}));
  EXPECT_TRUE(label->isVisible() && progress->isVisible());
  int fixed = 0;
  for (Panel panel :
       {Panel::Scroll, Panel::Insert, Panel::Caps, Panel::Num, Panel::Date, Panel::Time})
    fixed += s.panelWidth(panel);
  EXPECT_GE(s.minimumSizeHint().width(), fixed + 120 + label->sizeHint().width());

  // A message hides the temporary widget, which then takes no room.
  s.showMessage("Saving");
  ASSERT_TRUE(WaitUntil([&] { return !label->isVisible(); }));
  RunFor(30);
  EXPECT_EQ(w.PanelRect(Panel::Status).right() + 1 + 2, progress->geometry().left());
  s.clearMessage();
  ASSERT_TRUE(WaitUntil([&] { return label->isVisible(); }));

  // A hidden or removed widget gives its room back.
  progress->hide();
  base.removeWidget(label);
  ASSERT_TRUE(WaitUntil([&] { return w.PanelRect(Panel::Status).width() == statusWidth; }));
}

TEST(QtStatusBarWidget, TheSizeGripStandsAtTheFarEdgeBesideTheTimePanel) {
  TWindow w(true);
  const auto* grip = w.status->findChild<QSizeGrip*>();
  ASSERT_NE(grip, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return grip->isVisible(); }));
  RunFor(30);
  EXPECT_EQ(grip->geometry().right(), w.status->width() - 1);
  EXPECT_EQ(grip->geometry().bottom(), w.status->height() - 1);
  EXPECT_LE(w.PanelRect(Panel::Time).right(), grip->geometry().left());
  w.status->setSizeGripEnabled(false);
  EXPECT_TRUE(WaitUntil([&] { return w.PanelRect(Panel::Time).right() == w.status->width() - 2; }));
}

TEST(QtStatusBarWidget, PanelsFollowTheWidgetsFontUnlessTheProgramGaveThemOne) {
  TWindow w;
  EXPECT_EQ(w.status->height(), 27);
  QFont own("DejaVu Serif");
  own.setPixelSize(11);
  w.status->setPanelFont(Panel::Time, own);
  QFont large = w.status->font();
  large.setPixelSize(24);
  w.status->setFont(large);
  EXPECT_TRUE(WaitUntil([&] { return w.status->height() > 27; }));
  EXPECT_EQ(w.status->height(), w.Bar().GetHeight());
  EXPECT_EQ(w.PanelRect(Panel::Status).height(), w.Bar().GetHeight() - 2);
  EXPECT_EQ(w.Bar().StatPanel->GetFont()->GetHeight(), -24);
  EXPECT_EQ(w.Bar().CapPanel->GetFont()->GetHeight(), -24);
  EXPECT_EQ(w.Bar().TimePanel->GetFont()->GetHeight(), -11);
}

// Whether any pixel of image inside rect is color.
bool Shows(const QImage& image, const QRect& rect, const QColor& color) {
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (QColor(image.pixel(x, y)) == color) return true;
  return false;
}

// The ways a Qt program recolours its status bar and gives it a font; each must reach the
// panels the program left alone, and none the ones it set.
TEST(QtStatusBarWidget, PanelsFollowThePaletteAndStyleSheetsUnlessTheProgramSetTheirs) {
  const QColor face(32, 64, 128), text(240, 224, 0);
  const QString rule = "{ background: #204080; color: #f0e000; font: bold 20px 'DejaVu Sans'; }";
  struct TCase {
    const char* name;
    std::function<void(QtStatusBar&)> apply;
    int fontPixels;  // the font's size afterwards, 0: the bold 20 px one given before
  };
  const TCase cases[] = {
      {"the widget's palette",
       [&](QtStatusBar& s) {
         QPalette colors = s.palette();
         colors.setColor(QPalette::Window, face);
         colors.setColor(QPalette::WindowText, text);
         s.setPalette(colors);
       },
       0},
      {"the application's palette",
       [&](QtStatusBar&) {
         QPalette colors = QApplication::palette();
         colors.setColor(QPalette::Window, face);
         colors.setColor(QPalette::WindowText, text);
         QApplication::setPalette(colors);
       },
       0},
      {"a style sheet for QStatusBar",
       [&](QtStatusBar& s) { s.window()->setStyleSheet("QStatusBar " + rule); }, 20},
      {"a style sheet for Lumo::QtStatusBar",
       [&](QtStatusBar& s) { s.window()->setStyleSheet("Lumo--QtStatusBar " + rule); }, 20},
  };
  const QPalette original = QApplication::palette();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TWindow w;
    QtStatusBar& s = *w.status;
    QFont large("DejaVu Sans");
    large.setPixelSize(c.fontPixels == 0 ? 20 : 13);
    large.setBold(true);
    s.setFont(large);
    s.setPanelText(Panel::Status, "HHHH");
    // What the program set itself: a colour through Qt's face and through the model, a font.
    s.setPanelColor(Panel::Caps, QColor(255, 0, 0));
    w.Bar().NumPanel->SetColor(clYellow);
    QFont own("DejaVu Serif");
    own.setPixelSize(14);
    own.setBold(true);
    s.setPanelFont(Panel::Time, own);

    c.apply(s);
    ASSERT_TRUE(WaitUntil([&] { return s.panelColor(Panel::Status) == face; }));
    s.setPanelText(Panel::Time, "HH:HH");  // (or the time, should the clock tick first)
    RunFor(60);
    EXPECT_EQ(s.palette().color(QPalette::Window), face);
    EXPECT_EQ(s.panelFont(Panel::Status).pixelSize(), 20);
    EXPECT_TRUE(s.panelFont(Panel::Status).bold());
    for (Panel left : {Panel::Scroll, Panel::Insert, Panel::Date, Panel::Time})
      EXPECT_EQ(s.panelColor(left), face);
    EXPECT_EQ(s.panelColor(Panel::Caps), QColor(255, 0, 0));
    EXPECT_EQ(w.Bar().NumPanel->GetColor(), clYellow);
    EXPECT_EQ(s.panelFont(Panel::Time).pixelSize(), 14);
    EXPECT_EQ(s.panelFont(Panel::Time).family(), "DejaVu Serif");
    EXPECT_EQ(w.Bar().TimePanel->GetFont()->GetColor(), RGB(240, 224, 0));

    // On screen: the bar's own edge and the panels' faces in the background colour, the
    // status text and the time's (in its own font) in the text colour.
    const QImage shown = w.Shown();
    EXPECT_EQ(QColor(shown.pixel(s.width() / 2, 0)), face);
    const QRect status = w.PanelRect(Panel::Status), caps = w.PanelRect(Panel::Caps);
    EXPECT_EQ(QColor(shown.pixel(status.right() - 5, status.center().y())), face);
    EXPECT_EQ(QColor(shown.pixel(caps.center().x(), caps.top() + 4)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(w.PanelRect(Panel::Num).center().x(), caps.top() + 4)),
              QColor(255, 255, 0));
    EXPECT_TRUE(Shows(shown, status, text));
    EXPECT_TRUE(Shows(shown, w.PanelRect(Panel::Time), text));

    // Taking the style back gives the panels the plain palette again.
    s.window()->setStyleSheet(QString());
    s.setPalette(QPalette());
    QApplication::setPalette(original);
    EXPECT_TRUE(
        WaitUntil([&] { return s.panelColor(Panel::Status) == original.color(QPalette::Window); }));
    EXPECT_EQ(s.panelColor(Panel::Caps), QColor(255, 0, 0));
  }
}

TEST(QtStatusBarWidget, ALongMessageReadsFromItsStartAndEndsInAnEllipsis) {
  TWindow w;
  const QString message = "Saving " + QString("the long name of a file ").repeated(8);
  w.status->showMessage(message);
  RunFor(40);
  const QRect status = w.PanelRect(Panel::Status);
  // The whole message is the tool tip while the panel shows it shortened.
  EXPECT_TRUE(w.Bar().StatPanel->Panel->CaptionElided());
  EXPECT_EQ(QString::fromStdString(Probe().ToolTip(*w.Bar().StatPanel->Panel)), message);
  // Its start shows at the panel's left edge: ink in the first pixels after the bevel.
  const QImage shown = w.Shown();
  const QRgb face = shown.pixel(status.left() + 2, status.top() + 2);
  auto inkIn = [&](int left, int right) {
    for (int x = left; x < right; ++x)
      for (int y = status.top() + 2; y < status.bottom() - 1; ++y)
        if (shown.pixel(x, y) != face) return true;
    return false;
  };
  EXPECT_TRUE(inkIn(status.left() + 1, status.left() + 10));
  w.status->clearMessage();
  RunFor(40);
  EXPECT_FALSE(w.Bar().StatPanel->Panel->CaptionElided());
  EXPECT_EQ(Probe().ToolTip(*w.Bar().StatPanel->Panel), "");
}

TEST(QtStatusBarWidget, TheClockPanelsFitTheirPatternsInTheirFontUnlessGivenAWidth) {
  TWindow w;
  QtStatusBar& s = *w.status;
  auto fits = [&](Panel panel) {
    const QFontMetrics metrics(s.panelFont(panel));
    return metrics.horizontalAdvance(s.panelText(panel)) + 2 <= s.panelWidth(panel);
  };
  s.setDatePattern("dddd, mmmm d, yyyy");
  EXPECT_TRUE(WaitUntil([&] { return s.panelText(Panel::Date).contains(", "); }, 2500));
  EXPECT_TRUE(fits(Panel::Date));
  EXPECT_GT(s.panelWidth(Panel::Date), 75);
  const int timeWidth = s.panelWidth(Panel::Time);
  QFont large = s.font();
  large.setPixelSize(22);
  s.setFont(large);
  EXPECT_GT(s.panelWidth(Panel::Time), timeWidth);
  RunFor(1100);
  EXPECT_TRUE(fits(Panel::Time));
  // A width the program gives stays, whatever the font.
  s.setPanelWidth(Panel::Time, 60);
  large.setPixelSize(30);
  s.setFont(large);
  EXPECT_EQ(s.panelWidth(Panel::Time), 60);
}

TEST(QtStatusBarWidget, RightToLeftMirrorsThePanelsAndTheirText) {
  TWindow w;
  w.status->setLayoutDirection(Qt::RightToLeft);
  ASSERT_TRUE(WaitUntil([&] { return w.PanelRect(Panel::Time).left() == 1; }));
  // Right to left: time, date, Num, Caps, Insert, Scroll, then the status panel.
  const Panel order[] = {Panel::Time,   Panel::Date,   Panel::Num,   Panel::Caps,
                         Panel::Insert, Panel::Scroll, Panel::Status};
  for (int i = 1; i < 7; ++i)
    EXPECT_EQ(w.PanelRect(order[i - 1]).right() + 1, w.PanelRect(order[i]).left());
  EXPECT_EQ(w.PanelRect(Panel::Status).right(), w.status->width() - 2);
  // The status text reads from the leading edge, now the right.
  EXPECT_EQ(w.Bar().StatPanel->GetAlignment(), taRightJustify);
  w.status->setLayoutDirection(Qt::LeftToRight);
  EXPECT_EQ(w.Bar().StatPanel->GetAlignment(), taLeftJustify);
  EXPECT_EQ(w.PanelRect(Panel::Status).left(), 1);
}

TEST(QtStatusBarWidget, TheProgramsLatestTextComesBackWhenTheMessagesEnd) {
  TWindow w;
  QtStatusBar& s = *w.status;
  s.setPanelText(Panel::Status, "Downloading 40 %");
  // Moving from one menu item's status tip to the next, with the program writing its
  // text in between.
  s.showMessage("Opens a file");
  w.Bar().StatPanel->SetCaption("Download done");
  s.showMessage("Saves the file");
  s.clearMessage();
  EXPECT_EQ(w.Bar().StatPanel->GetCaption(), "Download done");

  // Through the Qt face the text waits under the message, as in a QStatusBar.
  s.showMessage("Opens a file");
  s.setPanelText(Panel::Status, "Ready");
  EXPECT_EQ(w.Bar().StatPanel->GetCaption(), "Opens a file");
  EXPECT_EQ(s.panelText(Panel::Status), "Ready");
  s.showMessage("Saves the file");
  s.clearMessage();
  EXPECT_EQ(w.Bar().StatPanel->GetCaption(), "Ready");
}

TEST(QtStatusBarWidget, AProgramsTranslationReachesTheIndicators) {
#ifndef LUMO_TEST_QM
  GTEST_SKIP() << "Qt's lrelease was not found";
#else
  QTranslator german;
  ASSERT_TRUE(german.load(QString(LUMO_TEST_QM)));
  QCoreApplication::installTranslator(&german);
  TWindow w;
  QCoreApplication::removeTranslator(&german);
  EXPECT_EQ(w.status->capsLockText(), "GROSS");
  EXPECT_EQ(w.status->insertText(), "EINF");
  // The indicator shows the translated text while its key is on.
  const bool on = (Ws().GetKeyState(VK_CAPITAL) & 1) != 0;
  Probe().SendKey(w.Bar(), VK_CAPITAL, true);
  Probe().SendKey(w.Bar(), VK_CAPITAL, false);
  EXPECT_TRUE(WaitUntil([&] { return w.status->panelText(Panel::Caps) == (on ? "" : "GROSS"); }));
  Probe().SendKey(w.Bar(), VK_CAPITAL, true);
  Probe().SendKey(w.Bar(), VK_CAPITAL, false);
  EXPECT_TRUE(WaitUntil([&] { return w.status->panelText(Panel::Caps) == (on ? "GROSS" : ""); }));
#endif
}

// What a program sets on a panel's options through Bar() acts as the same setting through
// the face: of two bars, each given it one way, the date panels end equally wide, whether
// the clock's panel fits itself to the new pattern or font, or keeps a width the program
// gave it.
TEST(QtStatusBarWidget, ASettingThroughTheModelActsAsTheSameSettingThroughTheFace) {
  const std::string pattern = "dddd, mmmm d, yyyy";
  auto larger = [](QtStatusBar& s) {
    QFont font = s.panelFont(Panel::Date);
    font.setPixelSize(40);
    s.setPanelFont(Panel::Date, font);
  };
  struct TCase {
    const char* name;
    std::function<void(QtStatusBar&)> throughModel, throughFace;
    int width;  // what both end with; 0: wider than fitted at first
  };
  const TCase cases[] = {
      {"a pattern", [&](QtStatusBar& s) { s.Bar().DatePanel->SetDisplay(pattern); },
       [&](QtStatusBar& s) { s.setDatePattern(QString::fromStdString(pattern)); }, 0},
      {"a pattern written to Display",
       [&](QtStatusBar& s) { s.Bar().DatePanel->Display = pattern; },
       [&](QtStatusBar& s) { s.setDatePattern(QString::fromStdString(pattern)); }, 0},
      {"a font changed in place",
       [](QtStatusBar& s) { s.Bar().DatePanel->GetFont()->SetHeight(-40); }, larger, 0},
      {"a width, then a pattern and a font",
       [&](QtStatusBar& s) {
         s.Bar().DatePanel->SetWidth(120);
         s.setDatePattern(QString::fromStdString(pattern));
         larger(s);
       },
       [&](QtStatusBar& s) {
         s.setPanelWidth(Panel::Date, 120);
         s.setDatePattern(QString::fromStdString(pattern));
         larger(s);
       },
       120},
  };
  std::vector<std::unique_ptr<QtStatusBar>> model, face;
  std::vector<int> fitted;
  for (const TCase& c : cases) {
    model.push_back(std::make_unique<QtStatusBar>());
    face.push_back(std::make_unique<QtStatusBar>());
    fitted.push_back(model.back()->panelWidth(Panel::Date));
    c.throughModel(*model.back());
    c.throughFace(*face.back());
  }
  // The settings came before any clock tick (no loop ran): the next one fits the panels
  // that follow what they could not see at once.
  ASSERT_TRUE(WaitUntil([&] {
    for (std::size_t i = 0; i < model.size(); ++i)
      if (model[i]->panelWidth(Panel::Date) != face[i]->panelWidth(Panel::Date)) return false;
    return true;
  }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const int width = face[i]->panelWidth(Panel::Date);
    EXPECT_EQ(model[i]->panelWidth(Panel::Date), width);
    if (cases[i].width == 0)
      EXPECT_GT(width, fitted[i]);
    else
      EXPECT_EQ(width, cases[i].width);
  }
}

// An alignment written to the model reads back through the face and mirrors with the layout
// direction as one given to the face does; one given absolute stays.
TEST(QtStatusBarWidget, AnAlignmentThroughTheModelReadsBackAndMirrorsAsOneThroughTheFace) {
  QtStatusBar model, face;
  model.Bar().TimePanel->SetAlignment(taRightJustify);
  face.setPanelAlignment(Panel::Time, Qt::AlignRight);
  face.setPanelAlignment(Panel::Date, Qt::AlignLeft | Qt::AlignAbsolute);
  EXPECT_EQ(model.panelAlignment(Panel::Time), Qt::AlignTrailing | Qt::AlignVCenter);
  EXPECT_EQ(face.panelAlignment(Panel::Time), Qt::AlignTrailing | Qt::AlignVCenter);
  for (QtStatusBar* s : {&model, &face}) s->setLayoutDirection(Qt::RightToLeft);
  EXPECT_EQ(model.Bar().TimePanel->GetAlignment(), taLeftJustify);
  EXPECT_EQ(face.Bar().TimePanel->GetAlignment(), taLeftJustify);
  EXPECT_EQ(model.panelAlignment(Panel::Time), Qt::AlignTrailing | Qt::AlignVCenter);
  EXPECT_EQ(face.Bar().DatePanel->GetAlignment(), taLeftJustify);
  EXPECT_EQ(face.panelAlignment(Panel::Date), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
}
