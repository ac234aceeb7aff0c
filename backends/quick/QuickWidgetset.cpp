/*
 * Serves the library's windowing calls on a Qt application by handing them to timers, a clock, a
 * post queue, a key source and locale settings, all held in one TImpl. The bars share one instance
 * through Shared(), and the constructor installs it as the library's widgetset while the
 * destructor withdraws it. A control without a parent gets a window only if SetHost named its item
 * before CreatePeer runs. Key states are polled from the timers' refresh, and callbacks run under
 * a common exception guard, which Release also asks whether deleting must wait.
 */
#include "QuickWidgetset.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QQuickItem>
#include <QScreen>
#include <QThread>
#include <unordered_map>
#include <utility>

#include <lumo/ApplicationHooks.h>
#include <lumo/Exceptions.h>
#include <lumo/qt/KeySource.h>
#include "core/LocaleSettings.h"
#include "core/QtCanvas.h"
#include "core/QtDateTimeFormat.h"
#include "core/QtExceptionGuard.h"
#include "core/QtGeometry.h"
#include "core/QtLocalClock.h"
#include "core/QtPostQueue.h"
#include "core/QtTimers.h"
#include "keys/KeySourceFactory.h"
#include "peers/QuickPeer.h"

namespace Lumo {

namespace {

// The palette entry behind each system colour, clScrollBar (1) to clBtnHighlight (21),
// as the Qt widgetset reads them.
constexpr QPalette::ColorRole kSysColors[SystemColorCount] = {
    QPalette::Window,
    QPalette::Dark,
    QPalette::Highlight,
    QPalette::Highlight,
    QPalette::Window,
    QPalette::Base,
    QPalette::Shadow,
    QPalette::WindowText,
    QPalette::Text,
    QPalette::HighlightedText,
    QPalette::Window,
    QPalette::Window,
    QPalette::Mid,
    QPalette::Highlight,
    QPalette::HighlightedText,
    QPalette::Button,
    QPalette::Dark,
    QPalette::Text,
    QPalette::ButtonText,
    QPalette::HighlightedText,
    QPalette::Light,
};

// The hosts of the controls without a parent, by control.
std::unordered_map<const TWinControl*, IQuickHost*>& Hosts() {
  // Keyed by address and owning nothing: an entry left behind would hand its old host to a new
  // control at the same address.
  static std::unordered_map<const TWinControl*, IQuickHost*> hosts;
  return hosts;
}

TQuickWidgetset* live = nullptr;

}  // namespace

struct TQuickWidgetset::TImpl {
  std::unique_ptr<TQtTimers> timers;
  std::unique_ptr<TQtLocalClock> clock;
  std::unique_ptr<TQtPostQueue> posted;
  std::unique_ptr<IKeySource> keys;
  TLocaleSettings settings;
  TQuickPeerRegistry peers;
  TQtExceptionGuard guard;
  // Built from peers and guard, so both must stay declared above it.
  TQuickPeerContext context{peers, guard};
  // Remembers a Terminate that came before Run, when there is no loop yet for quit() to end.
  bool terminated = false;

