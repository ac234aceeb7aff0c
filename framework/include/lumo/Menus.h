#pragma once

#include <vector>

#include <lumo/Component.h>
#include <lumo/Controls.h>
#include <lumo/ShortString.h>

namespace Lumo {

class TMainMenu;

// One command of a menu, or a submenu when it holds items. The caption keeps its "&"
// mnemonic marks as written. Items are stored nested in their parent item's block;
// the form owns them, and a parent item only lists them.
class TMenuItem : public TComponent {
  LUMO_CLASS(TMenuItem)

  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  const ShortString& GetCaption() const { return caption_; }
  void SetCaption(std::string_view value);
  THelpContext GetHelpContext() const { return helpContext_; }  // 0
  void SetHelpContext(THelpContext value);
  TNotifyEvent GetOnClick() const { return onClick_; }
  void SetOnClick(TNotifyEvent value) { onClick_ = value; }

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(index); }
  // Appends item (taking it from any parent item it had).
  void Add(TMenuItem* item);
  // Inserts item at index, takes it out, or gives its index (−1 when it is not a child).
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  int IndexOf(const TMenuItem* item) const;
  // The item this one stands in, or null for a menu's root item and a free item.
  TMenuItem* Parent() const { return parent_; }
  // The menu whose tree holds this item, or null.
  TMainMenu* GetMenu() const;

  // Runs OnClick, as the user choosing the item does.
  void Click();
  // Told by the menu bar: the user chose the item. Runs Click through RunEvent.
  void WindowClicked();
  // Told by the menu bar: F1 while the item was highlighted. Shows the help topic of
  // the item's HelpContext or, where it is 0, the first non-zero one of its parents.
  void WindowHelp();

  bool HasParent() const override { return true; }
  // A stored item goes into the enclosing item or menu.
  void SetParentComponent(TComponent* parent) override;
  void GetChildren(const std::function<void(TComponent&)>& proc,
                   const TComponent* root) const override;

 private:
  friend class TMainMenu;
  void Changed();

  ShortString caption_;
  THelpContext helpContext_ = 0;
  TNotifyEvent onClick_;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  TMainMenu* menu_ = nullptr;  // set on the root item only
};

// A form's menu bar: the items of its root item.
class TMainMenu : public TComponent {
  LUMO_CLASS(TMainMenu)

  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;

  // The root item, which holds the menu bar's items; it has no caption and is not
  // stored.
  TMenuItem* Items() const { return items_; }

  void GetChildren(const std::function<void(TComponent&)>& proc,
                   const TComponent* root) const override;

 private:
  friend class TMenuItem;
  friend class TForm;
  void Changed();

  TMenuItem* items_;
  TWinControl* form_ = nullptr;  // the form that shows this menu
};

}  // namespace Lumo
