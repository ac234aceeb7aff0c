#pragma once

// The lock keys of the X session followed the best plain Qt way, for the plain Qt
// references: the X keyboard extension's indicator events on a connection of the program's
// own, which Qt's loop watches, so that the program wakes only when a lock changes. Where no
// X server answers (the offscreen platform) it follows nothing.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

// Xlib after Qt, whose names its macros (Status, Bool) would clash with.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace LumoBench {

class TXkbLocks {
 public:
  // show(caps, num, scroll) runs now with the state at start and at each change.
  explicit TXkbLocks(std::function<void(bool, bool, bool)> show) : show_(std::move(show)) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    caps_ = Bit("Caps Lock");
    num_ = Bit("Num Lock");
    scroll_ = Bit("Scroll Lock");
    XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                          XkbAllIndicatorsMask);
    unsigned initial = 0;
    XkbGetIndicatorState(display_, XkbUseCoreKbd, &initial);
    Show(initial);
    notifier_ =
        std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Dispatch(); });
    Dispatch();
  }
  ~TXkbLocks() {
    notifier_.reset();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  TXkbLocks(const TXkbLocks&) = delete;
  TXkbLocks& operator=(const TXkbLocks&) = delete;

 private:
  // The state bit of the named indicator, or 0 when the keymap has none.
  unsigned Bit(const char* name) {
    int index = -1;
    Bool on = False;
    const Atom atom = XInternAtom(display_, name, False);
    if (!XkbGetNamedIndicator(display_, atom, &index, &on, nullptr, nullptr) || index < 0) return 0;
    return 1u << index;
  }
  void Show(unsigned state) { show_(state & caps_, state & num_, state & scroll_); }
  void Dispatch() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
      if (xkb.any.xkb_type == XkbIndicatorStateNotify) Show(xkb.indicators.state);
    }
  }

  std::function<void(bool, bool, bool)> show_;
  Display* display_ = nullptr;
  unsigned caps_ = 0, num_ = 0, scroll_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace LumoBench
