#pragma once

#include <cstdint>
#include <string_view>

#include <lumo/Persistent.h>
#include <lumo/ShortString.h>
#include <lumo/Types.h>

namespace Lumo {

// A colour: an RGB value 0x00BBGGRR (top byte 0, 1 or 2), or −1..−21 for one of the
// system's colours.
using TColor = std::int32_t;

// The system's colours, which the widgetset maps to its theme: scroll bar, desktop,
// captions, menus, window and frame, texts, borders, workspace, selection and the faces,
// shading and text of buttons.
constexpr TColor clScrollBar = -1;
constexpr TColor clBackground = -2;
constexpr TColor clActiveCaption = -3;
constexpr TColor clInactiveCaption = -4;
constexpr TColor clMenu = -5;
constexpr TColor clWindow = -6;
constexpr TColor clWindowFrame = -7;
constexpr TColor clMenuText = -8;
constexpr TColor clWindowText = -9;
constexpr TColor clCaptionText = -10;
constexpr TColor clActiveBorder = -11;
constexpr TColor clInactiveBorder = -12;
constexpr TColor clAppWorkSpace = -13;
constexpr TColor clHighlight = -14;
constexpr TColor clHighlightText = -15;
constexpr TColor clBtnFace = -16;
constexpr TColor clBtnShadow = -17;
constexpr TColor clGrayText = -18;
constexpr TColor clBtnText = -19;
constexpr TColor clInactiveCaptionText = -20;
constexpr TColor clBtnHighlight = -21;
// How many system colours there are: they run from −1 down to −SystemColorCount.
constexpr int SystemColorCount = 21;

// The colour of r, g and b, each 0..255.
constexpr TColor RGB(int r, int g, int b) {
  return TColor(r | (g << 8) | (b << 16));
}
// The sixteen standard colours.
constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clMaroon = RGB(128, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clOlive = RGB(128, 128, 0);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clPurple = RGB(128, 0, 128);
constexpr TColor clTeal = RGB(0, 128, 128);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clYellow = RGB(255, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clWhite = RGB(255, 255, 255);

// The colour type: LongInt range with the 37 colour identifiers.
extern const TOrdType ColorType;

// A colour's red, green and blue components.
struct TRGB {
  // Each 0..255, 0 by default.
  std::uint8_t R = 0, G = 0, B = 0;
  // Equal when all three components are.
  friend bool operator==(const TRGB&, const TRGB&) = default;
};

// The RGB value of a colour; system colours come from the current widgetset.
TRGB ColorToRGB(TColor color);

// A cursor identifier: crDefault 0, the standard cursors negative.
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -5;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
extern const TOrdType CursorType;  // SmallInt range with the cursor identifiers
// The font size type: −24575..24575, in points.
extern const TOrdType FontSizeType;

// A font's styles: bold, italic, underlined and struck out; the set of them, and its type
// information.
enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
extern const TOrdType FontStyleType;

// A font: colour, height, name and style. A positive Height is the cell height in
// pixels, a negative one the character height; Size is in points at 96 pixels per inch.
// Height takes -32768..32767 and Size -24575..24575 (ERangeError outside).
// Each change calls OnChange, through which the holder repaints.
class TFont : public TPersistent {
  LUMO_CLASS(TFont)

  TFont() = default;
  TFont(const TFont& other) : TPersistent() { CopyAttributes(other); }
  TFont& operator=(const TFont& other) {
    Assign(other);
    return *this;
  }

  TColor GetColor() const { return color_; }  // clWindowText
  void SetColor(TColor value);
  int GetHeight() const { return height_; }  // −13
  void SetHeight(int value);
  const ShortString& GetName() const { return name_; }  // "System"
  void SetName(std::string_view value);
  TFontStyles GetStyle() const { return style_; }  // []
  void SetStyle(TFontStyles value);
  int GetSize() const;  // 10
  void SetSize(int points);

  void Assign(const TPersistent& source) override;
  bool SameAs(const TFont& other) const;

  // Called after every change of an attribute.
  TNotifyEvent OnChange;

 private:
  void CopyAttributes(const TFont& other);
  void Changed();

  TColor color_ = clWindowText;
  int height_ = -13;
  ShortString name_ = "System";
  TFontStyles style_;
};

}  // namespace Lumo
