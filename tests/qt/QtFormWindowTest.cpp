// Forms' windows on the Qt widgetset: the menu bar, the frame, maximising, closing and
// modal loops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/Form.h>
#include <lumo/Menus.h>
#include <lumo/StdCtrls.h>
#include <lumo/Timer.h>
#include "TestEnvironment.h"

namespace {

TMenuItem* AddItem(TComponent& owner, TMenuItem& parent, const char* caption) {
  auto* item = new TMenuItem(&owner);
  item->SetCaption(caption);
  parent.Add(item);
  return item;
}

// A shown form at (40, 30) with the demo's menus.
class QtFormMenu : public ::testing::Test {
 protected:
  QtFormMenu() : form(nullptr), menu(new TMainMenu(&form)) {
    TMenuItem* file = AddItem(form, *menu->Items(), "&File");
    exit = AddItem(form, *file, "E&xit");
    TMenuItem* edit = AddItem(form, *menu->Items(), "&Edit");
    AddItem(form, *edit, "&Caption");
    AddItem(form, *edit, "-");
    width = AddItem(form, *edit, "&Width");
    time = AddItem(form, *width, "&Time");
    exit->SetOnClick(exits.Event());
    time->SetOnClick(times.Event());
    form.SetBounds(40, 30, 441, 264);
    form.SetMenu(menu);
    form.Show();
    WaitUntilPainted(form);
  }

  TForm form;
  TMainMenu* menu;
  TMenuItem* exit;
  TMenuItem* width;
  TMenuItem* time;
  TEventCounter exits, times;
};

}  // namespace

TEST_F(QtFormMenu, TheMenuBarIsBuiltFromTheMenuAndRebuiltOnEachChange) {
  EXPECT_EQ(Probe().MenuBarLines(form),
            (std::vector<std::string>{"&File", "  E&xit", "&Edit", "  &Caption", "  -", "  &Width",
                                      "    &Time"}));
  // The menu bar stands above the client area, which stays where the model has it.
  const TPoint origin = form.ClientOrigin();
  EXPECT_EQ(Probe().WidgetGeometry(form),
            Bounds(40 + origin.X, 30 + origin.Y, form.ClientWidth(), form.ClientHeight()));

  exit->SetCaption("&Quit");
  EXPECT_EQ(Probe().MenuBarLines(form)[1], "  &Quit");
  width->Remove(time);
  EXPECT_EQ(Probe().MenuBarLines(form).back(), "  &Width");
  form.SetMenu(nullptr);
  EXPECT_TRUE(Probe().MenuBarLines(form).empty());
  EXPECT_EQ(Probe().WidgetGeometry(form).Top, 30 + form.ClientOrigin().Y);
}

TEST_F(QtFormMenu, ChoosingAnItemRunsItsOnClick) {
  EXPECT_TRUE(Probe().ChooseMenuItemNatively(form, {1, 2, 0}));
  EXPECT_EQ(times.count, 1);
  EXPECT_TRUE(Probe().ChooseMenuItemNatively(form, {0, 0}));
  EXPECT_EQ(exits.count, 1);
  // Submenus and separators are no commands.
  EXPECT_FALSE(Probe().ChooseMenuItemNatively(form, {1, 2}));
  EXPECT_FALSE(Probe().ChooseMenuItemNatively(form, {1, 1}));
  // A command that changes the menu while its own action runs is safe: the old
  // actions go later.
  struct Renamer : TObject {
    TMenuItem* item = nullptr;
    void Click(TObject*) { item->SetCaption("E&xit again"); }
  } renamer;
  renamer.item = exit;
  exit->SetOnClick(MakeEvent<&Renamer::Click>(&renamer));
  EXPECT_TRUE(Probe().ChooseMenuItemNatively(form, {0, 0}));
  RunFor(10);
  EXPECT_EQ(Probe().MenuBarLines(form)[1], "  E&xit again");
}

TEST(QtFormWindow, ADialogFrameHasAFixedSizeAndNoMinimiseOrMaximise) {
  TForm form(nullptr);
  form.SetBounds(50, 60, 235, 240);
  form.SetBorderStyle(bsDialog);
  form.Show();
  EXPECT_TRUE(Probe().WindowFixed(form));
  const TPoint origin = form.ClientOrigin();
  EXPECT_EQ(Probe().WidgetGeometry(form),
            Bounds(50 + origin.X, 60 + origin.Y, form.ClientWidth(), form.ClientHeight()));
  form.SetBorderStyle(bsSizeable);
  EXPECT_FALSE(Probe().WindowFixed(form));
  EXPECT_TRUE(WaitUntil([&] { return Probe().WidgetShown(form); }));
}

