#pragma once

#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/QtOwnedWindow.h"
#include "peers/QtPeer.h"

namespace Lumo {

class TForm;
class TMenuItem;
class TQtFormPeer;

// A form's top-level window: its menu bar on top of the client area. It reports the
// window system's moves and activations to the model and hands the user's requests to
// close it to the form, which decides.
class TQtFormWindow : public QWidget, public IQtFormWindow {
 public:
  explicit TQtFormWindow(TQtFormPeer& peer);

  TQtFormPeer& Peer() const { return peer_; }
  // IQtFormWindow.
  TWinControl& ShownControl() const override;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TQtFormPeer& peer_;
};

// The window of a form, or of any other control without a parent. The client area is a
// painted widget that stands where the model has it: at the form's position plus its
// ClientOrigin, as large as its ClientRect; the window manager adds its own frame around
// the window and Qt's menu bar stands above the client area, however tall the style
// draws it. The menu bar is built again from the model's items on each SetMenu.
class TQtFormPeer : public TQtPeer {
 public:
  TQtFormPeer(const TQtPeerContext& context, TWinControl& control);

  void SetBounds(const TRect& bounds) override;
  void SetVisible(bool visible) override;
  void SetText(std::string_view text) override;
  void SetMenu(const TMenuItem* items) override;
  void SetSizeable(bool sizeable) override;
  void SetMaximized(bool maximized) override;
  // A dialog's window is of Qt's dialog kind, fixed, with a title, a window menu and a
  // close button only.
  void SetDialog(bool dialog) override;
  void SetOwner(IWindowPeer* owner) override;

  QWidget* Window() const { return frame_; }
  // The client area's place on the screen.
  QRect ClientScreenRect() const;
  // Height of the menu bar in pixels; 0 without one.
  int MenuBarHeight() const;
  // Makes the window application modal, showing it again if it shows already.
  void MakeModal() override;
  // The window manager giving the client area a new size or place.
  void ResizeClientNatively(int width, int height);
  void MoveClientNatively(int left, int top);

  // ---- For tests.
  // One line per item of the menu bar and its menus, indented two blanks a level.
  std::vector<std::string> MenuLines() const;
  // The action of the item at path (indexes from the menu bar down), or null.
  QAction* MenuAction(const std::vector<int>& path) const;
  // Opens the menu holding action, highlights the action and presses F1 in it.
  bool PressHelpInMenu(QAction* action);

 protected:
  bool FilterEvent(QObject* watched, QEvent* event) override;
  void AreaResized() override;

 private:
  friend class TQtFormWindow;
  // Places the menu bar and the client area inside the window.
  void LayOut();
  void Moved();
  void CloseRequested(QCloseEvent& event);
  void Activated();
  // Gives the window the flags of its frame: sizeable or fixed, a window or a dialog.
  void ApplyFrame();
  int MenuBarHeightFor(int width) const;
  void AddMenuItem(QWidget* menu, TMenuItem& item, QObject* owner);
  // Orders Qt's focus chain as the model's tab order.
  void ApplyTabOrder();

  TForm* form_;  // null for a top-level control that is not a form
  QPointer<TQtFormWindow> frame_;
  QPointer<QMenuBar> menuBar_;
  // The menus and actions of the current menu bar. Built anew on each SetMenu; the old
  // ones go once control returns to the event loop, since a menu command may change the
  // menu while its own action is being triggered.
  std::vector<QPointer<QObject>> menuObjects_;
  std::map<QAction*, TMenuItem*> menuItems_;
  std::unique_ptr<TQtOwnedWindow> owned_;
  bool sizeable_ = true;
  bool dialog_ = false;
  // True while a report of the window system is on its way to the model, whose answer
  // the window already shows.
  bool reporting_ = false;
};

}  // namespace Lumo
