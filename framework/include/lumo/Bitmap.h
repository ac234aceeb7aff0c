#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <lumo/Graphics.h>
#include <lumo/Persistent.h>

namespace Lumo {

// A decoded image, such as a button's glyph. Its stored form is the published binary
// property Data: a 4-byte little-endian length followed by a Windows BMP file.
// Uncompressed images of 1, 4, 8 and 24 bits per pixel are read; 4, 8 and 24 bits
// are written. Drawing leaves out the pixels of the lower-left pixel's colour.
class TBitmap : public TPersistent {
  LUMO_CLASS(TBitmap)

  // At most this many pixels on a side, and this many in all.
  static constexpr int MaxSide = 32767;
  static constexpr std::int64_t MaxPixels = std::int64_t{1} << 24;

  TBitmap() = default;
  // Copies the image and its stored bytes; OnChange is not copied.
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);

  // An image of width × height pixels given row by row from the top left. Its stored
  // form is encoded with 4 bits per pixel when every colour is in the standard
  // 16-colour palette, with 8 when there are at most 256 colours, else with 24.
  // Raises EInvalidGraphic when the sizes are negative or absurd or do not match
  // pixels.size().
  static TBitmap FromPixels(int width, int height, std::vector<TRGB> pixels);

  int Width() const { return width_; }    // 0 when empty
  int Height() const { return height_; }  // 0 when empty
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // The pixel in column x and row y, (0, 0) being the top left; EInvalidOperation
  // outside the image.
  TRGB Pixel(int x, int y) const;
  // All pixels row by row from the top left.
  const std::vector<TRGB>& Pixels() const { return pixels_; }
  // The colour drawing leaves out: that of the lower-left pixel; black when empty.
  TRGB TransparentColor() const;

  // The stored bytes: exactly those last given to SetData, or those encoded by
  // FromPixels; none for a bitmap that never held an image.
  std::vector<std::uint8_t> GetData() const { return data_; }
  // Decodes data and takes it as the image; no bytes at all, or a length of 0, make
  // the bitmap empty. Malformed data raises EInvalidGraphic and leaves the image as
  // it was.
  void SetData(std::span<const std::uint8_t> data);

  // The image in stored form (length and BMP file) with 4, 8 or 24 bits per pixel.
  // With 4 bits the palette is the standard 16 colours; with 8 it is the distinct
  // colours of the image in order of first appearance (from the top left), padded
  // with black to 256 entries. A palette given for 4 or 8 bits is used instead,
  // padded with black to 16 or 256 entries. Raises EInvalidGraphic when a pixel's
  // colour is not in the palette, when there are too many colours, or for another
  // depth. An empty bitmap gives no bytes.
  std::vector<std::uint8_t> EncodeData(int bitsPerPixel, std::span<const TRGB> palette = {}) const;

  // Copies another TBitmap; other sources raise EConvertError.
  void Assign(const TPersistent& source) override;

  // Called after SetData and Assign have changed the bitmap; giving it the bytes or
  // the image it already holds does nothing.
  TNotifyEvent OnChange;

 private:
  static bool DataStored(const TObject& o);
  void Changed();

  int width_ = 0;
  int height_ = 0;
  std::vector<TRGB> pixels_;
  std::vector<std::uint8_t> data_;
};

// The standard 16-colour palette of 4-bit images: black, maroon, green, olive, navy,
// purple, teal, silver, gray, red, lime, yellow, blue, fuchsia, aqua, white.
std::span<const TRGB, 16> StandardPalette16();

}  // namespace Lumo
