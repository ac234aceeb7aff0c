#pragma once

// Colours between the library and Qt.

#include <QColor>

#include <lumo/Graphics.h>

namespace Lumo {

// The colour a library colour stands for now: a system colour as the palette has it.
inline QColor ToQColor(TColor color) {
  const TRGB rgb = ColorToRGB(color);
  return QColor(rgb.R, rgb.G, rgb.B);
}

// The library's colour of an opaque Qt colour.
inline TColor FromQColor(const QColor& color) {
  return RGB(color.red(), color.green(), color.blue());
}

}  // namespace Lumo
