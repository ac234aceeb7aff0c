/*
 * Checks that form text, or a tree parsed from it, becomes live components and writes back as the
 * same text, and that a faulty form is reported at the right place and leaves nothing behind.
 * Reading makes each component and sets its plain values as the text goes by, then resolves
 * references between components, then calls Loaded. The fixture classes record setter calls,
 * Loaded calls and destructions in the shared Log and count living instances in Live, so tests
 * compare whole sequences and detect leaks. Log has to be empty before the part of a test that
 * compares it.
 */
#include <lumo/FormReader.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <lumo/FormParser.h>
#include <lumo/FormWriter.h>
#include "../data/forms/FormFixtures.h"

using namespace Lumo;
using namespace FormFixtures;

namespace {

// Opened in binary mode so that line endings arrive untouched, since the text is later compared
// exactly with what WriteForm gives. A file that cannot be opened yields an empty string and no
// error, so a caller should check for that.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(LUMO_TEST_DATA) + "/forms/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns the message of the read error, or "no error" if the read succeeds. A form that was read
// is destroyed here, so Live returns to its former count in both cases. Only EReadError is caught;
// any other exception type escapes and fails the test.
std::string ReadError(const std::string& text, TComponent* owner = nullptr) {
  try {
    std::unique_ptr<TComponent> form(ReadComponent(text, "T", owner));
  } catch (const EReadError& e) {
    return e.Message();
  }
  return "no error";
}

// Log and Live are shared by all tests, so each one starts with an empty Log and must end with no
// living instance. Forms held in a test's local variables are gone by the time TearDown runs,
// because the test body has returned.
class FormReader : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFixtures();
    Log.clear();
  }
  // Every component a test made, or a failed read left, is gone.
  void TearDown() override { EXPECT_EQ(Live, 0); }
};

const std::string kHead = "object Form1: TFixForm\n";
// The components for TFixForm's published fields, which every form of the class has.
const std::string kFieldBlocks =
    "  object Panel1: TFixControl\n"
    "    object Button1: TFixButton\n"
    "    end\n"
    "  end\n"
    "  object Timer1: TFixItem\n"
    "  end\n";

}  // namespace

TEST_F(FormReader, FixtureFormReadsAndWritesBackUnchanged) {
  const std::string text = ReadFixture("FixtureForm.form");
  // Stops here if the fixture could not be opened; the empty text would otherwise show up as a
  // confusing read error.
  ASSERT_FALSE(text.empty());
  std::unique_ptr<TComponent> form(ReadComponent(text, "FixtureForm", nullptr));
  EXPECT_EQ(WriteForm(*form), text);

  // The same text read into a root that exists already must give the same result as a root made by
  // the reader.
  TFixForm existing(nullptr);
  ReadForm(existing, text, "FixtureForm");
  EXPECT_EQ(WriteForm(existing), text);

  // A parsed tree reads as its text does.
  const TFormNode tree = ParseForm(text, "FixtureForm");
  std::unique_ptr<TComponent> fromTree(ReadComponent(tree, "FixtureForm", nullptr));
  EXPECT_EQ(WriteForm(*fromTree), text);
  TFixForm existingFromTree(nullptr);
  ReadForm(existingFromTree, tree, "FixtureForm");
  EXPECT_EQ(WriteForm(existingFromTree), text);
}

