#pragma once

#include <memory>

#include <lumo/qt/KeySource.h>

namespace Lumo {

// The key source on X11: the whole session's keyboard as the X server that Qt shows the
// program on sees it (X11KeyState.h), kept current from the events of a connection of its
// own, which Qt's loop watches. None when there is no X server or it lacks the keyboard
// extension.
std::unique_ptr<IKeySource> MakeX11KeySource(const TKeySourceContext& context);

}  // namespace Lumo
