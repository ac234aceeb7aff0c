#include "peers/QtFormPeer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWindow>
#include <algorithm>
#include <functional>

#include <lumo/Form.h>
#include <lumo/Menus.h>
#include "core/QtGeometry.h"
#include "core/QtText.h"

namespace Lumo {

// ---------------------------------------------------------------------------------------
// TQtFormWindow

TQtFormWindow::TQtFormWindow(TQtFormPeer& peer) : QWidget(nullptr), peer_(peer) {}

void TQtFormWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) peer_.Activated();
  QWidget::changeEvent(event);
}

void TQtFormWindow::closeEvent(QCloseEvent* event) {
  peer_.CloseRequested(*event);
}

void TQtFormWindow::moveEvent(QMoveEvent*) {
  peer_.Moved();
}

void TQtFormWindow::resizeEvent(QResizeEvent*) {
  peer_.LayOut();
}

// ---------------------------------------------------------------------------------------
// TQtFormPeer

namespace {

// While true, the window is being placed from the model: the moves and resizes that
// follow need no report.
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = old_; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace

TWinControl& TQtFormWindow::ShownControl() const {
  return peer_.Control();
}

TQtFormPeer::TQtFormPeer(const TQtPeerContext& context, TWinControl& control)
    : TQtPeer(context, control, nullptr), form_(dynamic_cast<TForm*>(&control)) {
  frame_ = new TQtFormWindow(*this);
  owned_ = std::make_unique<TQtOwnedWindow>(*frame_);
  // The bar stands in the window on every desktop, so that its height is known.
  menuBar_ = new QMenuBar(frame_);
  menuBar_->setNativeMenuBar(false);
  menuBar_->hide();
  menuBar_->installEventFilter(Context());
  auto* client = new TQtPaintWidget(*this, frame_, true);
  frame_->setFocusProxy(client);
  Attach(frame_, client, client, true);
}

int TQtFormPeer::MenuBarHeightFor(int width) const {
  if (menuBar_ == nullptr || menuBar_->isHidden()) return 0;
  const int height = menuBar_->heightForWidth(std::max(width, 1));
  return height > 0 ? height : menuBar_->sizeHint().height();
}

int TQtFormPeer::MenuBarHeight() const {
  return frame_ == nullptr ? 0 : MenuBarHeightFor(frame_->width());
}

QRect TQtFormPeer::ClientScreenRect() const {
  QWidget* client = Widget();
  if (frame_ == nullptr || client == nullptr) return {};
  return {frame_->geometry().topLeft() + client->pos(), client->size()};
}

void TQtFormPeer::SetBounds(const TRect& bounds) {
  if (frame_ == nullptr || reporting_) return;
  // A maximised window stands where the window manager put it; the model hears of it.
  if (frame_->isVisible() && frame_->isMaximized()) return;
  TFlagScope placing(reporting_);
  const TRect client = control_.ClientRect();
  const TPoint origin = control_.ClientOrigin();
  const int menu = MenuBarHeightFor(client.Width());
  const QRect rect(Clamped(std::int64_t{bounds.Left} + origin.X),
                   Clamped(std::int64_t{bounds.Top} + origin.Y - menu), client.Width(),
                   Clamped(std::int64_t{client.Height()} + menu));
  if (!sizeable_) frame_->setFixedSize(rect.size());
  if (frame_->geometry() != rect) frame_->setGeometry(rect);
  LayOut();
}

void TQtFormPeer::LayOut() {
  QWidget* client = Widget();
  if (frame_ == nullptr || client == nullptr) return;
  const int width = frame_->width();
  const int menu = MenuBarHeightFor(width);
  if (menu > 0) menuBar_->setGeometry(0, 0, width, menu);
  const QRect area(0, menu, width, std::max(frame_->height() - menu, 0));
  if (client->geometry() != area) client->setGeometry(area);
}

void TQtFormPeer::AreaResized() {
  QWidget* client = Widget();
  if (reporting_ || client == nullptr) return;
  TFlagScope reporting(reporting_);
  Guard([&] { control_.WindowResized(client->width(), client->height()); });
}

void TQtFormPeer::Moved() {
  if (reporting_ || frame_ == nullptr) return;
  TFlagScope reporting(reporting_);
  const QRect client = ClientScreenRect();
  const TPoint origin = control_.ClientOrigin();
  Guard([&] { control_.WindowMoved(client.x() - origin.X, client.y() - origin.Y); });
}

void TQtFormPeer::CloseRequested(QCloseEvent& event) {
  // The form decides: a modal one ends its loop, another hides, the main form ends the
  // program. Qt's own close happens only when the model hid the window, so that a
  // program without an application object ends with its last window, as Qt's do.
  event.ignore();
  if (form_ != nullptr) Guard([&] { form_->WindowCloseRequested(); });
  if (frame_ != nullptr && frame_->isHidden()) event.accept();
}

void TQtFormPeer::Activated() {
  if (form_ != nullptr) Guard([&] { form_->WindowActivated(); });
}

void TQtFormPeer::SetVisible(bool visible) {
  if (frame_ == nullptr) return;
  if (!visible) {
    frame_->hide();
    return;
  }
  if (!frame_->isVisible()) {
    // Modality is set while the window is hidden: a form shown by ShowModal blocks the
    // program's other windows.
    frame_->setWindowModality(form_ != nullptr && form_->Modal() ? Qt::ApplicationModal
                                                                 : Qt::NonModal);
    ApplyTabOrder();
  }
  // A window shown minimised with its owner is not activated, which would bring the
  // owner back.
  const bool minimised = !frame_->isVisible() && owned_->PrepareShow();
  frame_->show();
  if (!minimised) frame_->activateWindow();
}

void TQtFormPeer::MakeModal() {
  if (frame_ == nullptr || frame_->windowModality() == Qt::ApplicationModal) return;
  const bool shown = frame_->isVisible();
  if (shown) frame_->hide();
  frame_->setWindowModality(Qt::ApplicationModal);
  if (shown) SetVisible(true);
}

void TQtFormPeer::SetText(std::string_view text) {
  if (frame_ != nullptr) frame_->setWindowTitle(ToQString(text));
}

void TQtFormPeer::SetSizeable(bool sizeable) {
  if (frame_ == nullptr) return;
  sizeable_ = sizeable;
  ApplyFrame();
}

void TQtFormPeer::SetDialog(bool dialog) {
  if (frame_ == nullptr) return;
  dialog_ = dialog;
  ApplyFrame();
}

void TQtFormPeer::SetOwner(IWindowPeer* owner) {
  owned_->SetOwner(WindowOf(owner));
}

void TQtFormPeer::ApplyFrame() {
  // A fixed frame has a title, a window menu and a close button, and nothing that
  // minimises or maximises it; a sizeable one has Qt's default decorations.
  const Qt::WindowFlags kind = dialog_ ? Qt::Dialog : Qt::Window;
  const Qt::WindowFlags flags = sizeable_
                                    ? kind
                                    : kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  // Qt adds the default hints to a window without CustomizeWindowHint: the kind and that
  // flag tell the frames apart.
  constexpr Qt::WindowFlags kFrame = Qt::WindowType_Mask | Qt::CustomizeWindowHint;
  if ((frame_->windowFlags() & kFrame) != (flags & kFrame)) {
    const bool shown = frame_->isVisible();
    const QRect place = frame_->geometry();
    frame_->setWindowFlags(flags);
    // New flags hide the window and leave its position counting the frame: the client
    // area's place is given again.
    frame_->setGeometry(place);
    if (shown) {
      owned_->PrepareShow();
      frame_->show();
    }
  }
  if (sizeable_) {
    frame_->setMinimumSize(0, 0);
    frame_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  SetBounds(control_.BoundsRect());
}

void TQtFormPeer::SetMaximized(bool maximized) {
  if (frame_ == nullptr) return;
  // A hidden window takes the state when it shows.
  const bool shown = frame_->isVisible();
  if (maximized) {
    if (shown)
      frame_->showMaximized();
    else
      frame_->setWindowState(frame_->windowState() | Qt::WindowMaximized);
  } else if (frame_->windowState() & Qt::WindowMaximized) {
    if (shown)
      frame_->showNormal();
    else
      frame_->setWindowState(frame_->windowState() & ~Qt::WindowMaximized);
  }
}

void TQtFormPeer::ResizeClientNatively(int width, int height) {
  if (frame_ == nullptr) return;
  const int menu = MenuBarHeightFor(width);
  if (QWindow* window = frame_->windowHandle())
    window->resize(width, height + menu);
  else
    frame_->resize(width, height + menu);
}

void TQtFormPeer::MoveClientNatively(int left, int top) {
  if (frame_ == nullptr) return;
  const int menu = MenuBarHeight();
  if (QWindow* window = frame_->windowHandle())
    window->setPosition(left, top - menu);
  else
    frame_->move(left, top - menu);
}

void TQtFormPeer::ApplyTabOrder() {
  std::vector<QWidget*> chain;
  const std::function<void(const TWinControl&)> walk = [&](const TWinControl& parent) {
    for (int i = 0; i < parent.TabControlCount(); ++i) {
      const TWinControl& child = *parent.TabControl(i);
      if (TQtPeer* peer = PeerOf(child))
        for (QWidget* widget : peer->FocusWidgets()) chain.push_back(widget);
      walk(child);
    }
  };
  walk(control_);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// ---- The menu bar

void TQtFormPeer::SetMenu(const TMenuItem* items) {
  if (frame_ == nullptr) return;
  menuBar_->clear();  // takes the actions off the bar; it owns none of them
  for (QPointer<QObject>& object : menuObjects_)
    if (object != nullptr) object->deleteLater();
  menuObjects_.clear();
  menuItems_.clear();
  if (items != nullptr && items->Count() > 0) {
    auto* owner = new QObject(menuBar_);  // of the bar's own commands
    menuObjects_.emplace_back(owner);
    for (int i = 0; i < items->Count(); ++i) AddMenuItem(menuBar_, *items->Items(i), owner);
    menuBar_->show();
  } else {
    menuBar_->hide();
  }
  // The client area stays where the model has it; the window grows or shrinks above it.
  SetBounds(control_.BoundsRect());
  LayOut();
}

void TQtFormPeer::AddMenuItem(QWidget* menu, TMenuItem& item, QObject* owner) {
  const QString caption = ToQString(item.GetCaption());
  if (caption == QLatin1String("-")) {
    auto* separator = new QAction(owner);
    separator->setSeparator(true);
    menu->addAction(separator);
    menuItems_[separator] = &item;
    return;
  }
  if (item.Count() > 0) {
    auto* submenu = new QMenu(caption, menuBar_);
    menuObjects_.emplace_back(submenu);
    submenu->installEventFilter(Context());
    menu->addAction(submenu->menuAction());
    menuItems_[submenu->menuAction()] = &item;
    for (int i = 0; i < item.Count(); ++i) AddMenuItem(submenu, *item.Items(i), submenu);
    return;
  }
  auto* action = new QAction(caption, owner);
  TMenuItem* command = &item;
  QObject::connect(action, &QAction::triggered, Context(),
                   [this, command] { Guard([&] { command->WindowClicked(); }); });
  menu->addAction(action);
  menuItems_[action] = &item;
}

bool TQtFormPeer::FilterEvent(QObject* watched, QEvent* event) {
  auto* menu = qobject_cast<QMenu*>(watched);
  if (menu == nullptr && watched != menuBar_.data()) return TQtPeer::FilterEvent(watched, event);
  // The menus keep their own keys, except F1 on a highlighted item, which asks for the
  // item's help.
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
    return false;
  QAction* active = menu != nullptr ? menu->activeAction() : menuBar_->activeAction();
  auto it = menuItems_.find(active);
  if (it == menuItems_.end()) return false;
  TMenuItem* item = it->second;
  // The menus close first, so that the help shows over the program, not under a menu.
  for (int i = 0; i < 16 && QApplication::activePopupWidget() != nullptr; ++i)
    QApplication::activePopupWidget()->close();
  // A menu bar that the keyboard opened keeps the focus, and so the form's keys, until it
  // is left: it is left as Escape leaves it, giving the focus back to where it was.
  if (menuBar_ != nullptr && (menuBar_->activeAction() != nullptr || menuBar_->hasFocus())) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(menuBar_.data(), &escape);
  }
  Guard([&] { item->WindowHelp(); });
  return true;
}

std::vector<std::string> TQtFormPeer::MenuLines() const {
  std::vector<std::string> lines;
  if (menuBar_ == nullptr || menuBar_->isHidden()) return lines;
  const std::function<void(const QList<QAction*>&, int)> list = [&](const QList<QAction*>& actions,
                                                                    int depth) {
    for (QAction* action : actions) {
      const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
      lines.push_back(indent +
                      (action->isSeparator() ? std::string("-") : ToStdString(action->text())));
      if (QMenu* submenu = action->menu()) list(submenu->actions(), depth + 1);
    }
  };
  list(menuBar_->actions(), 0);
  return lines;
}

QAction* TQtFormPeer::MenuAction(const std::vector<int>& path) const {
  if (menuBar_ == nullptr || path.empty()) return nullptr;
  QList<QAction*> actions = menuBar_->actions();
  QAction* action = nullptr;
  for (int index : path) {
    if (index < 0 || index >= actions.size()) return nullptr;
    action = actions[index];
    QMenu* submenu = action->menu();
    actions = submenu != nullptr ? submenu->actions() : QList<QAction*>();
  }
  return action;
}

bool TQtFormPeer::PressHelpInMenu(QAction* action) {
  for (const QPointer<QObject>& object : menuObjects_) {
    auto* menu = qobject_cast<QMenu*>(object.data());
    if (menu == nullptr || !menu->actions().contains(action)) continue;
    menu->popup(frame_->geometry().topLeft());
    menu->setActiveAction(action);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &press);
    return true;
  }
  return false;
}

}  // namespace Lumo
