#pragma once

// Text alignment between the library and Qt.

#include <Qt>

#include <lumo/Types.h>

namespace Lumo {

// The library's alignment of a Qt alignment's horizontal part as a widget laid out in
// direction shows it: leading and trailing (and Qt::AlignLeft and Qt::AlignRight without
// Qt::AlignAbsolute, as Qt's styles read them) follow the reading direction; anything
// else is centred.
inline TAlignment ToTAlignment(Qt::Alignment alignment, Qt::LayoutDirection direction) {
  const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
  const bool mirrored = direction == Qt::RightToLeft && !(horizontal & Qt::AlignAbsolute);
  if (horizontal & Qt::AlignLeft) return mirrored ? taRightJustify : taLeftJustify;
  if (horizontal & Qt::AlignRight) return mirrored ? taLeftJustify : taRightJustify;
  return taCenter;
}

// The Qt alignment, absolute and vertically centred, that shows as alignment does.
inline Qt::Alignment ToQtAlignment(TAlignment alignment) {
  switch (alignment) {
    case taLeftJustify:
      return Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
    default:
      return Qt::AlignCenter;
  }
}

}  // namespace Lumo
