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
  format_.clear();
  FitWidth();
}

const std::string& TPanelOptions::GetFormat() const {
  static const std::string none;
  return Display == formatOver_ ? format_ : none;
}

void TPanelOptions::SetFormat(std::string_view value) {
  format_ = value;
  formatOver_ = Display;
  FitWidth();
}

void TPanelOptions::SetFormatter(TClockFormatter value) {
  formatter_ = value;
  FitWidth();
}

std::string TPanelOptions::ClockText(TDateTime moment, TDateTime shown) const {
  if (formatter_ != nullptr && !GetFormat().empty()) return formatter_(format_, moment);
  return FormatDateTime(Display, shown);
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
  const int frame = Panel->FrameWidth();
  if (fitted_ && fitted_->Display == Display && fitted_->Format == GetFormat() &&
      fitted_->Formatter == formatter_ && fitted_->Font.SameAs(font) && fitted_->Frame == frame)
    return;
  int text = 0;
  if (!BuiltInText.empty()) {
    // An indicator shows one text, or nothing.
    text = Widgetset().TextExtent(Display.empty() ? BuiltInText : Display.view(), font).X;
  } else {
    // The widest the panel writes: every month (for the month names, and with them
    // weekdays), day 28, before and after noon, with three-digit milliseconds.
    for (int month = 1; month <= 12; ++month) {
      for (int hour : {10, 22}) {
        const TDateTime sample =
            ComposeDateTime(EncodeDate(2000, month, 28), EncodeTime(hour, 58, 58, 888));
        text = std::max(text, Widgetset().TextExtent(ClockText(sample, sample), font).X);
      }
    }
  }
  Panel->SetWidth(std::clamp(text + 2 * (frame + kFitMargin), 0, 32767));
  fitted_ = std::make_unique<TFitted>(TFitted{Display, GetFormat(), formatter_, font, frame});
}

}  // namespace Lumo
