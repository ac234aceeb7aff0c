#include "keys/X11KeySource.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

#include "X11KeyState.h"
#include "keys/FdKeySource.h"

namespace Lumo {

std::unique_ptr<IKeySource> MakeX11KeySource(const TKeySourceContext& context) {
  // The server Qt shows the program on, which -display may have chosen over DISPLAY.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return WatchKeyReader(TX11KeyState::Open(x11 != nullptr ? x11->display() : nullptr), context);
}

}  // namespace Lumo
