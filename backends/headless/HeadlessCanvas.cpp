/*
 * Paints into an in-memory pixel array and keeps a record of each text it is asked for instead of
 * drawing it. Coordinates given to the canvas are shifted by its origin and cut to its clip, both
 * held in image coordinates; Save stacks the pair and Restore takes it back. The clip starts as
 * the whole image and is afterwards narrowed or restored, so the drawing loops stay on existing
 * pixels and the range check in IndexOf does not trip.
 */
#include <lumo/headless/HeadlessCanvas.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <lumo/Bitmap.h>
#include <lumo/Exceptions.h>

namespace Lumo {

namespace {

// A rectangle with its emptiness made plain: an empty one has Right == Left and
// Bottom == Top, so that later intersections stay empty.
TRect Normalized(const TRect& r) {
  if (r.Empty()) return {r.Left, r.Top, r.Left, r.Top};
  return r;
}

// The font height is 16-bit, so its magnitude always fits.
int AbsHeight(int height) {
  return std::abs(height);
}

}  // namespace

THeadlessImage::THeadlessImage(int width, int height, TRGB fill) : width_(width), height_(height) {
  // The product is taken in 64 bits, so 70000 x 70000 is refused instead of overflowing an int.
  // The limit is inclusive: 8192 x 8192 is exactly 1 << 26 and passes. A zero size passes too and
  // gives no pixels.
  if (width < 0 || height < 0 || static_cast<long long>(width) * height > (1LL << 26))
    throw EInvalidOperation("Cannot make a " + std::to_string(width) + " x " +
                            std::to_string(height) + " image");
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

std::size_t THeadlessImage::IndexOf(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw EInvalidOperation("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") lies outside the " + std::to_string(width_) + " x " +
                            std::to_string(height_) + " image");
  // Rows lie one after another: in an image 10 pixels wide, (3, 2) is element 23.
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
         static_cast<std::size_t>(x);
}

TRGB THeadlessImage::Pixel(int x, int y) const {
  return pixels_[IndexOf(x, y)];
}

void THeadlessImage::SetPixel(int x, int y, TRGB color) {
  pixels_[IndexOf(x, y)] = color;
}

THeadlessCanvas::THeadlessCanvas(THeadlessImage& image)
    : image_(image), clip_{0, 0, image.Width(), image.Height()} {}

void THeadlessCanvas::FillRect(const TRect& rect, TColor color) {
  const TRect area = rect.Offset(origin_.X, origin_.Y).Intersect(clip_);
  if (area.Empty()) return;
  const TRGB rgb = ColorToRGB(color);
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) image_.SetPixel(x, y, rgb);
}

void THeadlessCanvas::Line(TPoint a, TPoint b, TColor color) {
  // The spans stay in the caller's coordinates, because FillRect adds the origin and clips;
  // shifting a and b here as well would move the line twice.
  TraceLine(a, b, [&](const TRect& span) { FillRect(span, color); });
}

void THeadlessCanvas::TextRect(const TRect& rect, std::string_view text, TAlignment alignment,
                               const TFont& font) {
  THeadlessText entry;
  entry.Rect = rect.Offset(origin_.X, origin_.Y);
  entry.Clip = Normalized(entry.Rect.Intersect(clip_));
  entry.Text = std::string(text);
  entry.Alignment = alignment;
  entry.Font = font;
  const int width = TextWidth(text, font);
  const int height = TextHeight(font);
  switch (alignment) {
    case taRightJustify:
      entry.Start.X = entry.Rect.Right - width;
      break;
    case taCenter:
      // Alignment uses the unclipped Rect, so Start does not depend on the clip. Text wider than
      // Rect sticks out on both sides: 32 pixels in a width of 20 start 6 to the left of it.
      entry.Start.X = entry.Rect.Left + (entry.Rect.Width() - width) / 2;
      break;
    default:
      entry.Start.X = entry.Rect.Left;
      break;
  }
  entry.Start.Y = entry.Rect.Top + (entry.Rect.Height() - height) / 2;
  texts_.push_back(std::move(entry));
}

int THeadlessCanvas::TextWidth(std::string_view text, const TFont& font) {
  int characters = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
  // once.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  return characters * ((AbsHeight(font.GetHeight()) * 3 + 2) / 5);
}

int THeadlessCanvas::TextHeight(const TFont& font) {
  return AbsHeight(font.GetHeight()) + 3;
}

void THeadlessCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  const TRGB transparent = bitmap.TransparentColor();
  const TRect area =
      Bounds(x + origin_.X, y + origin_.Y, bitmap.Width(), bitmap.Height()).Intersect(clip_);
  // The loops run over image pixels, and left and top lead back to the bitmap's own: drawn at x =
  // -3, column 0 of the image reads column 3 of the bitmap.
  const int left = x + origin_.X, top = y + origin_.Y;
  for (int py = area.Top; py < area.Bottom; ++py) {
    for (int px = area.Left; px < area.Right; ++px) {
      const TRGB c = bitmap.Pixel(px - left, py - top);
      if (!(c == transparent)) image_.SetPixel(px, py, c);
    }
  }
}

void THeadlessCanvas::Save() {
  saved_.push_back({origin_, clip_});
}

void THeadlessCanvas::Restore() {
  if (saved_.empty()) throw EInvalidOperation("Canvas Restore without a matching Save");
  origin_ = saved_.back().Origin;
  clip_ = saved_.back().Clip;
  saved_.pop_back();
}

void THeadlessCanvas::Translate(int dx, int dy) {
  origin_.X += dx;
  origin_.Y += dy;
}

void THeadlessCanvas::IntersectClip(const TRect& rect) {
  // The rectangle is placed by the origin in force now; a later Translate does not move the clip.
  clip_ = Normalized(rect.Offset(origin_.X, origin_.Y).Intersect(clip_));
}

}  // namespace Lumo
