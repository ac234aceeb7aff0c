/*
 * Compares the form text from WriteForm, and the node tree from FormTreeOf, with exact
 * expectations. The component tests build a few live components, change them through their setters
 * and write them out, and one reads the text back with ParseForm. Components made with new get a
 * form on the stack as their owner and are not deleted here, so the form's destructor has to free
 * them. The last test needs no component and checks the quoting of strings alone.
 */
#include <lumo/FormWriter.h>

#include <gtest/gtest.h>

#include <string>

#include "../data/forms/FormFixtures.h"

using namespace Lumo;
using namespace FormFixtures;

namespace {

// What a fresh TFixItem stores: the properties without a default, whatever they hold.
const std::string kFreshItem =
    "    Tag = 0\n"
    "    Enabled = True\n"
    "    Color = clBlack\n"
    "    Font.Color = clBlack\n"
    "    Font.Height = -13\n"
    "    Font.Name = 'System'\n"
    "    Font.Style = []\n";

// TearDown runs after the locals of the test body are gone, so by then the count must be back to
// zero, components owned by a form included.
class FormWriter : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(Live, 0); }
};

}  // namespace

// A derived class that publishes a property again under the same name takes over the inherited
// entry instead of adding one. Hence the derived table is longer by two, Width and Panel, and not
// by three.
TEST_F(FormWriter, ReplacedPropertyKeepsItsInheritedPlace) {
  const auto& base = TFixItem::StaticClass().Properties();
  const auto& derived = TFixControl::StaticClass().Properties();
  ASSERT_EQ(derived.size(), base.size() + 2);
  for (std::size_t i = 0; i < base.size(); ++i) {
    EXPECT_EQ(derived[i]->Name, base[i]->Name);
    // For the other names the table entries themselves are compared, not their contents: both
    // classes share one entry.
    if (base[i]->Name == "Color")
      EXPECT_EQ(derived[i]->Default, kBtnFace);
    else
      EXPECT_EQ(derived[i], base[i]);
  }
  EXPECT_EQ(derived[base.size()]->Name, "Width");
  EXPECT_EQ(derived[base.size() + 1]->Name, "Panel");
}

TEST_F(FormWriter, StoresOrdinalsByDefaultStringsWhenSetAndObjectsUnderDottedNames) {
  TFixForm form(nullptr);
  form.SetName("Form1");
  auto* item = new TFixItem(&form);
  item->SetName("Item1");
  auto* control = new TFixControl(&form);
  control->SetName("Ctl1");
  control->SetParentComponent(&form);

  // Defaults and empty values store nothing; the rest is written in table order.
  const std::string fresh =
      "object Form1: TFixForm\n"
      "  Tag = 0\n"
      "  Enabled = True\n"
      "  Font.Color = clBlack\n"
      "  Font.Height = -13\n"
      "  Font.Name = 'System'\n"
      "  Font.Style = []\n"
      "  Width = 100\n"
      "  Panel.Font.Color = clBlack\n"
      "  Panel.Font.Height = -13\n"
      "  Panel.Font.Name = 'System'\n"
      "  Panel.Font.Style = []\n"
      "  Panel.Width = 40\n"
      "  object Item1: TFixItem\n" +
      kFreshItem +
      "  end\n"
      "  object Ctl1: TFixControl\n"
      "    Tag = 0\n"
      "    Enabled = True\n"
      "    Font.Color = clBlack\n"
      "    Font.Height = -13\n"
      "    Font.Name = 'System'\n"
      "    Font.Style = []\n"
      "    Width = 100\n"
      "    Panel.Font.Color = clBlack\n"
      "    Panel.Font.Height = -13\n"
      "    Panel.Font.Name = 'System'\n"
      "    Panel.Font.Style = []\n"
      "    Panel.Width = 40\n"
      "  end\n"
      "end\n";
  // Color is missing for the form and Ctl1, whose value equals the replaced default, but present
  // for Item1, whose class gives it no default. Panel adds its name as a prefix, and its font a
  // second one, as in Panel.Font.Color.
  EXPECT_EQ(WriteForm(form), fresh);

  item->SetLeft(-3);
  item->SetKind(fkSmall);
  item->SetVisible(false);
  item->SetColor(kBtnFace);
  item->SetCursor(-99);
  // Given in reverse on purpose: the text lists set members by value, so it reads [foBold,
  // foWide].
  item->SetOptions({foWide, foBold});
  // The line break leaves the quotes as #13#10, and the apostrophe is doubled inside them.
  item->SetCaption("Line 1\r\nDon't");
  item->SetHint("Tip");
  // This colour has no identifier, so it is written as a decimal number: 0x123456 is 1193046.
  item->GetFont()->SetColor(0x123456);
  item->GetFont()->SetName("");  // empty, where a new item's font has a name: stored
  item->SetBuddy(control);
  item->SetLines({"a", "b"});
  control->SetColor(0xFF);  // no longer the replaced property's default
  // The item is now the root, so its properties are indented by two spaces instead of four. Buddy
  // is still written by name, although Ctl1 lies outside the part being written.
  EXPECT_EQ(WriteForm(*item),
            "object Item1: TFixItem\n"
            "  Tag = 0\n"
            "  Left = -3\n"
            "  Kind = fkSmall\n"
            "  Visible = False\n"
            "  Enabled = True\n"
            "  Color = clBtnFace\n"
            "  Cursor = -99\n"
            "  Options = [foBold, foWide]\n"
            "  Caption = 'Line 1'#13#10'Don''t'\n"
            "  Hint = 'Tip'\n"
            "  Font.Color = 1193046\n"
            "  Font.Height = -13\n"
            "  Font.Name = ''\n"
            "  Font.Style = []\n"
            "  Buddy = Ctl1\n"
            "  Lines = (\n"
            "    'a'\n"
            "    'b')\n"
            "end\n");
  // The four leading spaces rule out the form's own Color, which would have two, and the
  // Font.Color lines. Item1 has clBtnFace, so a match can come from Ctl1 alone.
  EXPECT_NE(WriteForm(form).find("    Color = clRed\n"), std::string::npos);

  // The Stored rule leaves the hint out while Kind is fkLarge.
  item->SetKind(fkLarge);
  EXPECT_EQ(WriteForm(*item).find("Hint"), std::string::npos);
}

