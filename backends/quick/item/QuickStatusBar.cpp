#include "item/QuickStatusBar.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMetaType>
#include <QPalette>
#include <QQmlEngine>
#include <QQuickWindow>
#include <algorithm>
#include <iterator>

#include <lumo/Status.h>
#include "QuickWidgetset.h"
#include "core/QtAlignment.h"
#include "core/QtCanvas.h"
#include "core/QtColor.h"
#include "core/QtDateTimeFormat.h"
#include "core/QtText.h"
#include "item/QuickToolTip.h"

namespace Lumo {

namespace {

constexpr int kRoleCount = static_cast<int>(std::size(kPanelRoles));
static_assert(QuickStatusBar::Time + 1 == kRoleCount,
              "LumoStatusBar's Panel names the rows of kPanelRoles, in order");

// The bar's height at the default font, and what it adds to a line of text, as on the Qt
// Widgets face.
constexpr int kDefaultHeight = 27;
constexpr int kHeightAroundText = 12;

bool IsPanel(int panel) {
  return panel >= 0 && panel < kRoleCount;
}

// The alignment that shows alignment's side on the other side.
TAlignment Mirrored(TAlignment alignment) {
  if (alignment == taLeftJustify) return taRightJustify;
  if (alignment == taRightJustify) return taLeftJustify;
  return alignment;
}

QString TranslatedText(std::string_view text) {
  return QCoreApplication::translate("Lumo::QtStatusBar", std::string(text).c_str());
}

// The attached object of Qt Quick's class named className ("QQuickLayoutMirroringAttached")
// for item, found through its meta-object, since the class is Qt Quick's own; null when Qt
// Quick has not registered it.
QObject* AttachedOf(QQuickItem& item, const char* className) {
  const QMetaObject* meta = QMetaType::fromName(QByteArray(className) + '*').metaObject();
  if (meta == nullptr) return nullptr;
  const auto attach = qmlAttachedPropertiesFunction(&item, meta);
  return attach != nullptr ? qmlAttachedPropertiesObject(&item, attach, true) : nullptr;
}

// The colours of the palette of source, a control or a window (Qt Quick Controls' palette,
// light or dark); false when it has none.
bool PaletteColors(const QObject& source, QColor& window, QColor& text) {
  const auto* palette = source.property("palette").value<QObject*>();
  if (palette == nullptr) return false;
  window = palette->property("window").value<QColor>();
  text = palette->property("windowText").value<QColor>();
  return window.isValid() && text.isValid();
}

// Where bar takes its property (its "font" or its "palette") from: the nearest Qt Quick
// Control above it (a Pane, a ToolBar, a Popup's item), else its window when the window
// has one (an ApplicationWindow, a Window's palette); null for the application's.
QObject* LookSource(const QQuickItem& bar, const char* property) {
  for (QQuickItem* item = bar.parentItem(); item != nullptr; item = item->parentItem())
    if (item->inherits("QQuickControl")) return item;
  QQuickWindow* window = bar.window();
  return window != nullptr && window->metaObject()->indexOfProperty(property) >= 0 ? window
                                                                                   : nullptr;
}

}  // namespace

// The bar, laid out by its item (mirrored from right to left when it is), and reporting its
// key ticks to it.
class QuickStatusBar::THostedBar final : public TLumoStatusBar {
 public:
  explicit THostedBar(QuickStatusBar& host) : TLumoStatusBar(nullptr), host_(host) {}

  using TControl::SetColor;
  using TControl::SetFont;
  const TFont& OwnFont() const { return *TControl::GetFont(); }

 protected:
  void AlignControls(TRect& rect) override { host_.AlignBar(rect); }
  void KeysUpdated(unsigned on) override { host_.KeysUpdated(on); }

