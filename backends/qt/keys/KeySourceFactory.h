#pragma once

#include <memory>
#include <string>

#include <lumo/qt/KeySource.h>

namespace Lumo {

// The key source of the platform the application runs on, by Qt's platform name: the
// first that a factory makes, of the program's for that platform, the program's for
// every platform, then the built-in ones (the X session's keyboard on xcb); else the
// keyboard LEDs with the program's own key events, which every platform has.
std::unique_ptr<IKeySource> MakeKeySource(const TKeySourceContext& context);

// The program's factory of the key source on platform (empty: every platform); an empty
// factory removes it.
void SetKeySourceFactory(std::string platform, TKeySourceFactory factory);

// Where Linux shows every keyboard's LEDs.
inline constexpr const char* kSystemLedFolder = "/sys/class/leds";

}  // namespace Lumo
