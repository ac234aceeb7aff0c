#pragma once

// Coordinates and rectangles between the library and Qt.

#include <QRect>
#include <algorithm>
#include <cstdint>

#include <lumo/Types.h>

namespace Lumo {

// A coordinate kept within 2^28 pixels of the origin, far beyond any screen, so that
// arithmetic on it cannot overflow.
inline int Clamped(std::int64_t v) {
  constexpr std::int64_t limit = std::int64_t{1} << 28;
  return static_cast<int>(std::clamp(v, -limit, limit));
}

inline QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

inline TRect ToTRect(const QRect& r) {
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

}  // namespace Lumo
