#include "peers/QuickPeer.h"

#include <QAccessible>
#include <QHoverEvent>
#include <QMetaType>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlEngine>
#include <algorithm>
#include <cstdint>

#include "core/QtAccessibleRole.h"
#include "core/QtCanvas.h"
#include "core/QtGeometry.h"
#include "core/QtText.h"

namespace Lumo {

namespace {

// The Accessible attached object of item, which Qt Quick's accessibility reads: items
// made in C++ reach it through its meta-object, found by its registered name, since its
// class is Qt Quick's own. Null when Qt Quick has not registered it.
QObject* AccessibleOf(QQuickItem& item) {
  static const QMetaObject* const meta =
      QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
  if (meta == nullptr) return nullptr;
  const auto attach = qmlAttachedPropertiesFunction(&item, meta);
  return attach != nullptr ? qmlAttachedPropertiesObject(&item, attach, true) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TQuickPaintItem

TQuickPaintItem::TQuickPaintItem(TQuickPeer& peer, QQuickItem* parent)
    : QQuickPaintedItem(parent), peer_(peer) {
  // The library paints every pixel of a panel or a bar.
  setOpaquePainting(true);
  setAntialiasing(false);
  setAcceptedMouseButtons(Qt::LeftButton);
  polish();
}

void TQuickPaintItem::Repaint() {
  polish();
}

void TQuickPaintItem::updatePolish() {
  ++peer_.paintCount_;
  const int w = static_cast<int>(width());
  const int h = static_cast<int>(height());
  QPicture picture;
  QPainter painter(&picture);
  TQtCanvas canvas(painter, {0, 0, w, h});
  peer_.Guard([&] { peer_.Control().PaintWindow(canvas); });
  painter.end();
  painted_ = picture;
  update();
}

QSGNode* TQuickPaintItem::updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) {
  shown_ = painted_;
  return QQuickPaintedItem::updatePaintNode(node, data);
}

void TQuickPaintItem::paint(QPainter* painter) {
  painter->drawPicture(0, 0, shown_);
}

void TQuickPaintItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) Repaint();
}

void TQuickPaintItem::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickPaintedItem::itemChange(change, value);
  // A hidden item is not painted again until it shows.
  if ((change == ItemVisibleHasChanged && value.boolValue) ||
      (change == ItemSceneChange && value.window != nullptr))
    Repaint();
}

namespace {
TPoint WindowPoint(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  return {Clamped(std::int64_t{p.x()}), Clamped(std::int64_t{p.y()})};
}
}  // namespace

void TQuickPaintItem::mousePressEvent(QMouseEvent* event) {
  const TPoint p = WindowPoint(*event);
  peer_.Guard([&] { peer_.Control().WindowMouseDown(p); });
}

void TQuickPaintItem::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt Quick reports a double click after the second press, which came as a press.
  const TPoint p = WindowPoint(*event);
  peer_.Guard([&] { peer_.Control().WindowMouseDown(p, true); });
}

void TQuickPaintItem::mouseMoveEvent(QMouseEvent* event) {
  const TPoint p = WindowPoint(*event);
  peer_.Guard([&] { peer_.Control().WindowMouseMove(p); });
}

void TQuickPaintItem::mouseReleaseEvent(QMouseEvent* event) {
  const TPoint p = WindowPoint(*event);
  peer_.Guard([&] { peer_.Control().WindowMouseUp(p); });
}

void TQuickPaintItem::AcceptHover() {
  // An item without a tip leaves hovering to the items under it, as before.
  setAcceptHoverEvents(hovered_ || !peer_.ToolTip().isEmpty());
}

void TQuickPaintItem::ToolTipChanged() {
  AcceptHover();
  IQuickHost* host = peer_.Host();
  if (!hovered_ || host == nullptr) return;
  if (peer_.ToolTip().isEmpty())
    host->HideToolTip(*this);
  else
    host->ShowToolTip(*this, peer_.ToolTip());
}

void TQuickPaintItem::Unhover() {
  if (!hovered_) return;
  hovered_ = false;
  AcceptHover();
  if (IQuickHost* host = peer_.Host()) host->HideToolTip(*this);
}

void TQuickPaintItem::hoverEnterEvent(QHoverEvent*) {
  hovered_ = true;
  if (IQuickHost* host = peer_.Host(); host != nullptr && !peer_.ToolTip().isEmpty())
    host->ShowToolTip(*this, peer_.ToolTip());
}

void TQuickPaintItem::hoverLeaveEvent(QHoverEvent*) {
  Unhover();
}

// ---------------------------------------------------------------------------------------
// TQuickPeer

TQuickPeer::TQuickPeer(const TQuickPeerContext& context, TWinControl& control, TQuickPeer* parent,
                       IQuickHost* host)
    : context_(context), control_(control), host_(parent != nullptr ? parent->host_ : host) {
  QQuickItem* parentItem = parent != nullptr  ? parent->Item()
                           : host_ != nullptr ? host_->HostItem()
                                              : nullptr;
  item_ = new TQuickPaintItem(*this, parentItem);
  context_.Peers.Add(control_, *this);
  TellAccessibility();
}

TQuickPeer::~TQuickPeer() {
  context_.Peers.Remove(control_, *this);
  if (item_ != nullptr) item_->Unhover();
  delete item_.data();
}

void TQuickPeer::Changed(TPeerChange change) const {
  if (host_ != nullptr) host_->PeerChanged(control_, change);
}

void TQuickPeer::TellAccessibility() const {
  if (item_ == nullptr) return;
  if (QObject* accessible = AccessibleOf(*item_)) {
    accessible->setProperty("role", static_cast<int>(QtAccessibleRole(control_.AccessibleRole())));
    accessible->setProperty("name", ToQString(control_.SpokenName()));
  }
}

void TQuickPeer::SetBounds(const TRect& bounds) {
  if (item_ == nullptr) return;
  const QRectF rect(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  if (QRectF(item_->position(), item_->size()) == rect) return;
  const bool resized = item_->width() != rect.width();
  item_->setPosition(rect.topLeft());
  item_->setSize(rect.size());
  if (resized) Changed(TPeerChange::Width);
}

void TQuickPeer::SetVisible(bool visible) {
  if (item_ == nullptr) return;
  if (!visible) item_->Unhover();
  item_->setVisible(visible);
  Changed(TPeerChange::Visible);
}

void TQuickPeer::SetText(std::string_view) {
  // The library paints the text; assistive technology hears the new name.
  TellAccessibility();
  Changed(TPeerChange::Text);
}

void TQuickPeer::SetEnabled(bool enabled) {
  if (item_ != nullptr) item_->setEnabled(enabled);
}

void TQuickPeer::SetCursor(TCursor) {
  // The bar's panels keep the window's cursor.
}

void TQuickPeer::SetHint(std::string_view hint, bool show) {
  const QString toolTip = show ? ToQString(hint) : QString();
  if (toolTip == toolTip_) return;
  toolTip_ = toolTip;
  if (item_ != nullptr) item_->ToolTipChanged();
  Changed(TPeerChange::ToolTip);
}

void TQuickPeer::Invalidate() {
  if (item_ != nullptr && item_->isVisible()) item_->Repaint();
}

void TQuickPeer::ChildNameChanged(const TControl&) {
  // The bar's panels are windows of their own, which tell their names themselves.
}

}  // namespace Lumo
