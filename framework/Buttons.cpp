/*
 * Runs two buttons that show a glyph beside a caption. TSpeedButton paints itself: its mouse
 * methods keep the pressed state, and Paint turns that state, the glyph and the caption into a
 * picture, placed by PlaceGlyphAndText. TBitBtn leaves drawing to its window peer and hands it the
 * glyphs, margin and spacing through PushGlyph, once the handle exists and again after a change.
 * Its kind is a preset from a table: SetKind copies the preset into the button's properties, and
 * GetKind compares them with the table again, so storing and clicking follow the button's present
 * state.
 */
#include <lumo/Buttons.h>

#include <algorithm>
#include <array>

#include <lumo/ApplicationHooks.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>

namespace Lumo {

namespace {
constexpr TIdent kLayout[] = {{"blGlyphLeft", blGlyphLeft},
                              {"blGlyphRight", blGlyphRight},
                              {"blGlyphTop", blGlyphTop},
                              {"blGlyphBottom", blGlyphBottom}};
constexpr TIdent kKind[] = {{"bkCustom", bkCustom}, {"bkOK", bkOK},       {"bkCancel", bkCancel},
                            {"bkHelp", bkHelp},     {"bkYes", bkYes},     {"bkNo", bkNo},
                            {"bkClose", bkClose},   {"bkAbort", bkAbort}, {"bkRetry", bkRetry},
                            {"bkIgnore", bkIgnore}, {"bkAll", bkAll}};

// What a standard kind supplies.
struct TKindValues {
  // GetKind leaves this out of its comparison, so a button can be renamed and keep its kind.
  std::string_view Caption;
  TModalResult ModalResult;
  bool Default;
  bool Cancel;
};
// ValuesOf indexes this by the kind itself, so the rows must keep the order of the kinds, and a
// new kind needs a row here as well as a name in kKind.
constexpr std::array<TKindValues, 11> kKindValues{{{"", mrNone, false, false},
                                                   {"OK", mrOk, true, false},
                                                   {"Cancel", mrCancel, false, true},
                                                   {"&Help", mrNone, false, false},
                                                   {"&Yes", mrYes, true, false},
                                                   {"&No", mrNo, false, true},
                                                   {"&Close", mrNone, false, false},
                                                   {"Abort", mrAbort, false, false},
                                                   {"&Retry", mrRetry, false, false},
                                                   {"&Ignore", mrIgnore, false, false},
                                                   {"&All", mrAll, false, false}}};

const TKindValues& ValuesOf(TBitBtnKind kind) {
  // at() throws std::out_of_range for a kind past the table; SetKind refuses such a value before
  // it gets here.
  return kKindValues.at(kind);
}

TPoint Size(const TBitmap& b) {
  return {b.Width(), b.Height()};
}

// Places a glyph and a caption of the given sizes in a box of size box, as Layout,
// Margin and Spacing say; gives their top left corners.
void PlaceGlyphAndText(TPoint box, TPoint glyph, TPoint text, TButtonLayout layout, int margin,
                       int spacing, TPoint& glyphPos, TPoint& textPos) {
  const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
  // Work along the layout's axis; the other axis is centred.
  const int boxLen = horizontal ? box.X : box.Y;
  const int glyphLen = horizontal ? glyph.X : glyph.Y;
  const int textLen = horizontal ? text.X : text.Y;
  // Margin and Spacing have no say here. The missing one still gets a position, which Paint does
  // not use.
  if (glyphLen == 0 || textLen == 0) {
    // One of them alone stands centred.
    glyphPos = {(box.X - glyph.X) / 2, (box.Y - glyph.Y) / 2};
    textPos = {(box.X - text.X) / 2, (box.Y - text.Y) / 2};
    return;
  }
  // -1 asks for a computed gap. In a box 100 long with a glyph of 18 and a text of 40, both at -1
  // give three equal gaps of (100 - 58) / 3 = 14: glyph at 14, text at 46. With a spacing of 4 the
  // pair is centred: margin (100 - 62) / 2 = 19, text at 41. Content longer than the box makes the
  // margin negative, and it sticks out on both sides.
  if (margin == -1) {
    if (spacing == -1) {
      margin = (boxLen - glyphLen - textLen) / 3;
      spacing = margin;
    } else {
      margin = (boxLen - (glyphLen + spacing + textLen)) / 2;
    }
  } else if (spacing == -1) {
    // The text is centred in what the glyph leaves. With the same sizes and a margin of 10, the
    // spacing is (100 - 28 - 40) / 2 = 16, so the text runs from 44 to 84.
    spacing = (boxLen - (margin + glyphLen) - textLen) / 2;
  }
  int glyphAt = margin;
  int textAt = margin + glyphLen + spacing;
  // The margin now counts from the far edge and the text goes before the glyph: with margin 19 and
  // spacing 4, the glyph is at 100 - 19 - 18 = 63 and the text at 63 - 4 - 40 = 19.
  if (layout == blGlyphRight || layout == blGlyphBottom) {
    glyphAt = boxLen - margin - glyphLen;
    textAt = glyphAt - spacing - textLen;
  }
  if (horizontal) {
    glyphPos = {glyphAt, (box.Y - glyph.Y) / 2};
    textPos = {textAt, (box.Y - text.Y) / 2};
  } else {
    glyphPos = {(box.X - glyph.X) / 2, glyphAt};
    textPos = {(box.X - text.X) / 2, textAt};
  }
}

// The OK glyph: a green check mark on an olive ground, which drawing leaves out; the
// greyed twin is the same mark in grey over a white one shifted down and right.
TBitmap CheckGlyph(bool greyed) {
  constexpr int kSide = 18;
  const TRGB ground{128, 128, 0};
  std::vector<TRGB> pixels(kSide * kSide, ground);
  const auto mark = [&](int dx, int dy, TRGB color) {
    const auto plot = [&](int x, int y) {
      x += dx;
      y += dy;
      if (x >= 0 && x < kSide && y >= 0 && y < kSide) pixels[y * kSide + x] = color;
    };
    // Three passes, each a pixel lower, make the strokes three pixels thick. The first goes from
    // (3, 8) down to (7, 12) and up to (15, 4).
    for (int t = 0; t < 3; ++t) {
      for (int i = 0; i <= 4; ++i) plot(3 + i, 8 + i + t);   // the short stroke down
      for (int i = 1; i <= 8; ++i) plot(7 + i, 12 - i + t);  // the long stroke up
    }
  };
  if (greyed) {
    // White goes first, so the grey mark covers it where they overlap and only a light edge
    // remains.
    mark(1, 1, TRGB{255, 255, 255});
    mark(0, 0, TRGB{128, 128, 128});
  } else {
    mark(0, 0, TRGB{0, 128, 0});
  }
  return TBitmap::FromPixels(kSide, kSide, std::move(pixels));
}
}  // namespace

const TOrdType ButtonLayoutType{"TButtonLayout", blGlyphLeft, blGlyphBottom, kLayout};
const TOrdType BitBtnKindType{"TBitBtnKind", bkCustom, bkAll, kKind};

const TBitmap& BitBtnGlyph(TBitBtnKind kind) {
  // Both bitmaps are made at the first call and shared from then on. A kind without a picture gets
  // the empty one, and SetKind then clears the button's glyph with it.
  static const TBitmap none;
  static const TBitmap ok = CheckGlyph(false);
  return kind == bkOK ? ok : none;
}

const TBitmap& BitBtnDisabledGlyph(TBitBtnKind kind) {
  static const TBitmap none;
  static const TBitmap ok = CheckGlyph(true);
  return kind == bkOK ? ok : none;
}

// ---------------------------------------------------------------------------------------
// TSpeedButton

const TClassInfo& TSpeedButton::StaticClass() {
  using S = TSpeedButton;
  static const TPropInfo props[] = {
      Prop::Str<&S::GetAccessibleName, &S::SetAccessibleName>("AccessibleName"),
      Prop::Str<&S::GetCaption, &S::SetCaption>("Caption"),
      Prop::Bool<&S::GetEnabled, &S::SetEnabled>("Enabled", {.Default = true}),
      Prop::Object<&S::GetFont, &S::SetFont>("Font", TFont::StaticClass(),
                                             {.Stored = &TControl::FontStored}),
      Prop::Object<&S::GetGlyph, &S::SetGlyph>("Glyph", TBitmap::StaticClass()),
      Prop::Enum<&S::GetLayout, &S::SetLayout>("Layout", ButtonLayoutType,
                                               {.Default = blGlyphLeft}),
      Prop::Int<&S::GetMargin, &S::SetMargin>("Margin", LongIntType, {.Default = -1}),
      Prop::Bool<&S::GetParentFont, &S::SetParentFont>("ParentFont", {.Default = true}),
      Prop::Bool<&S::GetParentShowHint, &S::SetParentShowHint>("ParentShowHint", {.Default = true}),
      Prop::Bool<&S::GetShowHint, &S::SetShowHint>("ShowHint",
                                                   {.Stored = &TControl::ShowHintStored}),
      Prop::Int<&S::GetSpacing, &S::SetSpacing>("Spacing", LongIntType, {.Default = 4}),
      Prop::Bool<&S::GetVisible, &S::SetVisible>("Visible", {.Default = true}),
      Prop::Event<&S::GetOnClick, &S::SetOnClick>("OnClick"),
  };
  static const TClassInfo info{"TSpeedButton",
                               &TGraphicControl::StaticClass(),
                               props,
                               {},
                               {},
                               &CreateInstance<TSpeedButton>};
  return info;
}

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner), glyph_(std::make_unique<TBitmap>()) {
  // Editing the glyph in place repaints the button too, not just SetGlyph.
  glyph_->OnChange = MakeEvent<&TSpeedButton::GlyphChanged>(this);
  SetBounds(0, 0, 25, 25);
  SetColor(clBtnFace);
}