// The four items differ in one respect each: A is bound to a published method of the root, B to
// the same method of another form, C to an unpublished method of the root, and D to no method at
// all. Only A's event and the form's own may be stored.
TEST_F(FormWriter, StoresOnlyEventsBoundToPublishedMethodsOfTheRoot) {
  TFixForm form(nullptr);
  form.SetName("Form1");
  TFixForm other(nullptr);
  auto* a = new TFixItem(&form);
  a->SetName("A");
  a->SetOnClick(MakeEvent<&TFixForm::ButtonClick>(&form));
  auto* b = new TFixItem(&form);
  b->SetName("B");
  b->SetOnClick(MakeEvent<&TFixForm::ButtonClick>(&other));
  auto* c = new TFixItem(&form);
  c->SetName("C");
  c->SetOnClick(MakeEvent<&TFixForm::Unpublished>(&form));
  auto* d = new TFixItem(&form);
  d->SetName("D");
  d->SetOnClick([](TObject*) {});  // a lambda has no published name
  form.SetOnClick(MakeEvent<&TFixForm::FormClick>(&form));

  // The tree is examined instead of the text so that each node's events can be told apart.
  const TFormNode tree = FormTreeOf(form);
  const auto events = [](const TFormNode& node) {
    std::vector<std::string> found;
    for (const TFormProperty& p : node.Properties)
      if (p.Name == "OnClick") found.push_back(p.Value.Text);
    return found;
  };
  EXPECT_EQ(events(tree), std::vector<std::string>{"FormClick"});
  // A fatal check, because the lines below index the four children.
  ASSERT_EQ(tree.Children.size(), 4u);
  EXPECT_EQ(events(tree.Children[0]), std::vector<std::string>{"ButtonClick"});
  EXPECT_TRUE(events(tree.Children[1]).empty());
  EXPECT_TRUE(events(tree.Children[2]).empty());
  EXPECT_TRUE(events(tree.Children[3]).empty());
}

