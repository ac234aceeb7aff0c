#pragma once

class QWidget;

namespace Lumo {

class TWinControl;

// What the accessible interfaces need to know of the widgets that show the library's
// controls, told by the widgets themselves (the peers' painted widgets and form windows),
// so that accessibility never reaches into the peers.

// A widget the library paints: a panel, the status bar, a form's client area, a scroll
// box's content.
class IQtPaintedWindow {
 public:
  // The control the widget shows.
  virtual TWinControl& ShownControl() const = 0;
  // True when the widget shows the control's client area, not its whole window.
  virtual bool ShowsClientArea() const = 0;
  // The widget of a windowed child of the control; null while it has none.
  virtual QWidget* ChildWidget(const TWinControl& child) const = 0;

 protected:
  ~IQtPaintedWindow() = default;
};

// A form's top-level window.
class IQtFormWindow {
 public:
  virtual TWinControl& ShownControl() const = 0;

 protected:
  ~IQtFormWindow() = default;
};

}  // namespace Lumo
