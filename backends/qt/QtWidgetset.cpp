#include <lumo/qt/QtWidgetset.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>
#include <QThread>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <iostream>
#include <map>
#include <string>

#include <lumo/Application.h>
#include <lumo/DateTime.h>
#include <lumo/Exceptions.h>
#include "KeySource.h"
#include "LedKeySource.h"
#include "LocaleSettings.h"
#include "QtAccessibility.h"
#include "QtButtonPeer.h"
#include "QtCanvas.h"
#include "QtDialogs.h"
#include "QtFormPeer.h"
#include "QtHelpViewer.h"
#include "QtHelpWindow.h"
#include "QtKeyboard.h"
#include "QtOwnedWindow.h"
#include "QtPeer.h"
#include "QtPeerRegistry.h"
#include "QtPostQueue.h"
#include "QtRadioGroupPeer.h"
#include "QtScrollBoxPeer.h"
#include "QtText.h"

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
  std::unique_ptr<TQtPostQueue> posted;
  std::unique_ptr<IKeySource> keys;
  std::unique_ptr<TQtAccessibility> accessibility;
  std::unique_ptr<TQtHelpViewer> help;
  TFormatSettings settings;
  TQtPeerRegistry peers;
  std::function<void(std::exception_ptr)> exceptionHandler;
  bool terminated = false;
};

namespace {
// The program's one Qt widgetset, while it exists; GUI thread only.
TQtWidgetset* live = nullptr;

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
  if (live != nullptr) return {std::shared_ptr<TQtWidgetset>(), live};  // the program's own
  // Without an application yet, the widgetset makes one of its own.
  static int argc = 1;
  static char name[] = "lumo";
  static char* argv[] = {name, nullptr};
  auto widgetset = QCoreApplication::instance() != nullptr
                       ? std::make_shared<TQtWidgetset>()
                       : std::make_shared<TQtWidgetset>(argc, argv);
  made = widgetset;
  return widgetset;
}

void TQtWidgetset::Attach() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw EInvalidOperation("The Qt widgetset needs a QApplication, not a core application");
  if (QCoreApplication::instance()->thread() != QThread::currentThread())
    throw EInvalidOperation("The Qt widgetset is made on the thread of the QApplication");
  impl_->settings = LocaleFormatSettings();
  impl_->help = std::make_unique<TQtHelpViewer>();
  impl_->timers = std::make_unique<TImpl::TTimerHost>(*this);
  impl_->posted = std::make_unique<TQtPostQueue>(
      [this](const std::function<void()>& work) { Guarded([&] { RunEvent(work); }); });
  // The X session's keyboard on X11, the keyboard LEDs elsewhere.
  impl_->keys =
      MakeKeySource(kSystemLedFolder, [this](std::exception_ptr error) { HandleException(error); });
  // What the library paints, told to screen readers.
  impl_->accessibility = std::make_unique<TQtAccessibility>();
  live = this;
  SetWidgetset(this);
}

TQtWidgetset::~TQtWidgetset() {
  SetWidgetset(nullptr);
  live = nullptr;
  impl_->posted.reset();
  impl_->help.reset();
  impl_->accessibility.reset();
  impl_->keys.reset();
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
  return TQtPeer::Create(*this, control, static_cast<TQtPeer*>(parent));
}

void TQtWidgetset::PeerCreated(TQtPeer& peer) {
  impl_->peers.Add(peer.Control(), peer);
}

void TQtWidgetset::PeerDestroyed(TQtPeer& peer) {
  impl_->peers.Remove(peer.Control(), peer);
}

TQtPeer* TQtWidgetset::PeerOf(const TWinControl& control) const {
  return impl_->peers.Find(control);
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
  return impl_->keys->KeyState(virtualKey);
}

bool TQtWidgetset::SessionKeyState() const {
  return impl_->keys->SessionWide();
}

void TQtWidgetset::SetKeyboardLedFolder(std::string folder) {
  if (auto* leds = dynamic_cast<TLedKeySource*>(impl_->keys.get()))
    leds->SetFolder(std::move(folder));
}

TDateTime TQtWidgetset::Now() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  return ComposeDateTime(EncodeDate(date.year(), date.month(), date.day()),
                         EncodeTime(time.hour(), time.minute(), time.second(), time.msec()));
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
  if (auto* peer = dynamic_cast<TQtFormPeer*>(PeerOf(form))) peer->MakeModal();
  // A condition that cannot be asked counts as met, so that the loop cannot hang on it.
  const auto finished = [&] {
    bool result = true;
    Guarded([&] { result = done(); });
    return result;
  };
  if (finished()) return;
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
}

