#pragma once

#include <QLocale>
#include <QString>
#include <string>

#include <lumo/FormatSettings.h>

namespace Lumo {

// Turns one of Qt's date-time formats (QLocale::dateFormat, timeFormat) into the library's
// date-time pattern: d..dddd, M..MMMM, yy, yyyy, h, hh, H, HH, m, mm, s, ss and AP or ap
// become their elements, quoted text stays text, and what the pattern language has no
// element for (the time zone t, with brackets around it, and milliseconds) is left out. A
// y that is not part of yy or yyyy is text, as Qt reads it.
// Since the pattern language reads an hour as 12-hour only when its am/pm comes after it,
// an AP written before the hour moves to the end. dateSeparator and timeSeparator, when
// not 0, become the pattern's / and : placeholders; other text is quoted where the
// pattern language would read it as elements.
std::string QtFormatToPattern(const QString& format, char dateSeparator, char timeSeparator);

// The regional settings of locale: the date and time separators (the first ASCII
// punctuation between the fields of its short formats), its short and long date and time
// formats in the pattern language, its AM and PM texts as its formats write them (in
// capitals, as Qt writes AP) and its day and month names, in UTF-8. The C locale keeps
// the United States defaults of TFormatSettings.
TFormatSettings LocaleFormatSettings(const QLocale& locale);

// The regional settings of the program's default locale (QLocale(): the system's, from
// LANG and LC_ALL, unless the program called QLocale::setDefault), converted again only
// when that locale changes.
class TLocaleSettings {
 public:
  const TFormatSettings& Current();

 private:
  bool made_ = false;
  QLocale locale_;
  TFormatSettings settings_;
};

}  // namespace Lumo
