#pragma once

// Not API: the tool tip of a LumoStatusBar's panels.

#include <QPointer>
#include <QQuickItem>
#include <QString>

namespace Lumo {

// The tool tip that an item of Qt Quick shows for its children: a ToolTip of Qt Quick
// Controls, in the program's style, made the first time one shows, above the child the
// pointer rests on, after Qt's usual delay and for Qt's usual time, as Qt Widgets shows
// a widget's tool tip. Where Qt Quick Controls cannot be loaded no tip shows, and the
// first failure is reported once as a warning.
class TQuickToolTip {
 public:
  // For owner's children; the ToolTip, once made, is one of owner's resources.
  explicit TQuickToolTip(QQuickItem& owner);
  ~TQuickToolTip();
  TQuickToolTip(const TQuickToolTip&) = delete;
  TQuickToolTip& operator=(const TQuickToolTip&) = delete;

  // Shows text for item, whose tip it becomes: after the delay when no tip shows, with
  // the new text at once when item's does, or moved to item at once when another's does.
  void Show(QQuickItem& item, const QString& text);
  // Hides the tip when it is item's.
  void Hide(const QQuickItem& item);

 private:
  // The ToolTip, made when first needed; null when Qt Quick Controls cannot be loaded.
  QObject* Tip();

  QQuickItem& owner_;
  QPointer<QObject> tip_;
  // The item whose tip shows or waits for its delay, null for none.
  QPointer<QQuickItem> shownFor_;
  bool failed_ = false;
};

}  // namespace Lumo
