#include "keys/LedKeySource.h"

#include <lumo/LockKeys.h>

namespace Lumo {

namespace {

// Between the program's own key events the LEDs are read this often: another program, or
// another seat, may switch a lock whether this one has the keyboard or not.
constexpr unsigned kReadEveryMs = 1000;
constexpr auto kStaleAfter = std::chrono::milliseconds(kReadEveryMs);
constexpr int kSettleMs = 50;
// Entries looked at per step of a scan: well under a millisecond's work.
constexpr std::size_t kEntriesPerStep = 1000;

}  // namespace

TLedKeySource::TLedKeySource(std::string folder)
    : leds_(std::make_unique<TKeyboardLeds>(std::move(folder))), lastRead_(TClock::now()) {
  // A key event may be a lock key's: its LED is read at once.
  keyboard_.SetKeyEventHandler([this] { Read(); });
  keyboard_.SetActivationHandler([this](bool active) {
    Read();
    // The kernel adds keyboards to sysfs without telling: look for them as the user
    // comes back.
    if (active && leds_->ChangeFd() < 0 && !leds_->Folder().empty()) Rescan();
  });
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  QObject::connect(&settle_, &QTimer::timeout, &settle_, [this] { Rescan(); });
  step_.setInterval(0);
  QObject::connect(&step_, &QTimer::timeout, &step_, [this] {
    if (leds_->ContinueScan(kEntriesPerStep)) {
      step_.stop();
      lastRead_ = TClock::now();
    }
  });
  Watch();
}

std::unique_ptr<IKeySource> TLedKeySource::Make(const TKeySourceContext& context) {
  return std::make_unique<TLedKeySource>(context.LedFolder);
}

void TLedKeySource::SetLedFolder(std::string folder) {
  changes_.reset();
  step_.stop();
  settle_.stop();
  leds_ = std::make_unique<TKeyboardLeds>(std::move(folder));
  lastRead_ = TClock::now();
  Watch();
}

void TLedKeySource::Watch() {
  if (leds_->ChangeFd() < 0) return;
  changes_ = std::make_unique<QSocketNotifier>(leds_->ChangeFd(), QSocketNotifier::Read);
  QObject::connect(changes_.get(), &QSocketNotifier::activated, changes_.get(), [this] {
    if (leds_->FolderChanged()) settle_.start();
  });
}

void TLedKeySource::Read() {
  lastRead_ = TClock::now();
  if (!leds_->Read()) Rescan();
}

void TLedKeySource::Rescan() {
  leds_->BeginScan();
  step_.start();
}

void TLedKeySource::Refresh() {
  if (leds_->Count() == 0 || TClock::now() - lastRead_ < kStaleAfter) return;
  Read();
}

unsigned TLedKeySource::RefreshInterval() const {
  return leds_->Count() > 0 ? kReadEveryMs : 0;
}

std::int16_t TLedKeySource::KeyState(int virtualKey) const {
  const std::int16_t own = keyboard_.KeyState(virtualKey);
  const TLockKeyInfo* info = FindLockKey(virtualKey);
  if (info == nullptr || !leds_->Known(info->Key)) return own;
  // Held down as the program saw it, toggled as the LED shows.
  const auto held = static_cast<std::uint16_t>(static_cast<std::uint16_t>(own) & 0x8000u);
  return static_cast<std::int16_t>(held | (leds_->Lit(info->Key) ? 0x0001u : 0u));
}

}  // namespace Lumo
