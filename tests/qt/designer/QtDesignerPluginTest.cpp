// The Designer plugin as Qt Designer uses it: loaded with QPluginLoader, its interface
// makes the bar, and Designer's property editor sees the bar's properties. The program
// links no part of the library itself, as Designer does not.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesignerCustomWidgetInterface>
#include <QIcon>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QStatusBar>
#include <memory>

TEST(QtDesignerPlugin, MakesTheBarWithPropertiesDesignerEdits) {
  static int argc = 1;
  static char name[] = "QtDesignerPluginTest";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QPluginLoader loader(QString(LUMO_DESIGNER_PLUGIN));
  QObject* instance = loader.instance();
  ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
  auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(instance);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), "Lumo::QtStatusBar");
  EXPECT_EQ(plugin->group(), "Lumo Status Bar");
  EXPECT_EQ(plugin->includeFile(), "lumo/qt/QtStatusBar.h");
  EXPECT_FALSE(plugin->isContainer());
  EXPECT_TRUE(plugin->domXml().contains("<extends>QStatusBar</extends>"));
  // An icon of its own in the widget box, as large as Designer draws it.
  EXPECT_FALSE(plugin->icon().isNull());
  EXPECT_TRUE(plugin->icon().availableSizes().contains(QSize(32, 32)));
  plugin->initialize(nullptr);
  EXPECT_TRUE(plugin->isInitialized());

  QWidget parent;
  QWidget* widget = plugin->createWidget(&parent);
  ASSERT_NE(widget, nullptr);
  EXPECT_STREQ(widget->metaObject()->className(), "Lumo::QtStatusBar");
  EXPECT_NE(qobject_cast<QStatusBar*>(widget), nullptr);
  EXPECT_EQ(widget->parentWidget(), &parent);
  const QMetaObject& meta = *widget->metaObject();
  for (const char* name : {"statusText", "datePattern", "timePattern", "indicators", "capsLockText",
                           "numLockText", "scrollLockText", "insertText"}) {
    SCOPED_TRACE(name);
    const QMetaProperty property = meta.property(meta.indexOfProperty(name));
    ASSERT_TRUE(property.isValid());
    EXPECT_TRUE(property.isDesignable() && property.isWritable());
  }
  EXPECT_TRUE(widget->setProperty("capsLockText", "MAJ"));
  EXPECT_EQ(widget->property("capsLockText").toString(), "MAJ");
}
