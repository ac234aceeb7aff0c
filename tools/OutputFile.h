#pragma once

// Writing a command's output file whole or not at all.

#include <iosfwd>
#include <string>
#include <string_view>

namespace LumoForm {

// Writes bytes to the file at path. A regular file (or a new one) is written beside its
// place under a temporary name and renamed over it once every byte is on disk, so that a
// failed write leaves the old file, or none, never half of the new one. Anything else (a
// device, a pipe) is written in place. On failure writes "PATH: cannot write: REASON" to
// err and returns false.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::ostream& err);

}  // namespace LumoForm
