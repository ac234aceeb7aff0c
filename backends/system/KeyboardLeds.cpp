#include "KeyboardLeds.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <string_view>

namespace Lumo {

namespace {

// The file system of /sys, whose entries the kernel adds without telling inotify.
constexpr long kSysfsMagic = 0x62656572;

// The row of the lock an LED's name shows by its function, the part after its last
// colon; none for the other LEDs (a keyboard's compose or kana LED, a disk's activity).
std::optional<std::size_t> LockOf(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<TLockKey> lock = LockKeyOfLed(name.substr(colon + 1));
  if (!lock) return std::nullopt;
  return LockKeyIndex(*lock);
}

// Reads a brightness file from its start: true, with lit set, when it begins with a
// number, which is not zero while the LED is lit.
bool ReadBrightness(int fd, bool& lit) {
  char text[32];
  const ssize_t got = pread(fd, text, sizeof text, 0);
  if (got <= 0 || std::isdigit(static_cast<unsigned char>(text[0])) == 0) return false;
  lit = false;
  for (ssize_t i = 0; i < got && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i)
    lit = lit || text[i] != '0';
  return true;
}

}  // namespace

TKeyboardLeds::TKeyboardLeds(std::string folder) : folder_(std::move(folder)) {
  state_.fill(-1);
  struct statfs fs {};
  if (!folder_.empty() && statfs(folder_.c_str(), &fs) == 0 &&
      static_cast<long>(fs.f_type) != kSysfsMagic) {
    notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify_ >= 0 && inotify_add_watch(notify_, folder_.c_str(),
                                          IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                              IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) < 0) {
      close(notify_);
      notify_ = -1;
    }
  }
  Scan();
}

TKeyboardLeds::~TKeyboardLeds() {
  if (dir_ != nullptr) closedir(static_cast<DIR*>(dir_));
  for (const TLed& led : leds_) close(led.Fd);
  if (notify_ >= 0) close(notify_);
}

bool TKeyboardLeds::FolderChanged() {
  if (notify_ < 0) return false;
  bool changed = false;
  alignas(inotify_event) char events[4096];
  while (read(notify_, events, sizeof events) > 0) changed = true;
  return changed;
}

void TKeyboardLeds::Scan() {
  BeginScan();
  while (!ContinueScan(std::numeric_limits<std::size_t>::max())) {
  }
}

void TKeyboardLeds::BeginScan() {
  if (dir_ != nullptr) closedir(static_cast<DIR*>(dir_));
  dir_ = folder_.empty() ? nullptr : opendir(folder_.c_str());
  for (auto& names : candidates_) names.clear();
  if (dir_ == nullptr) FinishScan();
}

bool TKeyboardLeds::ContinueScan(std::size_t entries) {
  if (dir_ == nullptr) return true;
  for (std::size_t i = 0; i < entries; ++i) {
    const dirent* entry = readdir(static_cast<DIR*>(dir_));
    if (entry == nullptr) {
      closedir(static_cast<DIR*>(dir_));
      dir_ = nullptr;
      FinishScan();
      return true;
    }
    const std::optional<std::size_t> lock = LockOf(entry->d_name);
    if (!lock || candidates_[*lock].size() >= kCandidatesPerLock) continue;
    candidates_[*lock].emplace_back(entry->d_name);
  }
  return false;
}

void TKeyboardLeds::FinishScan() {
  std::vector<TLed> watched;
  std::array<int, kLockKeys.size()> count{};
  const auto path = [this](const std::string& name) {
    return folder_ + '/' + name + "/brightness";
  };
  // The same files still: they stay open as they are.
  for (TLed& led : leds_) {
    struct stat now {};
    if (stat(path(led.Name).c_str(), &now) == 0 && now.st_dev == led.Device &&
        now.st_ino == led.Inode) {
      watched.push_back(led);
      ++count[led.Lock];
    } else {
      close(led.Fd);
    }
  }
  // The rest, from the first found on, while a lock has room.
  for (std::size_t lock = 0; lock < kLockKeys.size(); ++lock) {
    for (const std::string& name : candidates_[lock]) {
      if (count[lock] >= kWatchedPerLock) break;
      if (std::any_of(watched.begin(), watched.end(),
                      [&](const TLed& led) { return led.Name == name; }))
        continue;
      // Not blocking, so that a special file put there cannot stop the program.
      const int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd < 0) continue;
      struct stat opened {};
      bool lit = false;
      if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !ReadBrightness(fd, lit)) {
        close(fd);
        continue;
      }
      watched.push_back({name, lock, fd, opened.st_dev, opened.st_ino, lit});
      ++count[lock];
    }
    candidates_[lock].clear();
  }
  leds_ = std::move(watched);
  Read();
}

bool TKeyboardLeds::Read() {
  const std::size_t before = leds_.size();
  std::erase_if(leds_, [](TLed& led) {
    if (ReadBrightness(led.Fd, led.Lit)) return false;
    close(led.Fd);
    return true;
  });
  Summarise();
  return leds_.size() == before;
}

TLockKeys TKeyboardLeds::KnownKeys() const {
  TLockKeys known;
  for (std::size_t lock = 0; lock < kLockKeys.size(); ++lock) known[lock] = state_[lock] >= 0;
  return known;
}

void TKeyboardLeds::Summarise() {
  state_.fill(-1);
  for (const TLed& led : leds_)
    state_[led.Lock] = std::max<signed char>(state_[led.Lock], led.Lit ? 1 : 0);
}

}  // namespace Lumo