void TQtWidgetset::Post(std::function<void()> work) {
  impl_->posted->Post(std::move(work));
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

namespace {
TRect ToTRect(const QRect& r) {
  return Bounds(r.x(), r.y(), r.width(), r.height());
}
}  // namespace

TRect TQtWidgetset::WidgetGeometry(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return {};
  if (auto* form = dynamic_cast<TQtFormPeer*>(peer)) return ToTRect(form->ClientScreenRect());
  return ToTRect(peer->Widget()->geometry());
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
  auto* form = dynamic_cast<TQtFormPeer*>(PeerOf(control));
  if (form == nullptr || form->Window() == nullptr) return {};
  return ToStdString(form->Window()->windowTitle());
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
QWindow* NativeWindowOf(TQtPeer* peer) {
  if (peer == nullptr || peer->Widget() == nullptr) return nullptr;
  return peer->Widget()->window()->windowHandle();
}
}  // namespace

void TQtWidgetset::ResizeWindowNatively(const TWinControl& control, int clientWidth,
                                        int clientHeight) {
  if (auto* form = dynamic_cast<TQtFormPeer*>(PeerOf(control)))
    form->ResizeClientNatively(clientWidth, clientHeight);
}

void TQtWidgetset::MoveWindowNatively(const TWinControl& control, int left, int top) {
  if (auto* form = dynamic_cast<TQtFormPeer*>(PeerOf(control))) form->MoveClientNatively(left, top);
}

void TQtWidgetset::SendKey(const TWinControl& control, int virtualKey, bool press,
                           bool autoRepeat) {
  QWindow* window = NativeWindowOf(PeerOf(control));
  if (window == nullptr) return;
  QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, TQtKeyboard::QtKey(virtualKey),
                  Qt::NoModifier, QString(), autoRepeat);
  QCoreApplication::sendEvent(window, &event);
}

// ---- Native controls, for tests

namespace {
template <class P>
P* PeerAs(TQtPeer* peer) {
  return dynamic_cast<P*>(peer);
}
}  // namespace

std::string TQtWidgetset::WidgetClass(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return {};
  if (auto* form = PeerAs<TQtFormPeer>(peer)) return form->Window()->metaObject()->className();
  return peer->Widget()->metaObject()->className();
}

std::string TQtWidgetset::WidgetText(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (auto* button = PeerAs<TQtButtonPeer>(peer))
    return button->Button() != nullptr ? ToStdString(button->Button()->text()) : std::string();
  if (auto* group = PeerAs<TQtRadioGroupPeer>(peer))
    return group->Box() != nullptr ? ToStdString(group->Box()->title()) : std::string();
  return {};
}

bool TQtWidgetset::ButtonDefault(const TWinControl& button) const {
  auto* peer = PeerAs<TQtButtonPeer>(PeerOf(button));
  return peer != nullptr && peer->Button() != nullptr && peer->Button()->isDefault();
}

TPoint TQtWidgetset::ButtonGlyphSize(const TWinControl& button) const {
  auto* peer = PeerAs<TQtButtonPeer>(PeerOf(button));
  if (peer == nullptr || peer->Button() == nullptr || peer->Button()->icon().isNull()) return {};
  const QSize size = peer->Button()->iconSize();
  return {size.width(), size.height()};
}

std::vector<std::string> TQtWidgetset::RadioItems(const TWinControl& group) const {
  std::vector<std::string> items;
  if (auto* peer = PeerAs<TQtRadioGroupPeer>(PeerOf(group)))
    for (QRadioButton* button : peer->Buttons()) items.push_back(ToStdString(button->text()));
  return items;
}

std::vector<TRect> TQtWidgetset::RadioItemGeometry(const TWinControl& group) const {
  std::vector<TRect> places;
  if (auto* peer = PeerAs<TQtRadioGroupPeer>(PeerOf(group)))
    for (QRadioButton* button : peer->Buttons()) places.push_back(ToTRect(button->geometry()));
  return places;
}

int TQtWidgetset::CheckedRadioItem(const TWinControl& group) const {
  auto* peer = PeerAs<TQtRadioGroupPeer>(PeerOf(group));
  return peer == nullptr ? -1 : peer->CheckedIndex();
}

bool TQtWidgetset::ScrollBarShown(const TWinControl& box, bool vertical) const {
  auto* peer = PeerAs<TQtScrollBoxPeer>(PeerOf(box));
  if (peer == nullptr || peer->Area() == nullptr) return false;
  const QScrollBar* bar =
      vertical ? peer->Area()->verticalScrollBar() : peer->Area()->horizontalScrollBar();
  return bar->isVisible();
}

std::vector<std::string> TQtWidgetset::MenuBarLines(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  return peer == nullptr ? std::vector<std::string>() : peer->MenuLines();
}

