#pragma once

#include <QAccessible>

#include <lumo/Widgetset.h>

namespace Lumo {

// Qt's role for what a control is.
QAccessible::Role QtAccessibleRole(TAccessibleRole role);

}  // namespace Lumo
