#include "peers/QtWidgetCanvas.h"

#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include "core/QtGeometry.h"

namespace Lumo {

void TQtWidgetCanvas::StatusItemFrame(const TRect& rect) {
  auto* painted = dynamic_cast<QWidget*>(Painter().device());
  if (painted == nullptr) return TCanvas::StatusItemFrame(rect);
  // The item is the status bar's child that holds the painted widget: a style sheet's
  // QStatusBar::item rule is looked up on the item's parent, as for QStatusBar's own.
  QWidget* item = painted;
  while (item->parentWidget() != nullptr && !item->isWindow() &&
         qobject_cast<QStatusBar*>(item->parentWidget()) == nullptr)
    item = item->parentWidget();
  const QWidget* bar = qobject_cast<QStatusBar*>(item->parentWidget());
  if (bar == nullptr) {
    bar = painted;
    item = painted;
  }
  const TRect area = ToDevice(rect).Intersect(DeviceClip());
  if (area.Empty()) return;
  QStyleOption option;
  option.rect = ToQRect(ToDevice(rect));
  option.palette = bar->palette();
  option.state = QStyle::State_None;
  Painter().save();
  Painter().setClipRect(ToQRect(area));
  bar->style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &Painter(), item);
  Painter().restore();
}

}  // namespace Lumo
