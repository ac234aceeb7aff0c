#include <lumo/Component.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>

#include <lumo/Exceptions.h>
#include <lumo/GuiThread.h>

namespace Lumo {

// Owned components by name, ignoring the case of ASCII letters (names are ASCII
// identifiers): an open-addressing table of each name's hash and its component, at
// most half full, probed linearly. It holds no copy of a name, so a component leaves
// before its name changes and joins again after.
class TComponent::TNameIndex {
 public:
  void Add(TComponent& c) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Place({HashOf(c.name_), &c});
    ++count_;
  }

  void Remove(const TComponent& c) {
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(c.name_) & mask;
    while (slots_[i].Component != &c) {
      if (slots_[i].Component == nullptr) return;
      i = (i + 1) & mask;
    }
    // Shifts back the entries after the gap that their probe would no longer reach.
    for (std::size_t j = (i + 1) & mask; slots_[j].Component != nullptr; j = (j + 1) & mask) {
      const std::size_t home = slots_[j].Hash & mask;
      const bool reachable = i < j ? (i < home && home <= j) : (i < home || home <= j);
      if (reachable) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = {};
    --count_;
  }

  TComponent* Find(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const std::size_t hash = HashOf(name), mask = slots_.size() - 1;
    for (std::size_t i = hash & mask; slots_[i].Component != nullptr; i = (i + 1) & mask)
      if (slots_[i].Hash == hash && SameText(slots_[i].Component->name_, name))
        return slots_[i].Component;
    return nullptr;
  }

 private:
  struct TSlot {
    std::size_t Hash = 0;
    TComponent* Component = nullptr;  // null: free
  };

  static std::size_t HashOf(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the folded bytes
    for (char c : name) h = (h ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  void Place(TSlot slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot.Hash & mask;
    while (slots_[i].Component != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }

  void Grow() {
    std::vector<TSlot> old(slots_.empty() ? 16 : 2 * slots_.size());
    old.swap(slots_);
    for (const TSlot& slot : old)
      if (slot.Component != nullptr) Place(slot);
  }

  std::vector<TSlot> slots_;  // a power of two
  std::size_t count_ = 0;
};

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

TComponentRef::TComponentRef(TComponent* component, std::function<void()> freed)
    : component_(component), freed_(std::move(freed)) {
  if (component_ == nullptr) return;
  next_ = component_->refs_;
  component_->refs_ = this;
}

TComponentRef::~TComponentRef() {
  if (component_ == nullptr) return;
  for (TComponentRef** link = &component_->refs_; *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      return;
    }
  }
}

TComponent::~TComponent() {
  if (owner_ != nullptr) LUMO_ASSERT_GUI_THREAD();
  for (TComponentRef* ref = std::exchange(refs_, nullptr); ref != nullptr;) {
    TComponentRef* next = std::exchange(ref->next_, nullptr);
    ref->component_ = nullptr;
    if (ref->freed_) ref->freed_();
    ref = next;
  }
  state_.Include(csDestroying);
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(*this);
}

void TComponent::DestroyComponents() {
  state_.Include(csDestroying);
  // Nothing is found by name in a component that is going, and its components need not
  // leave the index one by one.
  names_.reset();
  while (!components_.empty()) delete components_.back();  // leaves the list itself
}

void TComponent::RemoveComponent(TComponent& component) {
  // Searched from the newest: an owner destroys its components newest first.
  const auto found = std::find(components_.rbegin(), components_.rend(), &component);
  if (found == components_.rend()) return;
  components_.erase(std::next(found).base());
  if (names_ != nullptr && !component.name_.empty()) names_->Remove(component);
  if (component.watchesSiblings_) std::erase(watchers_, &component);
  if (state_.Contains(csDestroying)) return;
  Notification(component, opRemove);
  for (TComponent* c : watchers_) c->Notification(component, opRemove);
}

void TComponent::Notification(TComponent&, TOperation) {}

void TComponent::WatchSiblings() {
  if (watchesSiblings_ || owner_ == nullptr) return;
  watchesSiblings_ = true;
  owner_->watchers_.push_back(this);
}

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
  // A longer name would be cut, and two names alike in their first 255 characters would
  // then be one.
  if (name.size() > ShortString::MaxLength)
    throw EComponentError("a component name holds at most " +
                          std::to_string(ShortString::MaxLength) + " characters; '" +
                          std::string(name.substr(0, 16)) + "…' has " +
                          std::to_string(name.size()));
  if (!name.empty() && owner_ != nullptr) {
    TComponent* other = owner_->FindComponent(name);
    if (other != nullptr && other != this)
      throw EComponentError("A component named " + std::string(name) + " already exists");
  }
  if (owner_ == nullptr) {
    name_ = name;
    return;
  }
  std::unique_ptr<TNameIndex>& names = owner_->names_;
  if (names != nullptr && !name_.empty()) names->Remove(*this);
  name_ = name;
  if (name_.empty()) return;
  if (names == nullptr) names = std::make_unique<TNameIndex>();
  names->Add(*this);
}

int TComponent::ComponentIndex() const {
  if (owner_ == nullptr) return -1;
  auto& list = owner_->components_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty() || names_ == nullptr) return nullptr;
  return names_->Find(name);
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
    if (!c->HasParent() && !c->IsSubComponent()) proc(*c);
}

void TComponent::SetSubComponent(bool value) {
  if (value)
    state_.Include(csSubComponent);
  else
    state_.Exclude(csSubComponent);
}

}  // namespace Lumo
