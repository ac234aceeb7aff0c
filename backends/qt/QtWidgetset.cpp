#include <lumo/qt/QtWidgetset.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include <lumo/Application.h>
#include <lumo/DateTime.h>
#include <lumo/Exceptions.h>
#include "QtWidgetset_p.h"
#include "accessibility/QtAccessibility.h"
#include "core/LocaleSettings.h"
#include "core/QtCanvas.h"
#include "core/QtDateTimeFormat.h"
#include "core/QtExceptionGuard.h"
#include "core/QtGeometry.h"
#include "core/QtLocalClock.h"
#include "core/QtPeerContext.h"
#include "core/QtPeerRegistry.h"
#include "core/QtPostQueue.h"
#include "core/QtTimers.h"
#include "dialogs/QtDialogs.h"
#include "dialogs/QtHelpViewer.h"
#include "keys/KeySourceFactory.h"
#include "peers/QtPeer.h"
#include "peers/QtPeerFactory.h"

namespace Lumo {

namespace {

struct TSysColorRole {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// The palette entry behind each system colour, clScrollBar (1) to clBtnHighlight (21).
constexpr TSysColorRole kSysColors[SystemColorCount] = {
    // clScrollBar: the trough of a scroll bar, which Qt's styles draw in the window colour.
    {QPalette::Active, QPalette::Window},
    // clBackground: the desktop. No role names it; the dark shade stands in for it.
    {QPalette::Active, QPalette::Dark},
    // clActiveCaption: the title bar of the active window, coloured like a selection.
    {QPalette::Active, QPalette::Highlight},
    // clInactiveCaption: the title bar of another window: the inactive group's selection.
    {QPalette::Inactive, QPalette::Highlight},
    // clMenu: the background of menus, the general window background.
    {QPalette::Active, QPalette::Window},
    // clWindow: the background of text entry and list areas.
    {QPalette::Active, QPalette::Base},
    // clWindowFrame: the thin line around windows and bordered panels, the darkest shade.
    {QPalette::Active, QPalette::Shadow},
    // clMenuText: text on menus, the foreground on the window background.
    {QPalette::Active, QPalette::WindowText},
    // clWindowText: text on clWindow, the foreground on the base colour.
    {QPalette::Active, QPalette::Text},
    // clCaptionText: text in the active title bar, written on its selection colour.
    {QPalette::Active, QPalette::HighlightedText},
    // clActiveBorder: the sizing frame of the active window.
    {QPalette::Active, QPalette::Window},
    // clInactiveBorder: the sizing frame of another window.
    {QPalette::Inactive, QPalette::Window},
    // clAppWorkSpace: the area behind documents, a shade darker than a window.
    {QPalette::Active, QPalette::Mid},
    // clHighlight: the background of selected items.
    {QPalette::Active, QPalette::Highlight},
    // clHighlightText: text of selected items.
    {QPalette::Active, QPalette::HighlightedText},
    // clBtnFace: the face of buttons and panels.
    {QPalette::Active, QPalette::Button},
    // clBtnShadow: the shaded edge of a bevel, which Qt's own bevels draw in Dark.
    {QPalette::Active, QPalette::Dark},
    // clGrayText: text of disabled controls.
    {QPalette::Disabled, QPalette::Text},
    // clBtnText: text on buttons.
    {QPalette::Active, QPalette::ButtonText},
    // clInactiveCaptionText: text in another window's title bar.
    {QPalette::Inactive, QPalette::HighlightedText},
    // clBtnHighlight: the lit edge of a bevel, which Qt's own bevels draw in Light.
    {QPalette::Active, QPalette::Light},
};

}  // namespace

struct TQtWidgetset::TImpl {
  // Declared first, so that it goes last.
  std::unique_ptr<QApplication> ownApplication;
  std::unique_ptr<TQtTimers> timers;
  std::unique_ptr<TQtPostQueue> posted;
  std::unique_ptr<IKeySource> keys;
  // Where a source that reads the keyboard LEDs reads them.
  std::string ledFolder = kSystemLedFolder;
  std::unique_ptr<TQtAccessibility> accessibility;
  std::unique_ptr<TQtHelpViewer> help;
  TLocaleSettings settings;  // the program's default locale's
  std::unique_ptr<TQtLocalClock> clock;
  TQtPeerRegistry peers;
  TQtExceptionGuard guard;
  TQtPeerContext context{peers, guard};
  bool terminated = false;

