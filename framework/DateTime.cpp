#include <lumo/DateTime.h>

#include <cmath>
#include <cstdint>

#include <lumo/Exceptions.h>
#include <lumo/ShortString.h>
#include <lumo/Widgetset.h>

namespace Lumo {

namespace {

constexpr std::int64_t MsPerDay = 86400000;
// Day numbers of 1 January 0001 and 31 December 9999, the range a date can hold.
constexpr std::int64_t MinDay = -693593;
constexpr std::int64_t MaxDay = 2958465;
// Days from 1 January 0001 to 30 December 1899.
constexpr std::int64_t DayOffset = 693594;

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// A date-time value rounded to the millisecond and split into its day number and the
// milliseconds of the day. The time of a negative value is its absolute fraction, so
// -1.25 is 29 December 1899 at 6:00. A value outside 1 January 0001 .. 31 December 9999,
// or not a number at all, splits as 0 so that decoding and formatting stay defined.
struct TSplit {
  std::int64_t Day = 0;
  std::int64_t Ms = 0;
};

TSplit Split(TDateTime value) {
  // Checked before the multiplication so that the rounding below cannot overflow; a NaN
  // fails both comparisons.
  if (!(value > static_cast<double>(MinDay - 1) && value < static_cast<double>(MaxDay + 1)))
    return {};
  std::int64_t total = std::llround(std::fabs(value) * static_cast<double>(MsPerDay));
  std::int64_t day = total / MsPerDay;
  TSplit split{value < 0 ? -day : day, total % MsPerDay};
  // Rounding may carry a value just below the end of the range into the next day.
  if (split.Day < MinDay || split.Day > MaxDay) return {};
  return split;
}

// The value of a day number and the milliseconds of its day, by the library's convention.
TDateTime Join(std::int64_t day, std::int64_t ms) {
  const TDateTime fraction = static_cast<TDateTime>(ms) / static_cast<TDateTime>(MsPerDay);
  return day < 0 ? static_cast<TDateTime>(day) - fraction : static_cast<TDateTime>(day) + fraction;
}

void DecodeDay(std::int64_t day, int& year, int& month, int& dayOfMonth) {
  // Counted in years that start on 1 March, so that a leap day ends its year: days since
  // 1 March of the year 0, never negative after Split, in 400-year eras of 146097 days.
  const auto z = static_cast<std::uint32_t>(day + DayOffset + 305);
  const std::uint32_t era = z / 146097;
  const std::uint32_t ofEra = z - era * 146097;
  const std::uint32_t yearOfEra = (ofEra - ofEra / 1460 + ofEra / 36524 - ofEra / 146096) / 365;
  const std::uint32_t ofYear = ofEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::uint32_t fromMarch = (5 * ofYear + 2) / 153;  // 0 for March .. 11 for February
  dayOfMonth = static_cast<int>(ofYear - (153 * fromMarch + 2) / 5 + 1);
  month = static_cast<int>(fromMarch < 10 ? fromMarch + 3 : fromMarch - 9);
  year = static_cast<int>(era * 400 + yearOfEra) + (month <= 2 ? 1 : 0);
}

struct TParts {
  int Year, Month, Day, Hour, Minute, Second, Ms, WeekDay;
};

TParts Decode(TDateTime value) {
  TSplit split = Split(value);
  TParts p{};
  DecodeDay(split.Day, p.Year, p.Month, p.Day);
  const auto ms = static_cast<std::uint32_t>(split.Ms);  // less than a day's
  p.Hour = static_cast<int>(ms / 3600000);
  p.Minute = static_cast<int>(ms / 60000 % 60);
  p.Second = static_cast<int>(ms / 1000 % 60);
  p.Ms = static_cast<int>(ms % 1000);
  p.WeekDay = static_cast<int>(static_cast<std::uint32_t>(split.Day + DayOffset) % 7) + 1;
  return p;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix) {
  if (text.size() - pos < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Upper(text[pos + i]) != prefix[i]) return false;
  return true;
}

// The length of the am/pm element at pos ("am/pm", "a/p" or "ampm"), or 0.
std::size_t AmPmLength(std::string_view pattern, std::size_t pos) {
  if (StartsWithNoCase(pattern, pos, "AM/PM")) return 5;
  if (StartsWithNoCase(pattern, pos, "A/P")) return 3;
  if (StartsWithNoCase(pattern, pos, "AMPM")) return 4;
  return 0;
}

// The position of the quote that closes the quoted text starting at pos, or the end of
// the pattern when it is unterminated.
std::size_t QuoteEnd(std::string_view pattern, std::size_t pos) {
  std::size_t end = pattern.find(pattern[pos], pos + 1);
  return end == std::string_view::npos ? pattern.size() : end;
}

// Formats into a result that never grows beyond the 255 characters it is cut to.
class TFormatter {
 public:
  TFormatter(TDateTime value, const TFormatSettings& settings)
      : parts_(Decode(value)), settings_(settings) {}

