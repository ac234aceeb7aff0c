/*
 * Turns stored bitmap data, a 4-byte length followed by a BMP file, into RGB pixels and back. A
 * bitmap holds the pixels, top row first, beside the bytes they were decoded from or encoded to,
 * and the two change together. SetData decodes into a separate result before it touches the
 * object, while FromPixels takes pixels and has EncodeData make the bytes. SetData and Assign
 * report through OnChange, and not when the new content equals the old.
 */
#include <lumo/Bitmap.h>

#include <algorithm>
#include <string>
#include <utility>

#include <lumo/Exceptions.h>

namespace Lumo {

namespace {

// EncodeData writes these as the palette of a 4-bit image when it is given none, and a pixel's
// index is its colour's place here.
constexpr TRGB kStandard16[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                  {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

constexpr std::size_t kLengthSize = 4;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

[[noreturn]] void Fail(const std::string& why) {
  throw EInvalidGraphic("Invalid bitmap data: " + why);
}

// Low byte first, whatever the machine's own order: the bytes 34 12 (hex) give 0x1234. Indexing a
// span is not checked, so callers first make sure that the bytes are there.
std::uint32_t U16(std::span<const std::uint8_t> d, std::size_t at) {
  return std::uint32_t{d[at]} | std::uint32_t{d[at + 1]} << 8;
}
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) {
  return U16(d, at) | U16(d, at + 2) << 16;
}
std::int32_t I32(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::int32_t>(U32(d, at));
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Bytes per row: rows are padded to a multiple of 4 bytes.
std::uint64_t RowStride(std::uint64_t width, std::uint64_t bitsPerPixel) {
  // Three pixels of 24 bits are 72 bits: (72 + 31) / 32 is 3 words, so 12 bytes, of which 3 are
  // padding.
  return (width * bitsPerPixel + 31) / 32 * 4;
}

// What is wrong with an image of this size, or nothing.
std::string SizeProblem(std::int64_t width, std::int64_t height) {
  // Zero passes here, because callers treat it differently: DecodeBmp refuses an empty image and
  // FromPixels returns an empty bitmap.
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width < 0 || height < 0) return "the size " + size + " is negative";
  if (width > TBitmap::MaxSide || height > TBitmap::MaxSide || width * height > TBitmap::MaxPixels)
    return "the size " + size + " is larger than a bitmap may be";
  return {};
}

// Left at its defaults it describes the empty bitmap, which is what SetData stores when there is
// no image to decode.
struct TDecoded {
  int Width = 0;
  int Height = 0;
  std::vector<TRGB> Pixels;
};

// Decodes a BMP file (without the length in front of it).
TDecoded DecodeBmp(std::span<const std::uint8_t> file) {
  const std::uint64_t size = file.size();
  // This one check covers the fixed offsets read below, the last of which ends at byte 50 of the
  // required 54.
  if (size < kFileHeaderSize + kInfoHeaderSize)
    Fail("the file holds " + std::to_string(size) + " bytes, too few for its headers");
  if (file[0] != 'B' || file[1] != 'M') Fail("the file does not start with \"BM\"");
  const std::uint64_t pixelOffset = U32(file, 10);
  const std::uint64_t infoSize = U32(file, 14);
  // A longer header is accepted: its first 40 bytes are read as usual and the palette is looked
  // for after its full length.
  if (infoSize < kInfoHeaderSize)
    Fail("the information header of " + std::to_string(infoSize) +
         " bytes is not a BITMAPINFOHEADER");
  if (kFileHeaderSize + infoSize > size) Fail("the information header runs past the end");
  const std::int64_t width = I32(file, 18);
  const std::int64_t rawHeight = I32(file, 22);
  const std::uint32_t planes = U16(file, 26);
  const std::uint32_t bpp = U16(file, 28);
  const std::uint32_t compression = U32(file, 30);
  const std::uint64_t colorsUsed = U32(file, 46);

  if (planes != 1) Fail(std::to_string(planes) + " colour planes; only 1 is supported");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)
    Fail(std::to_string(bpp) + " bits per pixel; only 1, 4, 8 and 24 are supported");
  if (compression != 0)
    Fail("compression " + std::to_string(compression) + "; only uncompressed images are supported");
  // A negative height marks rows stored from the top down. It is negated in 64 bits, since the
  // lowest 32-bit value has no positive counterpart in 32.
  const bool topDown = rawHeight < 0;
  const std::int64_t height = topDown ? -rawHeight : rawHeight;
  if (width == 0 || height == 0)
    Fail("the size " + std::to_string(width) + " x " + std::to_string(height) + " is empty");
  if (const std::string problem = SizeProblem(width, height); !problem.empty()) Fail(problem);

  std::vector<TRGB> palette;
  const std::uint64_t paletteStart = kFileHeaderSize + infoSize;
  std::uint64_t paletteEnd = paletteStart;
  if (bpp <= 8) {
    const std::uint64_t maxColors = std::uint64_t{1} << bpp;
    // A count of 0 stands for the full palette, 16 colours at 4 bits per pixel. A smaller count is
    // allowed, so indexes must be checked later.
    const std::uint64_t count = colorsUsed == 0 ? maxColors : colorsUsed;
    if (count > maxColors)
      Fail("a palette of " + std::to_string(count) + " colours for " + std::to_string(bpp) +
           " bits per pixel");
    paletteEnd = paletteStart + count * 4;
    if (paletteEnd > size) Fail("the palette runs past the end");
    palette.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::size_t at = paletteStart + i * 4;  // entries are blue, green, red, 0
      palette.push_back(TRGB{file[at + 2], file[at + 1], file[at]});
    }
  }
  // A gap between the palette and the rows is fine, an overlap is not. Without a palette,
  // paletteEnd is simply the end of the headers.
  if (pixelOffset < paletteEnd) Fail("the pixel rows start inside the headers");
  const std::uint64_t stride = RowStride(width, bpp);
  // The offset is compared first because the subtraction is unsigned and would wrap round if the
  // offset were past the end.
  if (pixelOffset > size || stride * height > size - pixelOffset)
    Fail("the pixel rows run past the end");

