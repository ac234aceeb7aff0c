#include <lumo/qt/QtStatusBar.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMargins>
#include <QResizeEvent>
#include <QSizeGrip>
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "core/QtAlignment.h"
#include "core/QtCanvas.h"
#include "core/QtColor.h"
#include "core/QtDateTimeFormat.h"
#include "core/QtText.h"
#include "host/EnumeratorNames.h"
#include "host/QtStatusBar_p.h"
#include "peers/QtHostedPeer.h"

namespace Lumo {

namespace {

using Panel = QtStatusBar::Panel;

constexpr std::size_t kRoleCount = std::size(kPanelRoles);

// Panel names the bar's roles one for one, in the order of kPanelRoles, so that a Panel's
// value is its role's row.
constexpr bool PanelsAreTheRoles() {
  constexpr auto names = EnumeratorNames::NamesOfFirst<Panel, kRoleCount + 8>();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] != (i < kRoleCount ? kPanelRoles[i].Name : std::string_view())) return false;
  return true;
}
static_assert(PanelsAreTheRoles(), "QtStatusBar::Panel names the rows of kPanelRoles, in order");

// Every lock key has its flag in LockKeys, its Bit, named after the role that shows it:
// CapsLock for the role Caps.
constexpr auto kLockKeyBits = [] {
  std::array<unsigned, kLockKeys.size()> bits{};
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = kLockKeys[i].Bit;
  return bits;
}();
constexpr bool FlagsAreTheLockKeys() {
  constexpr auto names = EnumeratorNames::NamesOf<QtStatusBar::LockKey, kLockKeyBits>();
  for (std::string_view name : names)
    if (name.empty()) return false;
  for (const TPanelRole& role : kPanelRoles)
    if (role.Key && !names[static_cast<std::size_t>(*role.Key)].starts_with(role.Name))
      return false;
  return true;
}
static_assert(FlagsAreTheLockKeys(), "QtStatusBar::LockKey has one flag per lock key, its Bit");

// The bar's height at the default font, and what it adds to a line of text.
constexpr int kDefaultHeight = 27;
constexpr int kHeightAroundText = 12;
// Pixels on either side of a widget beside the panels.
constexpr int kWidgetGap = 2;
// The model's largest width and height.
constexpr int kLargest = 32767;

std::size_t Index(Panel panel) {
  return static_cast<std::size_t>(panel);
}

Panel PanelAt(std::size_t index) {
  return static_cast<Panel>(index);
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

QString TranslatedText(std::string_view text) {
  return QCoreApplication::translate("Lumo::QtStatusBar", std::string(text).c_str());
}

// The signal that reports a new Display of panel's, a property's value; none for the
// status panel.
using TDisplaySignal = void (QtStatusBar::*)(const QString&);
TDisplaySignal DisplaySignal(Panel panel) {
  switch (panel) {
    case Panel::Status:
      return nullptr;
    case Panel::Scroll:
      return &QtStatusBar::scrollLockTextChanged;
    case Panel::Insert:
      return &QtStatusBar::insertTextChanged;
    case Panel::Caps:
      return &QtStatusBar::capsLockTextChanged;
    case Panel::Num:
      return &QtStatusBar::numLockTextChanged;
    case Panel::Date:
      return &QtStatusBar::datePatternChanged;
    case Panel::Time:
      return &QtStatusBar::timePatternChanged;
  }
  return nullptr;
}

// The room QStatusBar leaves around each of its items, where it draws the item's frame.
constexpr QMargins kItemFrame(2, 1, 2, 1);

// The alignment that shows alignment's side on the other side.
TAlignment Mirrored(TAlignment alignment) {
  switch (alignment) {
    case taLeftJustify:
      return taRightJustify;
    case taRightJustify:
      return taLeftJustify;
    case taCenter:
      return taCenter;
  }
  return alignment;
}

}  // namespace

// The bar, telling its widget when what the size hints depend on changes, laid out by
// it, and reporting its key ticks to it. (While the bar is destroyed its panels leave it
// as a TLumoStatusBar, which tells nobody.)
class QtStatusBarPrivate::THostedBar final : public TLumoStatusBar {
 public:
  explicit THostedBar(QtStatusBarPrivate& host) : TLumoStatusBar(nullptr), host_(host) {}

