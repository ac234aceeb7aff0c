#pragma once

#include <iosfwd>
#include <string>

namespace LumoForm {

// lumo-form format [--check] FILE: loads the form and writes it to out as the writer
// stores it. With check, writes nothing and returns 1 when the file's text differs from
// that. Returns 1 after writing the error to err when the form cannot be read.
int FormatFormFile(const std::string& path, bool check, std::ostream& out, std::ostream& err);

}  // namespace LumoForm
