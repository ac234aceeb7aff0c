#include <lumo/Canvas.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Lumo {

namespace {
int ClampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}
}  // namespace

void TCanvas::Frame3D(TRect& rect, TColor topColor, TColor bottomColor, int width) {
  if (width <= 0) return;
  TRect ring = rect;
  for (int i = 0; i < width && !ring.Empty(); ++i) {
    const int l = ring.Left, t = ring.Top, r = ring.Right, b = ring.Bottom;
    // Top and left edges; the last pixel of each belongs to the bottom colour.
    Line({l, t}, {l, b - 1}, topColor);
    Line({l, t}, {r - 1, t}, topColor);
    // Right and bottom edges, so the top-right and bottom-left corners are bottomColor.
    Line({r - 1, t}, {r - 1, b}, bottomColor);
    Line({l, b - 1}, {r - 1, b - 1}, bottomColor);
    ring = ring.Inflated(-1);
  }
  rect = {ClampToInt(std::int64_t{rect.Left} + width), ClampToInt(std::int64_t{rect.Top} + width),
          ClampToInt(std::int64_t{rect.Right} - width),
          ClampToInt(std::int64_t{rect.Bottom} - width)};
}

void TCanvas::StatusItemFrame(const TRect& rect) {
  TRect ring = rect;
  Frame3D(ring, clBtnShadow, clBtnHighlight, 1);
}

}  // namespace Lumo
