// Draws the demo's images from their descriptions and prints them in stored form: the
// three alignment glyphs of the main form, the logo of the About box, and the program's
// icon. The glyphs come out as Glyph.Data blocks, indented as they stand in
// TFORM1.form and TABOUTBOX.form, for pasting there; the icon is written as a BMP file.
//
//   lumo_demo_glyphs               prints the four Glyph.Data blocks
//   lumo_demo_glyphs --icon FILE   also writes the icon to FILE

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <lumo/Bitmap.h>
#include <lumo/Exceptions.h>

namespace {

using Lumo::TBitmap;
using Lumo::TRGB;

constexpr TRGB kBlack{0, 0, 0};
constexpr TRGB kWhite{255, 255, 255};
constexpr TRGB kSilver{192, 192, 192};
constexpr TRGB kGray{128, 128, 128};
constexpr TRGB kOlive{128, 128, 0};
constexpr TRGB kGreen{0, 128, 0};
constexpr TRGB kTeal{0, 128, 128};
constexpr TRGB kNavy{0, 0, 128};
constexpr TRGB kYellow{255, 255, 0};

// A canvas of pixels addressed by column and row from the top left.
class TPicture {
 public:
  TPicture(int width, int height, TRGB ground)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), ground) {}

  void Set(int x, int y, TRGB c) { pixels_[static_cast<std::size_t>(y * width_ + x)] = c; }
  void Row(int y, int x0, int x1, TRGB c) {
    for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  void Column(int x, int y0, int y1, TRGB c) {
    for (int y = y0; y <= y1; ++y) Set(x, y, c);
  }
  void Fill(int x0, int y0, int x1, int y1, TRGB c) {
    for (int y = y0; y <= y1; ++y) Row(y, x0, x1, c);
  }
  // A one-pixel 3-D frame around the rectangle x0..x1 × y0..y1: the top row and left
  // column in topLeft, the right column and bottom row in bottomRight. The top-right
  // corner takes bottomRight and the bottom-left corner topLeft.
  void Frame(int x0, int y0, int x1, int y1, TRGB topLeft, TRGB bottomRight) {
    Row(y0, x0, x1 - 1, topLeft);
    Column(x0, y0, y1, topLeft);
    Column(x1, y0, y1 - 1, bottomRight);
    Row(y1, x0 + 1, x1, bottomRight);
  }
  TBitmap Bitmap() const { return TBitmap::FromPixels(width_, height_, pixels_); }

 private:
  int width_, height_;
  std::vector<TRGB> pixels_;
};

enum class TLines { Left, Center, Right };

// A 24 × 22 raised button face holding six text lines, flush left, of equal length or
// flush right.
TBitmap AlignGlyph(TLines lines) {
  TPicture p(24, 22, kSilver);
  // Black outline with light-grey corners.
  p.Row(0, 1, 22, kBlack);
  p.Row(21, 1, 22, kBlack);
  p.Column(0, 1, 20, kBlack);
  p.Column(23, 1, 20, kBlack);
  // Dark-grey shadow two pixels deep along the right and the bottom; the white edge
  // along the top and the left stops where the shadow starts.
  p.Fill(21, 1, 22, 20, kGray);
  p.Fill(1, 19, 22, 20, kGray);
  p.Row(1, 1, 20, kWhite);
  p.Column(1, 1, 18, kWhite);
  // Long lines span columns 5 to 17; short ones 9 pixels.
  for (int y = 5; y <= 15; y += 2) {
    const bool shortRow = (y - 5) % 4 == 0 && lines != TLines::Center;
    if (!shortRow)
      p.Row(y, 5, 17, kBlack);
    else if (lines == TLines::Left)
      p.Row(y, 5, 13, kBlack);
    else
      p.Row(y, 9, 17, kBlack);
  }
  return p.Bitmap();
}

// The 20 system colours of a 256-colour palette: entries 0 to 9 and 246 to 255.
std::array<TRGB, 256> SystemPalette() {
  std::array<TRGB, 256> palette{};
  const TRGB low[10] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                        {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                        {192, 220, 192}, {166, 202, 240}};
  const TRGB high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                         {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                         {0, 255, 255},   {255, 255, 255}};
  for (int i = 0; i < 10; ++i) {
    palette[static_cast<std::size_t>(i)] = low[i];
    palette[static_cast<std::size_t>(246 + i)] = high[i];
  }
  return palette;
}

