#pragma once

// Pictures of windows as image files, for tools and tests. This header includes no Qt
// header.

#include <string>

#include <lumo/Controls.h>
#include <lumo/qt/QtWidgetset.h>

namespace Lumo {

// Paints control's window and its children through widgetset (as Grab does) and writes
// the picture to path as a PNG file. False when the control has no window or the file
// cannot be written.
bool SaveWindowImage(const TQtWidgetset& widgetset, const TWinControl& control,
                     const std::string& path);

// Reads the PNG file at path (or another format that Qt reads) into image, row by row
// from the top left. False, with image untouched, when it cannot be read.
bool LoadImageFile(const std::string& path, TQtImage& image);

}  // namespace Lumo
