#include "FormFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>

#include <lumo/ClassRegistry.h>
#include <lumo/Exceptions.h>
#include <lumo/FormReader.h>
#include <lumo/Status.h>
#ifdef LUMO_FORM_WITH_DEMO
#include "RegisterDemo.h"
#endif

namespace LumoForm {

void RegisterFormClasses() {
  Lumo::RegisterLibraryClasses();
  Lumo::RegisterStatusBar();
#ifdef LUMO_FORM_WITH_DEMO
  Lumo::RegisterDemo();
#endif
}

std::optional<std::string> ReadFormFile(const std::string& path, std::ostream& err) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.bad()) return text;
  }
  err << path << ": cannot read: " << std::strerror(errno) << '\n';
  return std::nullopt;
}

std::unique_ptr<Lumo::TComponent> LoadForm(const std::string& path, std::ostream& err) {
  std::optional<std::string> text = ReadFormFile(path, err);
  if (!text) return nullptr;
  return LoadForm(path, *text, err);
}

std::unique_ptr<Lumo::TComponent> LoadForm(const std::string& path, std::string_view text,
                                           std::ostream& err) {
  try {
    return std::unique_ptr<Lumo::TComponent>(Lumo::ReadComponent(text, path, nullptr));
  } catch (const Lumo::Exception& e) {
    err << e.Message() << '\n';
  }
  return nullptr;
}

}  // namespace LumoForm