TEST_F(FormReader, BuildsTheTreeWithOwnersParentsFieldsReferencesAndEvents) {
  // Declared before made, so the form is destroyed first and takes itself off this owner's list.
  // In the other order the owner would delete the form and the unique_ptr would delete it again.
  TComponent owner(nullptr);
  std::unique_ptr<TComponent> made(
      ReadComponent(ReadFixture("FixtureForm.form"), "FixtureForm", &owner));
  auto* form = dynamic_cast<TFixForm*>(made.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner(), &owner);
  EXPECT_EQ(form->Name(), "Form1");

  // The root owns every component of the form, in the order of the text. Button1 sits inside
  // Panel1 but is still the root's component 1; only its parent is the panel.
  ASSERT_EQ(form->ComponentCount(), 4);
  auto* panel1 = dynamic_cast<TFixControl*>(form->Components(0));
  auto* button1 = dynamic_cast<TFixButton*>(form->Components(1));
  auto* timer1 = dynamic_cast<TFixItem*>(form->Components(2));
  auto* menu1 = dynamic_cast<TFixItem*>(form->Components(3));
  ASSERT_TRUE(panel1 && button1 && timer1 && menu1);
  EXPECT_EQ(button1->Name(), "Button1");
  EXPECT_EQ(timer1->ClassName(), "TFixItem");
  EXPECT_EQ(panel1->Parent(), form);
  EXPECT_EQ(button1->Parent(), panel1);
  // TFixItem is not a control, so it has an owner but no parent.
  EXPECT_FALSE(timer1->HasParent());

  // The reader has stored each component in the root's published field of the same name.
  EXPECT_EQ(form->Panel1, panel1);
  EXPECT_EQ(form->Button1, button1);
  EXPECT_EQ(form->Timer1, timer1);

  EXPECT_EQ(form->GetCaption(), "It's\r\ntwo lines");
  EXPECT_EQ(form->GetFont()->GetStyle(), (TFixOptions{foBold, foItalic}));
  EXPECT_EQ(form->GetPanel()->GetFont()->GetHeight(), -11);
  EXPECT_EQ(form->GetPanel()->GetFont()->GetName(), "Arial");
  EXPECT_EQ(panel1->GetColor(), 0xFF);
  EXPECT_EQ(panel1->GetFont()->GetColor(), 12345);
  EXPECT_EQ(panel1->GetCursor(), -3);
  EXPECT_EQ(button1->GetCursor(), -21);
  EXPECT_FALSE(button1->GetVisible());
  EXPECT_EQ(button1->GetData().size(), 40u);
  EXPECT_EQ(button1->GetData()[39], 0x27);
  EXPECT_EQ(timer1->GetLines(), (std::vector<std::string>{"All", "It's", "", "\ttab"}));

  // References, forward ones and the root among them.
  EXPECT_EQ(form->GetMenu(), menu1);
  // Button1 is nested in Panel1, yet a reference from the root finds it by its bare name, since
  // the root owns both.
  EXPECT_EQ(form->GetActiveControl(), button1);
  EXPECT_EQ(button1->GetBuddy(), timer1);
  EXPECT_EQ(menu1->GetBuddy(), form);

  // Events call the root's published methods.
  ASSERT_TRUE(button1->GetOnClick());
  // The handler is bound to the form, not to the button that raises the event.
  EXPECT_EQ(button1->GetOnClick().Data, form);
  // Drops what the setters recorded during reading, so that only the three calls below are
  // compared.
  Log.clear();
  button1->GetOnClick()(button1);
  timer1->GetOnClick()(timer1);
  form->GetOnClick()(form);
  // ButtonClick is shared by two components and records which one sent it, so both entries show
  // that the sender is passed on.
  EXPECT_EQ(Log,
            (std::vector<std::string>{"ButtonClick Button1", "ButtonClick Timer1", "FormClick"}));

  // The casts give the list one element type, which the loop needs because the classes differ.
  for (TComponent* c : {static_cast<TComponent*>(form), static_cast<TComponent*>(panel1),
                        static_cast<TComponent*>(button1), static_cast<TComponent*>(timer1)})
    EXPECT_FALSE(c->ComponentState().Contains(csLoading)) << c->Name().view();
}

