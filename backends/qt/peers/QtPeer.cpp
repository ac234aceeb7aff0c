#include "peers/QtPeer.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>

#include <lumo/Form.h>
#include <lumo/Panel.h>
#include "accessibility/QtAnnounce.h"
#include "core/QtCanvas.h"
#include "core/QtGeometry.h"
#include "core/QtKeyCodes.h"
#include "core/QtText.h"
#include "peers/QtWidgetCanvas.h"

namespace Lumo {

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

TShiftState QtShiftState(Qt::KeyboardModifiers modifiers) {
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
  if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  return shift;
}

// ---------------------------------------------------------------------------------------
// TQtPaintWidget

TQtPaintWidget::TQtPaintWidget(TQtPeer& peer, QWidget* parent, bool clientArea)
    : QWidget(parent), peer_(peer), clientArea_(clientArea) {}

TWinControl& TQtPaintWidget::ShownControl() const {
  return peer_.Control();
}

QWidget* TQtPaintWidget::ChildWidget(const TWinControl& child) const {
  return peer_.ChildWidget(child);
}

bool TQtPaintWidget::event(QEvent* event) {
  // The peer sees the widget's events first, as it sees those of the other widgets it
  // watches through its event filter.
  if (!detached_ && peer_.FilterEvent(this, event)) return true;
  return QWidget::event(event);
}

void TQtPaintWidget::paintEvent(QPaintEvent*) {
  if (!detached_) peer_.Paint(*this, clientArea_);
}

TPoint TQtPaintWidget::WindowPoint(const QMouseEvent& event) const {
  const QPoint p = event.position().toPoint();
  const TPoint origin = clientArea_ ? peer_.Control().ClientOrigin() : TPoint{};
  return {Clamped(std::int64_t{p.x()} + origin.X), Clamped(std::int64_t{p.y()} + origin.Y)};
}

void TQtPaintWidget::mousePressEvent(QMouseEvent* event) {
  if (detached_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const TPoint p = WindowPoint(*event);
  peer_.Guard([&] { peer_.Control().WindowMouseDown(p); });
}

void TQtPaintWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt reports the second press of a double click in place of its press.
  if (detached_ || event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  const TPoint p = WindowPoint(*event);
  peer_.Guard([&] { peer_.Control().WindowMouseDown(p, true); });
}

void TQtPaintWidget::mouseMoveEvent(QMouseEvent* event) {
  // Without mouse tracking Qt reports moves only while a button is held.
  if (detached_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  const TPoint p = WindowPoint(*event);
  peer_.Guard([&] { peer_.Control().WindowMouseMove(p); });
}

void TQtPaintWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (detached_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const TPoint p = WindowPoint(*event);
  peer_.Guard([&] { peer_.Control().WindowMouseUp(p); });
}

void TQtPaintWidget::resizeEvent(QResizeEvent*) {
  if (!detached_ && clientArea_) peer_.AreaResized();
}

// ---------------------------------------------------------------------------------------
// TQtPeer

// Watches the peer's widgets for keys and focus, and for what a kind of peer needs.
class TQtPeer::TFilter : public QObject {
 public:
  explicit TFilter(TQtPeer& peer) : peer_(peer) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return peer_.FilterEvent(watched, event);
  }

 private:
  TQtPeer& peer_;
};

TQtPeer::TQtPeer(const TQtPeerContext& context, TWinControl& control, TQtPeer* parent)
    : context_(context), control_(control), parent_(parent) {
  context_.Peers.Add(control_, *this);
}

TQtPeer::~TQtPeer() {
  context_.Peers.Remove(control_, *this);
  StopEvents();
  if (parent_ != nullptr && Going(parent_->Control())) parent_->DropChildWidgets();
  delete outer_.data();
}

void TQtPeer::StopEvents() {
  // The filter and every connection go first, and the painted widgets stop handing their
  // events over, so that nothing the widgets do while they are destroyed reaches this peer.
  filter_.reset();
  for (QWidget* widget : {outer_.data(), Area(), ChildArea()})
    if (auto* painted = dynamic_cast<TQtPaintWidget*>(widget);
        painted != nullptr && &painted->Peer() == this)
      painted->Detach();
}

bool TQtPeer::Going(const TComponent& component) {
  for (const TComponent* c = &component; c != nullptr; c = c->Owner())
    if (c->ComponentState().Contains(csDestroying)) return true;
  return false;
}

void TQtPeer::DropChildWidgets() {
  QWidget* area = ChildArea();
  if (childWidgetsDropped_ || area == nullptr) return;
  childWidgetsDropped_ = true;
  // Qt marks where each child widget stood for a repaint, unless its parent takes no
  // updates, and looks for each in its parent's list from the front: one by one, newest
  // first as their controls go, thousands of children would cost the square of their
  // number. Oldest first each is found at once; the peers notice that their widgets went.
  // Qt repaints where this control stood when its own widget goes.
  area->setUpdatesEnabled(false);
  for (int i = 0; i < control_.ControlCount(); ++i) {
    const auto* child = dynamic_cast<const TWinControl*>(control_.Controls(i));
    TQtPeer* peer = child != nullptr ? PeerOf(*child) : nullptr;
    if (peer == nullptr || peer->outer_ == nullptr) continue;
    peer->StopEvents();
    delete peer->outer_.data();
  }
}

void TQtPeer::Attach(QWidget* outer, QWidget* area, QWidget* childArea, bool childrenInClient) {
  // Owned by this peer, which deletes it; a parent widget that goes first takes it along,
  // which the guarded pointers notice.
  outer_ = outer;
  area_ = area;
  childArea_ = childArea;
  childrenInClient_ = childrenInClient;
  WatchInput(outer);
  if (area != outer) WatchInput(area);
  // Panels and forms paint every pixel of their window, so that Qt need not paint what
  // lies beneath first: the time panel's repaint each second paints that panel alone. A
  // form's client area is opaque for good. A panel tells Qt so only from its own repaint
  // request to the paint that answers it (see Repaint): Qt subtracts every opaque sibling
  // from what each lower sibling paints and keeps the region of each step while it walks
  // them, which for thousands of opaque panels side by side or overlapping costs time and
  // memory as the square of their number; a panel that is not opaque costs what a QFrame
  // does.
  if (dynamic_cast<TForm*>(&control_) != nullptr)
    area->setAttribute(Qt::WA_OpaquePaintEvent);
  else
    opaqueWhileDirty_ = dynamic_cast<TCustomPanel*>(&control_) != nullptr;
}

void TQtPeer::WatchInput(QWidget* widget) {
  // The peer's own painted widgets hand it their events themselves, which saves each of
  // them the room Qt makes for an event filter: thousands of panels each have one.
  auto* painted = dynamic_cast<TQtPaintWidget*>(widget);
  if (painted == nullptr || &painted->Peer() != this) widget->installEventFilter(Context());
}

QObject* TQtPeer::Context() {
  if (filter_ == nullptr) filter_ = std::make_unique<TFilter>(*this);
  return filter_.get();
}

QWidget* TQtPeer::ParentArea() const {
  return parent_ != nullptr ? parent_->ChildArea() : nullptr;
}

void TQtPeer::SetBounds(const TRect& bounds) {
  if (outer_ == nullptr || parent_ == nullptr) return;
  // Children count from the parent's client area, where the parent's child widget
  // area may start itself.
  const TPoint origin = parent_->childrenInClient_ ? TPoint{} : parent_->Control().ClientOrigin();
  const QRect rect(Clamped(std::int64_t{bounds.Left} + origin.X),
                   Clamped(std::int64_t{bounds.Top} + origin.Y), bounds.Width(), bounds.Height());
  if (outer_->geometry() != rect) outer_->setGeometry(rect);
}

void TQtPeer::SetVisible(bool visible) {
  if (outer_ != nullptr) outer_->setVisible(visible);
}

void TQtPeer::SetEnabled(bool enabled) {
  if (outer_ != nullptr) outer_->setEnabled(enabled);
}

void TQtPeer::SetCursor(TCursor cursor) {
  QWidget* area = Area();
  if (area == nullptr) return;
  Qt::CursorShape shape;
  if (QtCursorShape(cursor, shape))
    area->setCursor(shape);
  else
    area->unsetCursor();
}

void TQtPeer::SetHint(std::string_view hint, bool show) {
  if (QWidget* area = Area()) area->setToolTip(show ? ToQString(hint) : QString());
}

namespace {

// Whether any of the widget shows inside its parents, up to its window. Qt clips a repaint
// of a widget that lies wholly outside them to nothing, but only when it paints, after
// walking every sibling above the widget and above each of its parents: with thousands of
// sibling bars, one clock tick would walk them thousands of times.
bool ShowsInParents(const QWidget& widget) {
  QRect rect = widget.rect();
  for (const QWidget* w = &widget; !w->isWindow() && w->parentWidget() != nullptr;
       w = w->parentWidget()) {
    rect = rect.translated(w->pos()) & w->parentWidget()->rect();
    if (rect.isEmpty()) return false;
  }
  return !rect.isEmpty();
}

}  // namespace

void TQtPeer::Repaint(QWidget* widget) {
  // A widget out of sight asks for nothing: when a move or a resize brings it into sight,
  // Qt paints the part that appears, as it is then.
  if (widget == nullptr || !widget->isVisible() || !ShowsInParents(*widget)) return;
  ++repaintRequests_;
  // Opaque until the paint, so that Qt paints this panel alone, nothing beneath it.
  if (opaqueWhileDirty_ && widget == Area()) widget->setAttribute(Qt::WA_OpaquePaintEvent);
  widget->update();
}

void TQtPeer::Invalidate() {
  Repaint(Area());
  // A scroll box paints its graphic controls on its content.
  if (ChildArea() != Area()) Repaint(ChildArea());
}

void TQtPeer::SetText(std::string_view) {
  AnnounceNameChanged(Area());
}

void TQtPeer::ChildNameChanged(const TControl& child) {
  AnnounceChildNameChanged(ChildArea(), child);
}

QWidget* TQtPeer::ChildWidget(const TWinControl& child) const {
  const TQtPeer* peer = child.GetParent() == &control_ ? PeerOf(child) : nullptr;
  return peer != nullptr ? peer->outer_.data() : nullptr;
}

void TQtPeer::SetFocus() {
  const std::vector<QWidget*> widgets = FocusWidgets();
  QWidget* target = widgets.empty() ? Area() : widgets.front();
  if (target != nullptr) target->setFocus(Qt::OtherFocusReason);
}

void TQtPeer::Paint(QWidget& widget, bool clientArea) {
  ++paintCount_;
  QPainter painter(&widget);
  TQtWidgetCanvas canvas(painter, {0, 0, widget.width(), widget.height()});
  if (clientArea) {
    // The widget is the client area; the control paints in its window's coordinates.
    const TPoint origin = control_.ClientOrigin();
    canvas.Translate(-origin.X, -origin.Y);
  }
  // The repaint asked for is here; one the paint asks for makes the panel opaque again.
  if (opaqueWhileDirty_ && widget.testAttribute(Qt::WA_OpaquePaintEvent))
    widget.setAttribute(Qt::WA_OpaquePaintEvent, false);
  Guard([&] { control_.PaintWindow(canvas); });
}

bool TQtPeer::FilterEvent(QObject* watched, QEvent* event) {
  return FilterInput(watched, event);
}

bool TQtPeer::FilterInput(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress: {
      // A key goes to the focus widget of its window, or to the window itself, and
      // then up through the parents that do not take it: only the first copy counts.
      QWidget* window = widget->window();
      QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
      if (widget != target) return false;
      const auto* key = static_cast<const QKeyEvent*>(event);
      const int vk = QtVirtualKey(key->key());
      if (vk == 0) return false;
      const TShiftState shift = QtShiftState(key->modifiers());
      bool used = false;
      Guard([&] { used = control_.WindowKeyDown(vk, shift); });
      return used;
    }
    case QEvent::FocusIn:
      Guard([&] { control_.WindowFocused(); });
      return false;
    default:
      return false;
  }
}

QWidget* WindowOf(IWindowPeer* peer) {
  // Every peer of a program on the Qt widgetset was made by it.
  auto* qt = static_cast<TQtPeer*>(peer);
  QWidget* widget = qt != nullptr ? qt->Widget() : nullptr;
  return widget != nullptr ? widget->window() : nullptr;
}

}  // namespace Lumo
