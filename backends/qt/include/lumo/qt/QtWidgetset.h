#pragma once

// The widgetset of real programs: windows, painting, timers, the keyboard and the message
// loop on Qt 6 Widgets. This header includes no Qt header, so that a program's own code
// stays free of Qt.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <lumo/Widgetset.h>
#include <lumo/qt/KeySource.h>

namespace Lumo {

// The Qt widgetset of a program: there is one at a time. It attaches to the program's own
// QApplication, or makes one when the program has none, and installs itself as the
// widgetset for its lifetime; the thread of the QApplication is the GUI thread, to which
// the library's objects belong. Destroy every form before the widgetset.
//
// A form's window is a top-level window holding its menu bar and its client area; every
// other windowed control is a child widget placed and sized from the model: Qt's push
// button, group box of radio buttons and scroll area for the standard controls, a
// widget painted by the library's own painting code on a canvas over QPainter for the
// others. Dialogs, message boxes and modal forms run nested event loops, in which
// timers keep ticking.
class TQtWidgetset : public IWidgetset {
 public:
  // Makes the program's QApplication, unless one exists already. argc and argv are handed
  // to Qt, which keeps referring to them: pass main's own.
  TQtWidgetset(int& argc, char** argv);
  // Attaches to the program's QApplication, which must exist.
  TQtWidgetset();
  // Both raise EInvalidOperation while another Qt widgetset exists, when the application
  // is not a QApplication, and on another thread than the application's.
  ~TQtWidgetset() override;
  TQtWidgetset(const TQtWidgetset&) = delete;
  TQtWidgetset& operator=(const TQtWidgetset&) = delete;

  // An exception that leaves the library's code inside a Qt event (a timer tick, a paint,
  // a report of the window system) goes to handler instead of through Qt, which cannot
  // carry it; the loop then carries on. The default handler writes the message to
  // standard error.
  void SetExceptionHandler(std::function<void(std::exception_ptr)> handler);

  // The program's Qt widgetset: the one it made itself, which stays the program's to
  // destroy, or else one made now on the program's QApplication (or, when there is none
  // yet, on one of the widgetset's own), destroyed when the last of the returned pointers
  // goes, or, when that is in the widgetset's own code (posted work, a timer tick, a
  // modal loop), from the event loop once that code has returned. Lumo::QtStatusBar
  // holds one. GUI thread only.
  static std::shared_ptr<TQtWidgetset> Shared();

  // IWidgetset.
  std::unique_ptr<IWindowPeer> CreatePeer(TWinControl& control, IWindowPeer* parent) override;
  // Timers of one interval share one Qt timer; each ticks one interval after it was set.
  TimerId SetTimer(unsigned intervalMs, std::function<void()> tick) override;
  // Runs the tick only after something changed: a key event, a change of the X session's
  // key state or of a keyboard LED, or any other event of the application; then before
  // the loop sleeps, within intervalMs. All key-state timers share one Qt timer, which
  // runs only while a tick is due.
  TimerId SetKeyStateTimer(unsigned intervalMs, std::function<void()> tick) override;
  // Clock timers of one interval share one Qt timer, which waits for the turn of the
  // system clock.
  TimerId SetClockTimer(unsigned intervalMs, std::function<void()> tick) override;
  void KillTimer(TimerId id) override;
  std::int16_t GetKeyState(int virtualKey) override;
  // The local time from the system clock, with the time zone read again only when TZ or
  // the system's zone file (/etc/localtime) changed.
  TDateTime Now() override;
  // The program's default locale's (QLocale(): the system's from LANG, or the one the
  // program gave QLocale::setDefault), converted again when that locale changes.
  const TFormatSettings& FormatSettings() override;
  // From the application's palette, so that controls follow the desktop's theme.
  TRGB SysColor(int index) override;
  // The program's icon, on each of its windows.
  void SetApplicationIcon(const TBitmap& icon) override;
  // The primary screen's area, less the desktop's panels and docks.
  TRect ScreenRect() override;
  // Measured in the font as the canvas draws it.
  TPoint TextExtent(std::string_view text, const TFont& font) override;
  // Qt's dialogs and message boxes, centred over owner's window as its dialogs.
  bool ExecuteColorDialog(IWindowPeer* owner, TColor& color, bool preventFullOpen) override;
  bool ExecuteFontDialog(IWindowPeer* owner, TFont& font, int minSize, int maxSize,
                         bool effects) override;
  bool InputQuery(IWindowPeer* owner, std::string_view caption, std::string_view prompt,
                  std::string& value) override;
  void MessageBox(IWindowPeer* owner, std::string_view text, std::string_view caption,
                  TMessageKind kind) override;
  // Opens the help window on the file when it exists (a bare name in the current folder,
  // then beside the executable), over owner's window; otherwise a message box says that
  // it cannot find it.
  void WinHelp(IWindowPeer* owner, std::string_view file, int command, long data) override;
  // Shows form's window application modal and runs a nested event loop until done()
  // holds, asked each time the loop has handled what was waiting, before it sleeps.
  void RunModal(TWinControl& form, const std::function<bool()>& done) override;
  // Safe from any thread while the widgetset exists: stop and join the threads that post
  // before it goes. Work still waiting then is dropped.
  void Post(std::function<void()> work) override;
  // Runs Qt's event loop until Terminate, or until the last window is closed. A Terminate
  // that came before makes Run return at once.
  void Run() override;
  // Handles the events that are waiting, then returns.
  void ProcessMessages() override;
  // Makes Run return.
  void Terminate() override;

  // The key source, where the key state comes from (<lumo/qt/KeySource.h>), is the first
  // that a factory of Qt's platform makes as the widgetset starts: the program's, then the
  // built-in ones. SetKeySourceFactory sets the program's factory for the platform that Qt
  // names platform ("xcb", "wayland", "offscreen"; empty: every platform, after the
  // platform's own), for the widgetsets made from now on and for SetKeySource(nullptr); an
  // empty factory removes it. GUI thread, or before the first widgetset.
  static void SetKeySourceFactory(std::string platform, TKeySourceFactory factory);
  // Reads the key state from source from now on; the one read so far goes. Null makes the
  // platform's source again, over the LED folder of SetKeyboardLedFolder.
  void SetKeySource(std::unique_ptr<IKeySource> source);
  // The lock keys whose state is the whole session's (the key source's KnownKeys): the X
  // server's view of them on X11, the keyboard LEDs that can be read elsewhere; none while
  // the state is kept from the key events that this program receives.
  TLockKeys SessionKeys() const;
  // True when the state of a lock key is the whole session's (SessionKeys holds one).
  bool SessionKeyState() const;
  // Where the lock keys' LEDs are read when the key state is not the X server's: each
  // keyboard's <device>::capslock, ::numlock and ::scrolllock under folder, by default
  // /sys/class/leds. An empty folder reads none, leaving the program's own key events.
  // For tests, and for systems that show the LEDs elsewhere; no effect on X11.
  void SetKeyboardLedFolder(std::string folder);

 private:
  struct TImpl;

  void Attach();
  // The deleter of the pointers Shared makes.
  static void ReleaseShared(TQtWidgetset* widgetset);

  std::unique_ptr<TImpl> impl_;
};

}  // namespace Lumo
