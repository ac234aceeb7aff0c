/*
 * Translates the library's accessible roles to Qt's through one stateless switch, so a role added
 * to the enum needs its own case here.
 */
#include "core/QtAccessibleRole.h"

namespace Lumo {

QAccessible::Role QtAccessibleRole(TAccessibleRole role) {
  switch (role) {
    case TAccessibleRole::Client:
      return QAccessible::Client;
    case TAccessibleRole::Window:
      return QAccessible::Window;
    case TAccessibleRole::Dialog:
      return QAccessible::Dialog;
    case TAccessibleRole::Grouping:
      return QAccessible::Grouping;
    case TAccessibleRole::StatusBar:
      return QAccessible::StatusBar;
    case TAccessibleRole::Text:
      return QAccessible::StaticText;
    case TAccessibleRole::PushButton:
      return QAccessible::Button;
  }
  // Reached only by a value no case names, which is then told as a plain client area.
  return QAccessible::Client;
}

}  // namespace Lumo