  // The bar's own colour and font, which the panels follow.
  using TControl::SetColor;
  using TControl::SetFont;
  using TLumoStatusBar::ShowClock;
  const TFont& OwnFont() const { return *TControl::GetFont(); }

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
  void Paint(TCanvas& canvas) override {
    TLumoStatusBar::Paint(canvas);
    host_.FrameWidgets(canvas);
  }

 private:
  QtStatusBarPrivate& host_;
};

QtStatusBarPrivate::QtStatusBarPrivate(QtStatusBar& q)
    : q_(q), widgetset_(TQtWidgetset::Shared()), absolute_(kRoleCount, false) {}

QtStatusBarPrivate::~QtStatusBarPrivate() {
  if (bar_ == nullptr) return;
  TQtHostedPeer::SetHost(*bar_, nullptr);
  bar_.reset();
}

void QtStatusBarPrivate::Init() {
  bar_ = std::make_unique<THostedBar>(*this);
  TQtHostedPeer::SetHost(*bar_, &q_);
  mirrored_ = q_.layoutDirection() == Qt::RightToLeft;
  for (std::size_t i = 0; i < kRoleCount; ++i) {
    const Panel panel = PanelAt(i);
    TPanel& shown = *Options(panel).Panel;
    // The panels take the bar's face colour and font, which come from the widget's, and
    // the frame of the widget's style.
    shown.SetParentColor(true);
    shown.SetStyledFrame(true);
    shown.SetOnClick([this, panel] { Q_EMIT q_.panelClicked(panel); });
    shown.SetOnDblClick([this, panel] { Q_EMIT q_.panelDoubleClicked(panel); });
    if (const std::optional<TLockKey> key = kPanelRoles[i].Key) {
      q_.setPanelDisplay(panel, TranslatedText(kPanelRoles[i].Text));
      shown.SetAccessibleName(
          ToStdString(TranslatedText(std::string(LockKeyInfo(*key).Name) + " off")));
      // An indicator as wide as its text, as a QLabel would be.
      Options(panel).SetAutoWidth(true);
    }
  }
  FollowWidget();

  // A Qt status bar's messages read from the leading edge; the other panels are centred.
  SetPanelAlignment(Panel::Status, Qt::AlignLeading | Qt::AlignVCenter);
  // and a long one ends in an ellipsis, whole in the tool tip, as in a QStatusBar.
  Options(Panel::Status).SetElideCaption(true);
  // The clock as the program's locale writes it, in panels as wide as it needs: in Qt's
  // format language, which writes the locale's own digits, over the same formats in the
  // library's pattern language, which show when the formats are cleared.
  const TFormatSettings& settings = widgetset_->FormatSettings();
  q_.setDatePattern(ToQString(settings.ShortDateFormat));
  q_.setTimePattern(ToQString(settings.ShortTimeFormat));
  SetClockFormat(Panel::Date, LocaleShortDateFormat());
  SetClockFormat(Panel::Time, LocaleShortTimeFormat());
  Options(Panel::Date).SetAutoWidth(true);
  Options(Panel::Time).SetAutoWidth(true);
  // The date and the time show from the start, not from the clock's first tick.
  Hosted().ShowClock();

  bar_->SetBounds(0, 0, std::min(q_.width(), kLargest), bar_->GetHeight());
  bar_->HandleNeeded();
  minimumSize_ = q_.minimumSizeHint();
  NotifyChanges();  // what the signals report from now on; nobody listens yet
}

QtStatusBarPrivate::THostedBar& QtStatusBarPrivate::Hosted() const {
  return static_cast<THostedBar&>(*bar_);
}

TPanelOptions& QtStatusBarPrivate::Options(Panel panel) const {
  return *(bar_.get()->*kPanelRoles[Index(panel)].Options);
}

QString QtStatusBarPrivate::PanelText(Panel panel) const {
  const QString shown = ToQString(Options(panel).GetCaption().view());
  if (panel == Panel::Status && showingMessage_ && shown == messageText_) return programText_;
  return shown;
}

void QtStatusBarPrivate::SetPanelText(Panel panel, const QString& text) {
  if (panel == Panel::Status && showingMessage_) {
    programText_ = text;
    return;
  }
  Options(panel).SetCaption(ToStdString(text));
}

