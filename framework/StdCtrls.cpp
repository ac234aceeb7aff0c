#include <lumo/StdCtrls.h>

#include <algorithm>

namespace Lumo {

// ---------------------------------------------------------------------------------------
// TButton

const TClassInfo& TButton::StaticClass() {
  using B = TButton;
  static const TPropInfo props[] = {
      Prop::Bool<&B::GetCancel, &B::SetCancel>("Cancel", {.Default = false}),
      Prop::Str<&B::GetCaption, &B::SetCaption>("Caption"),
      Prop::Bool<&B::GetDefault, &B::SetDefault>("Default", {.Default = false}),
      Prop::Bool<&B::GetEnabled, &B::SetEnabled>("Enabled", {.Default = true}),
      Prop::Object<&B::GetFont, &B::SetFont>("Font", TFont::StaticClass(),
                                             {.Stored = &TControl::FontStored}),
      Prop::Int<&B::GetModalResult, &B::SetModalResult>("ModalResult", LongIntType,
                                                        {.Default = mrNone}),
      Prop::Bool<&B::GetParentFont, &B::SetParentFont>("ParentFont", {.Default = true}),
      Prop::Bool<&B::GetParentShowHint, &B::SetParentShowHint>("ParentShowHint", {.Default = true}),
      Prop::Bool<&B::GetShowHint, &B::SetShowHint>("ShowHint",
                                                   {.Stored = &TControl::ShowHintStored}),
      Prop::Int<&B::GetTabOrder, &B::SetTabOrder>("TabOrder", TabOrderType, {.Default = -1}),
      Prop::Bool<&B::GetVisible, &B::SetVisible>("Visible", {.Default = true}),
      Prop::Event<&B::GetOnClick, &B::SetOnClick>("OnClick"),
  };
  static const TClassInfo info{"TButton", &TWinControl::StaticClass(), props, {},
                               {},        &CreateInstance<TButton>};
  return info;
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetColor(clBtnFace);
}

void TButton::SetDefault(bool value) {
  if (value == default_) return;
  default_ = value;
  // Without a handle the field alone changes, and HandleCreated sends it later.
  if (HandleAllocated()) Handle()->SetDefault(value);
}

void TButton::Click() {
  // Taken before the handler runs, so that modalResult_ is not read from a destroyed button. The
  // result is read after the handler, which can therefore still change it: setting mrNone there
  // keeps ModalResultChosen from being called.
  const TComponentRef self(this);
  TWinControl::Click();
  if (!self || modalResult_ == mrNone) return;  // the handler may have freed the button
  ModalResultChosen(modalResult_);
}

void TButton::HandleCreated() {
  Handle()->SetFont(ShownFont());
  Handle()->SetDefault(default_);
}

void TButton::FontChanged() {
  if (HandleAllocated()) Handle()->SetFont(ShownFont());
  TWinControl::FontChanged();
}

bool TButton::KeyDown(TWinControl& source, int key, TShiftState shift) {
  // Return counts as a click only when it comes from this button with no shift state; other keys
  // go to the base class. Returning true reports the key as used.
  if (&source == this && key == VK_RETURN && shift.Empty()) {
    Click();
    return true;
  }
  return TWinControl::KeyDown(source, key, shift);
}

// ---------------------------------------------------------------------------------------
// TLabel

const TClassInfo& TLabel::StaticClass() {
  using L = TLabel;
  static const TPropInfo props[] = {
      Prop::Enum<&L::GetAlign, &L::SetAlign>("Align", AlignType, {.Default = alNone}),
      Prop::Enum<&L::GetAlignment, &L::SetAlignment>("Alignment", AlignmentType,
                                                     {.Default = taLeftJustify}),
      Prop::Bool<&L::GetAutoSize, &L::SetAutoSize>("AutoSize", {.Default = true}),
      Prop::Str<&L::GetCaption, &L::SetCaption>("Caption"),
      Prop::Ord<&L::GetColor, &L::SetColor>("Color", TTypeKind::Color, &ColorType,
                                            {.Stored = &TControl::ColorStored}),
      Prop::Bool<&L::GetEnabled, &L::SetEnabled>("Enabled", {.Default = true}),
      Prop::Object<&L::GetFont, &L::SetFont>("Font", TFont::StaticClass(),
                                             {.Stored = &TControl::FontStored}),
      Prop::Bool<&L::GetParentColor, &L::SetParentColor>("ParentColor", {.Default = true}),
      Prop::Bool<&L::GetParentFont, &L::SetParentFont>("ParentFont", {.Default = true}),
      Prop::Bool<&L::GetParentShowHint, &L::SetParentShowHint>("ParentShowHint", {.Default = true}),
      Prop::Bool<&L::GetShowHint, &L::SetShowHint>("ShowHint",
                                                   {.Stored = &TControl::ShowHintStored}),
      Prop::Bool<&L::GetVisible, &L::SetVisible>("Visible", {.Default = true}),
      Prop::Bool<&L::GetWordWrap, &L::SetWordWrap>("WordWrap", {.Default = false}),
      Prop::Event<&L::GetOnClick, &L::SetOnClick>("OnClick"),
  };
  static const TClassInfo info{"TLabel", &TGraphicControl::StaticClass(), props, {},
                               {},       &CreateInstance<TLabel>};
  return info;
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

void TLabel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  // Switching auto size off leaves the bounds as they are, since AdjustBounds then returns at
  // once.
  AdjustBounds();
}

void TLabel::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  AdjustBounds();
  // The line breaks can change while the bounds stay the same, so the repaint does not depend on
  // AdjustBounds.
  Invalidate();
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Invalidate();
}

