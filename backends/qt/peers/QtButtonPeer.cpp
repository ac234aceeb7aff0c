#include "peers/QtButtonPeer.h"

#include <QIcon>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <lumo/Bitmap.h>
#include "core/QtCanvas.h"
#include "core/QtText.h"

namespace Lumo {

namespace {

// Where a glyph and a caption side by side start in a button of width box, the glyph on
// the left: the library's own rule for its buttons.
void PlaceGlyphAndText(int box, int glyph, int text, int margin, int spacing, int& glyphAt,
                       int& textAt) {
  if (glyph == 0 || text == 0) {
    // One of them alone stands centred.
    glyphAt = (box - glyph) / 2;
    textAt = (box - text) / 2;
    return;
  }
  if (margin == -1) {
    if (spacing == -1) {
      margin = (box - glyph - text) / 3;
      spacing = margin;
    } else {
      margin = (box - (glyph + spacing + text)) / 2;
    }
  } else if (spacing == -1) {
    spacing = (box - (margin + glyph) - text) / 2;
  }
  glyphAt = margin;
  textAt = margin + glyph + spacing;
}

}  // namespace

TQtButton::TQtButton(QWidget* parent) : QPushButton(parent) {
  // Enter belongs to the form, which presses its default button.
  setAutoDefault(false);
}

void TQtButton::SetGlyphLayout(int margin, int spacing) {
  margin_ = margin;
  spacing_ = spacing;
  update();
}

void TQtButton::paintEvent(QPaintEvent* event) {
  if (icon().isNull()) return QPushButton::paintEvent(event);
  // The style's face and focus frame, with the glyph and the caption where the
  // library's own buttons have them.
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  QStyleOptionButton face = option;
  face.text.clear();
  face.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, face);

  const QSize glyph = iconSize();
  const QSize caption =
      text().isEmpty() ? QSize() : fontMetrics().size(Qt::TextShowMnemonic, text());
  int glyphAt = 0, textAt = 0;
  PlaceGlyphAndText(width(), glyph.width(), caption.width(), margin_, spacing_, glyphAt, textAt);
  QPoint shift;
  if (option.state & (QStyle::State_Sunken | QStyle::State_On))
    shift = {style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
             style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this)};
  const QPixmap pixmap = icon().pixmap(glyph, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  painter.drawPixmap(QPoint(glyphAt, (height() - glyph.height()) / 2) + shift, pixmap);
  if (!caption.isEmpty()) {
    const bool underline = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter |
                      (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
    const QRect at(QPoint(textAt, (height() - caption.height()) / 2) + shift, caption);
    style()->drawItemText(&painter, at, flags, palette(), isEnabled(), text(),
                          QPalette::ButtonText);
  }
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

TQtButtonPeer::TQtButtonPeer(const TQtPeerContext& context, TWinControl& control, TQtPeer* parent)
    : TQtPeer(context, control, parent) {
  button_ = new TQtButton(ParentArea());
  QObject::connect(button_, &QPushButton::clicked, Context(),
                   [this] { Guard([&] { control_.WindowClicked(); }); });
  Attach(button_, button_, button_, false);
}

void TQtButtonPeer::SetText(std::string_view text) {
  // Qt reads "&" as the library does: it marks the mnemonic, "&&" is an ampersand.
  if (button_ != nullptr) button_->setText(ToQString(text));
}

void TQtButtonPeer::SetFont(const TFont& font) {
  // The font's colour stays the style's, as native controls' colours do.
  if (button_ != nullptr) button_->setFont(QtFont(font));
}

void TQtButtonPeer::SetDefault(bool isDefault) {
  if (button_ != nullptr) button_->setDefault(isDefault);
}

void TQtButtonPeer::SetGlyph(const TBitmap* glyph, const TBitmap* disabled, int margin,
                             int spacing) {
  if (button_ == nullptr) return;
  QIcon icon;
  if (glyph != nullptr && !glyph->Empty()) {
    icon.addPixmap(QPixmap::fromImage(QtImageOf(*glyph)), QIcon::Normal);
    // Without a twin of its own Qt greys the glyph itself.
    if (disabled != nullptr && !disabled->Empty())
      icon.addPixmap(QPixmap::fromImage(QtImageOf(*disabled)), QIcon::Disabled);
    button_->setIconSize(QSize(glyph->Width(), glyph->Height()));
  }
  button_->setIcon(icon);
  button_->SetGlyphLayout(margin, spacing);
}

std::vector<QWidget*> TQtButtonPeer::FocusWidgets() const {
  if (button_ == nullptr) return {};
  return {button_.data()};
}

}  // namespace Lumo
