#pragma once

// Conversions of pictures between Qt and the library, for the widgetset's own tools.

#include <QImage>

#include <lumo/qt/QtImage.h>

namespace Lumo {

// The pixels of image, row by row from the top left.
TQtImage ImageOf(const QImage& image);

}  // namespace Lumo
