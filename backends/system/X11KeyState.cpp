#include "X11KeyState.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <array>
#include <string>

namespace Lumo {

namespace {

// The table writes X's codes as numbers, so that it stands alone; they are X's own.
static_assert(LockKeyInfo(TLockKey::Caps).Keysym == XK_Caps_Lock);
static_assert(LockKeyInfo(TLockKey::Num).Keysym == XK_Num_Lock);
static_assert(LockKeyInfo(TLockKey::Insert).Keysym == XK_Insert);
static_assert(LockKeyInfo(TLockKey::Insert).KeypadKeysym == XK_KP_Insert);
static_assert(LockKeyInfo(TLockKey::Scroll).Keysym == XK_Scroll_Lock);

constexpr std::size_t kKeyCount = kLockKeys.size();
// The keycodes a table follows; the core protocol has no others.
constexpr unsigned kKeycodes = 256;

// Where a lock key's toggle comes from, decided from the keymap: the real modifiers the
// key locks, else a named indicator that the keymap drives, else a count of presses (a
// keymap that gives Scroll Lock no modifier leaves it with no state in the server).
struct TLockSource {
  unsigned Mask = 0;
  unsigned IndicatorBit = 0;
  bool Pressed = false;

  bool Toggled(unsigned lockedMods, unsigned indicators) const {
    if (Mask != 0) return (lockedMods & Mask) != 0;
    if (IndicatorBit != 0) return (indicators & IndicatorBit) != 0;
    return Pressed;
  }
};

// The lock key a keycode is, by its row in kLockKeys. A keypad key acts as its row's
// key only while Num Lock is off; otherwise it types a digit.
struct TKeyOf {
  int Row = -1;
  bool Keypad = false;
};

class TXlibKeyState final : public TX11KeyState {
 public:
  TXlibKeyState(Display* display, int xkbEventBase)
      : display_(display), xkbEventBase_(xkbEventBase) {
    pressedRow_.fill(-1);
  }
  ~TXlibKeyState() override { XCloseDisplay(display_); }

  // Selects the events, then reads the keymap and the state they will keep current.
  void Start();

  int Fd() const override { return ConnectionNumber(display_); }
  void Dispatch() override;
  std::int16_t KeyState(int virtualKey) const override;
  TLockKeys KnownKeys() const override { return known_; }

 private:
  void SelectEvents();
  void ReadKeymap();
  void ReadState();
  void ReadHeldKeys();
  void HandleEvent(XEvent& event);
  void HandleXkbEvent(const XkbEvent& event);
  void KeyPressed(unsigned keycode);
  void KeyReleased(unsigned keycode);
  unsigned ModifiersOf(int row, const XModifierKeymap* modmap) const;
  // Decides from the keymap where the toggle of the key of row comes from; its press
  // count stays.
  void FindLockSource(int row, const XModifierKeymap* modmap);
  bool Toggled(int row) const { return locks_[row].Toggled(lockedMods_, indicators_); }
  // The row of the key that keycode stands for now, -1 for none.
  int RowOf(unsigned keycode) const;

  Display* display_;
  int xkbEventBase_;
  int xiOpcode_ = -1;
  int minKeycode_ = 0;
  int maxKeycode_ = 0;
  bool keymapStale_ = false;

  // The lock key of each keycode.
  std::array<TKeyOf, kKeycodes> keyOf_{};
  // The row of the key each keycode stood for when it went down, -1 while it is up. A
  // release ends the key it pressed even when the keymap changed in between.
  std::array<int, kKeycodes> pressedRow_;
  // How many keycodes hold each lock key down.
  std::array<int, kKeyCount> heldCount_{};
  std::array<TLockSource, kKeyCount> locks_{};
  // The keys that the keymap holds.
  TLockKeys known_;
  unsigned lockedMods_ = 0;
  unsigned indicators_ = 0;
};

void TXlibKeyState::Start() {
  int event = 0, error = 0;
  if (XQueryExtension(display_, "XInputExtension", &xiOpcode_, &event, &error)) {
    // Raw events reach every client that selects them on the root window, whatever has
    // the focus; from XInput 2.1 on also while another client holds a grab.
    int major = 2, minor = 2;
    if (XIQueryVersion(display_, &major, &minor) != Success || major < 2) xiOpcode_ = -1;
  } else {
    xiOpcode_ = -1;
  }
  SelectEvents();
  // Events of changes made before the state is read describe older states: drop them.
  XSync(display_, True);
  ReadKeymap();
  ReadState();
  ReadHeldKeys();
  // The round trips may have queued events that the socket will not announce again.
  Dispatch();
}

void TXlibKeyState::SelectEvents() {
  XkbSelectEvents(display_, XkbUseCoreKbd,
                  XkbIndicatorStateNotifyMask | XkbMapNotifyMask | XkbNewKeyboardNotifyMask |
                      XkbIndicatorMapNotifyMask,
                  XkbIndicatorStateNotifyMask | XkbMapNotifyMask | XkbNewKeyboardNotifyMask |
                      XkbIndicatorMapNotifyMask);
  // Only changes of the locked modifiers: a Shift or a mouse button wakes nobody.
  XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, XkbModifierLockMask,
                        XkbModifierLockMask);
  XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbNamesNotify, XkbIndicatorNamesMask,
                        XkbIndicatorNamesMask);
  if (xiOpcode_ < 0) return;
  unsigned char bits[XIMaskLen(XI_RawKeyRelease)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawKeyRelease);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
}

