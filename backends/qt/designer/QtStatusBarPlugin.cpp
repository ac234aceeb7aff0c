// Lumo::QtStatusBar in Qt Designer: the widget box shows it with an icon of its own under
// a group of its own, its properties (the status text, the date and time patterns, the
// indicators, their texts, and QStatusBar's own) are edited in the property editor, and
// uic writes code that includes its header.

#include <QDesignerCustomWidgetInterface>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QWidget>

#include <lumo/qt/QtStatusBar.h>

namespace Lumo {

class QtStatusBarPlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  explicit QtStatusBarPlugin(QObject* parent = nullptr) : QObject(parent) {}

  QString name() const override { return QStringLiteral("Lumo::QtStatusBar"); }
  QString group() const override { return QStringLiteral("Lumo Status Bar"); }
  QString toolTip() const override {
    return QStringLiteral("A status bar with live keyboard indicators and a clock");
  }
  QString whatsThis() const override {
    return QStringLiteral(
        "A QStatusBar with seven panels: the status text, Scroll Lock, Insert, Caps Lock, "
        "Num Lock, the date and the time, which keep themselves current.");
  }
  QString includeFile() const override { return QStringLiteral("lumo/qt/QtStatusBar.h"); }
  // A window with a bar of panels along its bottom (QtStatusBarPlugin.qrc).
  QIcon icon() const override { return QIcon(QStringLiteral(":/lumo/designer/QtStatusBar.png")); }
  bool isContainer() const override { return false; }
  QWidget* createWidget(QWidget* parent) override { return new QtStatusBar(parent); }
  bool isInitialized() const override { return initialized_; }
  void initialize(QDesignerFormEditorInterface*) override { initialized_ = true; }
  // Dropped on a main window, it becomes the window's status bar, as a QStatusBar does.
  QString domXml() const override {
    return QStringLiteral(
        "<ui language=\"c++\" displayname=\"Lumo Status Bar\">\n"
        " <widget class=\"Lumo::QtStatusBar\" name=\"statusBar\"/>\n"
        " <customwidgets>\n"
        "  <customwidget>\n"
        "   <class>Lumo::QtStatusBar</class>\n"
        "   <extends>QStatusBar</extends>\n"
        "   <header>lumo/qt/QtStatusBar.h</header>\n"
        "  </customwidget>\n"
        " </customwidgets>\n"
        "</ui>\n");
  }

 private:
  bool initialized_ = false;
};

}  // namespace Lumo

#include "QtStatusBarPlugin.moc"
