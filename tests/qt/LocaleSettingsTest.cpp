// Regional settings from Qt's locales, and Qt's date-time formats in the pattern language.

#include "core/LocaleSettings.h"

#include <gtest/gtest.h>

#include <QDate>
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
