#include <lumo/SysUtils.h>

#include <cstdint>
#include <string>

#include <lumo/Exceptions.h>

namespace Lumo {

namespace {

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

std::string IntToStr(std::int64_t value) {
  return std::to_string(value);
}

std::int32_t StrToInt(std::string_view text) {
  auto fail = [text]() -> EConvertError {
    return EConvertError(std::string("'").append(text).append("' is not a valid integer value"));
  };
  std::size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) throw fail();
  bool negative = text[pos] == '-';
  if (text[pos] == '-' || text[pos] == '+') ++pos;
  bool hex = pos < text.size() && text[pos] == '$';
  if (hex) ++pos;
  if (pos == text.size()) throw fail();

  // The magnitude, which never exceeds 2^32 - 1, so that a value out of range is caught
  // at the digit that makes it so.
  const unsigned base = hex ? 16 : 10;
  const std::uint64_t limit = hex ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
  std::uint64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    int digit = HexDigit(text[pos]);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) throw fail();
    magnitude = magnitude * base + static_cast<unsigned>(digit);
    if (magnitude > limit) throw fail();
  }
  // Hexadecimal uses all 32 bits and is read as signed; the sign then applies to that
  // value, in 32-bit arithmetic that wraps.
  auto bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

}  // namespace Lumo
