#include "keys/X11KeySource.h"

#include "X11KeyState.h"
#include "keys/FdKeySource.h"

namespace Lumo {

std::unique_ptr<IKeySource> MakeX11KeySource(const TKeySourceContext& context) {
  return WatchKeyReader(TX11KeyState::Open(), context);
}

}  // namespace Lumo