TEST_F(FormReader, AppliesValuesInStoredOrderThenReferencesThenLoaded) {
  // Menu names Item1 before that component exists, and Item1 in turn refers back to the root.
  // Width is stored twice to show that both writes happen, in order, and are not merged into one.
  std::unique_ptr<TComponent> made(ReadComponent(kHead + "  Width = 5\n"
                                                         "  Tag = 1\n"
                                                         "  Panel.Font.Height = 9\n"
                                                         "  Font.Name = 'Arial'\n"
                                                         "  Menu = Item1\n"
                                                         "  Width = 6\n"
                                                         "  Visible = false\n"
                                                         "  object Item1: TFixItem\n"
                                                         "    Buddy = Form1\n"
                                                         "    Caption = 'x'\n"
                                                         "    Tag = 2\n"
                                                         "  end\n"
                                                         "  object Panel1: TFixControl\n"
                                                         "    Color = 255\n"
                                                         "    object Button1: TFixButton\n"
                                                         "    end\n"
                                                         "  end\n"
                                                         "  object Timer1: TFixItem\n"
                                                         "  end\n"
                                                         "end\n",
                                                 "T", nullptr));
  auto& form = dynamic_cast<TFixForm&>(*made);
  // The plain values come exactly in text order, 5 and later 6 for Width. Form1.Menu is stored
  // before the second Width but is set only after Panel1.Color, the last plain value. The Loaded
  // calls come after all references, the root first and then its components in order of creation,
  // so a Loaded method can rely on values and references being in place.
  EXPECT_EQ(Log, (std::vector<std::string>{
                     "Form1.Width=5", "Form1.Tag=1", "Font.Height=9", "Font.Name=Arial",
                     "Form1.Width=6", "Form1.Visible=0", "Item1.Caption=x", "Item1.Tag=2",
                     "Panel1.Color=255", "Form1.Menu=Item1", "Item1.Buddy=Form1", "Loaded Form1",
                     "Loaded Item1", "Loaded Panel1", "Loaded Button1", "Loaded Timer1"}));
  // The dotted name set the root's panel font, not its own.
  EXPECT_EQ(form.GetPanel()->GetFont()->GetHeight(), 9);
  EXPECT_EQ(form.GetFont()->GetHeight(), -13);
  // Setters can tell from csLoading that a value comes from a form; the flag has to be on before
  // the first property is set.
  EXPECT_TRUE(form.TagSetWhileLoading());
  EXPECT_TRUE(dynamic_cast<TFixItem&>(*form.Components(0)).TagSetWhileLoading());
}

TEST_F(FormReader, ReadFormFillsAnExistingRootOfTheHeadersClass) {
  TFixForm root(nullptr);
  root.SetName("Old");
  ReadForm(root, kHead + "  Tag = 3\n" + kFieldBlocks + "end\n", "T");
  // The name in the header replaces the one the root had.
  EXPECT_EQ(root.Name(), "Form1");
  EXPECT_EQ(root.GetTag(), 3);

  try {
    ReadForm(root, "object Item1: TFixItem\nend\n", "T");
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    // Column 15 is where the class name starts in the header. The class is checked before the name
    // is taken over, so the root is still Form1 afterwards and not Item1.
    EXPECT_EQ(e.Message(), "T:1:15: the form holds a TFixItem, not a TFixForm");
  }
  EXPECT_EQ(root.Name(), "Form1");
}

// A handler may use any published field of its form, so a form that leaves one unfilled is
// refused where the form begins, and what it made is gone.
TEST_F(FormReader, EveryPublishedFieldMustBeFilled) {
  const std::string withoutTimer = kHead +
                                   "  object Panel1: TFixControl\n"
                                   "    object Button1: TFixButton\n"
                                   "    end\n"
                                   "  end\n"
                                   "end\n";
  // The message points to column 8, the form's name, because a component that is absent has no
  // position of its own.
  EXPECT_EQ(ReadError(withoutTimer),
            "T:1:8: the form has no component for the field Timer1 of TFixForm");
  // Several empty fields are reported together in one message instead of one at a time.
  EXPECT_EQ(ReadError(kHead + "end\n"),
            "T:1:8: the form has no components for the fields Button1, Panel1 and Timer1 of "
            "TFixForm");
  TFixForm root(nullptr);
  EXPECT_THROW(ReadForm(root, withoutTimer, "T"), EReadError);
  // Panel1 was made and its field filled before the fault was found. The root outlives the failed
  // read, so the field must be null again and not point to a destroyed component.
  EXPECT_EQ(root.Panel1, nullptr);
  EXPECT_EQ(root.ComponentCount(), 0);
}

