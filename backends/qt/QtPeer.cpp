#include "QtPeer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdint>

#include "Form.h"
#include "Panel.h"
#include "QtCanvas.h"
#include "QtWidgetset.h"

namespace Lumo {

namespace {

int Clamped(std::int64_t v) {
  constexpr std::int64_t limit = std::int64_t{1} << 28;
  return static_cast<int>(std::clamp(v, -limit, limit));
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool QtCursorShape(TCursor cursor, Qt::CursorShape& shape) {
  switch (cursor) {
    case crNone:
      shape = Qt::BlankCursor;
      return true;
    case crArrow:
      shape = Qt::ArrowCursor;
      return true;
    case crCross:
      shape = Qt::CrossCursor;
      return true;
    case crIBeam:
      shape = Qt::IBeamCursor;
      return true;
    case crSize:
      shape = Qt::SizeAllCursor;
      return true;
    case crSizeNESW:
      shape = Qt::SizeBDiagCursor;
      return true;
    case crSizeNS:
      shape = Qt::SizeVerCursor;
      return true;
    case crSizeNWSE:
      shape = Qt::SizeFDiagCursor;
      return true;
    case crSizeWE:
      shape = Qt::SizeHorCursor;
      return true;
    case crUpArrow:
      shape = Qt::UpArrowCursor;
      return true;
    case crHourGlass:
      shape = Qt::WaitCursor;
      return true;
    case crDrag:
      shape = Qt::DragMoveCursor;
      return true;
    case crNoDrop:
      shape = Qt::ForbiddenCursor;
      return true;
    case crHSplit:
      shape = Qt::SplitHCursor;
      return true;
    case crVSplit:
      shape = Qt::SplitVCursor;
      return true;
    case crMultiDrag:
      shape = Qt::DragCopyCursor;
      return true;
    default:
      return false;
  }
}

TQtPeerWidget::TQtPeerWidget(TQtPeer& peer, QWidget* parent) : QWidget(parent), peer_(peer) {}

void TQtPeerWidget::paintEvent(QPaintEvent* event) {
  peer_.Paint(*event);
}

void TQtPeerWidget::moveEvent(QMoveEvent*) {
  peer_.Moved();
}

void TQtPeerWidget::resizeEvent(QResizeEvent*) {
  peer_.Resized();
}

TQtPeer::TQtPeer(TQtWidgetset& widgetset, TWinControl& control, TQtPeer* parent)
    : widgetset_(widgetset), control_(control), parent_(parent) {
  // Owned by this peer, which deletes it; a parent widget that goes first takes it along,
  // which the guarded pointer notices.
  widget_ = new TQtPeerWidget(*this, parent != nullptr ? parent->Widget() : nullptr);
  // Panels and forms paint every pixel of their window, so that Qt need not paint what
  // lies beneath first: the time panel's repaint each second paints that panel alone.
  if (dynamic_cast<TCustomPanel*>(&control) != nullptr || dynamic_cast<TForm*>(&control) != nullptr)
    widget_->setAttribute(Qt::WA_OpaquePaintEvent);
  widgetset_.PeerCreated(*this);
}

TQtPeer::~TQtPeer() {
  widgetset_.PeerDestroyed(*this);
  delete widget_.data();
}

void TQtPeer::SetBounds(const TRect& bounds) {
  if (widget_ == nullptr || reporting_) return;
  if (TopLevel()) {
    // The widget is the client area, which stands where the model has it: inside the
    // model's frame and caption. The window manager adds its own frame around it.
    const TRect client = control_.ClientRect();
    const TPoint origin = control_.ClientOrigin();
    const QRect rect(Clamped(std::int64_t{bounds.Left} + origin.X),
                     Clamped(std::int64_t{bounds.Top} + origin.Y), client.Width(), client.Height());
    if (widget_->geometry() != rect) widget_->setGeometry(rect);
    return;
  }
  // Children count from the parent's client area; a top-level parent's widget is that area.
  const TPoint origin = parent_->TopLevel() ? TPoint{} : parent_->Control().ClientOrigin();
  const QRect rect(Clamped(std::int64_t{bounds.Left} + origin.X),
                   Clamped(std::int64_t{bounds.Top} + origin.Y), bounds.Width(), bounds.Height());
  if (widget_->geometry() != rect) widget_->setGeometry(rect);
}

void TQtPeer::SetVisible(bool visible) {
  if (widget_ != nullptr) widget_->setVisible(visible);
}

void TQtPeer::SetText(std::string_view text) {
  if (widget_ != nullptr && TopLevel()) widget_->setWindowTitle(ToQString(text));
}

void TQtPeer::SetEnabled(bool enabled) {
  if (widget_ != nullptr) widget_->setEnabled(enabled);
}

void TQtPeer::SetCursor(TCursor cursor) {
  if (widget_ == nullptr) return;
  Qt::CursorShape shape;
  if (QtCursorShape(cursor, shape))
    widget_->setCursor(shape);
  else
    widget_->unsetCursor();
}

void TQtPeer::SetHint(std::string_view hint, bool show) {
  if (widget_ != nullptr) widget_->setToolTip(show ? ToQString(hint) : QString());
}

void TQtPeer::Invalidate() {
  if (widget_ != nullptr) widget_->update();
}

void TQtPeer::Paint(QPaintEvent&) {
  ++paintCount_;
  QPainter painter(widget_);
  TQtCanvas canvas(painter, {0, 0, widget_->width(), widget_->height()});
  if (TopLevel()) {
    // The widget is the client area; the control paints in its window's coordinates.
    const TPoint origin = control_.ClientOrigin();
    canvas.Translate(-origin.X, -origin.Y);
  }
  widgetset_.Guarded([&] { control_.PaintWindow(canvas); });
}

void TQtPeer::Moved() {
  if (!TopLevel() || reporting_) return;
  reporting_ = true;
  const TPoint origin = control_.ClientOrigin();
  const QPoint client = widget_->geometry().topLeft();
  widgetset_.Guarded([&] { control_.WindowMoved(client.x() - origin.X, client.y() - origin.Y); });
  reporting_ = false;
}

void TQtPeer::Resized() {
  if (!TopLevel() || reporting_) return;
  reporting_ = true;
  widgetset_.Guarded([&] { control_.WindowResized(widget_->width(), widget_->height()); });
  reporting_ = false;
}

}  // namespace Lumo
