#pragma once

#include <QPicture>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <memory>

#include <lumo/Controls.h>
#include <lumo/PeerRegistry.h>
#include <lumo/Widgetset.h>
#include "core/QtExceptionGuard.h"

namespace Lumo {

class TQuickPeer;
using TQuickPeerRegistry = TPeerRegistry<TQuickPeer>;

// What the model changed in a peer: its text, its width, whether it shows, its tool tip.
enum class TPeerChange { Text, Width, Visible, ToolTip };

// The item of the program's that a control without a parent control stands in (the
// LumoStatusBar item of a bar), told when the model changed what a peer of that control
// or of its children shows, and asked to show the tool tips of their items.
class IQuickHost {
 public:
  virtual ~IQuickHost() = default;
  virtual QQuickItem* HostItem() const = 0;
  virtual void PeerChanged(const TWinControl& control, TPeerChange change) = 0;
  // The pointer is on item, whose tool tip is now toolTip (never empty).
  virtual void ShowToolTip(QQuickItem& item, const QString& toolTip) = 0;
  // The pointer left item, or item has no tool tip any more, or it goes.
  virtual void HideToolTip(const QQuickItem& item) = 0;
};

// What a Quick peer is handed when it is made: the registry it joins and leaves, and the
// guard that its events run under.
struct TQuickPeerContext {
  TQuickPeerRegistry& Peers;
  TQtExceptionGuard& Guard;
};

// The item of a windowed control that the library paints (the bar, a panel): it paints
// through the control's PaintWindow and hands the left mouse button to the control. The
// control paints on the GUI thread, where the library's objects live, into a picture that
// the item shows when Qt Quick paints it, which its threaded render loop does on a thread
// of its own. To assistive technology it is what the control's AccessibleRole says, named
// by its AccessibleName. It takes hover events only while the control has a tool tip (or
// the pointer is still on it), and has its host show that tip while the pointer is on it.
class TQuickPaintItem : public QQuickPaintedItem {
 public:
  TQuickPaintItem(TQuickPeer& peer, QQuickItem* parent);

  void paint(QPainter* painter) override;
  TQuickPeer& Peer() const { return peer_; }
  // Has the control paint the item again before the next frame.
  void Repaint();
  // The control's tool tip changed: shown or hidden at once while the pointer is on it.
  void ToolTipChanged();
  // The pointer is taken to have left (the item is hidden or goes).
  void Unhover();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void updatePolish() override;
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void AcceptHover();

  TQuickPeer& peer_;
  bool hovered_ = false;
  // What the control painted last, on the GUI thread, and what the render thread shows,
  // handed over while the GUI thread waits for it.
  QPicture painted_;
  QPicture shown_;
};

// The native side of a windowed control on the Quick widgetset: a TQuickPaintItem in its
// parent's item, or in the host item for a control without a parent. It shows what the
// model pushes and keeps no value of its own; what it is told of (a new text, bounds,
// visibility) it reports to its host, which a face uses to send its change signals.
class TQuickPeer final : public IWindowPeer {
 public:
  // In parent's item, or in host's when parent is null.
  TQuickPeer(const TQuickPeerContext& context, TWinControl& control, TQuickPeer* parent,
             IQuickHost* host);
  ~TQuickPeer() override;
  TQuickPeer(const TQuickPeer&) = delete;
  TQuickPeer& operator=(const TQuickPeer&) = delete;

  void SetBounds(const TRect& bounds) override;
  void SetVisible(bool visible) override;
  void SetText(std::string_view text) override;
  void SetEnabled(bool enabled) override;
  void SetCursor(TCursor cursor) override;
  void SetHint(std::string_view hint, bool show) override;
  void Invalidate() override;
  void ChildNameChanged(const TControl& child) override;

  TWinControl& Control() const { return control_; }
  // The control's item; null once Qt Quick has destroyed it.
  QQuickItem* Item() const { return item_; }
  // The tool tip the model shows for the control, empty for none.
  const QString& ToolTip() const { return toolTip_; }
  int PaintCount() const { return paintCount_; }

  // Runs fn, handing an exception that leaves it to the program's handler.
  template <class F>
  void Guard(F&& fn) noexcept {
    context_.Guard.Run(std::forward<F>(fn));
  }

 private:
  friend class TQuickPaintItem;
  void Changed(TPeerChange change) const;
  IQuickHost* Host() const { return host_; }
  void TellAccessibility() const;

  TQuickPeerContext context_;
  TWinControl& control_;
  IQuickHost* host_;
  QPointer<TQuickPaintItem> item_;
  QString toolTip_;
  int paintCount_ = 0;
};

}  // namespace Lumo