  // What a key source made now is handed.
  TKeySourceContext KeySourceContext() {
    return {ledFolder, [this](std::exception_ptr error) { guard.Handle(error); }};
  }
};

namespace {
// The program's one Qt widgetset and its parts, while it exists; GUI thread only.
TQtWidgetset* live = nullptr;
// The shared widgetset, let go by its last holder while its code ran, until it goes.
TQtWidgetset* releasedShared = nullptr;
std::unique_ptr<TQtWidgetsetParts> liveParts;

void CheckNoOther() {
  if (live != nullptr)
    throw EInvalidOperation("A program has one Qt widgetset, and it exists already");
}
}  // namespace

TQtWidgetset::TQtWidgetset(int& argc, char** argv) : impl_(std::make_unique<TImpl>()) {
  CheckNoOther();
  if (QCoreApplication::instance() == nullptr)
    impl_->ownApplication = std::make_unique<QApplication>(argc, argv);
  Attach();
}

TQtWidgetset::TQtWidgetset() : impl_(std::make_unique<TImpl>()) {
  CheckNoOther();
  if (QCoreApplication::instance() == nullptr)
    throw EInvalidOperation("Make the program's QApplication before its Qt widgetset");
  Attach();
}

std::shared_ptr<TQtWidgetset> TQtWidgetset::Shared() {
  static std::weak_ptr<TQtWidgetset> made;  // the one made here, while it is held
  if (std::shared_ptr<TQtWidgetset> held = made.lock()) return held;
  // One let go and still waiting to go is held again.
  if (live != nullptr && live == releasedShared) {
    std::shared_ptr<TQtWidgetset> again(std::exchange(releasedShared, nullptr), &ReleaseShared);
    made = again;
    return again;
  }
  if (live != nullptr) return {std::shared_ptr<TQtWidgetset>(), live};  // the program's own
  // Without an application yet, the widgetset makes one of its own.
  static int argc = 1;
  static char name[] = "lumo";
  static char* argv[] = {name, nullptr};
  std::shared_ptr<TQtWidgetset> widgetset(
      QCoreApplication::instance() != nullptr ? new TQtWidgetset() : new TQtWidgetset(argc, argv),
      &ReleaseShared);
  made = widgetset;
  return widgetset;
}

// The last holder of the shared widgetset let go. Posted work, a timer tick or a handler
// may free the last bar while the widgetset's own code stands below it on the stack (the
// post queue's loop, a modal loop): then the widgetset goes from the event loop, once
// nothing runs on it, or as the loop ends.
void TQtWidgetset::ReleaseShared(TQtWidgetset* widgetset) {
  if (widgetset == nullptr || !widgetset->impl_->guard.Running()) {
    delete widgetset;
    return;
  }
  releasedShared = widgetset;
  widgetset->impl_->guard.WhenDone([] {
    QCoreApplication* application = QCoreApplication::instance();
    const auto destroy = [] {
      if (TQtWidgetset* doomed = std::exchange(releasedShared, nullptr)) ReleaseShared(doomed);
    };
    QMetaObject::invokeMethod(application, destroy, Qt::QueuedConnection);
    QObject::connect(application, &QCoreApplication::aboutToQuit, application, destroy,
                     Qt::SingleShotConnection);
  });
}

void TQtWidgetset::Attach() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw EInvalidOperation("The Qt widgetset needs a QApplication, not a core application");
  if (QCoreApplication::instance()->thread() != QThread::currentThread())
    throw EInvalidOperation("The Qt widgetset is made on the thread of the QApplication");
  impl_->help = std::make_unique<TQtHelpViewer>();
  TQtExceptionGuard& guard = impl_->guard;
  impl_->timers = std::make_unique<TQtTimers>(guard);
  impl_->clock = std::make_unique<TQtLocalClock>();
  impl_->posted = std::make_unique<TQtPostQueue>(
      [&guard](const std::function<void()>& work) { guard.Run([&] { RunEvent(work); }); });
  // The X session's keyboard on X11, the keyboard LEDs elsewhere.
  impl_->keys = MakeKeySource(impl_->KeySourceContext());
  // A key source that cannot see every change as it comes says how often it must read.
  impl_->timers->SetRefresh([this] { return impl_->keys->RefreshInterval(); },
                            [this] { impl_->keys->Poll(); });
  // What the library paints, told to screen readers.
  impl_->accessibility = std::make_unique<TQtAccessibility>();
  live = this;
  liveParts = std::make_unique<TQtWidgetsetParts>(
      TQtWidgetsetParts{impl_->peers, *impl_->help, impl_->guard, *impl_->timers});
  SetWidgetset(this);
}

TQtWidgetset::~TQtWidgetset() {
  SetWidgetset(nullptr);
  live = nullptr;
  liveParts.reset();
  impl_->posted.reset();
  impl_->help.reset();
  impl_->accessibility.reset();
  impl_->keys.reset();
  impl_->timers.reset();
  impl_->clock.reset();
}

TQtWidgetsetParts PartsOf(const TQtWidgetset& widgetset) {
  if (&widgetset != live || liveParts == nullptr)
    throw EInvalidOperation("The Qt widgetset asked for is not the program's live one");
  return *liveParts;
}

void TQtWidgetset::SetExceptionHandler(std::function<void(std::exception_ptr)> handler) {
  impl_->guard.SetHandler(std::move(handler));
}

std::unique_ptr<IWindowPeer> TQtWidgetset::CreatePeer(TWinControl& control, IWindowPeer* parent) {
  // Every peer the library holds was made here.
  return MakeQtPeer(impl_->context, control, static_cast<TQtPeer*>(parent));
}

TimerId TQtWidgetset::SetTimer(unsigned intervalMs, std::function<void()> tick) {
  return impl_->timers->Set(intervalMs, std::move(tick));
}

TimerId TQtWidgetset::SetKeyStateTimer(unsigned intervalMs, std::function<void()> tick) {
  return impl_->timers->SetKeyState(intervalMs, std::move(tick));
}

TimerId TQtWidgetset::SetClockTimer(unsigned intervalMs, std::function<void()> tick) {
  return impl_->timers->SetClock(intervalMs, std::move(tick));
}

void TQtWidgetset::KillTimer(TimerId id) {
  impl_->timers->Kill(id);
}

std::int16_t TQtWidgetset::GetKeyState(int virtualKey) {
  impl_->keys->Refresh();
  return impl_->keys->KeyState(virtualKey);
}

void TQtWidgetset::SetKeySourceFactory(std::string platform, TKeySourceFactory factory) {
  Lumo::SetKeySourceFactory(std::move(platform), std::move(factory));
}

void TQtWidgetset::SetKeySource(std::unique_ptr<IKeySource> source) {
  impl_->keys = source != nullptr ? std::move(source) : MakeKeySource(impl_->KeySourceContext());
  // The key ticks read the new source's state, and learn how often it must be read.
  impl_->timers->MarkDue();
}

TLockKeys TQtWidgetset::SessionKeys() const {
  return impl_->keys->KnownKeys();
}

bool TQtWidgetset::SessionKeyState() const {
  return SessionKeys().any();
}

void TQtWidgetset::SetKeyboardLedFolder(std::string folder) {
  impl_->ledFolder = folder;
  impl_->keys->SetLedFolder(std::move(folder));
}

TDateTime TQtWidgetset::Now() {
  return impl_->clock->Now();
}

const TFormatSettings& TQtWidgetset::FormatSettings() {
  return impl_->settings.Current();
}

TRGB TQtWidgetset::SysColor(int index) {
  if (index < 1 || index > SystemColorCount) return {};
  const TSysColorRole& entry = kSysColors[index - 1];
  const QColor color = QGuiApplication::palette().color(entry.Group, entry.Role);
  return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
          static_cast<std::uint8_t>(color.blue())};
}

