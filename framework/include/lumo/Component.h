#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <lumo/Persistent.h>
#include <lumo/ShortString.h>

namespace Lumo {

enum TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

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
  // Raises EComponentError for a name that is not an identifier or that another
  // component of the same owner already has.
  void SetName(std::string_view name);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  int ComponentIndex() const;  // position in the owner's list, -1 without owner
  // The owned component of that name (ASCII case-insensitive), or null; constant time.
  TComponent* FindComponent(std::string_view name) const;

  TComponentState ComponentState() const { return state_; }
  void SetDesigning(bool designing);

  // Called on every component of a form once the whole form is read.
  virtual void Loaded();
  // Marks the component as being read from a stored form (until Loaded).
  void BeginLoading();

  // Where the reader puts a child component: controls take it as their parent.
  virtual void SetParentComponent(TComponent* parent);
  virtual bool HasParent() const { return false; }
  // The components the writer stores inside this one's block, in order. The base
  // gives, for the root, its owned components that have no parent.
  virtual void GetChildren(const std::function<void(TComponent&)>& proc,
                           const TComponent* root) const;

 protected:
  // Told when a component of the same owner is about to go away, so that references
  // to it are dropped.
  virtual void Notification(TComponent& component, TOperation operation);
  // Destroys the owned components, newest first. Called by the destructors of classes
  // whose components refer back to them, so that they go while this one is whole.
  void DestroyComponents();

 private:
  void RemoveComponent(TComponent& component);

  // The owned components that have a name, by name; made when the first one is named.
  class TNameIndex;
  TComponent* owner_ = nullptr;
  ShortString name_;
  std::vector<TComponent*> components_;
  std::unique_ptr<TNameIndex> names_;
  TComponentState state_;
};

}  // namespace Lumo
