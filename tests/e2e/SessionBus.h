#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace LumoE2E {

// A D-Bus session bus of one test's own (dbus-daemon), gone when the test ends. A Qt
// program started without one finds none in its environment and, where dbus-x11 is
// installed, launches one itself that outlives it; a program started with Environment()
// talks to this one instead.
class TSessionBus {
 public:
  TSessionBus();
  TSessionBus(const TSessionBus&) = delete;
  TSessionBus& operator=(const TSessionBus&) = delete;
  ~TSessionBus();

  // NAME=value entries for a program that should use this bus: its address and the
  // runtime folder that it stands in.
  std::vector<std::string> Environment() const;
  // The session's runtime folder, which only its owner may enter.
  const LumoTest::TTempFolder& Folder() const { return folder_; }

 private:
  LumoTest::TTempFolder folder_;
  std::string address_;
  std::unique_ptr<TChildProcess> daemon_;
};

}  // namespace LumoE2E
