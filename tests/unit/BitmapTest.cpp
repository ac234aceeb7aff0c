/*
 * Checks the bitmap class from its stored bytes to its pixels and back. Stored data is a four-byte
 * length followed by a BMP file, and most decoding tests build such data by hand with TBmpSpec,
 * spoil or vary it, and compare the decoded rows. The encoding tests go the other way: they start
 * from pixels, check the written bytes, and often decode them again. The last tests cover the
 * change event, which must fire when the image changes and stay silent when it does not or when
 * new data is refused.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <lumo/Bitmap.h>
#include <lumo/Exceptions.h>

using namespace Lumo;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr TRGB kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255};
constexpr TRGB kOlive{128, 128, 0}, kGreen{0, 128, 0}, kSilver{192, 192, 192};

// Offsets of header fields in stored bytes (after the 4-byte length).
constexpr std::size_t kFileSize = 4 + 2, kReserved = 4 + 6, kOffBits = 4 + 10, kInfoSize = 4 + 14,
                      kWidth = 4 + 18, kHeight = 4 + 22, kPlanes = 4 + 26, kBpp = 4 + 28,
                      kCompression = 4 + 30, kClrUsed = 4 + 46, kPalette = 4 + 54;

// The lowest byte comes first. The top byte is widened before its shift, because 0x80 or more
// moved up by 24 bits does not fit a signed int; the other three do.
std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}
// Lowest byte first: 0xDEADBEEF is stored as EF BE AD DE.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Just the low 16 bits of the value are stored.
void Set16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Append32(Bytes& b, std::uint32_t v) {
  b.resize(b.size() + 4);
  Set32(b, b.size() - 4, v);
}
// Cuts or extends stored bytes to n and writes the matching length in front.
void Resize(Bytes& b, std::size_t n) {
  b.resize(n);
  // n includes the four length bytes, so it must be at least 4. Resize(b, 34) leaves 30 bytes
  // behind the length and writes 30 into it.
  Set32(b, 0, static_cast<std::uint32_t>(n - 4));
}

// A hand-made BMP file in stored form. Rows are given in file order (the bottom row
// first unless the height is negative) without their padding.
struct TBmpSpec {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::uint16_t Bpp = 8;
  std::vector<TRGB> Palette;
  // Written as given and not derived from Palette, so a spec has to set both to match.
  std::uint32_t ClrUsed = 0;
  std::vector<Bytes> Rows;
  std::uint32_t InfoSize = 40;
  std::uint8_t PadByte = 0;

  // Writes the parts in file order and goes back for the three values that depend on what follows:
  // the offset of the rows, the file size and the length in front. Nothing is validated, so a spec
  // can describe an image that the decoder refuses.
  Bytes Build() const {
    Bytes b(4 + 14, 0);
    b[4] = 'B';
    b[5] = 'M';
    Append32(b, InfoSize);
    // The cast keeps the bits of a negative number: a height of -2 is stored as 0xFFFFFFFE.
    Append32(b, static_cast<std::uint32_t>(Width));
    Append32(b, static_cast<std::uint32_t>(Height));
    b.push_back(1);  // planes
    b.push_back(0);
    b.push_back(static_cast<std::uint8_t>(Bpp));
    b.push_back(0);
    for (int i = 0; i < 4; ++i) Append32(b, 0);  // compression, image size, resolution
    Append32(b, ClrUsed);
    Append32(b, 0);
    // Forty bytes of the information header are written by now. A larger InfoSize adds zeros, 84
    // of them for 124; a smaller one would cut fields off.
    b.resize(4 + 14 + InfoSize, 0);
    for (const TRGB& c : Palette) {
      b.insert(b.end(), {c.B, c.G, c.R, 0});
    }
    // Offsets in the file count from the "B", so the length's four bytes are taken off. Three
    // palette entries give 14 + 40 + 12 = 66.
    Set32(b, kOffBits, static_cast<std::uint32_t>(b.size() - 4));
    // Each row is copied, so the padding stays out of the spec and it can be built again.
    for (Bytes row : Rows) {
      while (row.size() % 4 != 0) row.push_back(PadByte);
      b.insert(b.end(), row.begin(), row.end());
    }
    // The length and the file size are the same number, as both leave out the length itself. For
    // the 3 × 2 image below it is 66 + 2 × 4 = 74.
    Set32(b, 0, static_cast<std::uint32_t>(b.size() - 4));
    Set32(b, kFileSize, static_cast<std::uint32_t>(b.size() - 4));
    return b;
  }
};

// A 3 × 2 image of 8 bits with a palette of three colours, bottom-up.
TBmpSpec EightBitSpec() {
  TBmpSpec s;
  s.Width = 3;
  s.Height = 2;
  s.Bpp = 8;
  s.Palette = {kRed, kGreen, kBlue};
  s.ClrUsed = 3;
  // The numbers are palette indices: the bottom row is blue, green, red and the top row red, red,
  // green. No row reads the same in the other's place, so a flipped image is noticed.
  s.Rows = {{2, 1, 0}, {0, 0, 1}};  // bottom row, then top row
  return s;
}

// Row 0 is the top row of the image, whatever the order in the file.
std::vector<TRGB> Row(const TBitmap& b, int y) {
  std::vector<TRGB> row;
  for (int x = 0; x < b.Width(); ++x) row.push_back(b.Pixel(x, y));
  return row;
}

TBitmap Decode(const Bytes& data) {
  TBitmap b;
  b.SetData(data);
  return b;
}

// Stands at the receiving end of OnChange and counts the calls.
class TChangeCounter : public TObject {
 public:
  void Changed(TObject*) { ++count; }
  int count = 0;
};

}  // namespace

TEST(BitmapDecode, ReadsOneBitImagesMostSignificantBitFirst) {
  TBmpSpec s;
  s.Width = 10;  // two bytes a row, padded to four
  s.Height = 2;
  s.Bpp = 1;
  s.Palette = {kBlue, kRed};
  // A set bit picks entry 1, red. Columns 0 to 7 come from the first byte, and columns 8 and 9
  // from the top two bits of the second, so 0b01000000 makes column 9 alone red.
  s.Rows = {{0b10101010, 0b10000000}, {0b00000000, 0b01000000}};
  const TBitmap b = Decode(s.Build());
  ASSERT_EQ(b.Width(), 10);
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(Row(b, 1),
            (std::vector<TRGB>{kRed, kBlue, kRed, kBlue, kRed, kBlue, kRed, kBlue, kRed, kBlue}));
  EXPECT_EQ(Row(b, 0), (std::vector<TRGB>{kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue,
                                          kBlue, kRed}));
}

TEST(BitmapDecode, ReadsFourBitImagesHighNibbleFirst) {
  TBmpSpec s;
  s.Width = 3;
  s.Height = 2;
  s.Bpp = 4;
  s.Palette.assign(StandardPalette16().begin(), StandardPalette16().end());
  // The bottom row holds the indices 9, 12 and 15, the top row 0, 1 and 2. With an odd width the
  // low half of the last byte belongs to no pixel.
  s.Rows = {{0x9C, 0xF0}, {0x01, 0x20}};
  const TBitmap b = Decode(s.Build());
  EXPECT_EQ(Row(b, 0), (std::vector<TRGB>{kBlack, {128, 0, 0}, kGreen}));
  EXPECT_EQ(Row(b, 1), (std::vector<TRGB>{kRed, kBlue, kWhite}));
}

TEST(BitmapDecode, ReadsEightBitImagesBottomUp) {
  const TBitmap b = Decode(EightBitSpec().Build());
  EXPECT_EQ(Row(b, 0), (std::vector<TRGB>{kRed, kRed, kGreen}));
  EXPECT_EQ(Row(b, 1), (std::vector<TRGB>{kBlue, kGreen, kRed}));
  EXPECT_EQ(b.TransparentColor(), kBlue);  // the lower-left pixel
  EXPECT_EQ(b.Pixels().size(), 6u);
}

TEST(BitmapDecode, ReadsNegativeHeightsTopDown) {
  TBmpSpec s = EightBitSpec();
  // The same bytes now start with the top row. The height is still reported as 2, and the
  // lower-left pixel comes from the row stored last, whose first index is 0, red.
  s.Height = -2;
  const TBitmap b = Decode(s.Build());
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(Row(b, 0), (std::vector<TRGB>{kBlue, kGreen, kRed}));
  EXPECT_EQ(b.TransparentColor(), kRed);
}

TEST(BitmapDecode, ReadsTwentyFourBitImagesAsBlueGreenRed) {
  TBmpSpec s;
  s.Width = 2;
  s.Height = 2;
  s.Bpp = 24;
  s.PadByte = 0xEE;  // padding is ignored
  // Six bytes a row are padded to eight. The first three, 1, 2, 3, are blue, green and red, hence
  // the pixel (3, 2, 1).
  s.Rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
  const TBitmap b = Decode(s.Build());
  EXPECT_EQ(Row(b, 1), (std::vector<TRGB>{{3, 2, 1}, {6, 5, 4}}));
  EXPECT_EQ(Row(b, 0), (std::vector<TRGB>{{9, 8, 7}, {12, 11, 10}}));
}

TEST(BitmapDecode, SkipsALargerInformationHeaderAndAnUnusedPalette) {
  TBmpSpec s;
  s.Width = 1;
  s.Height = 1;
  s.Bpp = 24;
  // The rows start at 14 + 124 + 8 = 146 in the file. A decoder that assumed a header of 40 bytes,
  // or no palette at this depth, would read the wrong place.
  s.InfoSize = 124;
  s.Palette = {kRed, kGreen};
  s.ClrUsed = 2;
  s.Rows = {{30, 20, 10}};
  EXPECT_EQ(Decode(s.Build()).Pixel(0, 0), (TRGB{10, 20, 30}));
}

// The bytes are kept as they came and not encoded anew from the pixels; otherwise the zeroed size
// and the odd reserved field would be lost.
TEST(BitmapData, GivesBackExactlyTheBytesItWasGiven) {
  Bytes data = EightBitSpec().Build();
  Set32(data, kFileSize, 0);  // fields the decoder does not need survive unchanged
  Set32(data, kReserved, 0xDEADBEEF);
  TBitmap b;
  b.SetData(data);
  EXPECT_EQ(b.GetData(), data);
  const TPropInfo* prop = TBitmap::StaticClass().FindProperty("Data");
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->GetBytes(b), data);

  TBitmap c;
  // The same round trip through the published property.
  prop->SetBytes(c, prop->GetBytes(b));
  EXPECT_EQ(c.GetData(), data);
  EXPECT_EQ(c.Pixels(), b.Pixels());
}

TEST(BitmapData, PublishesOnlyDataStoredWhenThereIsAnImage) {
  const auto& props = TBitmap::StaticClass().Properties();
  ASSERT_EQ(props.size(), 1u);
  EXPECT_EQ(props[0]->Name, "Data");
  EXPECT_EQ(props[0]->Kind, TTypeKind::Binary);
  TBitmap b;
  EXPECT_FALSE(props[0]->IsStored(b));
  b.SetData(EightBitSpec().Build());
  EXPECT_TRUE(props[0]->IsStored(b));
  EXPECT_EQ(b.ClassName(), "TBitmap");
}

TEST(BitmapData, NoBytesOrAZeroLengthMakeTheBitmapEmpty) {
  TBitmap b;
  b.SetData(EightBitSpec().Build());
  b.SetData(Bytes{});
  EXPECT_TRUE(b.Empty());
  EXPECT_TRUE(b.GetData().empty());

  b.SetData(EightBitSpec().Build());
  // Both forms mean no image, but they stay distinct: four zero bytes are given back as four zero
  // bytes, not as nothing.
  b.SetData(Bytes{0, 0, 0, 0});
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.GetData(), (Bytes{0, 0, 0, 0}));
}

TEST(BitmapData, AnEmptyBitmapHasNoPixels) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.TransparentColor(), TRGB{});
  // Encoding nothing gives no bytes and raises no error, whereas asking for a pixel does raise.
  EXPECT_TRUE(b.EncodeData(4).empty());
  EXPECT_THROW(b.Pixel(0, 0), EInvalidOperation);
}

TEST(BitmapData, PixelOutsideTheImageRaises) {
  const TBitmap b = Decode(EightBitSpec().Build());
  // The image is 3 × 2, so 3 and 2 are the first column and row outside it.
  EXPECT_THROW(b.Pixel(3, 0), EInvalidOperation);
  EXPECT_THROW(b.Pixel(0, 2), EInvalidOperation);
  EXPECT_THROW(b.Pixel(-1, 0), EInvalidOperation);
}

// Each row damages a good image in one way and names a piece of the message that must come back,
// so that the intended check fails and not some other one. Whatever the damage, the bitmap must
// still hold the image it had before.
TEST(BitmapData, MalformedDataRaisesAndKeepsTheOldImage) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"shorter than its length",
       [](Bytes& b) {
         // Three bytes cannot even hold the length.
         b = {1, 0, 0};
       },
       "too few for its length"},
      {"length past the end", [](Bytes& b) { Set32(b, 0, Get32(b, 0) + 1); }, "only"},
      {"bytes after the image", [](Bytes& b) { Set32(b, 0, Get32(b, 0) - 1); }, "follow"},
      {"headers cut off", [](Bytes& b) { Resize(b, 4 + 30); }, "too few for its headers"},
      {"wrong magic", [](Bytes& b) { b[4] = 'X'; }, "\"BM\""},
      {"core header", [](Bytes& b) { Set32(b, kInfoSize, 12); }, "BITMAPINFOHEADER"},
      {"header past the end", [](Bytes& b) { Set32(b, kInfoSize, 4000); }, "runs past the end"},
      {"16 bits", [](Bytes& b) { Set16(b, kBpp, 16); }, "16 bits per pixel"},
      {"32 bits", [](Bytes& b) { Set16(b, kBpp, 32); }, "32 bits per pixel"},
      {"0 bits", [](Bytes& b) { Set16(b, kBpp, 0); }, "0 bits per pixel"},
      {"run-length compressed", [](Bytes& b) { Set32(b, kCompression, 1); }, "compression 1"},
      {"two planes", [](Bytes& b) { Set16(b, kPlanes, 2); }, "planes"},
      {"zero width", [](Bytes& b) { Set32(b, kWidth, 0); }, "empty"},
      {"zero height", [](Bytes& b) { Set32(b, kHeight, 0); }, "empty"},
      {"negative width", [](Bytes& b) { Set32(b, kWidth, static_cast<std::uint32_t>(-3)); },
       "negative"},
      {"most negative height", [](Bytes& b) { Set32(b, kHeight, 0x80000000u); }, "larger"},
      {"absurd width", [](Bytes& b) { Set32(b, kWidth, 40000); }, "larger"},
      {"absurd area",
       [](Bytes& b) {
         // Together these ask for 400 million pixels from a file of 74 bytes.
         Set32(b, kWidth, 20000);
         Set32(b, kHeight, 20000);
       },
       "larger"},
      {"palette too large", [](Bytes& b) { Set32(b, kClrUsed, 257); }, "palette of 257"},
      {"palette past the end", [](Bytes& b) { Set32(b, kClrUsed, 256); }, "palette runs past"},
      {"rows start past the end", [](Bytes& b) { Set32(b, kOffBits, 0xFFFFFFFFu); },
       "rows run past"},
      {"rows start in the headers", [](Bytes& b) { Set32(b, kOffBits, 14 + 40); },
       "inside the headers"},
      {"rows cut off", [](Bytes& b) { Resize(b, b.size() - 1); }, "rows run past"},
      // The last pixel of the top row; the byte after it is padding.
      {"colour outside the palette", [](Bytes& b) { b[b.size() - 2] = 0xFF; }, "palette of 3"},
  };
  const Bytes good = TBitmap::FromPixels(2, 1, {kWhite, kOlive}).GetData();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bad = EightBitSpec().Build();
    c.spoil(bad);
    TBitmap b;
    // The good image goes in before the handler is attached, so that this change is not counted.
    b.SetData(good);
    TChangeCounter counter;
    b.OnChange = MakeEvent<&TChangeCounter::Changed>(&counter);
    try {
      b.SetData(bad);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message().rfind("Invalid bitmap data: ", 0), 0u) << e.Message();
      EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
    }
    // The old bytes and pixels are intact and no event was sent, so new data has to be decoded in
    // full before it replaces anything.
    EXPECT_EQ(b.GetData(), good);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Pixel(1, 0), kOlive);
    EXPECT_EQ(counter.count, 0);
  }
}

TEST(BitmapEncode, FourBitsUseTheStandardPaletteAndPaddedBottomUpRows) {
  // Three columns: 12 bits a row, padded to 4 bytes.
  const std::vector<TRGB> pixels = {kBlack, kWhite, kSilver, {128, 128, 128}, kRed, kBlue};
  const TBitmap b = TBitmap::FromPixels(3, 2, pixels);
  const Bytes data = b.EncodeData(4);
  // The palette has sixteen entries although the image uses six colours, and each row takes 4
  // bytes: 130 bytes in all.
  ASSERT_EQ(data.size(), 4u + 14 + 40 + 16 * 4 + 2 * 4);
  EXPECT_EQ(Get32(data, 0), data.size() - 4);
  EXPECT_EQ(data[4], 'B');
  EXPECT_EQ(data[5], 'M');
  EXPECT_EQ(Get32(data, kFileSize), data.size() - 4);
  EXPECT_EQ(Get32(data, kOffBits), 14u + 40 + 64);
  EXPECT_EQ(Get32(data, kInfoSize), 40u);
  EXPECT_EQ(Get32(data, kHeight), 2u);  // positive: bottom-up
  EXPECT_EQ(data[kBpp], 4);
  EXPECT_EQ(Get32(data, kCompression), 0u);
  // Palette entries are blue, green, red, 0; silver is entry 7 and gray entry 8.
  EXPECT_EQ((Bytes(data.begin() + kPalette + 7 * 4, data.begin() + kPalette + 9 * 4)),
            (Bytes{192, 192, 192, 0, 128, 128, 128, 0}));
  const std::size_t rows = 4 + 14 + 40 + 64;
  // The bottom row comes first: gray 8, red 9, blue 12 make 0x89 0xC0. The top row is black 0,
  // white 15, silver 7, or 0x0F 0x70.
  EXPECT_EQ((Bytes(data.begin() + rows, data.end())), (Bytes{0x89, 0xC0, 0, 0, 0x0F, 0x70, 0, 0}));
  EXPECT_EQ(Decode(data).Pixels(), pixels);
}

TEST(BitmapEncode, EightBitsListTheColoursInOrderOfFirstUse) {
  const std::vector<TRGB> pixels = {kOlive, kBlack, kOlive, {1, 2, 3}};
  const Bytes data = TBitmap::FromPixels(2, 2, pixels).EncodeData(8);
  // The palette is filled up to 256 entries, whatever number of colours the image has.
  ASSERT_EQ(data.size(), 4u + 14 + 40 + 256 * 4 + 2 * 4);
  EXPECT_EQ(data[kBpp], 8);
  EXPECT_EQ(Get32(data, kOffBits), 14u + 40 + 1024);
  // Olive is met first and becomes entry 0, black entry 1 and (1, 2, 3) entry 2; the fourth entry
  // shown is filler.
  EXPECT_EQ((Bytes(data.begin() + kPalette, data.begin() + kPalette + 16)),
            (Bytes{0, 128, 128, 0, 0, 0, 0, 0, 3, 2, 1, 0, 0, 0, 0, 0}));
  // The bottom row, olive and (1, 2, 3), is stored as 0, 2 and the top row, olive and black, as 0,
  // 1; two bytes of padding follow each.
  EXPECT_EQ((Bytes(data.end() - 8, data.end())), (Bytes{0, 2, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(Decode(data).Pixels(), pixels);
}

TEST(BitmapEncode, EightBitsCanUseAGivenPalette) {
  std::vector<TRGB> palette(256, kBlack);
  palette[3] = kOlive;
  palette[255] = kWhite;
  const Bytes data = TBitmap::FromPixels(2, 1, {kWhite, kOlive}).EncodeData(8, palette);
  // The indices are the positions in the given palette, white 255 and olive 3, not the order of
  // first use.
  EXPECT_EQ((Bytes(data.end() - 4, data.end())), (Bytes{255, 3, 0, 0}));
  const TBitmap b = Decode(data);
  EXPECT_EQ(Row(b, 0), (std::vector<TRGB>{kWhite, kOlive}));
}

TEST(BitmapEncode, TwentyFourBitsWriteBlueGreenRed) {
  const std::vector<TRGB> pixels = {{1, 2, 3}, {4, 5, 6}};
  const Bytes data = TBitmap::FromPixels(1, 2, pixels).EncodeData(24);
  ASSERT_EQ(data.size(), 4u + 14 + 40 + 2 * 4);
  EXPECT_EQ(data[kBpp], 24);
  // The lower pixel is stored first, and one zero byte pads its three to four.
  EXPECT_EQ((Bytes(data.end() - 8, data.end())), (Bytes{6, 5, 4, 0, 3, 2, 1, 0}));
  EXPECT_EQ(Decode(data).Pixels(), pixels);
}

TEST(BitmapEncode, RefusesWhatItCannotWrite) {
  std::vector<TRGB> many;
  // The loop makes 257 different colours. At 256 the red byte wraps to 0, and the green byte, now
  // 1, keeps the colour apart from the first.
  for (int i = 0; i < 257; ++i)
    many.push_back(TRGB{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 256), 7});
  const TBitmap manyColours = TBitmap::FromPixels(257, 1, many);
  const TBitmap odd = TBitmap::FromPixels(2, 1, {kBlack, {1, 2, 3}});
  const std::vector<TRGB> seventeen(17, kBlack);
  const std::vector<TRGB> onlyBlack = {kBlack};

  EXPECT_THROW(odd.EncodeData(4), EInvalidGraphic);  // (1, 2, 3) is not a standard colour
  EXPECT_THROW(manyColours.EncodeData(8), EInvalidGraphic);
  EXPECT_THROW(odd.EncodeData(1), EInvalidGraphic);
  EXPECT_THROW(odd.EncodeData(16), EInvalidGraphic);
  // Four bits can address sixteen entries, so a palette of seventeen is refused whatever its
  // colours are.
  EXPECT_THROW(odd.EncodeData(4, seventeen), EInvalidGraphic);
  // The palette lacks (1, 2, 3), and no nearest colour is put in its place.
  EXPECT_THROW(odd.EncodeData(8, onlyBlack), EInvalidGraphic);
  // At 24 bits the pixels carry their own colours, and a given palette is an error, not ignored.
  EXPECT_THROW(odd.EncodeData(24, onlyBlack), EInvalidGraphic);
  EXPECT_EQ(Decode(manyColours.EncodeData(24)).Pixels(), many);
}

TEST(BitmapFromPixels, StoresTheSmallestDepthThatHoldsTheColours) {
  // Silver and black are both standard colours, so four bits do. One colour outside that palette
  // calls for eight bits, and more than 256 different colours for 24.
  EXPECT_EQ(TBitmap::FromPixels(1, 2, {kSilver, kBlack}).GetData()[kBpp], 4);
  EXPECT_EQ(TBitmap::FromPixels(1, 2, {kSilver, {1, 2, 3}}).GetData()[kBpp], 8);
  std::vector<TRGB> many;
  for (int i = 0; i < 300; ++i)
    many.push_back(TRGB{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 0});
  const TBitmap b = TBitmap::FromPixels(300, 1, many);
  EXPECT_EQ(b.GetData()[kBpp], 24);
  EXPECT_EQ(b.Pixel(299, 0), many[299]);
}

TEST(BitmapFromPixels, RefusesSizesThatDoNotMatch) {
  EXPECT_THROW(TBitmap::FromPixels(2, 2, {kBlack}), EInvalidGraphic);
  // The product of -1 and -1 is 1, which matches the single pixel given, so the signs need a check
  // of their own.
  EXPECT_THROW(TBitmap::FromPixels(-1, -1, {kBlack}), EInvalidGraphic);
  // Zero pixels match a height of 0, yet the width alone is too large. The next line shows that an
  // empty size within the limits is accepted.
  EXPECT_THROW(TBitmap::FromPixels(40000, 0, {}), EInvalidGraphic);
  EXPECT_TRUE(TBitmap::FromPixels(0, 5, {}).Empty());
}

TEST(BitmapFromPixels, TheLowerLeftPixelIsTransparent) {
  // A glyph as the demo draws one: light grey ground, a black outline.
  std::vector<TRGB> pixels(24 * 22, kSilver);
  // Draws columns 1 to 22 of the top row and of row 21, the bottom one. The corners stay silver,
  // and the lower-left corner decides the transparent colour.
  for (int x = 1; x < 23; ++x) pixels[x] = pixels[21 * 24 + x] = kBlack;
  const TBitmap glyph = TBitmap::FromPixels(24, 22, pixels);
  EXPECT_EQ(glyph.TransparentColor(), kSilver);
  const TBitmap decoded = Decode(glyph.EncodeData(4));
  EXPECT_EQ(decoded.Pixels(), pixels);
  EXPECT_EQ(decoded.Pixel(5, 21), kBlack);
}

TEST(BitmapChange, SetDataAndAssignNotifyOnlyWhenTheImageChanges) {
  TBitmap b;
  TChangeCounter counter;
  b.OnChange = MakeEvent<&TChangeCounter::Changed>(&counter);
  const Bytes data = EightBitSpec().Build();
  b.SetData(data);
  EXPECT_EQ(counter.count, 1);
  // The same bytes again are no change, so the count stays at 1.
  b.SetData(data);
  EXPECT_EQ(counter.count, 1);

  const TBitmap other = TBitmap::FromPixels(1, 1, {kRed});
  b.Assign(other);
  EXPECT_EQ(counter.count, 2);
  EXPECT_EQ(b.GetData(), other.GetData());
  EXPECT_EQ(b.Pixel(0, 0), kRed);
  b.Assign(other);
  EXPECT_EQ(counter.count, 2);

  // Assignment replaces the image and reports it, but leaves this bitmap's own handler in place:
  // the empty source has none, and b still has its own.
  b = TBitmap();
  EXPECT_EQ(counter.count, 3);
  EXPECT_TRUE(b.Empty());
  EXPECT_TRUE(b.OnChange);
}

TEST(BitmapChange, CopiesDoNotTakeTheHandler) {
  TBitmap b = TBitmap::FromPixels(1, 1, {kRed});
  TChangeCounter counter;
  b.OnChange = MakeEvent<&TChangeCounter::Changed>(&counter);
  // A copy takes the image without the handler, so changes to the copy are not reported to the
  // original's listener.
  const TBitmap copy(b);
  EXPECT_FALSE(copy.OnChange);
  EXPECT_EQ(copy.GetData(), b.GetData());
  EXPECT_EQ(copy.Pixel(0, 0), kRed);
}

TEST(BitmapChange, AssignFromAnotherClassRaises) {
  TBitmap b = TBitmap::FromPixels(1, 1, {kRed});
  TPersistent other;
  // A plain TPersistent has no image to offer. The refusal comes before the old image is touched,
  // as the next line checks.
  EXPECT_THROW(b.Assign(other), EConvertError);
  EXPECT_EQ(b.Pixel(0, 0), kRed);
}
