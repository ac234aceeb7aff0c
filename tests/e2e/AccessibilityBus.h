#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SessionBus.h"

namespace LumoE2E {

// The desktop's accessibility bus for one test, as a session without systemd has it: a
// session bus of its own (dbus-daemon) and the AT-SPI bus launcher on it, which starts
// the accessibility bus and its registry. Programs started with Environment() talk to
// it, Qt's with their accessibility switched on. Read what they say with Tree and
// WatchNames, which run tests/e2e/atspi-reader.py.
class TAccessibilityBus {
 public:
  // display: the X display ("DISPLAY=:90") that the launcher announces the bus on.
  explicit TAccessibilityBus(const std::string& display);
  TAccessibilityBus(const TAccessibilityBus&) = delete;
  TAccessibilityBus& operator=(const TAccessibilityBus&) = delete;
  ~TAccessibilityBus();

  // NAME=value entries for a program that should speak on this bus.
  std::vector<std::string> Environment() const;

  // One object of an application's tree, as a screen reader sees it.
  struct TNode {
    int Depth = 0;
    std::string Role;  // AT-SPI's name of the role: "frame", "status-bar", "label"
    std::string Name;
    // The children that follow this node in the tree.
    std::vector<const TNode*> Children;
  };
  // The tree of the application named application, root first; empty when it is not
  // on the bus.
  std::vector<TNode> Tree(const std::string& application) const;

  // Listens for name changes in the application while it runs; Names() gives "role\tname"
  // lines of those heard so far.
  class TNameWatch {
   public:
    TNameWatch(const TAccessibilityBus& bus, const std::string& application, int seconds);
    std::vector<std::string> Names() const;

   private:
    std::string out_;
    std::unique_ptr<TChildProcess> reader_;
  };

 private:
  std::vector<std::string> ReaderCommand() const;

  TSessionBus bus_;
  std::string display_;
  std::unique_ptr<TChildProcess> launcher_;
};

}  // namespace LumoE2E
