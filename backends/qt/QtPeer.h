#pragma once

#include <QPointer>
#include <QWidget>

#include "Controls.h"
#include "Widgetset.h"

namespace Lumo {

class TQtPeer;
class TQtWidgetset;

// The widget of one windowed control. It paints through the control's PaintWindow and
// reports a top-level window's moves and resizes by the window system to the model.
class TQtPeerWidget : public QWidget {
 public:
  TQtPeerWidget(TQtPeer& peer, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TQtPeer& peer_;
};

// The native side of one windowed control: a top-level window for a control without a
// parent (a form), whose widget is the control's client area, placed at the model's
// position plus ClientOrigin, or a child widget inside its parent's. Everything it shows is pushed
// by the model; it keeps no value of its own.
class TQtPeer : public IWindowPeer {
 public:
  TQtPeer(TQtWidgetset& widgetset, TWinControl& control, TQtPeer* parent);
  ~TQtPeer() override;

  void SetBounds(const TRect& bounds) override;
  void SetVisible(bool visible) override;
  void SetText(std::string_view text) override;
  void SetEnabled(bool enabled) override;
  void SetCursor(TCursor cursor) override;
  void SetHint(std::string_view hint, bool show) override;
  void Invalidate() override;

  TWinControl& Control() const { return control_; }
  bool TopLevel() const { return parent_ == nullptr; }
  // Null once Qt has destroyed the widget.
  QWidget* Widget() const { return widget_; }
  int PaintCount() const { return paintCount_; }

 private:
  friend class TQtPeerWidget;
  void Paint(QPaintEvent& event);
  void Moved();
  void Resized();

  TQtWidgetset& widgetset_;
  TWinControl& control_;
  TQtPeer* parent_;
  QPointer<TQtPeerWidget> widget_;
  int paintCount_ = 0;
  // True while a report of the window system is on its way to the model, whose answer
  // the window already shows.
  bool reporting_ = false;
};

// The Qt cursor shape of a standard cursor identifier; false for crDefault and for
// identifiers that are not standard, which take the parent's cursor.
bool QtCursorShape(TCursor cursor, Qt::CursorShape& shape);

}  // namespace Lumo