bool TQtWidgetset::WindowModal(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  return peer != nullptr && peer->Window() != nullptr &&
         peer->Window()->windowModality() == Qt::ApplicationModal;
}

bool TQtWidgetset::WindowFixed(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  if (peer == nullptr || peer->Window() == nullptr) return false;
  const QWidget* window = peer->Window();
  const Qt::WindowFlags flags = window->windowFlags();
  return window->minimumSize() == window->maximumSize() &&
         !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) &&
         (flags & Qt::CustomizeWindowHint);
}

bool TQtWidgetset::WindowMaximized(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  return peer != nullptr && peer->Window() != nullptr && peer->Window()->isMaximized();
}

bool TQtWidgetset::WindowMinimized(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  return peer != nullptr && peer->Window() != nullptr && peer->Window()->isMinimized();
}

bool TQtWidgetset::WindowDialog(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  return peer != nullptr && peer->Window() != nullptr && peer->Window()->windowType() == Qt::Dialog;
}

namespace {
// The title of the window that window stands over, as the window system is told.
std::string OwnerTitle(const QWidget* window) {
  const QWindow* native = window != nullptr ? window->windowHandle() : nullptr;
  const QWindow* owner = native != nullptr ? native->transientParent() : nullptr;
  return owner != nullptr ? ToStdString(owner->title()) : std::string();
}

// Whether a message box's label shows all of its text: every line, wrapped as the label
// wraps it, as wide as the label at most, and all lines as high as the label at most.
bool MessageFits(const QMessageBox& box) {
  const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr) return false;
  const int width = label->contentsRect().width();
  QTextLayout layout(label->text(), label->font());
  QTextOption option;
  option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
  layout.setTextOption(option);
  qreal height = 0;
  bool fits = true;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    fits = fits && line.naturalTextWidth() <= width + 0.5;
    height += line.height();
  }
  layout.endLayout();
  const QScreen* screen = box.screen();
  return fits && height <= label->contentsRect().height() + 0.5 && screen != nullptr &&
         screen->availableGeometry().contains(box.frameGeometry());
}

// The empty height between the lowest control shown above a box's buttons and them.
int GapAboveButtons(const QWidget& box) {
  const auto* buttons = box.findChild<QDialogButtonBox*>();
  if (buttons == nullptr || !buttons->isVisible()) return -1;
  const int top = buttons->mapTo(&box, QPoint(0, 0)).y();
  int lowest = 0;
  for (const QWidget* child : box.findChildren<QWidget*>()) {
    if (child == buttons || buttons->isAncestorOf(child) || !child->isVisibleTo(&box)) continue;
    // A label of blanks shows nothing: its place is empty.
    if (const auto* label = qobject_cast<const QLabel*>(child);
        label != nullptr && label->pixmap().isNull() && label->text().trimmed().isEmpty())
      continue;
    const int bottom = child->mapTo(&box, QPoint(0, child->height())).y();
    if (bottom <= top) lowest = std::max(lowest, bottom);
  }
  return top - lowest;
}
}  // namespace

std::string TQtWidgetset::WindowOwnerTitle(const TWinControl& form) const {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  return peer != nullptr ? OwnerTitle(peer->Window()) : std::string();
}

bool TQtWidgetset::WidgetFocused(const TWinControl& control) const {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return false;
  const QWidget* focus = peer->Widget()->window()->focusWidget();
  return focus != nullptr && (focus == peer->Widget() || peer->Widget()->isAncestorOf(focus));
}

bool TQtWidgetset::HelpWindowShown() const {
  return impl_->help->Shown();
}

std::string TQtWidgetset::HelpWindowTitle() const {
  return impl_->help->Title();
}

std::string TQtWidgetset::HelpWindowText() const {
  return impl_->help->Text();
}

std::vector<std::string> TQtWidgetset::HelpWindowLinks() const {
  const TQtHelpWindow* window = impl_->help->Window();
  return window != nullptr ? window->Links() : std::vector<std::string>();
}

TRect TQtWidgetset::HelpWindowFrame() const {
  const TQtHelpWindow* window = impl_->help->Window();
  return window != nullptr ? ToTRect(window->frameGeometry()) : TRect{};
}

std::string TQtWidgetset::HelpWindowOwnerTitle() const {
  return OwnerTitle(impl_->help->Window());
}

bool TQtWidgetset::ClickHelpLink(const std::string& text) {
  TQtHelpWindow* window = impl_->help->Window();
  return window != nullptr && window->FollowLink(text);
}

void TQtWidgetset::CloseHelpWindow() {
  if (TQtHelpWindow* window = impl_->help->Window()) window->close();
}

bool TQtWidgetset::ClickHelpBack() {
  TQtHelpWindow* window = impl_->help->Window();
  return window != nullptr && window->ClickBack();
}