std::vector<std::string> TLabel::Lines() const {
  std::vector<std::string> lines;
  const std::string_view text = GetCaption();
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find_first_of("\r\n", start);
    const std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!wordWrap_) {
      lines.emplace_back(paragraph);
    } else {
      // Greedy breaking at blanks: as many words on a line as its width takes.
      std::string line;
      std::size_t pos = 0;
      bool any = false;
      while (pos <= paragraph.size()) {
        std::size_t blank = paragraph.find(' ', pos);
        if (blank == std::string_view::npos) blank = paragraph.size();
        const std::string_view word = paragraph.substr(pos, blank - pos);
        std::string candidate =
            line.empty() && !any ? std::string(word) : line + " " + std::string(word);
        if (any && Widgetset().TextExtent(candidate, ShownFont()).X > GetWidth()) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = std::move(candidate);
        }
        any = true;
        pos = blank + 1;
      }
      lines.push_back(line);
    }
    if (end == std::string_view::npos) break;
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

void TLabel::AdjustBounds() {
  if (!autoSize_ || ComponentState().Contains(csLoading)) return;
  if (GetParent() == nullptr || !GetParent()->HandleAllocated()) return;
  const TFont& font = ShownFont();
  const int lineHeight = Widgetset().TextExtent(" ", font).Y;
  const std::vector<std::string> lines = Lines();
  if (wordWrap_) {
    SetBounds(GetLeft(), GetTop(), GetWidth(), lineHeight * static_cast<int>(lines.size()));
    return;
  }
  int width = 0;
  for (const std::string& line : lines)
    width = std::max(width, Widgetset().TextExtent(line.empty() ? " " : line, font).X);
  SetBounds(GetLeft(), GetTop(), width, lineHeight * static_cast<int>(lines.size()));
}

void TLabel::Paint(TCanvas& canvas) {
  const TRect face = LocalRect();
  canvas.FillRect(face, GetColor());
  const TFont& font = ShownFont();
  const int lineHeight = canvas.TextHeight(font);
  int top = 0;
  for (const std::string& line : Lines()) {
    if (top >= face.Bottom) break;
    if (!line.empty())
      canvas.TextRect({0, top, face.Right, top + lineHeight}, line, alignment_, font);
    top += lineHeight;
  }
}

void TLabel::TextChanged() {
  // The bounds are refitted first, so that the base class handles the change with the new size in
  // place; FontChanged keeps the same order.
  AdjustBounds();
  TGraphicControl::TextChanged();
}

void TLabel::FontChanged() {
  AdjustBounds();
  TGraphicControl::FontChanged();
}

}  // namespace Lumo
