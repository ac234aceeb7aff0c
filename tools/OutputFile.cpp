#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace LumoForm {

namespace {

// Writes every byte to fd and closes it; errno tells why when it returns false.
bool WriteAllAndClose(int fd, std::string_view bytes, bool sync) {
  bool ok = true;
  while (ok && !bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      ok = false;
    } else {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  if (ok && sync && ::fsync(fd) != 0) ok = false;
  const int saved = errno;
  // A file system may report a failed write only at close.
  if (::close(fd) != 0 && ok) return false;
  errno = saved;
  return ok;
}

}  // namespace

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::ostream& err) {
  auto fail = [&]() {
    err << path << ": cannot write: " << std::strerror(errno) << '\n';
    return false;
  };
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return fail();
  }
  if (exists && !S_ISREG(info.st_mode)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || !WriteAllAndClose(fd, bytes, false)) return fail();
    return true;
  }

  if (exists) {
    // The file must take a write of its own before a new one replaces it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return fail();
    ::close(fd);
  }
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0 && exists) {
    // No new file can be made beside it (a folder that is not ours, a system file such as
    // /proc's): the file itself is written.
    const int in_place = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (in_place < 0 || !WriteAllAndClose(in_place, bytes, true)) return fail();
    return true;
  }
  if (fd < 0) return fail();
  // mkstemp makes the file for its owner alone; the output gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // A file replaced keeps its permissions but never its set-ID or sticky bits.
  ::fchmod(fd, exists ? (info.st_mode & 0777) : (0666 & ~mask));
  if (!WriteAllAndClose(fd, bytes, true) || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return fail();
  }
  return true;
}

}  // namespace LumoForm
