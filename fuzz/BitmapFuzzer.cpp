// TBitmap::SetData on any bytes, as a form's glyph data: an image or EInvalidGraphic, and
// an image it decodes has its pixels and encodes into data that decodes to the same.

#include <cstdint>
#include <cstdlib>
#include <span>

#include <lumo/Bitmap.h>
#include <lumo/Exceptions.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Lumo::TBitmap bitmap;
  try {
    bitmap.SetData(std::span<const std::uint8_t>(data, size));
  } catch (const Lumo::EInvalidGraphic&) {
    return 0;
  }
  if (bitmap.Pixels().size() !=
      static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height()))
    std::abort();
  if (bitmap.Empty()) return 0;
  Lumo::TBitmap copy;
  copy.SetData(bitmap.EncodeData(24));
  if (copy.Width() != bitmap.Width() || copy.Height() != bitmap.Height() ||
      copy.Pixels() != bitmap.Pixels())
    std::abort();
  return 0;
}
