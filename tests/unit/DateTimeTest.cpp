/*
 * Checks the date library: encoding and decoding, arithmetic in milliseconds, the clock and the
 * formatting of dates and times. A date is a double that counts days from 30 December 1899, with
 * the time of day as its fraction, and many cases sit where that is delicate: negative values,
 * rounding at midnight and the two ends of the range. Most formatting tests are tables run through
 * one helper with explicit settings. Those that read the clock or the default settings first
 * create a widgetset, since both come from there.
 */
#include <lumo/DateTime.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <lumo/Exceptions.h>
#include <lumo/Widgetset.h>
#include <lumo/headless/HeadlessWidgetset.h>

namespace {

using namespace Lumo;

// 25 October 1995, a Wednesday, at 13:04:38.
const TDateTime Day = EncodeDate(1995, 10, 25);
// Day must stay above this line, because constants in one source file are initialised in the order
// they are defined. The value is 34997 plus 47078 seconds of 86400, about 34997.5449.
const TDateTime Afternoon = Day + EncodeTime(13, 4, 38, 0);

// Bundles the parts that DecodeDate returns separately, so that one comparison covers the whole
// date. TTime does the same for a time.
struct TDate {
  int Year, Month, Day;
  friend bool operator==(const TDate&, const TDate&) = default;
};
struct TTime {
  int Hour, Minute, Second, Ms;
  friend bool operator==(const TTime&, const TTime&) = default;
};

// Sends the three members out as reference arguments. They start at zero, so a part that was not
// written would show up as 0 and not as a random number.
TDate DateOf(TDateTime value) {
  TDate d{};
  DecodeDate(value, d.Year, d.Month, d.Day);
  return d;
}
TTime TimeOf(TDateTime value) {
  TTime t{};
  DecodeTime(value, t.Hour, t.Minute, t.Second, t.Ms);
  return t;
}

// ---- Encoding and decoding

TEST(EncodeDate, CountsDaysFromTheLastDaysOf1899) {
  struct Case {
    int Year, Month, Day;
    TDateTime Expected;
  };
  // 1 March 1900 is 2 + 31 + 28 = 61, which shows that 1900 has no 29 February. The dates of years
  // 1 and 9999 give the lowest and highest day numbers there are, and 29 December 1899 the first
  // negative one.
  const Case cases[] = {
      {1899, 12, 30, 0},       {1899, 12, 31, 1},     {1900, 1, 1, 2},      {1900, 3, 1, 61},
      {1970, 1, 1, 25569},     {1995, 10, 25, 34997}, {2000, 3, 1, 36586},  {1, 1, 1, -693593},
      {9999, 12, 31, 2958465}, {1899, 12, 29, -1},    {2024, 2, 29, 45351},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Expected)
        << c.Year << "-" << c.Month << "-" << c.Day;
  }
}

