#include <lumo/qt/QtStatusBar.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QResizeEvent>
#include <QSizeGrip>
#include <algorithm>
#include <string>

#include <lumo/DateTime.h>

#include "core/QtAlignment.h"
#include "core/QtCanvas.h"
#include "core/QtColor.h"
#include "core/QtText.h"
#include "peers/QtHostedPeer.h"

namespace Lumo {

namespace {

constexpr int kPanelCount = 7;
// The bar's height at the default font, and what it adds to a line of text.
constexpr int kDefaultHeight = 27;
constexpr int kHeightAroundText = 12;
// Pixels on either side of a widget beside the panels.
constexpr int kWidgetGap = 2;
// Pixels on either side of the clock's text inside its panel's bevels.
constexpr int kClockMargin = 4;

int Index(QtStatusBar::Panel panel) {
  return static_cast<int>(panel);
}

QtStatusBar::Panel PanelAt(int index) {
  return static_cast<QtStatusBar::Panel>(index);
}

// The width a widget beside the panels takes, as QStatusBar's layout gives it.
int WidgetWidth(const QWidget& widget) {
  return std::clamp(widget.sizeHint().width(), widget.minimumWidth(), widget.maximumWidth());
}

// The widgets of layout and the layouts in it, in order; firstPermanent becomes the
// number of widgets before its expanding spacer, which stands between QStatusBar's
// temporary and permanent widgets.
void CollectWidgets(QLayout& layout, QList<QWidget*>& widgets, int& firstPermanent) {
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    if (QLayout* inner = item->layout()) {
      CollectWidgets(*inner, widgets, firstPermanent);
    } else if (QWidget* widget = item->widget()) {
      if (qobject_cast<QSizeGrip*>(widget) == nullptr) widgets.append(widget);
    } else if (item->spacerItem() != nullptr && (item->expandingDirections() & Qt::Horizontal)) {
      firstPermanent = static_cast<int>(widgets.size());
    }
  }
}

QString TranslatedText(const char* text) {
  return QCoreApplication::translate("Lumo::QtStatusBar", text);
}

}  // namespace

// The bar, telling its widget when what the size hints depend on changes, laid out by
// it, and reporting its key ticks to it. (While the bar is destroyed its panels leave it
// as a TLumoStatusBar, which tells nobody.)
class QtStatusBar::THostedBar final : public TLumoStatusBar {
 public:
  explicit THostedBar(QtStatusBar& host) : TLumoStatusBar(nullptr), host_(host) {}

  // The bar's own colour and font, which the panels follow.
  using TControl::SetColor;
  using TControl::SetFont;

 protected:
  void ControlsChanged() override {
    TLumoStatusBar::ControlsChanged();
    host_.BarChanged();
  }
  void BoundsChanged() override {
    TLumoStatusBar::BoundsChanged();
    host_.BarChanged();
  }
  void AlignControls(TRect& rect) override { host_.AlignBar(rect); }
  void KeysUpdated(unsigned on) override { host_.KeysUpdated(on); }

 private:
  QtStatusBar& host_;
};

