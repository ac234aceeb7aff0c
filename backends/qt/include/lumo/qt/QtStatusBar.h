#pragma once

// The bar for Qt programs: Lumo::QtStatusBar is a QStatusBar. Unlike the rest of the
// library's headers this one includes Qt's, since it is for programs that are Qt
// programs themselves; such a program links Qt6::Widgets as it always does.

#include <QColor>
#include <QFont>
#include <QSize>
#include <QStatusBar>
#include <QString>
#include <memory>

#include <lumo/Status.h>
#include <lumo/qt/QtWidgetset.h>

namespace Lumo {

class QtStatusBarPrivate;

/// A QStatusBar that holds a TLumoStatusBar with all its behaviour: seven panels, the
/// live indicators and clock. Put it in a QMainWindow with setStatusBar, or in any layout
/// as a plain widget. Qt gives the widget its width; the bar keeps its own height (27
/// pixels) and lays the panels out, the status panel taking what the others leave.
///
/// A program sets each panel in Qt's types through the calls that take a Panel
/// (setPanelText, setPanelColor, setPanelFont ...), and the bar-wide settings through
/// properties that Qt Designer and QMetaObject see. Clicks on the panels and changes of
/// the lock keys come as signals. Bar() gives the model underneath, for what only it has
/// (bevels, borders, cursors). The model holds every setting: one made on a panel's
/// options through Bar() acts as the same setting made here, and reads back here.
///
/// QStatusBar's messages show in the status panel: showMessage(text, timeout) shows the
/// text there, and clearMessage(), or the end of the timeout, brings back the program's
/// latest text for the panel. QStatusBar's widgets stand beside the panels: temporary ones
/// (addWidget, insertWidget) right after the status panel, hidden while a message shows,
/// permanent ones (addPermanentWidget) after them, before the indicators; the status panel
/// takes what is left, and hidden widgets take no room. The size grip stands at the far
/// edge, as QStatusBar has it.
///
/// The panels wear the frame QStatusBar gives its items, drawn by the widget's style
/// (QStyle::PE_FrameStatusBarItem, and a style sheet's QStatusBar::item), and so do the
/// widgets beside them; a panel whose bevels or border the program sets through Bar()
/// wears those instead. The indicators, the date and the time are as wide as their texts
/// in their fonts, following the widget's font and the panel's own, until the program
/// gives them a width.
///
/// Every property signals its changes, once for each: at once for a change made here, and
/// at the bar's next key tick, which follows the next event within 10 ms, for one made
/// through Bar().
///
/// The widget takes any font and size Qt gives it: a font larger than the model's largest,
/// 32768 pixels, is drawn at that size, and the bar grows to at most 32767 pixels. An
/// exception that leaves the model inside one of the widget's events goes to the
/// widgetset's exception handler (TQtWidgetset::SetExceptionHandler), not through Qt.
///
/// The bar runs on the program's Qt widgetset: the program's own TQtWidgetset when it
/// made one, or else one made on its QApplication for as long as a QtStatusBar exists
/// (TQtWidgetset::Shared). Like every object of the library it belongs to the GUI thread;
/// Widgetset().Post hands work to it from other threads.
class QtStatusBar : public QStatusBar {
  Q_OBJECT
  /// The date panel's format in Qt's date-time format language, the language of
  /// QDateTime::toString and QDateTimeEdit::displayFormat: the panel shows what
  /// QLocale().toString(QDateTime::currentDateTime(), dateFormat) writes, in the program's
  /// default locale, its digits included. At first that locale's short date format,
  /// QLocale().dateFormat(QLocale::ShortFormat). Empty: the panel shows datePattern.
  Q_PROPERTY(QString dateFormat READ dateFormat WRITE setDateFormat NOTIFY dateFormatChanged)
  /// The time panel's format in Qt's date-time format language, as dateFormat; at first
  /// the default locale's short time format, QLocale().timeFormat(QLocale::ShortFormat).
  /// Empty: the panel shows timePattern.
  Q_PROPERTY(QString timeFormat READ timeFormat WRITE setTimeFormat NOTIFY timeFormatChanged)
  /// The date panel's pattern in the library's own date-time pattern language (m for the
  /// month, n for the minute, ampm; FormatDateTime in <lumo/DateTime.h>), which the
  /// model's Display holds and stored forms keep; for Qt's format language see
  /// dateFormat. It shows while dateFormat is empty, and writing it empties dateFormat.
  /// At first the short date format of the program's default locale (QLocale()) in this
  /// language, "m/d/yy" in the C locale.
  Q_PROPERTY(QString datePattern READ datePattern WRITE setDatePattern NOTIFY datePatternChanged)
  /// The time panel's pattern in the library's pattern language, as datePattern; for Qt's
  /// format language see timeFormat. It shows while timeFormat is empty, and writing it
  /// empties timeFormat. At first the default locale's short time format in this
  /// language, "h:mm AMPM" in the C locale.
  Q_PROPERTY(QString timePattern READ timePattern WRITE setTimePattern NOTIFY timePatternChanged)
  /// The indicators that show; all four.
  Q_PROPERTY(LockKeys indicators READ indicators WRITE setIndicators NOTIFY indicatorsChanged)
  /// The text the Caps Lock indicator shows while the key is on; "CAP".
  Q_PROPERTY(
      QString capsLockText READ capsLockText WRITE setCapsLockText NOTIFY capsLockTextChanged)
  /// The text the Num Lock indicator shows while the key is on; "NUM".
  Q_PROPERTY(QString numLockText READ numLockText WRITE setNumLockText NOTIFY numLockTextChanged)
  /// The text the Scroll Lock indicator shows while the key is on; "SCR".
  Q_PROPERTY(QString scrollLockText READ scrollLockText WRITE setScrollLockText NOTIFY
                 scrollLockTextChanged)
  /// The text the Insert indicator shows while Insert is on; "INS".
  Q_PROPERTY(QString insertText READ insertText WRITE setInsertText NOTIFY insertTextChanged)
  /// The status panel's text as the program wrote it, also while a message covers it
  /// (panelText(Panel::Status)); empty.
  Q_PROPERTY(QString statusText READ statusText WRITE setStatusText NOTIFY statusTextChanged)