TEST(QtFormWindow, AMaximisedFormTakesTheSizeItIsGiven) {
  TForm form(nullptr);
  form.SetBounds(50, 60, 300, 200);
  form.SetWindowState(wsMaximized);
  form.Show();
  EXPECT_TRUE(Probe().WindowMaximized(form));
  // The model hears of the new size and lays its controls out in it.
  ASSERT_TRUE(WaitUntil([&] { return form.ClientWidth() > 300; }));
  EXPECT_EQ(Probe().WidgetGeometry(form).Width(), form.ClientWidth());
  EXPECT_EQ(Probe().WidgetGeometry(form).Height(), form.ClientHeight());
  form.SetWindowState(wsNormal);
  EXPECT_FALSE(Probe().WindowMaximized(form));
}

TEST(QtFormWindow, ClosingTheWindowAsksTheForm) {
  TForm form(nullptr);
  form.SetBounds(50, 60, 300, 200);
  form.Show();
  Probe().CloseWindowNatively(form);
  // Not the main form: the model hides it, and the window goes with it.
  EXPECT_FALSE(form.GetVisible());
  EXPECT_FALSE(Probe().WidgetShown(form));
}

TEST(QtFormWindow, ClosingTheLastWindowOfAProgramWithoutApplicationObjectEndsItsLoop) {
  TForm form(nullptr);
  form.SetBounds(50, 60, 300, 200);
  form.Show();
  TimerId closer = 0, guard = 0;
  bool stoppedByGuard = false;
  closer = Ws().SetTimer(10, [&] {
    Ws().KillTimer(closer);
    Probe().CloseWindowNatively(form);
  });
  guard = Ws().SetTimer(5000, [&] {
    stoppedByGuard = true;
    Ws().Terminate();
  });
  Ws().Run();
  Ws().KillTimer(guard);
  EXPECT_FALSE(stoppedByGuard);
  EXPECT_FALSE(form.GetVisible());
}

namespace {

// A modal form whose timer ticks while it shows and ends the loop at the fifth tick,
// looking at the window meanwhile.
struct TModalScript : TObject {
  TForm* form = nullptr;
  int ticks = 0;
  bool modalWhileShown = false;
  void Tick(TObject*) {
    if (++ticks == 1) modalWhileShown = Probe().WindowModal(*form) && Probe().WidgetShown(*form);
    if (ticks == 5) form->SetModalResult(mrOk);
  }
  void Close(TObject*) {
    ++ticks;
    Probe().CloseWindowNatively(*form);
  }
};

}  // namespace

TEST(QtFormWindow, AModalFormRunsANestedLoopInWhichTimersTick) {
  TForm form(nullptr);
  form.SetBounds(50, 60, 300, 200);
  TModalScript script;
  script.form = &form;
  TTimer timer(nullptr);
  timer.SetInterval(10);
  timer.SetOnTimer(MakeEvent<&TModalScript::Tick>(&script));
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(script.ticks, 5);
  EXPECT_TRUE(script.modalWhileShown);
  EXPECT_FALSE(Probe().WidgetShown(form));
  EXPECT_FALSE(form.GetVisible());

  // Shown again, and closed from the window menu: mrCancel.
  timer.SetOnTimer(MakeEvent<&TModalScript::Close>(&script));
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_FALSE(Probe().WidgetShown(form));
}

TEST(QtFormWindow, AButtonsModalResultEndsTheModalLoop) {
  TForm form(nullptr);
  form.SetBounds(50, 60, 300, 200);
  auto* ok = new TButton(&form);
  ok->SetParent(&form);
  ok->SetModalResult(mrOk);
  struct TClicker : TObject {
    TButton* button = nullptr;
    void Tick(TObject*) { Probe().ClickNatively(*button); }
  } clicker;
  clicker.button = ok;
  TTimer timer(nullptr);
  timer.SetInterval(20);
  timer.SetOnTimer(MakeEvent<&TClicker::Tick>(&clicker));
  EXPECT_EQ(form.ShowModal(), mrOk);
}