void TSpeedButton::SetAccessibleName(std::string_view value) {
  // The new value is cut before comparing, as the field holds no more than a short string; an
  // overlong name set twice would otherwise count as a change each time.
  if (accessibleName_ == ShortString::Cut(value)) return;
  accessibleName_ = value;
  SpokenNameChanged();
}

// The accessible name is the last resort, used when hint and caption are both empty, as on a
// button with just a glyph.
std::string TSpeedButton::SpokenName() const {
  if (!GetHint().empty()) return GetHint().str();
  if (!GetCaption().empty()) return GetCaption().str();
  return accessibleName_.str();
}

void TSpeedButton::SetGlyph(const TBitmap* value) {
  // The picture is copied into the button's own bitmap, whose OnChange leads to GlyphChanged. Null
  // leaves the present picture.
  if (value != nullptr) glyph_->Assign(*value);
}

void TSpeedButton::GlyphChanged(TObject*) {
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout value) {
  if (value == layout_) return;
  layout_ = value;
  Invalidate();
}

void TSpeedButton::SetMargin(int value) {
  if (value == margin_) return;
  margin_ = value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int value) {
  if (value == spacing_) return;
  spacing_ = value;
  Invalidate();
}

void TSpeedButton::MouseDown(TPoint) {
  // mouseDown_ lasts until the release, wherever the pointer goes; pressed_ follows whether the
  // pointer is over the button.
  mouseDown_ = true;
  pressed_ = true;
  Invalidate();
}

