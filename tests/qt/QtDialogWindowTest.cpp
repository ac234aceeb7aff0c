// Dialog windows on the Qt widgetset: a dialog form or a modal form stands over the active
// form as its dialog, goes and comes back with it, and the boxes, dialogs and the help
// window open centred over the window the user works in.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <lumo/Application.h>
#include <lumo/Dialogs.h>
#include <lumo/Form.h>
#include "BoxScript.h"
#include "TestEnvironment.h"

using LumoQtTest::TBoxScript;

namespace {

// Runs step once, from inside the loop that runs next (a modal form's), as soon as that
// loop handles its first messages.
class TInsideLoop {
 public:
  explicit TInsideLoop(std::function<void()> step) : step_(std::move(step)) {
    timer_ = Ws().SetTimer(0, [this] {
      Ws().KillTimer(timer_);
      timer_ = 0;
      step_();
    });
  }
  ~TInsideLoop() {
    if (timer_ != 0) Ws().KillTimer(timer_);
  }
  TInsideLoop(const TInsideLoop&) = delete;
  TInsideLoop& operator=(const TInsideLoop&) = delete;

 private:
  std::function<void()> step_;
  TimerId timer_ = 0;
};

TPoint Centre(const TRect& r) {
  return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

// A shown main form, and a hidden dialog form.
class QtDialogWindows : public ::testing::Test {
 protected:
  QtDialogWindows() : main(nullptr), dialog(nullptr) {
    main.SetCaption("Main");
    main.SetBounds(100, 80, 500, 360);
    main.Show();
    dialog.SetCaption("Dialog");
    dialog.SetBorderStyle(bsDialog);
    dialog.SetBounds(160, 120, 240, 180);
    WaitUntil([&] { return Probe().WidgetShown(main) && ActiveForm() == &main; });
  }

  // The box in front stands over the main window, centred on it.
  static void ExpectOverMain(const TQtModalBox& box, const TRect& mainClient) {
    EXPECT_EQ(box.OwnerTitle, "Main") << box.ClassName;
    const TPoint boxCentre = Centre(box.Frame), mainCentre = Centre(mainClient);
    // The main window's menu-less frame adds nothing on this platform; Qt centres on the
    // whole window.
    EXPECT_NEAR(boxCentre.X, mainCentre.X, 20) << box.ClassName;
    EXPECT_NEAR(boxCentre.Y, mainCentre.Y, 20) << box.ClassName;
  }

  TForm main;
  TForm dialog;
};

}  // namespace

TEST_F(QtDialogWindows, ADialogFormIsAFixedDialogWindowOfTheActiveForm) {
  bool checked = false;
  TInsideLoop inside([&] {
    EXPECT_TRUE(Probe().WindowDialog(dialog));
    EXPECT_TRUE(Probe().WindowFixed(dialog));
    EXPECT_TRUE(Probe().WindowModal(dialog));
    EXPECT_EQ(Probe().WindowOwnerTitle(dialog), "Main");
    // It keeps its own place: the model's, not one next to its owner.
    const TPoint origin = dialog.ClientOrigin();
    EXPECT_EQ(Probe().WidgetGeometry(dialog),
              Bounds(160 + origin.X, 120 + origin.Y, dialog.ClientWidth(), dialog.ClientHeight()));
    checked = true;
    Probe().CloseWindowNatively(dialog);
  });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_TRUE(checked);
  // The main form is the active one again, and a window of its own.
  EXPECT_TRUE(WaitUntil([&] { return ActiveForm() == &main; }));
  EXPECT_FALSE(Probe().WindowDialog(main));
  EXPECT_EQ(Probe().WindowOwnerTitle(main), "");
}

// Whichever of the two the window manager minimises, the other goes too, and both come
// back together, so that the program never waits for a dialog that is not on screen.
TEST_F(QtDialogWindows, ADialogAndItsOwnerAreMinimisedAndRestoredTogether) {
  for (TForm* minimised : {&dialog, &main}) {
    for (TForm* restored : {&main, &dialog}) {
      SCOPED_TRACE(std::string(minimised->GetCaption().view()) + " minimised, " +
                   std::string(restored->GetCaption().view()) + " restored");
      TInsideLoop inside([&] {
        Probe().MinimizeWindowNatively(*minimised, true);
        EXPECT_TRUE(WaitUntil(
            [&] { return Probe().WindowMinimized(main) && Probe().WindowMinimized(dialog); }));
        Probe().MinimizeWindowNatively(*restored, false);
        EXPECT_TRUE(WaitUntil(
            [&] { return !Probe().WindowMinimized(main) && !Probe().WindowMinimized(dialog); }));
        dialog.SetModalResult(mrOk);
      });
      EXPECT_EQ(dialog.ShowModal(), mrOk);
    }
  }
}

TEST_F(QtDialogWindows, AModalFormShownWhileItsOwnerIsMinimisedComesBackWithIt) {
  Probe().MinimizeWindowNatively(main, true);
  ASSERT_TRUE(WaitUntil([&] { return Probe().WindowMinimized(main); }));
  TInsideLoop inside([&] {
    // Shown minimised with its owner, not alone on the screen.
    EXPECT_TRUE(Probe().WindowMinimized(dialog));
    Probe().MinimizeWindowNatively(main, false);
    EXPECT_TRUE(WaitUntil([&] { return !Probe().WindowMinimized(dialog); }));
    EXPECT_TRUE(Probe().WidgetShown(dialog));
    dialog.SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_FALSE(Probe().WindowMinimized(main));
}

TEST_F(QtDialogWindows, BoxesAndDialogsOpenCentredOverTheActiveForm) {
  const TRect client = Probe().WidgetGeometry(main);
  const auto over = [&](const TQtModalBox& box) {
    ExpectOverMain(box, client);
    Probe().AnswerModalBox(false);
  };
  TBoxScript script({over, over, over});
  TColorDialog colors(nullptr);
  colors.Execute();
  TFontDialog fonts(nullptr);
  fonts.Execute();
  std::string text;
  InputQuery("Change Width", "Enter Width for Time Panel", text);
  ASSERT_EQ(script.Seen.size(), 3u);
  EXPECT_EQ(script.Seen[0].ClassName, "QColorDialog");
  EXPECT_EQ(script.Seen[1].ClassName, "QFontDialog");
  EXPECT_EQ(script.Seen[2].ClassName, "QDialog");
}

// The error of a width entry comes the moment its query box closes, before the window
// system has given the main window the focus back: the box stands over the main window
// all the same.
TEST_F(QtDialogWindows, AnErrorRightAfterAQueryBoxStandsOverTheActiveForm) {
  const TRect client = Probe().WidgetGeometry(main);
  TApplication application;
  TBoxScript script({TBoxScript::Accept("abc"), [&](const TQtModalBox& box) {
                       ExpectOverMain(box, client);
                       Probe().AnswerModalBox(true);
                     }});
  RunEvent([] {
    std::string text = "100";
    if (InputQuery("Change Width", "Enter Width for Time Panel", text))
      throw EConvertError("'" + text + "' is not a valid integer value");
  });
  ASSERT_EQ(script.Seen.size(), 2u);
  EXPECT_EQ(script.Seen[1].ClassName, "QMessageBox");
  EXPECT_EQ(script.Seen[1].Text, "'abc' is not a valid integer value.");
}
