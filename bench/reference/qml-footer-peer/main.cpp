// The best plain QML peer of examples/qml-footer, for the benchmarks: the same editor with
// a footer made the way Qt Quick programs make one, a ToolBar of Labels with a clock that a
// one-second Timer writes in the locale's short formats. It shows no lock keys, which plain
// QML cannot read.

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QQmlApplicationEngine engine;
  engine.load(QUrl(QStringLiteral("qrc:/QmlFooterPeer/PeerMain.qml")));
  return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
