#include <lumo/RadioGroup.h>

#include <algorithm>

#include <lumo/ApplicationHooks.h>

namespace Lumo {

const TClassInfo& TRadioGroup::StaticClass() {
  using R = TRadioGroup;
  static const TPropInfo props[] = {
      Prop::Enum<&R::GetAlign, &R::SetAlign>("Align", AlignType, {.Default = alNone}),
      Prop::Str<&R::GetCaption, &R::SetCaption>("Caption"),
      Prop::Ord<&R::GetColor, &R::SetColor>("Color", TTypeKind::Color, &ColorType,
                                            {.Stored = &TControl::ColorStored}),
      Prop::Int<&R::GetColumns, &R::SetColumns>("Columns", ShortIntType, {.Default = 1}),
      Prop::Bool<&R::GetCtl3D, &R::SetCtl3D>("Ctl3D", {.Stored = &TControl::Ctl3DStored}),
      Prop::Bool<&R::GetEnabled, &R::SetEnabled>("Enabled", {.Default = true}),
      Prop::Object<&R::GetFont, &R::SetFont>("Font", TFont::StaticClass(),
                                             {.Stored = &TControl::FontStored}),
      Prop::Int<&R::GetItemIndex, &R::SetItemIndex>("ItemIndex", SmallIntType, {.Default = -1}),
      Prop::Object<&R::GetItems, &R::SetItems>("Items", TStrings::StaticClass()),
      Prop::Bool<&R::GetParentColor, &R::SetParentColor>("ParentColor", {.Default = true}),
      Prop::Bool<&R::GetParentCtl3D, &R::SetParentCtl3D>("ParentCtl3D", {.Default = true}),
      Prop::Bool<&R::GetParentFont, &R::SetParentFont>("ParentFont", {.Default = true}),
      Prop::Bool<&R::GetParentShowHint, &R::SetParentShowHint>("ParentShowHint", {.Default = true}),
      Prop::Bool<&R::GetShowHint, &R::SetShowHint>("ShowHint",
                                                   {.Stored = &TControl::ShowHintStored}),
      Prop::Int<&R::GetTabOrder, &R::SetTabOrder>("TabOrder", TabOrderType, {.Default = -1}),
      Prop::Bool<&R::GetVisible, &R::SetVisible>("Visible", {.Default = true}),
      Prop::Event<&R::GetOnClick, &R::SetOnClick>("OnClick"),
  };
  static const TClassInfo info{
      "TRadioGroup", &TWinControl::StaticClass(), props, {}, {}, &CreateInstance<TRadioGroup>};
  return info;
}

TRadioGroup::TRadioGroup(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<TStrings>()) {
  items_->OnChange = MakeEvent<&TRadioGroup::ItemsChanged>(this);
  SetBounds(0, 0, 185, 105);
  SetParentColor(true);
}

TRadioGroup::~TRadioGroup() {
  // Unhooked so that the list cannot call back into a group that is being destroyed.
  items_->OnChange = {};
}

void TRadioGroup::SetItems(const TStrings* value) {
  // The group's own list object stays, together with its change handler; null is ignored.
  if (value != nullptr) items_->Assign(*value);
}

void TRadioGroup::SetItemIndex(int value) {
  CheckRange(*this, "ItemIndex", value);
  // -1 stands for no choice. With three items 7 becomes 2, and with no items each index becomes
  // -1.
  if (!ComponentState().Contains(csReading)) value = std::clamp(value, -1, items_->Count() - 1);
  if (value == itemIndex_) return;
  itemIndex_ = value;
  if (HandleAllocated()) Handle()->SetItemIndex(itemIndex_);
}

void TRadioGroup::SetColumns(int value) {
  CheckRange(*this, "Columns", value);
  // A value that passes the range check may still be narrowed: 0 is kept as 1 and 40 as 16.
  columns_ = std::clamp(value, 1, 16);
}

void TRadioGroup::ItemsChanged(TObject*) {
  // A shortened list pulls the index back to its last item, from 4 to 2 when three are left, and
  // an emptied one gives -1.
  if (!ComponentState().Contains(csReading) && itemIndex_ >= items_->Count())
    itemIndex_ = items_->Count() - 1;
  if (!HandleAllocated()) return;
  Handle()->SetItems(items_->GetStrings());
  // The index goes after the items because it refers to a position in the new list.
  Handle()->SetItemIndex(itemIndex_);
}

void TRadioGroup::WindowItemClicked(int index) {
  RunEvent([&] {
    // An index outside the present list is dropped, and no click event follows.
    if (index < 0 || index >= items_->Count()) return;
    // Set before Click so that the handler reads the new choice. Clicking the item already chosen
    // changes nothing here but still raises the event.
    SetItemIndex(index);
    Click();
  });
}

void TRadioGroup::Loaded() {
  TWinControl::Loaded();
  SetItemIndex(itemIndex_);  // the stored index, now that the items are known
}

void TRadioGroup::HandleCreated() {
  Handle()->SetFont(ShownFont());
  Handle()->SetItems(items_->GetStrings());
  Handle()->SetItemIndex(itemIndex_);
}

void TRadioGroup::FontChanged() {
  if (HandleAllocated()) Handle()->SetFont(ShownFont());
  TWinControl::FontChanged();
}

}  // namespace Lumo
