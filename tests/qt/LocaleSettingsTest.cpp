// Regional settings from Qt's locales, and Qt's date-time formats in the pattern language.

#include "core/LocaleSettings.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <string>

#include <lumo/DateTime.h>

using namespace Lumo;

TEST(QtFormatToPattern, TurnsEachFieldIntoItsElement) {
  struct Case {
    const char* Format;
    char DateSeparator, TimeSeparator;
    const char* Pattern;
  };
  const Case cases[] = {
      {"M/d/yy", '/', 0, "m/d/yy"},
      {"dd.MM.yyyy", '.', 0, "dd/mm/yyyy"},
      {"dddd, d MMMM yyyy", 0, 0, "dddd, d mmmm yyyy"},
      {"ddd d MMM", 0, 0, "ddd d mmm"},
      {"HH:mm:ss", 0, ':', "hh:nn:ss"},
      {"H.mm", 0, '.', "h:nn"},
      {"h:mm:ss AP", 0, ':', "h:nn:ss ampm"},
      {"h:mm ap", 0, ':', "h:nn ampm"},
      {"HH:mm:ss.zzz", 0, ':', "hh:nn:ss."},     // no element for milliseconds
      {"h:mm:ss AP t", 0, ':', "h:nn:ss ampm"},  // nor for the time zone
      {"t HH:mm:ss", 0, ':', "hh:nn:ss"},
      {"H:mm:ss (t)", 0, ':', "h:nn:ss"},
      {"AP h:mm", 0, ':', "h:nn ampm"},    // a 12-hour am/pm goes after its hour
      {"AP HH:mm", 0, ':', "ampm hh:nn"},  // a 24-hour one stays where it is
      {"yyyy年M月d日", 0, 0, "yyyy\"年\"m\"月\"d\"日\""},
      {"d 'de' MMMM", 0, 0, "d \"de\" mmmm"},  // quoted text stays text
      {"H 'h' mm", 0, 0, "h \"h\" nn"},
      {"d MMMM yyyy 'г'.", 0, 0, "d mmmm yyyy \"г\"."},
      {"HH 'o''clock'", 0, 0, "hh \"o'clock\""},
      {"d'' M", 0, 0, "d\"'\" m"},
      {"d/M", '-', 0, "d\"/\"m"},  // a / that is not the separator stays a /
      {"d\u200F/M", '/', 0, "d\"\u200F\"/m"},
      {"", 0, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QtFormatToPattern(QString::fromUtf8(c.Format), c.DateSeparator, c.TimeSeparator),
              c.Pattern)
        << c.Format;
}

// A date and a time formatted by each locale's settings as that locale writes them (with
// the library's ASCII digits), and the date read back by Qt with the locale's own format.
TEST(LocaleFormatSettings, FormatsADateAndATimeAsEachLocaleWritesThem) {
  struct Case {
    const char* Locale;
    const char* ShortDate;
    const char* ShortTime;
    const char* LongTime;
  };
  const Case cases[] = {
      {"en_US", "10/25/95", "9:47 PM", "9:47:58 PM"},
      {"de_DE", "25.10.95", "21:47", "21:47:58"},
      {"fr_FR", "25/10/1995", "21:47", "21:47:58"},
      // The separators come from the short formats, not from beside the time zone.
      {"ar_EG", "25\u200F/10\u200F/1995", "9:47 م", "9:47:58 م"},
      {"ja_JP", "1995/10/25", "21:47", "21時47分58秒"},
      {"zh_CN", "1995/10/25", "21:47", "21:47:58"},
      {"ko_KR", "95. 10. 25.", "9:47 오후", "9시 47분 58초 오후"},
      {"ru_RU", "25.10.1995", "21:47", "21:47:58"},
      {"fi_FI", "25.10.1995", "21.47", "21.47.58"},
      {"es_ES", "25/10/95", "21:47", "21:47:58"},
      {"fa_IR", "1995/10/25", "21:47", "21:47:58"},
      {"bg_BG", "25.10.95 г.", "21:47 ч.", "21:47:58 ч."},
      {"sv_SE", "1995-10-25", "21:47", "21:47:58"},
      {"he_IL", "25.10.1995", "21:47", "21:47:58"},
  };
  const TDateTime date = EncodeDate(1995, 10, 25);
  const TDateTime time = EncodeTime(21, 47, 58, 0);
  for (const Case& c : cases) {
    const QLocale locale(QString::fromLatin1(c.Locale));
    const TFormatSettings settings = LocaleFormatSettings(locale);
    const std::string shortDate = FormatDateTime(settings.ShortDateFormat, date, settings);
    EXPECT_EQ(shortDate, c.ShortDate) << c.Locale;
    EXPECT_EQ(FormatDateTime(settings.ShortTimeFormat, time, settings), c.ShortTime) << c.Locale;
    EXPECT_EQ(FormatDateTime(settings.LongTimeFormat, time, settings), c.LongTime) << c.Locale;
    EXPECT_EQ(locale.toDate(QString::fromStdString(shortDate), QLocale::ShortFormat),
              QDate(1995, 10, 25))
        << c.Locale;
  }
}

TEST(LocaleFormatSettings, TakesTheLocalesNamesAndTheCLocaleKeepsTheUnitedStatesDefaults) {
  const TFormatSettings german = LocaleFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FormatDateTime("dddd d mmmm, ddd mmm", EncodeDate(1995, 10, 1), german),
            "Sonntag 1 Oktober, So. Okt.");
  EXPECT_EQ(german.LongDateFormat, "dddd, d. mmmm yyyy");

  const TFormatSettings c = LocaleFormatSettings(QLocale::c());
  const TFormatSettings defaults;
  EXPECT_EQ(c.ShortDateFormat, defaults.ShortDateFormat);
  EXPECT_EQ(c.LongTimeFormat, defaults.LongTimeFormat);
  EXPECT_EQ(c.DateSeparator, defaults.DateSeparator);
  EXPECT_EQ(c.LongMonthNames, defaults.LongMonthNames);
}