  TKeySourceContext KeySourceContext() {
    return {kSystemLedFolder, [this](std::exception_ptr error) { guard.Handle(error); }};
  }
};

void TQuickWidgetset::SetHost(const TWinControl& control, IQuickHost* host) {
  if (host != nullptr)
    Hosts()[&control] = host;
  else
    Hosts().erase(&control);
}

std::shared_ptr<TQuickWidgetset> TQuickWidgetset::Shared() {
  // Weak, so that this static does not itself keep the widgetset alive after the last bar.
  static std::weak_ptr<TQuickWidgetset> made;
  if (std::shared_ptr<TQuickWidgetset> held = made.lock()) return held;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    throw EInvalidOperation("The Qt Quick face needs a QGuiApplication");
  if (QCoreApplication::instance()->thread() != QThread::currentThread())
    throw EInvalidOperation("The Qt Quick face runs on the thread of the QGuiApplication");
  // The private constructor and the Release deleter both rule out make_shared.
  std::shared_ptr<TQuickWidgetset> widgetset(new TQuickWidgetset(), &Release);
  made = widgetset;
  return widgetset;
}

void TQuickWidgetset::Release(TQuickWidgetset* widgetset) {
  if (widgetset == nullptr) return;
  if (!widgetset->impl_->guard.Running()) {
    delete widgetset;
    return;
  }
  // The last bar went while the widgetset's own code ran (a timer tick, posted work):
  // the widgetset goes once that code is done.
  widgetset->impl_->guard.WhenDone([widgetset] {
    // Queued, because the guard calling this is a member of the widgetset: deleting here would
    // destroy it under its own call.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [widgetset] { delete widgetset; }, Qt::QueuedConnection);
  });
}

TQuickWidgetset::TQuickWidgetset() : impl_(std::make_unique<TImpl>()) {
  // Widgetset() throws when none is installed, which is the good case here. The refusal is thrown
  // after the try block, since it has the same type and the handler would swallow it.
  bool other = true;
  try {
    Lumo::Widgetset();
  } catch (const EInvalidOperation&) {
    other = false;
  }
  if (other)
    throw EInvalidOperation(
        "The program runs on another widgetset; the Qt Quick face needs its own");
  TQtExceptionGuard& guard = impl_->guard;
  impl_->timers = std::make_unique<TQtTimers>(guard);
  impl_->clock = std::make_unique<TQtLocalClock>();
  impl_->posted = std::make_unique<TQtPostQueue>(
      [&guard](const std::function<void()>& work) { guard.Run([&] { RunEvent(work); }); });
  impl_->keys = MakeKeySource(impl_->KeySourceContext());
  // Both callbacks look up impl_->keys at each call, so a source swapped in by SetKeySource is
  // used without registering them again.
  impl_->timers->SetRefresh([this] { return impl_->keys->RefreshInterval(); },
                            [this] { impl_->keys->Poll(); });
  // Installed only once the parts exist: if making one throws, the destructor does not run and
  // nothing would withdraw the widgetset.
  live = this;
  SetWidgetset(this);
  // What the program did before its loop ran shows at the first key tick.
  impl_->timers->MarkDue();
}

TQuickWidgetset::~TQuickWidgetset() {
  if (live == this) {
    SetWidgetset(nullptr);
    live = nullptr;
  }
  // Reset by hand because the guard is declared after these members and would otherwise be
  // destroyed before them, while the queue and the key source still hold callbacks into it.
  impl_->posted.reset();
  impl_->keys.reset();
  impl_->timers.reset();
  impl_->clock.reset();
}

void TQuickWidgetset::SetKeySource(std::unique_ptr<IKeySource> source) {
  // The new source is made before the old one is destroyed, so both exist for a moment.
  impl_->keys = source != nullptr ? std::move(source) : MakeKeySource(impl_->KeySourceContext());
  impl_->timers->MarkDue();
}

std::unique_ptr<IWindowPeer> TQuickWidgetset::CreatePeer(TWinControl& control,
                                                         IWindowPeer* parent) {
  // Stays null for a control with a parent, whose peer is given the parent's peer instead.
  IQuickHost* host = nullptr;
  if (parent == nullptr) {
    const auto it = Hosts().find(&control);
    if (it == Hosts().end())
      throw EInvalidOperation("The Qt Quick face shows its bars only, in their items");
    host = it->second;
  }
  // Every peer the library holds was made here.
  return std::make_unique<TQuickPeer>(impl_->context, control, static_cast<TQuickPeer*>(parent),
                                      host);
}

TimerId TQuickWidgetset::SetTimer(unsigned intervalMs, std::function<void()> tick) {
  return impl_->timers->Set(intervalMs, std::move(tick));
}

TimerId TQuickWidgetset::SetKeyStateTimer(unsigned intervalMs, std::function<void()> tick) {
  return impl_->timers->SetKeyState(intervalMs, std::move(tick));
}

TimerId TQuickWidgetset::SetClockTimer(unsigned intervalMs, std::function<void()> tick) {
  return impl_->timers->SetClock(intervalMs, std::move(tick));
}

void TQuickWidgetset::KillTimer(TimerId id) {
  impl_->timers->Kill(id);
}

std::int16_t TQuickWidgetset::GetKeyState(int virtualKey) {
  // Refreshes first, so the answer does not date from the last poll.
  impl_->keys->Refresh();
  return impl_->keys->KeyState(virtualKey);
}

TDateTime TQuickWidgetset::Now() {
  return impl_->clock->Now();
}

const TFormatSettings& TQuickWidgetset::FormatSettings() {
  return impl_->settings.Current();
}

TRGB TQuickWidgetset::SysColor(int index) {
  // Indexes start at 1: 16 reads entry 15, Button, while 0 and 22 give a default TRGB.
  if (index < 1 || index > SystemColorCount) return {};
  const QColor color = QGuiApplication::palette().color(kSysColors[index - 1]);
  return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
          static_cast<std::uint8_t>(color.blue())};
}

TRect TQuickWidgetset::ScreenRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return IWidgetset::ScreenRect();
  const QRect area = screen->availableGeometry();
  return Bounds(area.x(), area.y(), area.width(), area.height());
}

TPoint TQuickWidgetset::TextExtent(std::string_view text, const TFont& font) {
  const QFontMetrics metrics(QtFont(font));
  // The size is passed along because a string_view need not end in a null. The height is the
  // font's, so empty text measures 0 wide but a full line high.
  return {metrics.horizontalAdvance(
              QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))),
          metrics.height()};
}

void TQuickWidgetset::Post(std::function<void()> work) {
  impl_->posted->Post(std::move(work));
}

void TQuickWidgetset::Run() {
  impl_->timers->MarkDue();
  // After an early Terminate, Run returns without entering the loop; clearing the flag below lets
  // the next Run enter it.
  if (!impl_->terminated) QGuiApplication::exec();
  impl_->terminated = false;
}

void TQuickWidgetset::ProcessMessages() {
  impl_->timers->MarkDue();
  QCoreApplication::processEvents();
}

void TQuickWidgetset::Terminate() {
  impl_->terminated = true;
  QCoreApplication::quit();
}

}  // namespace Lumo
