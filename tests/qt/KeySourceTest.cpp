// Key sources that a program or a test chooses: one handed to the widgetset, the program's
// factories of a platform, and a source over a reader of a file descriptor. The built-in
// sources are tested in LedKeySourceTest.cpp and, against an X server, in tests/e2e/.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/Status.h>
#include <lumo/qt/KeySource.h>
#include "KeyReader.h"
#include "TestEnvironment.h"
#include "keys/FdKeySource.h"

using namespace Lumo;
using LumoQtTest::Probe;
using LumoQtTest::WaitUntil;
using LumoQtTest::Ws;

namespace {

TLockKeys Keys(std::initializer_list<TLockKey> keys) {
  TLockKeys set;
  for (TLockKey key : keys) set.set(LockKeyIndex(key));
  return set;
}

// A key source whose state the test sets.
class TScriptedKeys final : public IKeySource {
 public:
  explicit TScriptedKeys(TLockKeys known) : Known(known) {}

  std::int16_t KeyState(int virtualKey) const override {
    const auto it = States.find(virtualKey);
    return it == States.end() ? 0 : it->second;
  }
  TLockKeys KnownKeys() const override { return Known; }

  std::map<int, std::int16_t> States;
  TLockKeys Known;
};

// A reader of a pipe, as a device's would be: each 'c' written flips Caps Lock, and a '!'
// is a fault of the device.
class TPipeReader final : public IKeyReader {
 public:
  TPipeReader() {
    if (pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0) throw EInvalidOperation("No pipe");
  }
  ~TPipeReader() override {
    close(fds_[0]);
    close(fds_[1]);
  }

  int Fd() const override { return fds_[0]; }
  void Dispatch() override {
    char c = 0;
    while (read(fds_[0], &c, 1) == 1) {
      if (c == '!') throw EInvalidOperation("The keyboard stopped answering");
      if (c == 'c') caps_ = !caps_;
    }
  }
  std::int16_t KeyState(int virtualKey) const override {
    return virtualKey == VK_CAPITAL && caps_ ? 0x0001 : 0;
  }
  TLockKeys KnownKeys() const override { return Keys({TLockKey::Caps}); }

  void Write(char c) const { ASSERT_EQ(write(fds_[1], &c, 1), 1); }

 private:
  int fds_[2] = {-1, -1};
  bool caps_ = false;
};

// A shown bar; whatever source a test chose, the platform's comes back after it.
class KeySources : public ::testing::Test {
 protected:
  KeySources() : form(nullptr) {
    bar = new TLumoStatusBar(&form);
    bar->SetParent(&form);
    form.Show();
    WaitUntil([&] { return Probe().PaintCount(*bar->CapPanel->Panel) > 0; });
  }
  ~KeySources() override {
    for (const char* platform : {"offscreen", "xcb", ""})
      TQtWidgetset::SetKeySourceFactory(platform, nullptr);
    Ws().SetKeySource(nullptr);
    Ws().SetExceptionHandler(nullptr);
  }

  std::string Caption(TPanelOptions* panel) const { return panel->GetCaption().str(); }

  TForm form;
  TLumoStatusBar* bar;
};

}  // namespace

TEST_F(KeySources, AHandedSourcesStateReachesTheIndicatorsBeforeTheLoopSleeps) {
  auto source = std::make_unique<TScriptedKeys>(Keys({TLockKey::Caps, TLockKey::Num}));
  TScriptedKeys& keys = *source;
  Ws().SetKeySource(std::move(source));
  EXPECT_EQ(Ws().SessionKeys(), Keys({TLockKey::Caps, TLockKey::Num}));
  EXPECT_TRUE(Ws().SessionKeyState());

  // Changed in an event of the loop, as a source's own events change it; the loop ends a
  // while after, once it has slept.
  TimerId end = 0;
  const TimerId change = Ws().SetTimer(20, [&] {
    if (end != 0) return;
    keys.States[VK_CAPITAL] = 0x0001;
    keys.States[VK_SCROLL] = static_cast<std::int16_t>(0x8001);
    end = Ws().SetTimer(100, [] { Ws().Terminate(); });
  });
  Ws().Run();
  Ws().KillTimer(change);
  Ws().KillTimer(end);
  EXPECT_EQ(Caption(bar->CapPanel), "CAP");
  EXPECT_EQ(Caption(bar->ScrollPanel), "SCR");
  EXPECT_EQ(Caption(bar->NumPanel), "");

  // Null: the platform's source again, the program's own key events here, none toggled.
  Ws().SetKeySource(nullptr);
  EXPECT_EQ(Ws().SessionKeys(), TLockKeys());
  EXPECT_FALSE(Ws().SessionKeyState());
  EXPECT_TRUE(WaitUntil([&] { return Caption(bar->CapPanel).empty(); }));
}

