// The demo's two stored forms: every value they hold once read, the handlers they bind,
// their canonical form, and the glyphs drawn from their descriptions.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <lumo/FormReader.h>
#include <lumo/FormWriter.h>
#include <lumo/Resources.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include "About.h"
#include "Main.h"
#include "PropertyText.h"
#include "RegisterDemo.h"

namespace Lumo {
namespace {

// One row of an expectation table: the property of a component and the text PropText must give for
// it. Numbers, enumerations, sets and colours are thus all compared as text, for example "176",
// "alBottom" or "[fdEffects]".
struct TExpected {
  const char* Component;  // empty for the form itself
  const char* Property;
  // This one is a std::string because some rows are computed, such as the column positions from
  // std::to_string; the row has to own that text after the expression that built it is gone.
  std::string Value;
};

// Reads both forms afresh for every test, straight from their resource text. It creates no
// application and does not run the program's start-up, so the tests look at the forms as the
// reader leaves them.
class StoredFormTest : public ::testing::Test {
 protected:
  // The demo is registered before the first form is read, and the reader then fills the two member
  // forms in place instead of creating new ones.
  void SetUp() override {
    RegisterDemo();
    ReadForm(main, ResourceText("TFORM1"), "TFORM1");
    ReadForm(about, ResourceText("TABOUTBOX"), "TABOUTBOX");
  }
  // Goes through the table and reports each wrong value without stopping, so one run shows every
  // difference. A component that cannot be found ends the walk, since there is nothing to read
  // from; that return leaves only this function, and the calling test goes on.
  static void ExpectValues(const TComponent& root, const std::vector<TExpected>& table) {
    for (const TExpected& e : table) {
      // The empty name has to be caught here, because the form is the root of the search and not
      // one of the components looked up by name.
      const TComponent* c = *e.Component == '\0' ? &root : root.FindComponent(e.Component);
      ASSERT_NE(c, nullptr) << e.Component;
      EXPECT_EQ(PropText(*c, e.Property), e.Value) << e.Component << "." << e.Property;
    }
  }

