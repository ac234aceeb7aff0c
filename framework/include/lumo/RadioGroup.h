#pragma once

#include <memory>

#include <lumo/Controls.h>
#include <lumo/Strings.h>

namespace Lumo {

// A native group box of radio buttons, one per item, in one column. ItemIndex is the
// selected item, -1 for none; the user choosing an item sets it and runs OnClick.
// 185 × 105 pixels when new.
class TRadioGroup : public TWinControl {
  LUMO_CLASS(TRadioGroup)

  explicit TRadioGroup(TComponent* owner);
  ~TRadioGroup() override;

  TWindowKind WindowKind() const override { return TWindowKind::RadioGroup; }
  bool TabStop() const override { return true; }

  // The items; changing them shows the new list (and drops a selection past its end).
  TStrings* GetItems() const { return items_.get(); }
  void SetItems(const TStrings* value);
  // The selected item, -1..Count-1 (a value outside is taken as the nearest end); while
  // the group is read any value is kept until the items are known.
  int GetItemIndex() const { return itemIndex_; }  // -1
  void SetItemIndex(int value);
  // Columns of buttons; 1. Only one column is laid out.
  int GetColumns() const { return columns_; }
  void SetColumns(int value);

  // Told by the window: the user chose the item at index.
  void WindowItemClicked(int index);

  void Loaded() override;

 protected:
  void HandleCreated() override;
  void FontChanged() override;

 private:
  void ItemsChanged(TObject* sender);

  std::unique_ptr<TStrings> items_;
  int itemIndex_ = -1;
  int columns_ = 1;
};

}  // namespace Lumo