TEST(EncodeDate, RejectsDatesThatDoNotExist) {
  // The years stop at 1 and 9999. 29 February fails in 2023, an ordinary year, and in 1900, a
  // century not divisible by 400.
  const TDate cases[] = {{0, 1, 1},     {10000, 1, 1}, {2023, 2, 29}, {1900, 2, 29}, {2023, 0, 1},
                         {2023, 13, 1}, {2023, 4, 31}, {2023, 1, 0},  {2023, 1, 32}, {-5, 1, 1}};
  for (const TDate& c : cases) {
    try {
      EncodeDate(c.Year, c.Month, c.Day);
      // Reached only when EncodeDate did not throw. It records the failure and lets the loop go on
      // to the remaining dates.
      ADD_FAILURE() << c.Year << "-" << c.Month << "-" << c.Day << " was accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
  }
}

TEST(DecodeDate, GivesBackEveryDateFromYear1To9999) {
  TDate expected{1, 1, 1};
  // Walks all 3,652,059 days and keeps a calendar of its own beside them, so the library is not
  // checked against itself. A plain comparison with FAIL stops at the first wrong day, where an
  // EXPECT could report millions.
  for (int day = -693593; day <= 2958465; ++day) {
    TDate got = DateOf(day);
    if (got != expected) {
      FAIL() << "day " << day << " decoded as " << got.Year << "-" << got.Month << "-" << got.Day;
    }
    if (EncodeDate(got.Year, got.Month, got.Day) != day) FAIL() << "day " << day;
    // The next date, counted by hand.
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Every fourth year is a leap year except the centuries, of which only those divisible by 400
    // are: 2000 has a 29 February and 1900 has none.
    bool leap = expected.Year % 4 == 0 && (expected.Year % 100 != 0 || expected.Year % 400 == 0);
    int length = expected.Month == 2 && leap ? 29 : lengths[expected.Month - 1];
    if (++expected.Day > length) {
      expected.Day = 1;
      if (++expected.Month > 12) {
        expected.Month = 1;
        ++expected.Year;
      }
    }
  }
}

TEST(EncodeTime, KeepsMillisecondsAndRejectsValuesOutOfRange) {
  EXPECT_EQ(EncodeTime(0, 0, 0, 0), 0.0);
  // A half and a quarter are exact in binary, so they can be compared with ==. Other times are
  // compared after decoding, which rounds to the millisecond.
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  EXPECT_EQ(TimeOf(EncodeTime(23, 59, 59, 999)), (TTime{23, 59, 59, 999}));
  EXPECT_EQ(TimeOf(Day + EncodeTime(13, 4, 38, 990)), (TTime{13, 4, 38, 990}));

  // Each field is tried one step past its highest value, and the hour and the milliseconds also at
  // -1.
  const TTime bad[] = {{24, 0, 0, 0}, {-1, 0, 0, 0},   {0, 60, 0, 0},
                       {0, 0, 60, 0}, {0, 0, 0, 1000}, {0, 0, 0, -1}};
  for (const TTime& t : bad) {
    try {
      EncodeTime(t.Hour, t.Minute, t.Second, t.Ms);
      ADD_FAILURE() << t.Hour << ":" << t.Minute << ":" << t.Second << "." << t.Ms;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to time encode");
    }
  }
}

TEST(DecodeTime, RoundsToTheMillisecondSoEverySecondComesBackExactly) {
  EXPECT_EQ(TimeOf(Afternoon), (TTime{13, 4, 38, 0}));
  // Seconds built as a fraction of a day, the way a clock reading arrives, on a date far
  // enough from day 0 that the fraction is not exact in binary.
  for (int second = 0; second < 86400; ++second) {
    // Adding 34997 costs the fraction some of its last bits, so a time can come out slightly below
    // its second. Cutting instead of rounding would turn such a 13:04:38 into 13:04:37.999.
    TDateTime value = Day + second / 86400.0;
    TTime t = TimeOf(value);
    ASSERT_EQ(t, (TTime{second / 3600, second / 60 % 60, second % 60, 0})) << second;
    ASSERT_EQ(DateOf(value), (TDate{1995, 10, 25})) << second;
  }
  // A hair below midnight rounds up into the next day, date and time together.
  TDateTime justBefore = Day + 1 - 1e-10;
  // 1e-10 of a day is 8.64 microseconds, less than half a millisecond, so the value rounds up to
  // midnight. If only the time were rounded, the result would be midnight of 25 October, almost a
  // whole day too early.
  EXPECT_EQ(DateOf(justBefore), (TDate{1995, 10, 26}));
  EXPECT_EQ(TimeOf(justBefore), (TTime{0, 0, 0, 0}));
}

TEST(DecodeDateTime, TakesTheTimeOfANegativeValueFromItsAbsoluteFraction) {
  // The whole part gives the day and the fraction counts forward from its midnight, whatever the
  // sign: -1.25 is day -1 at 6:00. Hence -0.5 and 0.5 are the same moment, and below zero a
  // smaller number can be a later time on the same day.
  EXPECT_EQ(DateOf(-1.25), (TDate{1899, 12, 29}));
  EXPECT_EQ(TimeOf(-1.25), (TTime{6, 0, 0, 0}));
  EXPECT_EQ(DateOf(-0.5), (TDate{1899, 12, 30}));
  EXPECT_EQ(TimeOf(-0.5), (TTime{12, 0, 0, 0}));
  EXPECT_EQ(DateOf(-693593.75), (TDate{1, 1, 1}));
  EXPECT_EQ(TimeOf(-693593.75), (TTime{18, 0, 0, 0}));
}

TEST(ComposeDateTime, CountsTheTimeOfDayForwardOnEitherSideOfDayZero) {
  // Plain addition goes wrong here: -1 + 10/24 is about -0.583, which decodes as 30 December at
  // 14:00. The time has to be taken away from a negative day instead, giving about -1.417.
  const TDateTime before = ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(10, 0, 0, 0));
  EXPECT_EQ(DateOf(before), (TDate{1899, 12, 29}));
  EXPECT_EQ(TimeOf(before), (TTime{10, 0, 0, 0}));
  // From day zero on, composing is the same as adding.
  EXPECT_EQ(ComposeDateTime(Day, EncodeTime(13, 4, 38, 0)), Afternoon);
  // Only the date's day and the time's time of day count.
  EXPECT_EQ(ComposeDateTime(Afternoon, before), Day + EncodeTime(10, 0, 0, 0));
}

