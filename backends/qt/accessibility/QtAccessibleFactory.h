#pragma once

#include <QAccessible>
#include <QString>

class QObject;

namespace Lumo {

// Qt's accessibility factory for the library's widgets: the interface of a painted window
// (IQtPaintedWindow) or of a form's window (IQtFormWindow); null for any other object,
// which keeps what Qt says of it.
QAccessibleInterface* LumoAccessibleInterface(const QString& className, QObject* object);

}  // namespace Lumo
