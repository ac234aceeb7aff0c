// The programs a test starts, and whatever they start, are gone when the test ends.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ChildProcess.h"

using LumoE2E::TChildProcess;

// A daemon that leaves the program's process group, as dbus-launch's bus does, is found
// by the mark its environment inherited, stopped, and fails the test.
TEST(ChildProcess, AProcessThatEscapedTheGroupIsStoppedAndFailsTheTest) {
  auto child = std::make_unique<TChildProcess>(
      std::vector<std::string>{"sh", "-c", "setsid sleep 600 & exec sleep 600"});
  // Until the escaped sleep stands.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NONFATAL_FAILURE(child.reset(), "a process started by the test outlived it: sleep 600");
}
