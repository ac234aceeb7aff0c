#pragma once

#include <string>

namespace LumoE2E {

// A new empty folder under TMPDIR (or /tmp), removed with everything in it when the
// object goes.
class TTempFolder {
 public:
  explicit TTempFolder(const std::string& prefix);
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  ~TTempFolder();

  const std::string& Path() const { return path_; }
  // A path inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace LumoE2E
