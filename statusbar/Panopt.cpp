#include <lumo/Panopt.h>

#include <algorithm>

#include <lumo/DateTime.h>
#include <lumo/Widgetset.h>

namespace Lumo {

namespace {

// Pixels on either side of a fitted text inside the panel's border and bevels.
constexpr int kFitMargin = 4;

}  // namespace

// Only Alignment and ElideCaption declare a default (so that forms without ElideCaption
// read and write as before); every other property is stored whatever it holds, strings
// when not empty.
const TClassInfo& TPanelOptions::StaticClass() {
  using O = TPanelOptions;
  static const TPropInfo props[] = {
      Prop::Enum<&O::GetAlignment, &O::SetAlignment>("Alignment", AlignmentType,
                                                     {.Default = taCenter}),
      Prop::Enum<&O::GetBevelInner, &O::SetBevelInner>("BevelInner", PanelBevelType),
      Prop::Enum<&O::GetBevelOuter, &O::SetBevelOuter>("BevelOuter", PanelBevelType),
      Prop::Int<&O::GetBevelWidth, &O::SetBevelWidth>("BevelWidth", BevelWidthType),
      Prop::Enum<&O::GetBorderStyle, &O::SetBorderStyle>("BorderStyle", BorderStyleType),
      Prop::Str<&O::GetCaption, &O::SetCaption>("Caption"),
      Prop::Bool<&O::GetCtl3D, &O::SetCtl3D>("Ctl3D"),
      Prop::Ord<&O::GetCursor, &O::SetCursor>("Cursor", TTypeKind::Cursor, &CursorType),
      Prop::Ord<&O::GetColor, &O::SetColor>("Color", TTypeKind::Color, &ColorType),
      Prop::Str<&O::GetDisplay, &O::SetDisplay>("Display"),
      Prop::Bool<&O::GetElideCaption, &O::SetElideCaption>("ElideCaption", {.Default = false}),
      Prop::Object<&O::GetFont, &O::SetFont>("Font", TFont::StaticClass()),
      Prop::Str<&O::GetHint, &O::SetHint>("Hint"),
      Prop::Bool<&O::GetShowHint, &O::SetShowHint>("ShowHint"),
      Prop::Bool<&O::GetVisible, &O::SetVisible>("Visible"),
      Prop::Int<&O::GetWidth, &O::SetWidth>("Width", SmallIntType),
  };
  static const TClassInfo info{"TPanelOptions", &TPersistent::StaticClass(), props};
  return info;
}

void TPanelOptions::SetDisplay(std::string_view value) {
  Display = value;
  FitWidth();
}

void TPanelOptions::SetFont(const TFont* value) {
  Panel->SetFont(value);
  FitWidth();
}

void TPanelOptions::SetWidth(int value) {
  Panel->SetWidth(value);
  autoWidth_ = false;
}

void TPanelOptions::SetAutoWidth(bool value) {
  autoWidth_ = value;
  fitted_.reset();
  FitWidth();
}

void TPanelOptions::FitWidth() {
  if (!autoWidth_ || Panel == nullptr) return;
  const TFont& font = Panel->ShownFont();
  const int frame = (GetBorderStyle() == bsSingle ? 1 : 0) + Panel->GetBorderWidth() +
                    (GetBevelOuter() != bvNone ? GetBevelWidth() : 0) +
                    (GetBevelInner() != bvNone ? GetBevelWidth() : 0);
  if (fitted_ && fitted_->Display == Display && fitted_->Font.SameAs(font) &&
      fitted_->Frame == frame)
    return;
  // The widest the pattern writes: every month (for the month names, and with them
  // weekdays), day 28, before and after noon.
  int text = 0;
  for (int month = 1; month <= 12; ++month) {
    for (int hour : {10, 22}) {
      const TDateTime sample =
          ComposeDateTime(EncodeDate(2000, month, 28), EncodeTime(hour, 58, 58, 0));
      text = std::max(text, Widgetset().TextExtent(FormatDateTime(Display, sample), font).X);
    }
  }
  Panel->SetWidth(std::clamp(text + 2 * (frame + kFitMargin), 0, 32767));
  fitted_ = std::make_unique<TFitted>(TFitted{Display, font, frame});
}

}  // namespace Lumo
