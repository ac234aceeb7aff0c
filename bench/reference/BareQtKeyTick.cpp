/*
 * Builds a window with a status bar of four labels and rewrites their texts on request, while each
 * label counts its own paint events, so a caller can tell whether a rewrite led to drawing.
 */
#include "BareQtKeyTick.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <QWidget>
#include <array>

namespace LumoReference {

namespace {

// A status bar label that counts its paints.
class TCountingLabel : public QLabel {
 public:
  using QLabel::QLabel;
  int Paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++Paints;
    QLabel::paintEvent(event);
  }
};

}  // namespace

struct TBareQtKeyTick::TImpl {
  QWidget window;
  // Not owned here: the labels are children of the bar and the bar of window, whose destruction
  // deletes them.
  std::array<TCountingLabel*, 4> labels{};
  const std::array<QString, 4> texts{QStringLiteral("CAP"), QStringLiteral("NUM"),
                                     QStringLiteral("INS"), QStringLiteral("SCR")};
  std::array<bool, 4> on{true, false, false, false};
};

TBareQtKeyTick::TBareQtKeyTick() : impl_(std::make_unique<TImpl>()) {
  auto* bar = new QStatusBar(&impl_->window);
  for (auto& label : impl_->labels) {
    label = new TCountingLabel(bar);
    bar->addPermanentWidget(label);
  }
  impl_->window.resize(435, 220);
  // No layout places the bar, so it is set by hand on the bottom rows: 193 + 27 = 220.
  bar->setGeometry(0, 193, 435, 27);
  impl_->window.show();
  Tick();
}

// Defaulted here because unique_ptr must see the complete TImpl to delete it.
TBareQtKeyTick::~TBareQtKeyTick() = default;

void TBareQtKeyTick::Tick() {
  TImpl& d = *impl_;
  for (std::size_t i = 0; i < d.labels.size(); ++i)
    d.labels[i]->setText(d.on[i] ? d.texts[i] : QString());
}

int TBareQtKeyTick::IndicatorPaints() const {
  int paints = 0;
  // setText only schedules a repaint, so the sum grows once paint events are delivered, not within
  // Tick.
  for (const TCountingLabel* label : impl_->labels) paints += label->Paints;
  return paints;
}

}  // namespace LumoReference
