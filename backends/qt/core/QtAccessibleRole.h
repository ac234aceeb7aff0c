#pragma once

#include <QAccessible>

#include <lumo/Widgetset.h>

namespace Lumo {

// Qt's accessible role for what a control is, on Qt GUI alone: the Widgets face and the
// Qt Quick face tell assistive technology the same role.
QAccessible::Role QtAccessibleRole(TAccessibleRole role);

}  // namespace Lumo
