#include "X11KeyState.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <array>

namespace Lumo {

namespace {

// The virtual-key codes this table answers for.
constexpr int kVkInsert = 0x2D;
constexpr int kVkCapital = 0x14;
constexpr int kVkNumLock = 0x90;
constexpr int kVkScroll = 0x91;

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

// The keypad's 0 key is Insert only while Num Lock is off; otherwise it types a digit.
constexpr int kKeypadInsert = 0x100;

class TXlibKeyState final : public TX11KeyState {
 public:
  TXlibKeyState(Display* display, int xkbEventBase)
      : display_(display), xkbEventBase_(xkbEventBase) {}
  ~TXlibKeyState() override { XCloseDisplay(display_); }

  // Selects the events, then reads the keymap and the state they will keep current.
  void Start();

  int Fd() const override { return ConnectionNumber(display_); }
  void Dispatch() override;
  std::int16_t KeyState(int virtualKey) const override;

 private:
  void SelectEvents();
  void ReadKeymap();
  void ReadState();
  void ReadHeldKeys();
  void HandleEvent(XEvent& event);
  void HandleXkbEvent(const XkbEvent& event);
  void KeyPressed(unsigned keycode);
  void KeyReleased(unsigned keycode);
  unsigned ModifiersOf(int vk, const XModifierKeymap* modmap) const;
  // Decides from the keymap where source's toggle comes from; its press count stays.
  void FindLockSource(TLockSource& source, int vk, const char* indicatorName,
                      const XModifierKeymap* modmap) const;
  bool NumLockOn() const { return num_.Toggled(lockedMods_, indicators_); }

  Display* display_;
  int xkbEventBase_;
  int xiOpcode_ = -1;
  int minKeycode_ = 0;
  int maxKeycode_ = 0;
  bool keymapStale_ = false;

  // The virtual key of each keycode (kKeypadInsert for the keypad's Insert), 0 for keys
  // the table does not follow.
  std::array<int, 256> keyVk_{};
  // The virtual key each keycode stood for when it went down, 0 while it is up. A release
  // ends the key it pressed even when the keymap changed in between.
  std::array<int, 256> pressedVk_{};
  // How many keycodes hold each virtual key down.
  std::array<int, 256> heldCount_{};

