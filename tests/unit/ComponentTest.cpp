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

TEST(Component, FindsOwnedComponentsByNameIgnoringCase) {
  TComponent owner(nullptr);
  auto* panel = new TComponent(&owner);
  panel->SetName("StatusPanel");
  EXPECT_EQ(owner.FindComponent("statuspanel"), panel);
  EXPECT_EQ(owner.FindComponent("Other"), nullptr);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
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
  EXPECT_EQ(b->Name(), "Panel2");
  b->SetName("Panel2");  // its own name again is fine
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
