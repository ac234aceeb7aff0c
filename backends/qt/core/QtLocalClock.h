#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <string>

#include <lumo/Types.h>

namespace Lumo {

// The local date and time, from the system clock through the C library, which reads the
// time zone again only when it may have changed: when TZ changes, or when the zone file
// (/etc/localtime) or the folder that holds it changes, as inotify reports. (Qt's
// QDateTime::currentDateTime has the C library look at the zone file at every call: a walk
// of the file's path each time.) Without inotify the zone is read again at every reading.
class TQtLocalClock : public QObject {
 public:
  explicit TQtLocalClock(std::string zoneFile = "/etc/localtime");
  ~TQtLocalClock() override;
  TQtLocalClock(const TQtLocalClock&) = delete;
  TQtLocalClock& operator=(const TQtLocalClock&) = delete;

  TDateTime Now();
  // How often the time zone was read so far; for tests.
  int ZoneReads() const { return zoneReads_; }

 private:
  void Watch();
  void ReadEvents();

  std::string zoneFile_;
  std::string folder_;
  std::string name_;
  int inotify_ = -1;
  int folderWatch_ = -1;
  int fileWatch_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  // Whether the zone must be read before the next reading, and TZ as it was read.
  bool stale_ = true;
  bool hadTz_ = false;
  std::string tz_;
  int zoneReads_ = 0;
};

}  // namespace Lumo