 public:
  /// The panels, one for each of the bar's roles and in their order (kPanelRoles in
  /// <lumo/Status.h>): the seven left to right.
  enum class Panel { Status, Scroll, Insert, Caps, Num, Date, Time };
  Q_ENUM(Panel)

  /// The lock keys an indicator follows, each its key's Bit in <lumo/LockKeys.h>.
  enum LockKey { NoLockKey = 0, CapsLock = 1, NumLock = 2, InsertKey = 4, ScrollLock = 8 };
  Q_DECLARE_FLAGS(LockKeys, LockKey)
  Q_FLAG(LockKeys)

  /// Makes the bar as a child of parent (none for a bar of its own).
  explicit QtStatusBar(QWidget* parent = nullptr);
  ~QtStatusBar() override;

  /// The model: the TLumoStatusBar, which lives as long as this widget.
  TLumoStatusBar& Bar() const;
  /// The widgetset the bar runs on.
  TQtWidgetset& Widgetset() const;

  /// The text a panel shows; for the status panel the program's text, also while a
  /// message covers it.
  QString panelText(Panel panel) const;
  /// Shows text in a panel; empty clears it. The indicators and the clock write their
  /// panels again at their next tick. The status panel's text written while a message
  /// shows appears when the message ends. A text longer than 255 bytes of UTF-8 is cut
  /// after the last whole character that fits, as the model holds it.
  void setPanelText(Panel panel, const QString& text);
  /// What a live panel shows: the date or time pattern (in the library's pattern
  /// language, as datePattern), or the text an indicator shows while its key is on. Empty
  /// for the status panel, which shows no such thing.
  QString panelDisplay(Panel panel) const;
  /// Sets the date or time pattern, which takes the place of the panel's format (see
  /// dateFormat), or an indicator's text; the panel shows it at its next tick. Ignored for
  /// the status panel; cut to 255 bytes as setPanelText cuts.
  void setPanelDisplay(Panel panel, const QString& display);
  /// Whether the panel shows; true. A hidden panel takes no room.
  bool isPanelVisible(Panel panel) const;
  /// Shows or hides a panel; the panels beside it close up.
  void setPanelVisible(Panel panel, bool visible);
  /// The panel's width in pixels: for an indicator its text in its font, for the date and
  /// the time the widest text their patterns write in their fonts, with room for the
  /// frame, until the program sets a width (here or as the panel's Width in the model);
  /// the status panel's is what the others leave.
  int panelWidth(Panel panel) const;
  /// Sets a panel's width in pixels; a width outside 0..32767 is taken as the nearer end.
  /// The status panel keeps taking the rest.
  void setPanelWidth(Panel panel, int width);
  /// The alignment of the panel's text as the panel shows it, vertically centred: at
  /// first Qt::AlignLeading for the status panel, Qt::AlignCenter for the others. A side
  /// reads back as leading or trailing, also after the layout direction changed, unless
  /// it was given with Qt::AlignAbsolute.
  Qt::Alignment panelAlignment(Panel panel) const;
  /// Aligns the panel's text horizontally; leading, trailing and Qt::AlignLeft and
  /// Qt::AlignRight without Qt::AlignAbsolute follow the layout direction, as in Qt. The
  /// vertical flags are ignored: the text stays centred vertically.
  void setPanelAlignment(Panel panel, Qt::Alignment alignment);
  /// The panel's face colour: the widget's background colour (its palette's, which a
  /// style sheet's background sets) until the program gives the panel one.
  QColor panelColor(Panel panel) const;
  /// Gives the panel a face colour of its own, which palettes and style sheets leave
  /// alone; an invalid colour makes it follow the widget's background again. The alpha
  /// channel is ignored: a panel's face is opaque.
  void setPanelColor(Panel panel, const QColor& color);
  /// The font the panel's text is drawn in: the widget's font (the application's, or
  /// setFont's, or a style sheet's) until the program gives the panel one.
  QFont panelFont(Panel panel) const;
  /// Gives the panel a font of its own, which the widget's font no longer changes; its
  /// text keeps the colour of the widget's text. Any font Qt accepts: a size past the
  /// model's largest, 32768 pixels, is taken as that size, never refused.
  void setPanelFont(Panel panel, const QFont& font);
  /// The panel's tool tip; empty: none.
  QString panelToolTip(Panel panel) const;
  /// Sets the tool tip shown while the pointer rests on the panel; empty shows none. Cut
  /// to 255 bytes as setPanelText cuts.
  void setPanelToolTip(Panel panel, const QString& toolTip);