QString QtStatusBarPrivate::ClockFormat(Panel panel) const {
  return ToQString(Options(panel).GetFormat());
}

void QtStatusBarPrivate::SetClockFormat(Panel panel, const QString& format) {
  if (panel != Panel::Date && panel != Panel::Time) return;
  const QString before = ClockFormat(panel);
  TPanelOptions& options = Options(panel);
  // Also the options that the program gave the role through the model get the formatter.
  options.SetFormatter(&FormatQtDateTime);
  options.SetFormat(ToStdString(format));
  FormatWritten(panel, before);
}

void QtStatusBarPrivate::FormatWritten(Panel panel, const QString& before) {
  const QString format = ClockFormat(panel);
  if (format == before) return;
  if (panel == Panel::Date) Q_EMIT q_.dateFormatChanged(format);
  if (panel == Panel::Time) Q_EMIT q_.timeFormatChanged(format);
}

Qt::Alignment QtStatusBarPrivate::PanelAlignment(Panel panel) const {
  const TAlignment shown = Options(panel).GetAlignment();
  if (shown == taCenter) return Qt::AlignCenter;
  if (absolute_[Index(panel)]) return ToQtAlignment(shown);
  // The side as the model shows it, read in the direction it was written for.
  const bool leading = (shown == taLeftJustify) != mirrored_;
  return (leading ? Qt::AlignLeading : Qt::AlignTrailing) | Qt::AlignVCenter;
}

void QtStatusBarPrivate::SetPanelAlignment(Panel panel, Qt::Alignment alignment) {
  absolute_[Index(panel)] = alignment.testFlag(Qt::AlignAbsolute);
  Options(panel).SetAlignment(
      ToTAlignment(alignment, mirrored_ ? Qt::RightToLeft : Qt::LeftToRight));
}

void QtStatusBarPrivate::FollowDirection() {
  const bool mirrored = q_.layoutDirection() == Qt::RightToLeft;
  if (mirrored == mirrored_) return;
  mirrored_ = mirrored;
  for (std::size_t i = 0; i < kRoleCount; ++i) {
    if (absolute_[i]) continue;
    TPanelOptions& options = Options(PanelAt(i));
    options.SetAlignment(Mirrored(options.GetAlignment()));
  }
  bar_->Realign();
}

void QtStatusBarPrivate::KeysUpdated(unsigned on) {
  // What the program changed through the model since the last tick is signalled now.
  const QPointer<QtStatusBar> alive(&q_);
  NotifyChanges();
  if (alive == nullptr) return;
  const QtStatusBar::LockKeys keys = QtStatusBar::LockKeys::fromInt(static_cast<int>(on));
  if (keys == lockKeys_) return;
  lockKeys_ = keys;
  Q_EMIT q_.lockKeysChanged(keys);
}

void QtStatusBarPrivate::NotifyChanges() {
  // A receiver may destroy the widget, or change a property again, which signals anew.
  const QPointer<QtStatusBar> alive(&q_);
  for (std::size_t i = 0; i < kRoleCount && alive != nullptr; ++i) {
    const TDisplaySignal changed = DisplaySignal(PanelAt(i));
    const ShortString& display = Options(PanelAt(i)).GetDisplay();
    if (changed == nullptr || display == reportedDisplays_[i]) continue;
    reportedDisplays_[i] = display;
    Q_EMIT(q_.*changed)(ToQString(display.view()));
  }
  if (alive == nullptr) return;
  if (const QtStatusBar::LockKeys shown = q_.indicators(); shown != reportedIndicators_) {
    reportedIndicators_ = shown;
    Q_EMIT q_.indicatorsChanged(shown);
  }
  if (alive == nullptr) return;
  if (const QString text = PanelText(Panel::Status); text != reportedStatus_) {
    reportedStatus_ = text;
    Q_EMIT q_.statusTextChanged(text);
  }
}

void QtStatusBarPrivate::Restyle() {
  bar_->Invalidate();
  for (std::size_t i = 0; i < kRoleCount; ++i) Options(PanelAt(i)).Panel->Invalidate();
}

void QtStatusBarPrivate::FrameWidgets(TCanvas& canvas) const {
  // The bar's window stands at the widget's top left: their coordinates are the same.
  for (const QRect& frame : widgetFrames_)
    canvas.StatusItemFrame({frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1});
}

