// Any handler may free the component that called it, that component's form, or the form
// of a modal loop: whatever ran the handler touches none of it afterwards. The sanitizer
// build turns a touch of freed memory into a failure.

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
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

// Frees what it is told to when a handler calls it.
struct TFreer : TObject {
  std::function<void(TObject* sender)> free;
  int calls = 0;
  void Run(TObject* sender) {
    ++calls;
    free(sender);
  }
};

class FreeingHandlers : public ::testing::Test {
 public:
  FreeingHandlers() { RegisterLibraryClasses(); }

  // A shown form holding one control of each kind that runs a handler, each bound to the
  // freer.
  TForm* MakeForm() {
    auto* form = new TForm(&app);
    form->SetName("Form1");
    form->SetBounds(0, 0, 300, 200);
    button = Add<TButton>(*form, *form, "Button1");
    button->SetModalResult(mrOk);  // read after the handler: the old fault
    bitBtn = Add<TBitBtn>(*form, *form, "BitBtn1");
    bitBtn->SetKind(bkClose);
    bitBtn->SetTop(30);
    radio = Add<TRadioGroup>(*form, *form, "Radio1");
    radio->SetTop(60);
    radio->GetItems()->Add("a");
    radio->GetItems()->Add("b");
    auto* panel = Add<TPanel>(*form, *form, "Panel1");
    panel->SetBounds(0, 150, 100, 40);
    speed = Add<TSpeedButton>(*form, *panel, "Speed1");
    speed->SetBounds(0, 0, 20, 20);
    menu = new TMainMenu(form);
    item = new TMenuItem(form);
    menu->Items()->Add(item);
    form->SetMenu(menu);
    timer = new TTimer(form);
    timer->SetInterval(10);
    for (TControl* c : {static_cast<TControl*>(button), static_cast<TControl*>(bitBtn),
                        static_cast<TControl*>(radio), static_cast<TControl*>(speed)})
      c->SetOnClick(MakeEvent<&TFreer::Run>(&freer));
    item->SetOnClick(MakeEvent<&TFreer::Run>(&freer));
    timer->SetOnTimer(MakeEvent<&TFreer::Run>(&freer));
    form->Show();
    return form;
  }

  template <class T>
  T* Add(TForm& form, TWinControl& parent, std::string_view name) {
    auto* c = new T(&form);
    c->SetName(name);
    c->SetParent(&parent);
    return c;
  }

  THeadlessWidgetset ws;
  TApplication app;
  TFreer freer;
  TButton* button = nullptr;
  TBitBtn* bitBtn = nullptr;
  TRadioGroup* radio = nullptr;
  TSpeedButton* speed = nullptr;
  TMainMenu* menu = nullptr;
  TMenuItem* item = nullptr;
  TTimer* timer = nullptr;
};

TEST_F(FreeingHandlers, EveryKindOfSenderMayFreeItselfOrItsForm) {
  struct TShape {
    const char* Name;
    std::function<void(FreeingHandlers&, TForm&)> Fire;
  };
  const TShape shapes[] = {
      {"button", [](FreeingHandlers& t, TForm&) { t.ws.ClickButton(*t.button); }},
      {"bit button", [](FreeingHandlers& t, TForm&) { t.ws.ClickButton(*t.bitBtn); }},
      {"radio group", [](FreeingHandlers& t, TForm&) { t.ws.ChooseRadioItem(*t.radio, 1); }},
      {"speed button",
       [](FreeingHandlers& t, TForm&) {
         t.ws.ClickAt(*t.speed->GetParent(), {5, 5});
       }},
      {"menu item", [](FreeingHandlers& t, TForm&) { t.ws.ChooseMenuItem(*t.item); }},
      {"timer", [](FreeingHandlers& t, TForm&) { t.ws.Advance(10); }},
  };
  for (const TShape& shape : shapes) {
    for (bool wholeForm : {false, true}) {
      SCOPED_TRACE(std::string(shape.Name) + (wholeForm ? " frees its form" : " frees itself"));
      TForm* form = MakeForm();
      freer.calls = 0;
      freer.free = [&](TObject* sender) {
        if (wholeForm)
          delete form;
        else
          delete sender;
      };
      shape.Fire(*this, *form);
      EXPECT_EQ(freer.calls, 1);
      if (!wholeForm) {
        // The form lives on without the sender and works: its own timer still ticks.
        freer.free = [](TObject*) {};
        ws.Advance(10);
        EXPECT_GE(freer.calls, 1);
        delete form;
      }
      EXPECT_EQ(app.ComponentCount(), 0);
    }
  }
}

TEST_F(FreeingHandlers, AModalFormFreedDuringItsLoopEndsTheLoop) {
  TForm* form = MakeForm();
  form->Hide();
  freer.free = [&](TObject*) { delete form; };  // its own timer's handler
  ws.QueueModal([&](TWinControl&) { ws.Advance(10); });
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(freer.calls, 1);
  EXPECT_EQ(app.ComponentCount(), 0);
}

}  // namespace
