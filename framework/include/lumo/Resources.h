#pragma once

#include <lumo/Standard.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace Lumo {

// Named, read-only blobs compiled into the program: stored forms, images, icons. A program
// registers them once at start-up, normally through the function that lumo_add_resources
// generates, and looks them up by name afterwards. Names compare without regard to ASCII case.

// Registers BYTES under NAME. The bytes are not copied and must outlive every lookup, as the
// static arrays of compiled-in resources do. Registering a name again replaces its bytes, so
// calling a registration function twice is harmless.
void RegisterResource(std::string_view name, std::span<const std::uint8_t> bytes);

// The bytes registered under NAME. Raises EResNotFound "Resource NAME not found" when no
// resource of that name is registered.
std::span<const std::uint8_t> FindResource(std::string_view name);

// The resource NAME as text, byte for byte; raises EResNotFound as FindResource does.
std::string_view ResourceText(std::string_view name);

}  // namespace Lumo
