#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <lumo/Persistent.h>
#include <lumo/ShortString.h>

namespace Lumo {

// What a component is going through: being read from a form (Loading and Reading, until
// Loaded), written or destroyed; Designing while a designer edits it.
enum TComponentStateFlag {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csSubComponent,  // made by its owner's constructor as a part of it
};
// The flags in force, as ComponentState gives them.
using TComponentState = TSet<TComponentStateFlag>;

// What Notification tells: a component was inserted, or is about to be removed.
enum TOperation { opInsert, opRemove };

class TComponent;

// A pointer to a component that reads null once the component is destroyed. Whatever runs
// an event handler holds one on the component it runs it for, since any handler may free
// its sender, its sender's form or the form in a modal loop; nothing of a freed component
// is touched after the handler returns.
class TComponentRef {
 public:
  // Refers to component, which may be null. freed, when given, is called as the
  // component is destroyed, once the reference reads null; it must not destroy references
  // to the same component.
  explicit TComponentRef(TComponent* component, std::function<void()> freed = {});
  ~TComponentRef();
  TComponentRef(const TComponentRef&) = delete;
  TComponentRef& operator=(const TComponentRef&) = delete;

  // The component, or null once it is destroyed.
  TComponent* Get() const { return component_; }
  // Whether the component still exists.
  explicit operator bool() const { return component_ != nullptr; }

 private:
  friend class TComponent;
  TComponent* component_;
  TComponentRef* next_ = nullptr;  // the component's other references
  std::function<void()> freed_;
};

// A component: a persistent object with an owner, a name and the components it owns.
// An owner destroys its components in reverse order of creation; a component destroyed
// first leaves its owner's list.
class TComponent : public TPersistent {
  LUMO_CLASS(TComponent)

  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const ShortString& Name() const { return name_; }
  // Raises EComponentError for a name that is not an identifier, that is longer than 255
  // characters or that another component of the same owner already has.
  void SetName(std::string_view name);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  int ComponentIndex() const;  // position in the owner's list, -1 without owner
  // The owned component of that name (ASCII case-insensitive), or null; constant time.
  TComponent* FindComponent(std::string_view name) const;

  TComponentState ComponentState() const { return state_; }
  void SetDesigning(bool designing);
  // Marks a part that a component makes itself (a status bar's panels): a stored form
  // holds it through its owner's properties, never as a block of its own.
  void SetSubComponent(bool value);
  bool IsSubComponent() const { return state_.Contains(csSubComponent); }

  // Called on every component of a form once the whole form is read.
  virtual void Loaded();
  // Marks the component as being read from a stored form (until Loaded).
  void BeginLoading();

  // Where the reader puts a child component: controls take it as their parent.
  virtual void SetParentComponent(TComponent* parent);
  // Whether the component stands in a parent component (controls do); false for the base.
  virtual bool HasParent() const { return false; }
  // The components the writer stores inside this one's block, in order. The base
  // gives, for the root, its owned components that have no parent.
  virtual void GetChildren(const std::function<void(TComponent&)>& proc,
                           const TComponent* root) const;

 protected:
  // Told when a component it owns is about to go away, and, once WatchSiblings was
  // called, when another component of the same owner is: references to it are dropped.
  virtual void Notification(TComponent& component, TOperation operation);
  // Asks to be told of the siblings that go, for a component that refers to them. Only
  // those that ask are told, so that freeing many components stays linear.
  void WatchSiblings();
  // Destroys the owned components, newest first. Called by the destructors of classes
  // whose components refer back to them, so that they go while this one is whole.
  void DestroyComponents();

 private:
  void RemoveComponent(TComponent& component);

  friend class TComponentRef;
  // The owned components that have a name, by name; made when the first one is named.
  class TNameIndex;
  TComponent* owner_ = nullptr;
  TComponentRef* refs_ = nullptr;  // the references watching this component
  ShortString name_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> watchers_;  // the owned components that called WatchSiblings
  std::unique_ptr<TNameIndex> names_;
  TComponentState state_;
  bool watchesSiblings_ = false;
};

}  // namespace Lumo
