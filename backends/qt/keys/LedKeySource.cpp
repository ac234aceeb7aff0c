#include "keys/LedKeySource.h"

#include <lumo/Widgetset.h>

namespace Lumo {

namespace {

constexpr int kReadEveryMs = 50;
constexpr int kScanEveryMs = 1000;

}  // namespace

TLedKeySource::TLedKeySource(std::string folder)
    : leds_(std::make_unique<TKeyboardLeds>(std::move(folder))) {
  // A key event may be a lock key's: its LED is read at once, not at the next 50 ms.
  keyboard_.SetKeyEventHandler([this] { leds_->Read(); });
  readTimer_.setInterval(kReadEveryMs);
  scanTimer_.setInterval(kScanEveryMs);
  QObject::connect(&readTimer_, &QTimer::timeout, &readTimer_, [this] {
    leds_->Read();
    Schedule();
  });
  QObject::connect(&scanTimer_, &QTimer::timeout, &scanTimer_, [this] {
    leds_->Scan();
    Schedule();
  });
  Schedule();
}

void TLedKeySource::SetLedFolder(std::string folder) {
  leds_ = std::make_unique<TKeyboardLeds>(std::move(folder));
  Schedule();
}

void TLedKeySource::Schedule() {
  const bool read = leds_->Count() > 0;
  if (read != readTimer_.isActive()) {
    if (read)
      readTimer_.start();
    else
      readTimer_.stop();
  }
  const bool scan = !leds_->Folder().empty();
  if (scan != scanTimer_.isActive()) {
    if (scan)
      scanTimer_.start();
    else
      scanTimer_.stop();
  }
}

std::int16_t TLedKeySource::KeyState(int virtualKey) const {
  const std::int16_t own = keyboard_.KeyState(virtualKey);
  TKeyboardLeds::TLock lock;
  switch (virtualKey) {
    case VK_CAPITAL:
      lock = TKeyboardLeds::CapsLock;
      break;
    case VK_NUMLOCK:
      lock = TKeyboardLeds::NumLock;
      break;
    case VK_SCROLL:
      lock = TKeyboardLeds::ScrollLock;
      break;
    default:
      return own;
  }
  if (!leds_->Known(lock)) return own;
  // Held down as the program saw it, toggled as the LED shows.
  const auto held = static_cast<std::uint16_t>(static_cast<std::uint16_t>(own) & 0x8000u);
  return static_cast<std::int16_t>(held | (leds_->Lit(lock) ? 0x0001u : 0u));
}

bool TLedKeySource::SessionWide() const {
  for (auto lock : {TKeyboardLeds::CapsLock, TKeyboardLeds::NumLock, TKeyboardLeds::ScrollLock})
    if (leds_->Known(lock)) return true;
  return false;
}

}  // namespace Lumo
