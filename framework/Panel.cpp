#include <lumo/Panel.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <lumo/GuiThread.h>

namespace Lumo {

namespace {

// The room a styled frame leaves around the caption: as a status bar lays out its items,
// two pixels at either side and one above and below.
constexpr int kStyledSide = 2;
constexpr int kStyledTop = 1;

}  // namespace

const TClassInfo& TCustomPanel::StaticClass() {
  static const TClassInfo info{"TCustomPanel", &TWinControl::StaticClass()};
  return info;
}

TCustomPanel::TCustomPanel(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == alignment_) return;
  alignment_ = value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == bevelInner_ && !styledFrame_) return;
  bevelInner_ = value;
  FrameWritten();
}

void TCustomPanel::SetBevelOuter(TPanelBevel value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == bevelOuter_ && !styledFrame_) return;
  bevelOuter_ = value;
  FrameWritten();
}

void TCustomPanel::SetBevelWidth(int value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == bevelWidth_ && !styledFrame_) return;
  CheckRange(*this, "BevelWidth", value);
  bevelWidth_ = value;
  FrameWritten();
}

void TCustomPanel::SetBorderWidth(int value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == borderWidth_ && !styledFrame_) return;
  CheckRange(*this, "BorderWidth", value);
  borderWidth_ = value;
  FrameWritten();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == borderStyle_ && !styledFrame_) return;
  if (value != borderStyle_) {
    borderStyle_ = value;
    RecreateWnd();
  }
  FrameWritten();
}

void TCustomPanel::SetStyledFrame(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == styledFrame_) return;
  styledFrame_ = value;
  LookChanged();
}

void TCustomPanel::FrameWritten() {
  styledFrame_ = false;
  LookChanged();
}

int TCustomPanel::FrameWidth() const {
  if (styledFrame_) return kStyledSide;
  return (borderStyle_ == bsSingle ? 1 : 0) + borderWidth_ +
         (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
}

void TCustomPanel::SetAccessibleName(std::string_view value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == accessibleName_) return;
  accessibleName_ = value;
  // The window's name is what the caption or this says: tell whoever listens.
  if (GetCaption().empty() && HandleAllocated()) Handle()->SetText(GetCaption().view());
}

std::string TCustomPanel::SpokenName() const {
  const ShortString caption = GetCaption();
  return caption.empty() ? accessibleName_ : caption.str();
}

void TCustomPanel::SetElideCaption(bool value) {
  LUMO_ASSERT_GUI_THREAD();
  if (value == elideCaption_) return;
  elideCaption_ = value;
  Invalidate();
}

void TCustomPanel::HintChanged() {
  if (elidedCaption_ == nullptr || !GetHint().empty()) {
    TWinControl::HintChanged();
  } else if (HandleAllocated()) {
    Handle()->SetHint(*elidedCaption_, true);
  }
}

void TCustomPanel::LookChanged() {
  Realign();
  Invalidate();
}

TRect TCustomPanel::ClientRect() const {
  // The border takes one pixel on each side, so a panel of 185 by 41 has a client area of 183 by
  // 39. A panel smaller than its border gets 0 rather than a negative size.
  const int border = borderStyle_ == bsSingle ? 2 : 0;
  return {0, 0, std::max(GetWidth() - border, 0), std::max(GetHeight() - border, 0)};
}

TPoint TCustomPanel::ClientOrigin() const {
  return borderStyle_ == bsSingle ? TPoint{1, 1} : TPoint{0, 0};
}

void TCustomPanel::AdjustClientRect(TRect& rect) const {
  if (styledFrame_) {
    // Inside the styled frame's room, which counts from the window's edge.
    const TPoint origin = ClientOrigin();
    rect = {std::max(rect.Left, kStyledSide - origin.X), std::max(rect.Top, kStyledTop - origin.Y),
            std::min(rect.Right, GetWidth() - kStyledSide - origin.X),
            std::min(rect.Bottom, GetHeight() - kStyledTop - origin.Y)};
    return;
  }
  int inset = borderWidth_;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  rect = rect.Inflated(-inset);
}