// The real modifiers that the keys of the lock key of row are mapped to.
unsigned TXlibKeyState::ModifiersOf(int row, const XModifierKeymap* modmap) const {
  unsigned mods = 0;
  if (modmap == nullptr) return mods;
  for (int mod = 0; mod < 8; ++mod) {
    for (int i = 0; i < modmap->max_keypermod; ++i) {
      const unsigned keycode = modmap->modifiermap[mod * modmap->max_keypermod + i];
      if (keycode == 0 || keycode >= kKeycodes) continue;
      if (keyOf_[keycode].Row == row && !keyOf_[keycode].Keypad) mods |= 1u << mod;
    }
  }
  return mods;
}

void TXlibKeyState::FindLockSource(int row, const XModifierKeymap* modmap) {
  const TLockKeyInfo& info = kLockKeys[row];
  TLockSource& source = locks_[row];
  source.Mask = 0;
  source.IndicatorBit = 0;
  // A key that no indicator shows is no lock of the server's: its presses decide.
  if (info.XkbIndicator.empty()) return;
  // X's Lock modifier is Caps Lock by definition, whichever key sets it.
  source.Mask = info.XLockModifier ? LockMask : ModifiersOf(row, modmap);
  if (source.Mask != 0) return;
  int index = 0;
  Bool on = False, real = False;
  XkbIndicatorMapRec map{};
  const std::string name(info.XkbIndicator);
  const Atom atom = XInternAtom(display_, name.c_str(), False);
  // An indicator that names the key but follows nothing in the keymap never lights.
  if (XkbGetNamedIndicator(display_, atom, &index, &on, &map, &real) && index >= 0 && index < 32 &&
      ((map.which_mods != 0 && map.mods.mask != 0) || (map.which_groups != 0 && map.groups != 0) ||
       map.ctrls != 0))
    source.IndicatorBit = 1u << index;
}

void TXlibKeyState::ReadKeymap() {
  XDisplayKeycodes(display_, &minKeycode_, &maxKeycode_);
  keyOf_.fill({});
  known_.reset();
  int perKeycode = 0;
  const int count = maxKeycode_ - minKeycode_ + 1;
  KeySym* keysyms =
      XGetKeyboardMapping(display_, static_cast<KeyCode>(minKeycode_), count, &perKeycode);
  if (keysyms != nullptr && perKeycode > 0) {
    for (int i = 0; i < count; ++i) {
      const int keycode = minKeycode_ + i;
      if (keycode >= static_cast<int>(kKeycodes)) break;
      // The first keysym, as the key is labelled with no modifier.
      const KeySym keysym = keysyms[i * perKeycode];
      for (std::size_t row = 0; row < kKeyCount; ++row) {
        const TLockKeyInfo& info = kLockKeys[row];
        const bool keypad = info.KeypadKeysym != 0 && keysym == info.KeypadKeysym;
        if (keysym != info.Keysym && !keypad) continue;
        keyOf_[keycode] = {static_cast<int>(row), keypad};
        known_.set(row);
      }
    }
  }
  if (keysyms != nullptr) XFree(keysyms);

  XModifierKeymap* modmap = XGetModifierMapping(display_);
  for (std::size_t row = 0; row < kKeyCount; ++row) FindLockSource(static_cast<int>(row), modmap);
  if (modmap != nullptr) XFreeModifiermap(modmap);
}

