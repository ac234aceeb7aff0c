#include "core/LocaleSettings.h"

#include <QTime>
#include <string_view>

namespace Lumo {

namespace {

bool IsAsciiLetter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiPunctuation(QChar c) {
  return c.unicode() > 0x20 && c.unicode() < 0x7F && !IsAsciiLetter(c) && !c.isDigit() &&
         c != u'\'' && c != u'"';
}

// How many times the character at pos repeats from there.
qsizetype RunLength(const QString& format, qsizetype pos) {
  qsizetype end = pos + 1;
  while (end < format.size() && format[end] == format[pos]) ++end;
  return end - pos;
}

// The end of the quoted text that starts at the quote at pos: the index of its closing
// quote, or the format's end. Two quotes in a row stand for one.
qsizetype QuoteEnd(const QString& format, qsizetype pos) {
  qsizetype i = pos + 1;
  while (i < format.size()) {
    if (format[i] == u'\'') {
      if (i + 1 < format.size() && format[i + 1] == u'\'') {
        i += 2;
        continue;
      }
      return i;
    }
    ++i;
  }
  return format.size();
}

// The format without its time zone (t, tt ...), the brackets around it (round or square)
// and one space beside it.
QString WithoutTimeZone(const QString& format) {
  QString out;
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] == u'\'') {
      const qsizetype end = QuoteEnd(format, i);
      out += format.mid(i, end - i + 1);
      i = end;
      continue;
    }
    if (format[i] != u't') {
      out += format[i];
      continue;
    }
    qsizetype end = i + RunLength(format, i);
    if (end < format.size() && ((out.endsWith(u'(') && format[end] == u')') ||
                                (out.endsWith(u'[') && format[end] == u']'))) {
      out.chop(1);
      ++end;
    }
    if (out.endsWith(u' '))
      out.chop(1);
    else if (end < format.size() && format[end] == u' ')
      ++end;
    i = end - 1;
  }
  return out;
}

// The separator between a format's fields: the first ASCII punctuation in the text after
// its first element, or else a space there; 0 when there is neither.
char FieldSeparator(const QString& format) {
  qsizetype i = 0;
  while (i < format.size() && !IsAsciiLetter(format[i])) ++i;
  if (i == format.size()) return 0;
  i += RunLength(format, i);
  bool space = false;
  for (; i < format.size() && !IsAsciiLetter(format[i]); ++i) {
    if (format[i] == u'\'') break;
    if (IsAsciiPunctuation(format[i])) return static_cast<char>(format[i].unicode());
    space = space || format[i] == u' ';
  }
  return space ? ' ' : 0;
}

// Builds a pattern, quoting the literal text that the pattern language would read as
// elements or placeholders.
class TPatternWriter {
 public:
  void Element(std::string_view element) {
    Close();
    out_ += element;
  }
  void Literal(QChar c) {
    const bool quote = c.unicode() >= 0x80 || IsAsciiLetter(c) || c == u'/' || c == u':' ||
                       c == u'"' || c == u'\'';
    if (!quote) {
      Close();
      out_ += static_cast<char>(c.unicode());
      return;
    }
    const char mark = c == u'"' ? '\'' : '"';
    if (open_ != mark) {
      Close();
      out_ += mark;
      open_ = mark;
    }
    out_ += QString(c).toStdString();
  }
  void Literal(const QString& text) {
    // A character outside the first plane comes as two halves, which convert together.
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i].isHighSurrogate() && i + 1 < text.size()) {
        Close();
        const char mark = '"';
        out_ += mark;
        out_ += text.mid(i, 2).toStdString();
        out_ += mark;
        ++i;
      } else {
        Literal(text[i]);
      }
    }
  }
  // Drops one space written last, as the text before an element that moves.
  void DropSpace() {
    if (open_ == 0 && !out_.empty() && out_.back() == ' ') out_.pop_back();
  }
  std::string Take() {
    Close();
    const std::size_t first = out_.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out_.substr(first, out_.find_last_not_of(' ') - first + 1);
  }

 private:
  void Close() {
    if (open_ != 0) out_ += open_;
    open_ = 0;
  }

  std::string out_;
  char open_ = 0;
};

}  // namespace

