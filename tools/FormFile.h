#pragma once

// What every command of lumo-form does first: read a stored form from a file, with the
// classes it may name registered, and report what went wrong where a person sees it.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <lumo/Component.h>
#include <lumo/FormParser.h>

namespace LumoForm {

// Registers every class a stored form of this project may name: the library's, the
// status bar's and, when the tool is built with the demo, the demo's forms.
void RegisterFormClasses();

// The most bytes a form file may hold unless --max-size says otherwise: 64 MiB, some
// thousand times the largest form a person writes, and room for a million components.
constexpr std::uint64_t DefaultMaxFormBytes = std::uint64_t{64} << 20;
void SetMaxFormBytes(std::uint64_t bytes);

// The bytes of the file at path, or nothing after writing "PATH: cannot read: REASON"
// to err. A file larger than the limit is refused before it is read, and so are a device
// and a FIFO that no program writes to; a pipe is read up to the limit.
std::optional<std::string> ReadFormFile(const std::string& path, std::ostream& err);

// What a form at path of bytes bytes that does not fit in memory is refused with:
// "PATH: cannot read: not enough memory for a form of BYTES bytes".
std::string OutOfMemoryError(const std::string& path, std::uint64_t bytes);

// The component read from the form at path, owned by the caller; null after writing the
// error to err. A widgetset must be installed, since components may ask it for timers.
std::unique_ptr<Lumo::TComponent> LoadForm(const std::string& path, std::ostream& err);
// The same with the file's text already read.
std::unique_ptr<Lumo::TComponent> LoadForm(const std::string& path, std::string_view text,
                                           std::ostream& err);

}  // namespace LumoForm
