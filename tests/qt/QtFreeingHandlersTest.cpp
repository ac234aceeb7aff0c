// On the Qt widgetset, as on the headless one: a handler run from a native click, a menu,
// a timer or a modal loop may free its sender, its sender's form or the modal form, and
// neither the library nor Qt touches them afterwards. The sanitizer build makes a touch of
// freed memory a failure.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <lumo/Application.h>
#include <lumo/Buttons.h>
#include <lumo/ClassRegistry.h>
#include <lumo/Form.h>
#include <lumo/Menus.h>
#include <lumo/Panel.h>
#include <lumo/RadioGroup.h>
#include <lumo/StdCtrls.h>
#include <lumo/Timer.h>

#include "TestEnvironment.h"

using namespace Lumo;
using LumoQtTest::RunFor;
using LumoQtTest::WaitUntil;
using LumoQtTest::Ws;

namespace {

struct TFreer : TObject {
  std::function<void(TObject* sender)> free;
  int calls = 0;
  void Run(TObject* sender) {
    ++calls;
    free(sender);
  }
};

class QtFreeingHandlers : public ::testing::Test {
 public:
  QtFreeingHandlers() { RegisterLibraryClasses(); }

  TForm* MakeForm(bool withTimer) {
    auto* form = new TForm(&app);
    form->SetName("Form1");
    form->SetBounds(0, 0, 300, 240);
    button = Add<TButton>(*form, *form, "Button1");
    button->SetModalResult(mrOk);
    bitBtn = Add<TBitBtn>(*form, *form, "BitBtn1");
    bitBtn->SetKind(bkClose);
    bitBtn->SetTop(30);
    radio = Add<TRadioGroup>(*form, *form, "Radio1");
    radio->SetTop(60);
    radio->GetItems()->Add("a");
    radio->GetItems()->Add("b");
    panel = Add<TPanel>(*form, *form, "Panel1");
    panel->SetBounds(0, 150, 100, 40);
    speed = Add<TSpeedButton>(*form, *panel, "Speed1");
    speed->SetBounds(0, 0, 20, 20);
    auto* menu = new TMainMenu(form);
    item = new TMenuItem(form);
    item->SetCaption("Go");
    menu->Items()->Add(item);
    form->SetMenu(menu);
    for (TControl* c : {static_cast<TControl*>(button), static_cast<TControl*>(bitBtn),
                        static_cast<TControl*>(radio), static_cast<TControl*>(speed)})
      c->SetOnClick(MakeEvent<&TFreer::Run>(&freer));
    item->SetOnClick(MakeEvent<&TFreer::Run>(&freer));
    if (withTimer) {
      auto* timer = new TTimer(form);
      timer->SetInterval(10);
      timer->SetOnTimer(MakeEvent<&TFreer::Run>(&freer));
    }
    return form;
  }

  template <class T>
  T* Add(TForm& form, TWinControl& parent, std::string_view name) {
    auto* c = new T(&form);
    c->SetName(name);
    c->SetParent(&parent);
    return c;
  }

  TApplication app;
  TFreer freer;
  TButton* button = nullptr;
  TBitBtn* bitBtn = nullptr;
  TRadioGroup* radio = nullptr;
  TPanel* panel = nullptr;
  TSpeedButton* speed = nullptr;
  TMenuItem* item = nullptr;
};

TEST_F(QtFreeingHandlers, EveryKindOfSenderMayFreeItselfOrItsForm) {
  struct TShape {
    const char* Name;
    bool Timer;
    std::function<void(QtFreeingHandlers&, TForm&)> Fire;
  };
  const TShape shapes[] = {
      {"button", false, [](QtFreeingHandlers& t, TForm&) { Ws().ClickNatively(*t.button); }},
      {"bit button", false, [](QtFreeingHandlers& t, TForm&) { Ws().ClickNatively(*t.bitBtn); }},
      {"radio group", false, [](QtFreeingHandlers& t, TForm&) { Ws().ClickNatively(*t.radio, 1); }},
      {"speed button", false,
       [](QtFreeingHandlers& t, TForm&) {
         Ws().SendMouse(*t.panel, TQtMouseAction::Press, {5, 5});
         Ws().SendMouse(*t.panel, TQtMouseAction::Release, {5, 5});
       }},
      {"menu item", false,
       [](QtFreeingHandlers&, TForm& f) { EXPECT_TRUE(Ws().ChooseMenuItemNatively(f, {0})); }},
      {"timer", true,
       [](QtFreeingHandlers& t, TForm&) { WaitUntil([&] { return t.freer.calls > 0; }); }},
  };
  for (const TShape& shape : shapes) {
    for (bool wholeForm : {false, true}) {
      SCOPED_TRACE(std::string(shape.Name) + (wholeForm ? " frees its form" : " frees itself"));
      TForm* form = MakeForm(shape.Timer);
      form->Show();
      Ws().ProcessMessages();
      freer.calls = 0;
      bool freed = false;
      freer.free = [&](TObject* sender) {
        if (freed) return;
        freed = true;
        if (wholeForm)
          delete form;
        else
          delete sender;
      };
      shape.Fire(*this, *form);
      RunFor(20);  // whatever Qt had left to do for the freed widgets
      EXPECT_GE(freer.calls, 1);
      if (!wholeForm) delete form;
      Ws().ProcessMessages();
      EXPECT_EQ(app.ComponentCount(), 0);
    }
  }
}

TEST_F(QtFreeingHandlers, AModalFormFreedByItsOwnTimerEndsTheLoop) {
  TForm* form = MakeForm(true);
  freer.free = [&](TObject*) { delete form; };
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(freer.calls, 1);
  EXPECT_EQ(app.ComponentCount(), 0);
  RunFor(20);
}

}  // namespace
