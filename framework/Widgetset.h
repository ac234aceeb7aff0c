#pragma once

// The one interface between the library and a windowing system. The library keeps
// every value; a widgetset only shows what it is told and reports what happens.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "DateTime.h"
#include "FormatSettings.h"
#include "Graphics.h"
#include "Types.h"

namespace Lumo {

class TWinControl;

// The native side of one windowed control ("handle"). It is made when the control's
// handle is first needed and destroyed with it; it paints by calling the control's
// PaintWindow with a canvas of its own.
class IWindowPeer {
 public:
  virtual ~IWindowPeer() = default;
  // Position and size in the parent's client area.
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;
  // The window title of a form; other peers may ignore it.
  virtual void SetText(std::string_view text) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  // Hint shown as a tooltip while show is true.
  virtual void SetHint(std::string_view hint, bool show) = 0;
  // Asks for the whole window to be painted again.
  virtual void Invalidate() = 0;
};

using TimerId = std::uintptr_t;

class IWidgetset {
 public:
  virtual ~IWidgetset() = default;

  // A peer for control, as a child of parent (null for a top-level window).
  virtual std::unique_ptr<IWindowPeer> CreatePeer(TWinControl& control, IWindowPeer* parent) = 0;

  // A system timer calling tick every intervalMs milliseconds; 0 when refused.
  virtual TimerId SetTimer(unsigned intervalMs, std::function<void()> tick) = 0;
  virtual void KillTimer(TimerId id) = 0;

  // The key's state: bit 0x0001 toggled, bit 0x8000 (the sign) held down.
  virtual std::int16_t GetKeyState(int virtualKey) = 0;

  // The local date and time.
  virtual TDateTime Now() = 0;
  virtual const TFormatSettings& FormatSettings() = 0;
  // The RGB value of system colour −index (index 1..21).
  virtual TRGB SysColor(int index) = 0;

  // Handles messages until Terminate.
  virtual void Run() = 0;
  // Handles the messages that are waiting, then returns.
  virtual void ProcessMessages() = 0;
  virtual void Terminate() = 0;
};

// The widgetset the program runs on. A program sets it at start-up; using the library
// without one raises EInvalidOperation.
IWidgetset& Widgetset();
void SetWidgetset(IWidgetset* widgetset);

// Virtual-key codes the library and the status bar use.
constexpr int VK_INSERT = 0x2D;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_F1 = 0x70;

inline std::int16_t GetKeyState(int virtualKey) {
  return Widgetset().GetKeyState(virtualKey);
}

}  // namespace Lumo
