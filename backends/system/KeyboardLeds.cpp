#include "KeyboardLeds.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Lumo {

namespace {

// The lock an LED's name shows by its function, the part after its last colon; false
// for the other LEDs (a keyboard's compose or kana LED, a disk's activity).
bool LockOf(std::string_view name, TKeyboardLeds::TLock& lock) {
  const std::size_t colon = name.rfind(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view function = name.substr(colon + 1);
  if (function == "capslock")
    lock = TKeyboardLeds::CapsLock;
  else if (function == "numlock")
    lock = TKeyboardLeds::NumLock;
  else if (function == "scrolllock")
    lock = TKeyboardLeds::ScrollLock;
  else
    return false;
  return true;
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
  Scan();
}

TKeyboardLeds::~TKeyboardLeds() {
  for (const TLed& led : leds_) close(led.Fd);
}

void TKeyboardLeds::Scan() {
  std::vector<TLed> found;
  DIR* dir = folder_.empty() ? nullptr : opendir(folder_.c_str());
  while (dir != nullptr) {
    const dirent* entry = readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    TLock lock;
    if (!LockOf(name, lock)) continue;
    const std::string path = folder_ + '/' + std::string(name) + "/brightness";
    struct stat now {};
    if (stat(path.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) continue;
    // The same file still: it stays open as it is.
    auto open = std::find_if(leds_.begin(), leds_.end(), [&](const TLed& led) {
      return led.Name == name && led.Device == now.st_dev && led.Inode == now.st_ino;
    });
    if (open != leds_.end()) {
      found.push_back(*open);
      open->Fd = -1;
      continue;
    }
    // Not blocking, so that a special file put there cannot stop the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      close(fd);
      continue;
    }
    found.push_back({std::string(name), lock, fd, opened.st_dev, opened.st_ino, false});
  }
  if (dir != nullptr) closedir(dir);
  // What was open and was not found again belongs to a keyboard that is gone.
  for (const TLed& led : leds_)
    if (led.Fd >= 0) close(led.Fd);
  leds_ = std::move(found);
  Read();
}

void TKeyboardLeds::Read() {
  std::erase_if(leds_, [](TLed& led) {
    if (ReadBrightness(led.Fd, led.Lit)) return false;
    close(led.Fd);
    return true;
  });
  Summarise();
}

void TKeyboardLeds::Summarise() {
  state_.fill(-1);
  for (const TLed& led : leds_)
    state_[led.Lock] = std::max<signed char>(state_[led.Lock], led.Lit ? 1 : 0);
}

}  // namespace Lumo