TEST(IncMilliseconds, MovesAlongTheTimeLineAcrossMidnightAndDayZero) {
  struct TCase {
    TDate FromDate;
    TTime FromTime;
    std::int64_t Ms;
    TDate ToDate;
    TTime ToTime;
  };
  // Adding to the raw number would run the clock backwards before day zero, since -1.417 plus a
  // little is an earlier time that day. The cases cross midnight and day zero both ways. INT64_MAX
  // and INT64_MIN must end at the limits of the range without overflowing on the way.
  const TCase cases[] = {
      {{1899, 12, 29}, {10, 0, 0, 0}, 1000, {1899, 12, 29}, {10, 0, 1, 0}},
      {{1899, 12, 29}, {23, 59, 59, 0}, 1000, {1899, 12, 30}, {0, 0, 0, 0}},
      {{1899, 12, 30}, {0, 0, 0, 0}, -1, {1899, 12, 29}, {23, 59, 59, 999}},
      {{1899, 12, 28}, {12, 0, 0, 0}, 2 * 86400000 + 3600000, {1899, 12, 30}, {13, 0, 0, 0}},
      {{1995, 10, 25}, {23, 59, 59, 500}, 500, {1995, 10, 26}, {0, 0, 0, 0}},
      {{1995, 10, 25}, {0, 0, 0, 0}, -86400000, {1995, 10, 24}, {0, 0, 0, 0}},
      // The line stops at either end of the dates there are.
      {{9999, 12, 31}, {23, 59, 59, 0}, 1500, {9999, 12, 31}, {23, 59, 59, 999}},
      {{9999, 12, 31}, {0, 0, 0, 0}, INT64_MAX, {9999, 12, 31}, {23, 59, 59, 999}},
      {{1, 1, 1}, {0, 0, 0, 500}, -1000, {1, 1, 1}, {0, 0, 0, 0}},
      {{1, 1, 1}, {12, 0, 0, 0}, INT64_MIN, {1, 1, 1}, {0, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    // Composed and not added, because several of the starting points lie before day zero.
    const TDateTime from = ComposeDateTime(
        EncodeDate(c.FromDate.Year, c.FromDate.Month, c.FromDate.Day),
        EncodeTime(c.FromTime.Hour, c.FromTime.Minute, c.FromTime.Second, c.FromTime.Ms));
    const TDateTime to = IncMilliseconds(from, c.Ms);
    // Puts the starting date and the step in front of any failure below, which would otherwise not
    // say which row it came from.
    SCOPED_TRACE(testing::Message() << c.FromDate.Year << "-" << c.FromDate.Month << "-"
                                    << c.FromDate.Day << " + " << c.Ms << " ms");
    EXPECT_EQ(DateOf(to), c.ToDate);
    EXPECT_EQ(TimeOf(to), c.ToTime);
  }
}

TEST(Now, TheHeadlessClockRunsForwardBeforeDayZero) {
  THeadlessWidgetset ws;
  ws.SetNow(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(10, 0, 0, 0)));
  // The step is in milliseconds, so this is one second. A clock that added it to the raw value
  // would show 9:59:59.
  ws.Advance(1000);
  EXPECT_EQ(DateOf(Now()), (TDate{1899, 12, 29}));
  EXPECT_EQ(TimeOf(Now()), (TTime{10, 0, 1, 0}));
  EXPECT_EQ(FormatDateTime("hh:nn:ss", Now()), "10:00:01");
}

// A clock that runs past the last date stops at its last moment instead of showing a
// date of 1899.
TEST(Now, TheHeadlessClockStopsAtTheLastDate) {
  THeadlessWidgetset ws;
  ws.SetNow(ComposeDateTime(EncodeDate(9999, 12, 31), EncodeTime(23, 59, 59, 0)));
  // One and a half seconds would lead to the day after the last date, a value that decodes as day
  // zero. The clock stays at 23:59:59.999 instead, and a further whole day does not move it.
  ws.Advance(1500);
  EXPECT_EQ(FormatDateTime("mm/dd/yyyy hh:nn:ss", Now()), "12/31/9999 23:59:59");
  EXPECT_EQ(TimeOf(Now()), (TTime{23, 59, 59, 999}));
  ws.Advance(86400000);
  EXPECT_EQ(DateOf(Now()), (TDate{9999, 12, 31}));
}

TEST(DecodeDateTime, ValuesNoDateCanHoldDecodeAsDayZero) {
  // NaN fails every comparison, and 9.3e18 is beyond what a 64-bit integer holds, so the range has
  // to be tested before any conversion. The two nextafter values lie just inside the range, but
  // rounding to the millisecond carries them to 2958466 and -693594, which are outside.
  const TDateTime cases[] = {std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             1e300,
                             -1e19,
                             9.3e18,
                             2958466.0,
                             -693594.0,
                             std::nextafter(2958466.0, 0.0),
                             std::nextafter(-693594.0, 0.0)};
  for (TDateTime value : cases) {
    EXPECT_EQ(DateOf(value), (TDate{1899, 12, 30})) << value;
    EXPECT_EQ(TimeOf(value), (TTime{0, 0, 0, 0})) << value;
    EXPECT_EQ(DayOfWeek(value), 7) << value;
    // Default settings are passed because this test creates no widgetset to take them from.
    EXPECT_EQ(FormatDateTime("c dddd mmmm yyyy hh:nn:ss", value, {}),
              "12/30/99 Saturday December 1899 00:00:00")
        << value;
  }
  // The last millisecond of 9999 still decodes.
  const TDateTime last = EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999);
  // One millisecond is enough to stay clear of the rounding that throws out the nextafter value
  // above.
  EXPECT_EQ(DateOf(last), (TDate{9999, 12, 31}));
  EXPECT_EQ(TimeOf(last), (TTime{23, 59, 59, 999}));
}

