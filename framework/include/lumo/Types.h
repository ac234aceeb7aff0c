#pragma once

#include <algorithm>
#include <cstdint>

#include <lumo/TypInfo.h>

namespace Lumo {

// A point in pixels: X to the right, Y down.
struct TPoint {
  // The coordinates in pixels; 0.
  int X = 0;
  int Y = 0;
  // Equal when both coordinates are.
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle; Right and Bottom are the first column and row outside it.
struct TRect {
  // The edges in pixels; 0.
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  // The size in pixels.
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  // Whether it holds no pixel.
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  // Whether p lies inside it.
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  // The rectangle grown by d pixels on every side (shrunk when d is negative).
  TRect Inflated(int d) const { return {Left - d, Top - d, Right + d, Bottom + d}; }
  // The rectangle moved by dx and dy pixels.
  TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  // The part it shares with o; empty when none.
  TRect Intersect(const TRect& o) const {
    return {std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
            std::min(Bottom, o.Bottom)};
  }
  // Equal when all four edges are.
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The rectangle at left and top of the given width and height, in pixels.
inline TRect Bounds(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// A date and time: whole days since 30 December 1899, the time of day as the fraction.
// Before that day the date part is negative and the time of day still counts forward from
// midnight: -1.25 is 29 December 1899 at 6:00, not 18:00. So a date and a time are joined
// with ComposeDateTime, and time is moved on with IncMilliseconds, never with + and -
// (DateTime.h).
using TDateTime = double;

// Placement of a control in its parent's client area.
enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
// Horizontal alignment of text.
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
// A panel's bevel.
enum TPanelBevel : std::uint8_t { bvNone, bvLowered, bvRaised };
// A control's border.
enum TBorderStyle : std::uint8_t { bsNone, bsSingle };

// The type information of the enumerations above, as stored forms name their values.
extern const TOrdType AlignType;
extern const TOrdType AlignmentType;
extern const TOrdType PanelBevelType;
extern const TOrdType BorderStyleType;
extern const TOrdType BevelWidthType;  // 1..32767

}  // namespace Lumo