void TQtWidgetset::SetApplicationIcon(const TBitmap& icon) {
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QtImageOf(icon))));
}

TRect TQtWidgetset::ScreenRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return IWidgetset::ScreenRect();
  const QRect area = screen->availableGeometry();
  return Bounds(area.x(), area.y(), area.width(), area.height());
}

TPoint TQtWidgetset::TextExtent(std::string_view text, const TFont& font) {
  const QFontMetrics metrics(QtFont(font));
  return {metrics.horizontalAdvance(
              QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))),
          metrics.height()};
}

// ---- Dialogs, help and modal loops

bool TQtWidgetset::ExecuteColorDialog(IWindowPeer* owner, TColor& color, bool preventFullOpen) {
  return QtColorDialog(WindowOf(owner), color, preventFullOpen);
}

bool TQtWidgetset::ExecuteFontDialog(IWindowPeer* owner, TFont& font, int minSize, int maxSize,
                                     bool effects) {
  return QtFontDialog(WindowOf(owner), font, minSize, maxSize, effects);
}

bool TQtWidgetset::InputQuery(IWindowPeer* owner, std::string_view caption, std::string_view prompt,
                              std::string& value) {
  return QtInputQuery(WindowOf(owner), caption, prompt, value);
}

void TQtWidgetset::MessageBox(IWindowPeer* owner, std::string_view text, std::string_view caption,
                              TMessageKind kind) {
  QtMessageBox(WindowOf(owner), text, caption, kind);
}