TEST(DayOfWeek, CountsFromSunday) {
  EXPECT_EQ(DayOfWeek(EncodeDate(1995, 10, 22)), 1);  // Sunday
  EXPECT_EQ(DayOfWeek(Afternoon), 4);                 // Wednesday
  EXPECT_EQ(DayOfWeek(EncodeDate(1995, 10, 28)), 7);  // Saturday
  // Day 0 is a Saturday, so the day number modulo 7 is the answer, with 0 standing for 7. A
  // negative remainder needs 7 added: -693593 leaves -5, which becomes 2, a Monday. For -1.5 the
  // day is -1 and not -2, since the fraction is only the time.
  EXPECT_EQ(DayOfWeek(0), 7);
  EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2);  // a Monday
  EXPECT_EQ(DayOfWeek(-1.5), 6);                 // Friday 29 December 1899
}

// ---- Formatting

struct FormatCase {
  // One row of a formatting table: the pattern, the moment to format and the exact text expected.
  const char* Pattern;
  TDateTime Value;
  const char* Expected;
};

// Runs a whole table and goes on after a failure, naming the pattern and the value. Without a
// third argument it passes default settings, so the tables do not depend on a widgetset.
void ExpectFormats(const FormatCase* begin, const FormatCase* end,
                   const TFormatSettings& settings = {}) {
  for (const FormatCase* c = begin; c != end; ++c) {
    EXPECT_EQ(FormatDateTime(c->Pattern, c->Value, settings), c->Expected)
        << "pattern \"" << c->Pattern << "\" value " << c->Value;
  }
}