namespace {

// Qt's digits of every script as ASCII digits, which the pattern language writes.
QString AsciiDigits(const QString& text) {
  QList<uint> points = text.toUcs4();
  for (uint& point : points)
    if (const int digit = QChar::digitValue(point); digit >= 0) point = u'0' + digit;
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

}  // namespace

// Each Qt format turned into a pattern writes what QLocale::toString writes with it, in the
// locale's names and AM/PM texts, before and after noon, in single and double digits: years
// of one to five letters, formats without separators, an AM/PM after the hour wherever it
// stands. What the pattern language cannot write is left out (the time zone,
// milliseconds) or moves (an AM/PM before its hour goes after it): there the second
// column is the Qt format that writes what the pattern writes.
TEST(QtFormatToPattern, WritesWhatQLocaleWritesWithTheFormat) {
  const struct {
    const char* Format;
    const char* Writes;  // null: Format
  } cases[] = {
      {"M/d/yy", nullptr},
      {"dd.MM.yyyy", nullptr},
      {"yyyy-MM-dd", nullptr},
      {"dddd, MMMM d, yyyy", nullptr},
      {"ddd d MMM", nullptr},
      {"yyy", nullptr},  // a two-digit year and a y
      {"d/M/yyy", nullptr},
      {"yyyyy", nullptr},
      {"d MMM y", nullptr},  // and a y alone is text
      {"yyyyMMdd", nullptr},
      {"HHmm", nullptr},
      {"hhmmss AP", nullptr},
      {"Hmm", nullptr},
      {"mm:ss", nullptr},
      {"mmss", nullptr},
      {"H:mm", nullptr},
      {"HH:mm:ss", nullptr},
      {"h:mm AP", nullptr},
      {"hh:mm:ss A", nullptr},
      {"h AP mm", nullptr},  // an AM/PM after the hour stays where it is
      {"h:mm AP 'Uhr'", nullptr},
      {"h:mm:ss AP,", nullptr},
      {"AP h:mm", "h:mm AP"},
      {"A hh:mm:ss", "hh:mm:ss A"},
      {"AP h'h' mm'm'", "h'h' mm'm' AP"},
      {"AP HH:mm", nullptr},  // with a 24-hour hour it stays
      {"HH:mm:ss.zzz", "HH:mm:ss."},
      {"h:mm:ss AP t", "h:mm:ss AP"},
      {"t HH:mm:ss", "HH:mm:ss"},
      {"H:mm:ss (t)", "H:mm:ss"},
      {"Bh:mm:ss [t]", "Bh:mm:ss"},
      {"HH 'h' mm", nullptr},
      {"HH 'o''clock'", nullptr},
      {"d 'de' MMMM 'de' yyyy", nullptr},
  };
  const QDateTime samples[] = {
      {QDate(1995, 10, 25), QTime(21, 47, 58)},
      {QDate(2005, 3, 4), QTime(9, 5, 7)},
      {QDate(2000, 1, 1), QTime(0, 0, 0)},
      {QDate(1999, 12, 31), QTime(12, 30, 0)},
  };
  for (const char* name : {"en_US", "de_DE", "kab_DZ", "ko_KR"}) {
    const QLocale locale(QString::fromLatin1(name));
    const TFormatSettings settings = LocaleFormatSettings(locale);
    for (const auto& c : cases) {
      const std::string pattern = QtFormatToPattern(QString::fromUtf8(c.Format),
                                                    settings.DateSeparator, settings.TimeSeparator);
      const QString writes = QString::fromUtf8(c.Writes != nullptr ? c.Writes : c.Format);
      for (const QDateTime& sample : samples) {
        const TDateTime value =
            EncodeDate(sample.date().year(), sample.date().month(), sample.date().day()) +
            EncodeTime(sample.time().hour(), sample.time().minute(), sample.time().second(), 0);
        EXPECT_EQ(FormatDateTime(pattern, value, settings),
                  AsciiDigits(locale.toString(sample, writes)).toStdString())
            << name << ": " << c.Format << " as " << pattern;
      }
    }
  }
}

// Every locale's own date and time formats, turned into patterns by LocaleFormatSettings,
// write what QLocale writes with them; formats that hold a time zone or an AM/PM before
// its hour, which the patterns leave out or move, are left to the cases above.
TEST(LocaleFormatSettings, EveryLocalesFormatsWriteWhatQLocaleWrites) {
  const QDateTime samples[] = {{QDate(1995, 10, 25), QTime(21, 47, 58)},
                               {QDate(2005, 3, 4), QTime(9, 5, 7)}};
  int compared = 0;
  for (const QLocale& locale :
       QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
    if (locale.language() == QLocale::C) continue;
    const TFormatSettings settings = LocaleFormatSettings(locale);
    const struct {
      QString Format;
      const std::string& Pattern;
    } formats[] = {
        {locale.dateFormat(QLocale::ShortFormat), settings.ShortDateFormat},
        {locale.dateFormat(QLocale::LongFormat), settings.LongDateFormat},
        {locale.timeFormat(QLocale::ShortFormat), settings.ShortTimeFormat},
        {locale.timeFormat(QLocale::LongFormat), settings.LongTimeFormat},
    };
    for (const auto& f : formats) {
      QString unquoted = f.Format;
      for (qsizetype open = unquoted.indexOf(u'\''); open >= 0; open = unquoted.indexOf(u'\'')) {
        const qsizetype close = unquoted.indexOf(u'\'', open + 1);
        unquoted.remove(open, close < 0 ? unquoted.size() - open : close - open + 1);
      }
      const qsizetype amPm = unquoted.indexOf(u'A', 0, Qt::CaseInsensitive);
      const qsizetype hour = unquoted.indexOf(u'h');
      if (unquoted.contains(u't') || (amPm >= 0 && hour >= 0 && amPm < hour)) continue;
      ++compared;
      for (const QDateTime& sample : samples) {
        const TDateTime value =
            EncodeDate(sample.date().year(), sample.date().month(), sample.date().day()) +
            EncodeTime(sample.time().hour(), sample.time().minute(), sample.time().second(), 0);
        EXPECT_EQ(FormatDateTime(f.Pattern, value, settings),
                  AsciiDigits(locale.toString(sample, f.Format)).toStdString())
            << locale.name().toStdString() << ": " << f.Format.toStdString() << " as " << f.Pattern;
      }
    }
  }
  EXPECT_GT(compared, 1000);
}
