#pragma once

#include <string_view>

#include <lumo/Graphics.h>
#include <lumo/Types.h>

namespace Lumo {

class TBitmap;

// The pixels of a one-pixel line from a to b, b itself left out, as every canvas draws
// it: fill is given one rectangle for a horizontal or vertical line, and one pixel at a
// time along Bresenham's line for any other.
template <class Fill>
void TraceLine(TPoint a, TPoint b, Fill fill) {
  if (a.Y == b.Y) {
    if (a.X <= b.X)
      fill(TRect{a.X, a.Y, b.X, a.Y + 1});
    else
      fill(TRect{b.X + 1, a.Y, a.X + 1, a.Y + 1});
    return;
  }
  if (a.X == b.X) {
    if (a.Y <= b.Y)
      fill(TRect{a.X, a.Y, a.X + 1, b.Y});
    else
      fill(TRect{a.X, b.Y + 1, a.X + 1, a.Y + 1});
    return;
  }
  int x = a.X, y = a.Y;
  const int dx = b.X > a.X ? b.X - a.X : a.X - b.X;
  const int dy = -(b.Y > a.Y ? b.Y - a.Y : a.Y - b.Y);
  const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
  int err = dx + dy;
  while (x != b.X || y != b.Y) {
    fill(TRect{x, y, x + 1, y + 1});
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Where controls paint. Coordinates are the control's own (0,0 at its top left);
// colours are resolved through ColorToRGB by the implementation.
class TCanvas {
 public:
  virtual ~TCanvas() = default;

  // Fills rect with color.
  virtual void FillRect(const TRect& rect, TColor color) = 0;
  // A one-pixel line from a to b, b itself not drawn; horizontal or vertical.
  virtual void Line(TPoint a, TPoint b, TColor color) = 0;
  // Text placed in rect as alignment says, centred vertically, clipped to rect.
  virtual void TextRect(const TRect& rect, std::string_view text, TAlignment alignment,
                        const TFont& font) = 0;
  // The width of text in font, and the height of a line of it, in pixels.
  virtual int TextWidth(std::string_view text, const TFont& font) = 0;
  virtual int TextHeight(const TFont& font) = 0;
  // The bitmap with its top left at (x, y); pixels of the colour of its lower-left
  // pixel are left out.
  virtual void Draw(int x, int y, const TBitmap& bitmap) = 0;

  // State stack for painting children: origin and clip.
  virtual void Save() = 0;
  virtual void Restore() = 0;
  virtual void Translate(int dx, int dy) = 0;
  virtual void IntersectClip(const TRect& rect) = 0;

  // Draws width nested frames inside rect, top and left edges in topColor, bottom and
  // right edges in bottomColor, and shrinks rect by width on every side.
  void Frame3D(TRect& rect, TColor topColor, TColor bottomColor, int width);
  // Frames rect as the windowing system frames an item of a status bar, over what is
  // painted there. By default a one-pixel sunken edge: the top and left in clBtnShadow,
  // the bottom and right in clBtnHighlight.
  virtual void StatusItemFrame(const TRect& rect);
};

}  // namespace Lumo