TEST(FormatDateTime, DateElements) {
  // The number of letters picks the form: up to two give a number, three a short name and four a
  // long one. Five d's stand for the short date format and six or more for the long one. A year
  // has two digits for y and yy and four from yyy on. The case of the letters does not matter.
  const FormatCase cases[] = {
      {"mm/dd/yy", Afternoon, "10/25/95"},
      {"m/d/y", EncodeDate(2005, 3, 7), "3/7/05"},
      {"mm/dd/yy", EncodeDate(2005, 3, 7), "03/07/05"},
      {"yyy", Afternoon, "1995"},
      {"yyyy", EncodeDate(7, 1, 1), "0007"},
      {"yy", EncodeDate(2000, 1, 1), "00"},
      {"ddd, mmm d", Afternoon, "Wed, Oct 25"},
      {"dddd, mmmm d, yyyy", Afternoon, "Wednesday, October 25, 1995"},
      {"mmmmmm", Afternoon, "October"},
      {"ddddd", Afternoon, "10/25/95"},
      {"dddddd", Afternoon, "Wednesday, October 25, 1995"},
      {"ddddddddd", Afternoon, "Wednesday, October 25, 1995"},
      {"MM/DD/YYYY", Afternoon, "10/25/1995"},
      {"Dd mM", Afternoon, "25 10"},
  };
  ExpectFormats(std::begin(cases), std::end(cases));
}

TEST(FormatDateTime, NamesEveryDayAndMonth) {
  TFormatSettings settings;
  for (int i = 0; i < 7; ++i) {
    // 22 October 1995 is a Sunday, so i runs through the week in the order of the name arrays,
    // which start at 0 with Sunday. Months count from 1, hence the month - 1 below.
    TDateTime value = EncodeDate(1995, 10, 22 + i);
    EXPECT_EQ(FormatDateTime("ddd dddd", value, settings),
              settings.ShortDayNames[i] + " " + settings.LongDayNames[i]);
  }
  for (int month = 1; month <= 12; ++month) {
    TDateTime value = EncodeDate(1995, month, 1);
    EXPECT_EQ(FormatDateTime("mmm mmmm", value, settings),
              settings.ShortMonthNames[month - 1] + " " + settings.LongMonthNames[month - 1]);
  }
}

TEST(FormatDateTime, TimeElementsAndTheTwelveHourClock) {
  // Four minutes past midnight, for the hour that reads 0 on the 24-hour clock and 12 on the
  // other, and for the leading zeros of single digits.
  const TDateTime early = Day + EncodeTime(0, 4, 9, 0);
  // An hour has to look ahead for an am/pm mark before it can be written: 13 turns into 1 when one
  // follows. Only the nearest hour before the mark changes, as "13 x 1 PM" shows. A mark in quotes
  // is plain text, and so is a lone a.
  const FormatCase cases[] = {
      {"hh:mm:ss AM/PM", Afternoon, "01:04:38 PM"},
      {"h:mm:ss AM/PM", Afternoon, "1:04:38 PM"},
      {"h:mm:ss am/pm", Afternoon, "1:04:38 pm"},
      {"h:mm am/pm", early, "12:04 am"},
      {"h:mm AM/PM", early, "12:04 AM"},
      // Each letter of AM/PM keeps the case it has in the pattern.
      {"h:mm Am/pM", Afternoon, "1:04 pM"},
      {"h:mm Am/Pm", Afternoon, "1:04 Pm"},
      {"h:mm am/PM", Afternoon, "1:04 PM"},
      {"h:mm aM/Pm", early, "12:04 aM"},
      {"h:nn a/p", Afternoon, "1:04 p"},
      {"h:nn A/P", early, "12:04 A"},
      {"h:nn A/p", Afternoon, "1:04 p"},
      {"h:nn ampm", Afternoon, "1:04 PM"},
      {"h:nn AMPM", early, "12:04 AM"},
      {"h AM/PM", Day + 0.5, "12 PM"},
      {"h AM/PM", Day + EncodeTime(11, 59, 0, 0), "11 AM"},
      {"h AM/PM", Day + EncodeTime(23, 59, 0, 0), "11 PM"},
      {"hh:nn:ss", Afternoon, "13:04:38"},
      {"h:n:s", early, "0:4:9"},
      {"hh:nn:ss", early, "00:04:09"},
      {"hhh:nnn:sss", early, "00:04:09"},
      {"HH:NN:SS", Afternoon, "13:04:38"},
      // The am/pm element only sets the clock for the hour before it.
      {"hh 'x' h AM/PM", Afternoon, "13 x 1 PM"},
      {"hh 'AM/PM'", Afternoon, "13 AM/PM"},
      {"hh \"am/pm\" am/pm", Afternoon, "01 am/pm pm"},
      {"hh a", Afternoon, "13 a"},
      {"hh ax am/pm", Afternoon, "01 ax pm"},
      {"t", Afternoon, "1:04 PM"},
      {"tt", Afternoon, "1:04:38 PM"},
  };
  ExpectFormats(std::begin(cases), std::end(cases));
}