  // The result cut as a short string cuts, after the last whole character that fits.
  std::string Take() {
    result_.resize(ShortString::Cut(result_).size());
    return std::move(result_);
  }

  void Format(std::string_view pattern) {
    // The pattern itself is one level and its expansions (c, ddddd, t, ...) a second;
    // expansions inside those give nothing, so a format that names itself ends.
    if (level_ >= MaxLevels || pattern.empty()) return;
    ++level_;
    char lastLetter = 0;
    std::size_t pos = 0;
    while (pos < pattern.size() && !Full()) {
      char ch = pattern[pos];
      char token = Upper(ch);
      if (ch == '\'' || ch == '"') {
        // Quoted text is copied as it stands; an unterminated quote runs to the end.
        std::size_t end = QuoteEnd(pattern, pos);
        Append(pattern.substr(pos + 1, end - pos - 1));
        pos = end + 1;
        continue;
      }
      if (!IsLetter(ch)) {
        Append(ch == '/' ? settings_.DateSeparator : ch == ':' ? settings_.TimeSeparator : ch);
        ++pos;
        continue;
      }
      std::size_t count = 1;
      if (token != 'A')
        while (pos + count < pattern.size() && Upper(pattern[pos + count]) == token) ++count;
      if (token == 'M' && count <= 2 && lastLetter == 'H') token = 'N';
      pos = FormatToken(pattern, pos, token, count);
      lastLetter = token;
    }
    --level_;
  }

 private:
  // Three bytes beyond the cut, so that Take sees whether the character at the cut is
  // whole (a UTF-8 character is at most four bytes).
  static constexpr std::size_t Room = ShortString::MaxLength + 3;
  bool Full() const { return result_.size() >= Room; }

