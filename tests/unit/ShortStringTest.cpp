/*
 * Checks the 255-byte limit of short strings and what happens when a string is assigned a part of
 * itself. The first tests work on ShortString and CutToShort directly. The last one sends the same
 * two demands through the string properties of several components and a string list, using a table
 * of getters and setters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <lumo/Menus.h>
#include <lumo/Panel.h>
#include <lumo/ShortString.h>
#include <lumo/Status.h>
#include <lumo/Strings.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

std::string Repeat(std::string_view text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

const std::string e = "\xC3\xA9";             // é, two bytes of UTF-8
const std::string euro = "\xE2\x82\xAC";      // €, three
const std::string grin = "\xF0\x9F\x98\x80";  // 😀, four

}  // namespace

TEST(ShortString, CutsLongerTextTo255Characters) {
  ShortString s(std::string(300, 'x'));
  EXPECT_EQ(s.size(), 255u);
  ShortString t = "abc";
  EXPECT_EQ(t, "abc");
  t = std::string(256, 'y');
  EXPECT_EQ(t.view(), std::string(255, 'y'));
  t = std::string(255, 'z');  // 255 one-byte characters are all kept
  EXPECT_EQ(t.view(), std::string(255, 'z'));
}

TEST(ShortString, CutsAfterTheLastWholeCharacterThatFits) {
  // The limit counts bytes, but a character is never split. 127 two-byte characters take 254 bytes
  // and one more would need 256, so a byte stays unused. 85 three-byte characters fill 255
  // exactly, while a leading one-byte character leaves room for only 84. 63 four-byte ones take
  // 252.
  struct {
    std::string Text;
    std::string Kept;
  } const cases[] = {
      {Repeat(e, 300), Repeat(e, 127)},
      {std::string(254, 'a') + e, std::string(254, 'a')},
      {std::string(253, 'a') + e + "b", std::string(253, 'a') + e},
      {Repeat(euro, 100), Repeat(euro, 85)},
      {"a" + Repeat(euro, 100), "a" + Repeat(euro, 84)},
      {Repeat(grin, 64), Repeat(grin, 63)},
      {"abc" + Repeat(grin, 64), "abc" + Repeat(grin, 63)},
      // Not UTF-8: a run of continuation bytes is cut at 255.
      {std::string(300, '\x80'), std::string(255, '\x80')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortString(c.Text).view(), c.Kept) << c.Text.size();
    EXPECT_EQ(CutToShort(c.Text), c.Kept) << c.Text.size();
  }
}

TEST(ShortString, TakesAValueThatViewsItsOwnBytes) {
  ShortString s = "Hello";
  // The source overlaps the target, so an assignment that cleared or overwrote the buffer before
  // reading the view would lose the text.
  s = s.view().substr(1);
  EXPECT_EQ(s, "ello");
  s = std::string(255, 'x') + "yz";
  s = s.view().substr(200);
  EXPECT_EQ(s.view(), std::string(55, 'x'));
}

TEST(ShortString, HoldsEveryLengthThroughCopiesMovesAndReuse) {
  ShortString s;
  // The lengths grow to the limit and then jump up and down, so a long value is also followed by a
  // short or empty one in the same object.
  for (const std::size_t length : {0, 1, 16, 17, 32, 33, 100, 255, 16, 0, 200, 3}) {
    // The letter depends on the length, 'h' for 33 for example, so bytes left from another length
    // would show up.
    const std::string text(length, static_cast<char>('a' + length % 26));
    s = text;
    ShortString copy = s;
    ShortString moved = std::move(copy);
    ShortString assigned;
    assigned = moved;
    s = s.view().substr(length / 2);  // a part of itself, inside its own buffer
    EXPECT_EQ(moved, text) << length;
    EXPECT_EQ(assigned, text) << length;
    EXPECT_EQ(s, text.substr(length / 2)) << length;
  }
}

// Every string property takes a value read from itself, and cuts as a short string does.
TEST(StringProperties, TakeTheirOwnTextAndCutAfterAWholeCharacter) {
  THeadlessWidgetset ws;
  TLumoStatusBar bar(nullptr);
  TMainMenu menu(nullptr);
  auto* item = new TMenuItem(&menu);
  TPanel owned(&bar);
  TStrings strings;
  // The list needs an entry at index 0 before the last case can set and read it.
  strings.Add("");
  struct {
    const char* Name;
    // Returns a view, not a copy, so that what is handed back to Set still points into the
    // property's own text.
    std::function<std::string_view()> Get;
    std::function<void(std::string_view)> Set;
  } const cases[] = {
      {"Display", [&] { return bar.DatePanel->GetDisplay().view(); },
       [&](std::string_view v) { bar.DatePanel->SetDisplay(v); }},
      {"Caption", [&] { return bar.GetCaption().view(); },
       [&](std::string_view v) { bar.SetCaption(v); }},
      {"Hint", [&] { return bar.GetHint().view(); }, [&](std::string_view v) { bar.SetHint(v); }},
      {"menu Caption", [&] { return item->GetCaption().view(); },
       [&](std::string_view v) { item->SetCaption(v); }},
      {"Font.Name", [&] { return bar.GetFont()->GetName().view(); },
       [&](std::string_view v) { bar.GetFont()->SetName(v); }},
      {"Name", [&] { return owned.Name().view(); }, [&](std::string_view v) { owned.SetName(v); }},
      {"Strings", [&] { return std::string_view(strings[0]); },
       [&](std::string_view v) { strings.SetString(0, v); }},
  };
  for (const auto& c : cases) {
    c.Set("Ready1");
    c.Set(c.Get().substr(1));
    EXPECT_EQ(c.Get(), "eady1") << c.Name;
    c.Set(c.Get().substr(0, 3));
    EXPECT_EQ(c.Get(), "ead") << c.Name;
    if (std::string_view(c.Name) == "Name") continue;  // a name is an identifier
    c.Set(Repeat(e, 300));
    EXPECT_EQ(c.Get(), Repeat(e, 127)) << c.Name;
  }
}