TEST(FormatDateTime, MmAfterAnHourIsMinutes) {
  // What decides is the nearest element before the mm, not whether an hour occurs somewhere
  // earlier. In "h d mm" the day comes between, so mm is the month, 10. Three or more m's stay a
  // month name even right after an hour.
  const FormatCase cases[] = {
      {"h:mm", Afternoon, "13:04"},
      {"hh mm", Afternoon, "13 04"},
      {"h:m", Afternoon, "13:4"},
      {"mm h", Afternoon, "10 13"},
      {"h d mm", Afternoon, "13 25 10"},   // the day is the nearer letter
      {"h:mm:mm", Afternoon, "13:04:10"},  // the second mm follows minutes
      {"h'x'mm", Afternoon, "13x04"},      // quoted letters do not count
      {"h\"d\"mm", Afternoon, "13d04"},
      {"h:mmm", Afternoon, "13:Oct"},  // names are never minutes
      {"H:MM", Afternoon, "13:04"},
  };
  ExpectFormats(std::begin(cases), std::end(cases));
}

TEST(FormatDateTime, QuotedTextAndOtherCharacters) {
  // Either quote opens a text that runs to the next quote of the same kind, or to the end if there
  // is none; the other kind is an ordinary character inside it. Separators in quotes are not
  // replaced. Characters without a meaning, bytes above 127 included, are copied as they are.
  const FormatCase cases[] = {
      {"'Today is' dddd", Afternoon, "Today is Wednesday"},
      {"\"dd\"dd", Afternoon, "dd25"},
      {"'it\"s' d", Afternoon, "it\"s 25"},
      {"\"it's\" d", Afternoon, "it's 25"},
      {"d 'unterminated dd", Afternoon, "25 unterminated dd"},
      {"d'", Afternoon, "25"},
      {"''d", Afternoon, "25"},
      {"'/:'", Afternoon, "/:"},
      {"[d] #1 x q", Afternoon, "[25] #1 x q"},
      {"d\xC3\xA9", Afternoon, "25\xC3\xA9"},
  };
  ExpectFormats(std::begin(cases), std::end(cases));
}

TEST(FormatDateTime, CAndTheEmptyPatternAddTheTimeOnlyWhenThereIsOne) {
  // The time is added whenever it is not exactly midnight, even if it does not show: 10
  // milliseconds past is enough to print 12:00:00 AM.
  const FormatCase cases[] = {
      {"c", Afternoon, "10/25/95 1:04:38 PM"},
      {"", Afternoon, "10/25/95 1:04:38 PM"},
      {"c", Day, "10/25/95"},
      {"", Day, "10/25/95"},
      {"C", Day + EncodeTime(0, 0, 0, 10), "10/25/95 12:00:00 AM"},
      {"[c]", Day, "[10/25/95]"},
  };
  ExpectFormats(std::begin(cases), std::end(cases));
}

TEST(FormatDateTime, ATimeHasNoDateAndADateHasMidnight) {
  // A bare time has day 0 as its date, so its date elements print 30 December 1899, a Saturday.
  const TDateTime time = EncodeTime(13, 4, 38, 0);
  const FormatCase cases[] = {
      {"mm/dd/yy", time, "12/30/99"},     {"dddd yyyy", time, "Saturday 1899"},
      {"c", time, "12/30/99 1:04:38 PM"}, {"h:mm:ss AM/PM", Day, "12:00:00 AM"},
      {"hh:nn:ss", Day, "00:00:00"},
  };
  ExpectFormats(std::begin(cases), std::end(cases));
}

