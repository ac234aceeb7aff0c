#include "keys/X11KeySource.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <future>
#include <string>

#include "X11KeyState.h"
#include "keys/FdKeySource.h"
#include "keys/LedKeySource.h"

namespace Lumo {

namespace {

// The X session's keyboard, whose connection is made on a thread of its own while the
// program goes on starting: connecting and the first reads of the keymap and the state are
// a dozen round trips to the server, a millisecond or more. The first question put to the
// source waits for them, and so does the loop's first turn, after which the connection's
// events are watched; when the server lacks what the source needs, the LED source answers in
// its place, as the widgetset's last source.
class TX11OpeningSource final : public IKeySource {
 public:
  TX11OpeningSource(std::string server, const TKeySourceContext& context)
      : context_(context), opening_(std::async(std::launch::async, [server = std::move(server)] {
          return TX11KeyState::Open(server);
        })) {
    QTimer::singleShot(0, &loopStarted_, [this] { Source(); });
  }

  std::int16_t KeyState(int virtualKey) const override { return Source().KeyState(virtualKey); }
  TLockKeys KnownKeys() const override { return Source().KnownKeys(); }
  void Refresh() override { Source().Refresh(); }
  unsigned RefreshInterval() const override { return Source().RefreshInterval(); }
  void Poll() override { Source().Poll(); }
  void SetLedFolder(std::string folder) override {
    context_.LedFolder = folder;
    Source().SetLedFolder(std::move(folder));
  }

 private:
  IKeySource& Source() const {
    if (source_ == nullptr) {
      source_ = WatchKeyReader(opening_.get(), context_);
      if (source_ == nullptr) source_ = TLedKeySource::Make(context_);
    }
    return *source_;
  }

  TKeySourceContext context_;
  QObject loopStarted_;
  mutable std::future<std::unique_ptr<TX11KeyState>> opening_;
  mutable std::unique_ptr<IKeySource> source_;
};

}  // namespace

std::unique_ptr<IKeySource> MakeX11KeySource(const TKeySourceContext& context) {
  // The server Qt shows the program on, which -display may have chosen over DISPLAY.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  std::string server = x11 != nullptr ? TX11KeyState::NameOf(x11->display()) : std::string();
  return std::make_unique<TX11OpeningSource>(std::move(server), context);
}

}  // namespace Lumo
