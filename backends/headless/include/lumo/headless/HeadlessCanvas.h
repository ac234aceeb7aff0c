#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <lumo/Canvas.h>
#include <lumo/Graphics.h>
#include <lumo/Types.h>

namespace Lumo {

// An in-memory RGB image for pixel checks.
class THeadlessImage {
 public:
  // An image of width × height pixels, all of fill (black by default).
  THeadlessImage(int width, int height, TRGB fill = {});

  // The size in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixel in column x and row y; EInvalidOperation outside the image.
  TRGB Pixel(int x, int y) const;
  void SetPixel(int x, int y, TRGB color);
  // All pixels, row by row from the top left.
  const std::vector<TRGB>& Pixels() const { return pixels_; }

 private:
  std::size_t IndexOf(int x, int y) const;

  int width_;
  int height_;
  std::vector<TRGB> pixels_;
};

// One call of TextRect, in image coordinates. Text is not rasterised; tests read the
// captions from these records.
struct THeadlessText {
  TRect Rect;  // the rectangle given, moved by the origin
  TRect Clip;  // Rect intersected with the clip in force; empty when nothing shows
  // The text given, its alignment and its font.
  std::string Text;
  TAlignment Alignment = taLeftJustify;
  TFont Font;
  TPoint Start;  // where the text would start: its top left after alignment
};

// A canvas that paints into a THeadlessImage. Colours are resolved through
// ColorToRGB; every drawing operation is clipped to the clip in force, which never
// reaches outside the image. Text metrics are fixed functions of the font's height so
// that layouts are the same on every machine.
class THeadlessCanvas : public TCanvas {
 public:
  // Paints into image, which must outlive the canvas; the origin at the image's top left, the
  // clip the whole image.
  explicit THeadlessCanvas(THeadlessImage& image);

  void FillRect(const TRect& rect, TColor color) override;
  void Line(TPoint a, TPoint b, TColor color) override;
  void TextRect(const TRect& rect, std::string_view text, TAlignment alignment,
                const TFont& font) override;
  // Characters × ((|Height| × 3 + 2) / 5): 8 pixels a character for height −13.
  // Characters are counted as UTF-8 code points.
  int TextWidth(std::string_view text, const TFont& font) override;
  // |Height| + 3: 16 pixels for height −13.
  int TextHeight(const TFont& font) override;
  // The bitmap with its top left at (x, y), leaving out its lower-left pixel's colour.
  void Draw(int x, int y, const TBitmap& bitmap) override;

  void Save() override;
  // Returns to the origin and clip of the matching Save; EInvalidOperation without one.
  void Restore() override;
  // Moves the origin by (dx, dy), and narrows the clip to rect.
  void Translate(int dx, int dy) override;
  void IntersectClip(const TRect& rect) override;

  // The origin in image coordinates, and the clip in image coordinates.
  TPoint Origin() const { return origin_; }
  const TRect& Clip() const { return clip_; }
  // Every TextRect call so far, in order.
  const std::vector<THeadlessText>& Texts() const { return texts_; }
  void ClearTexts() { texts_.clear(); }

 private:
  struct TState {
    TPoint Origin;
    TRect Clip;
  };

  THeadlessImage& image_;
  TPoint origin_;
  TRect clip_;
  std::vector<TState> saved_;
  std::vector<THeadlessText> texts_;
};

}  // namespace Lumo