  TDecoded out;
  out.Width = static_cast<int>(width);
  out.Height = static_cast<int>(height);
  out.Pixels.resize(width * height);
  for (std::int64_t row = 0; row < height; ++row) {
    // Rows normally come bottom first: with a height of 3, stored row 0 becomes y = 2. The result
    // is top row first either way.
    const std::int64_t y = topDown ? row : height - 1 - row;
    const std::uint8_t* src = file.data() + pixelOffset + row * stride;
    TRGB* dst = out.Pixels.data() + y * width;
    for (std::int64_t x = 0; x < width; ++x) {
      if (bpp == 24) {
        dst[x] = TRGB{src[x * 3 + 2], src[x * 3 + 1], src[x * 3]};
        continue;
      }
      std::uint32_t index;
      if (bpp == 8) {
        index = src[x];
      } else {
        const std::int64_t perByte = 8 / bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0; at 1 bit, x = 0 shifts by 7. The mask then drops the neighbours to the left.
        const unsigned shift = static_cast<unsigned>(8 - bpp * (x % perByte + 1));
        index = (src[x / perByte] >> shift) & ((1u << bpp) - 1);
      }
      // A palette of 3 colours at 4 bits still lets a pixel say 15, which would read past the
      // vector.
      if (index >= palette.size())
        Fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") uses colour " +
             std::to_string(index) + " of a palette of " + std::to_string(palette.size()));
      dst[x] = palette[index];
    }
  }
  return out;
}

}  // namespace

std::span<const TRGB, 16> StandardPalette16() {
  return std::span<const TRGB, 16>(kStandard16);
}

const TClassInfo& TBitmap::StaticClass() {
  static const TPropInfo props[] = {
      Prop::Bytes<&TBitmap::GetData, &TBitmap::SetData>("Data", {.Stored = &TBitmap::DataStored}),
  };
  static const TClassInfo info{"TBitmap", &TPersistent::StaticClass(), props};
  return info;
}

// OnChange is not copied, so a copy does not report its changes to the original's handler.
TBitmap::TBitmap(const TBitmap& other)
    : TPersistent(),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      data_(other.data_) {}

// Going through Assign keeps this object's own OnChange and calls it if the content differs.
TBitmap& TBitmap::operator=(const TBitmap& other) {
  Assign(other);
  return *this;
}

