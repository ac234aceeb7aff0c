#pragma once

// The bar for Qt programs: Lumo::QtStatusBar is a QStatusBar. Unlike the rest of the
// library's headers this one includes Qt's, since it is for programs that are Qt
// programs themselves; such a program links Qt6::Widgets as it always does.

#include <QSize>
#include <QStatusBar>
#include <QString>
#include <memory>
#include <string>

#include <lumo/Status.h>
#include <lumo/qt/QtWidgetset.h>

namespace Lumo {

// A QStatusBar that holds a TLumoStatusBar with all its behaviour: seven panels, the live
// indicators and clock, each panel styled through its TPanelOptions (Bar()). Put it in a
// QMainWindow with setStatusBar, or in any layout as a plain widget. The model lays the
// panels out as a docked bar does: Qt gives the widget its width, the bar keeps its own
// height (27 pixels), and the status panel takes what the other panels leave.
//
// QStatusBar's messages show in the status panel: showMessage(text, timeout) writes the
// text as the panel's caption, and clearMessage(), or the end of the timeout, puts the
// caption back (unless the program wrote another caption meanwhile, which then stays).
// So the status tips of a QMainWindow's actions and menus show there while the pointer is
// over them. currentMessage() and messageChanged() are QStatusBar's own. QStatusBar's
// widgets (addWidget, addPermanentWidget) have no place in it.
//
// The bar runs on the program's Qt widgetset: the program's own TQtWidgetset when it
// made one, or else one made on its QApplication for as long as a QtStatusBar exists
// (TQtWidgetset::Shared). Like every object of the library it belongs to the GUI thread;
// Widgetset().Post hands work to it from other threads.
class QtStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit QtStatusBar(QWidget* parent = nullptr);
  ~QtStatusBar() override;

  // The bar; it lives as long as this widget.
  TLumoStatusBar& Bar() const { return *bar_; }
  TQtWidgetset& Widgetset() const { return *widgetset_; }

  // The bar's height, and the width of the visible fixed-width panels inside the bar's
  // margins; sizeHint leaves another 100 pixels for the status panel.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class THostedBar;
  // The bar's panels changed in size or visibility, or the bar in height.
  void BarChanged();
  void MessageChanged(const QString& message);

  std::shared_ptr<TQtWidgetset> widgetset_;  // declared first, so that it goes last
  std::unique_ptr<TLumoStatusBar> bar_;
  QSize minimumSize_;  // as last reported to the layouts
  // While a message shows: the caption it replaced, and the caption it wrote.
  bool showingMessage_ = false;
  std::string savedCaption_;
  std::string messageCaption_;
};

}  // namespace Lumo
