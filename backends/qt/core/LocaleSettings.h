#pragma once

#include <string>
#include <string_view>

#include <lumo/FormatSettings.h>

namespace Lumo {

// The regional settings of the locale that LC_TIME names (through LC_ALL, LC_TIME or LANG,
// as setlocale finds it): the date and time separators, the short date and long time
// formats turned into the pattern language, the short time format (the long one without
// its seconds), the AM and PM strings and the day and month names, in UTF-8. The C and
// POSIX locales, a locale that is not installed, and every item a locale leaves empty
// keep the United States defaults of TFormatSettings.
TFormatSettings LocaleFormatSettings();

// Turns a strftime format into the library's date-time pattern: %d dd, %e d, %m mm, %y yy,
// %Y yyyy, %H hh, %k h, %I hh and %l h on the 12-hour clock (an ampm follows them), %M nn,
// %S ss, %p ampm, %b mmm, %B mmmm, %a ddd, %A dddd, and %D, %T, %r, %R and %F as the
// elements they stand for; a '-' flag drops the leading zero. Conversions the pattern
// language has no element for (time zones, week numbers) are left out. dateSeparator and
// timeSeparator, when not 0, become the pattern's / and : placeholders; all other text is
// kept, quoted where the pattern language would read it as elements.
std::string StrftimeToPattern(std::string_view format, char dateSeparator, char timeSeparator);

}  // namespace Lumo
