// FormatDateTime on any pattern and any regional formats: a NUL byte ends the pattern,
// and what follows stands for every format of the settings that a pattern expands.
// Whatever the value, the result is cut to 255 characters.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include <lumo/DateTime.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view pattern = input.substr(0, nul);
  Lumo::TFormatSettings settings;
  if (nul != std::string_view::npos) {
    const std::string formats(input.substr(nul + 1));
    settings.ShortDateFormat = settings.LongDateFormat = formats;
    settings.ShortTimeFormat = settings.LongTimeFormat = formats;
  }
  static const Lumo::TDateTime kValues[] = {
      Lumo::EncodeDate(1995, 10, 25) + Lumo::EncodeTime(13, 4, 38, 123),
      Lumo::EncodeDate(2000, 2, 29),
      Lumo::EncodeDate(1, 1, 1) + Lumo::EncodeTime(0, 0, 0, 1),
      Lumo::EncodeDate(9999, 12, 31) + Lumo::EncodeTime(23, 59, 59, 999),
      -1.25,
      1e300,
      std::numeric_limits<double>::quiet_NaN(),
  };
  for (Lumo::TDateTime value : kValues)
    if (Lumo::FormatDateTime(pattern, value, settings).size() > 255) std::abort();
  return 0;
}
