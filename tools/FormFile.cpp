#include "FormFile.h"

#include <fcntl.h>
#include <sys/stat.h>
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

namespace {
std::uint64_t maxFormBytes = DefaultMaxFormBytes;
}  // namespace

void SetMaxFormBytes(std::uint64_t bytes) {
  maxFormBytes = bytes;
}

std::optional<std::string> ReadFormFile(const std::string& path, std::ostream& err) {
  // Plain reads, so that every failure (a folder, a file that vanished, an I/O error) comes
  // back with its errno and names the path, instead of a stream exception that names none.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err << path << ": cannot read: " << std::strerror(errno) << '\n';
    return std::nullopt;
  }
  const auto fail = [&](const std::string& reason) -> std::optional<std::string> {
    ::close(fd);
    err << path << ": cannot read: " << reason << '\n';
    return std::nullopt;
  };
  const auto tooLarge = [&] {
    return fail("larger than " + std::to_string(maxFormBytes) +
                " bytes, the most a form may hold (--max-size raises it)");
  };
  // A file's size is known before reading; a pipe is read up to the limit. A device such
  // as /dev/zero never ends, and a folder fails at its first read with its own reason.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(std::strerror(errno));
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return fail("not a regular file");
  if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > maxFormBytes)
    return tooLarge();

  std::string text;
  if (S_ISREG(info.st_mode)) text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(std::strerror(errno));
    if (got == 0) break;
    if (text.size() + static_cast<std::size_t>(got) > maxFormBytes) return tooLarge();
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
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