TEST(FormatDateTime, UsesTheSeparatorsAndFormatsOfTheSettings) {
  TFormatSettings german;
  // The two separators replace each unquoted / and : also inside the formats of the settings, so
  // "dd/mm/yyyy" prints 25.10.1995. The other punctuation in those formats stays as written.
  german.DateSeparator = '.';
  german.TimeSeparator = '-';
  german.ShortDateFormat = "dd/mm/yyyy";
  german.LongDateFormat = "dddd, d. mmmm yyyy";
  german.ShortTimeFormat = "hh:nn";
  german.LongTimeFormat = "hh:nn:ss";
  // Index 3 is Wednesday, counted from Sunday at 0, and index 9 is October. Only the names that
  // these cases print are changed.
  german.LongDayNames[3] = "Mittwoch";
  german.LongMonthNames[9] = "Oktober";
  const FormatCase cases[] = {
      {"mm/dd/yy", Afternoon, "10.25.95"},
      {"hh:nn:ss", Afternoon, "13-04-38"},
      {"c", Afternoon, "25.10.1995 13-04-38"},
      {"dddddd", Afternoon, "Mittwoch, 25. Oktober 1995"},
      {"t", Afternoon, "13-04"},
      {"'/:' /:", Afternoon, "/: .-"},
  };
  ExpectFormats(std::begin(cases), std::end(cases), german);

  TFormatSettings marks;
  marks.TimeAMString = "morning";
  marks.TimePMString = "afternoon";
  // Of the am/pm forms, ampm is the one that takes its text from the settings, whatever its
  // length. The hour is put on the 12-hour clock just the same.
  EXPECT_EQ(FormatDateTime("h ampm", Afternoon, marks), "1 afternoon");
  EXPECT_EQ(FormatDateTime("h ampm", Day, marks), "12 morning");
  // The am/pm forms with letters in them keep their own text.
  EXPECT_EQ(FormatDateTime("h am/pm", Afternoon, marks), "1 pm");
}

TEST(FormatDateTime, CutsTheResultTo255Characters) {
  // The limit counts the output and not the pattern: the quotes do not use up any of the 255.
  std::string quoted = "'" + std::string(300, 'x') + "'";
  EXPECT_EQ(FormatDateTime(quoted, Afternoon, {}), std::string(255, 'x'));

  std::string many;
  for (int i = 0; i < 30; ++i) many += "dddd ";  // 30 x "Wednesday " is 300 characters
  std::string expected;
  for (int i = 0; i < 30; ++i) expected += "Wednesday ";
  EXPECT_EQ(FormatDateTime(many, Afternoon, {}), expected.substr(0, 255));

  // A huge pattern stops at 255 characters of output.
  std::string huge;
  // Each repeat would print 28 characters, so the tenth already reaches the limit. The other
  // 199,990 must neither lengthen the result nor be needed for it.
  for (int i = 0; i < 200000; ++i) huge += "dddddd ";
  EXPECT_EQ(FormatDateTime(huge, Afternoon, {}).size(), 255u);

  TFormatSettings longNames;
  longNames.LongDayNames[3] = std::string(1000, 'w');
  // The cut can fall inside a name: "25 " takes 3 characters, which leaves 252 of the 1000.
  EXPECT_EQ(FormatDateTime("d dddd", Afternoon, longNames), "25 " + std::string(252, 'w'));

  // The cut never splits a character: 254 bytes, then a two-byte "é" that does not fit.
  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "é";
  EXPECT_EQ(FormatDateTime("'" + std::string(254, 'x') + accents + "'", Afternoon, {}),
            std::string(254, 'x'));
  // 127 whole characters of two bytes make 254, and the last free byte stays unused. With one x in
  // front, as in the last case, the same 127 fill all 255.
  EXPECT_EQ(FormatDateTime("'" + accents + "'", Afternoon, {}), accents.substr(0, 254));
  longNames.LongDayNames[3] = "x" + accents;
  EXPECT_EQ(FormatDateTime("dddd", Afternoon, longNames), "x" + accents.substr(0, 254));
}

