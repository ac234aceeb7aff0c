// The text of Lumo::QtStatusBar in every script and locale, on the offscreen platform: each
// panel's text runs in its own direction, the clock writes what QLocale writes, digits
// included, and takes Qt's date-time format language. Texts are compared with Qt's own,
// pixels with those of a QLabel showing the same text in the same font.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMetaProperty>
#include <QPixmap>
#include <QScreen>
#include <QTime>
#include <string>
#include <utility>
#include <vector>

#include <lumo/DateTime.h>
#include <lumo/qt/QtStatusBar.h>
#include "TestEnvironment.h"
#include "core/QtDateTimeFormat.h"

using Panel = Lumo::QtStatusBar::Panel;

namespace {

// A main window 640 × 300 with the bar, shown and painted.
struct TWindow {
  TWindow() {
    window.setCentralWidget(new QLabel("Central"));
    status = new QtStatusBar(&window);
    window.setStatusBar(status);
    window.resize(640, 300);
    window.show();
    WaitUntil([&] {
      return window.isVisible() && Bar().GetWidth() == window.width() &&
             Probe().PaintCount(*Bar().TimePanel->Panel) > 0;
    });
  }
  TLumoStatusBar& Bar() const { return status->Bar(); }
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

// The ink in image inside area: the smallest part of the area that holds every pixel
// unlike its top-left one (the face colour), as an image of its own; null without ink.
QImage Ink(const QImage& image, const QRect& area) {
  const QRgb face = image.pixel(area.topLeft());
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) != face) ink |= QRect(x, y, 1, 1);
  return ink.isEmpty() ? QImage() : image.copy(ink);
}

// The ink a panel's text leaves on screen: its area inside its frame (the style's, or the
// border and bevels).
QImage PanelInk(const TWindow& w, Panel panel) {
  const int frame = (w.Bar().*kPanelRoles[static_cast<int>(panel)].Options)->Panel->FrameWidth();
  return Ink(w.Shown(), w.PanelRect(panel).adjusted(frame, frame, -frame, -frame));
}

// The ink of a QLabel that shows text in font, laid out in direction, on the palette's
// face as the panels are. The text starts at the label's left edge, a whole pixel, as a
// panel's does; centred, it would start between two pixels.
QImage LabelInk(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
  QLabel label(text);
  label.setFont(font);
  label.setLayoutDirection(direction);
  label.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
  label.setAutoFillBackground(true);
  label.resize(QFontMetrics(font).horizontalAdvance(text) + 40, 40);
  const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
  return Ink(image, image.rect());
}

// Whether the panel's text shows on screen as a QLabel of the widget's direction shows it,
// once the panel has painted what it holds (within a second, on a loaded machine too).
testing::AssertionResult DrawnAsALabel(const TWindow& w, Panel panel) {
  QString text;
  const bool drawn = WaitUntil(
      [&] {
        text = w.status->panelText(panel);
        const QImage shown = PanelInk(w, panel);
        // The clock may write a new text while the screen is read: then it is read again.
        return w.status->panelText(panel) == text &&
               shown == LabelInk(text, w.status->panelFont(panel), w.status->layoutDirection());
      },
      1000);
  if (drawn) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "\"" << text.toStdString() << "\" is not drawn as a QLabel draws it";
}

// Lays the program out in direction, as -reverse does for right to left: the widgets and
// QPainter take the application's direction.
void LayOut(Qt::LayoutDirection direction) {
  QGuiApplication::setLayoutDirection(direction);
  RunFor(30);
}

// The program's default locale for as long as it lives.
struct TDefaultLocale {
  explicit TDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~TDefaultLocale() { QLocale::setDefault(before); }
  const QLocale before;
};

}  // namespace

// Texts of either direction and of both, in a program laid out either way: "7:31 PM" reads
// so right to left, and the date of ar_EG, with its right-to-left marks, runs from the
// right also in a program laid out left to right.
TEST(QtStatusBarText, EachPanelsTextRunsInItsOwnDirectionAsAQLabelsDoes) {
  TWindow w;
  const char* const texts[] = {
      "7:31 PM",
      "\u0662\u200F/\u0661\u200F/\u0662\u0660\u0662\u0667",  // ٢‏/١‏/٢٠٢٧
      "2\u200F/1\u200F/2027",                                // as datePattern writes it
      "\u05E9\u05DC\u05D5\u05DD 12:30",                      // Hebrew, then digits
      "Line 3, \u05E9\u05D5\u05E8\u05D4 4",                  // Latin, then Hebrew
      "\u0645\u0644\u0641 report.txt",                       // Arabic, then Latin
  };
  for (Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
    LayOut(direction);
    for (const char* text : texts) {
      SCOPED_TRACE(text);
      w.status->setPanelText(Panel::Status, QString::fromUtf8(text));
      RunFor(30);
      EXPECT_TRUE(DrawnAsALabel(w, Panel::Status)) << "direction " << direction;
    }
  }
}