// One reading finds every fault: a bad property is left out and the block goes on, a bad
// block is left out whole, and what only follows from leaving it out says nothing.
TEST_F(FormReader, CheckFindsEveryFaultInOneReading) {
  const std::string text = kHead +
                           "  Tag = x\n"
                           "  ActiveControl = Gone\n"
                           "  object Panel1: TFixControl\n"
                           "    Color = y\n"
                           "    object Button1: TFixButton\n"
                           "      Bogus = 1\n"
                           "    end\n"
                           "  end\n"
                           "  object Gone: TNoSuch\n"
                           "    object Inside: TFixButton\n"
                           "    end\n"
                           "  end\n"
                           "  object Timer1: TFixItem\n"
                           "    Buddy = Inside\n"
                           "    Buddy = Nowhere\n"
                           "  end\n"
                           "end\n";
  EXPECT_EQ(CheckForm(ParseForm(text, "T"), "T"), (std::vector<std::string>{
                                                      "T:2:9: expected an integer for 'Tag'",
                                                      "T:5:13: 'y' is not a value of TColor",
                                                      "T:7:7: TFixButton has no property 'Bogus'",
                                                      "T:10:16: Class TNoSuch not found",
                                                      "T:16:13: unknown component 'Nowhere'",
                                                  }));
  // A form without faults gives an empty list.
  EXPECT_TRUE(CheckForm(ParseForm(ReadFixture("FixtureForm.form"), "F"), "F").empty());
}