namespace {

constexpr std::string_view kEllipsis = "\u2026";

// Where the UTF-8 characters of text start, and its end.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  // Bytes of the form 10xxxxxx continue a character and the others start one. The bytes 61 C3 A9
  // hold two characters and give 0, 1 and the end, 3.
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// text shortened with an ellipsis to fit width in font, keeping as many characters as
// fit: the first ones when atEnd, else as many from each end. Text that fits is kept.
std::string Elided(TCanvas& canvas, std::string_view text, const TFont& font, int width,
                   bool atEnd) {
  if (canvas.TextWidth(text, font) <= width) return std::string(text);
  const std::vector<std::size_t> starts = CharacterStarts(text);
  const std::size_t characters = starts.size() - 1;
  auto keeping = [&](std::size_t kept) {
    // When both ends are kept, the odd character goes to the head: 5 kept of "abcdefghi" gives a
    // head of 3 and a tail of 2, so "abc", the ellipsis and "hi".
    const std::size_t head = atEnd ? kept : (kept + 1) / 2;
    const std::size_t tail = kept - head;
    std::string out(text.substr(0, starts[head]));
    out += kEllipsis;
    // With no tail this reads the last entry of starts, the end of the text, and adds nothing.
    out += text.substr(starts[characters - tail]);
    return out;
  };
  // The most characters kept that still fit, found by halving.
  std::size_t low = 0, high = characters - 1;
  while (low < high) {
    // Rounding up keeps mid above low, so low = mid makes progress. Rounding down would loop
    // forever once high is low + 1.
    const std::size_t mid = (low + high + 1) / 2;
    if (canvas.TextWidth(keeping(mid), font) <= width)
      low = mid;
    else
      high = mid - 1;
  }
  // If not even one character fits beside the ellipsis, low is still 0 and the ellipsis is
  // returned alone, even where it is wider than width.
  return keeping(low);
}

// A raised bevel is light at the top and dark at the bottom, a lowered one the reverse. Paint does
// not ask for bvNone.
void BevelColors(TPanelBevel bevel, TColor& top, TColor& bottom) {
  top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
  bottom = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}
}  // namespace

TAccessibleRole TCustomPanel::AccessibleRole() const {
  // The role follows the current number of children, so adding the first child or removing the
  // last one changes it.
  return ControlCount() > 0 ? TAccessibleRole::Grouping : TAccessibleRole::Text;
}

void TCustomPanel::Paint(TCanvas& canvas) {
  TRect rect = LocalRect();
  if (styledFrame_) {
    // The face first: the system's frame may fill the item's background itself.
    canvas.FillRect(rect, GetColor());
    canvas.StatusItemFrame(rect);
    rect = {rect.Left + kStyledSide, rect.Top + kStyledTop, rect.Right - kStyledSide,
            rect.Bottom - kStyledTop};
  } else {
    TColor top, bottom;
    if (borderStyle_ == bsSingle) canvas.Frame3D(rect, clWindowFrame, clWindowFrame, 1);
    if (bevelOuter_ != bvNone) {
      BevelColors(bevelOuter_, top, bottom);
      canvas.Frame3D(rect, top, bottom, bevelWidth_);
    }
    canvas.Frame3D(rect, GetColor(), GetColor(), borderWidth_);
    if (bevelInner_ != bvNone) {
      BevelColors(bevelInner_, top, bottom);
      canvas.Frame3D(rect, top, bottom, bevelWidth_);
    }
    canvas.FillRect(rect, GetColor());
  }
  const ShortString caption = GetCaption();
  std::string whole;  // the caption, when it is shortened
  if (elideCaption_ && !caption.empty()) {
    std::string shown = Elided(canvas, caption.view(), ShownFont(), std::max(rect.Width(), 0),
                               alignment_ != taCenter);
    if (shown != caption.view()) whole = caption.str();
    canvas.TextRect(rect, shown, alignment_, ShownFont());
  } else if (!caption.empty()) {
    canvas.TextRect(rect, caption.view(), alignment_, ShownFont());
  }
  if (whole !=
      (elidedCaption_ != nullptr ? std::string_view(*elidedCaption_) : std::string_view())) {
    elidedCaption_ = whole.empty() ? nullptr : std::make_unique<std::string>(std::move(whole));
    HintChanged();
  }
}

