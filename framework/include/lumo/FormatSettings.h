#pragma once

#include <lumo/Standard.h>

#include <array>
#include <string>

namespace Lumo {

// Regional settings for dates and times, as the windowing system reports them. The
// defaults are those of the United States.
struct TFormatSettings {
  // The separators of a date's parts and of a time's; '/' and ':' by default.
  char DateSeparator = '/';
  char TimeSeparator = ':';
  // The short and long date patterns, in FormatDateTime's language.
  std::string ShortDateFormat = "m/d/yy";
  std::string LongDateFormat = "dddd, mmmm d, yyyy";
  // The short and long time patterns.
  std::string ShortTimeFormat = "h:mm AMPM";
  std::string LongTimeFormat = "h:mm:ss AMPM";
  // What the patterns' AMPM shows before and after noon.
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  // The months' short names, January first.
  std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The months' long names, January first.
  std::array<std::string, 12> LongMonthNames = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
  // Sunday first.
  std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // The days' long names, Sunday first.
  std::array<std::string, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
};

}  // namespace Lumo
