#include <lumo/qt/QtStatusBar.h>

#include <QResizeEvent>

#include "core/QtText.h"
#include "peers/QtHostedPeer.h"

namespace Lumo {

// The bar, telling its widget when what the size hints depend on changes. (While the bar
// is destroyed its panels leave it as a TLumoStatusBar, which tells nobody.)
class QtStatusBar::THostedBar final : public TLumoStatusBar {
 public:
  explicit THostedBar(QtStatusBar& host) : TLumoStatusBar(nullptr), host_(host) {}

 protected:
  void ControlsChanged() override {
    TLumoStatusBar::ControlsChanged();
    host_.BarChanged();
  }
  void BoundsChanged() override {
    TLumoStatusBar::BoundsChanged();
    host_.BarChanged();
  }

 private:
  QtStatusBar& host_;
};

QtStatusBar::QtStatusBar(QWidget* parent) : QStatusBar(parent), widgetset_(TQtWidgetset::Shared()) {
  // The panels are the model's: no size grip, no room for Qt's own items, and a height
  // that layouts keep.
  setSizeGripEnabled(false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  bar_ = std::make_unique<THostedBar>(*this);
  TQtHostedPeer::SetHost(*bar_, this);
  bar_->SetBounds(0, 0, width(), bar_->GetHeight());
  bar_->HandleNeeded();
  minimumSize_ = minimumSizeHint();
  connect(this, &QStatusBar::messageChanged, this, &QtStatusBar::MessageChanged);
}

QtStatusBar::~QtStatusBar() {
  TQtHostedPeer::SetHost(*bar_, nullptr);
  bar_.reset();
}

QSize QtStatusBar::minimumSizeHint() const {
  if (bar_ == nullptr) return QStatusBar::minimumSizeHint();
  int panels = 0;
  for (int i = 0; i < bar_->ControlCount(); ++i) {
    const TControl* panel = bar_->Controls(i);
    if (panel->GetVisible() && panel->GetAlign() != alClient) panels += panel->GetWidth();
  }
  // Around the panels: the bar's frame, then its border width and bevels, on each side.
  const int frame = bar_->GetWidth() - bar_->ClientWidth();
  const int inset = bar_->GetBorderWidth() +
                    (bar_->GetBevelOuter() != bvNone ? bar_->GetBevelWidth() : 0) +
                    (bar_->GetBevelInner() != bvNone ? bar_->GetBevelWidth() : 0);
  return {panels + frame + 2 * inset, bar_->GetHeight()};
}

QSize QtStatusBar::sizeHint() const {
  if (bar_ == nullptr) return QStatusBar::sizeHint();
  const QSize minimum = minimumSizeHint();
  return {minimum.width() + 100, minimum.height()};
}

void QtStatusBar::BarChanged() {
  const QSize minimum = minimumSizeHint();
  if (minimum == minimumSize_) return;
  minimumSize_ = minimum;
  updateGeometry();
}

void QtStatusBar::paintEvent(QPaintEvent*) {
  // The bar's window covers the widget and paints every pixel of it; QStatusBar's own
  // message and frames are not drawn.
}

void QtStatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  // Qt gives the width; the bar keeps its height and lays its panels out.
  bar_->SetBounds(0, 0, event->size().width(), bar_->GetHeight());
}

void QtStatusBar::MessageChanged(const QString& message) {
  TPanelOptions& status = *bar_->StatPanel;
  if (!message.isEmpty()) {
    if (!showingMessage_) savedCaption_ = status.GetCaption().str();
    showingMessage_ = true;
    status.SetCaption(ToStdString(message));
    messageCaption_ = status.GetCaption().str();
    return;
  }
  if (!showingMessage_) return;
  showingMessage_ = false;
  // A caption the program wrote while the message showed stays.
  if (status.GetCaption() == messageCaption_) status.SetCaption(savedCaption_);
}

}  // namespace Lumo
