#include "QtWidgetset.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <iostream>
#include <map>
#include <string>

#include "DateTime.h"
#include "Exceptions.h"
#include "LocaleSettings.h"
#include "QtCanvas.h"
#include "QtKeyboard.h"
#include "QtPeer.h"
#include "X11KeyState.h"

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

std::string ToStdString(const QString& text) {
  return text.toUtf8().toStdString();
}

void WriteException(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    std::cerr << e.ClassName() << ": " << e.Message() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "Error: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "Error: an unknown exception\n";
  }
}

}  // namespace

TRGB TQtImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height)
    throw EInvalidOperation("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") lies outside the " + std::to_string(Width) + " x " +
                            std::to_string(Height) + " image");
  return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                static_cast<std::size_t>(x)];
}

struct TQtWidgetset::TImpl {
  // Runs the library's timers: Qt's own timers of one object, so that a tick handler may
  // kill any timer, its own included, while it runs.
  class TTimerHost : public QObject {
   public:
    explicit TTimerHost(TQtWidgetset& owner) : owner_(owner) {}
    std::map<int, std::function<void()>> Ticks;

   protected:
    void timerEvent(QTimerEvent* event) override {
      auto it = Ticks.find(event->timerId());
      if (it == Ticks.end()) return;
      const std::function<void()> tick = it->second;  // the handler may kill its timer
      owner_.Guarded(tick);
    }

   private:
    TQtWidgetset& owner_;
  };

  // Declared first, so that it goes last.
  std::unique_ptr<QApplication> ownApplication;
  std::unique_ptr<TTimerHost> timers;
  std::unique_ptr<TX11KeyState> sessionKeys;
  std::unique_ptr<QSocketNotifier> sessionKeysNotifier;
  std::unique_ptr<TQtKeyboard> keyboard;
  TFormatSettings settings;
  std::vector<TQtPeer*> peers;
  std::function<void(std::exception_ptr)> exceptionHandler;
  bool terminated = false;
};

TQtWidgetset::TQtWidgetset(int& argc, char** argv) : impl_(std::make_unique<TImpl>()) {
  if (QCoreApplication::instance() == nullptr)
    impl_->ownApplication = std::make_unique<QApplication>(argc, argv);
  else if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw EInvalidOperation("The Qt widgetset needs a QApplication, not a core application");
  impl_->settings = LocaleFormatSettings();
  impl_->timers = std::make_unique<TImpl::TTimerHost>(*this);
  // On X11 the key state is the whole session's, kept from events on a connection of its
  // own; elsewhere it comes from the key events this program receives.
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    impl_->sessionKeys = TX11KeyState::Open();
  if (impl_->sessionKeys != nullptr) {
    impl_->sessionKeysNotifier =
        std::make_unique<QSocketNotifier>(impl_->sessionKeys->Fd(), QSocketNotifier::Read);
    QObject::connect(impl_->sessionKeysNotifier.get(), &QSocketNotifier::activated,
                     impl_->sessionKeysNotifier.get(),
                     [this] { Guarded([this] { impl_->sessionKeys->Dispatch(); }); });
    // Events read while the connection was set up wait in its queue, not on the socket.
    impl_->sessionKeys->Dispatch();
  } else {
    impl_->keyboard = std::make_unique<TQtKeyboard>();
  }
  SetWidgetset(this);
}

TQtWidgetset::~TQtWidgetset() {
  SetWidgetset(nullptr);
  impl_->sessionKeysNotifier.reset();
  impl_->sessionKeys.reset();
  impl_->keyboard.reset();
  impl_->timers.reset();
}

void TQtWidgetset::SetExceptionHandler(std::function<void(std::exception_ptr)> handler) {
  impl_->exceptionHandler = std::move(handler);
}

void TQtWidgetset::HandleException(std::exception_ptr error) noexcept {
  try {
    if (impl_->exceptionHandler)
      impl_->exceptionHandler(error);
    else
      WriteException(error);
  } catch (...) {
    WriteException(std::current_exception());
  }
}

std::unique_ptr<IWindowPeer> TQtWidgetset::CreatePeer(TWinControl& control, IWindowPeer* parent) {
  // Every peer the library holds was made here.
  return std::make_unique<TQtPeer>(*this, control, static_cast<TQtPeer*>(parent));
}

void TQtWidgetset::PeerCreated(TQtPeer& peer) {
  impl_->peers.push_back(&peer);
}

void TQtWidgetset::PeerDestroyed(TQtPeer& peer) {
  auto& peers = impl_->peers;
  peers.erase(std::remove(peers.begin(), peers.end(), &peer), peers.end());
}