TEST_F(FormWriter, NestsChildrenInTheOrderGetChildrenGives) {
  TFixForm form(nullptr);
  form.SetName("Form1");
  auto* panel = new TFixControl(&form);
  panel->SetName("Panel1");
  auto* timer = new TFixItem(&form);
  timer->SetName("Timer1");
  auto* button = new TFixButton(&form);
  button->SetName("Button1");
  // The button gets its parent before the panel has one, and is created last. It must still end up
  // inside Panel1 and not beside Timer1.
  button->SetParentComponent(panel);
  panel->SetParentComponent(&form);

  const TFormNode tree = FormTreeOf(form);
  ASSERT_EQ(tree.Children.size(), 2u);
  EXPECT_EQ(tree.Children[0].Name, "Panel1");
  ASSERT_EQ(tree.Children[0].Children.size(), 1u);
  EXPECT_EQ(tree.Children[0].Children[0].Name, "Button1");
  EXPECT_EQ(tree.Children[0].Children[0].ClassName, "TFixButton");
  EXPECT_EQ(tree.Children[1].Name, "Timer1");

  const std::string text = WriteForm(form);
  EXPECT_NE(text.find("\n  object Panel1: TFixControl\n"), std::string::npos);
  EXPECT_NE(text.find("\n    object Button1: TFixButton\n"), std::string::npos);
  // One search covers the closing order: the button's end, then the panel's, and the timer only
  // after both.
  EXPECT_NE(text.find("\n    end\n  end\n  object Timer1: TFixItem\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("  end\nend\n"));
}

TEST_F(FormWriter, WritesBinaryDataThirtyTwoBytesALine) {
  TFixItem item(nullptr);
  item.SetName("Item1");
  // 65 bytes make two full rows and one byte over. The values are multiples of three up to 64 * 3
  // = 192, so none wraps: row one ends at 31 * 3 = 0x5D, and the last row holds just C0, with the
  // closing brace directly behind it.
  std::vector<std::uint8_t> bytes(65);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 3);
  item.SetData(bytes);
  const std::string text = WriteForm(item);
  const std::string row1 = "000306090C0F1215181B1E2124272A2D303336393C3F4245484B4E5154575A5D";
  const std::string row2 = "606366696C6F7275787B7E8184878A8D909396999C9FA2A5A8ABAEB1B4B7BABD";
  EXPECT_NE(text.find("  Data = {\n    " + row1 + "\n    " + row2 + "\n    C0}\nend\n"),
            std::string::npos)
      << text;
}

TEST_F(FormWriter, UnnamedComponentIsWrittenWithItsClassOnly) {
  TFixItem item(nullptr);
  const std::string text = WriteForm(item);
  // Without a name the colon goes too, and the parser must accept that form and give back an empty
  // name.
  EXPECT_TRUE(text.starts_with("object TFixItem\n  Tag = 0\n")) << text;
  const TFormNode tree = ParseForm(text, "T");
  EXPECT_EQ(tree.Name, "");
  EXPECT_EQ(tree.ClassName, "TFixItem");
}

TEST_F(FormWriter, RefusesAnEnumerationValueWithoutIdentifier) {
  TFixItem item(nullptr);
  item.SetKind(static_cast<TFixKind>(7));
  EXPECT_THROW(WriteForm(item), EInvalidOperation);
  // Kind has to be valid again, or it would raise once more and the second check would say nothing
  // about Options.
  item.SetKind(fkNone);
  // A set can hold a bit that stands for no member: here bit 5, which has no identifier to write.
  item.SetOptions(TFixOptions::FromBits(1u << 5));
  EXPECT_THROW(WriteForm(item), EInvalidOperation);
}

TEST(FormWriterStrings, QuotesPrintableRunsAndCodesControlCharacters) {
  // Two apostrophes become six: each is doubled, and the quotes go around them. Code 127 counts as
  // a control character, while the UTF-8 bytes above it stay inside the quotes. The last case
  // passes its length, since a string built from the bare literal would end at the leading zero.
  const std::pair<std::string, std::string> cases[] = {
      {"", "''"},
      {"plain", "'plain'"},
      {"It's", "'It''s'"},
      {"''", "''''''"},
      {"\r\n", "#13#10"},
      {"a\tb", "'a'#9'b'"},
      {"\x7f", "#127"},
      {"caf\xc3\xa9", "'caf\xc3\xa9'"},
      {std::string("\0x", 2), "#0'x'"},
  };
  for (const auto& [text, stored] : cases) EXPECT_EQ(FormatFormString(text), stored);
}
