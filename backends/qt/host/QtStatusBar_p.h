// Not API: what Lumo::QtStatusBar keeps behind its d-pointer, for its own source only. It
// changes from one release to the next without notice, and is not installed.
#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <lumo/Status.h>
#include <lumo/qt/QtStatusBar.h>
#include <lumo/qt/QtWidgetset.h>
#include "QtWidgetset_p.h"

namespace Lumo {

// The state of a QtStatusBar that Qt's side of it needs and the model does not hold: where
// QStatusBar's widgets and the size grip go, what the last signals reported, and the
// program's text under a message. Every setting of a panel stays in the model.
class QtStatusBarPrivate {
 public:
  explicit QtStatusBarPrivate(QtStatusBar& q);
  ~QtStatusBarPrivate();

  // Makes the bar, once the d-pointer is set: the bar reports to the widget at once.
  void Init();

  TLumoStatusBar& Bar() const { return *bar_; }
  TQtWidgetset& Widgetset() const { return *widgetset_; }
  bool HasBar() const { return bar_ != nullptr; }
  // The options of a panel.
  TPanelOptions& Options(QtStatusBar::Panel panel) const;

  QString PanelText(QtStatusBar::Panel panel) const;
  void SetPanelText(QtStatusBar::Panel panel, const QString& text);
  // A clock panel's format in Qt's format language, and a new one, written through the
  // Qt formatter; the one for a panel that is not a clock stays empty.
  QString ClockFormat(QtStatusBar::Panel panel) const;
  void SetClockFormat(QtStatusBar::Panel panel, const QString& format);
  // Tells the program when a write changed the panel's format from before.
  void FormatWritten(QtStatusBar::Panel panel, const QString& before);
  Qt::Alignment PanelAlignment(QtStatusBar::Panel panel) const;
  void SetPanelAlignment(QtStatusBar::Panel panel, Qt::Alignment alignment);
  QtStatusBar::LockKeys LockKeys() const { return lockKeys_; }

  // The bar's panels changed in size or visibility, or the bar in height.
  void BarChanged();
  // Lays the bar's panels out inside rect, mirrored from right to left when the widget
  // is, leaving room for the widgets and the size grip, and places those.
  void AlignBar(TRect& rect);
  // Puts the widgets and the size grip where the last layout left room for them.
  void PlaceWidgets();
  // The room the visible widgets and the size grip take, in pixels.
  int WidgetRoom() const;
  int GripRoom() const;
  // The widget's size grip, or null.
  QWidget* Grip() const { return grip_; }
  // Gives the bar the widget's font, text colour and background colour, which the panels
  // that the program gave none of their own follow, and the height the font needs.
  void FollowWidget();
  // Mirrors the alignments given as leading or trailing when the layout direction changed.
  void FollowDirection();
  void MessageChanged(const QString& message);
  void KeysUpdated(unsigned on);
  // Signals each property whose value differs from what its last signal reported.
  void NotifyChanges();
  // Repaints the bar and its panels, whose frames the widget's style draws.
  void Restyle();
  // Frames the widgets beside the panels where they were placed last, as QStatusBar
  // frames its items.
  void FrameWidgets(TCanvas& canvas) const;
  // Runs fn, handing an exception that leaves it to the widgetset's handler: Qt cannot
  // carry it out of an event.
  template <class F>
  void Guarded(F&& fn) {
    PartsOf(*widgetset_).Guard.Run(std::forward<F>(fn));
  }

 private:
  class THostedBar;
  THostedBar& Hosted() const;
  // The widgets beside the panels, in QStatusBar's order, and which of them are
  // permanent; taken from QStatusBar's own layout.
  void ReadWidgets(QList<QWidget*>& widgets, int& firstPermanent) const;

  QtStatusBar& q_;
  std::shared_ptr<TQtWidgetset> widgetset_;  // declared first, so that it goes last
  std::unique_ptr<TLumoStatusBar> bar_;
  QSize minimumSize_;          // as last reported to the layouts
  QRect widgetArea_;           // where the last layout left room for the widgets
  QRect gripArea_;             // and for the size grip
  QList<QRect> widgetFrames_;  // the frames of the widgets where they were placed last
  QPointer<QWidget> grip_;     // the size grip; a QWidget, since it is watched while it goes
  // By Panel, whether the program gave the panel's side with Qt::AlignAbsolute; the other
  // sides follow the layout direction, which the model's alignments were last written for.
  std::vector<bool> absolute_;
  bool mirrored_ = false;
  QtStatusBar::LockKeys lockKeys_;
  // While a message shows, the program's latest text for the status panel and the text
  // the message wrote there.
  bool showingMessage_ = false;
  QString programText_;
  QString messageText_;
  // What the properties' last signals reported: by Panel, its Display; the indicators
  // shown; the status panel's text.
  std::array<ShortString, std::size(kPanelRoles)> reportedDisplays_;
  QtStatusBar::LockKeys reportedIndicators_;
  QString reportedStatus_;
};

}  // namespace Lumo