// The 24 × 24 logo: LUMO in rows 4 to 8 and, in rows 13 to 20, a sunken strip holding
// three raised panels of inner widths 4, 5 and 3, on an olive ground.
TBitmap Logo() {
  TPicture p(24, 24, kOlive);
  // L
  p.Column(2, 4, 8, kBlack);
  p.Row(8, 3, 5, kBlack);
  // U
  p.Column(7, 4, 7, kBlack);
  p.Column(10, 4, 7, kBlack);
  p.Row(8, 8, 9, kBlack);
  // M
  p.Column(12, 4, 8, kBlack);
  p.Column(16, 4, 8, kBlack);
  p.Set(13, 5, kBlack);
  p.Set(14, 6, kBlack);
  p.Set(15, 5, kBlack);
  // O
  p.Row(4, 19, 20, kBlack);
  p.Row(8, 19, 20, kBlack);
  p.Column(18, 5, 7, kBlack);
  p.Column(21, 5, 7, kBlack);
  // The strip and its panels; the strip's top-right corner is dark green.
  p.Frame(2, 13, 21, 20, kBlack, kWhite);
  p.Set(21, 13, kGreen);
  int left = 3;
  for (int inner : {4, 5, 3}) {
    p.Frame(left, 14, left + inner + 1, 19, kWhite, kBlack);
    left += inner + 2;
  }
  // The bitmap's palette is the system palette, stored with 8 bits per pixel.
  const std::array<TRGB, 256> palette = SystemPalette();
  TBitmap drawn = p.Bitmap();
  TBitmap logo;
  logo.SetData(drawn.EncodeData(8, palette));
  return logo;
}

// The 32 × 32 program icon: a small window with a navy caption bar and a status bar
// of three sunken panels along its bottom, the middle one lit.
TBitmap Icon() {
  TPicture p(32, 32, kTeal);
  p.Fill(2, 3, 29, 28, kSilver);
  p.Frame(2, 3, 29, 28, kWhite, kBlack);
  p.Fill(3, 4, 28, 8, kNavy);
  p.Fill(4, 10, 27, 20, kWhite);
  p.Frame(4, 10, 27, 20, kGray, kWhite);
  for (int y = 12; y <= 18; y += 3) p.Row(y, 6, 20, kBlack);
  p.Frame(4, 22, 13, 26, kGray, kWhite);
  p.Frame(15, 22, 20, 26, kGray, kWhite);
  p.Fill(16, 23, 19, 25, kYellow);
  p.Frame(22, 22, 27, 26, kGray, kWhite);
  return p.Bitmap();
}

// Prints bytes as a form's Glyph.Data line at the given depth of property lines.
void PrintData(std::string_view component, const TBitmap& glyph, int depth) {
  const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
  const std::vector<std::uint8_t> data = glyph.GetData();
  std::printf("// %s: %d x %d\n%sGlyph.Data = {", std::string(component).c_str(), glyph.Width(),
              glyph.Height(), indent.c_str());
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i % 32 == 0) std::printf("\n%s  ", indent.c_str());
    std::printf("%02X", data[i]);
  }
  std::printf("}\n");
}

}  // namespace

int main(int argc, char** argv) {
  const char* iconFile = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--icon") == 0 && i + 1 < argc) {
      iconFile = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--icon FILE]\n", argv[0]);
      return 2;
    }
  }
  try {
    // The speed buttons stand in Form1 > ScrollBox1 > Panel1, the logo button in
    // AboutBox > Panel1; their property lines are indented accordingly.
    PrintData("sbLeft", AlignGlyph(TLines::Left), 4);
    PrintData("sbCenter", AlignGlyph(TLines::Center), 4);
    PrintData("sbRight", AlignGlyph(TLines::Right), 4);
    PrintData("SpeedButton1", Logo(), 3);
    if (iconFile != nullptr) {
      // The stored form's bytes are a 4-byte length followed by the BMP file.
      const std::vector<std::uint8_t> data = Icon().GetData();
      std::ofstream out(iconFile, std::ios::binary);
      out.write(reinterpret_cast<const char*>(data.data() + 4),
                static_cast<std::streamsize>(data.size() - 4));
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", iconFile);
        return 1;
      }
    }
  } catch (const Lumo::Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