// Picks the smallest of the three depths EncodeData offers that holds the colours: 4 bits if they
// are all standard ones, 8 for up to 256 different ones, else 24. Two colours of which one is not
// standard therefore take 8 bits. The size is checked before the casts, which would turn a
// negative side into a huge number.
TBitmap TBitmap::FromPixels(int width, int height, std::vector<TRGB> pixels) {
  if (const std::string problem = SizeProblem(width, height); !problem.empty())
    throw EInvalidGraphic("Cannot make a bitmap: " + problem);
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw EInvalidGraphic("Cannot make a bitmap: " + std::to_string(pixels.size()) +
                          " pixels for a " + std::to_string(width) + " x " +
                          std::to_string(height) + " image");
  TBitmap bitmap;
  if (width == 0 || height == 0) return bitmap;
  bitmap.width_ = width;
  bitmap.height_ = height;
  bitmap.pixels_ = std::move(pixels);

  const auto& p = bitmap.pixels_;
  const bool standard = std::all_of(p.begin(), p.end(), [](const TRGB& c) {
    return std::find(std::begin(kStandard16), std::end(kStandard16), c) != std::end(kStandard16);
  });
  int bits = 24;
  if (standard) {
    bits = 4;
  } else {
    std::vector<TRGB> distinct;
    for (const TRGB& c : p) {
      if (std::find(distinct.begin(), distinct.end(), c) != distinct.end()) continue;
      distinct.push_back(c);
      // The 257th colour settles it, so the search through distinct never grows longer than that.
      if (distinct.size() > 256) break;
    }
    if (distinct.size() <= 256) bits = 8;
  }
  bitmap.data_ = bitmap.EncodeData(bits);
  return bitmap;
}

TRGB TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw EInvalidOperation("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") lies outside the " + std::to_string(width_) + " x " +
                            std::to_string(height_) + " bitmap");
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

// The bottom left pixel gives the transparent colour; an empty bitmap has no such pixel and gives
// a default TRGB.
TRGB TBitmap::TransparentColor() const {
  return Empty() ? TRGB{} : Pixel(0, height_ - 1);
}

// The stored length must match the bytes that follow exactly. Any failure throws before the fields
// are assigned, so the bitmap keeps its old content. Empty data clears it.
void TBitmap::SetData(std::span<const std::uint8_t> data) {
  if (std::equal(data.begin(), data.end(), data_.begin(), data_.end())) return;
  TDecoded decoded;
  if (!data.empty()) {
    if (data.size() < kLengthSize)
      Fail("it holds " + std::to_string(data.size()) + " bytes, too few for its length");
    const std::uint64_t length = U32(data, 0);
    const std::uint64_t available = data.size() - kLengthSize;
    if (length > available)
      Fail("its length says " + std::to_string(length) + " bytes but only " +
           std::to_string(available) + " follow");
    if (length < available)
      Fail("its length says " + std::to_string(length) + " bytes but " + std::to_string(available) +
           " follow");
    // A length of 0 with nothing after it is valid too: the image is empty, yet its four bytes are
    // kept in data_.
    if (length > 0) decoded = DecodeBmp(data.subspan(kLengthSize));
  }
  width_ = decoded.Width;
  height_ = decoded.Height;
  pixels_ = std::move(decoded.Pixels);
  // The bytes are kept as they came, not encoded afresh, so a 1-bit image, which EncodeData cannot
  // write, keeps its form.
  data_.assign(data.begin(), data.end());
  Changed();
}