// The published properties, in the order the writer stores them.
const TClassInfo& TPanel::StaticClass() {
  using P = TCustomPanel;
  // The accessors are those of TCustomPanel, which publishes none of them itself. The defaults
  // describe a newly built panel, such as the clBtnFace its constructor sets, and have to change
  // along with it.
  static const TPropInfo props[] = {
      Prop::Enum<&P::GetAlign, &P::SetAlign>("Align", AlignType, {.Default = alNone}),
      Prop::Enum<&P::GetAlignment, &P::SetAlignment>("Alignment", AlignmentType,
                                                     {.Default = taCenter}),
      Prop::Enum<&P::GetBevelInner, &P::SetBevelInner>("BevelInner", PanelBevelType,
                                                       {.Default = bvNone}),
      Prop::Enum<&P::GetBevelOuter, &P::SetBevelOuter>("BevelOuter", PanelBevelType,
                                                       {.Default = bvRaised}),
      Prop::Int<&P::GetBevelWidth, &P::SetBevelWidth>("BevelWidth", BevelWidthType, {.Default = 1}),
      Prop::Int<&P::GetBorderWidth, &P::SetBorderWidth>("BorderWidth", WordType, {.Default = 0}),
      Prop::Enum<&P::GetBorderStyle, &P::SetBorderStyle>("BorderStyle", BorderStyleType,
                                                         {.Default = bsNone}),
      Prop::Bool<&P::GetEnabled, &P::SetEnabled>("Enabled", {.Default = true}),
      Prop::Str<&P::GetCaption, &P::SetCaption>("Caption"),
      Prop::Ord<&P::GetColor, &P::SetColor>(
          "Color", TTypeKind::Color, &ColorType,
          {.Default = clBtnFace, .Stored = &TControl::ColorStored}),
      Prop::Bool<&P::GetCtl3D, &P::SetCtl3D>("Ctl3D", {.Stored = &TControl::Ctl3DStored}),
      Prop::Object<&P::GetFont, &P::SetFont>("Font", TFont::StaticClass(),
                                             {.Stored = &TControl::FontStored}),
      Prop::Bool<&P::GetParentColor, &P::SetParentColor>("ParentColor", {.Default = false}),
      Prop::Bool<&P::GetParentCtl3D, &P::SetParentCtl3D>("ParentCtl3D", {.Default = true}),
      Prop::Bool<&P::GetParentFont, &P::SetParentFont>("ParentFont", {.Default = true}),
      Prop::Bool<&P::GetParentShowHint, &P::SetParentShowHint>("ParentShowHint", {.Default = true}),
      Prop::Bool<&P::GetShowHint, &P::SetShowHint>("ShowHint",
                                                   {.Stored = &TControl::ShowHintStored}),
      Prop::Int<&P::GetTabOrder, &P::SetTabOrder>("TabOrder", TabOrderType, {.Default = -1}),
      Prop::Bool<&P::GetVisible, &P::SetVisible>("Visible", {.Default = true}),
      Prop::Event<&P::GetOnClick, &P::SetOnClick>("OnClick"),
      Prop::Event<&P::GetOnDblClick, &P::SetOnDblClick>("OnDblClick"),
  };
  static const TClassInfo info{"TPanel", &TCustomPanel::StaticClass(), props, {},
                               {},       &CreateInstance<TPanel>};
  return info;
}

}  // namespace Lumo