 private:
  QuickStatusBar& host_;
};

// ---- The panels

QuickStatusPanel::QuickStatusPanel(QuickStatusBar& bar, int panel)
    : QObject(&bar), bar_(bar), panel_(panel) {}

TPanelOptions& QuickStatusPanel::Options() const {
  return bar_.Options(panel_);
}

QString QuickStatusPanel::text() const {
  return ToQString(Options().GetCaption().view());
}

void QuickStatusPanel::setText(const QString& text) {
  // The model tells the panel's peer of a new text, which sends textChanged.
  Options().SetCaption(ToStdString(text));
}

bool QuickStatusPanel::isVisible() const {
  return Options().GetVisible();
}

void QuickStatusPanel::setVisible(bool visible) {
  Options().SetVisible(visible);
}

int QuickStatusPanel::width() const {
  return Options().GetWidth();
}

void QuickStatusPanel::setWidth(int width) {
  Options().SetWidth(std::clamp(width, 0, 32767));
}

int QuickStatusPanel::alignment() const {
  return bar_.PanelAlignment(panel_);
}

void QuickStatusPanel::setAlignment(int alignment) {
  const int before = this->alignment();
  bar_.SetPanelAlignment(panel_, alignment);
  if (this->alignment() != before) Q_EMIT alignmentChanged();
}

QColor QuickStatusPanel::color() const {
  return ToQColor(Options().GetColor());
}

void QuickStatusPanel::setColor(const QColor& color) {
  if (!color.isValid()) return resetColor();
  TPanel& shown = *Options().Panel;
  const bool changed = shown.GetParentColor() || this->color() != color;
  shown.SetColor(FromQColor(color));
  shown.SetParentColor(false);  // also when the colour is the palette's of the moment
  if (changed) Q_EMIT colorChanged();
}

void QuickStatusPanel::resetColor() {
  TPanel& shown = *Options().Panel;
  if (shown.GetParentColor()) return;
  shown.SetParentColor(true);
  Q_EMIT colorChanged();
}

QFont QuickStatusPanel::font() const {
  return QtFont(*Options().GetFont());
}

void QuickStatusPanel::setFont(const QFont& font) {
  const QFont before = this->font();
  TFont own = FromQFont(font);
  own.SetColor(Options().GetFont()->GetColor());
  Options().SetFont(&own);
  if (this->font() != before) Q_EMIT fontChanged();
}

QString QuickStatusPanel::toolTip() const {
  const TPanelOptions& options = Options();
  return options.GetShowHint() ? ToQString(options.GetHint().view()) : QString();
}

void QuickStatusPanel::setToolTip(const QString& toolTip) {
  // The model tells the panel's peer of a new tool tip, which sends toolTipChanged.
  Options().SetHint(ToStdString(toolTip));
  Options().SetShowHint(!toolTip.isEmpty());
}

// ---- The bar

QuickStatusBar::QuickStatusBar(QQuickItem* parent)
    : QQuickItem(parent), widgetset_(TQuickWidgetset::Shared()) {
  bar_ = std::make_unique<THostedBar>(*this);
  TQuickWidgetset::SetHost(*bar_, this);
  for (int i = 0; i < kRoleCount; ++i) {
    panels_[static_cast<std::size_t>(i)] = std::make_unique<QuickStatusPanel>(*this, i);
    TPanel& shown = *Options(i).Panel;
    // The panels take the bar's colour and font, which come from the window's.
    shown.SetParentColor(true);
    shown.SetOnClick([this, i] { Q_EMIT panelClicked(i); });
    shown.SetOnDblClick([this, i] { Q_EMIT panelDoubleClicked(i); });
    if (kPanelRoles[i].Key) Options(i).SetDisplay(ToStdString(TranslatedText(kPanelRoles[i].Text)));
  }
  // The status text reads from the leading edge, and a long one ends in an ellipsis,
  // whole in the tool tip; the other panels are centred.
  SetPanelAlignment(Status, Qt::AlignLeft | Qt::AlignVCenter);
  Options(Status).SetElideCaption(true);
  // The clock as the program's locale writes it, in Qt's format language, over the same
  // formats in the library's pattern language, in panels as wide as they need.
  const TFormatSettings& settings = widgetset_->FormatSettings();
  Options(Date).SetDisplay(settings.ShortDateFormat);
  Options(Time).SetDisplay(settings.ShortTimeFormat);
  SetClockFormat(Date, LocaleShortDateFormat());
  SetClockFormat(Time, LocaleShortTimeFormat());
  Options(Date).SetAutoWidth(true);
  Options(Time).SetAutoWidth(true);
  followLook();
  bar_->HandleNeeded();
  setImplicitWidth(400);
}

QuickStatusBar::~QuickStatusBar() {
  going_ = true;
  toolTip_.reset();
  bar_.reset();
}

TLumoStatusBar& QuickStatusBar::Bar() const {
  return *bar_;
}

TPanelOptions& QuickStatusBar::Options(int panel) const {
  return *(bar_.get()->*kPanelRoles[panel].Options);
}

QuickStatusPanel* QuickStatusBar::PanelObject(int panel) const {
  return IsPanel(panel) ? panels_[static_cast<std::size_t>(panel)].get() : nullptr;
}

QuickStatusPanel* QuickStatusBar::panel(int panel) const {
  return PanelObject(panel);
}

QString QuickStatusBar::statusText() const {
  return PanelObject(Status)->text();
}

void QuickStatusBar::setStatusText(const QString& text) {
  PanelObject(Status)->setText(text);
}

QString QuickStatusBar::dateFormat() const {
  return ToQString(Options(Date).GetFormat());
}

void QuickStatusBar::setDateFormat(const QString& format) {
  SetClockFormat(Date, format);
}

QString QuickStatusBar::timeFormat() const {
  return ToQString(Options(Time).GetFormat());
}

void QuickStatusBar::setTimeFormat(const QString& format) {
  SetClockFormat(Time, format);
}

QString QuickStatusBar::Display(int panel) const {
  return ToQString(Options(panel).GetDisplay().view());
}

void QuickStatusBar::SetDisplay(int panel, const QString& display) {
  const QString format = ToQString(Options(panel).GetFormat());
  const QString pattern = Display(panel);
  Options(panel).SetDisplay(ToStdString(display));
  ClockWritten(panel, format, pattern);
}

void QuickStatusBar::SetClockFormat(int panel, const QString& format) {
  const QString before = ToQString(Options(panel).GetFormat());
  const QString pattern = Display(panel);
  TPanelOptions& options = Options(panel);
  options.SetFormatter(&FormatQtDateTime);
  options.SetFormat(ToStdString(format));
  ClockWritten(panel, before, pattern);
}

void QuickStatusBar::ClockWritten(int panel, const QString& format, const QString& pattern) {
  if (ToQString(Options(panel).GetFormat()) != format) {
    if (panel == Date) Q_EMIT dateFormatChanged();
    if (panel == Time) Q_EMIT timeFormatChanged();
  }
  if (Display(panel) != pattern) {
    switch (panel) {
      case Date:
        Q_EMIT datePatternChanged();
        break;
      case Time:
        Q_EMIT timePatternChanged();
        break;
      case Caps:
        Q_EMIT capsLockTextChanged();
        break;
      case Num:
        Q_EMIT numLockTextChanged();
        break;
      case Scroll:
        Q_EMIT scrollLockTextChanged();
        break;
      case Insert:
        Q_EMIT insertTextChanged();
        break;
      default:
        break;
    }
  }
}

int QuickStatusBar::indicators() const {
  int keys = 0;
  for (int i = 0; i < kRoleCount; ++i)
    if (const TPanelRole& role = kPanelRoles[i]; role.Key && Options(i).GetVisible())
      keys |= static_cast<int>(LockKeyInfo(*role.Key).Bit);
  return keys;
}

void QuickStatusBar::setIndicators(int keys) {
  for (int i = 0; i < kRoleCount; ++i)
    if (const TPanelRole& role = kPanelRoles[i]; role.Key)
      Options(i).SetVisible((keys & static_cast<int>(LockKeyInfo(*role.Key).Bit)) != 0);
}

int QuickStatusBar::PanelAlignment(int panel) const {
  const TAlignment shown = Options(panel).GetAlignment();
  if (shown == taCenter) return Qt::AlignCenter;
  if (absolute_[static_cast<std::size_t>(panel)]) return static_cast<int>(ToQtAlignment(shown));
  // The side as the model shows it, read in the direction it was written for.
  const bool left = (shown == taLeftJustify) != mirrored_;
  return static_cast<int>((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

void QuickStatusBar::SetPanelAlignment(int panel, int alignment) {
  const auto flags = Qt::Alignment::fromInt(alignment);
  absolute_[static_cast<std::size_t>(panel)] = flags.testFlag(Qt::AlignAbsolute);
  Options(panel).SetAlignment(ToTAlignment(flags, mirrored_ ? Qt::RightToLeft : Qt::LeftToRight));
}

void QuickStatusBar::KeysUpdated(unsigned on) {
  const LockKeys keys = LockKeys::fromInt(static_cast<int>(on));
  if (keys == lockKeys_) return;
  lockKeys_ = keys;
  Q_EMIT lockKeysChanged(static_cast<int>(keys));
}

void QuickStatusBar::AlignBar(TRect& rect) {
  // The model's aligned layout, with the sides swapped when mirrored.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient})
    for (int i = 0; i < bar_->ControlCount(); ++i) {
      TControl* c = bar_->Controls(i);
      if (c->GetAlign() == align && c->GetVisible()) TWinControl::PlaceAligned(*c, rect, mirrored_);
    }
}

void QuickStatusBar::PlaceBar() {
  // Qt Quick gives the width and the height; the model lays its panels out in them. An
  // item without a height yet has the one it asks for.
  const int w = std::max(0, static_cast<int>(width()));
  const int h = height() > 0 ? static_cast<int>(height()) : naturalHeight_;
  bar_->SetBounds(0, 0, w, h);
}

void QuickStatusBar::PeerChanged(const TWinControl& control, TPeerChange change) {
  if (going_) return;
  for (int i = 0; i < kRoleCount; ++i) {
    if (Options(i).Panel != &control) continue;
    QuickStatusPanel& panel = *PanelObject(i);
    switch (change) {
      case TPeerChange::Text:
        Q_EMIT panel.textChanged();
        if (i == Status) Q_EMIT statusTextChanged();
        break;
      case TPeerChange::Width:
        Q_EMIT panel.widthChanged();
        break;
      case TPeerChange::Visible:
        Q_EMIT panel.visibleChanged();
        if (kPanelRoles[i].Key) Q_EMIT indicatorsChanged();
        break;
      case TPeerChange::ToolTip:
        Q_EMIT panel.toolTipChanged();
        break;
    }
  }
}

void QuickStatusBar::ShowToolTip(QQuickItem& item, const QString& toolTip) {
  if (going_) return;
  if (toolTip_ == nullptr) toolTip_ = std::make_unique<TQuickToolTip>(*this);
  toolTip_->Show(item, toolTip);
}

void QuickStatusBar::HideToolTip(const QQuickItem& item) {
  if (toolTip_ != nullptr) toolTip_->Hide(item);
}

void QuickStatusBar::followLook() {
  if (bar_ == nullptr) return;
  // Right to left when LayoutMirroring says so, for the bar or one of its parents.
  const bool mirrored = mirroring_ != nullptr && mirroring_->property("enabled").toBool();
  if (mirrored != mirrored_) {
    mirrored_ = mirrored;
    for (int i = 0; i < kRoleCount; ++i) {
      if (absolute_[static_cast<std::size_t>(i)]) continue;
      Options(i).SetAlignment(Mirrored(Options(i).GetAlignment()));
    }
    bar_->Realign();
  }
  // The window's colours and font, which the panels that the program gave none of their
  // own follow.
  QColor window = QGuiApplication::palette().color(QPalette::Window);
  QColor text = QGuiApplication::palette().color(QPalette::WindowText);
  if (paletteSource_ != nullptr) PaletteColors(*paletteSource_, window, text);
  QFont font = QGuiApplication::font();
  if (fontSource_ != nullptr) font = fontSource_->property("font").value<QFont>();
  const TColor textColor = FromQColor(text);
  const TColor followed = bar_->OwnFont().GetColor();
  for (int i = 0; i < kRoleCount; ++i) {
    const TPanelOptions& options = Options(i);
    if (!options.Panel->GetParentFont() && options.GetFont()->GetColor() == followed)
      options.GetFont()->SetColor(textColor);
  }
  bar_->SetColor(FromQColor(window));
  TFont shown = FromQFont(font);
  shown.SetColor(textColor);
  bar_->SetFont(&shown);
  naturalHeight_ = std::max(kDefaultHeight, QFontMetrics(font).height() + kHeightAroundText);
  for (int i = 0; i < kRoleCount; ++i) Options(i).FitWidth();
  setImplicitHeight(naturalHeight_);
  PlaceBar();
}

void QuickStatusBar::WatchLook() {
  for (QObject* source : {fontSource_.data(), paletteSource_.data()})
    if (source != nullptr) disconnect(source, nullptr, this, nullptr);
  // The font and palette of the nearest control above the bar, else its window's, else
  // the application's. The bar's own palette is not one of them: Qt Quick gives an item
  // the application's, not its window's, nor its style's (an ApplicationWindow's is white
  // in the Basic style).
  fontSource_ = LookSource(*this, "font");
  paletteSource_ = LookSource(*this, "palette");
  if (fontSource_ != nullptr && fontSource_->metaObject()->indexOfSignal("fontChanged()") >= 0)
    connect(fontSource_, SIGNAL(fontChanged()), this, SLOT(followLook()));
  if (paletteSource_ != nullptr &&
      paletteSource_->metaObject()->indexOfSignal("paletteChanged()") >= 0)
    connect(paletteSource_, SIGNAL(paletteChanged()), this, SLOT(followLook()));
  if (mirroring_ == nullptr) {
    mirroring_ = AttachedOf(*this, "QQuickLayoutMirroringAttached");
    if (mirroring_ != nullptr)
      connect(mirroring_, SIGNAL(enabledChanged()), this, SLOT(followLook()));
  }
  followLook();
}

void QuickStatusBar::componentComplete() {
  QQuickItem::componentComplete();
  connect(this, &QQuickItem::paletteChanged, this, &QuickStatusBar::followLook);
  WatchLook();
}

void QuickStatusBar::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if ((change == ItemParentHasChanged || change == ItemSceneChange) && isComponentComplete())
    WatchLook();
}

void QuickStatusBar::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (bar_ != nullptr) PlaceBar();
}

}  // namespace Lumo
