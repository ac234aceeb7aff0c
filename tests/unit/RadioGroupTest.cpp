/*
 * Checks that a radio group, its item list and its window agree on the selection. The fixture
 * fills a group with three items and creates the window. The tests then change the index or the
 * list in code, or choose an item as a user would, and compare the group with its peer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/RadioGroup.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

struct Counter : TObject {
  // Recording the index from inside the handler shows that the selection has already changed when
  // OnClick runs.
  std::vector<int> seen;  // the index at each click
  TRadioGroup* group = nullptr;
  void Click(TObject*) { seen.push_back(group->GetItemIndex()); }
};

class RadioGroups : public ::testing::Test {
 protected:
  RadioGroups() : form(nullptr), group(new TRadioGroup(&form)) {
    group->SetParent(&form);
    for (const char* item : {"All", "Status", "Scroll"}) group->GetItems()->Add(item);
    counter.group = group;
    group->SetOnClick(MakeEvent<&Counter::Click>(&counter));
    form.HandleNeeded();
  }
  THeadlessWidgetset ws;
  TForm form;
  TRadioGroup* group;
  Counter counter;
};

}  // namespace

TEST_F(RadioGroups, TheWindowShowsTheItemsAndTheSelection) {
  THeadlessPeer* peer = ws.PeerOf(*group);
  EXPECT_EQ(peer->Kind, TWindowKind::RadioGroup);
  EXPECT_EQ(peer->Items, (std::vector<std::string>{"All", "Status", "Scroll"}));
  EXPECT_EQ(peer->ItemIndex, -1);
  group->SetItemIndex(2);
  EXPECT_EQ(peer->ItemIndex, 2);
  group->GetItems()->Add("Insert");
  EXPECT_EQ(peer->Items.size(), 4u);
}

TEST_F(RadioGroups, ItemIndexStaysWithinTheItems) {
  // Three items give the indexes 0 to 2: 3 and 99 are brought down to 2, and anything below -1
  // becomes -1, no selection.
  const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {3, 2}, {-1, -1}, {-5, -1}, {99, 2}};
  for (const auto& [value, expected] : cases) {
    group->SetItemIndex(value);
    EXPECT_EQ(group->GetItemIndex(), expected) << value;
  }
  group->SetItemIndex(2);
  group->GetItems()->Delete(2);  // the selected item goes: the last one is selected
  EXPECT_EQ(group->GetItemIndex(), 1);
  EXPECT_EQ(ws.PeerOf(*group)->ItemIndex, 1);
  group->GetItems()->Clear();
  EXPECT_EQ(group->GetItemIndex(), -1);
}

TEST_F(RadioGroups, ChoosingAnItemSelectsItThenRunsOnClick) {
  ws.ChooseRadioItem(*group, 1);
  ws.ChooseRadioItem(*group, 2);
  EXPECT_EQ(counter.seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(ws.PeerOf(*group)->ItemIndex, 2);
  // Unlike SetItemIndex, choosing an item that is not there throws instead of settling on the last
  // one.
  EXPECT_THROW(ws.ChooseRadioItem(*group, 3), EInvalidOperation);
}
