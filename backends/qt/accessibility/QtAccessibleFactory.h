#pragma once

#include <QAccessible>
#include <QString>

class QObject;

namespace Lumo {

// Qt's accessibility factory for the library's widgets: the interface of a painted window
// (IQtPaintedWindow), of a form's window (IQtFormWindow), or of a program's widget that
// hosts a painted window (TQtHostAccessible); null for any other object, which keeps
// what Qt says of it.
QAccessibleInterface* LumoAccessibleInterface(const QString& className, QObject* object);

}  // namespace Lumo