  TLockSource caps_, num_, scroll_;
  bool insertToggled_ = false;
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

// The real modifiers that the keys of a virtual key are mapped to.
unsigned TXlibKeyState::ModifiersOf(int vk, const XModifierKeymap* modmap) const {
  unsigned mods = 0;
  if (modmap == nullptr) return mods;
  for (int mod = 0; mod < 8; ++mod) {
    for (int i = 0; i < modmap->max_keypermod; ++i) {
      const unsigned keycode = modmap->modifiermap[mod * modmap->max_keypermod + i];
      if (keycode == 0 || keycode > 255) continue;
      if (keyVk_[keycode] == vk) mods |= 1u << mod;
    }
  }
  return mods;
}

void TXlibKeyState::FindLockSource(TLockSource& source, int vk, const char* indicatorName,
                                   const XModifierKeymap* modmap) const {
  // X's Lock modifier is Caps Lock by definition, whichever key sets it.
  source.Mask = vk == kVkCapital ? LockMask : ModifiersOf(vk, modmap);
  source.IndicatorBit = 0;
  if (source.Mask != 0) return;
  int index = 0;
  Bool on = False, real = False;
  XkbIndicatorMapRec map{};
  const Atom name = XInternAtom(display_, indicatorName, False);
  // An indicator that names the key but follows nothing in the keymap never lights.
  if (XkbGetNamedIndicator(display_, name, &index, &on, &map, &real) && index >= 0 && index < 32 &&
      ((map.which_mods != 0 && map.mods.mask != 0) || (map.which_groups != 0 && map.groups != 0) ||
       map.ctrls != 0))
    source.IndicatorBit = 1u << index;
}

void TXlibKeyState::ReadKeymap() {
  XDisplayKeycodes(display_, &minKeycode_, &maxKeycode_);
  keyVk_.fill(0);
  int perKeycode = 0;
  const int count = maxKeycode_ - minKeycode_ + 1;
  KeySym* keysyms =
      XGetKeyboardMapping(display_, static_cast<KeyCode>(minKeycode_), count, &perKeycode);
  if (keysyms != nullptr && perKeycode > 0) {
    for (int i = 0; i < count; ++i) {
      const int keycode = minKeycode_ + i;
      if (keycode > 255) break;
      // The first keysym, as the key is labelled with no modifier.
      switch (keysyms[i * perKeycode]) {
        case XK_Caps_Lock:
          keyVk_[keycode] = kVkCapital;
          break;
        case XK_Num_Lock:
          keyVk_[keycode] = kVkNumLock;
          break;
        case XK_Scroll_Lock:
          keyVk_[keycode] = kVkScroll;
          break;
        case XK_Insert:
          keyVk_[keycode] = kVkInsert;
          break;
        case XK_KP_Insert:
          keyVk_[keycode] = kKeypadInsert;
          break;
        default:
          break;
      }
    }
  }
  if (keysyms != nullptr) XFree(keysyms);

  XModifierKeymap* modmap = XGetModifierMapping(display_);
  FindLockSource(caps_, kVkCapital, "Caps Lock", modmap);
  FindLockSource(num_, kVkNumLock, "Num Lock", modmap);
  FindLockSource(scroll_, kVkScroll, "Scroll Lock", modmap);
  if (modmap != nullptr) XFreeModifiermap(modmap);
}

void TXlibKeyState::ReadState() {
  XkbStateRec state{};
  if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success) lockedMods_ = state.locked_mods;
  unsigned indicators = 0;
  if (XkbGetIndicatorState(display_, XkbUseCoreKbd, &indicators) == Success)
    indicators_ = indicators;
}

void TXlibKeyState::ReadHeldKeys() {
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  for (unsigned keycode = 0; keycode < 256; ++keycode) {
    if ((static_cast<unsigned char>(keys[keycode / 8]) >> (keycode % 8)) & 1u) {
      int vk = keyVk_[keycode];
      if (vk == kKeypadInsert) vk = NumLockOn() ? 0 : kVkInsert;
      if (vk != 0 && pressedVk_[keycode] == 0) {
        pressedVk_[keycode] = vk;
        ++heldCount_[vk];
      }
    }
  }
}

void TXlibKeyState::KeyPressed(unsigned keycode) {
  // A key that is down already is repeating: it neither presses nor toggles again.
  if (keycode > 255 || pressedVk_[keycode] != 0) return;
  int vk = keyVk_[keycode];
  if (vk == kKeypadInsert) vk = NumLockOn() ? 0 : kVkInsert;
  if (vk == 0) return;
  pressedVk_[keycode] = vk;
  ++heldCount_[vk];
  switch (vk) {
    case kVkInsert:
      insertToggled_ = !insertToggled_;
      break;
    case kVkCapital:
      caps_.Pressed = !caps_.Pressed;
      break;
    case kVkNumLock:
      num_.Pressed = !num_.Pressed;
      break;
    case kVkScroll:
      scroll_.Pressed = !scroll_.Pressed;
      break;
    default:
      break;
  }
}

void TXlibKeyState::KeyReleased(unsigned keycode) {
  if (keycode > 255 || pressedVk_[keycode] == 0) return;
  --heldCount_[pressedVk_[keycode]];
  pressedVk_[keycode] = 0;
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
  unsigned value = 0;
  if (virtualKey >= 0 && virtualKey < 256 && heldCount_[virtualKey] > 0) value |= 0x8000u;
  bool toggled = false;
  switch (virtualKey) {
    case kVkCapital:
      toggled = caps_.Toggled(lockedMods_, indicators_);
      break;
    case kVkNumLock:
      toggled = num_.Toggled(lockedMods_, indicators_);
      break;
    case kVkScroll:
      toggled = scroll_.Toggled(lockedMods_, indicators_);
      break;
    case kVkInsert:
      toggled = insertToggled_;
      break;
    default:
      break;
  }
  if (toggled) value |= 0x0001u;
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::unique_ptr<TX11KeyState> TX11KeyState::Open() {
  Display* display = XOpenDisplay(nullptr);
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