void TSpeedButton::MouseMove(TPoint p) {
  if (!mouseDown_) return;
  const bool over = LocalRect().Contains(p);
  // Repaints just when the pointer crosses the button's edge.
  if (over == pressed_) return;
  pressed_ = over;
  Invalidate();
}

void TSpeedButton::MouseUp(TPoint p) {
  if (!mouseDown_) return;
  mouseDown_ = false;
  pressed_ = false;
  Invalidate();
  // Click comes last, with the state already reset, because its handler may free the button. A
  // release outside the button cancels the click.
  if (LocalRect().Contains(p)) Click();
}

void TSpeedButton::Paint(TCanvas& canvas) {
  TRect rect = LocalRect();
  // Frame3D shrinks rect by the frame's width, so the next frame lies inside this one and FillRect
  // gets what is left: 21 by 21 of a 25 by 25 button.
  canvas.Frame3D(rect, clWindowFrame, clWindowFrame, 1);
  if (pressed_)
    canvas.Frame3D(rect, clBtnShadow, clBtnFace, 1);
  else
    canvas.Frame3D(rect, clBtnHighlight, clBtnShadow, 1);
  canvas.FillRect(rect, clBtnFace);

  const TFont& font = ShownFont();
  const bool hasText = !GetCaption().empty();
  const TPoint text =
      hasText ? TPoint{canvas.TextWidth(GetCaption(), font), canvas.TextHeight(font)} : TPoint{};
  TPoint glyphPos, textPos;
  // The whole button is the box, not the shrunken rect, so Margin counts from the outer edge and
  // includes the two frame pixels.
  PlaceGlyphAndText({LocalRect().Right, LocalRect().Bottom}, Size(*glyph_), text, layout_, margin_,
                    spacing_, glyphPos, textPos);
  // The face's content moves down and right by a pixel while pressed.
  const int shift = pressed_ ? 1 : 0;
  if (!glyph_->Empty()) canvas.Draw(glyphPos.X + shift, glyphPos.Y + shift, *glyph_);
  if (hasText) {
    const TRect at = Bounds(textPos.X + shift, textPos.Y + shift, text.X, text.Y);
    canvas.TextRect(at, GetCaption(), taLeftJustify, font);
  }
}