void TQtWidgetset::WinHelp(IWindowPeer* owner, std::string_view file, int command, long data) {
  impl_->help->Help(WindowOf(owner), file, command, data);
}

void TQtWidgetset::RunModal(TWinControl& form, const std::function<bool()>& done) {
  if (TQtPeer* peer = impl_->peers.Find(form)) peer->MakeModal();
  // A condition that cannot be asked counts as met, so that the loop cannot hang on it.
  const auto finished = [&] {
    bool result = true;
    impl_->guard.Run([&] { result = done(); });
    return result;
  };
  if (finished()) return;
  // Run through the guard, so that the widgetset stays while its modal loop runs.
  impl_->guard.Run([&] {
    QEventLoop loop;
    // Asked whenever the loop has handled what was waiting and is about to sleep: after
    // the click that set the modal result, with no polling while nothing happens.
    const QMetaObject::Connection check = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
          if (finished()) loop.quit();
        });
    // A loop that Qt ended for the program's end is not run again.
    while (!finished() && !impl_->terminated && !QCoreApplication::closingDown()) loop.exec();
    QObject::disconnect(check);
  });
}

void TQtWidgetset::Post(std::function<void()> work) {
  impl_->posted->Post(std::move(work));
}

void TQtWidgetset::Run() {
  // What the program did before it ran the loop shows at the first key tick.
  impl_->timers->MarkDue();
  if (!impl_->terminated) QApplication::exec();
  impl_->terminated = false;
}

void TQtWidgetset::ProcessMessages() {
  // A program that handles its messages itself is busy changing things between them.
  impl_->timers->MarkDue();
  QCoreApplication::processEvents();
}

void TQtWidgetset::Terminate() {
  impl_->terminated = true;
  QCoreApplication::quit();
}

}  // namespace Lumo