// Returns the bytes in the form SetData reads and leaves the bitmap itself alone. A given palette
// must contain every colour in use, or the call throws; without one, 8-bit colours are collected
// in order of first appearance. An empty bitmap gives no bytes, not even a length.
std::vector<std::uint8_t> TBitmap::EncodeData(int bitsPerPixel,
                                              std::span<const TRGB> palette) const {
  if (bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
    throw EInvalidGraphic("Cannot encode a bitmap with " + std::to_string(bitsPerPixel) +
                          " bits per pixel; 4, 8 or 24 are possible");
  if (Empty()) return {};

  std::vector<TRGB> colors;
  if (bitsPerPixel != 24) {
    const std::size_t entries = std::size_t{1} << bitsPerPixel;
    if (!palette.empty()) {
      if (palette.size() > entries)
        throw EInvalidGraphic("A palette of " + std::to_string(palette.size()) +
                              " colours does not fit " + std::to_string(bitsPerPixel) +
                              " bits per pixel");
      colors.assign(palette.begin(), palette.end());
    } else if (bitsPerPixel == 4) {
      colors.assign(std::begin(kStandard16), std::end(kStandard16));
    } else {
      for (const TRGB& c : pixels_) {
        if (std::find(colors.begin(), colors.end(), c) != colors.end()) continue;
        if (colors.size() == entries)
          throw EInvalidGraphic("The bitmap has more than 256 colours; it needs 24 bits per pixel");
        colors.push_back(c);
      }
    }
    // The palette is filled up to 16 or 256 entries, because the header's colour count is written
    // as 0, meaning a full one.
    colors.resize(entries, TRGB{});
  } else if (!palette.empty()) {
    throw EInvalidGraphic("A 24-bit bitmap has no palette");
  }

  const std::uint64_t stride = RowStride(width_, bitsPerPixel);
  const std::uint64_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + colors.size() * 4;
  // For 3 x 2 pixels at 4 bits, the rows start at 54 + 16 * 4 = 118 and take 4 bytes each, so the
  // file has 126 bytes and the result 130.
  const std::uint64_t fileSize = pixelOffset + stride * height_;

  std::vector<std::uint8_t> out;
  out.reserve(kLengthSize + fileSize);
  // This length leaves out its own four bytes, as SetData expects; the same number appears again
  // inside the file header.
  Put32(out, static_cast<std::uint32_t>(fileSize));
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(fileSize));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(pixelOffset));
  // BITMAPINFOHEADER: bottom-up rows, uncompressed, the whole palette in use.
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(width_));
  Put32(out, static_cast<std::uint32_t>(height_));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(stride * height_));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  for (const TRGB& c : colors) {
    out.push_back(c.B);
    out.push_back(c.G);
    out.push_back(c.R);
    out.push_back(0);
  }

  // Bottom row first, to agree with the positive height in the header.
  for (int y = height_ - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    const TRGB* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
    if (bitsPerPixel == 24) {
      for (int x = 0; x < width_; ++x) {
        out.push_back(row[x].B);
        out.push_back(row[x].G);
        out.push_back(row[x].R);
      }
    } else {
      // The row is zeroed at its full width first, because 4-bit pixels are merged into their byte
      // with OR.
      out.resize(rowStart + stride, 0);
      for (int x = 0; x < width_; ++x) {
        // The first match wins, so a colour listed twice in the palette gets the lower index.
        const auto found = std::find(colors.begin(), colors.end(), row[x]);
        if (found == colors.end())
          throw EInvalidGraphic("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") has the colour RGB(" + std::to_string(row[x].R) + ", " +
                                std::to_string(row[x].G) + ", " + std::to_string(row[x].B) +
                                "), which is not in the palette");
        const auto index = static_cast<std::uint8_t>(found - colors.begin());
        // At 4 bits two pixels share a byte, the left one in the high half: indexes 9 and 12 make
        // 0x9C.
        if (bitsPerPixel == 8)
          out[rowStart + x] = index;
        else
          out[rowStart + x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
      }
    }
    // Pads 24-bit rows; the others have their full length already.
    out.resize(rowStart + stride, 0);
  }
  return out;
}

// Another class of source is left to the base class.
void TBitmap::Assign(const TPersistent& source) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
  if (bitmap == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (bitmap == this) return;
  // The bytes count as well as the pixels: the same picture stored at another depth is a change.
  if (width_ == bitmap->width_ && height_ == bitmap->height_ && pixels_ == bitmap->pixels_ &&
      data_ == bitmap->data_)
    return;
  width_ = bitmap->width_;
  height_ = bitmap->height_;
  pixels_ = bitmap->pixels_;
  data_ = bitmap->data_;
  Changed();
}

// The cast is unchecked, so o must be a TBitmap, as it is for the Data property that names this
// function.
bool TBitmap::DataStored(const TObject& o) {
  return !static_cast<const TBitmap&>(o).data_.empty();
}

// Called after the fields are set, so a handler sees the new content.
void TBitmap::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace Lumo
