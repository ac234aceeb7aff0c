#pragma once

#include <memory>

#include <lumo/Widgetset.h>

namespace Lumo {

class IKeySource;
class IQuickHost;

// The widgetset of the Qt Quick face: the library's windows as Qt Quick items painted by
// the library through a canvas over QPainter, Qt's timers, the key sources of the Qt
// widgetset, the locale's settings. It runs on a QGuiApplication and needs no Qt Widgets:
// it has no dialogs or message boxes, which answer as cancelled. One exists while a bar
// of the face does (Shared). GUI thread only, but for Post.
class TQuickWidgetset final : public IWidgetset {
 public:
  ~TQuickWidgetset() override;
  TQuickWidgetset(const TQuickWidgetset&) = delete;
  TQuickWidgetset& operator=(const TQuickWidgetset&) = delete;

  // The program's Quick widgetset, made on its QGuiApplication when none exists, and
  // destroyed when its last holder lets it go. EInvalidOperation without an application,
  // off its thread, or when the program runs on another widgetset.
  static std::shared_ptr<TQuickWidgetset> Shared();

  // Makes host the item in which control's window is made from now on (for a control
  // without a parent control, the bar of a LumoStatusBar); null forgets control. Set it
  // before the window is made, and clear it before control goes.
  static void SetHost(const TWinControl& control, IQuickHost* host);

  // The key source from now on; null: the platform's again.
  void SetKeySource(std::unique_ptr<IKeySource> source);

  std::unique_ptr<IWindowPeer> CreatePeer(TWinControl& control, IWindowPeer* parent) override;
  TimerId SetTimer(unsigned intervalMs, std::function<void()> tick) override;
  TimerId SetKeyStateTimer(unsigned intervalMs, std::function<void()> tick) override;
  TimerId SetClockTimer(unsigned intervalMs, std::function<void()> tick) override;
  void KillTimer(TimerId id) override;
  std::int16_t GetKeyState(int virtualKey) override;
  TDateTime Now() override;
  const TFormatSettings& FormatSettings() override;
  TRGB SysColor(int index) override;
  TRect ScreenRect() override;
  TPoint TextExtent(std::string_view text, const TFont& font) override;
  void Post(std::function<void()> work) override;
  void Run() override;
  void ProcessMessages() override;
  void Terminate() override;

 private:
  TQuickWidgetset();
  static void Release(TQuickWidgetset* widgetset);

  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace Lumo