TEST_F(FormReader, ReportsEachErrorAtItsToken) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string& h = kHead;
  // A wrong name is reported where the name starts and a wrong value where the value starts; in a
  // set it is the element, so foHuge is at column 22 and not at the bracket in column 13. An error
  // raised by the setter itself, such as the second Data, is reported at the property name. Many
  // of these forms also leave published fields unfilled, yet the more specific fault is the one
  // expected. The numeric cases lie just outside the range, such as 32768 for Left, or well beyond
  // it.
  const Case cases[] = {
      {"object Form1: TNoSuch\nend", "T:1:15: Class TNoSuch not found"},
      {h + "  object X: TNoSuch\n  end\nend", "T:2:13: Class TNoSuch not found"},
      {h + "  Bogus = 1\nend", "T:2:3: TFixForm has no property 'Bogus'"},
      {h + "  Panel.Displey = 'x'\nend",
       "T:2:3: TFixPanelOptions has no property 'Displey' in 'Panel.Displey'"},
      {h + "  Panel.Font.Size = 1\nend",
       "T:2:3: TFixFont has no property 'Size' in 'Panel.Font.Size'"},
      {h + "  Tag.Low = 1\nend", "T:2:3: property 'Tag' of TFixForm is not an object in 'Tag.Low'"},
      {h + "  Font = 1\nend",
       "T:2:10: 'Font' is an object; store each of its properties under a dotted name"},
      {h + "  Tag = 'x'\nend", "T:2:9: expected an integer for 'Tag'"},
      {h + "  Kind = 1\nend", "T:2:10: expected an identifier for 'Kind'"},
      {h + "  Visible = 1\nend", "T:2:13: expected True or False for 'Visible'"},
      {h + "  Color = 'red'\nend", "T:2:11: expected a colour for 'Color'"},
      {h + "  Cursor = []\nend", "T:2:12: expected a cursor for 'Cursor'"},
      {h + "  Options = foBold\nend", "T:2:13: expected a set for 'Options'"},
      {h + "  Caption = 5\nend", "T:2:13: expected a string for 'Caption'"},
      {h + "  OnClick = 'FormClick'\nend", "T:2:13: expected a method name for 'OnClick'"},
      {h + "  Menu = 1\nend", "T:2:10: expected a component name for 'Menu'"},
      {h + "  Lines = 'a'\nend", "T:2:11: expected a list of strings for 'Lines'"},
      {h + "  Data = ('a')\nend", "T:2:10: expected binary data for 'Data'"},
      {h + "  Left = 32768\nend", "T:2:10: 32768 is out of range for 'Left' (-32768..32767)"},
      {h + "  Tag = -2147483649\nend",
       "T:2:9: -2147483649 is out of range for 'Tag' (-2147483648..2147483647)"},
      {h + "  Cursor = -32769\nend", "T:2:12: -32769 is out of range for 'Cursor' (-32768..32767)"},
      {h + "  Panel.Font.Height = 40000\nend",
       "T:2:23: 40000 is out of range for 'Panel.Font.Height' (-32768..32767)"},
      {h + "  Kind = fkHuge\nend", "T:2:10: 'fkHuge' is not a value of TFixKind"},
      {h + "  Visible = Yes\nend", "T:2:13: 'Yes' is not a value of Boolean"},
      {h + "  Color = clPink\nend", "T:2:11: 'clPink' is not a value of TColor"},
      {h + "  Cursor = crHand\nend", "T:2:12: 'crHand' is not a value of TCursor"},
      {h + "  Options = [foBold, foHuge]\nend", "T:2:22: 'foHuge' is not a value of TFixOption"},
      {h + "  OnClick = NoSuchClick\nend",
       "T:2:13: TFixForm has no published method 'NoSuchClick'"},
      {h + "  OnClick = Unpublished\nend",
       "T:2:13: TFixForm has no published method 'Unpublished'"},
      {h + "  object A: TFixItem\n  end\n  object a: TFixItem\n  end\nend",
       "T:4:10: duplicate component name 'a'"},
      {h + "  object P: TFixControl\n    object form1: TFixItem\n    end\n  end\nend",
       "T:3:12: duplicate component name 'form1'"},
      {h + "  object Button1: TFixControl\n  end\nend",
       "T:2:19: the field Button1 of TFixForm cannot hold a TFixControl"},
      {h + "  Menu = Nowhere\nend", "T:2:10: unknown component 'Nowhere'"},
      {h + "  ActiveControl = Timer1\n  object Timer1: TFixItem\n  end\nend",
       "T:2:19: 'Timer1' is a TFixItem, not a TFixControl"},
      {h + "  object Item1: TFixItem\n    Data = {00FF}\n    Data = {FF00}\n  end\nend",
       "T:4:5: Bitmap image is not valid"},
      {h + "  object Item1: TFixItem\n", "T:3:1: missing 'end' of object Item1"},
      {h + "end\nobject", "T:3:1: text after the final 'end'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadError(c.text), c.error) << c.text;
    // Checked for each case, so that a leak is tied to the text that caused it and not found only
    // in TearDown.
    EXPECT_EQ(Live, 0) << c.text;
  }
}

