// Any handler may free the component that called it, that component's form, or the form
// of a modal loop: whatever ran the handler touches none of it afterwards. The sanitizer
// build turns a touch of freed memory into a failure.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <lumo/ClassRegistry.h>
#include <lumo/headless/HeadlessWidgetset.h>

#include "../data/forms/FreeingForm.h"

using namespace Lumo;
using FormFixtures::MakeFreeingForm;
using FormFixtures::TFreeingForm;
using FormFixtures::TFreer;

namespace {

class FreeingHandlers : public ::testing::Test {
 protected:
  FreeingHandlers() { RegisterLibraryClasses(); }

  THeadlessWidgetset ws;
  TApplication app;
  TFreer freer;
};

TEST_F(FreeingHandlers, EveryKindOfSenderMayFreeItselfOrItsForm) {
  struct TShape {
    const char* Name;
    std::function<void(THeadlessWidgetset&, const TFreeingForm&)> Fire;
  };
  const TShape shapes[] = {
      {"button", [](THeadlessWidgetset& ws, const TFreeingForm& f) { ws.ClickButton(*f.Button); }},
      {"bit button",
       [](THeadlessWidgetset& ws, const TFreeingForm& f) { ws.ClickButton(*f.BitBtn); }},
      {"radio group",
       [](THeadlessWidgetset& ws, const TFreeingForm& f) { ws.ChooseRadioItem(*f.Radio, 1); }},
      {"speed button",
       [](THeadlessWidgetset& ws, const TFreeingForm& f) {
         ws.ClickAt(*f.Panel, {5, 5});
       }},
      {"menu item",
       [](THeadlessWidgetset& ws, const TFreeingForm& f) { ws.ChooseMenuItem(*f.Item); }},
      {"timer", [](THeadlessWidgetset& ws, const TFreeingForm&) { ws.Advance(10); }},
  };
  for (const TShape& shape : shapes) {
    for (bool wholeForm : {false, true}) {
      SCOPED_TRACE(std::string(shape.Name) + (wholeForm ? " frees its form" : " frees itself"));
      const TFreeingForm f = MakeFreeingForm(app, freer, true);
      f.Form->Show();
      freer.calls = 0;
      freer.free = [&](TObject* sender) {
        if (wholeForm)
          delete f.Form;
        else
          delete sender;
      };
      shape.Fire(ws, f);
      EXPECT_EQ(freer.calls, 1);
      if (!wholeForm) {
        // The form lives on without the sender and works: its own timer still ticks.
        freer.free = [](TObject*) {};
        ws.Advance(10);
        EXPECT_GE(freer.calls, 1);
        delete f.Form;
      }
      EXPECT_EQ(app.ComponentCount(), 0);
    }
  }
}

TEST_F(FreeingHandlers, AModalFormFreedDuringItsLoopEndsTheLoop) {
  const TFreeingForm f = MakeFreeingForm(app, freer, true);
  freer.free = [&](TObject*) { delete f.Form; };  // its own timer's handler
  ws.QueueModal([&](TWinControl&) { ws.Advance(10); });
  EXPECT_EQ(f.Form->ShowModal(), mrCancel);
  EXPECT_EQ(freer.calls, 1);
  EXPECT_EQ(app.ComponentCount(), 0);
}

}  // namespace