void QtStatusBarPrivate::ReadWidgets(QList<QWidget*>& widgets, int& firstPermanent) const {
  firstPermanent = 0;
  if (q_.layout() != nullptr) CollectWidgets(*q_.layout(), widgets, firstPermanent);
}

int QtStatusBarPrivate::WidgetRoom() const {
  QList<QWidget*> widgets;
  int firstPermanent;
  ReadWidgets(widgets, firstPermanent);
  int room = 0;
  for (const QWidget* widget : widgets)
    if (!widget->isHidden()) room += WidgetWidth(*widget) + 2 * kWidgetGap;
  return room;
}

int QtStatusBarPrivate::GripRoom() const {
  return grip_ != nullptr && !grip_->isHidden() ? grip_->sizeHint().width() : 0;
}

void QtStatusBarPrivate::AlignBar(TRect& rect) {
  // QStatusBar makes its size grip anew whenever it is switched on again.
  if (QWidget* grip = q_.findChild<QSizeGrip*>(QString(), Qt::FindDirectChildrenOnly);
      grip != grip_) {
    grip_ = grip;
    if (grip != nullptr) grip->installEventFilter(&q_);
  }
  const bool mirrored = q_.layoutDirection() == Qt::RightToLeft;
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
    gripArea_ = QRect(mirrored ? 0 : q_.width() - size.width(), bar_->GetHeight() - size.height(),
                      size.width(), size.height());
  }
  // The model's aligned layout, with the sides swapped when mirrored, and the widgets'
  // room between the panels at the sides and the one that takes the rest.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    if (align == alClient) {
      // In the widget's coordinates, which start outside the frame a bar may have.
      const TPoint origin = bar_->ClientOrigin();
      const TRect room = takeFarEnd(WidgetRoom()).Offset(origin.X, origin.Y);
      widgetArea_ = QRect(room.Left, room.Top, room.Width(), room.Height());
    }
    for (int i = 0; i < bar_->ControlCount(); ++i) {
      TControl* c = bar_->Controls(i);
      if (c->GetAlign() == align && c->GetVisible()) TWinControl::PlaceAligned(*c, rect, mirrored);
    }
  }
  PlaceWidgets();
}

void QtStatusBarPrivate::PlaceWidgets() {
  QList<QWidget*> widgets;
  int firstPermanent;
  ReadWidgets(widgets, firstPermanent);
  const bool mirrored = q_.layoutDirection() == Qt::RightToLeft;
  QList<QRect> frames;
  // From the status panel's side outward: the temporary widgets, then the permanent.
  int x = mirrored ? widgetArea_.right() + 1 : widgetArea_.left();
  for (QWidget* widget : widgets) {
    if (widget->isHidden()) continue;
    const int w = WidgetWidth(*widget);
    const int left = mirrored ? x - kWidgetGap - w : x + kWidgetGap;
    const QRect place(left, widgetArea_.top(), w, widgetArea_.height());
    if (widget->geometry() != place) widget->setGeometry(place);
    frames.append(place.marginsAdded(kItemFrame));
    widget->raise();
    x += (mirrored ? -1 : 1) * (w + 2 * kWidgetGap);
  }
  if (GripRoom() > 0) {
    if (grip_->geometry() != gripArea_) grip_->setGeometry(gripArea_);
    grip_->raise();
  }
  // The bar paints the widgets' frames.
  if (frames != widgetFrames_) {
    widgetFrames_ = frames;
    bar_->Invalidate();
  }
}

void QtStatusBarPrivate::BarChanged() {
  const QSize minimum = q_.minimumSizeHint();
  if (minimum == minimumSize_) return;
  minimumSize_ = minimum;
  q_.updateGeometry();
}

