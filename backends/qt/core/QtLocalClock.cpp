#include "core/QtLocalClock.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include <lumo/DateTime.h>

namespace Lumo {

namespace {

// What changes a zone file in place, and what replaces or removes it in its folder.
constexpr std::uint32_t kFileEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t kFolderEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB;

}  // namespace

TQtLocalClock::TQtLocalClock(std::string zoneFile) : zoneFile_(std::move(zoneFile)) {
  const std::size_t slash = zoneFile_.rfind('/');
  folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : zoneFile_.substr(0, slash);
  name_ = slash == std::string::npos ? zoneFile_ : zoneFile_.substr(slash + 1);
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) return;
  folderWatch_ = inotify_add_watch(inotify_, folder_.c_str(), kFolderEvents);
  if (folderWatch_ < 0) {
    close(inotify_);
    inotify_ = -1;
    return;
  }
  Watch();
  notifier_ = std::make_unique<QSocketNotifier>(inotify_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadEvents(); });
}

TQtLocalClock::~TQtLocalClock() {
  notifier_.reset();
  if (inotify_ >= 0) close(inotify_);
}

void TQtLocalClock::Watch() {
  // The file the zone's name leads to (a link, as a rule): a zone written in place.
  fileWatch_ = inotify_add_watch(inotify_, zoneFile_.c_str(), kFileEvents);
}

void TQtLocalClock::ReadEvents() {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t length = read(inotify_, buffer, sizeof buffer);
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->wd == fileWatch_) {
        stale_ = true;
        // A file removed or replaced is watched again as the name leads now.
        if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) fileWatch_ = -1;
      } else if (event->wd == folderWatch_ && event->len > 0 &&
                 name_ == std::string_view(event->name)) {
        stale_ = true;
        fileWatch_ = -1;
      }
    }
  }
  if (fileWatch_ < 0) Watch();
}

TDateTime TQtLocalClock::Now() {
  const char* tz = std::getenv("TZ");
  if (inotify_ < 0 || stale_ || (tz != nullptr) != hadTz_ || (tz != nullptr && tz_ != tz)) {
    tzset();
    stale_ = false;
    hadTz_ = tz != nullptr;
    tz_ = tz != nullptr ? tz : "";
    ++zoneReads_;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // A leap second reads as the second before it.
  return ComposeDateTime(EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                         EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                                    static_cast<int>(now.tv_nsec / 1000000)));
}

}  // namespace Lumo
