#pragma once

// Qt's date-time format language for the clock panels, on QtCore alone, so that every Qt
// face (Widgets, and one under a QGuiApplication) writes the clock with the same code.

#include <QDateTime>
#include <QString>
#include <string>
#include <string_view>

#include <lumo/Types.h>

namespace Lumo {

// The moment a library date-time stands for, as a local time (or as timeSpec says): its day
// and its time of day to the millisecond. Invalid for a value outside the library's dates
// (before 1 January 0001 or after 31 December 9999, or not a number).
QDateTime ToQDateTime(TDateTime value, Qt::TimeSpec timeSpec = Qt::LocalTime);
// The library's date-time of a Qt one, read as a local time; an invalid one, or one
// outside the library's dates, raises EConvertError.
TDateTime FromQDateTime(const QDateTime& value);

// What QLocale().toString(moment, format) writes: moment in Qt's date-time format language
// (d..dddd, M..MMMM, yy, yyyy, h, hh, H, HH, m, mm, s, ss, z, zzz, AP, ap, A, a, t and
// quoted text, as QDateTime::toString documents it), with the names, the am and pm texts
// and the digits of the program's default locale. format is UTF-8, as is the result; an
// invalid moment writes nothing. The Qt faces install it as the clock panels'
// TClockFormatter (<lumo/Panopt.h>).
std::string FormatQtDateTime(std::string_view format, TDateTime moment);

// The short date and time formats of the program's default locale in Qt's format
// language, which the Qt faces' clock panels start with.
QString LocaleShortDateFormat();
QString LocaleShortTimeFormat();

}  // namespace Lumo