// In each locale (those whose digits are not ASCII among them) the bar starts with the
// locale's short formats in Qt's format language, its clock writes what QLocale writes,
// digits included, in panels as wide as their texts, and draws them as a QLabel does, in a
// program laid out either way.
class QtStatusBarLocale : public testing::TestWithParam<const char*> {};

TEST_P(QtStatusBarLocale, TheClockWritesWhatQLocaleWritesAndDrawsItAsAQLabel) {
  const TDefaultLocale locale{QLocale(QString::fromLatin1(GetParam()))};
  TWindow w;
  QtStatusBar& s = *w.status;
  EXPECT_EQ(s.dateFormat(), QLocale().dateFormat(QLocale::ShortFormat));
  EXPECT_EQ(s.timeFormat(), QLocale().timeFormat(QLocale::ShortFormat));
  QString date, time;
  const bool written = WaitUntil([&] {
    date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    time = QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
    return s.panelText(Panel::Date) == date && s.panelText(Panel::Time) == time;
  });
  EXPECT_TRUE(written);
  EXPECT_EQ(s.panelText(Panel::Date), date);
  EXPECT_EQ(s.panelText(Panel::Time), time);
  for (Panel panel : {Panel::Date, Panel::Time}) {
    const QFontMetrics metrics(s.panelFont(panel));
    EXPECT_LE(metrics.horizontalAdvance(s.panelText(panel)) + 8, s.panelWidth(panel));
  }
  for (Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
    LayOut(direction);
    EXPECT_TRUE(DrawnAsALabel(w, Panel::Date)) << "direction " << direction;
    EXPECT_TRUE(DrawnAsALabel(w, Panel::Time)) << "direction " << direction;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, QtStatusBarLocale,
                         testing::Values("en_US", "de_DE", "fr_FR", "ar_EG", "ja_JP", "zh_CN",
                                         "ko_KR", "ru_RU", "fi_FI", "es_ES", "fa_IR", "bg_BG",
                                         "sv_SE", "he_IL", "bn_BD", "my_MM", "mr_IN", "ne_NP",
                                         "ur_PK", "ps_AF", "hi_IN", "th_TH", "en_GB", "pt_BR"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// A clock panel given a format in Qt's language writes what Qt writes of the moment, for
// every element Qt documents, at midnight, noon, the last millisecond of a day and of a
// year, the first of the next, and a leap day: QDateTime::toString's own text in the C
// locale, QLocale().toString's in the others (12-hour locales among them), with their
// names, their am and pm texts and their digits.
TEST(QtStatusBarText, AFormatInQtsLanguageWritesWhatQtWrites) {
  const char* const formats[] = {"d",
                                 "dd",
                                 "ddd",
                                 "dddd",
                                 "M",
                                 "MM",
                                 "MMM",
                                 "MMMM",
                                 "yy",
                                 "yyyy",
                                 "h",
                                 "hh",
                                 "H",
                                 "HH",
                                 "m",
                                 "mm",
                                 "s",
                                 "ss",
                                 "z",
                                 "zzz",
                                 "AP",
                                 "ap",
                                 "A",
                                 "a",
                                 "t",
                                 "h:mm AP",
                                 "hh:mm:ss ap",
                                 "h A",
                                 "H:mm a",
                                 "HH:mm:ss.zzz t",
                                 "dddd, d MMMM yyyy",
                                 "ddd d MMM yy",
                                 "yyyy-MM-ddTHH:mm:ss",
                                 "'day' d 'of' MMMM",
                                 "h 'o''clock' AP",
                                 "''",
                                 "d.M.yy h:m:s.z",
                                 "dddddd MMMMM yyy"};
  struct TInstant {
    int Year, Month, Day, Hour, Minute, Second, Ms;
  };
  const TInstant instants[] = {
      {2027, 1, 2, 0, 0, 0, 0},         // midnight
      {2024, 6, 15, 12, 0, 0, 0},       // noon, in summer time where there is one
      {2023, 11, 5, 23, 59, 59, 999},   // the last millisecond of a day
      {1999, 12, 31, 23, 59, 59, 999},  // and of a year
      {2000, 1, 1, 0, 0, 0, 1},         // the first of the next
      {2024, 2, 29, 7, 5, 9, 40},       // a leap day
  };
  QtStatusBar s;
  for (const char* name : {"C", "en_US", "ko_KR", "ar_EG", "fa_IR", "bn_BD", "de_DE", "ja_JP"}) {
    const TDefaultLocale locale{QLocale(QString::fromLatin1(name))};
    for (const char* format : formats) {
      SCOPED_TRACE(std::string(name) + " " + format);
      s.setDateFormat(QString::fromUtf8(format));
      s.setTimeFormat(QString::fromUtf8(format));
      for (const TInstant& i : instants) {
        const QDateTime qt(QDate(i.Year, i.Month, i.Day), QTime(i.Hour, i.Minute, i.Second, i.Ms));
        const QString expected = QLocale() == QLocale::c() ? qt.toString(QString(format))
                                                           : QLocale().toString(qt, format);
        const TDateTime moment = ComposeDateTime(EncodeDate(i.Year, i.Month, i.Day),
                                                 EncodeTime(i.Hour, i.Minute, i.Second, i.Ms));
        EXPECT_EQ(QString::fromStdString(s.Bar().DatePanel->ClockText(moment, DateOf(moment))),
                  expected);
        EXPECT_EQ(QString::fromStdString(s.Bar().TimePanel->ClockText(moment, TimeOf(moment))),
                  expected);
      }
    }
  }
}

// The formats are properties Qt sees, each with a signal that comes once for each change
// through the widget: a new format, or a pattern in the library's language that takes its
// place. An empty format brings the pattern back.
TEST(QtStatusBarText, TheFormatsArePropertiesThatSayWhenTheyChange) {
  QtStatusBar s;
  const QMetaObject& meta = *s.metaObject();
  for (const char* name : {"dateFormat", "timeFormat"}) {
    SCOPED_TRACE(name);
    const QMetaProperty property = meta.property(meta.indexOfProperty(name));
    ASSERT_TRUE(property.isValid());
    EXPECT_TRUE(property.isWritable() && property.isDesignable());
    EXPECT_EQ(property.notifySignal().name(), QByteArray(name) + "Changed");
  }
  std::vector<QString> dates, times;
  QObject::connect(&s, &QtStatusBar::dateFormatChanged,
                   [&](const QString& f) { dates.push_back(f); });
  QObject::connect(&s, &QtStatusBar::timeFormatChanged,
                   [&](const QString& f) { times.push_back(f); });
  s.setDateFormat("dddd, d MMMM yyyy");
  s.setDateFormat("dddd, d MMMM yyyy");
  EXPECT_TRUE(s.setProperty("timeFormat", "HH:mm:ss.zzz"));
  EXPECT_EQ(dates, std::vector<QString>{"dddd, d MMMM yyyy"});
  EXPECT_EQ(times, std::vector<QString>{"HH:mm:ss.zzz"});
  EXPECT_EQ(s.property("dateFormat").toString(), "dddd, d MMMM yyyy");
  // The date panel is as wide as the longest date the format writes.
  const QFontMetrics metrics(s.panelFont(Panel::Date));
  for (int month = 1; month <= 12; ++month) {
    const QString text = QLocale().toString(QDate(2000, month, 28), "dddd, d MMMM yyyy");
    EXPECT_LE(metrics.horizontalAdvance(text) + 8, s.panelWidth(Panel::Date)) << month;
  }

  // A pattern written in the format's place, or an empty format, shows the pattern.
  const TDateTime moment = EncodeDate(2027, 1, 2) + EncodeTime(19, 35, 17, 0);
  s.setDatePattern("yyyy-mm-dd");
  s.setDatePattern("yyyy/mm/dd");
  s.setTimeFormat("");
  EXPECT_EQ(dates, (std::vector<QString>{"dddd, d MMMM yyyy", ""}));
  EXPECT_EQ(times, (std::vector<QString>{"HH:mm:ss.zzz", ""}));
  EXPECT_EQ(s.dateFormat(), "");
  EXPECT_EQ(s.Bar().DatePanel->ClockText(moment, DateOf(moment)), "2027/01/02");
  EXPECT_EQ(s.Bar().TimePanel->ClockText(moment, TimeOf(moment)),
            FormatDateTime(s.timePattern().toStdString(), TimeOf(moment)));
}
