#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <lumo/Controls.h>
#include <lumo/Widgetset.h>
#include "accessibility/QtAccessibleWindows.h"
#include "core/QtPeerContext.h"

namespace Lumo {

class TQtPeer;

// A widget that the library paints: a panel, a form's client area, a scroll box's
// content. It paints through the control's PaintWindow and hands the left mouse button
// to the control, which routes it to the graphic control under it (a speed button).
class TQtPaintWidget : public QWidget, public IQtPaintedWindow {
 public:
  // clientArea: the widget shows the control's client area, not its whole window, so
  // that painting and the mouse are offset by the control's ClientOrigin.
  TQtPaintWidget(TQtPeer& peer, QWidget* parent, bool clientArea);

  TQtPeer& Peer() const { return peer_; }
  // The peer is going: the widget hands it nothing more.
  void Detach() { detached_ = true; }

  // IQtPaintedWindow.
  TWinControl& ShownControl() const override;
  bool ShowsClientArea() const override { return clientArea_; }
  QWidget* ChildWidget(const TWinControl& child) const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TPoint WindowPoint(const QMouseEvent& event) const;

  TQtPeer& peer_;
  bool clientArea_;
  bool detached_ = false;
};

// The native side of one windowed control, of the kind its WindowKind asks for. Every
// peer places its widget in its parent's from the model's bounds, shows, enables and
// gives hints and cursors as told, and hands the keys pressed while it has the focus to
// the control (WindowKeyDown) before Qt sees them, so that Enter, Escape and F1 work
// the library's way everywhere. Everything it shows is pushed by the model; it keeps no
// value of its own.
class TQtPeer : public IWindowPeer {
 public:
  ~TQtPeer() override;
  TQtPeer(const TQtPeer&) = delete;
  TQtPeer& operator=(const TQtPeer&) = delete;

  void SetBounds(const TRect& bounds) override;
  void SetVisible(bool visible) override;
  // Custom windows show no text of their own: the library paints their captions, and
  // assistive technology hears that the name changed.
  void SetText(std::string_view) override;
  void SetEnabled(bool enabled) override;
  void SetCursor(TCursor cursor) override;
  void SetHint(std::string_view hint, bool show) override;
  void Invalidate() override;
  void SetFocus() override;
  void ChildNameChanged(const TControl& child) override;

  TWinControl& Control() const { return control_; }
  // The widget that shows the control: the one placed in the parent's, or a form's
  // client area. Null once Qt has destroyed it.
  QWidget* Widget() const { return Area(); }
  // How often the control's painted widget ran its paint event, Grab's included.
  int PaintCount() const { return paintCount_; }
  // How often Invalidate asked Qt to repaint one of the control's widgets.
  int RepaintRequests() const { return repaintRequests_; }
  // The widgets that take the keyboard focus, in the order Tab visits them.
  virtual std::vector<QWidget*> FocusWidgets() const { return {}; }
  // The widget that a windowed child of the control stands in this peer's widgets as;
  // null while it has none.
  QWidget* ChildWidget(const TWinControl& child) const;
  // Makes the window application modal, for a modal loop; nothing for a peer that is not
  // a window of its own.
  virtual void MakeModal() {}

 protected:
  // Joins context's registry, and leaves it when it goes; context outlives the peer.
  TQtPeer(const TQtPeerContext& context, TWinControl& control, TQtPeer* parent);

  // Called by each kind's constructor. outer is placed, shown and deleted by the peer
  // (a form's top-level window, a child widget otherwise); area shows the control;
  // children's widgets go into childArea, whose top left is the control's client origin
  // when childrenInClient, its window's top left otherwise.
  void Attach(QWidget* outer, QWidget* area, QWidget* childArea, bool childrenInClient);
  // Hands the keys and the focus of a widget inside the peer's (a radio button) to the
  // control as well.
  void WatchInput(QWidget* widget);
  // The widget in which this peer's widget stands.
  QWidget* ParentArea() const;
  QWidget* Outer() const { return outer_; }
  // The receiver of the peer's signal connections and its event filter, made when first
  // asked for: it goes before the widgets do, so that no signal reaches a peer being
  // destroyed.
  QObject* Context();
  // Runs fn, handing an exception that leaves it to the program's handler.
  template <class F>
  void Guard(F&& fn) noexcept {
    context_.Guard.Run(std::forward<F>(fn));
  }
  TQtPeer* PeerOf(const TWinControl& control) const { return context_.Peers.Find(control); }
  // Events of the widgets the peer watches, before they reach them; true to eat one.
  virtual bool FilterEvent(QObject* watched, QEvent* event);
  // The widget showing the control's client area changed size.
  virtual void AreaResized() {}

  // The widgetset's, which outlives its peers.
  const TQtPeerContext& context_;
  TWinControl& control_;
  TQtPeer* parent_;

 private:
  friend class TQtPaintWidget;
  class TFilter;
  void Paint(QWidget& widget, bool clientArea);
  bool FilterInput(QObject* watched, QEvent* event);
  void Repaint(QWidget* widget);
  // Whether the component is being destroyed, or is owned by one that is.
  static bool Going(const TComponent& component);
  // Deletes the widgets of all the control's windowed children at once, as it goes.
  void DropChildWidgets();
  // Hands nothing more of the widgets' events and signals to the peer.
  void StopEvents();

  std::unique_ptr<QObject> filter_;
  // The area and the child area are the outer widget or inside it, and go with it: one
  // guarded pointer tells for all three whether Qt has destroyed them.
  QWidget* Area() const { return outer_ != nullptr ? area_ : nullptr; }
  QWidget* ChildArea() const { return outer_ != nullptr ? childArea_ : nullptr; }
  QPointer<QWidget> outer_;
  QWidget* area_ = nullptr;
  QWidget* childArea_ = nullptr;
  bool childrenInClient_ = false;
  // A panel: its widget is opaque to Qt from a repaint request to the paint.
  bool opaqueWhileDirty_ = false;
  bool childWidgetsDropped_ = false;
  int paintCount_ = 0;
  int repaintRequests_ = 0;
};

// The Qt cursor shape of a standard cursor identifier; false for crDefault and for
// identifiers that are not standard, which take the parent's cursor.
bool QtCursorShape(TCursor cursor, Qt::CursorShape& shape);

// The top-level window that shows a peer: a form's window, or the window a child
// control stands in. Null for no peer, or once Qt has destroyed the window.
QWidget* WindowOf(IWindowPeer* peer);

// The library's shift state of Qt's keyboard modifiers.
TShiftState QtShiftState(Qt::KeyboardModifiers modifiers);

}  // namespace Lumo
