#include <lumo/Component.h>

#include <algorithm>
#include <cctype>
#include <string>

#include <lumo/Exceptions.h>
#include <lumo/GuiThread.h>

namespace Lumo {

const TClassInfo& TComponent::StaticClass() {
  static const TClassInfo info{"TComponent", &TPersistent::StaticClass()};
  return info;
}

// A component joining or leaving an owner changes the owner: that happens on the GUI
// thread. One without an owner may be made and destroyed anywhere, say while a worker
// reads a stored form before handing it over.
TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ == nullptr) return;
  LUMO_ASSERT_GUI_THREAD();
  owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  if (owner_ != nullptr) LUMO_ASSERT_GUI_THREAD();
  state_.Include(csDestroying);
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(*this);
}

void TComponent::DestroyComponents() {
  state_.Include(csDestroying);
  while (!components_.empty()) delete components_.back();  // leaves the list itself
}

void TComponent::RemoveComponent(TComponent& component) {
  auto it = std::find(components_.begin(), components_.end(), &component);
  if (it == components_.end()) return;
  components_.erase(it);
  if (state_.Contains(csDestroying)) return;
  Notification(component, opRemove);
  for (TComponent* c : components_) c->Notification(component, opRemove);
}

void TComponent::Notification(TComponent&, TOperation) {}

namespace {
bool IsIdentifier(std::string_view name) {
  if (name.empty()) return false;
  auto start = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
  if (!start(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) {
    return start(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
  });
}
}  // namespace

void TComponent::SetName(std::string_view name) {
  if (name_ == name) return;
  if (!name.empty() && !IsIdentifier(name))
    throw EComponentError("'" + std::string(name) + "' is not a valid component name");
  if (!name.empty() && owner_ != nullptr) {
    TComponent* other = owner_->FindComponent(name);
    if (other != nullptr && other != this)
      throw EComponentError("A component named " + std::string(name) + " already exists");
  }
  name_ = name;
}

int TComponent::ComponentIndex() const {
  if (owner_ == nullptr) return -1;
  auto& list = owner_->components_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}

void TComponent::SetDesigning(bool designing) {
  if (designing)
    state_.Include(csDesigning);
  else
    state_.Exclude(csDesigning);
}

void TComponent::BeginLoading() {
  state_.Include(csLoading);
  state_.Include(csReading);
}

void TComponent::Loaded() {
  state_.Exclude(csLoading);
  state_.Exclude(csReading);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::GetChildren(const std::function<void(TComponent&)>& proc,
                             const TComponent* root) const {
  if (root != this) return;
  for (TComponent* c : components_)
    if (!c->HasParent()) proc(*c);
}

}  // namespace Lumo
