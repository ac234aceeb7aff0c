// StrToInt on any text: a 32-bit value or EConvertError, and a value it gives reads back
// the same from its decimal text.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <lumo/Exceptions.h>
#include <lumo/SysUtils.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::int32_t value = 0;
  try {
    value = Lumo::StrToInt(text);
  } catch (const Lumo::EConvertError&) {
    return 0;
  }
  if (Lumo::StrToInt(Lumo::IntToStr(value)) != value) std::abort();
  return 0;
}