TEST_F(FormReader, RootNameTakenInTheOwnerIsAnError) {
  TComponent owner(nullptr);
  // Declared after owner, so it is destroyed first and leaves the owner's list before the owner
  // frees what remains there.
  TFixItem other(&owner);
  other.SetName("Form1");
  EXPECT_EQ(ReadError(kHead + "end\n", &owner), "T:1:8: A component named Form1 already exists");
  // Only other is left: the form that was refused has gone from the owner's list again.
  EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST_F(FormReader, FailedReadComponentDestroysEverythingItMadeNewestFirst) {
  TComponent owner(nullptr);
  const std::string text = kHead +
                           "  object Panel1: TFixControl\n"
                           "    object Button1: TFixButton\n"
                           "    end\n"
                           "  end\n"
                           "  object Timer1: TFixItem\n"
                           "    Buddy = Nobody\n"
                           "  end\n"
                           "end\n";
  // The reference is resolved only after the whole text was read, so all four components exist
  // when this fault is found.
  EXPECT_EQ(ReadError(text, &owner), "T:7:13: unknown component 'Nobody'");
  EXPECT_EQ(owner.ComponentCount(), 0);
  // The components go one by one in the reverse order of their creation, and the root that owns
  // them goes last.
  EXPECT_EQ(Log, (std::vector<std::string>{"Destroyed Timer1", "Destroyed Button1",
                                           "Destroyed Panel1", "Destroyed Form1"}));
}

// The text is read in one pass: each component is made as its block begins, so a fault
// of syntax further on finds components made, and a fault earlier in the text is the one
// reported.
TEST_F(FormReader, ReadsInOnePassAndReportsTheFirstFaultInTheText) {
  TComponent owner(nullptr);
  const std::string madeThenBroken = kHead + kFieldBlocks +
                                     "  object Item1: TFixItem\n"
                                     "    Caption = 'x'\n"
                                     "    Tag = 2 3\n"
                                     "  end\n"
                                     "end\n";
  EXPECT_EQ(ReadError(madeThenBroken, &owner),
            "T:10:13: expected a property name, 'object' or 'end', found '3'");
  EXPECT_EQ(owner.ComponentCount(), 0);
  // Tag was already set to 2 when the 3 after it was met. No Loaded entry appears, because the
  // read never came that far.
  EXPECT_EQ(Log, (std::vector<std::string>{"Item1.Caption=x", "Item1.Tag=2", "Destroyed Item1",
                                           "Destroyed Timer1", "Destroyed Button1",
                                           "Destroyed Panel1", "Destroyed Form1"}));

  EXPECT_EQ(ReadError(kHead + "  Bogus = 1\n  @\nend\n"),
            "T:2:3: TFixForm has no property 'Bogus'");
}

TEST_F(FormReader, FailedReadFormKeepsTheRootAndClearsWhatPointedIntoTheForm) {
  TFixForm root(nullptr);
  // Menu accepts a TFixItem, so that reference is set before ActiveControl, which needs a control,
  // is refused. The failure thus comes when the root already points to Timer1.
  const std::string text = kHead +
                           "  Menu = Timer1\n"
                           "  ActiveControl = Timer1\n"
                           "  object Panel1: TFixControl\n"
                           "    object Button1: TFixButton\n"
                           "    end\n"
                           "  end\n"
                           "  object Timer1: TFixItem\n"
                           "  end\n"
                           "end\n";
  try {
    ReadForm(root, text, "T");
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "T:3:19: 'Timer1' is a TFixItem, not a TFixControl");
  }
  // The one instance left is root itself, which belongs to the caller and is not destroyed by a
  // failed read.
  EXPECT_EQ(Live, 1);
  EXPECT_EQ(root.ComponentCount(), 0);
  EXPECT_EQ(root.Button1, nullptr);
  EXPECT_EQ(root.Panel1, nullptr);
  EXPECT_EQ(root.Timer1, nullptr);
  EXPECT_EQ(root.GetMenu(), nullptr);  // set, then dropped when Timer1 went
  // The flag is cleared although Loaded was never called, so later writes to the root are not
  // taken for values from a form.
  EXPECT_FALSE(root.ComponentState().Contains(csLoading));
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "Loaded Form1"), 0);

  // The root can be read again.
  ReadForm(root, ReadFixture("FixtureForm.form"), "FixtureForm");
  // Four again, as in a first read: nothing from the failed attempt is left to clash with the
  // names in the fixture.
  EXPECT_EQ(root.ComponentCount(), 4);
}