  // Declared before the forms so that it is constructed first and destroyed last: members are
  // destroyed in reverse order, so the widgetset is still there while both forms are torn down.
  THeadlessWidgetset ws;
  TForm1 main{nullptr};
  TAboutBox about{nullptr};
};

TEST_F(StoredFormTest, MainFormHoldsItsStoredValues) {
  // Not const: the rows that follow a pattern are appended further down, and the whole table is
  // checked in one call at the end.
  std::vector<TExpected> table = {
      {"", "Left", "176"},
      {"", "Top", "96"},
      {"", "Width", "441"},
      {"", "Height", "264"},
      {"", "Caption", "Lumo Status Bar Demo"},
      {"", "Position", "poScreenCenter"},
      {"", "WindowState", "wsMaximized"},
      {"", "HelpContext", "1"},
      {"", "Menu", "MainMenu1"},
      {"", "Font.Color", "clWindowText"},
      {"", "Font.Height", "-13"},
      {"", "Font.Name", "System"},
      {"", "Font.Style", "[]"},
      {"", "PixelsPerInch", "96"},
      {"", "TextHeight", "16"},
      {"", "BorderStyle", "bsSizeable"},
      {"LumoStatusBar1", "Left", "0"},
      {"LumoStatusBar1", "Top", "193"},
      {"LumoStatusBar1", "Width", "435"},
      {"LumoStatusBar1", "Height", "27"},
      {"LumoStatusBar1", "Align", "alBottom"},
      {"LumoStatusBar1", "BevelInner", "bvNone"},
      {"LumoStatusBar1", "BevelOuter", "bvNone"},
      {"LumoStatusBar1", "BorderStyle", "bsNone"},
      {"LumoStatusBar1", "BorderWidth", "1"},
      {"LumoStatusBar1", "Caption", "LumoStatusBar1"},
      {"LumoStatusBar1", "Color", "clBtnFace"},
      {"LumoStatusBar1", "Font.Color", "clWindowText"},
      {"LumoStatusBar1", "Font.Height", "-13"},
      {"LumoStatusBar1", "Font.Name", "System"},
      {"LumoStatusBar1", "Font.Style", "[]"},
      {"LumoStatusBar1", "TabOrder", "0"},
      {"ScrollBox1", "Left", "0"},
      {"ScrollBox1", "Top", "0"},
      {"ScrollBox1", "Width", "435"},
      {"ScrollBox1", "Height", "193"},
      {"ScrollBox1", "Align", "alClient"},
      {"ScrollBox1", "TabOrder", "1"},
      {"Panel1", "Left", "448"},
      {"Panel1", "Top", "246"},
      {"Panel1", "Width", "113"},
      {"Panel1", "Height", "33"},
      {"Panel1", "TabOrder", "7"},
      {"Panel1", "Caption", ""},
      {"Panel1", "BevelOuter", "bvRaised"},
      {"Panel1", "BevelInner", "bvNone"},
      {"ColorDialog1", "Options", "[cdPreventFullOpen]"},
      {"ColorDialog1", "Color", "clBlack"},
      {"FontDialog1", "Font.Color", "clWindowText"},
      {"FontDialog1", "Font.Height", "-13"},
      {"FontDialog1", "Font.Name", "System"},
      {"FontDialog1", "Font.Style", "[]"},
      {"FontDialog1", "MinFontSize", "0"},
      {"FontDialog1", "MaxFontSize", "0"},
      {"FontDialog1", "Options", "[fdEffects]"},
  };
  // The four groups stand in columns 144 pixels apart, each command 15 pixels under its
  // group.
  struct TColumn {
    const char* Group;
    const char* Caption;
    // The lines of the list joined by a bar, which is how PropText shows a string list; their
    // order is the order of the radio buttons.
    const char* Items;
    const char* Command;  // null for the panel of speed buttons
  };
  const TColumn columns[] = {
      {"rgColor", "Color", "All|Status|Scroll|Insert|CapLock|NumLock|Date|Time", "cmdColor"},
      {"rgFont", "Font", "All|Status|Scroll|Inset|CapLock|NumLock|Date|Time", "Button1"},
      {"rgDisplay", "Display", "Scroll|Insert|CapLock|NumLock|Date|Time", "cmdDisplay"},
      {"rgAlign", "Alignment", "Status|Scroll|Insert|CapLock|NumLock|Date|Time", nullptr},
  };
  // Indexed by column like the table above, but one entry shorter: the fourth column has no
  // command, and the loop moves on before it would read a fourth handler.
  const char* handlers[] = {"cmdColorClick", "cmdDateClick", "cmdDisplayClick"};
  for (int i = 0; i < 4; ++i) {
    const TColumn& c = columns[i];
    // Gives 16, 160, 304 and 448 for the four columns. The last is also the stored Left of Panel1,
    // which stands under the fourth group.
    const std::string left = std::to_string(16 + 144 * i);
    // Groups take the even tab orders 0, 2, 4 and 6, and the commands the odd ones 1, 3 and 5
    // between them. The free 7 belongs to Panel1, listed with the fixed rows.
    table.insert(table.end(), {{c.Group, "Left", left},
                               {c.Group, "Top", "22"},
                               {c.Group, "Width", "113"},
                               {c.Group, "Height", "209"},
                               {c.Group, "Caption", c.Caption},
                               {c.Group, "ItemIndex", "0"},
                               {c.Group, "Items.Strings", c.Items},
                               {c.Group, "TabOrder", std::to_string(2 * i)}});
    // This must come before the command rows: a null name would be dereferenced in ExpectValues,
    // and the handler index would run past its array.
    if (c.Command == nullptr) continue;
    // The Top of 246 is the group's 22 plus its height of 209 plus the gap of 15.
    table.insert(table.end(), {{c.Command, "Left", left},
                               {c.Command, "Top", "246"},
                               {c.Command, "Width", "113"},
                               {c.Command, "Height", "33"},
                               {c.Command, "Caption", c.Caption},
                               {c.Command, "TabOrder", std::to_string(2 * i + 1)},
                               {c.Command, "OnClick", handlers[i]}});
  }
  // The positions are listed one by one because their spacing is uneven: 34 pixels from the first
  // to the second, 38 from the second to the third.
  const std::pair<const char*, int> speedButtons[] = {
      {"sbLeft", 8}, {"sbCenter", 42}, {"sbRight", 80}};
  // Each handler's name is derived from its button's, so sbLeft must be bound to sbLeftClick.
  for (const auto& [name, left] : speedButtons) {
    table.insert(table.end(), {{name, "Left", std::to_string(left)},
                               {name, "Top", "4"},
                               {name, "Width", "25"},
                               {name, "Height", "25"},
                               {name, "Caption", ""},
                               {name, "OnClick", std::string(name) + "Click"}});
  }
  ExpectValues(main, table);
  EXPECT_EQ(main.Name(), "Form1");
  // The client area is smaller than the stored window of 441 by 264, here by 6 and 44 pixels. The
  // children fit it exactly: the scroll box takes 193 rows and the status bar below it 27,
  // together 220, and both are 435 wide.
  EXPECT_EQ(main.ClientWidth(), 435);
  EXPECT_EQ(main.ClientHeight(), 220);
}

// The status bar's per-panel table: every panel stores the whole set of values; a dash
// in it (here: no entry) leaves the value of construction.
TEST_F(StoredFormTest, StatusBarHoldsItsPerPanelTable) {
  // The order of these names is the column order of each value list below. Moving a name means
  // moving the value at the same position in every row.
  const char* panels[] = {"CapPanel",    "DatePanel", "InsertPanel", "NumPanel",
                          "ScrollPanel", "StatPanel", "TimePanel"};
  // The properties that differ between panels, plus Hint, with one value for each of the seven.
  // The date and time captions are fixed stored texts, so the result does not depend on the clock.
  const std::map<std::string, std::vector<std::string>> rows = {
      {"Alignment",
       {"taCenter", "taCenter", "taCenter", "taCenter", "taCenter", "taLeftJustify", "taCenter"}},
      {"Caption", {"", "10/25/95", "INS", "NUM", "SCR", "Oberwick", "01:04:38 PM"}},
      {"Display", {"", "mm/dd/yy", "", "", "", "", "hh:mm:ss AM/PM"}},
      {"Width", {"40", "100", "40", "40", "40", "73", "100"}},
      {"Hint", {"", "", "", "", "", "", ""}},
  };
  // Properties for which all seven panels hold one and the same value, so that a single entry
  // serves them all.
  const std::vector<std::pair<const char*, const char*>> same = {
      {"BevelInner", "bvLowered"}, {"BevelOuter", "bvRaised"},
      {"BevelWidth", "1"},         {"BorderStyle", "bsSingle"},
      {"Ctl3D", "True"},           {"Cursor", "crDefault"},
      {"Color", "clBtnFace"},      {"Font.Color", "clWindowText"},
      {"Font.Height", "-13"},      {"Font.Name", "System"},
      {"Font.Style", "[]"},        {"ShowHint", "False"},
      {"Visible", "True"},
  };
  for (int i = 0; i < 7; ++i) {
    // The panels are reached through the status bar by a dotted path. For i = 1 and the row Width,
    // the path is "DatePanel.Width" and the expected text is "100".
    const std::string prefix = std::string(panels[i]) + ".";
    for (const auto& [property, values] : rows)
      EXPECT_EQ(PropText(*main.LumoStatusBar1, prefix + property),
                values[static_cast<std::size_t>(i)])
          << prefix << property;
    // The same prefix serves the shared values, so a failure message names both the panel and the
    // property.
    for (const auto& [property, value] : same)
      EXPECT_EQ(PropText(*main.LumoStatusBar1, prefix + property), value) << prefix << property;
  }
}

// Proves the shape of the menu from a flat list: the form finds any item by name whatever its
// depth, and each item's children are then compared by count and order. With the three top entries
// checked as well, an item that is missing, extra or moved to another parent shows up.
TEST_F(StoredFormTest, MainFormMenuIsTheStoredTree) {
  // Each item: its caption, its handler, its help context and its items, depth first.
  struct TItem {
    const char* Name;
    const char* Caption;
    // The text "nil" stands for an event without a handler, as the items that only open a submenu
    // have.
    const char* OnClick;
    int HelpContext;
    // Names of the direct children only, in menu order; the grandchildren are listed under their
    // own parent's row.
    std::vector<const char*> Items;
  };
  const TItem items[] = {
      {"File1", "&File", "nil", 0, {"Exit1"}},
      {"Exit1", "E&xit", "Exit1Click", 0, {}},
      {"Edit1", "&Edit", "nil", 0, {"Caption1", "Width1"}},
      {"Caption1", "Caption", "Caption1Click", 0, {}},
      {"Width1",
       "Width",
       "nil",
       0,
       {"Scroll1", "Insert1", "CapLock1", "NumLock1", "Date1", "Time1"}},
      {"Scroll1", "Scroll", "Scroll1Click", 0, {}},
      {"Insert1", "Insert", "Insert1Click", 0, {}},
      {"CapLock1", "CapLock", "CapLock1Click", 0, {}},
      {"NumLock1", "NumLock", "NumLock1Click", 0, {}},
      {"Date1", "Date", "Date1Click", 0, {}},
      {"Time1", "Time", "Time1Click", 0, {}},
      {"Help1", "&Help", "nil", 0, {"Contents1", "About1"}},
      {"Contents1", "&Contents", "Contents1Click", 1, {}},
      {"About1", "&About...", "About1Click", 0, {}},
  };
  // The root item that holds the top-level entries. It has no row in the table, so its children
  // are compared here, by identity with the form's fields.
  const TMenuItem* bar = main.MainMenu1->Items();
  ASSERT_EQ(bar->Count(), 3);
  EXPECT_EQ(bar->Items(0), main.File1);
  EXPECT_EQ(bar->Items(1), main.Edit1);
  EXPECT_EQ(bar->Items(2), main.Help1);
  for (const TItem& item : items) {
    SCOPED_TRACE(item.Name);
    // The cast gives null both when no component has the name and when it is something other than
    // a menu item, so the one assertion after it covers both cases.
    const auto* m = dynamic_cast<const TMenuItem*>(main.FindComponent(item.Name));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetCaption(), item.Caption);
    EXPECT_EQ(PropText(*m, "OnClick"), item.OnClick);
    EXPECT_EQ(m->GetHelpContext(), item.HelpContext);
    // Fatal on purpose: the loop below indexes the expected names by the real count, and an extra
    // child would read past their end.
    ASSERT_EQ(m->Count(), static_cast<int>(item.Items.size()));
    for (int i = 0; i < m->Count(); ++i)
      EXPECT_EQ(m->Items(i)->Name(), item.Items[static_cast<std::size_t>(i)]);
  }
}

// The sixteen handlers are published in their order and each is bound exactly once;
// nothing else is bound.
TEST_F(StoredFormTest, MainFormBindsEachHandlerOnce) {
  // This order is significant, since it is compared with the published method table entry by
  // entry. The later comparison of bound handlers ignores it.
  const std::vector<std::string> declared = {
      "cmdColorClick", "cmdDateClick",    "sbLeftClick",   "sbCenterClick",
      "sbRightClick",  "Exit1Click",      "Caption1Click", "Date1Click",
      "Time1Click",    "cmdDisplayClick", "About1Click",   "Scroll1Click",
      "Insert1Click",  "CapLock1Click",   "NumLock1Click", "Contents1Click"};
  std::vector<std::string> published;
  for (const TMethodEntry& m : TForm1::StaticClass().Methods) published.emplace_back(m.Name);
  EXPECT_EQ(published, declared);

  // A multiset keeps duplicates, so a handler bound to two events appears twice and fails the
  // comparison; a plain set would hide it.
  std::multiset<std::string> bound;
  // The search covers the form itself and the components it owns. Each one's properties are
  // filtered down to events that have a method assigned, so unbound events add nothing.
  std::vector<const TObject*> objects = {&main};
  for (int i = 0; i < main.ComponentCount(); ++i) objects.push_back(main.Components(i));
  for (const TObject* o : objects)
    for (const TPropInfo* p : o->ClassType().Properties())
      if (p->Kind == TTypeKind::Event && p->GetMethod(*o)) bound.insert(PropText(*o, p->Name));
  // Both sides are sorted by the multiset, so this catches a missing, a doubled or an undeclared
  // handler, but not two handlers exchanged between components; the value and menu tests check
  // those pairings.
  EXPECT_EQ(bound, std::multiset<std::string>(declared.begin(), declared.end()));
  // The one binding where the handler's name is not the component's name followed by "Click".
  EXPECT_EQ(PropText(*main.Button1, "OnClick"), "cmdDateClick");
}

// Each published field refers to the component of its name; the fields come in their
// declared order.
TEST_F(StoredFormTest, PublishedFieldsReferToTheirComponents) {
  // Each pair holds the pointer stored in the field and the name it must belong to. The order has
  // to match the form's published field table, since both are walked with one index.
  const std::vector<std::pair<const TComponent*, const char*>> mainFields = {
      {main.LumoStatusBar1, "LumoStatusBar1"},
      {main.ColorDialog1, "ColorDialog1"},
      {main.MainMenu1, "MainMenu1"},
      {main.File1, "File1"},
      {main.Exit1, "Exit1"},
      {main.Help1, "Help1"},
      {main.About1, "About1"},
      {main.FontDialog1, "FontDialog1"},
      {main.Edit1, "Edit1"},
      {main.Caption1, "Caption1"},
      {main.Width1, "Width1"},
      {main.Date1, "Date1"},
      {main.Time1, "Time1"},
      {main.ScrollBox1, "ScrollBox1"},
      {main.rgColor, "rgColor"},
      {main.cmdColor, "cmdColor"},
      {main.rgFont, "rgFont"},
      {main.Button1, "Button1"},
      {main.rgDisplay, "rgDisplay"},
      {main.cmdDisplay, "cmdDisplay"},
      {main.rgAlign, "rgAlign"},
      {main.Panel1, "Panel1"},
      {main.sbLeft, "sbLeft"},
      {main.sbCenter, "sbCenter"},
      {main.sbRight, "sbRight"},
      {main.Scroll1, "Scroll1"},
      {main.Insert1, "Insert1"},
      {main.CapLock1, "CapLock1"},
      {main.NumLock1, "NumLock1"},
      {main.Contents1, "Contents1"},
  };
  const std::vector<std::pair<const TComponent*, const char*>> aboutFields = {
      {about.Panel1, "Panel1"},
      {about.OKButton, "OKButton"},
      {about.ProductName, "ProductName"},
      {about.Version, "Version"},
      {about.Comments, "Comments"},
      {about.Label1, "Label1"},
      {about.SpeedButton1, "SpeedButton1"},
  };
  // Pointers to the two lists, so that both forms go through the same checks without the lists
  // being copied.
  const std::pair<const TComponent*, const std::vector<std::pair<const TComponent*, const char*>>*>
      forms[] = {{&main, &mainFields}, {&about, &aboutFields}};
  for (const auto& [form, fields] : forms) {
    const std::span<const TFieldEntry> table = form->ClassType().Fields;
    // Fatal because the loop below reads the field table at every index of the expected list.
    ASSERT_EQ(table.size(), fields->size());
    // As many components as fields: together with the checks by name below, this shows that the
    // form owns no component without a field of its own.
    EXPECT_EQ(form->ComponentCount(), static_cast<int>(fields->size()));
    for (std::size_t i = 0; i < fields->size(); ++i) {
      const auto& [component, name] = (*fields)[i];
      EXPECT_EQ(table[i].Name, name);
      ASSERT_NE(component, nullptr) << name;
      // Compares addresses, not names, so a field that points to another component of the same
      // class is caught.
      EXPECT_EQ(component, form->FindComponent(name)) << name;
    }
  }
  // The About box publishes no handlers, which agrees with the "nil" expected for the OnClick of
  // its two buttons.
  EXPECT_TRUE(TAboutBox::StaticClass().Methods.empty());
}

// Checks the order the controls really have at run time, where the value test only compares the
// stored TabOrder numbers. Position i must hold the control whose TabOrder is i, from rgColor at 0
// to Panel1 at 7.
TEST_F(StoredFormTest, TabOrderInTheScrollBoxFollowsTheColumns) {
  const std::vector<TWinControl*> expected = {main.rgColor, main.cmdColor,  main.rgFont,
                                              main.Button1, main.rgDisplay, main.cmdDisplay,
                                              main.rgAlign, main.Panel1};
  // The count is asserted first, so that the loop asks for no position that does not exist. The
  // speed buttons are not among these eight controls.
  ASSERT_EQ(main.ScrollBox1->TabControlCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(main.ScrollBox1->TabControl(i), expected[i]) << i;
  EXPECT_EQ(main.TabControl(0), main.LumoStatusBar1);
  EXPECT_EQ(main.TabControl(1), main.ScrollBox1);
}

// This form's size is checked by its client area, unlike the main form's Width and Height. The
// labels that size themselves have no Height here, and two of them no Width either, because those
// depend on the measured text and are checked in a test of their own.
TEST_F(StoredFormTest, AboutBoxHoldsItsStoredValues) {
  std::vector<TExpected> table = {
      {"", "Left", "238"},
      {"", "Top", "104"},
      {"", "ClientWidth", "227"},
      {"", "ClientHeight", "213"},
      {"", "Caption", "About"},
      {"", "BorderStyle", "bsDialog"},
      {"", "Position", "poScreenCenter"},
      {"", "ActiveControl", "OKButton"},
      {"", "Font.Color", "clWindowText"},
      {"", "Font.Height", "-13"},
      {"", "Font.Name", "System"},
      {"", "Font.Style", "[]"},
      {"", "PixelsPerInch", "96"},
      {"", "TextHeight", "16"},
      {"", "WindowState", "wsNormal"},
      {"Panel1", "Left", "8"},
      {"Panel1", "Top", "8"},
      {"Panel1", "Width", "201"},
      {"Panel1", "Height", "161"},
      {"Panel1", "TabOrder", "0"},
      {"Panel1", "BevelInner", "bvRaised"},
      {"Panel1", "BevelOuter", "bvLowered"},
      {"Panel1", "Caption", ""},
      {"Panel1", "ParentFont", "True"},
      {"ProductName", "Left", "80"},
      {"ProductName", "Top", "16"},
      {"ProductName", "Caption", "Lumo Status Bar"},
      {"ProductName", "AutoSize", "True"},
      {"Version", "Left", "80"},
      {"Version", "Top", "40"},
      {"Version", "Caption", "Version 1.2"},
      {"Version", "AutoSize", "True"},
      {"Comments", "Left", "8"},
      {"Comments", "Top", "72"},
      {"Comments", "Width", "177"},
      {"Comments", "AutoSize", "True"},
      {"Comments", "WordWrap", "True"},
      {"Label1", "Left", "8"},
      {"Label1", "Top", "96"},
      {"Label1", "Width", "97"},
      {"Label1", "Height", "57"},
      {"Label1", "AutoSize", "False"},
      {"Label1", "WordWrap", "True"},
      {"SpeedButton1", "Left", "8"},
      {"SpeedButton1", "Top", "8"},
      {"SpeedButton1", "Width", "57"},
      {"SpeedButton1", "Height", "49"},
      {"SpeedButton1", "Caption", ""},
      {"SpeedButton1", "Layout", "blGlyphBottom"},
      {"SpeedButton1", "OnClick", "nil"},
      {"OKButton", "Left", "71"},
      {"OKButton", "Top", "178"},
      {"OKButton", "Width", "77"},
      {"OKButton", "Height", "27"},
      {"OKButton", "TabOrder", "1"},
      {"OKButton", "Kind", "bkOK"},
      {"OKButton", "Caption", "OK"},
      {"OKButton", "ModalResult", "1"},
      {"OKButton", "Default", "True"},
      {"OKButton", "Cancel", "False"},
      {"OKButton", "Margin", "2"},
      {"OKButton", "Spacing", "-1"},
      {"OKButton", "OnClick", "nil"},
  };
  // The four labels and the OK button carry their own bold 8-point font.
  for (const char* name : {"ProductName", "Version", "Comments", "Label1", "OKButton"})
    table.insert(table.end(), {{name, "ParentFont", "False"},
                               {name, "Font.Color", "clBlack"},
                               {name, "Font.Height", "-11"},
                               {name, "Font.Name", "MS Sans Serif"},
                               {name, "Font.Style", "[fsBold]"}});
  // The table is complete only now, with the font rows added. Their height of -11 is 8 points at
  // 96 pixels per inch: 8 * 96 / 72 is 10.67, rounded, and negative because it counts the
  // character height without internal leading.
  ExpectValues(about, table);
  EXPECT_EQ(about.Name(), "AboutBox");
  // Of this caption only the ending is fixed, and of the next one only the beginning. The full
  // text is printed on failure so that the difference can be seen.
  const std::string comments = about.Comments->GetCaption().str();
  EXPECT_TRUE(comments.ends_with("VCL component")) << comments;
  const std::string author = about.Label1->GetCaption().str();
  EXPECT_TRUE(author.starts_with("Oberwick  ")) << author;
  // The prefix alone is not enough: some text has to follow it.
  EXPECT_GT(author.size(), std::string_view("Oberwick  ").size());
}

// Both stored forms are in canonical form: read, then written back, they give the same
// text, byte for byte.
TEST_F(StoredFormTest, StoredFormsReadAndWriteBackUnchanged) {
  // Compares with the very text SetUp read, so a property the writer drops, adds, reorders or
  // formats differently fails here even if no value table lists it.
  EXPECT_EQ(WriteForm(main), ResourceText("TFORM1"));
  EXPECT_EQ(WriteForm(about), ResourceText("TABOUTBOX"));
}

TEST_F(StoredFormTest, SelfSizingLabelsTakeTheSizeOfTheirTextInAWindow) {
  // The window is created before anything is measured, because the sizes expected below are those
  // the labels take once the form has one.
  about.HandleNeeded();
  for (const TLabel* label : {about.ProductName, about.Version}) {
    // Measured with the label's own font, which is bold and smaller than the form's; the form's
    // font would give another extent.
    const TPoint extent = ws.TextExtent(label->GetCaption(), *label->GetFont());
    EXPECT_EQ(label->GetWidth(), extent.X) << label->Name().str();
    EXPECT_EQ(label->GetHeight(), extent.Y) << label->Name().str();
  }
  // The wrapping label keeps its width and grows to its lines; the fixed one keeps its
  // box whatever its text.
  EXPECT_EQ(about.Comments->GetWidth(), 177);
  // The height of one line is taken from a single space in the same font, then multiplied by the
  // number of wrapped lines: three lines of 13 pixels would make 39.
  EXPECT_EQ(about.Comments->GetHeight(), static_cast<int>(about.Comments->Lines().size()) *
                                             ws.TextExtent(" ", *about.Comments->GetFont()).Y);
  // The text of this label does wrap, so its fixed box of 97 by 57, checked in the value table, is
  // not simply the size of one line.
  EXPECT_GT(about.Label1->Lines().size(), 1u);
}

// ---- Glyphs ----

constexpr TRGB kBlack{0, 0, 0}, kWhite{255, 255, 255}, kSilver{192, 192, 192}, kGray{128, 128, 128},
    kOlive{128, 128, 0}, kDarkGreen{0, 128, 0};

// Reads four bytes with the lowest first, so 28 00 00 00 in hexadecimal gives 40. The top byte is
// cast before the shift because it would otherwise be promoted to a signed int, and a value of 128
// or more would reach the sign bit. The caller must make sure that at + 3 lies within the data.
std::uint32_t U32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}
// Bits per pixel of a stored glyph: 4-byte length, 14-byte file header, then the
// information header with the bit count at its offset 14.
int BitsPerPixel(const TBitmap& glyph) {
  const std::vector<std::uint8_t> d = glyph.GetData();
  return d.size() < 32 ? 0 : d[4 + 14 + 14] | d[4 + 14 + 15] << 8;
}

// One case of the parameterised test: the speed button to look up and the single number in which
// the three drawings differ.
struct TAlignGlyph {
  const char* Button;
  int ShortFrom;  // first column of the short lines; -1 when all lines are long
};

// Inherits the reading of the forms, so each button's case starts from its own freshly read main
// form.
class AlignmentGlyphTest : public StoredFormTest,
                           public ::testing::WithParamInterface<TAlignGlyph> {};

// The colours the description allows for a pixel of an alignment glyph: one, or two
// where the white edge meets the shadow. A face pixel that no rule names is light grey.
std::pair<TRGB, TRGB> AlignPixel(int x, int y, int shortFrom) {
  // The edges of a glyph 24 wide and 22 high. The rules below run from the outside inwards and the
  // first that fits decides, so their order matters: the corners must be taken before the outline
  // they lie on.
  const bool top = y == 0, bottom = y == 21, left = x == 0, right = x == 23;
  if ((top || bottom) && (left || right)) return {kSilver, kSilver};  // the outline's corners
  if (top || bottom || left || right) return {kBlack, kBlack};        // the outline
  // The shadow is two pixels thick, columns 21 and 22 and rows 19 and 20, and the light edge one
  // pixel. Column 23 and row 21 also satisfy the test but have already been returned as outline.
  const bool shadow = x >= 21 || y >= 19, light = x == 1 || y == 1;
  // Reached where the two edges cross, at the bottom of column 1 and the right end of row 1, for
  // example at (1, 19) or (22, 1). Either colour passes there.
  if (shadow && light) return {kGray, kWhite};
  if (shadow) return {kGray, kGray};
  if (light) return {kWhite, kWhite};
  // The lines of text lie on the odd rows 5 to 15, six in all, with a row of face colour between
  // them.
  if (y >= 5 && y <= 15 && y % 2 == 1) {
    const bool shortRow = (y == 5 || y == 9 || y == 13) && shortFrom >= 0;
    // Both ends are inclusive: a long line covers columns 5 to 17, 13 pixels, and a short one 9
    // pixels. With shortFrom 9, row 9 runs from 9 to 17, flush right, so column 7 is grey there
    // but black in row 7. With 5 it runs from 5 to 13, flush left.
    const int from = shortRow ? shortFrom : 5, to = shortRow ? shortFrom + 8 : 17;
    if (x >= from && x <= to) return {kBlack, kBlack};
  }
  return {kSilver, kSilver};
}

TEST_P(AlignmentGlyphTest, GlyphFollowsTheRules) {
  const TAlignGlyph& g = GetParam();
  const auto* button = dynamic_cast<const TSpeedButton*>(main.FindComponent(g.Button));
  ASSERT_NE(button, nullptr);
  const TBitmap& glyph = *button->GetGlyph();
  // The size is asserted before the loops, which visit every pixel of exactly this area.
  ASSERT_EQ(glyph.Width(), 24);
  ASSERT_EQ(glyph.Height(), 22);
  EXPECT_EQ(BitsPerPixel(glyph), 4);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 24; ++x) {
      const auto [one, other] = AlignPixel(x, y, g.ShortFrom);
      const TRGB p = glyph.Pixel(x, y);
      // Fatal, so a wrong drawing is reported at its first bad pixel and not up to 528 times.
      ASSERT_TRUE(p == one || p == other) << "column " << x << " row " << y;
    }
  // The face's light grey is what drawing leaves out.
  EXPECT_EQ(glyph.TransparentColor(), kSilver);
}

