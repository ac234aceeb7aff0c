#pragma once

// Pictures of windows as image files (lumo-form's render, screenshots in tests). This header
// includes no Qt header.

#include <string>
#include <vector>

#include <lumo/Controls.h>
#include <lumo/Graphics.h>

namespace Lumo {

class TQtWidgetset;

// A picture, row by row from the top left.
struct TQtImage {
  // The size in pixels, and the pixels, row by row from the top left.
  int Width = 0;
  int Height = 0;
  std::vector<TRGB> Pixels;
  // The pixel in column x and row y; EInvalidOperation outside the image.
  TRGB Pixel(int x, int y) const;
};

// Paints control's window and its children through widgetset and gives
// the picture as the bytes of a PNG file; empty when the control has no window.
std::string WindowImagePng(const TQtWidgetset& widgetset, const TWinControl& control);

// Reads the PNG file at path (or another format that Qt reads) into image, row by row
// from the top left. False, with image untouched, when it cannot be read.
bool LoadImageFile(const std::string& path, TQtImage& image);

}  // namespace Lumo
