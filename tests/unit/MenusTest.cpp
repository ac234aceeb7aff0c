#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include <lumo/Application.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/Menus.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

class Menus : public ::testing::Test {
 protected:
  Menus() : form(new TForm(&app)), menu(new TMainMenu(form)) {
    help = Item(menu->Items(), "&Help");
    contents = Item(help, "&Contents");
    about = Item(help, "&About...");
    form->SetMenu(menu);
    app.SetHelpFile("STATUS.HLP");
  }

  TMenuItem* Item(TMenuItem* parent, std::string_view caption) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
  }

  // Members are built in this order and destroyed in reverse, so the widgetset is there before the
  // application and the form and outlives them. The application owns the form and the form owns
  // the items, which is why the fixture deletes nothing itself.
  THeadlessWidgetset ws;
  TApplication app;
  TForm* form;
  TMainMenu* menu;
  TMenuItem *help, *contents, *about;
};

struct Thrower : TObject {
  int calls = 0;
  void Click(TObject*) {
    ++calls;
    throw EInvalidOperation("Menu command failed");
  }
};

}  // namespace

TEST_F(Menus, ItemsFormATreeUnderTheMenusRootItem) {
  EXPECT_EQ(menu->Items()->Count(), 1);
  EXPECT_EQ(help->Count(), 2);
  EXPECT_EQ(help->Items(1), about);
  EXPECT_EQ(about->Parent(), help);
  EXPECT_EQ(about->GetMenu(), menu);
  EXPECT_EQ(about->GetCaption(), "&About...");

  menu->Items()->Add(about);  // moves it
  EXPECT_EQ(help->Count(), 1);
  EXPECT_EQ(about->Parent(), menu->Items());
  EXPECT_THROW(contents->Add(help), EInvalidOperation);  // its own parent
  EXPECT_THROW(contents->Add(contents), EInvalidOperation);
  EXPECT_THROW(help->Add(menu->Items()), EInvalidOperation);
}

TEST_F(Menus, DestroyingAnItemLeavesItsParentAndFreesNoOtherItem) {
  delete help;  // the sanitizer checks that neither side is used afterwards
  EXPECT_EQ(menu->Items()->Count(), 0);
  // The children are only detached: the form owns them, so they outlive help with a null parent.
  EXPECT_EQ(contents->Parent(), nullptr);
  EXPECT_EQ(form->FindComponent(""), nullptr);
  delete contents;
  EXPECT_EQ(about->GetMenu(), nullptr);
}

// A menu that owns its items (the root of a stored form) frees them after itself: each
// leaves its parent as it goes, a change that must no longer reach the menu. Each item
// records, as it goes, the menu it would tell; the sanitizer checks that nothing of the
// menu is used.
TEST(MenuTeardown, AMenuThatOwnsItsItemsFreesThemWithoutTellingIt) {
  struct TRecordingItem : TMenuItem {
    TRecordingItem(TComponent* owner, std::vector<TMainMenu*>& told)
        : TMenuItem(owner), told_(told) {}
    ~TRecordingItem() override { told_.push_back(GetMenu()); }
    std::vector<TMainMenu*>& told_;
  };
  THeadlessWidgetset ws;
  std::vector<TMainMenu*> told;
  auto menu = std::make_unique<TMainMenu>(nullptr);
  auto* file = new TRecordingItem(menu.get(), told);
  menu->Items()->Add(file);
  auto* exit = new TRecordingItem(menu.get(), told);
  file->Add(exit);
  exit->SetCaption("E&xit");
  ASSERT_EQ(exit->GetMenu(), menu.get());  // while the menu lives, its items reach it
  menu.reset();
  EXPECT_EQ(told, (std::vector<TMainMenu*>{nullptr, nullptr}));  // Exit, then File
}

TEST_F(Menus, ChoosingAnItemRunsItsHandlerAndAnErrorIsShown) {
  Thrower thrower;
  about->SetOnClick(MakeEvent<&Thrower::Click>(&thrower));
  ws.ChooseMenuItem(*about);
  EXPECT_EQ(thrower.calls, 1);
  ASSERT_EQ(ws.MessageBoxes().size(), 1u);
  EXPECT_EQ(ws.MessageBoxes()[0].Text, "Menu command failed.");
}

TEST_F(Menus, F1OnAHighlightedItemShowsItsOwnOrItsParentsHelpContext) {
  struct Case {
    THelpContext help, contents;
    std::vector<long> expected;
  };
  // An item's own context wins and 0 means none: 5 on the parent and 1 on the item asks for 1, 5
  // and 0 falls back to 5, and 0 and 0 asks for nothing.
  for (const Case& c : {Case{0, 1, {1}}, Case{5, 0, {5}}, Case{5, 1, {1}}, Case{0, 0, {}}}) {
    // Calls pile up in the widgetset, so the previous case's must go first.
    ws.HelpCalls.clear();
    help->SetHelpContext(c.help);
    contents->SetHelpContext(c.contents);
    ws.MenuHelp(*contents);
    std::vector<long> asked;
    for (const THeadlessHelpCall& call : ws.HelpCalls) {
      EXPECT_EQ(call.Command, HELP_CONTEXT);
      EXPECT_EQ(call.File, "STATUS.HLP");
      asked.push_back(call.Data);
    }
    EXPECT_EQ(asked, c.expected) << c.help << " " << c.contents;
  }
}
