#include "core/LocaleSettings.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string>

namespace Lumo {

namespace {

constexpr std::string_view kFlags = "-_0^#";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the conversion that starts with the '%' at pos ends: the index of its conversion
// character, after flags, a field width and an E or O modifier.
std::size_t ConversionEnd(std::string_view format, std::size_t pos) {
  std::size_t i = pos + 1;
  while (i < format.size() &&
         (kFlags.find(format[i]) != std::string_view::npos || IsDigit(format[i])))
    ++i;
  if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) ++i;
  return i;
}

// Replaces the conversions that stand for several others by those.
std::string Expand(std::string_view format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    const std::size_t end = ConversionEnd(format, i);
    if (end >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    switch (format[end]) {
      case 'D':
        out += "%m/%d/%y";
        break;
      case 'T':
        out += "%H:%M:%S";
        break;
      case 'r':
        out += "%I:%M:%S %p";
        break;
      case 'R':
        out += "%H:%M";
        break;
      case 'F':
        out += "%Y-%m-%d";
        break;
      default:
        out.append(format.substr(i, end - i + 1));
        break;
    }
    i = end;
  }
  return out;
}

// The first single ASCII punctuation or space character that follows a conversion: the
// separator between a format's fields; 0 when there is none.
char FirstSeparator(std::string_view format) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    i = ConversionEnd(format, i);
    if (i + 1 >= format.size()) return 0;
    const char next = format[i + 1];
    const auto byte = static_cast<unsigned char>(next);
    if (byte < 0x80 && next != '%' && next != '"' && next != '\'' && !IsAsciiLetter(next) &&
        !IsDigit(next) && byte >= 0x20)
      return next;
  }
  return 0;
}

// Builds a pattern, quoting the literal characters that the pattern language would read
// as elements or placeholders.
class TPatternWriter {
 public:
  void Element(std::string_view element) {
    Close();
    out_ += element;
  }
  void Literal(char c) {
    const auto byte = static_cast<unsigned char>(c);
    const bool quote =
        byte >= 0x80 || IsAsciiLetter(c) || c == '/' || c == ':' || c == '"' || c == '\'';
    if (!quote) {
      Close();
      out_ += c;
      return;
    }
    const char mark = c == '"' ? '\'' : '"';
    if (open_ != mark) {
      Close();
      out_ += mark;
      open_ = mark;
    }
    out_ += c;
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

// The pattern without its seconds element and the separator before it.
std::string WithoutSeconds(const std::string& pattern) {
  char quote = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if ((c == 's' || c == 'S') && i > 0 && pattern[i - 1] == ':') {
      std::size_t end = i;
      while (end < pattern.size() && (pattern[end] == 's' || pattern[end] == 'S')) ++end;
      return pattern.substr(0, i - 1) + pattern.substr(end);
    }
  }
  return pattern;
}

// The name of the locale that LC_TIME uses, by setlocale's order of the variables.
std::string TimeLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

bool IsCLocale(std::string_view name) {
  return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// text in UTF-8; empty when it cannot be converted from codeset.
std::string ToUtf8(const char* text, const std::string& codeset) {
  std::string in = text != nullptr ? text : "";
  bool ascii = true;
  for (char c : in) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii || codeset == "UTF-8") return in;
  iconv_t cd = iconv_open("UTF-8", codeset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(in.size() * 4, '\0');
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return {};
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::string StrftimeToPattern(std::string_view format, char dateSeparator, char timeSeparator) {
  const std::string expanded = Expand(format);
  const std::string_view text = expanded;
  TPatternWriter out;
  bool twelveHour = false;  // a 12-hour element waits for its am/pm
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '%') {
      if (dateSeparator != 0 && c == dateSeparator)
        out.Element("/");
      else if (timeSeparator != 0 && c == timeSeparator)
        out.Element(":");
      else
        out.Literal(c);
      continue;
    }
    const std::size_t end = ConversionEnd(text, i);
    if (end >= text.size()) break;
    const std::string_view flags = text.substr(i + 1, end - i - 1);
    const bool unpadded =
        flags.find('-') != std::string_view::npos || flags.find('_') != std::string_view::npos;
    i = end;
    switch (text[end]) {
      case 'd':
        out.Element(unpadded ? "d" : "dd");
        break;
      case 'e':
        out.Element("d");
        break;
      case 'm':
        out.Element(unpadded ? "m" : "mm");
        break;
      case 'y':
      case 'g':
        out.Element("yy");
        break;
      case 'Y':
      case 'G':
        out.Element("yyyy");
        break;
      case 'H':
        out.Element(unpadded ? "h" : "hh");
        break;
      case 'k':
        out.Element("h");
        break;
      case 'I':
        out.Element(unpadded ? "h" : "hh");
        twelveHour = true;
        break;
      case 'l':
        out.Element("h");
        twelveHour = true;
        break;
      case 'M':
        out.Element(unpadded ? "n" : "nn");
        break;
      case 'S':
        out.Element(unpadded ? "s" : "ss");
        break;
      case 'p':
      case 'P':
        out.Element("ampm");
        twelveHour = false;
        break;
      case 'b':
      case 'h':
        out.Element("mmm");
        break;
      case 'B':
        out.Element("mmmm");
        break;
      case 'a':
        out.Element("ddd");
        break;
      case 'A':
        out.Element("dddd");
        break;
      case 'n':
      case 't':
        out.Literal(' ');
        break;
      case '%':
        out.Literal('%');
        break;
      default:  // time zones, week numbers and the like have no element
        break;
    }
  }
  if (twelveHour) {
    out.Literal(' ');
    out.Element("ampm");
  }
  return out.Take();
}

TFormatSettings LocaleFormatSettings() {
  TFormatSettings settings;
  const std::string name = TimeLocaleName();
  if (IsCLocale(name)) return settings;
  locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return settings;
  const std::string codeset = nl_langinfo_l(CODESET, locale);
  auto item = [&](nl_item which) { return ToUtf8(nl_langinfo_l(which, locale), codeset); };
  auto take = [&](nl_item which, std::string& into) {
    std::string value = item(which);
    if (!value.empty()) into = std::move(value);
  };

  const std::string dateFormat = Expand(item(D_FMT));
  const std::string timeFormat = Expand(item(T_FMT));
  const char dateSeparator = FirstSeparator(dateFormat);
  const char timeSeparator = FirstSeparator(timeFormat);
  if (dateSeparator != 0) settings.DateSeparator = dateSeparator;
  if (timeSeparator != 0) settings.TimeSeparator = timeSeparator;
  if (std::string pattern = StrftimeToPattern(dateFormat, dateSeparator, 0); !pattern.empty())
    settings.ShortDateFormat = std::move(pattern);
  if (std::string pattern = StrftimeToPattern(timeFormat, 0, timeSeparator); !pattern.empty()) {
    settings.ShortTimeFormat = WithoutSeconds(pattern);
    settings.LongTimeFormat = std::move(pattern);
  }
  take(AM_STR, settings.TimeAMString);
  take(PM_STR, settings.TimePMString);
  for (int i = 0; i < 7; ++i) {
    take(static_cast<nl_item>(ABDAY_1 + i), settings.ShortDayNames[i]);
    take(static_cast<nl_item>(DAY_1 + i), settings.LongDayNames[i]);
  }
  for (int i = 0; i < 12; ++i) {
    take(static_cast<nl_item>(ABMON_1 + i), settings.ShortMonthNames[i]);
    take(static_cast<nl_item>(MON_1 + i), settings.LongMonthNames[i]);
  }
  freelocale(locale);
  return settings;
}

}  // namespace Lumo