  /// The lock keys whose indicators are on, as of the last key tick.
  LockKeys lockKeys() const;

  /// The date panel's format in Qt's format language (the dateFormat property).
  QString dateFormat() const;
  /// Sets the date panel's format in Qt's format language; it shows at the next clock
  /// tick, and an empty one brings back datePattern.
  void setDateFormat(const QString& format);
  /// The time panel's format in Qt's format language (the timeFormat property).
  QString timeFormat() const;
  /// Sets the time panel's format in Qt's format language; it shows at the next clock
  /// tick, and an empty one brings back timePattern.
  void setTimeFormat(const QString& format);
  /// The date panel's pattern in the library's pattern language (the datePattern
  /// property).
  QString datePattern() const { return panelDisplay(Panel::Date); }
  /// Sets the date panel's pattern in the library's pattern language, in place of
  /// dateFormat; it shows at the next clock tick.
  void setDatePattern(const QString& pattern) { setPanelDisplay(Panel::Date, pattern); }
  /// The time panel's pattern in the library's pattern language (the timePattern
  /// property).
  QString timePattern() const { return panelDisplay(Panel::Time); }
  /// Sets the time panel's pattern in the library's pattern language, in place of
  /// timeFormat; it shows at the next clock tick.
  void setTimePattern(const QString& pattern) { setPanelDisplay(Panel::Time, pattern); }
  /// The indicators that show.
  LockKeys indicators() const;
  /// Shows the indicators of keys and hides the others.
  void setIndicators(LockKeys keys);
  /// The Caps Lock indicator's text (the capsLockText property).
  QString capsLockText() const { return panelDisplay(Panel::Caps); }
  /// Sets the Caps Lock indicator's text; it shows at the next key tick.
  void setCapsLockText(const QString& text) { setPanelDisplay(Panel::Caps, text); }
  /// The Num Lock indicator's text (the numLockText property).
  QString numLockText() const { return panelDisplay(Panel::Num); }
  /// Sets the Num Lock indicator's text; it shows at the next key tick.
  void setNumLockText(const QString& text) { setPanelDisplay(Panel::Num, text); }
  /// The Scroll Lock indicator's text (the scrollLockText property).
  QString scrollLockText() const { return panelDisplay(Panel::Scroll); }
  /// Sets the Scroll Lock indicator's text; it shows at the next key tick.
  void setScrollLockText(const QString& text) { setPanelDisplay(Panel::Scroll, text); }
  /// The Insert indicator's text (the insertText property).
  QString insertText() const { return panelDisplay(Panel::Insert); }
  /// Sets the Insert indicator's text; it shows at the next key tick.
  void setInsertText(const QString& text) { setPanelDisplay(Panel::Insert, text); }
  /// The status panel's text as the program wrote it (the statusText property).
  QString statusText() const { return panelText(Panel::Status); }
  /// Shows text in the status panel, as setPanelText(Panel::Status, text).
  void setStatusText(const QString& text) { setPanelText(Panel::Status, text); }

