#pragma once

#include <lumo/Standard.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumo {

// Decimal text, with a leading minus sign when negative.
std::string IntToStr(std::int64_t value);

// Text to a 32-bit signed integer: leading blanks skipped, an optional sign, then
// decimal digits or "$" and hexadecimal digits; the whole rest must be consumed.
// Otherwise EConvertError "'TEXT' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

}  // namespace Lumo