std::string QtFormatToPattern(const QString& given, char dateSeparator, char timeSeparator) {
  const QString format = WithoutTimeZone(given);
  const bool twelveHour = format.contains(u'h') && (format.contains(u'A') || format.contains(u'a'));
  TPatternWriter out;
  bool hourSeen = false;
  bool moveAmPm = false;   // an AP before the hour goes to the end
  bool skipSpace = false;  // and the space after it with it
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'\'') {
      const qsizetype end = QuoteEnd(format, i);
      out.Literal(end == i + 1 ? QString(u'\'')
                               : format.mid(i + 1, end - i - 1).replace("''", "'"));
      i = end;
      continue;
    }
    if (!IsAsciiLetter(c)) {
      if (skipSpace && c == u' ') {
        skipSpace = false;
        continue;
      }
      skipSpace = false;
      if (dateSeparator != 0 && c == QChar::fromLatin1(dateSeparator))
        out.Element("/");
      else if (timeSeparator != 0 && c == QChar::fromLatin1(timeSeparator))
        out.Element(":");
      else
        out.Literal(c);
      continue;
    }
    skipSpace = false;
    qsizetype count = RunLength(format, i);
    switch (c.unicode()) {
      case u'd':
        out.Element(std::string(std::min<qsizetype>(count, 4), 'd'));
        break;
      case u'M':
        out.Element(std::string(std::min<qsizetype>(count, 4), 'm'));
        break;
      case u'y':
        // As Qt reads a run of them: yyyy, else yy, and a y left over is text.
        count = count >= 4 ? 4 : count >= 2 ? 2 : 1;
        if (count == 1)
          out.Literal(c);
        else
          out.Element(count == 4 ? "yyyy" : "yy");
        break;
      case u'h':
      case u'H':
        out.Element(count == 1 ? "h" : "hh");
        hourSeen = true;
        break;
      case u'm':
        out.Element(count == 1 ? "n" : "nn");
        break;
      case u's':
        out.Element(count == 1 ? "s" : "ss");
        break;
      case u'z':  // milliseconds have no element
        break;
      case u'A':
      case u'a':
        // AP, ap, A or a: the locale's AM or PM text.
        if (i + 1 < format.size() && (format[i + 1] == u'P' || format[i + 1] == u'p')) ++i;
        count = 1;
        if (twelveHour && !hourSeen) {
          out.DropSpace();
          moveAmPm = true;
          skipSpace = true;
        } else {
          out.Element("ampm");
        }
        break;
      default:
        for (qsizetype k = 0; k < count; ++k) out.Literal(c);
        break;
    }
    i += count - 1;
  }
  if (moveAmPm) {
    out.Literal(QChar(u' '));
    out.Element("ampm");
  }
  return out.Take();
}

TFormatSettings LocaleFormatSettings(const QLocale& locale) {
  TFormatSettings settings;
  if (locale.language() == QLocale::C) return settings;
  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
  const QString longTime = locale.timeFormat(QLocale::LongFormat);
  const char dateSeparator = FieldSeparator(shortDate);
  char timeSeparator = FieldSeparator(shortTime);
  if (timeSeparator == 0) timeSeparator = FieldSeparator(longTime);
  if (dateSeparator != 0) settings.DateSeparator = dateSeparator;
  if (timeSeparator != 0) settings.TimeSeparator = timeSeparator;
  auto take = [](std::string value, std::string& into) {
    if (!value.empty()) into = std::move(value);
  };
  take(QtFormatToPattern(shortDate, dateSeparator, 0), settings.ShortDateFormat);
  take(QtFormatToPattern(locale.dateFormat(QLocale::LongFormat), 0, 0), settings.LongDateFormat);
  take(QtFormatToPattern(shortTime, 0, timeSeparator), settings.ShortTimeFormat);
  take(QtFormatToPattern(longTime, 0, timeSeparator), settings.LongTimeFormat);
  // As the locale's own formats write them: their AP writes the texts in capitals.
  take(locale.toString(QTime(9, 0), QStringLiteral("AP")).toStdString(), settings.TimeAMString);
  take(locale.toString(QTime(21, 0), QStringLiteral("AP")).toStdString(), settings.TimePMString);
  for (int i = 0; i < 7; ++i) {
    const int day = i == 0 ? 7 : i;  // Qt counts from Monday, the library from Sunday
    take(locale.dayName(day, QLocale::ShortFormat).toStdString(), settings.ShortDayNames[i]);
    take(locale.dayName(day, QLocale::LongFormat).toStdString(), settings.LongDayNames[i]);
  }
  for (int i = 0; i < 12; ++i) {
    take(locale.monthName(i + 1, QLocale::ShortFormat).toStdString(), settings.ShortMonthNames[i]);
    take(locale.monthName(i + 1, QLocale::LongFormat).toStdString(), settings.LongMonthNames[i]);
  }
  return settings;
}

const TFormatSettings& TLocaleSettings::Current() {
  const QLocale locale;
  if (!made_ || locale != locale_) {
    settings_ = LocaleFormatSettings(locale);
    locale_ = locale;
    made_ = true;
  }
  return settings_;
}

}  // namespace Lumo
