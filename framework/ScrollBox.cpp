/*
 * Tells the native scroll box how far its children reach. ControlsChanged works out the range and
 * sends it only when it differs from the one last sent. Without a handle nothing is sent or
 * remembered; HandleCreated sends the first range.
 */
#include <lumo/ScrollBox.h>

#include <algorithm>

namespace Lumo {

const TClassInfo& TScrollBox::StaticClass() {
  using S = TScrollBox;
  static const TPropInfo props[] = {
      Prop::Enum<&S::GetAlign, &S::SetAlign>("Align", AlignType, {.Default = alNone}),
      Prop::Ord<&S::GetColor, &S::SetColor>("Color", TTypeKind::Color, &ColorType,
                                            {.Stored = &TControl::ColorStored}),
      Prop::Bool<&S::GetCtl3D, &S::SetCtl3D>("Ctl3D", {.Stored = &TControl::Ctl3DStored}),
      Prop::Bool<&S::GetEnabled, &S::SetEnabled>("Enabled", {.Default = true}),
      Prop::Object<&S::GetFont, &S::SetFont>("Font", TFont::StaticClass(),
                                             {.Stored = &TControl::FontStored}),
      Prop::Bool<&S::GetParentColor, &S::SetParentColor>("ParentColor", {.Default = true}),
      Prop::Bool<&S::GetParentCtl3D, &S::SetParentCtl3D>("ParentCtl3D", {.Default = true}),
      Prop::Bool<&S::GetParentFont, &S::SetParentFont>("ParentFont", {.Default = true}),
      Prop::Bool<&S::GetParentShowHint, &S::SetParentShowHint>("ParentShowHint", {.Default = true}),
      Prop::Bool<&S::GetShowHint, &S::SetShowHint>("ShowHint",
                                                   {.Stored = &TControl::ShowHintStored}),
      Prop::Int<&S::GetTabOrder, &S::SetTabOrder>("TabOrder", TabOrderType, {.Default = -1}),
      Prop::Bool<&S::GetVisible, &S::SetVisible>("Visible", {.Default = true}),
      Prop::Event<&S::GetOnClick, &S::SetOnClick>("OnClick"),
  };
  static const TClassInfo info{"TScrollBox", &TWinControl::StaticClass(), props, {},
                               {},           &CreateInstance<TScrollBox>};
  return info;
}

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 185, 41);
  SetParentColor(true);
}

// Takes the furthest right and bottom edges separately: visible children ending at (100, 40) and
// (60, 90) give 100 by 90. Hidden children do not count, and with no visible ones the range is
// empty.
TPoint TScrollBox::ScrollRange() const {
  TPoint range;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    if (!c->GetVisible()) continue;
    range.X = std::max(range.X, c->BoundsRect().Right);
    range.Y = std::max(range.Y, c->BoundsRect().Bottom);
  }
  return range;
}

void TScrollBox::ControlsChanged() {
  if (!HandleAllocated()) return;
  const TPoint range = ScrollRange();
  if (range == pushed_) return;
  // Remembered before the call, so a nested ControlsChanged with the same range ends at the
  // comparison above.
  pushed_ = range;
  Handle()->SetScrollRange(range.X, range.Y);
}

void TScrollBox::HandleCreated() {
  // A new window has been told no range yet. ScrollRange does not go below zero, so -1 differs
  // from its result and even an empty range is sent.
  pushed_ = {-1, -1};
  ControlsChanged();
}

}  // namespace Lumo