QtStatusBar::QtStatusBar(QWidget* parent) : QStatusBar(parent), widgetset_(TQtWidgetset::Shared()) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  bar_ = std::make_unique<THostedBar>(*this);
  TQtHostedPeer::SetHost(*bar_, this);
  // The panels take the bar's face colour and font, which come from the widget's.
  for (int i = 0; i < kPanelCount; ++i) Options(PanelAt(i)).Panel->SetParentColor(true);
  FollowWidget();

  // A Qt status bar's messages read from the leading edge; the other panels are centred.
  alignments_.fill(Qt::AlignCenter);
  alignments_[Index(Panel::Status)] = Qt::AlignLeading | Qt::AlignVCenter;
  Options(Panel::Status).SetAlignment(ToTAlignment(alignments_[0], layoutDirection()));
  // and a long one ends in an ellipsis, whole in the tool tip, as in a QStatusBar.
  Options(Panel::Status).SetElideCaption(true);
  setCapsLockText(TranslatedText("CAP"));
  setNumLockText(TranslatedText("NUM"));
  setScrollLockText(TranslatedText("SCR"));
  setInsertText(TranslatedText("INS"));
  // The clock as the program's locale writes it.
  const TFormatSettings& settings = widgetset_->FormatSettings();
  setDatePattern(ToQString(settings.ShortDateFormat));
  setTimePattern(ToQString(settings.ShortTimeFormat));
  clockWidths_ = {panelWidth(Panel::Date), panelWidth(Panel::Time)};
  FitClock();
  for (int i = 0; i < kPanelCount; ++i) {
    TPanel& panel = *Options(PanelAt(i)).Panel;
    panel.SetOnClick([this, i] { Q_EMIT panelClicked(PanelAt(i)); });
    panel.SetOnDblClick([this, i] { Q_EMIT panelDoubleClicked(PanelAt(i)); });
  }

  bar_->SetBounds(0, 0, width(), bar_->GetHeight());
  bar_->HandleNeeded();
  minimumSize_ = minimumSizeHint();
  connect(this, &QStatusBar::messageChanged, this, &QtStatusBar::MessageChanged);
}

QtStatusBar::~QtStatusBar() {
  TQtHostedPeer::SetHost(*bar_, nullptr);
  bar_.reset();
}

TPanelOptions& QtStatusBar::Options(Panel panel) const {
  switch (panel) {
    case Panel::Status:
      return *bar_->StatPanel;
    case Panel::Scroll:
      return *bar_->ScrollPanel;
    case Panel::Insert:
      return *bar_->InsertPanel;
    case Panel::Caps:
      return *bar_->CapPanel;
    case Panel::Num:
      return *bar_->NumPanel;
    case Panel::Date:
      return *bar_->DatePanel;
    default:
      return *bar_->TimePanel;
  }
}

QString QtStatusBar::panelText(Panel panel) const {
  const QString shown = ToQString(Options(panel).GetCaption().view());
  if (panel == Panel::Status && showingMessage_ && shown == messageText_) return programText_;
  return shown;
}

void QtStatusBar::setPanelText(Panel panel, const QString& text) {
  if (panel == Panel::Status && showingMessage_) {
    programText_ = text;
    return;
  }
  Options(panel).SetCaption(ToStdString(text));
}

QString QtStatusBar::panelDisplay(Panel panel) const {
  return panel == Panel::Status ? QString() : ToQString(Options(panel).GetDisplay().view());
}

void QtStatusBar::setPanelDisplay(Panel panel, const QString& display) {
  if (panel == Panel::Status) return;
  Options(panel).SetDisplay(ToStdString(display));
  if (panel == Panel::Date || panel == Panel::Time) FitClock();
}

void QtStatusBar::FitClock() {
  if (bar_ == nullptr || clockWidths_.empty()) return;
  // The widest the pattern writes: every month (for the month names, and with them
  // weekdays), day 28, before and after noon.
  const TFormatSettings& settings = widgetset_->FormatSettings();
  const Panel panels[] = {Panel::Date, Panel::Time};
  for (int k = 0; k < 2; ++k) {
    TPanelOptions& options = Options(panels[k]);
    // A width the program set stays.
    if (options.GetWidth() != clockWidths_[k]) continue;
    const QFontMetrics metrics(QtFont(*options.GetFont()));
    int text = 0;
    for (int month = 1; month <= 12; ++month) {
      for (int hour : {10, 22}) {
        const TDateTime sample =
            ComposeDateTime(EncodeDate(2000, month, 28), EncodeTime(hour, 58, 58, 0));
        const std::string shown = FormatDateTime(options.GetDisplay().view(), sample, settings);
        text = std::max(text, metrics.horizontalAdvance(ToQString(shown)));
      }
    }
    // The bevels and borders on both sides, and a little room beside the text.
    const TPanel& panel = *options.Panel;
    const int frame = (panel.GetBorderStyle() == bsSingle ? 1 : 0) + panel.GetBorderWidth() +
                      (panel.GetBevelOuter() != bvNone ? panel.GetBevelWidth() : 0) +
                      (panel.GetBevelInner() != bvNone ? panel.GetBevelWidth() : 0);
    const int width = std::clamp(text + 2 * (frame + kClockMargin), 0, 32767);
    options.SetWidth(width);
    clockWidths_[k] = width;
  }
}