TEST(FormatDateTime, NestedFormatsStopAfterTwoLevels) {
  TFormatSettings selfish;
  // Each format names itself, which would recurse without end. The format of the settings is
  // expanded once, and an element in it that stands for another format gives nothing, so only the
  // brackets around it remain.
  selfish.ShortDateFormat = "[c]";
  selfish.LongDateFormat = "<dddddd>";
  selfish.ShortTimeFormat = "(t)";
  selfish.LongTimeFormat = "{tt}";
  const FormatCase cases[] = {
      {"c", Day, "[]"},      {"c", Afternoon, "[] {}"}, {"", Afternoon, "[] {}"},
      {"dddddd", Day, "<>"}, {"ddddd", Day, "[]"},      {"t tt", Day, "() {}"},
  };
  ExpectFormats(std::begin(cases), std::end(cases), selfish);

  TFormatSettings chained;
  // The limit also holds where the formats differ. "dddddd" leads to the long format, whose
  // "ddddd" is already one level too deep and prints nothing. "c" leads to the short format, where
  // the same happens, but its own "-x" is kept.
  chained.ShortDateFormat = "ddddd-x";
  chained.LongDateFormat = "ddddd";
  EXPECT_EQ(FormatDateTime("dddddd", Day, chained), "");
  EXPECT_EQ(FormatDateTime("c", Day, chained), "-x");
  // An empty pattern normally means the same as "c", which would lead straight back to this
  // format. Inside the settings it just prints nothing.
  chained.ShortDateFormat = "";
  EXPECT_EQ(FormatDateTime("c", Day, chained), "");
}

// ---- The clock and the widgetset's settings

// Only the clock and the settings are used; the rest does nothing.
class TClockWidgetset : public IWidgetset {
 public:
  // Makes itself the current widgetset for as long as it lives, so a test gets its clock and
  // settings just by declaring one as a local variable.
  TClockWidgetset() { SetWidgetset(this); }
  // Takes the pointer back before the object is gone, so that no later test reaches a widgetset
  // that no longer exists.
  ~TClockWidgetset() override { SetWidgetset(nullptr); }

  std::unique_ptr<IWindowPeer> CreatePeer(TWinControl&, IWindowPeer*) override { return {}; }
  TimerId SetTimer(unsigned, std::function<void()>) override { return 0; }
  void KillTimer(TimerId) override {}
  std::int16_t GetKeyState(int) override { return 0; }
  TDateTime Now() override { return now; }
  // Returns the member itself by reference, so a change that a test makes to settings counts from
  // the next call on.
  const TFormatSettings& FormatSettings() override { return settings; }
  TRGB SysColor(int) override { return {}; }
  void Post(std::function<void()>) override {}
  void Run() override {}
  void ProcessMessages() override {}
  void Terminate() override {}

  // The test sets this directly. It does not move by itself, so several readings in one test see
  // the same moment.
  TDateTime now = 0;
  TFormatSettings settings;
};

TEST(Clock, DateIsMidnightAndTimeHasNoDate) {
  TClockWidgetset widgetset;
  widgetset.now = Day + EncodeTime(13, 4, 38, 500);
  EXPECT_EQ(Now(), widgetset.now);
  // Date and Time split the clock's value in two: the day without its fraction, and the fraction
  // on day 0 with its milliseconds kept.
  EXPECT_EQ(Date(), Day);
  EXPECT_EQ(TimeOf(Date()), (TTime{0, 0, 0, 0}));
  EXPECT_EQ(DateOf(Time()), (TDate{1899, 12, 30}));
  EXPECT_EQ(TimeOf(Time()), (TTime{13, 4, 38, 500}));
  EXPECT_LT(Time(), 1.0);

  // Just before midnight both round into the next day, so they never disagree.
  widgetset.now = Day + 1 - 1e-10;
  // If Date were cut and only Time rounded, the pair would read midnight of 25 October, a day
  // behind the clock.
  EXPECT_EQ(Date(), Day + 1);
  EXPECT_EQ(Time(), 0.0);

  // A clock value that is no date gives 0 for both, just as decoding such a value gives day zero
  // at midnight.
  widgetset.now = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Date(), 0.0);
  EXPECT_EQ(Time(), 0.0);
}

TEST(Clock, FormattingWithoutSettingsUsesTheWidgetsets) {
  TClockWidgetset widgetset;
  // The slashes of both patterns must come out as dashes. The empty pattern also takes its date
  // format from the widgetset, and since Day is a midnight no time follows it.
  widgetset.settings.DateSeparator = '-';
  widgetset.settings.ShortDateFormat = "yyyy/mm/dd";
  EXPECT_EQ(FormatDateTime("mm/dd/yy", Afternoon), "10-25-95");
  EXPECT_EQ(FormatDateTime("", Day), "1995-10-25");
}

}  // namespace