void TXlibKeyState::ReadState() {
  XkbStateRec state{};
  if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success) lockedMods_ = state.locked_mods;
  unsigned indicators = 0;
  if (XkbGetIndicatorState(display_, XkbUseCoreKbd, &indicators) == Success)
    indicators_ = indicators;
}

int TXlibKeyState::RowOf(unsigned keycode) const {
  const TKeyOf key = keyOf_[keycode];
  if (key.Keypad && Toggled(static_cast<int>(LockKeyIndex(TLockKey::Num)))) return -1;
  return key.Row;
}

void TXlibKeyState::ReadHeldKeys() {
  char keys[kKeycodes / 8] = {};
  XQueryKeymap(display_, keys);
  for (unsigned keycode = 0; keycode < kKeycodes; ++keycode) {
    if ((static_cast<unsigned char>(keys[keycode / 8]) >> (keycode % 8)) & 1u) {
      const int row = RowOf(keycode);
      if (row >= 0 && pressedRow_[keycode] < 0) {
        pressedRow_[keycode] = row;
        ++heldCount_[row];
      }
    }
  }
}

void TXlibKeyState::KeyPressed(unsigned keycode) {
  // A key that is down already is repeating: it neither presses nor toggles again.
  if (keycode >= kKeycodes || pressedRow_[keycode] >= 0) return;
  const int row = RowOf(keycode);
  if (row < 0) return;
  pressedRow_[keycode] = row;
  ++heldCount_[row];
  locks_[row].Pressed = !locks_[row].Pressed;
}

void TXlibKeyState::KeyReleased(unsigned keycode) {
  if (keycode >= kKeycodes || pressedRow_[keycode] < 0) return;
  --heldCount_[pressedRow_[keycode]];
  pressedRow_[keycode] = -1;
}

void TXlibKeyState::HandleXkbEvent(const XkbEvent& event) {
  switch (event.any.xkb_type) {
    case XkbStateNotify:
      lockedMods_ = event.state.locked_mods;
      break;
    case XkbIndicatorStateNotify:
      indicators_ = event.indicators.state;
      break;
    case XkbMapNotify:
    case XkbNewKeyboardNotify:
    case XkbIndicatorMapNotify:
    case XkbNamesNotify:
      keymapStale_ = true;
      break;
    default:
      break;
  }
}

void TXlibKeyState::HandleEvent(XEvent& event) {
  if (event.type == xkbEventBase_) {
    HandleXkbEvent(reinterpret_cast<const XkbEvent&>(event));
    return;
  }
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    keymapStale_ = true;
    return;
  }
  if (event.type != GenericEvent || event.xcookie.extension != xiOpcode_) return;
  if (!XGetEventData(display_, &event.xcookie)) return;
  const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
  if (event.xcookie.evtype == XI_RawKeyPress)
    KeyPressed(static_cast<unsigned>(raw->detail));
  else if (event.xcookie.evtype == XI_RawKeyRelease)
    KeyReleased(static_cast<unsigned>(raw->detail));
  XFreeEventData(display_, &event.xcookie);
}

void TXlibKeyState::Dispatch() {
  do {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      HandleEvent(event);
    }
    // A keymap change comes as a burst of events: read the new keymap once after it.
    if (keymapStale_) {
      keymapStale_ = false;
      ReadKeymap();
      ReadState();
    }
  } while (XPending(display_) > 0);
}

std::int16_t TXlibKeyState::KeyState(int virtualKey) const {
  const TLockKeyInfo* info = FindLockKey(virtualKey);
  if (info == nullptr) return 0;
  const auto row = static_cast<int>(LockKeyIndex(info->Key));
  unsigned value = 0;
  if (heldCount_[row] > 0) value |= 0x8000u;
  if (Toggled(row)) value |= 0x0001u;
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::unique_ptr<TX11KeyState> TX11KeyState::Open(Display* server) {
  Display* display = XOpenDisplay(server != nullptr ? XDisplayString(server) : nullptr);
  if (display == nullptr) return nullptr;
  int opcode = 0, eventBase = 0, errorBase = 0;
  int major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) {
    XCloseDisplay(display);
    return nullptr;
  }
  auto state = std::make_unique<TXlibKeyState>(display, eventBase);
  state->Start();
  return state;
}

}  // namespace Lumo
