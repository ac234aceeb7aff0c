// The registry of a widgetset's native peers, by the control each stands for.

#include <gtest/gtest.h>

#include <set>

#include <lumo/Controls.h>
#include <lumo/PeerRegistry.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {
struct TPeer {
  int Id;
};
}  // namespace

// A control's new peer may join before its old one leaves: the old one's leaving then
// takes nothing, and the new one stays the control's.
TEST(PeerRegistry, APeerThatLeavesAfterItsSuccessorJoinedLeavesTheSuccessor) {
  THeadlessWidgetset ws;
  TWinControl first(nullptr), second(nullptr);
  TPeer old{1}, successor{2}, other{3};
  TPeerRegistry<TPeer> peers;
  EXPECT_EQ(peers.Find(first), nullptr);
  peers.Add(first, old);
  peers.Add(second, other);
  peers.Add(first, successor);
  EXPECT_EQ(peers.Find(first), &successor);
  peers.Remove(first, old);
  EXPECT_EQ(peers.Find(first), &successor);
  EXPECT_EQ(peers.Find(second), &other);
  std::set<int> all;
  peers.ForEach([&](TPeer& peer) { all.insert(peer.Id); });
  EXPECT_EQ(all, (std::set<int>{2, 3}));

  peers.Remove(first, successor);
  EXPECT_EQ(peers.Find(first), nullptr);
  peers.Remove(first, successor);  // twice: nothing
  EXPECT_EQ(peers.Find(second), &other);
}
