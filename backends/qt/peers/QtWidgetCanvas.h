#pragma once

#include "core/QtCanvas.h"

namespace Lumo {

// The canvas over a QPainter on a Qt widget: status-bar items framed by the widget's style.
class TQtWidgetCanvas final : public TQtCanvas {
 public:
  using TQtCanvas::TQtCanvas;

  // Through the style of the status bar that the painted widget stands in (its palette, its
  // style sheet's QStatusBar::item), as QStatusBar frames its items; outside a status bar,
  // through the widget's own style. On a painter that is not a widget's, the default.
  void StatusItemFrame(const TRect& rect) override;
};

}  // namespace Lumo