TQtPeer* TQtWidgetset::PeerOf(const TWinControl& control) const {
  for (TQtPeer* p : impl_->peers)
    if (&p->Control() == &control) return p;
  return nullptr;
}

TimerId TQtWidgetset::SetTimer(unsigned intervalMs, std::function<void()> tick) {
  // A coarse timer may slip a second by 5 %, which would skip a second on the clock.
  const int interval = static_cast<int>(std::min<unsigned>(intervalMs, INT_MAX));
  const int id = impl_->timers->startTimer(interval, Qt::PreciseTimer);
  if (id <= 0) return 0;
  impl_->timers->Ticks[id] = std::move(tick);
  return static_cast<TimerId>(id);
}

void TQtWidgetset::KillTimer(TimerId id) {
  if (id == 0 || id > static_cast<TimerId>(INT_MAX)) return;
  auto& ticks = impl_->timers->Ticks;
  auto it = ticks.find(static_cast<int>(id));
  if (it == ticks.end()) return;
  impl_->timers->killTimer(it->first);
  ticks.erase(it);
}

std::int16_t TQtWidgetset::GetKeyState(int virtualKey) {
  if (impl_->sessionKeys != nullptr) return impl_->sessionKeys->KeyState(virtualKey);
  return impl_->keyboard->KeyState(virtualKey);
}

bool TQtWidgetset::SessionKeyState() const {
  return impl_->sessionKeys != nullptr;
}

TDateTime TQtWidgetset::Now() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  return EncodeDate(date.year(), date.month(), date.day()) +
         EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

const TFormatSettings& TQtWidgetset::FormatSettings() {
  return impl_->settings;
}

TRGB TQtWidgetset::SysColor(int index) {
  if (index < 1 || index > SystemColorCount) return {};
  const TSysColorRole& entry = kSysColors[index - 1];
  const QColor color = QGuiApplication::palette().color(entry.Group, entry.Role);
  return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
          static_cast<std::uint8_t>(color.blue())};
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

void TQtWidgetset::Run() {
  if (!impl_->terminated) QApplication::exec();
  impl_->terminated = false;
}

void TQtWidgetset::ProcessMessages() {
  QCoreApplication::processEvents();
}

void TQtWidgetset::Terminate() {
  impl_->terminated = true;
  QCoreApplication::quit();
}

// ---- Inspection

int TQtWidgetset::PaintCount(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  return peer == nullptr ? 0 : peer->PaintCount();
}

TRect TQtWidgetset::WidgetGeometry(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return {};
  const QRect g = peer->Widget()->geometry();
  return Bounds(g.x(), g.y(), g.width(), g.height());
}

bool TQtWidgetset::WidgetShown(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  return peer != nullptr && peer->Widget() != nullptr && peer->Widget()->isVisible();
}

bool TQtWidgetset::WidgetEnabled(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  return peer != nullptr && peer->Widget() != nullptr && peer->Widget()->isEnabled();
}

std::string TQtWidgetset::WindowTitle(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return {};
  return ToStdString(peer->Widget()->windowTitle());
}

std::string TQtWidgetset::ToolTip(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return {};
  return ToStdString(peer->Widget()->toolTip());
}

TQtImage TQtWidgetset::Grab(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return {};
  const QImage image = peer->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  TQtImage result;
  result.Width = image.width();
  result.Height = image.height();
  result.Pixels.reserve(static_cast<std::size_t>(result.Width) *
                        static_cast<std::size_t>(result.Height));
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      result.Pixels.push_back({static_cast<std::uint8_t>(qRed(line[x])),
                               static_cast<std::uint8_t>(qGreen(line[x])),
                               static_cast<std::uint8_t>(qBlue(line[x]))});
  }
  return result;
}

// ---- Window system events

namespace {
QWindow* WindowOf(TQtPeer* peer) {
  if (peer == nullptr || peer->Widget() == nullptr) return nullptr;
  return peer->Widget()->window()->windowHandle();
}
}  // namespace

void TQtWidgetset::ResizeWindowNatively(const TWinControl& control, int clientWidth,
                                        int clientHeight) {
  if (QWindow* window = WindowOf(PeerOf(control))) window->resize(clientWidth, clientHeight);
}

void TQtWidgetset::MoveWindowNatively(const TWinControl& control, int left, int top) {
  if (QWindow* window = WindowOf(PeerOf(control))) window->setPosition(left, top);
}

void TQtWidgetset::SendKey(const TWinControl& control, int virtualKey, bool press,
                           bool autoRepeat) {
  QWindow* window = WindowOf(PeerOf(control));
  if (window == nullptr) return;
  QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, TQtKeyboard::QtKey(virtualKey),
                  Qt::NoModifier, QString(), autoRepeat);
  QCoreApplication::sendEvent(window, &event);
}

}  // namespace Lumo