void QtStatusBarPrivate::FollowWidget() {
  THostedBar& bar = Hosted();
  const QPalette& colors = q_.palette();
  const TColor text = FromQColor(colors.color(QPalette::Active, q_.foregroundRole()));
  // A panel with a font of its own keeps following the palette's text colour (which the
  // bar's own font has from the last time), unless it was given a colour of its own.
  const TColor followed = bar.OwnFont().GetColor();
  for (std::size_t i = 0; i < kRoleCount; ++i) {
    const TPanelOptions& options = Options(PanelAt(i));
    if (!options.Panel->GetParentFont() && options.GetFont()->GetColor() == followed)
      options.GetFont()->SetColor(text);
  }
  bar.SetColor(FromQBrush(colors.brush(QPalette::Active, q_.backgroundRole())));
  TFont shown = FromQFont(q_.font());
  shown.SetColor(text);
  bar.SetFont(&shown);
  bar.SetHeight(
      std::clamp(q_.fontMetrics().height() + kHeightAroundText, kDefaultHeight, kLargest));
  // The panels that follow the widget's font have a new one: those that fit their width
  // to their text do so now.
  for (std::size_t i = 0; i < kRoleCount; ++i) Options(PanelAt(i)).FitWidth();
}

void QtStatusBarPrivate::MessageChanged(const QString& message) {
  TPanelOptions& status = Options(Panel::Status);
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

// ---- The widget

QtStatusBar::QtStatusBar(QWidget* parent)
    : QStatusBar(parent), d_(std::make_unique<QtStatusBarPrivate>(*this)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  d_->Init();
  connect(this, &QStatusBar::messageChanged, this,
          [this](const QString& message) { d_->Guarded([&] { d_->MessageChanged(message); }); });
}

QtStatusBar::~QtStatusBar() = default;

TLumoStatusBar& QtStatusBar::Bar() const {
  return d_->Bar();
}

TQtWidgetset& QtStatusBar::Widgetset() const {
  return d_->Widgetset();
}

QString QtStatusBar::panelText(Panel panel) const {
  return d_->PanelText(panel);
}

void QtStatusBar::setPanelText(Panel panel, const QString& text) {
  d_->SetPanelText(panel, text);
  d_->NotifyChanges();
}

QString QtStatusBar::panelDisplay(Panel panel) const {
  return panel == Panel::Status ? QString() : ToQString(d_->Options(panel).GetDisplay().view());
}

void QtStatusBar::setPanelDisplay(Panel panel, const QString& display) {
  if (panel == Panel::Status) return;
  // A clock's pattern takes the place of its format.
  const QString format = d_->ClockFormat(panel);
  d_->Options(panel).SetDisplay(ToStdString(display));
  d_->FormatWritten(panel, format);
  d_->NotifyChanges();
}

QString QtStatusBar::dateFormat() const {
  return d_->ClockFormat(Panel::Date);
}

void QtStatusBar::setDateFormat(const QString& format) {
  d_->SetClockFormat(Panel::Date, format);
}

QString QtStatusBar::timeFormat() const {
  return d_->ClockFormat(Panel::Time);
}

void QtStatusBar::setTimeFormat(const QString& format) {
  d_->SetClockFormat(Panel::Time, format);
}

bool QtStatusBar::isPanelVisible(Panel panel) const {
  return d_->Options(panel).GetVisible();
}

void QtStatusBar::setPanelVisible(Panel panel, bool visible) {
  d_->Options(panel).SetVisible(visible);
  d_->NotifyChanges();
}

int QtStatusBar::panelWidth(Panel panel) const {
  return d_->Options(panel).GetWidth();
}

void QtStatusBar::setPanelWidth(Panel panel, int width) {
  d_->Options(panel).SetWidth(std::clamp(width, 0, kLargest));
}

Qt::Alignment QtStatusBar::panelAlignment(Panel panel) const {
  return d_->PanelAlignment(panel);
}

void QtStatusBar::setPanelAlignment(Panel panel, Qt::Alignment alignment) {
  d_->SetPanelAlignment(panel, alignment);
}

QColor QtStatusBar::panelColor(Panel panel) const {
  return ToQColor(d_->Options(panel).GetColor());
}

void QtStatusBar::setPanelColor(Panel panel, const QColor& color) {
  TPanel& shown = *d_->Options(panel).Panel;
  if (!color.isValid()) {
    shown.SetParentColor(true);
    return;
  }
  shown.SetColor(FromQColor(color));
  shown.SetParentColor(false);  // also when the colour is the palette's of the moment
}

QFont QtStatusBar::panelFont(Panel panel) const {
  return QtFont(*d_->Options(panel).GetFont());
}

void QtStatusBar::setPanelFont(Panel panel, const QFont& font) {
  TPanelOptions& options = d_->Options(panel);
  TFont own = FromQFont(font);
  own.SetColor(options.GetFont()->GetColor());
  options.SetFont(&own);
}

QString QtStatusBar::panelToolTip(Panel panel) const {
  const TPanelOptions& options = d_->Options(panel);
  return options.GetShowHint() ? ToQString(options.GetHint().view()) : QString();
}

void QtStatusBar::setPanelToolTip(Panel panel, const QString& toolTip) {
  TPanelOptions& options = d_->Options(panel);
  options.SetHint(ToStdString(toolTip));
  options.SetShowHint(!toolTip.isEmpty());
}

QtStatusBar::LockKeys QtStatusBar::lockKeys() const {
  return d_->LockKeys();
}

QtStatusBar::LockKeys QtStatusBar::indicators() const {
  LockKeys keys;
  for (std::size_t i = 0; i < kRoleCount; ++i)
    if (const TPanelRole& role = kPanelRoles[i]; role.Key)
      keys.setFlag(static_cast<LockKey>(LockKeyInfo(*role.Key).Bit), isPanelVisible(PanelAt(i)));
  return keys;
}

void QtStatusBar::setIndicators(LockKeys keys) {
  for (std::size_t i = 0; i < kRoleCount; ++i)
    if (const TPanelRole& role = kPanelRoles[i]; role.Key)
      d_->Options(PanelAt(i))
          .SetVisible(keys.testFlag(static_cast<LockKey>(LockKeyInfo(*role.Key).Bit)));
  d_->NotifyChanges();  // once, for all of them
}

QSize QtStatusBar::minimumSizeHint() const {
  if (d_ == nullptr || !d_->HasBar()) return QStatusBar::minimumSizeHint();
  const TLumoStatusBar& bar = d_->Bar();
  int panels = 0;
  for (int i = 0; i < bar.ControlCount(); ++i) {
    const TControl* panel = bar.Controls(i);
    if (panel->GetVisible() && panel->GetAlign() != alClient) panels += panel->GetWidth();
  }
  // Around the panels: the bar's frame, then its border width and bevels, on each side.
  const int frame = bar.GetWidth() - bar.ClientWidth();
  const int inset = bar.GetBorderWidth() +
                    (bar.GetBevelOuter() != bvNone ? bar.GetBevelWidth() : 0) +
                    (bar.GetBevelInner() != bvNone ? bar.GetBevelWidth() : 0);
  return {panels + d_->WidgetRoom() + d_->GripRoom() + frame + 2 * inset, bar.GetHeight()};
}

QSize QtStatusBar::sizeHint() const {
  if (d_ == nullptr || !d_->HasBar()) return QStatusBar::sizeHint();
  const QSize minimum = minimumSizeHint();
  return {minimum.width() + 100, minimum.height()};
}

bool QtStatusBar::event(QEvent* event) {
  const bool handled = QStatusBar::event(event);
  if (d_ == nullptr || !d_->HasBar()) return handled;
  d_->Guarded([&] {
    switch (event->type()) {
      case QEvent::LayoutRequest:
        // QStatusBar's layout has just placed its widgets where it would: a widget came,
        // went, showed or hid. The bar makes room for them and puts them beside the panels.
        d_->Bar().Realign();
        d_->PlaceWidgets();
        d_->BarChanged();
        break;
      case QEvent::FontChange:
      case QEvent::PaletteChange:
        // A new font or palette of the widget's own, the application's or a style sheet's.
        d_->FollowWidget();
        break;
      case QEvent::StyleChange:
        d_->Restyle();
        break;
      case QEvent::LayoutDirectionChange:
        d_->FollowDirection();
        break;
      default:
        break;
    }
  });
  return handled;
}

bool QtStatusBar::eventFilter(QObject* watched, QEvent* event) {
  const bool filtered = QStatusBar::eventFilter(watched, event);
  if (d_ != nullptr && watched == d_->Grip() &&
      (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    d_->Guarded([&] {
      d_->Bar().Realign();
      d_->BarChanged();
    });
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
  d_->Guarded([&] {
    d_->Bar().SetBounds(0, 0, std::min(event->size().width(), kLargest), d_->Bar().GetHeight());
    d_->PlaceWidgets();
  });
}

}  // namespace Lumo
