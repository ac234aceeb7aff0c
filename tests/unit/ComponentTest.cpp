#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/ClassRegistry.h>
#include <lumo/Component.h>
#include <lumo/Exceptions.h>

using namespace Lumo;

namespace {

// Records the order in which components die.
std::vector<std::string> destroyed;

// Counts what it is told of components that go.
class TCounted : public TComponent {
 public:
  TCounted(TComponent* owner, bool watching) : TComponent(owner) {
    if (watching) WatchSiblings();
  }
  int Told = 0;

 protected:
  void Notification(TComponent& component, TOperation operation) override {
    if (operation == opRemove && &component != this) ++Told;
  }
};

class TRecorded : public TComponent {
 public:
  TRecorded(TComponent* owner, std::string name) : TComponent(owner) { SetName(name); }
  ~TRecorded() override { destroyed.push_back(Name().str()); }
};

}  // namespace

TEST(Component, OwnerKeepsCreationOrderAndDestroysNewestFirst) {
  destroyed.clear();
  {
    TRecorded owner(nullptr, "Owner");
    new TRecorded(&owner, "A");
    auto* b = new TRecorded(&owner, "B");
    new TRecorded(b, "B1");
    new TRecorded(&owner, "C");
    ASSERT_EQ(owner.ComponentCount(), 3);
    EXPECT_EQ(owner.Components(0)->Name(), "A");
    EXPECT_EQ(owner.Components(2)->Name(), "C");
    EXPECT_EQ(b->ComponentIndex(), 1);
  }
  // Each destructor records on entry, before the components it owns go.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"Owner", "C", "B", "B1", "A"}));
}

TEST(Component, DestroyedFirstLeavesItsOwnersList) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  delete a;
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
}

// The owner is told of each component that goes, and so is a sibling that watches; the
// others are not, so that freeing n components one by one costs n, not n².
TEST(Component, FreeingTellsTheOwnerAndTheWatchingSiblingsOnly) {
  TCounted owner(nullptr, false);
  auto* watcher = new TCounted(&owner, true);
  auto* bystander = new TCounted(&owner, false);
  std::vector<TCounted*> others;
  for (int i = 0; i < 100; ++i) others.push_back(new TCounted(&owner, false));
  for (TCounted* c : others) delete c;
  EXPECT_EQ(owner.Told, 100);
  EXPECT_EQ(watcher->Told, 100);
  EXPECT_EQ(bystander->Told, 0);
  auto* last = new TCounted(&owner, false);
  delete watcher;  // a watcher that goes is told no more
  delete last;
  EXPECT_EQ(owner.Told, 102);
}

TEST(Component, FindsOwnedComponentsByNameIgnoringCase) {
  TComponent owner(nullptr);
  auto* panel = new TComponent(&owner);
  panel->SetName("StatusPanel");
  EXPECT_EQ(owner.FindComponent("statuspanel"), panel);
  EXPECT_EQ(owner.FindComponent("Other"), nullptr);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
}

// The owner's index of names follows every rename, removal and destruction.
TEST(Component, FindsEachNameAfterRenamesRemovalsAndDestruction) {
  TComponent owner(nullptr);
  std::vector<TComponent*> all;
  for (int i = 0; i < 1000; ++i) {
    all.push_back(new TComponent(&owner));
    all.back()->SetName("C" + std::to_string(i));
  }
  for (int i = 0; i < 1000; i += 3) all[i]->SetName("Renamed" + std::to_string(i));
  for (int i = 1; i < 1000; i += 7) all[i]->SetName("");
  for (int i = 2; i < 1000; i += 5) {
    delete all[i];
    all[i] = nullptr;
  }
  auto* unnamed = new TComponent(&owner);
  unnamed->SetName("c1");  // free again: its holder has no name now
  // Every name the components hold is found, in any case, and no other.
  for (int i = 0; i < 1000; ++i) {
    const std::string name = "C" + std::to_string(i), renamed = "RENAMED" + std::to_string(i);
    TComponent* holder = nullptr;
    for (int c = 0; c < owner.ComponentCount(); ++c)
      if (SameText(owner.Components(c)->Name(), name)) holder = owner.Components(c);
    EXPECT_EQ(owner.FindComponent(name), holder) << name;
    const bool kept = i % 3 == 0 && i % 7 != 1 && all[i] != nullptr;
    EXPECT_EQ(owner.FindComponent(renamed), kept ? all[i] : nullptr) << renamed;
  }
  EXPECT_EQ(owner.FindComponent("C1"), unnamed);
}

// A component renamed away and back holds one entry in the index, under its name: once
// it is destroyed no entry leads to it (the sanitizer checks that none is read).
TEST(Component, ARenameBackToAnOldNameLeavesNoStaleEntry) {
  TComponent owner(nullptr);
  auto* c = new TComponent(&owner);
  for (const char* name : {"Alpha", "Beta", "Alpha", "ALPHA", "Beta", "", "Alpha"})
    c->SetName(name);
  EXPECT_EQ(owner.FindComponent("alpha"), c);
  EXPECT_EQ(owner.FindComponent("Beta"), nullptr);
  delete c;
  for (const char* name : {"Alpha", "Beta"}) EXPECT_EQ(owner.FindComponent(name), nullptr);
  auto* beta = new TComponent(&owner);
  beta->SetName("Beta");
  EXPECT_EQ(owner.FindComponent("BETA"), beta);
}

TEST(Component, RejectsInvalidAndDuplicateNamesKeepingTheOldOne) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Panel1");
  b->SetName("Panel2");
  EXPECT_THROW(b->SetName("panel1"), EComponentError);
  EXPECT_THROW(b->SetName("1Panel"), EComponentError);
  EXPECT_THROW(b->SetName("Pa nel"), EComponentError);
  // A name is never cut: two long names alike in their first 255 characters stay apart.
  EXPECT_THROW(b->SetName(std::string(256, 'P')), EComponentError);
  EXPECT_EQ(b->Name(), "Panel2");
  b->SetName("Panel2");  // its own name again is fine
  b->SetName(std::string(255, 'P'));
  EXPECT_EQ(b->Name().size(), 255u);
}

TEST(Component, StateMarksLoadingUntilLoaded) {
  TComponent c(nullptr);
  c.BeginLoading();
  EXPECT_TRUE(c.ComponentState().Contains(csLoading));
  c.Loaded();
  EXPECT_FALSE(c.ComponentState().Contains(csLoading));
  c.SetDesigning(true);
  EXPECT_TRUE(c.ComponentState().Contains(csDesigning));
}

TEST(Component, UnknownClassNameRaisesClassNotFound) {
  try {
    CreateComponent("TNoSuchThing", nullptr);
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TNoSuchThing not found");
  }
}

TEST(Persistent, AssignOfUnrelatedClassesRaisesConvertError) {
  TPersistent a, b;
  try {
    a.Assign(b);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TPersistent");
  }
}
