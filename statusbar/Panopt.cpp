#include <lumo/Panopt.h>

namespace Lumo {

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

}  // namespace Lumo
