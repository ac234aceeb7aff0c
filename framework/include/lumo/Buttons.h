#pragma once

#include <memory>

#include <lumo/Bitmap.h>
#include <lumo/Controls.h>
#include <lumo/StdCtrls.h>

namespace Lumo {

// Where a button's glyph stands next to its caption.
enum TButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
extern const TOrdType ButtonLayoutType;

// A push button painted by the library on its parent: a raised face that looks pressed
// while the mouse button is held on it, a glyph and a caption. It never stays down: a
// release over it runs Click. Without a caption the glyph stands centred; with one,
// Layout places the glyph beside it, Margin pixels from the edge (-1 centres both) and
// Spacing pixels from the caption (-1 centres the caption in the rest). The glyph's
// lower-left pixel colour shows the face through. 25 × 25 pixels when new.
//
// A screen reader calls the button by its hint, else its caption, else AccessibleName:
// the name a form gives a button that shows only a glyph.
class TSpeedButton : public TGraphicControl {
  LUMO_CLASS(TSpeedButton)

  explicit TSpeedButton(TComponent* owner);

  const ShortString& GetAccessibleName() const { return accessibleName_; }  // empty
  void SetAccessibleName(std::string_view value);

  TBitmap* GetGlyph() const { return glyph_.get(); }
  void SetGlyph(const TBitmap* value);
  TButtonLayout GetLayout() const { return layout_; }  // blGlyphLeft
  void SetLayout(TButtonLayout value);
  int GetMargin() const { return margin_; }  // -1
  void SetMargin(int value);
  int GetSpacing() const { return spacing_; }  // 4
  void SetSpacing(int value);

  // Whether the button shows pressed: the mouse went down on it and is over it.
  bool Pressed() const { return pressed_; }

  void Paint(TCanvas& canvas) override;
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::PushButton; }
  std::string SpokenName() const override;

 protected:
  void MouseDown(TPoint p) override;
  void MouseMove(TPoint p) override;
  void MouseUp(TPoint p) override;

 private:
  void GlyphChanged(TObject* sender);

  std::unique_ptr<TBitmap> glyph_;
  ShortString accessibleName_;
  TButtonLayout layout_ = blGlyphLeft;
  int margin_ = -1;
  int spacing_ = 4;
  bool mouseDown_ = false;
  bool pressed_ = false;
};

// A kind of bitmap button: custom, or one of the standard ones with their caption,
// modal result, Default or Cancel, and glyph.
enum TBitBtnKind : std::uint8_t {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};
// The type information of TBitBtnKind.
extern const TOrdType BitBtnKindType;

// A native push button with a glyph beside its caption. A standard Kind supplies the
// caption, modal result, Default or Cancel and glyph (bkOK: "OK", mrOk, Default, a green
// check mark with a greyed twin for the disabled state); changing one of them makes the
// button custom again, as far as storing goes. Margin is the glyph's distance from the
// left edge (-1 centres glyph and caption together); Spacing the gap between glyph and
// caption (-1 centres the caption in the space left).
class TBitBtn : public TButton {
  LUMO_CLASS(TBitBtn)

  explicit TBitBtn(TComponent* owner);

  // bkCustom once caption, modal result, Default, Cancel or glyph differ from the
  // kind's.
  TBitBtnKind GetKind() const;
  void SetKind(TBitBtnKind value);
  int GetMargin() const { return margin_; }  // -1
  void SetMargin(int value);
  int GetSpacing() const { return spacing_; }  // 4
  void SetSpacing(int value);
  // The glyph; for a standard kind, the kind's own until another is given.
  TBitmap* GetGlyph() const { return glyph_.get(); }
  void SetGlyph(const TBitmap* value);
  // The greyed twin shown while the button is disabled; empty for a custom glyph.
  const TBitmap& DisabledGlyph() const { return disabledGlyph_; }

  void Click() override;

 protected:
  void HandleCreated() override;

 private:
  void GlyphChanged(TObject* sender);
  void PushGlyph();
  static bool CustomStored(const TObject& o);
  static bool CaptionStored(const TObject& o);

  TBitBtnKind kind_ = bkCustom;
  std::unique_ptr<TBitmap> glyph_;
  TBitmap disabledGlyph_;
  bool glyphModified_ = false;
  bool settingKind_ = false;
  int margin_ = -1;
  int spacing_ = 4;
};

// The glyph pair of a standard kind: the image and its greyed twin, 18 × 18 pixels,
// drawn in code; empty bitmaps for kinds without one.
const TBitmap& BitBtnGlyph(TBitBtnKind kind);
const TBitmap& BitBtnDisabledGlyph(TBitBtnKind kind);

}  // namespace Lumo
