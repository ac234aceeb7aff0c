// On the Qt widgetset, as on the headless one: a handler run from a native click, a menu,
// a timer or a modal loop may free its sender, its sender's form or the modal form, and
// neither the library nor Qt touches them afterwards. The sanitizer build makes a touch of
// freed memory a failure.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <lumo/ClassRegistry.h>

#include "../data/forms/FreeingForm.h"
#include "TestEnvironment.h"

using FormFixtures::MakeFreeingForm;
using FormFixtures::TFreeingForm;
using FormFixtures::TFreer;

namespace {

class QtFreeingHandlers : public ::testing::Test {
 protected:
  QtFreeingHandlers() { RegisterLibraryClasses(); }

  TApplication app;
  TFreer freer;
};

TEST_F(QtFreeingHandlers, EveryKindOfSenderMayFreeItselfOrItsForm) {
  struct TShape {
    const char* Name;
    bool Timer;
    std::function<void(const TFreeingForm&, const TFreer&)> Fire;
  };
  const TShape shapes[] = {
      {"button", false,
       [](const TFreeingForm& f, const TFreer&) { Probe().ClickNatively(*f.Button); }},
      {"bit button", false,
       [](const TFreeingForm& f, const TFreer&) { Probe().ClickNatively(*f.BitBtn); }},
      {"radio group", false,
       [](const TFreeingForm& f, const TFreer&) { Probe().ClickNatively(*f.Radio, 1); }},
      {"speed button", false,
       [](const TFreeingForm& f, const TFreer&) {
         Probe().SendMouse(*f.Panel, TQtMouseAction::Press, {5, 5});
         Probe().SendMouse(*f.Panel, TQtMouseAction::Release, {5, 5});
       }},
      {"menu item", false,
       [](const TFreeingForm& f, const TFreer&) {
         EXPECT_TRUE(Probe().ChooseMenuItemNatively(*f.Form, {0}));
       }},
      {"timer", true,
       [](const TFreeingForm&, const TFreer& freer) {
         WaitUntil([&] { return freer.calls > 0; });
       }},
  };
  for (const TShape& shape : shapes) {
    for (bool wholeForm : {false, true}) {
      SCOPED_TRACE(std::string(shape.Name) + (wholeForm ? " frees its form" : " frees itself"));
      const TFreeingForm f = MakeFreeingForm(app, freer, shape.Timer);
      f.Form->Show();
      Ws().ProcessMessages();
      freer.calls = 0;
      bool freed = false;
      freer.free = [&](TObject* sender) {
        if (freed) return;
        freed = true;
        if (wholeForm)
          delete f.Form;
        else
          delete sender;
      };
      shape.Fire(f, freer);
      RunFor(20);  // whatever Qt had left to do for the freed widgets
      EXPECT_GE(freer.calls, 1);
      if (!wholeForm) delete f.Form;
      Ws().ProcessMessages();
      EXPECT_EQ(app.ComponentCount(), 0);
    }
  }
}

TEST_F(QtFreeingHandlers, AModalFormFreedByItsOwnTimerEndsTheLoop) {
  const TFreeingForm f = MakeFreeingForm(app, freer, true);
  freer.free = [&](TObject*) { delete f.Form; };
  EXPECT_EQ(f.Form->ShowModal(), mrCancel);
  EXPECT_EQ(freer.calls, 1);
  EXPECT_EQ(app.ComponentCount(), 0);
  RunFor(20);
}

}  // namespace
