#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace LumoForm {

// lumo-form check FILE...: loads each form and writes every error it finds as
// "FILE:LINE:COLUMN: message" to err. Returns 1 when any form fails, 0 otherwise.
int CheckForms(const std::vector<std::string>& paths, std::ostream& err);

}  // namespace LumoForm
