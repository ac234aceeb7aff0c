// Each lock key of <lumo/LockKeys.h>, one row at a time, from the X session's keyboard to
// Lumo::QtStatusBar in a Qt program on a real X server (an Xvfb of this program's own,
// keys pressed from outside with xdotool): the key state, the key's own indicator and the
// lockKeysChanged signal name that key and no other.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <lumo/LockKeys.h>
#include <lumo/qt/QtStatusBar.h>
#include <lumo/qt/QtWidgetset.h>
// Last: Xlib's macros (Status, Bool, None) would clash with the names of the headers above.
#include "XvfbServer.h"

using namespace Lumo;
using Panel = QtStatusBar::Panel;

namespace {

// The X server, and the program's Qt on it, for the whole test program: Qt allows one
// application object per program.
class TX11Environment : public ::testing::Environment {
 public:
  static LumoE2E::TXvfbServer& Server() { return *server_; }
  static TQtWidgetset& Widgetset() { return *widgetset_; }

  void SetUp() override {
    server_ = std::make_unique<LumoE2E::TXvfbServer>();
    setenv("DISPLAY", server_->Name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "lumo-x11-lock-keys-test";
    static char* argv[] = {name, nullptr};
    widgetset_ = std::make_unique<TQtWidgetset>(argc, argv);
  }
  void TearDown() override {
    widgetset_.reset();
    server_.reset();
  }

 private:
  static inline std::unique_ptr<LumoE2E::TXvfbServer> server_;
  static inline std::unique_ptr<TQtWidgetset> widgetset_;
};

::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TX11Environment);

// Handles messages until done() holds, for at most timeoutMs; done()'s last answer.
template <class F>
bool WaitUntil(F done, int timeoutMs = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    TX11Environment::Widgetset().ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The indicator of key (a role of kPanelRoles is a Panel of the same place).
Panel IndicatorOf(TLockKey key) {
  std::size_t i = 0;
  while (i + 1 < std::size(kPanelRoles) && kPanelRoles[i].Key != key) ++i;
  return static_cast<Panel>(i);
}

int State(int vk) {
  return static_cast<std::uint16_t>(TX11Environment::Widgetset().GetKeyState(vk));
}

}  // namespace

TEST(X11LockKeys, EachLockKeyOfTheSessionIsTheOneTold) {
  TQtWidgetset& ws = TX11Environment::Widgetset();
  ASSERT_TRUE(ws.SessionKeyState()) << "the X11 key source did not start";
  EXPECT_TRUE(ws.SessionKeys().all());
  QMainWindow window;
  window.setCentralWidget(new QLabel("Central"));
  auto* status = new QtStatusBar(&window);
  window.setStatusBar(status);
  window.resize(640, 300);
  window.show();
  std::vector<QtStatusBar::LockKeys> told;
  QObject::connect(status, &QtStatusBar::lockKeysChanged,
                   [&](QtStatusBar::LockKeys keys) { told.push_back(keys); });
  ASSERT_TRUE(WaitUntil([&] { return window.isVisible(); }));
  ASSERT_EQ(status->lockKeys(), QtStatusBar::NoLockKey);

  const auto press = [](const TLockKeyInfo& key) {
    TX11Environment::Server().Run({"xdotool", "key", XKeysymToString(key.Keysym)});
  };
  const auto next = [&]() -> std::optional<QtStatusBar::LockKeys> {
    const std::size_t seen = told.size();
    if (!WaitUntil([&] { return told.size() > seen; })) return std::nullopt;
    return told[seen];
  };
  for (const TLockKeyInfo& key : kLockKeys) {
    SCOPED_TRACE(key.ToolName);
    press(key);
    const auto flag = QtStatusBar::LockKeys(static_cast<QtStatusBar::LockKey>(key.Bit));
    EXPECT_EQ(next(), std::optional(flag));
    EXPECT_EQ(status->lockKeys(), flag);
    for (const TLockKeyInfo& other : kLockKeys) {
      SCOPED_TRACE(other.ToolName);
      const bool on = other.Key == key.Key;
      EXPECT_EQ(State(other.VirtualKey) & 1, on ? 1 : 0);
      const Panel indicator = IndicatorOf(other.Key);
      EXPECT_EQ(status->panelText(indicator), on ? status->panelDisplay(indicator) : QString());
    }
    press(key);
    EXPECT_EQ(next(), std::optional(QtStatusBar::LockKeys()));
  }
}