bool QtStatusBar::isPanelVisible(Panel panel) const {
  return Options(panel).GetVisible();
}

void QtStatusBar::setPanelVisible(Panel panel, bool visible) {
  Options(panel).SetVisible(visible);
}

int QtStatusBar::panelWidth(Panel panel) const {
  return Options(panel).GetWidth();
}

void QtStatusBar::setPanelWidth(Panel panel, int width) {
  // The clock's panels no longer fit themselves to their patterns.
  if (panel == Panel::Date) clockWidths_[0] = -1;
  if (panel == Panel::Time) clockWidths_[1] = -1;
  Options(panel).SetWidth(std::clamp(width, 0, 32767));
}

Qt::Alignment QtStatusBar::panelAlignment(Panel panel) const {
  const Qt::Alignment given = alignments_[Index(panel)];
  const TAlignment shown = Options(panel).GetAlignment();
  // The model's alignment, when it was changed there since.
  return ToTAlignment(given, layoutDirection()) == shown ? given : ToQtAlignment(shown);
}

void QtStatusBar::setPanelAlignment(Panel panel, Qt::Alignment alignment) {
  alignments_[Index(panel)] = alignment;
  Options(panel).SetAlignment(ToTAlignment(alignment, layoutDirection()));
}

QColor QtStatusBar::panelColor(Panel panel) const {
  return ToQColor(Options(panel).GetColor());
}

void QtStatusBar::setPanelColor(Panel panel, const QColor& color) {
  TPanel& shown = *Options(panel).Panel;
  if (!color.isValid()) {
    shown.SetParentColor(true);
    return;
  }
  shown.SetColor(FromQColor(color));
  shown.SetParentColor(false);  // also when the colour is the palette's of the moment
}

QFont QtStatusBar::panelFont(Panel panel) const {
  return QtFont(*Options(panel).GetFont());
}

void QtStatusBar::setPanelFont(Panel panel, const QFont& font) {
  TPanelOptions& options = Options(panel);
  TFont own = FromQFont(font);
  own.SetColor(options.GetFont()->GetColor());
  options.SetFont(&own);
  FitClock();
}

QString QtStatusBar::panelToolTip(Panel panel) const {
  const TPanelOptions& options = Options(panel);
  return options.GetShowHint() ? ToQString(options.GetHint().view()) : QString();
}

void QtStatusBar::setPanelToolTip(Panel panel, const QString& toolTip) {
  TPanelOptions& options = Options(panel);
  options.SetHint(ToStdString(toolTip));
  options.SetShowHint(!toolTip.isEmpty());
}

QtStatusBar::LockKeys QtStatusBar::indicators() const {
  LockKeys keys;
  keys.setFlag(CapsLock, isPanelVisible(Panel::Caps));
  keys.setFlag(NumLock, isPanelVisible(Panel::Num));
  keys.setFlag(InsertKey, isPanelVisible(Panel::Insert));
  keys.setFlag(ScrollLock, isPanelVisible(Panel::Scroll));
  return keys;
}

void QtStatusBar::setIndicators(LockKeys keys) {
  setPanelVisible(Panel::Caps, keys.testFlag(CapsLock));
  setPanelVisible(Panel::Num, keys.testFlag(NumLock));
  setPanelVisible(Panel::Insert, keys.testFlag(InsertKey));
  setPanelVisible(Panel::Scroll, keys.testFlag(ScrollLock));
}

void QtStatusBar::KeysUpdated(unsigned on) {
  const LockKeys keys = LockKeys::fromInt(static_cast<int>(on));
  if (keys == lockKeys_) return;
  lockKeys_ = keys;
  Q_EMIT lockKeysChanged(keys);
}

