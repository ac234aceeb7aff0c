#include "FormFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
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

std::string OutOfMemoryError(const std::string& path, std::uint64_t bytes) {
  return path + ": cannot read: not enough memory for a form of " + std::to_string(bytes) +
         " bytes";
}

std::optional<std::string> ReadFormFile(const std::string& path, std::ostream& err) {
  // Plain reads, so that every failure (a folder, a file that vanished, an I/O error) comes
  // back with its errno and names the path, instead of a stream exception that names none.
  // Opened without waiting: opening a FIFO waits for a program to write to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
  char buffer[65536];
  // The bytes being made room for, which a failed allocation names.
  std::uint64_t wanted = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  // Reads what comes next into buffer; what read answers, but for an interrupted read.
  const auto readSome = [&] {
    ssize_t got = 0;
    do {
      got = ::read(fd, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    return got;
  };
  // Appends what a read got; false when the form would pass the limit.
  const auto append = [&](ssize_t got) {
    wanted = std::max<std::uint64_t>(wanted, text.size() + static_cast<std::size_t>(got));
    if (text.size() + static_cast<std::size_t>(got) > maxFormBytes) return false;
    text.append(buffer, static_cast<std::size_t>(got));
    return true;
  };
  try {
    if (S_ISREG(info.st_mode)) text.reserve(static_cast<std::size_t>(info.st_size));
    // A pipe without data reads as ended at once when no program has it open for writing:
    // a FIFO that nobody writes to is refused like a device. One a program writes to is
    // read to its end, waiting for the writer.
    if (S_ISFIFO(info.st_mode)) {
      const ssize_t got = readSome();
      if (got == 0) return fail("not a regular file");
      if (got < 0 && errno != EAGAIN) return fail(std::strerror(errno));
      if (got > 0 && !append(got)) return tooLarge();
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    for (;;) {
      const ssize_t got = readSome();
      if (got < 0) return fail(std::strerror(errno));
      if (got == 0) break;
      if (!append(got)) return tooLarge();
    }
  } catch (const std::bad_alloc&) {
    ::close(fd);
    err << OutOfMemoryError(path, wanted) << '\n';
    return std::nullopt;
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
  } catch (const std::bad_alloc&) {
    err << OutOfMemoryError(path, text.size()) << '\n';
  }
  return nullptr;
}

}  // namespace LumoForm