// The short lines start at 5, level with the long ones, or at 9 to end level with them; -1 makes
// every line long. The last argument names each case after its button, which works because the
// names are unique and consist of letters only.
INSTANTIATE_TEST_SUITE_P(Glyphs, AlignmentGlyphTest,
                         ::testing::Values(TAlignGlyph{"sbLeft", 5}, TAlignGlyph{"sbCenter", -1},
                                           TAlignGlyph{"sbRight", 9}),
                         [](const auto& info) { return std::string(info.param.Button); });

// Checks the logo in layers: first the palette in the stored bytes, then the ground and the
// letters, and last the strip with its panels, pixel by pixel.
TEST_F(StoredFormTest, LogoFollowsTheRules) {
  const TBitmap& logo = *about.SpeedButton1->GetGlyph();
  ASSERT_EQ(logo.Width(), 24);
  ASSERT_EQ(logo.Height(), 24);
  ASSERT_EQ(BitsPerPixel(logo), 8);

  // The palette: the 20 system colours in entries 0 to 9 and 246 to 255, black between.
  const std::vector<std::uint8_t> d = logo.GetData();
  // The information header begins with its own size, so the palette starts right after it. With a
  // header of 40 bytes that is 4 + 14 + 40 = 58, and the 256 entries of four bytes then need 1082
  // bytes.
  const std::size_t palette = 4 + 14 + U32(d, 4 + 14);
  const TRGB system[20] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                           {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                           {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                           {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                           {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  ASSERT_GE(d.size(), palette + 4 * 256);
  for (int i = 0; i < 256; ++i) {
    const std::size_t at = palette + 4 * static_cast<std::size_t>(i);
    // An entry is stored as blue, green, red and a spare byte, while TRGB takes red first, so the
    // offsets run backwards.
    const TRGB entry{d[at + 2], d[at + 1], d[at]};
    // The second half of the list goes to the end of the palette: entry 246 takes system[10] and
    // entry 255 takes system[19].
    const TRGB want = i < 10 ? system[i] : i >= 246 ? system[i - 236] : kBlack;
    EXPECT_EQ(entry, want) << "palette entry " << i;
  }

  // Everything outside the letters and the strip is olive; the letters are black.
  int letterPixels = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const TRGB p = logo.Pixel(x, y);
      const bool inLetters = y >= 4 && y <= 8;
      // The strip's full rectangle, frame included: 20 columns by 8 rows. The pixel loop passes
      // over it, as its contents are checked separately below.
      const bool inStrip = y >= 13 && y <= 20 && x >= 2 && x <= 21;
      if (inLetters) {
        ASSERT_TRUE(p == kOlive || p == kBlack) << x << "," << y;
        letterPixels += p == kBlack;
      } else if (!inStrip) {
        ASSERT_EQ(p, kOlive) << x << "," << y;
      }
    }
  // A lower bound out of the 120 pixels in the letter rows: the exact shapes are left open, but
  // nearly empty rows fail.
  EXPECT_GT(letterPixels, 30);
  // Each of the five letter rows has ink in each quarter of the width: four letters
  // spread across the logo.
  for (int quarter = 0; quarter < 4; ++quarter) {
    // Collects over all five rows, so one black pixel anywhere in the six columns is enough.
    // Quarter 2, for example, covers columns 12 to 17.
    bool ink = false;
    for (int y = 4; y <= 8; ++y)
      for (int x = quarter * 6; x < quarter * 6 + 6; ++x) ink |= logo.Pixel(x, y) == kBlack;
    EXPECT_TRUE(ink) << "quarter " << quarter;
  }

  // For corners where a light and a dark edge meet, and either may own the shared pixel.
  auto either = [&](int x, int y, TRGB a, TRGB b) {
    EXPECT_TRUE(logo.Pixel(x, y) == a || logo.Pixel(x, y) == b) << x << "," << y;
  };
  // The sunken strip: black top row and left column, white bottom row and right column;
  // its top-right corner is the only dark green pixel.
  EXPECT_EQ(logo.Pixel(21, 13), kDarkGreen);
  // The four edge loops stop short of the corners that need a rule of their own: (21, 13) is the
  // green pixel checked above, and (2, 20) may be black or white.
  for (int x = 2; x <= 20; ++x) EXPECT_EQ(logo.Pixel(x, 13), kBlack) << x;
  for (int y = 13; y <= 19; ++y) EXPECT_EQ(logo.Pixel(2, y), kBlack) << y;
  for (int x = 3; x <= 21; ++x) EXPECT_EQ(logo.Pixel(x, 20), kWhite) << x;
  for (int y = 14; y <= 20; ++y) EXPECT_EQ(logo.Pixel(21, y), kWhite) << y;
  either(2, 20, kBlack, kWhite);
  int green = 0;
  // Counts over the whole logo; since (21, 13) has been found green, a total of one leaves no room
  // for another.
  for (const TRGB& p : logo.Pixels()) green += p == kDarkGreen;
  EXPECT_EQ(green, 1);

  // Three raised panels fill the strip's inside side by side, of inner widths 4, 5, 3:
  // white top and left edges, black bottom and right edges, olive inside.
  int left = 3;
  for (int inner : {4, 5, 3}) {
    // The two edges come on top of the inner width. The panels therefore span columns 3 to 8, 9 to
    // 15 and 16 to 20, with no gap between them.
    const int right = left + inner + 1;
    // The horizontal edges without their ends, as the corners are checked after the sides.
    for (int x = left + 1; x < right; ++x) {
      EXPECT_EQ(logo.Pixel(x, 14), kWhite) << x;
      EXPECT_EQ(logo.Pixel(x, 19), kBlack) << x;
    }
    for (int y = 15; y <= 18; ++y) {
      EXPECT_EQ(logo.Pixel(left, y), kWhite) << y;
      EXPECT_EQ(logo.Pixel(right, y), kBlack) << y;
      for (int x = left + 1; x < right; ++x) EXPECT_EQ(logo.Pixel(x, y), kOlive) << x << "," << y;
    }
    // In these two corners both adjoining edges have the same colour, so the value is certain. In
    // the other two, white meets black and either is accepted.
    EXPECT_EQ(logo.Pixel(left, 14), kWhite);
    EXPECT_EQ(logo.Pixel(right, 19), kBlack);
    either(right, 14, kWhite, kBlack);
    either(left, 19, kWhite, kBlack);
    left = right + 1;
  }
  // Column 21 is the strip's right edge, so the panels end exactly beside it: 6 + 7 + 5 columns
  // fill the 18 from 3 to 20. This follows from the widths alone and guards the list above, not
  // the pixels.
  EXPECT_EQ(left, 21);
  // The ground and the panels' insides share this colour, so drawing leaves both out.
  EXPECT_EQ(logo.TransparentColor(), kOlive);
}

}  // namespace
}  // namespace Lumo