void QtStatusBar::ReadWidgets(QList<QWidget*>& widgets, int& firstPermanent) const {
  firstPermanent = 0;
  if (layout() != nullptr) CollectWidgets(*layout(), widgets, firstPermanent);
}

int QtStatusBar::WidgetRoom() const {
  QList<QWidget*> widgets;
  int firstPermanent;
  ReadWidgets(widgets, firstPermanent);
  int room = 0;
  for (const QWidget* widget : widgets)
    if (!widget->isHidden()) room += WidgetWidth(*widget) + 2 * kWidgetGap;
  return room;
}

int QtStatusBar::GripRoom() const {
  return grip_ != nullptr && !grip_->isHidden() ? grip_->sizeHint().width() : 0;
}

void QtStatusBar::AlignBar(TRect& rect) {
  // QStatusBar makes its size grip anew whenever it is switched on again.
  if (QWidget* grip = findChild<QSizeGrip*>(QString(), Qt::FindDirectChildrenOnly); grip != grip_) {
    grip_ = grip;
    if (grip != nullptr) grip->installEventFilter(this);
  }
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  // Takes width pixels off the far end of rect (the right, or the left when mirrored)
  // and returns where they were.
  // (As in the model's own layout, a bar too narrow for its panels lets them run past
  // its edge.)
  auto takeFarEnd = [&](int width) {
    if (mirrored) {
      rect.Left += width;
      return TRect{rect.Left - width, rect.Top, rect.Left, rect.Bottom};
    }
    rect.Right -= width;
    return TRect{rect.Right, rect.Top, rect.Right + width, rect.Bottom};
  };
  const int grip = GripRoom();
  takeFarEnd(grip);
  if (grip > 0) {
    const QSize size = grip_->sizeHint();
    gripArea_ = QRect(mirrored ? 0 : width() - size.width(), bar_->GetHeight() - size.height(),
                      size.width(), size.height());
  }
  // The model's aligned layout, with the sides swapped when mirrored, and the widgets'
  // room between the panels at the sides and the one that takes the rest.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    if (align == alClient) {
      const TRect room = takeFarEnd(WidgetRoom());
      widgetArea_ = QRect(room.Left, room.Top, room.Width(), room.Height());
    }
    for (int i = 0; i < bar_->ControlCount(); ++i) {
      TControl* c = bar_->Controls(i);
      if (c->GetAlign() == align && c->GetVisible()) TWinControl::PlaceAligned(*c, rect, mirrored);
    }
  }
  PlaceWidgets();
}

void QtStatusBar::PlaceWidgets() {
  QList<QWidget*> widgets;
  int firstPermanent;
  ReadWidgets(widgets, firstPermanent);
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  // From the status panel's side outward: the temporary widgets, then the permanent.
  int x = mirrored ? widgetArea_.right() + 1 : widgetArea_.left();
  for (QWidget* widget : widgets) {
    if (widget->isHidden()) continue;
    const int w = WidgetWidth(*widget);
    const int left = mirrored ? x - kWidgetGap - w : x + kWidgetGap;
    const QRect place(left, widgetArea_.top(), w, widgetArea_.height());
    if (widget->geometry() != place) widget->setGeometry(place);
    widget->raise();
    x += (mirrored ? -1 : 1) * (w + 2 * kWidgetGap);
  }
  if (GripRoom() > 0) {
    if (grip_->geometry() != gripArea_) grip_->setGeometry(gripArea_);
    grip_->raise();
  }
}

QSize QtStatusBar::minimumSizeHint() const {
  if (bar_ == nullptr) return QStatusBar::minimumSizeHint();
  int panels = 0;
  for (int i = 0; i < bar_->ControlCount(); ++i) {
    const TControl* panel = bar_->Controls(i);
    if (panel->GetVisible() && panel->GetAlign() != alClient) panels += panel->GetWidth();
  }
  // Around the panels: the bar's frame, then its border width and bevels, on each side.
  const int frame = bar_->GetWidth() - bar_->ClientWidth();
  const int inset = bar_->GetBorderWidth() +
                    (bar_->GetBevelOuter() != bvNone ? bar_->GetBevelWidth() : 0) +
                    (bar_->GetBevelInner() != bvNone ? bar_->GetBevelWidth() : 0);
  return {panels + WidgetRoom() + GripRoom() + frame + 2 * inset, bar_->GetHeight()};
}