TEST_F(KeySources, TheProgramsFactoryOfThePlatformComesFirst) {
  struct TCase {
    const char* Platform;
    bool Makes;
    bool Used;
  };
  const TCase cases[] = {
      {"offscreen", true, true},
      {"", true, true},             // every platform
      {"xcb", true, false},         // another platform's
      {"offscreen", false, false},  // it finds no system to read: the built-in source
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Platform) + (c.Makes ? " makes one" : " makes none"));
    int made = 0;
    std::string ledFolder = "unset";
    TQtWidgetset::SetKeySourceFactory(
        c.Platform, [&](const TKeySourceContext& context) -> std::unique_ptr<IKeySource> {
          ++made;
          ledFolder = context.LedFolder;
          EXPECT_TRUE(context.Errors);
          if (!c.Makes) return nullptr;
          return std::make_unique<TScriptedKeys>(Keys({TLockKey::Insert}));
        });
    Ws().SetKeySource(nullptr);
    EXPECT_EQ(made, c.Platform == std::string("xcb") ? 0 : 1);
    EXPECT_EQ(Ws().SessionKeys(), c.Used ? Keys({TLockKey::Insert}) : TLockKeys());
    if (made > 0) {
      EXPECT_EQ(ledFolder, "");  // the test environment's
    }
    TQtWidgetset::SetKeySourceFactory(c.Platform, nullptr);
  }

  // The platform's own before every platform's; removed, the built-in one again.
  TQtWidgetset::SetKeySourceFactory(
      "", [](const TKeySourceContext&) { return std::make_unique<TScriptedKeys>(TLockKeys()); });
  TQtWidgetset::SetKeySourceFactory("offscreen", [](const TKeySourceContext&) {
    return std::make_unique<TScriptedKeys>(Keys({TLockKey::Num}));
  });
  Ws().SetKeySource(nullptr);
  EXPECT_EQ(Ws().SessionKeys(), Keys({TLockKey::Num}));
  TQtWidgetset::SetKeySourceFactory("offscreen", nullptr);
  TQtWidgetset::SetKeySourceFactory("", nullptr);
  Ws().SetKeySource(nullptr);
  EXPECT_EQ(Ws().SessionKeys(), TLockKeys());
}

TEST_F(KeySources, AReaderOfAFileDescriptorIsWatchedAndItsFaultsGoToTheHandler) {
  const TPipeReader* pipe = nullptr;
  TQtWidgetset::SetKeySourceFactory("offscreen", [&](const TKeySourceContext& context) {
    auto reader = std::make_unique<TPipeReader>();
    pipe = reader.get();
    return WatchKeyReader(std::move(reader), context);
  });
  Ws().SetKeySource(nullptr);
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(Ws().SessionKeys(), Keys({TLockKey::Caps}));
  std::vector<std::string> errors;
  RecordErrors(errors);

  pipe->Write('c');
  EXPECT_TRUE(WaitUntil([&] { return Caption(bar->CapPanel) == "CAP"; }));
  // A fault of the device reaches the handler; the source reads on.
  pipe->Write('!');
  pipe->Write('c');
  EXPECT_TRUE(WaitUntil([&] { return Caption(bar->CapPanel).empty(); }));
  EXPECT_EQ(errors, std::vector<std::string>{"The keyboard stopped answering"});
}