// ---------------------------------------------------------------------------------------
// TBitBtn

bool TBitBtn::CustomStored(const TObject& o) {
  // Asks GetKind rather than kind_, so a standard button whose settings were changed stores them
  // all.
  return static_cast<const TBitBtn&>(o).GetKind() == bkCustom;
}

bool TBitBtn::CaptionStored(const TObject& o) {
  const auto& b = static_cast<const TBitBtn&>(o);
  const TBitBtnKind kind = b.GetKind();
  // A bkOK button captioned "Save" is still bkOK and needs its caption stored, though not its
  // other preset values.
  return kind == bkCustom || b.GetCaption() != ValuesOf(kind).Caption;
}

const TClassInfo& TBitBtn::StaticClass() {
  using B = TBitBtn;
  static const TPropInfo props[] = {
      // Replacements in place: a standard kind supplies these.
      Prop::Bool<&B::GetCancel, &B::SetCancel>("Cancel",
                                               {.Default = false, .Stored = &B::CustomStored}),
      Prop::Str<&B::GetCaption, &B::SetCaption>("Caption", {.Stored = &B::CaptionStored}),
      Prop::Bool<&B::GetDefault, &B::SetDefault>("Default",
                                                 {.Default = false, .Stored = &B::CustomStored}),
      Prop::Int<&B::GetModalResult, &B::SetModalResult>(
          "ModalResult", LongIntType, {.Default = mrNone, .Stored = &B::CustomStored}),
      // Its own.
      Prop::Object<&B::GetGlyph, &B::SetGlyph>("Glyph", TBitmap::StaticClass(),
                                               {.Stored = &B::CustomStored}),
      Prop::Enum<&B::GetKind, &B::SetKind>("Kind", BitBtnKindType, {.Default = bkCustom}),
      Prop::Int<&B::GetMargin, &B::SetMargin>("Margin", LongIntType, {.Default = -1}),
      Prop::Int<&B::GetSpacing, &B::SetSpacing>("Spacing", LongIntType, {.Default = 4}),
  };
  static const TClassInfo info{"TBitBtn", &TButton::StaticClass(), props, {},
                               {},        &CreateInstance<TBitBtn>};
  return info;
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), glyph_(std::make_unique<TBitmap>()) {
  glyph_->OnChange = MakeEvent<&TBitBtn::GlyphChanged>(this);
}

