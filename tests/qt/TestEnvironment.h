#pragma once

// The one Qt widgetset of a test program, made before its first test and destroyed after
// its last, since Qt allows one application object per program, and what every Qt test
// uses beside it: the library's names, the helpers that drive the widgetset's loop, and a
// counter of events.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <lumo/Controls.h>
#include <lumo/Exceptions.h>
#include <lumo/TypInfo.h>
#include <lumo/qt/QtWidgetset.h>
#include "testing/QtProbe.h"

namespace LumoQtTest {

class QtEnvironment : public ::testing::Environment {
 public:
  static Lumo::TQtWidgetset& Widgetset() { return *widgetset_; }

  void SetUp() override {
    static int argc = 1;
    static char name[] = "lumo-qt-test";
    static char* argv[] = {name, nullptr};
    widgetset_ = std::make_unique<Lumo::TQtWidgetset>(argc, argv);
    // The lock keys follow the keys the tests send, not the LEDs of the machine's own
    // keyboard; tests of the LEDs give a folder of their own.
    widgetset_->SetKeyboardLedFolder("");
  }
  void TearDown() override { widgetset_.reset(); }

 private:
  static inline std::unique_ptr<Lumo::TQtWidgetset> widgetset_;
};

inline ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

inline Lumo::TQtWidgetset& Ws() {
  return QtEnvironment::Widgetset();
}

// What the tests see of the widgetset's native side, and how they drive it.
inline Lumo::TQtProbe Probe() {
  return Lumo::TQtProbe(Ws());
}

// Handles messages for ms milliseconds.
inline void RunFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    Ws().ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Handles messages until done() holds, for at most timeoutMs; done()'s last answer.
template <class F>
bool WaitUntil(F done, int timeoutMs = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Ws().ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Handles messages until control's window has painted at least once, for at most 3 s;
// whether it did.
inline bool WaitUntilPainted(const Lumo::TWinControl& control) {
  return WaitUntil([&] { return Probe().PaintCount(control) > 0; });
}

// Hands the message of every library error that reaches the widgetset's exception
// handler to messages, from now on.
inline void RecordErrors(std::vector<std::string>& messages) {
  Ws().SetExceptionHandler([&messages](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const Lumo::Exception& e) {
      messages.push_back(e.Message());
    }
  });
}

// Counts the calls of the events it hands out: button->SetOnClick(clicks.Event()).
struct TEventCounter {
  int count = 0;
  Lumo::TNotifyEvent Event() {
    return [this] { ++count; };
  }
};

}  // namespace LumoQtTest

// The test files name these bare.
using namespace Lumo;
using LumoQtTest::Probe;
using LumoQtTest::RecordErrors;
using LumoQtTest::RunFor;
using LumoQtTest::TEventCounter;
using LumoQtTest::WaitUntil;
using LumoQtTest::WaitUntilPainted;
using LumoQtTest::Ws;
