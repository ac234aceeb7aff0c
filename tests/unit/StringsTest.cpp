/*
 * Checks the string list: the 255-character limit, change events, index errors and the conversion
 * between text and lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/Strings.h>

using namespace Lumo;

namespace {
struct Counter : TObject {
  int changes = 0;
  void Changed(TObject*) { ++changes; }
};
}  // namespace

TEST(Strings, HoldsShortStringsAndReportsEachRealChange) {
  TStrings list;
  Counter counter;
  list.OnChange = MakeEvent<&Counter::Changed>(&counter);
  EXPECT_EQ(list.Add("All"), 0);
  EXPECT_EQ(list.Add(std::string(300, 'x')), 1);
  EXPECT_EQ(list[1].size(), 255u);
  list.SetString(0, "All");  // unchanged
  // The second string equals the stored one after its cut from 300 to 255, so nothing changes and
  // the count stays at the two from Add.
  list.SetStrings({"All", std::string(255, 'x')});
  EXPECT_EQ(counter.changes, 2);
  list.Insert(0, "First");
  list.Delete(2);
  EXPECT_EQ(list.GetStrings(), (std::vector<std::string>{"First", "All"}));
  EXPECT_EQ(list.IndexOf("all"), 1);
  EXPECT_EQ(list.IndexOf("none"), -1);
  EXPECT_THROW(list.Strings(2), EInvalidOperation);
  EXPECT_THROW(list.Insert(3, "x"), EInvalidOperation);
  EXPECT_THROW(list.Delete(-1), EInvalidOperation);
  // Insert and Delete add one each; the refused calls add none.
  EXPECT_EQ(counter.changes, 4);
}

TEST(Strings, TextSplitsAtEveryKindOfLineBreak) {
  TStrings list;
  list.SetText("a\r\nb\nc\rd");
  EXPECT_EQ(list.GetStrings(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(list.GetText(), "a\r\nb\r\nc\r\nd\r\n");
  // A final break ends its line and starts no new one, so two breaks give two strings.
  list.SetText("one\r\n\r\n");
  EXPECT_EQ(list.GetStrings(), (std::vector<std::string>{"one", ""}));
  TStrings copy;
  copy.Assign(list);
  EXPECT_EQ(copy.GetStrings(), list.GetStrings());
}
