#pragma once

// Colours between the library and Qt.

#include <QBrush>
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

// The one colour that stands for what a brush paints: its colour, or a gradient's first
// stop (a style sheet's `background: qlineargradient(...)`).
inline TColor FromQBrush(const QBrush& brush) {
  if (const QGradient* gradient = brush.gradient();
      gradient != nullptr && !gradient->stops().isEmpty())
    return FromQColor(gradient->stops().constFirst().second);
  return FromQColor(brush.color());
}

}  // namespace Lumo