QSize QtStatusBar::sizeHint() const {
  if (bar_ == nullptr) return QStatusBar::sizeHint();
  const QSize minimum = minimumSizeHint();
  return {minimum.width() + 100, minimum.height()};
}

void QtStatusBar::BarChanged() {
  const QSize minimum = minimumSizeHint();
  if (minimum == minimumSize_) return;
  minimumSize_ = minimum;
  updateGeometry();
}

bool QtStatusBar::event(QEvent* event) {
  const bool handled = QStatusBar::event(event);
  switch (event->type()) {
    case QEvent::LayoutRequest:
      // QStatusBar's layout has just placed its widgets where it would: a widget came,
      // went, showed or hid. The bar makes room for them and puts them beside the panels.
      bar_->Realign();
      PlaceWidgets();
      BarChanged();
      break;
    case QEvent::FontChange:
    case QEvent::PaletteChange:
      // A new font or palette of the widget's own, the application's or a style sheet's.
      FollowWidget();
      break;
    case QEvent::LayoutDirectionChange:
      for (int i = 0; i < kPanelCount; ++i)
        Options(PanelAt(i)).SetAlignment(ToTAlignment(alignments_[i], layoutDirection()));
      bar_->Realign();
      break;
    default:
      break;
  }
  return handled;
}

bool QtStatusBar::eventFilter(QObject* watched, QEvent* event) {
  const bool filtered = QStatusBar::eventFilter(watched, event);
  if (watched == grip_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    bar_->Realign();
    BarChanged();
  }
  return filtered;
}

void QtStatusBar::paintEvent(QPaintEvent*) {
  // The bar's window covers the widget and paints every pixel of it; QStatusBar's own
  // message and frames are not drawn.
}

void QtStatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  // Qt gives the width; the bar keeps its height and lays its panels out. Qt's layout
  // has just put the widgets where it would, so they go back beside the panels.
  bar_->SetBounds(0, 0, event->size().width(), bar_->GetHeight());
  PlaceWidgets();
}

void QtStatusBar::FollowWidget() {
  auto& bar = static_cast<THostedBar&>(*bar_);
  const QPalette& colors = palette();
  const TColor text = FromQColor(colors.color(QPalette::Active, foregroundRole()));
  // A panel with a font of its own keeps following the palette's text colour, unless it
  // was given a colour of its own.
  for (int i = 0; i < kPanelCount; ++i) {
    const TPanelOptions& options = Options(PanelAt(i));
    if (!options.Panel->GetParentFont() && options.GetFont()->GetColor() == textColor_)
      options.GetFont()->SetColor(text);
  }
  textColor_ = text;
  bar.SetColor(FromQBrush(colors.brush(QPalette::Active, backgroundRole())));
  TFont shown = FromQFont(font());
  shown.SetColor(text);
  bar.SetFont(&shown);
  bar.SetHeight(std::max(kDefaultHeight, fontMetrics().height() + kHeightAroundText));
  FitClock();
}

void QtStatusBar::MessageChanged(const QString& message) {
  TPanelOptions& status = *bar_->StatPanel;
  const QString shown = ToQString(status.GetCaption().view());
  if (!message.isEmpty()) {
    // The program's latest text: what it wrote while the last message showed, or what
    // showed before the first.
    if (!showingMessage_ || shown != messageText_) programText_ = shown;
    showingMessage_ = true;
    status.SetCaption(ToStdString(message));
    messageText_ = ToQString(status.GetCaption().view());
    return;
  }
  if (!showingMessage_) return;
  showingMessage_ = false;
  // A text the program wrote into the panel while the message showed stays.
  if (shown == messageText_) status.SetCaption(ToStdString(programText_));
}

}  // namespace Lumo
