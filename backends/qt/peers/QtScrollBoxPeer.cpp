#include "peers/QtScrollBoxPeer.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace Lumo {

TQtScrollBoxPeer::TQtScrollBoxPeer(const TQtPeerContext& context, TWinControl& control,
                                   TQtPeer* parent)
    : TQtPeer(context, control, parent) {
  area_ = new QScrollArea(ParentArea());
  // A scroll box is no tab stop of its own; its controls are.
  area_->setFocusPolicy(Qt::NoFocus);
  area_->setWidgetResizable(false);
  auto* content = new TQtPaintWidget(*this, nullptr, true);
  area_->setWidget(content);  // which takes it over
  content_ = content;
  // The visible area's size decides how large the content must be.
  area_->viewport()->installEventFilter(Context());
  Attach(area_, area_, content, true);
}

void TQtScrollBoxPeer::SetScrollRange(int width, int height) {
  range_ = QSize(std::clamp(width, 0, QWIDGETSIZE_MAX), std::clamp(height, 0, QWIDGETSIZE_MAX));
  SizeContent();
}

void TQtScrollBoxPeer::SizeContent() {
  if (area_ == nullptr || content_ == nullptr) return;
  // The visible area shrinks when a scroll bar appears, and the content follows it, so
  // that only the extent decides which bars show.
  const QSize visible = area_->viewport()->size();
  const QSize size(std::max(range_.width(), visible.width()),
                   std::max(range_.height(), visible.height()));
  if (content_->size() != size) content_->resize(size);
}

bool TQtScrollBoxPeer::FilterEvent(QObject* watched, QEvent* event) {
  if (area_ != nullptr && watched == area_->viewport()) {
    if (event->type() == QEvent::Resize) SizeContent();
    return false;
  }
  return TQtPeer::FilterEvent(watched, event);
}

}  // namespace Lumo
