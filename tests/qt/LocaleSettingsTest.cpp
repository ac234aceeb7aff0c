// Regional settings from the locale, and strftime formats in the pattern language.

#include "core/LocaleSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <lumo/DateTime.h>

using namespace Lumo;

TEST(StrftimeToPattern, TurnsEachConversionIntoItsElement) {
  struct Case {
    const char* Format;
    char DateSeparator, TimeSeparator;
    const char* Pattern;
  };
  const Case cases[] = {
      {"%m/%d/%y", '/', 0, "mm/dd/yy"},
      {"%d.%m.%Y", '.', 0, "dd/mm/yyyy"},
      {"%Y-%m-%d", '-', 0, "yyyy/mm/dd"},
      {"%e %b %Y", ' ', 0, "d/mmm/yyyy"},
      {"%A %d %B %Y", 0, 0, "dddd dd mmmm yyyy"},
      {"%a %-d %-m", 0, 0, "ddd d m"},
      {"%D", '/', 0, "mm/dd/yy"},
      {"%F", '-', 0, "yyyy/mm/dd"},
      {"%H:%M:%S", 0, ':', "hh:nn:ss"},
      {"%H.%M.%S", 0, '.', "hh:nn:ss"},
      {"%k:%M", 0, ':', "h:nn"},
      {"%I:%M:%S %p", 0, ':', "hh:nn:ss ampm"},
      {"%r", 0, ':', "hh:nn:ss ampm"},
      {"%T", 0, ':', "hh:nn:ss"},
      {"%R", 0, ':', "hh:nn"},
      {"%l:%M", 0, ':', "h:nn ampm"},       // 12-hour without %p: the ampm is added
      {"%H:%M:%S %Z", 0, ':', "hh:nn:ss"},  // no element for the time zone
      {"%Y年%m月%d日", 0, 0, "yyyy\"年\"mm\"月\"dd\"日\""},
      {"%Hh%M", 0, 0, "hh\"h\"nn"},    // letters are quoted
      {"%d/%m", '-', 0, "dd\"/\"mm"},  // a / that is not the separator too
      {"%d'%m\"", 0, 0, "dd\"'\"mm'\"'"},
      {"100%%", 0, 0, "100%"},
      {"", 0, 0, ""},
      {"%", 0, 0, ""},  // a lone % at the end
  };
  for (const Case& c : cases)
    EXPECT_EQ(StrftimeToPattern(c.Format, c.DateSeparator, c.TimeSeparator), c.Pattern) << c.Format;
}

TEST(StrftimeToPattern, GivesPatternsThatFormatAsTheLocaleWould) {
  TFormatSettings german;
  german.DateSeparator = '.';
  const std::string pattern = StrftimeToPattern("%d.%m.%Y", '.', 0);
  EXPECT_EQ(FormatDateTime(pattern, EncodeDate(1995, 10, 25), german), "25.10.1995");
  const std::string japanese = StrftimeToPattern("%Y年%m月%d日", 0, 0);
  EXPECT_EQ(FormatDateTime(japanese, EncodeDate(1995, 10, 25), german), "1995年10月25日");
  const std::string clock = StrftimeToPattern("%I:%M:%S %p", 0, ':');
  EXPECT_EQ(FormatDateTime(clock, EncodeTime(13, 4, 38, 0), TFormatSettings{}), "01:04:38 PM");
}

namespace {
// Sets LC_ALL for one test and puts the old value back.
class LocaleVariable {
 public:
  explicit LocaleVariable(const char* value) {
    if (const char* old = std::getenv("LC_ALL")) old_ = old, hadOld_ = true;
    setenv("LC_ALL", value, 1);
  }
  ~LocaleVariable() {
    if (hadOld_)
      setenv("LC_ALL", old_.c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

bool SameSettings(const TFormatSettings& a, const TFormatSettings& b) {
  return a.DateSeparator == b.DateSeparator && a.TimeSeparator == b.TimeSeparator &&
         a.ShortDateFormat == b.ShortDateFormat && a.LongDateFormat == b.LongDateFormat &&
         a.ShortTimeFormat == b.ShortTimeFormat && a.LongTimeFormat == b.LongTimeFormat &&
         a.TimeAMString == b.TimeAMString && a.TimePMString == b.TimePMString &&
         a.ShortMonthNames == b.ShortMonthNames && a.LongMonthNames == b.LongMonthNames &&
         a.ShortDayNames == b.ShortDayNames && a.LongDayNames == b.LongDayNames;
}
}  // namespace

TEST(LocaleFormatSettings, TheCLocaleAndUnknownOnesKeepTheUnitedStatesDefaults) {
  for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
    LocaleVariable locale(name);
    EXPECT_TRUE(SameSettings(LocaleFormatSettings(), TFormatSettings{})) << name;
  }
}
