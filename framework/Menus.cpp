/*
 * Keeps a menu as a tree in which an item lists its children and points back to its parent. A main
 * menu creates a root item that carries the pointer to the menu, so a change climbs from the item
 * to the root, then goes to the menu and on to the form. These links do not own the items; the
 * component owner does, so destruction only unhooks them.
 */
#include <lumo/Menus.h>

#include <algorithm>

#include <lumo/ApplicationHooks.h>
#include <lumo/Exceptions.h>

namespace Lumo {

const TClassInfo& TMenuItem::StaticClass() {
  using M = TMenuItem;
  static const TPropInfo props[] = {
      Prop::Str<&M::GetCaption, &M::SetCaption>("Caption"),
      Prop::Int<&M::GetHelpContext, &M::SetHelpContext>("HelpContext", HelpContextType,
                                                        {.Default = 0}),
      Prop::Event<&M::GetOnClick, &M::SetOnClick>("OnClick"),
  };
  static const TClassInfo info{"TMenuItem", &TComponent::StaticClass(), props, {},
                               {},          &CreateInstance<TMenuItem>};
  return info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  // The items go on living with their owner; they only leave this one.
  for (TMenuItem* item : items_) item->parent_ = nullptr;
  items_.clear();
  // Leaving through the parent's Remove takes the pointer out of its list and reports the change
  // to the menu.
  if (parent_ != nullptr) parent_->Remove(this);
}

void TMenuItem::SetHelpContext(THelpContext value) {
  CheckRange(*this, "HelpContext", value);
  helpContext_ = value;
}

void TMenuItem::SetCaption(std::string_view value) {
  // The text is compared as cut to a short string, so an overlong text whose kept part equals the
  // caption changes nothing.
  if (caption_ == ShortString::Cut(value)) return;
  caption_ = value;
  Changed();
}

// Climbs to the top of the tree; the result is null when the top item is not a menu's root.
TMainMenu* TMenuItem::GetMenu() const {
  const TMenuItem* item = this;
  while (item->parent_ != nullptr) item = item->parent_;
  return item->menu_;
}

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (item == nullptr) return;
  // The walk starts at this item, so it catches both the item itself and its ancestors. Accepting
  // either would close a loop, and GetMenu would never end.
  for (const TMenuItem* p = this; p != nullptr; p = p->parent_)
    if (p == item) throw EInvalidOperation("A menu item cannot hold itself");
  if (item->menu_ != nullptr) throw EInvalidOperation("A menu's root item cannot be inserted");
  // The item leaves its old parent before the index is clamped, because that parent may be this
  // item and Count() then drops. Moving A to index 3 in A, B, C clamps to 2 and gives B, C, A.
  if (item->parent_ != nullptr) item->parent_->Remove(item);
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void TMenuItem::Add(TMenuItem* item) {
  Insert(Count(), item);
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  Changed();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Click() {
  if (onClick_) onClick_(this);
}

void TMenuItem::WindowClicked() {
  RunEvent([&] { Click(); });
}

void TMenuItem::WindowHelp() {
  RunEvent([&] {
    for (const TMenuItem* item = this; item != nullptr; item = item->parent_) {
      // Zero means no context of its own, so the search goes on to the parent: an item with 0
      // under one with 12 asks for 12.
      if (item->helpContext_ == 0) continue;
      if (IApplicationHooks* application = ApplicationHooks())
        application->HelpContext(item->helpContext_);
      return;
    }
  });
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  if (auto* item = dynamic_cast<TMenuItem*>(parent))
    item->Add(this);
  else if (auto* menu = dynamic_cast<TMainMenu*>(parent))
    menu->Items()->Add(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent&)>& proc,
                            const TComponent* root) const {
  // Reports this level only, and leaves out items that belong to another owner than root.
  for (TMenuItem* item : items_)
    if (item->Owner() == root) proc(*item);
}

void TMenuItem::Changed() {
  if (ComponentState().Contains(csDestroying)) return;
  if (TMainMenu* menu = GetMenu()) menu->Changed();
}

const TClassInfo& TMainMenu::StaticClass() {
  static const TClassInfo info{"TMainMenu", &TComponent::StaticClass(), {}, {},
                               {},          &CreateInstance<TMainMenu>};
  return info;
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {
  items_->menu_ = this;
}

TMainMenu::~TMainMenu() {
  if (form_ != nullptr) form_->MenuDestroyed();
  // Cleared so that changes during the rest of the teardown no longer reach the form.
  form_ = nullptr;
  // Items it owns go after it, and leave their parents as they go: none may reach it.
  items_->menu_ = nullptr;
}

void TMainMenu::GetChildren(const std::function<void(TComponent&)>& proc,
                            const TComponent* root) const {
  // The root item is passed over and its children count as the menu's own, which matches
  // SetParentComponent adding them to the root.
  items_->GetChildren(proc, root);
}

void TMainMenu::Changed() {
  if (form_ != nullptr && !ComponentState().Contains(csDestroying)) form_->MenuChanged();
}

}  // namespace Lumo
