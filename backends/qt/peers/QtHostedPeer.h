#pragma once

#include <QWidget>

#include "peers/QtPeer.h"

namespace Lumo {

// The window of a control without a parent control that stands inside a widget of the
// program's own instead of being a top-level window: the bar of a Lumo::QtStatusBar. Its
// widget is a painted child of the host widget, placed from the control's bounds; the
// host sets those bounds, and Qt's layouts never touch the widget.
class TQtHostedPeer : public TQtPeer {
 public:
  TQtHostedPeer(const TQtPeerContext& context, TWinControl& control, QWidget& host);

  void SetBounds(const TRect& bounds) override;

  // The widget that hosts control's window, or null. GUI thread only.
  static QWidget* HostOf(const TWinControl& control);
  // Makes host the widget in which control's window is made from now on; null forgets
  // control. Set it before the window is made, and clear it before control goes.
  static void SetHost(const TWinControl& control, QWidget* host);
};

}  // namespace Lumo
