/*
 * Creates the folder with mkdtemp and deletes it recursively on destruction.
 */
#include "TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace LumoE2E {

TTempFolder::TTempFolder(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp writes the unique name over the X's in pattern itself.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  path_ = pattern;
}

TTempFolder::~TTempFolder() {
  // Receives removal errors, which would otherwise throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace LumoE2E
