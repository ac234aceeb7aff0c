#pragma once

#include <sys/types.h>

#include <array>
#include <string>
#include <vector>

namespace Lumo {

// The lock keys' LEDs of every keyboard, read from a folder laid out as Linux's
// /sys/class/leds: one entry per LED named <device>:<colour>:<function> (the colour is
// often empty, as in input3::capslock), each holding a brightness file that reads as a
// number, non-zero while the LED is lit. A lock is on while any keyboard's LED for it
// is lit.
//
// The brightness files stay open between reads. An LED whose file cannot be opened or
// read, or does not read as a number, is left out until a later scan finds it readable;
// nothing is reported, the lock is only not known while no LED of it can be read.
class TKeyboardLeds {
 public:
  enum TLock { CapsLock, NumLock, ScrollLock, LockCount };

  // Scans and reads folder at once; an empty folder holds no LEDs.
  explicit TKeyboardLeds(std::string folder);
  ~TKeyboardLeds();
  TKeyboardLeds(const TKeyboardLeds&) = delete;
  TKeyboardLeds& operator=(const TKeyboardLeds&) = delete;

  const std::string& Folder() const { return folder_; }
  // Looks at the folder again, then reads every LED: opens the LEDs of keyboards plugged
  // in since the last scan and closes those of keyboards gone. An entry that another of
  // the same name replaced is opened anew.
  void Scan();
  // Reads every open LED again, one read of a file each.
  void Read();

  // As the last read found them: whether a readable LED shows the lock, and whether
  // one of them is lit.
  bool Known(TLock lock) const { return state_[lock] >= 0; }
  bool Lit(TLock lock) const { return state_[lock] > 0; }
  // How many LEDs are open.
  int Count() const { return static_cast<int>(leds_.size()); }

 private:
  struct TLed {
    std::string Name;
    TLock Lock;
    int Fd;
    dev_t Device;
    ino_t Inode;
    bool Lit;
  };

  void Summarise();

  std::string folder_;
  std::vector<TLed> leds_;
  // For each lock: -1 while no LED of it is readable, 0 while all are dark, 1 while one
  // is lit.
  std::array<signed char, LockCount> state_;
};

}  // namespace Lumo