TBitBtnKind TBitBtn::GetKind() const {
  if (kind_ == bkCustom) return bkCustom;
  const TKindValues& v = ValuesOf(kind_);
  // One departure from the preset is enough: a bkOK button given mrCancel reads as bkCustom. kind_
  // stays, so putting mrOk back makes it bkOK again, unless the glyph was changed.
  if (glyphModified_ || GetDefault() != v.Default || GetCancel() != v.Cancel ||
      GetModalResult() != v.ModalResult)
    return bkCustom;
  return kind_;
}

void TBitBtn::SetKind(TBitBtnKind value) {
  if (value > bkAll) throw EInvalidOperation("Unknown bitmap button kind");
  // Compared with GetKind, not kind_, so setting bkOK again on a button that has strayed from it
  // restores the preset.
  if (value == GetKind()) return;
  kind_ = value;
  // Going to custom keeps the caption, glyph and results the button has now.
  if (value == bkCustom) return;
  const TKindValues& v = ValuesOf(value);
  SetDefault(v.Default);
  SetCancel(v.Cancel);
  // A caption read before the kind is kept.
  if (!v.Caption.empty() && !(ComponentState().Contains(csLoading) && !GetCaption().empty()))
    SetCaption(v.Caption);
  SetModalResult(v.ModalResult);
  // Assign reports through OnChange. Without the flag GlyphChanged would take the standard glyph
  // for a custom one.
  settingKind_ = true;
  glyph_->Assign(BitBtnGlyph(value));
  settingKind_ = false;
  disabledGlyph_ = BitBtnDisabledGlyph(value);
  glyphModified_ = false;
  PushGlyph();
}

void TBitBtn::SetMargin(int value) {
  if (value == margin_) return;
  margin_ = value;
  PushGlyph();
}

void TBitBtn::SetSpacing(int value) {
  if (value == spacing_) return;
  spacing_ = value;
  PushGlyph();
}

void TBitBtn::SetGlyph(const TBitmap* value) {
  if (value != nullptr) glyph_->Assign(*value);
}

void TBitBtn::GlyphChanged(TObject*) {
  if (settingKind_) return;
  glyphModified_ = true;
  // The greyed twin belonged to the standard glyph and does not match the new one; the peer gets
  // null for it.
  disabledGlyph_ = TBitmap();
  PushGlyph();
}

void TBitBtn::PushGlyph() {
  // Nothing is lost without a handle: HandleCreated pushes the current values once there is one.
  if (!HandleAllocated()) return;
  Handle()->SetGlyph(glyph_->Empty() ? nullptr : glyph_.get(),
                     disabledGlyph_.Empty() ? nullptr : &disabledGlyph_, margin_, spacing_);
}

void TBitBtn::HandleCreated() {
  TButton::HandleCreated();
  PushGlyph();
}

void TBitBtn::Click() {
  // Read before the handler runs, which may change the button's properties or free it.
  const TBitBtnKind kind = GetKind();
  const TComponentRef self(this);
  TButton::Click();
  if (!self) return;  // the handler freed the button, or its form
  if (kind == bkClose) {
    // bkClose carries mrNone, so the form is closed here rather than by a modal result.
    if (TForm* form = ParentForm()) form->Close();
  } else if (kind == bkHelp && ApplicationHooks() != nullptr) {
    // The nearest control with a help context wins, starting with the button and going up its
    // parents; if none has one, no help is shown.
    for (const TControl* c = this; c != nullptr; c = c->GetParent())
      if (c->GetHelpContext() != 0) {
        ApplicationHooks()->HelpContext(c->GetHelpContext());
        break;
      }
  }
}

}  // namespace Lumo
