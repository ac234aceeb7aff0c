#pragma once

namespace Lumo {

// The library's virtual-key code of a Qt key, 0 for keys without one.
int QtVirtualKey(int qtKey);
// Qt's key of a virtual-key code, 0 for codes without one.
int QtKeyOf(int virtualKey);

}  // namespace Lumo
