// A small editor with the Lumo status bar as its footer: a Qt Quick program, on a
// QGuiApplication, that links no Qt Widgets. The QML module Lumo.StatusBar is found where
// Qt looks for QML modules, or in a folder named in QML_IMPORT_PATH.

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QQmlApplicationEngine engine;
  QObject::connect(
      &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
      [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
  engine.load(QUrl(QStringLiteral("qrc:/QmlFooter/Main.qml")));
  return app.exec();
}
