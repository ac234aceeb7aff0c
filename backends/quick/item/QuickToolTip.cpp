#include "item/QuickToolTip.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQmlListReference>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <algorithm>

namespace Lumo {

namespace {

// Qt Widgets' times of a tool tip: its style's wake-up delay, and QToolTip's time on
// screen, which grows with a long text.
constexpr int kToolTipDelayMs = 700;

int TimeOnScreenMs(const QString& text) {
  return 10000 + 40 * std::max(0, static_cast<int>(text.size()) - 100);
}

}  // namespace

TQuickToolTip::TQuickToolTip(QQuickItem& owner) : owner_(owner) {}

TQuickToolTip::~TQuickToolTip() {
  delete tip_.data();
}

QObject* TQuickToolTip::Tip() {
  if (tip_ != nullptr || failed_) return tip_;
  QString problem = QStringLiteral("the item has no QML engine");
  if (QQmlEngine* engine = qmlEngine(&owner_)) {
    QQmlComponent component(engine);
    component.setData("import QtQuick.Controls\nToolTip {}\n", QUrl());
    QObject* made = component.isReady() ? component.create(qmlContext(&owner_)) : nullptr;
    if (made != nullptr) {
      QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
      made->setProperty("delay", kToolTipDelayMs);
      // One of the owner's resources, as a ToolTip written inside it in QML is.
      QQmlListReference(&owner_, "data").append(made);
      tip_ = made;
      return tip_;
    }
    QStringList errors;
    for (const QQmlError& error : component.errors()) errors << error.description();
    problem = errors.join(QStringLiteral("; "));
  }
  failed_ = true;
  static bool warned = false;
  if (!warned) {
    warned = true;
    qWarning("LumoStatusBar: no tool tips, since Qt Quick Controls' ToolTip cannot be made: %s",
             qUtf8Printable(problem));
  }
  return nullptr;
}

void TQuickToolTip::Show(QQuickItem& item, const QString& text) {
  QObject* tip = Tip();
  if (tip == nullptr) return;
  const bool moved = shownFor_ != &item;
  shownFor_ = &item;
  tip->setProperty("text", text);
  tip->setProperty("timeout", TimeOnScreenMs(text));
  if (!moved) return;
  // Above item, as the style places a tip over its parent; a tip that shows already
  // moves there at once, another shows after the delay.
  tip->setProperty("parent", QVariant::fromValue(&item));
  tip->setProperty("visible", true);
}

void TQuickToolTip::Hide(const QQuickItem& item) {
  if (tip_ == nullptr || shownFor_ != &item) return;
  shownFor_ = nullptr;
  // Once the event that brought it is done: the pointer leaves one panel before it
  // enters the next, whose tip then takes this one's place without a new delay.
  QMetaObject::invokeMethod(
      tip_,
      [this] {
        if (shownFor_ == nullptr) tip_->setProperty("visible", false);
      },
      Qt::QueuedConnection);
}

}  // namespace Lumo
