#pragma once

#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include "peers/QtPeer.h"

namespace Lumo {

// A push button that can show a glyph at a margin from its left edge and a spacing from
// its caption, as the library lays out its own buttons, over the style's button face.
class TQtButton : public QPushButton {
 public:
  explicit TQtButton(QWidget* parent);

  // margin: from the left edge to the glyph, -1 to centre glyph and caption together;
  // spacing: from the glyph to the caption, -1 to centre the caption in the space left.
  void SetGlyphLayout(int margin, int spacing);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int margin_ = -1;
  int spacing_ = 4;
};

// A button's window: Qt's push button with the caption's "&" mnemonic. A click (mouse,
// Space or the mnemonic) reaches the control as WindowClicked; Enter and Escape go to
// the form like every other key, which presses its default or cancel button. The glyph
// is the button's icon, its greyed twin the icon's disabled image.
class TQtButtonPeer : public TQtPeer {
 public:
  TQtButtonPeer(const TQtPeerContext& context, TWinControl& control, TQtPeer* parent);

  void SetText(std::string_view text) override;
  void SetFont(const TFont& font) override;
  void SetDefault(bool isDefault) override;
  void SetGlyph(const TBitmap* glyph, const TBitmap* disabled, int margin, int spacing) override;
  std::vector<QWidget*> FocusWidgets() const override;

  QPushButton* Button() const { return button_; }

 private:
  QPointer<TQtButton> button_;
};

}  // namespace Lumo
