#include "FormFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
  // Plain reads, so that every failure (a folder, a file that vanished, an I/O error) comes
  // back with its errno and names the path, instead of a stream exception that names none.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string text;
  bool ok = fd >= 0;
  char buffer[65536];
  while (ok) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  const int saved = errno;
  if (fd >= 0) ::close(fd);
  if (ok) return text;
  err << path << ": cannot read: " << std::strerror(saved) << '\n';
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
