#include "core/QtOwnedWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace Lumo {

namespace {

// How long the window system has to carry out a minimise or a restore on the pair itself
// before the window follows its owner: a window manager that groups them has done it by
// then, and is not asked twice.
constexpr int kFollowDelayMs = 150;

QWindow* NativeWindow(QWidget& widget) {
  widget.winId();  // makes the native window if it is not there yet
  return widget.windowHandle();
}

}  // namespace

TQtOwnedWindow::TQtOwnedWindow(QWidget& window) : window_(&window) {
  window.installEventFilter(this);
}

void TQtOwnedWindow::SetOwner(QWidget* owner) {
  if (owner == window_.data()) owner = nullptr;
  if (owner == owner_.data()) return;
  if (owner_ != nullptr) owner_->removeEventFilter(this);
  owner_ = owner;
  if (owner_ != nullptr) owner_->installEventFilter(this);
  if (window_ != nullptr && window_->windowHandle() != nullptr)
    window_->windowHandle()->setTransientParent(owner_ != nullptr ? NativeWindow(*owner_)
                                                                  : nullptr);
}

bool TQtOwnedWindow::PrepareShow() {
  if (window_ == nullptr) return false;
  // Given each time, since Qt makes the native window anew when its flags change.
  NativeWindow(*window_)->setTransientParent(owner_ != nullptr ? NativeWindow(*owner_) : nullptr);
  const bool minimised = owner_ != nullptr && owner_->isVisible() && owner_->isMinimized();
  if (minimised) window_->setWindowState(window_->windowState() | Qt::WindowMinimized);
  return minimised;
}

void TQtOwnedWindow::CentreOverOwner() {
  if (window_ == nullptr) return;
  const QScreen* screen = owner_ != nullptr ? owner_->screen() : window_->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
  const QRect over = owner_ != nullptr && owner_->isVisible() ? owner_->frameGeometry() : area;
  const QSize size = window_->frameGeometry().size();
  QPoint place = over.center() - QPoint(size.width() / 2, size.height() / 2);
  if (area.isValid()) {
    place.setX(std::max(std::min(place.x(), area.right() + 1 - size.width()), area.left()));
    place.setY(std::max(std::min(place.y(), area.bottom() + 1 - size.height()), area.top()));
  }
  window_->move(place);
}

bool TQtOwnedWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowStateChange &&
      (watched == owner_.data() || watched == window_.data())) {
    ownerLeads_ = watched == owner_.data();
    QTimer::singleShot(kFollowDelayMs, this, [this] { Follow(); });
  }
  return false;
}

void TQtOwnedWindow::Follow() {
  if (window_ == nullptr || owner_ == nullptr || !window_->isVisible() || !owner_->isVisible())
    return;
  if (owner_->isMinimized() == window_->isMinimized()) return;
  // The one minimised or restored last leads: a dialog never stays on screen over an
  // owner that went, nor leaves its owner waiting on screen behind nothing.
  QWidget* leader = ownerLeads_ ? owner_.data() : window_.data();
  QWidget* follower = ownerLeads_ ? window_.data() : owner_.data();
  if (leader->isMinimized()) {
    follower->setWindowState(follower->windowState() | Qt::WindowMinimized);
  } else {
    follower->setWindowState(follower->windowState() & ~Qt::WindowMinimized);
    window_->activateWindow();
  }
}

}  // namespace Lumo