bool TQtWidgetset::ActiveModalBox(TQtModalBox& box) const {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return false;
  box = {};
  box.ClassName = modal->metaObject()->className();
  box.Title = ToStdString(modal->windowTitle());
  box.Frame = ToTRect(modal->frameGeometry());
  box.OwnerTitle = OwnerTitle(modal);
  box.GapAboveButtons = GapAboveButtons(*modal);
  if (auto* message = qobject_cast<QMessageBox*>(modal)) {
    // Without the marks that let a long word wrap.
    box.Text = ToStdString(QString(message->text()).remove(QChar(0x200B)));
    box.TextFits = MessageFits(*message);
    switch (message->icon()) {
      case QMessageBox::Critical:
        box.Icon = "Critical";
        break;
      case QMessageBox::Information:
        box.Icon = "Information";
        break;
      case QMessageBox::Warning:
        box.Icon = "Warning";
        break;
      default:
        break;
    }
  } else if (auto* label = modal->findChild<QLabel*>()) {
    box.Text = ToStdString(label->text());
  }
  if (auto* edit = modal->findChild<QLineEdit*>()) {
    box.HasEdit = true;
    box.EditText = ToStdString(edit->text());
    box.SelectedText = ToStdString(edit->selectedText());
    box.MaxLength = edit->maxLength();
  }
  return true;
}

void TQtWidgetset::CloseWindowNatively(const TWinControl& control) {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(control));
  if (peer != nullptr && peer->Window() != nullptr) peer->Window()->close();
}

void TQtWidgetset::MinimizeWindowNatively(const TWinControl& control, bool minimized) {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(control));
  if (peer == nullptr || peer->Window() == nullptr) return;
  QWidget* window = peer->Window();
  window->setWindowState(minimized ? window->windowState() | Qt::WindowMinimized
                                   : window->windowState() & ~Qt::WindowMinimized);
}

void TQtWidgetset::ClickNatively(const TWinControl& control, int item) {
  TQtPeer* peer = PeerOf(control);
  if (auto* button = PeerAs<TQtButtonPeer>(peer)) {
    if (button->Button() != nullptr) button->Button()->click();
  } else if (auto* group = PeerAs<TQtRadioGroupPeer>(peer)) {
    const std::vector<QRadioButton*> buttons = group->Buttons();
    if (item >= 0 && item < static_cast<int>(buttons.size()))
      buttons[static_cast<std::size_t>(item)]->click();
  }
}

void TQtWidgetset::SendMouse(const TWinControl& control, TQtMouseAction action, TPoint p) {
  TQtPeer* peer = PeerOf(control);
  if (peer == nullptr || peer->Widget() == nullptr) return;
  QWidget* widget = peer->Widget();
  const QPointF local(p.X, p.Y);
  const QPointF global = widget->mapToGlobal(local);
  const QEvent::Type type = action == TQtMouseAction::Press  ? QEvent::MouseButtonPress
                            : action == TQtMouseAction::Move ? QEvent::MouseMove
                                                             : QEvent::MouseButtonRelease;
  const Qt::MouseButton button = action == TQtMouseAction::Move ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held =
      action == TQtMouseAction::Release ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

bool TQtWidgetset::ChooseMenuItemNatively(const TWinControl& form, const std::vector<int>& path) {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  QAction* action = peer != nullptr ? peer->MenuAction(path) : nullptr;
  if (action == nullptr || action->menu() != nullptr || action->isSeparator()) return false;
  action->trigger();
  return true;
}

bool TQtWidgetset::PressHelpInMenu(const TWinControl& form, const std::vector<int>& path) {
  auto* peer = PeerAs<TQtFormPeer>(PeerOf(form));
  QAction* action = peer != nullptr ? peer->MenuAction(path) : nullptr;
  return action != nullptr && peer->PressHelpInMenu(action);
}

bool TQtWidgetset::AnswerModalBox(bool accept, const std::string* text) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return false;
  if (text != nullptr) {
    if (auto* edit = modal->findChild<QLineEdit*>()) {
      // Typed over the whole text, as a user would after selecting it.
      edit->selectAll();
      edit->insert(ToQString(*text));
    }
  }
  if (auto* message = qobject_cast<QMessageBox*>(modal)) {
    if (QAbstractButton* ok = message->button(QMessageBox::Ok))
      ok->click();
    else
      message->done(QMessageBox::Ok);
    return true;
  }
  if (auto* buttons = modal->findChild<QDialogButtonBox*>()) {
    QAbstractButton* button =
        buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    if (button != nullptr) {
      button->click();
      return true;
    }
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    if (accept)
      dialog->accept();
    else
      dialog->reject();
    return true;
  }
  return false;
}

}  // namespace Lumo
