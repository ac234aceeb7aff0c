#pragma once

#include <memory>
#include <string>

#include "keys/KeySource.h"

namespace Lumo {

// The source for the platform the application runs on: the X session's keyboard on
// X11 (xcb); elsewhere, or when the X server lacks what it needs, the LEDs under
// ledFolder (none for an empty folder) together with the program's key events.
std::unique_ptr<IKeySource> MakeKeySource(const std::string& ledFolder, TKeySourceErrors errors);

// Where Linux shows every keyboard's LEDs.
inline constexpr const char* kSystemLedFolder = "/sys/class/leds";

}  // namespace Lumo
