#pragma once

// Pictures of windows as image files (lumo-form's render, screenshots in tests). This header
// includes no Qt header.

#include <string>

#include <lumo/Controls.h>
#include <lumo/qt/QtWidgetset.h>

namespace Lumo {

// Paints control's window and its children through widgetset (as Grab does) and gives
// the picture as the bytes of a PNG file; empty when the control has no window.
std::string WindowImagePng(const TQtWidgetset& widgetset, const TWinControl& control);

// Reads the PNG file at path (or another format that Qt reads) into image, row by row
// from the top left. False, with image untouched, when it cannot be read.
bool LoadImageFile(const std::string& path, TQtImage& image);

}  // namespace Lumo
