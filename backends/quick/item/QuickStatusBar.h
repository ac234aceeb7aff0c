#pragma once

// The QML types of the module Lumo.StatusBar: LumoStatusBar, the bar as an item for an
// ApplicationWindow's footer, and LumoStatusPanel, one of its seven panels.

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <array>
#include <memory>

#include <lumo/Types.h>
#include "peers/QuickPeer.h"

namespace Lumo {

class QuickStatusBar;
class TLumoStatusBar;
class TPanelOptions;
class TQuickToolTip;
class TQuickWidgetset;

/// One panel of a LumoStatusBar (bar.caps, bar.time ...): what it shows and how, each
/// setting read from and written to the bar's model. Made by the bar only.
class QuickStatusPanel : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(LumoStatusPanel)
  QML_UNCREATABLE("A LumoStatusBar makes its panels")
  /// Which panel this is (LumoStatusBar.Caps ...).
  Q_PROPERTY(int panel READ panel CONSTANT)
  /// The text the panel shows: the status text, an indicator's text while its key is on,
  /// the date or the time.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
  /// The width in pixels; the status panel takes what the others leave.
  Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
  /// Qt.AlignLeft, Qt.AlignRight (both following the layout direction unless with
  /// Qt.AlignAbsolute) or Qt.AlignHCenter.
  Q_PROPERTY(int alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
  /// The background; undefined (reset) follows the palette of the bar's window.
  Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY colorChanged)
  Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
  /// The text shown when the pointer rests on the panel, in a ToolTip of Qt Quick Controls
  /// above it; empty for none.
  Q_PROPERTY(QString toolTip READ toolTip WRITE setToolTip NOTIFY toolTipChanged)

 public:
  QuickStatusPanel(QuickStatusBar& bar, int panel);

  int panel() const { return panel_; }
  QString text() const;
  void setText(const QString& text);
  bool isVisible() const;
  void setVisible(bool visible);
  int width() const;
  void setWidth(int width);
  int alignment() const;
  void setAlignment(int alignment);
  QColor color() const;
  void setColor(const QColor& color);
  void resetColor();
  QFont font() const;
  void setFont(const QFont& font);
  QString toolTip() const;
  void setToolTip(const QString& toolTip);

 Q_SIGNALS:
  void textChanged();
  void visibleChanged();
  void widthChanged();
  void alignmentChanged();
  void colorChanged();
  void fontChanged();
  void toolTipChanged();

 private:
  TPanelOptions& Options() const;

  QuickStatusBar& bar_;
  int panel_;
};

/// The Lumo status bar for Qt Quick: seven panels (the status text, the Scroll Lock,
/// Insert, Caps Lock and Num Lock indicators, the date and the time) driven by the same
/// model as the Qt Widgets face. Meant for ApplicationWindow.footer, usable in any layout;
/// it follows the palette and font of its window and LayoutMirroring. The panels' tool tips
/// show as Qt Quick Controls' ToolTip, which the bar makes the first time one shows.
class QuickStatusBar : public QQuickItem, private IQuickHost {
  Q_OBJECT
  QML_NAMED_ELEMENT(LumoStatusBar)
  Q_PROPERTY(QString statusText READ statusText WRITE setStatusText NOTIFY statusTextChanged)
  /// The clock's formats in Qt's date-time format language (Qt.formatDate's); they start
  /// as the locale's short formats.
  Q_PROPERTY(QString dateFormat READ dateFormat WRITE setDateFormat NOTIFY dateFormatChanged)
  Q_PROPERTY(QString timeFormat READ timeFormat WRITE setTimeFormat NOTIFY timeFormatChanged)
  /// The clock's patterns in the library's pattern language; a pattern written takes the
  /// place of the format.
  Q_PROPERTY(QString datePattern READ datePattern WRITE setDatePattern NOTIFY datePatternChanged)
  Q_PROPERTY(QString timePattern READ timePattern WRITE setTimePattern NOTIFY timePatternChanged)
  /// The indicators shown, as LockKeys flags.
  Q_PROPERTY(int indicators READ indicators WRITE setIndicators NOTIFY indicatorsChanged)
  Q_PROPERTY(
      QString capsLockText READ capsLockText WRITE setCapsLockText NOTIFY capsLockTextChanged)
  Q_PROPERTY(QString numLockText READ numLockText WRITE setNumLockText NOTIFY numLockTextChanged)
  Q_PROPERTY(QString scrollLockText READ scrollLockText WRITE setScrollLockText NOTIFY
                 scrollLockTextChanged)
  Q_PROPERTY(QString insertText READ insertText WRITE setInsertText NOTIFY insertTextChanged)
  /// The lock keys on (toggled, or Insert held), as LockKeys flags.
  Q_PROPERTY(int lockKeys READ lockKeys NOTIFY lockKeysChanged)
  Q_PROPERTY(Lumo::QuickStatusPanel* status READ status CONSTANT)
  Q_PROPERTY(Lumo::QuickStatusPanel* scroll READ scroll CONSTANT)
  Q_PROPERTY(Lumo::QuickStatusPanel* insert READ insert CONSTANT)
  Q_PROPERTY(Lumo::QuickStatusPanel* caps READ caps CONSTANT)
  Q_PROPERTY(Lumo::QuickStatusPanel* num READ num CONSTANT)
  Q_PROPERTY(Lumo::QuickStatusPanel* date READ date CONSTANT)
  Q_PROPERTY(Lumo::QuickStatusPanel* time READ time CONSTANT)

