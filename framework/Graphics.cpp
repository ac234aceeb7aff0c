/*
 * Names and range-checks colours, cursors and font styles, turns a TColor into its RGB parts, and
 * implements TFont. The identifier tables feed the TOrdType objects, through which values are
 * matched with names in forms. A font keeps only its height and works out the size in points from
 * it. Its setters skip an equal value and otherwise store first and then call Changed, so an
 * OnChange handler sees the new state.
 */
#include <lumo/Graphics.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <lumo/Exceptions.h>

#include "SysColorSource.h"

namespace Lumo {

namespace {

constexpr TIdent kColors[] = {
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
};

constexpr TIdent kCursors[] = {
    {"crDefault", crDefault},   {"crNone", crNone},           {"crArrow", crArrow},
    {"crCross", crCross},       {"crIBeam", crIBeam},         {"crSize", crSize},
    {"crSizeNESW", crSizeNESW}, {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE},
    {"crSizeWE", crSizeWE},     {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass},
    {"crDrag", crDrag},         {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},
    {"crVSplit", crVSplit},     {"crMultiDrag", crMultiDrag},
};

constexpr TIdent kFontStyles[] = {{"fsBold", fsBold},
                                  {"fsItalic", fsItalic},
                                  {"fsUnderline", fsUnderline},
                                  {"fsStrikeOut", fsStrikeOut}};

// a * b / c rounded to the nearest integer, halves away from zero, as the system's
// MulDiv does. The arguments here are small enough for 64-bit arithmetic.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  // Division truncates toward zero and the remainder takes the sign of the product, so a remainder
  // of at least half of c moves the result one further from zero. The direction comes from the
  // signs of product and c, because the quotient may be 0. c must not be zero.
  const std::int64_t product = a * b;
  const std::int64_t quotient = product / c;
  const std::int64_t remainder = product % c;
  if (2 * std::llabs(remainder) >= std::llabs(c))
    return quotient + ((product < 0) != (c < 0) ? -1 : 1);
  return quotient;
}

bool NeverStored(const TObject&) {
  return false;
}

}  // namespace

const TOrdType ColorType{"TColor", LongIntType.Min, LongIntType.Max, kColors};
const TOrdType CursorType{"TCursor", SmallIntType.Min, SmallIntType.Max, kCursors};
// The sizes whose height at 96 pixels per inch is a SmallInt.
const TOrdType FontSizeType{"TFontSize", -24575, 24575};
// The range runs from the first style to the last in kFontStyles, so a style added at either end
// must move the bound too. The values serve as bit positions in a set and have to stay within
// 0..31.
const TOrdType FontStyleType{"TFontStyle", fsBold, fsStrikeOut, kFontStyles};

TRGB ColorToRGB(TColor color) {
  if (color < 0) {
    // Negative colours from -1 down to -SystemColorCount are system colours, and the source is
    // asked for them by their positive number. Anything lower gives a value-initialised TRGB, even
    // with no source set.
    if (color < -SystemColorCount) return TRGB{};
    // Without a widgetset there is nothing to ask: the error the widgetset accessor gives.
    const TSysColorSource source = SysColorSource();
    if (source == nullptr) throw EInvalidOperation("No widgetset has been set up");
    return source(-color);
  }
  // The lowest byte goes to the first member of TRGB and bits 24 and up are ignored: 0x112233
  // gives 0x33, 0x22, 0x11.
  const auto bits = static_cast<std::uint32_t>(color);
  return TRGB{static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>((bits >> 8) & 0xFF),
              static_cast<std::uint8_t>((bits >> 16) & 0xFF)};
}

// The statics are built on the first call, and calling the base's StaticClass here gets its class
// info whatever order the source files are initialised in.
const TClassInfo& TFont::StaticClass() {
  static const TPropInfo props[] = {
      Prop::Ord<&TFont::GetColor, &TFont::SetColor>("Color", TTypeKind::Color, &ColorType),
      Prop::Int<&TFont::GetHeight, &TFont::SetHeight>("Height", SmallIntType),
      Prop::Str<&TFont::GetName, &TFont::SetName>("Name"),
      // Size is another view of Height; only Height is stored.
      Prop::Int<&TFont::GetSize, &TFont::SetSize>("Size", FontSizeType, {.Stored = &NeverStored}),
      Prop::Set<&TFont::GetStyle, &TFont::SetStyle>("Style", FontStyleType),
  };
  static const TClassInfo info{"TFont", &TPersistent::StaticClass(), props};
  return info;
}

void TFont::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed();
}

void TFont::SetHeight(int value) {
  if (value == height_) return;
  // Checked before the store, so a height refused with an exception leaves the font as it was.
  CheckRange(*this, "Height", value);
  height_ = value;
  Changed();
}

void TFont::SetName(std::string_view value) {
  // Converted before comparing, so the test is on the name as it would be kept.
  const ShortString name(value);
  if (name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

// Size and height have opposite signs: a height of -13 is -9.75 before rounding, which gives a
// size of 10.
int TFont::GetSize() const {
  return static_cast<int>(-MulDiv(height_, 72, 96));
}

void TFont::SetSize(int points) {
  // This range keeps the height within a SmallInt: 24575 points come to 32766.67, rounded to
  // 32767, while one point more would give 32768.
  CheckRange(*this, "Size", points);
  SetHeight(static_cast<int>(-MulDiv(points, 96, 72)));
}

// Copies all attributes at once, so OnChange fires at most once, and not at all for an equal font
// or for the font itself. A source that is not a font is left to TPersistent.
void TFont::Assign(const TPersistent& source) {
  const auto* font = dynamic_cast<const TFont*>(&source);
  if (font == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (SameAs(*font)) return;
  CopyAttributes(*font);
  Changed();
}

bool TFont::SameAs(const TFont& other) const {
  return color_ == other.color_ && height_ == other.height_ && name_ == other.name_ &&
         style_ == other.style_;
}

// Leaves OnChange alone and does not call Changed; that is up to the caller. An attribute added
// here belongs in SameAs too, or Assign would miss a difference in it.
void TFont::CopyAttributes(const TFont& other) {
  color_ = other.color_;
  height_ = other.height_;
  name_ = other.name_;
  style_ = other.style_;
}

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace Lumo
