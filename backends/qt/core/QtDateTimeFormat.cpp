#include "core/QtDateTimeFormat.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <lumo/DateTime.h>
#include "core/QtText.h"

namespace Lumo {

QDateTime ToQDateTime(TDateTime value, Qt::TimeSpec timeSpec) {
  // The library's dates end where Qt's go on; a value past them decodes as day 0.
  if (!(value > EncodeDate(1, 1, 1) - 1 && value < EncodeDate(9999, 12, 31) + 1)) return {};
  int year, month, day, hour, minute, second, ms;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, ms);
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), timeSpec);
}

TDateTime FromQDateTime(const QDateTime& value) {
  // An invalid date-time has an invalid date, which EncodeDate refuses.
  const QDateTime local = value.toLocalTime();
  const QDate date = local.date();
  const QTime time = local.time();
  return ComposeDateTime(EncodeDate(date.year(), date.month(), date.day()),
                         EncodeTime(time.hour(), time.minute(), time.second(), time.msec()));
}

namespace {

// Whether format names the time zone (t, outside quoted text).
bool NamesTimeZone(std::string_view format) {
  bool quoted = false;
  for (char c : format) {
    if (c == '\'')
      quoted = !quoted;
    else if (c == 't' && !quoted)
      return true;
  }
  return false;
}

}  // namespace

std::string FormatQtDateTime(std::string_view format, TDateTime moment) {
  // The fields are written as they stand; only the zone's name needs the local time zone,
  // which Qt (through the C library) looks up on the system at each local date-time made,
  // so that a format without it costs every bar's clock tick no look at the zone.
  const QDateTime shown = ToQDateTime(moment, NamesTimeZone(format) ? Qt::LocalTime : Qt::UTC);
  if (!shown.isValid()) return {};
  return ToStdString(QLocale().toString(shown, ToQString(format)));
}

QString LocaleShortDateFormat() {
  return QLocale().dateFormat(QLocale::ShortFormat);
}

QString LocaleShortTimeFormat() {
  return QLocale().timeFormat(QLocale::ShortFormat);
}

}  // namespace Lumo
