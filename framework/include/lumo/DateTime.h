#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <lumo/FormatSettings.h>
#include <lumo/Types.h>

namespace Lumo {

// The routines of date-time values. TDateTime itself is declared in Types.h with the
// other values that the widgetset interface speaks in, since the widgetset reports the
// clock that Now reads.

// EConvertError "Invalid argument to date encode" for a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
// EConvertError "Invalid argument to time encode" outside 0:00:00.000..23:59:59.999.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// The date's and the time of day's parts of value, and its day of the week.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
int DayOfWeek(TDateTime value);  // 1 for Sunday .. 7 for Saturday

// The moment at the time of day `time` (its fraction) on the day of `date` (its whole days).
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
// The day of value at midnight, and its time of day with no date.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
// value moved by ms milliseconds (back when negative) along the time line, across day 0 as
// anywhere else. Rounds to the millisecond, as decoding does. The line ends at the first
// and the last millisecond a date can hold (1 January 0001, 31 December 9999): a move past
// either end stops there, so that a clock running on stops at the last date.
TDateTime IncMilliseconds(TDateTime value, std::int64_t ms);

// The current date and time from the widgetset's clock.
TDateTime Now();
TDateTime Date();  // today at midnight
TDateTime Time();  // the time of day, with no date

// Formats value by the pattern language (c, d..dddddd, m..mmmm, yy, yyyy, h, hh, n, nn,
// s, ss, t, tt, am/pm, a/p, ampm, /, :, quoted text). An empty pattern is "c". The
// result is cut to 255 characters.
std::string FormatDateTime(std::string_view pattern, TDateTime value,
                           const TFormatSettings& settings);
// The same with the widgetset's regional settings.
std::string FormatDateTime(std::string_view pattern, TDateTime value);

}  // namespace Lumo