  void Append(std::string_view text) {
    std::size_t room = Room - result_.size();
    result_.append(text.substr(0, room));
  }
  void Append(char ch) {
    if (!Full()) result_.push_back(ch);
  }
  // A value of the parts (0..9999), with leading zeros up to digits (at most 4).
  void AppendNumber(int value, std::size_t digits) {
    static constexpr char kTwoDigits[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    auto rest = static_cast<unsigned>(value);
    if (rest >= 100 || digits > 2) {
      AppendNumber(static_cast<int>(rest / 100), digits > 2 ? digits - 2 : 1);
      rest %= 100;
      digits = 2;
    }
    if (rest >= 10 || digits == 2) Append(kTwoDigits[2 * rest]);
    Append(kTwoDigits[2 * rest + 1]);
  }

  bool HasTime() const {
    return parts_.Hour != 0 || parts_.Minute != 0 || parts_.Second != 0 || parts_.Ms != 0;
  }

  // True when an am/pm element follows the hour element that ends at pos, with no
  // other hour element in between; quoted text is not looked into.
  static bool TwelveHourClock(std::string_view pattern, std::size_t pos) {
    while (pos < pattern.size()) {
      char ch = pattern[pos];
      if (ch == '\'' || ch == '"') {
        pos = QuoteEnd(pattern, pos) + 1;
        continue;
      }
      if (Upper(ch) == 'H') return false;
      if (Upper(ch) == 'A' && AmPmLength(pattern, pos) != 0) return true;
      ++pos;
    }
    return false;
  }

  // Writes the element of count letters token at pos and returns the position after it.
  std::size_t FormatToken(std::string_view pattern, std::size_t pos, char token,
                          std::size_t count) {
    std::size_t next = pos + count;
    switch (token) {
      case 'C':
        if (level_ >= MaxLevels) break;  // too deep: not even the space
        Format(settings_.ShortDateFormat);
        if (HasTime()) {
          Append(' ');
          Format(settings_.LongTimeFormat);
        }
        break;
      case 'D':
        if (count <= 2)
          AppendNumber(parts_.Day, count);
        else if (count == 3)
          Append(settings_.ShortDayNames[parts_.WeekDay - 1]);
        else if (count == 4)
          Append(settings_.LongDayNames[parts_.WeekDay - 1]);
        else if (count == 5)
          Format(settings_.ShortDateFormat);
        else
          Format(settings_.LongDateFormat);
        break;
      case 'M':
        if (count <= 2)
          AppendNumber(parts_.Month, count);
        else if (count == 3)
          Append(settings_.ShortMonthNames[parts_.Month - 1]);
        else
          Append(settings_.LongMonthNames[parts_.Month - 1]);
        break;
      case 'Y':
        if (count <= 2)
          AppendNumber(parts_.Year % 100, 2);
        else
          AppendNumber(parts_.Year, 4);
        break;
      case 'H': {
        int hour = parts_.Hour;
        if (TwelveHourClock(pattern, next)) hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
        AppendNumber(hour, count < 2 ? count : 2);
        break;
      }
      case 'N':
        AppendNumber(parts_.Minute, count < 2 ? count : 2);
        break;
      case 'S':
        AppendNumber(parts_.Second, count < 2 ? count : 2);
        break;
      case 'T':
        Format(count == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat);
        break;
      case 'A':
        next = pos + FormatAmPm(pattern, pos);
        break;
      default:
        Append(pattern.substr(pos, count));
        break;
    }
    return next;
  }

  // Writes the am/pm element at pos, or the letter a itself when none starts there, and
  // returns the number of pattern characters used.
  std::size_t FormatAmPm(std::string_view pattern, std::size_t pos) {
    bool pm = parts_.Hour >= 12;
    std::size_t length = AmPmLength(pattern, pos);
    if (length == 5) {
      Append(pattern.substr(pos + (pm ? 3 : 0), 2));  // each letter in the pattern's case
    } else if (length == 3) {
      Append(pattern[pos + (pm ? 2 : 0)]);
    } else if (length == 4) {
      Append(pm ? settings_.TimePMString : settings_.TimeAMString);
    } else {
      Append(pattern[pos]);
      length = 1;
    }
    return length;
  }

  static constexpr int MaxLevels = 2;

  TParts parts_;
  const TFormatSettings& settings_;
  std::string result_;
  int level_ = 0;
};

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    throw EConvertError("Invalid argument to date encode");
  std::int64_t dayOfYear = day;
  for (int m = 1; m < month; ++m) dayOfYear += DaysInMonth(year, m);
  std::int64_t y = year - 1;
  return static_cast<TDateTime>(y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - DayOffset);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999)
    throw EConvertError("Invalid argument to time encode");
  std::int64_t ms = ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + millisecond;
  return static_cast<TDateTime>(ms) / static_cast<TDateTime>(MsPerDay);
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  TParts p = Decode(value);
  year = p.Year;
  month = p.Month;
  day = p.Day;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
  TParts p = Decode(value);
  hour = p.Hour;
  minute = p.Minute;
  second = p.Second;
  millisecond = p.Ms;
}

int DayOfWeek(TDateTime value) {
  return Decode(value).WeekDay;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
  return Join(Split(date).Day, Split(time).Ms);
}

TDateTime IncMilliseconds(TDateTime value, std::int64_t ms) {
  const TSplit split = Split(value);
  // Milliseconds since 30 December 1899 at midnight, on one forward-counting line, which
  // stops at the first and the last millisecond a date can hold.
  constexpr std::int64_t First = MinDay * MsPerDay, Last = MaxDay * MsPerDay + MsPerDay - 1;
  const std::int64_t from = split.Day * MsPerDay + split.Ms;
  const std::int64_t line = ms > Last - from ? Last : ms < First - from ? First : from + ms;
  std::int64_t day = line / MsPerDay;
  std::int64_t rest = line % MsPerDay;
  if (rest < 0) {
    --day;
    rest += MsPerDay;
  }
  return Join(day, rest);
}

TDateTime Now() {
  return Widgetset().Now();
}

TDateTime DateOf(TDateTime value) {
  return static_cast<TDateTime>(Split(value).Day);
}

TDateTime TimeOf(TDateTime value) {
  return static_cast<TDateTime>(Split(value).Ms) / static_cast<TDateTime>(MsPerDay);
}

TDateTime Date() {
  return DateOf(Now());
}

TDateTime Time() {
  return TimeOf(Now());
}

std::string FormatDateTime(std::string_view pattern, TDateTime value,
                           const TFormatSettings& settings) {
  TFormatter formatter(value, settings);
  formatter.Format(pattern.empty() ? std::string_view("c") : pattern);
  return formatter.Take();
}

std::string FormatDateTime(std::string_view pattern, TDateTime value) {
  return FormatDateTime(pattern, value, Widgetset().FormatSettings());
}

}  // namespace Lumo