  /// The bar's height, and the width of what the status panel cannot take: the visible
  /// fixed-width panels, the widgets beside them and the size grip inside the bar's
  /// margins, plus another 100 pixels for the status panel's text.
  QSize sizeHint() const override;
  /// The bar's height, and the width of what the status panel cannot take, in pixels; the
  /// status panel may shrink to nothing.
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  /// The user clicked a panel (pressed and released the mouse button inside it).
  void panelClicked(Lumo::QtStatusBar::Panel panel);
  /// The user double-clicked a panel; panelClicked came for its first click.
  void panelDoubleClicked(Lumo::QtStatusBar::Panel panel);
  /// A lock key's indicator went on or off: keys are those on now. Emitted once per
  /// change, at the key tick that sees it.
  void lockKeysChanged(Lumo::QtStatusBar::LockKeys keys);
  /// The date panel's format changed through this widget (setDateFormat, or a date
  /// pattern written in its place): format is the new one. Emitted once per change.
  void dateFormatChanged(const QString& format);
  /// The time panel's format changed through this widget, as dateFormatChanged.
  void timeFormatChanged(const QString& format);
  /// The datePattern property changed to pattern.
  void datePatternChanged(const QString& pattern);
  /// The timePattern property changed to pattern.
  void timePatternChanged(const QString& pattern);
  /// The indicators property changed: indicators are those that show now.
  void indicatorsChanged(Lumo::QtStatusBar::LockKeys indicators);
  /// The capsLockText property changed to text.
  void capsLockTextChanged(const QString& text);
  /// The numLockText property changed to text.
  void numLockTextChanged(const QString& text);
  /// The scrollLockText property changed to text.
  void scrollLockTextChanged(const QString& text);
  /// The insertText property changed to text.
  void insertTextChanged(const QString& text);
  /// The statusText property changed to text; a message over it is no change.
  void statusTextChanged(const QString& text);

 protected:
  /// Follows the widget's font, palette, style and layout direction, and places
  /// QStatusBar's widgets.
  bool event(QEvent* event) override;
  /// Paints nothing: the bar's own window covers the widget.
  void paintEvent(QPaintEvent* event) override;
  /// Gives the bar the widget's width.
  void resizeEvent(QResizeEvent* event) override;
  /// Makes room for the size grip while it shows.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Everything the face keeps of its own (QtStatusBar_p.h); the model holds the rest.
  std::unique_ptr<QtStatusBarPrivate> d_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QtStatusBar::LockKeys)

}  // namespace Lumo