 public:
  /// The panels, left to right, as on the Qt Widgets face.
  enum Panel { Status, Scroll, Insert, Caps, Num, Date, Time };
  Q_ENUM(Panel)
  /// The lock keys, as on the Qt Widgets face.
  enum LockKey { NoLockKey = 0, CapsLock = 1, NumLock = 2, InsertKey = 4, ScrollLock = 8 };
  Q_DECLARE_FLAGS(LockKeys, LockKey)
  Q_FLAG(LockKeys)

  explicit QuickStatusBar(QQuickItem* parent = nullptr);
  ~QuickStatusBar() override;

  /// The model, which lives as long as this item.
  TLumoStatusBar& Bar() const;
  TPanelOptions& Options(int panel) const;
  /// The widgetset the bar runs on.
  TQuickWidgetset& Widgetset() const { return *widgetset_; }

  QString statusText() const;
  void setStatusText(const QString& text);
  QString dateFormat() const;
  void setDateFormat(const QString& format);
  QString timeFormat() const;
  void setTimeFormat(const QString& format);
  QString datePattern() const { return Display(Date); }
  void setDatePattern(const QString& pattern) { SetDisplay(Date, pattern); }
  QString timePattern() const { return Display(Time); }
  void setTimePattern(const QString& pattern) { SetDisplay(Time, pattern); }
  int indicators() const;
  void setIndicators(int keys);
  QString capsLockText() const { return Display(Caps); }
  void setCapsLockText(const QString& text) { SetDisplay(Caps, text); }
  QString numLockText() const { return Display(Num); }
  void setNumLockText(const QString& text) { SetDisplay(Num, text); }
  QString scrollLockText() const { return Display(Scroll); }
  void setScrollLockText(const QString& text) { SetDisplay(Scroll, text); }
  QString insertText() const { return Display(Insert); }
  void setInsertText(const QString& text) { SetDisplay(Insert, text); }
  int lockKeys() const { return static_cast<int>(lockKeys_); }

  QuickStatusPanel* status() const { return PanelObject(Status); }
  QuickStatusPanel* scroll() const { return PanelObject(Scroll); }
  QuickStatusPanel* insert() const { return PanelObject(Insert); }
  QuickStatusPanel* caps() const { return PanelObject(Caps); }
  QuickStatusPanel* num() const { return PanelObject(Num); }
  QuickStatusPanel* date() const { return PanelObject(Date); }
  QuickStatusPanel* time() const { return PanelObject(Time); }
  /// The panel object of a Panel; null for a value that names none.
  Q_INVOKABLE Lumo::QuickStatusPanel* panel(int panel) const;

 Q_SIGNALS:
  void statusTextChanged();
  void dateFormatChanged();
  void timeFormatChanged();
  void datePatternChanged();
  void timePatternChanged();
  void indicatorsChanged();
  void capsLockTextChanged();
  void numLockTextChanged();
  void scrollLockTextChanged();
  void insertTextChanged();
  void lockKeysChanged(int keys);
  void panelClicked(int panel);
  void panelDoubleClicked(int panel);

 protected:
  void componentComplete() override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private Q_SLOTS:
  // The palette, font or layout direction the bar follows may have changed.
  void followLook();

 private:
  friend class QuickStatusPanel;
  class THostedBar;

  QuickStatusPanel* PanelObject(int panel) const;
  QString Display(int panel) const;
  void SetDisplay(int panel, const QString& display);
  void SetClockFormat(int panel, const QString& format);
  // Emits what a write of a clock's format or pattern changed.
  void ClockWritten(int panel, const QString& format, const QString& pattern);
  int PanelAlignment(int panel) const;
  void SetPanelAlignment(int panel, int alignment);
  void KeysUpdated(unsigned on);
  void AlignBar(TRect& rect);
  void PlaceBar();
  // Watches the objects whose palette, font and mirroring the bar follows.
  void WatchLook();

  // IQuickHost.
  QQuickItem* HostItem() const override { return const_cast<QuickStatusBar*>(this); }
  void PeerChanged(const TWinControl& control, TPeerChange change) override;
  void ShowToolTip(QQuickItem& item, const QString& toolTip) override;
  void HideToolTip(const QQuickItem& item) override;

  std::shared_ptr<TQuickWidgetset> widgetset_;  // declared first, so that it goes last
  std::unique_ptr<THostedBar> bar_;
  std::array<std::unique_ptr<QuickStatusPanel>, 7> panels_;
  // The panels' tool tip, made when the pointer first rests on a panel that has one.
  std::unique_ptr<TQuickToolTip> toolTip_;
  // By panel, whether its alignment was given with Qt.AlignAbsolute; the other sides
  // follow the layout direction, which the model's alignments were last written for.
  std::array<bool, 7> absolute_{};
  bool mirrored_ = false;
  LockKeys lockKeys_;
  // Where the bar takes its font and its palette from, and its layout mirroring.
  QPointer<QObject> fontSource_;
  QPointer<QObject> paletteSource_;
  QPointer<QObject> mirroring_;
  bool going_ = false;
  // The height the bar asks for: its font's line and room around it.
  int naturalHeight_ = 27;
};

}  // namespace Lumo
