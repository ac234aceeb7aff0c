#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <lumo/LockKeys.h>

namespace Lumo {

// The lock keys' LEDs of the keyboards, read from a folder laid out as Linux's
// /sys/class/leds: one entry per LED named <device>:<colour>:<function> (the colour is
// often empty, as in input3::capslock), each holding a brightness file that reads as a
// number, non-zero while the LED is lit. The locks are the rows of kLockKeys that have an
// LED function (TLockKeyInfo::LedFunction). A lock is on while a watched LED of it is lit.
//
// However many entries the folder holds, at most kWatchedPerLock LEDs of each lock are
// watched, their brightness files kept open, and a read costs one read of each of them.
// The folder is looked at again by Scan, which can run in steps of a bounded number of
// entries so that a large folder never stops a GUI for long; where the file system
// tells (inotify), ChangeFd becomes readable when its entries change, so that a GUI
// scans only then. An LED whose file cannot be opened or read, or does not read as a
// number, is left out until a later scan finds it readable; nothing is reported, the
// lock is only not known while no LED of it can be read.
class TKeyboardLeds {
 public:
  static constexpr int kWatchedPerLock = 4;

  // Scans and reads folder at once; an empty folder holds no LEDs.
  explicit TKeyboardLeds(std::string folder);
  ~TKeyboardLeds();
  TKeyboardLeds(const TKeyboardLeds&) = delete;
  TKeyboardLeds& operator=(const TKeyboardLeds&) = delete;

  const std::string& Folder() const { return folder_; }
  // Looks at the whole folder again, then reads every watched LED: watches the LEDs of
  // keyboards plugged in since the last scan and closes those of keyboards gone. An entry
  // that another of the same name replaced is opened anew.
  void Scan();
  // The same scan in steps: BeginScan starts one (again, when one runs), ContinueScan
  // looks at up to entries more entries of the folder and is true once the scan is done.
  // The LEDs watched before stay in use until then.
  void BeginScan();
  bool ContinueScan(std::size_t entries);
  bool Scanning() const { return dir_ != nullptr; }
  // Reads every watched LED again, one read of a file each. False when an LED stopped
  // reading and was closed: a scan may find another in its place.
  bool Read();

  // Readable when entries were added to or removed from the folder since the last
  // FolderChanged; -1 where the file system does not tell (sysfs tells nothing of the
  // devices the kernel adds), so that only a scan finds them.
  int ChangeFd() const { return notify_; }
  // Takes what ChangeFd has to tell: true when the folder's entries changed.
  bool FolderChanged();

  // As the last read found them: whether a readable LED shows the lock, and whether
  // one of them is lit.
  bool Known(TLockKey lock) const { return state_[LockKeyIndex(lock)] >= 0; }
  bool Lit(TLockKey lock) const { return state_[LockKeyIndex(lock)] > 0; }
  // The locks that a readable LED shows.
  TLockKeys KnownKeys() const;
  // How many LEDs are watched (open).
  int Count() const { return static_cast<int>(leds_.size()); }

 private:
  struct TLed {
    std::string Name;
    // The lock's row in kLockKeys.
    std::size_t Lock;
    int Fd;
    dev_t Device;
    ino_t Inode;
    bool Lit;
  };
  // The lock LEDs a scan found, in the folder's order; a few more than are watched, to
  // stand in for those that cannot be read.
  static constexpr std::size_t kCandidatesPerLock = 64;

  void FinishScan();
  void Summarise();

  std::string folder_;
  std::vector<TLed> leds_;
  // For each row of kLockKeys: -1 while no LED of it is readable, 0 while all are dark, 1
  // while one is lit.
  std::array<signed char, kLockKeys.size()> state_;
  // The scan under way: the folder being read and what it found so far.
  void* dir_ = nullptr;
  std::array<std::vector<std::string>, kLockKeys.size()> candidates_;
  int notify_ = -1;
};

}  // namespace Lumo
