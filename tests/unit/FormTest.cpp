/*
 * Runs forms against a headless widgetset and checks what reaches the widget side (bounds, frame,
 * menu, owner window), how focus, keys and closing behave, and how form text is read and written
 * back. A fixture registers the library's classes and supplies one widgetset and one application
 * per test. Tests act as the user through the widgetset, which presses keys, advances time and
 * closes windows, then compare the form's own state with that of its peer. Actions meant for a
 * modal loop have to be queued before ShowModal, because that call does not return until the loop
 * is over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <lumo/Application.h>
#include <lumo/Buttons.h>
#include <lumo/ClassRegistry.h>
#include <lumo/Dialogs.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/FormReader.h>
#include <lumo/FormWriter.h>
#include <lumo/Menus.h>
#include <lumo/Panel.h>
#include <lumo/RadioGroup.h>
#include <lumo/StdCtrls.h>
#include <lumo/Timer.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

class Forms : public ::testing::Test {
 protected:
  // The members are already constructed when this body runs, so registration happens with the
  // widgetset and application in place. Reading form text looks classes up by name, so it has to
  // come before any ReadComponent or ReadForm.
  Forms() { RegisterLibraryClasses(); }

  // Builds a button owned by the form that holds parent, or by parent itself when there is no such
  // form, so callers need not delete it. The parent is set last, so the name and modal result are
  // in place when the button joins it.
  TButton* Button(TWinControl& parent, std::string_view name, TModalResult result = mrNone) {
    auto* b = new TButton(parent.ParentForm() != nullptr ? parent.ParentForm() : &parent);
    b->SetName(name);
    b->SetModalResult(result);
    b->SetParent(&parent);
    return b;
  }

  // Declared before app, so it is constructed first and destroyed last: the application and the
  // forms it owns go away while the widgetset still exists.
  THeadlessWidgetset ws;
  TApplication app;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Frame, client size and placement

TEST_F(Forms, FrameAndMenuSurroundTheClientArea) {
  struct Case {
    TFormBorderStyle style;
    bool menu;
    int frame;    // on each side
    int caption;  // caption bar and menu bar together
  };
  // The sizeable case with a menu gives 227 + 2 * 3 = 233 wide and 213 + 6 + 38 = 257 high, the 38
  // being 19 for the caption bar and 19 for the menu bar. Without a border the caption bar goes
  // too, but a menu still takes its 19.
  for (const Case& c :
       {Case{bsSizeable, false, 3, 19}, Case{bsSizeable, true, 3, 38}, Case{bsDialog, false, 4, 19},
        Case{fbsSingle, false, 1, 19}, Case{fbsNone, false, 0, 0}, Case{fbsNone, true, 0, 19}}) {
    // Style times ten plus the menu flag gives each case its own number in a failure message.
    SCOPED_TRACE(static_cast<int>(c.style) * 10 + c.menu);
    TForm form(nullptr);
    TMainMenu menu(nullptr);
    form.SetBorderStyle(c.style);
    if (c.menu) form.SetMenu(&menu);
    form.SetClientWidth(227);
    form.SetClientHeight(213);
    EXPECT_EQ(form.GetWidth(), 227 + 2 * c.frame);
    EXPECT_EQ(form.GetHeight(), 213 + 2 * c.frame + c.caption);
    // The client area starts below the caption and menu but has just the frame to its left, so the
    // two coordinates differ by c.caption.
    EXPECT_EQ(form.ClientOrigin(), (TPoint{c.frame, c.frame + c.caption}));
    form.SetMenu(nullptr);  // the menu goes first here
  }
}

TEST_F(Forms, ChangingTheFrameKeepsTheOuterSize) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 441, 264);
  form.SetBorderStyle(bsDialog);
  EXPECT_EQ(form.GetWidth(), 441);
  // The dialog frame takes 4 on each side, so the client width becomes 433 while the outer 441
  // stays.
  EXPECT_EQ(form.GetClientWidth(), 441 - 8);
}

// A client size is refused where it is set when the frame around it would take the
// outer size out of the range that Width and Height store.
TEST_F(Forms, AClientSizeWhoseOuterSizeLeavesTheRangeIsRefused) {
  TForm form(nullptr);
  form.SetClientWidth(100);
  // The default frame adds 3 on each side: 32767 + 6 = 32773, beyond the 32767 that Width can
  // hold.
  EXPECT_THROW(form.SetClientWidth(32767), ERangeError);
  // The check comes before anything is stored, so a refused size leaves the earlier one in force.
  EXPECT_EQ(form.GetClientWidth(), 100);
  // The caption counts for the height: 32757 + 6 + 19 = 32782. The frame alone would be enough to
  // pass the limit too, at 32763 + 19.
  EXPECT_THROW(form.SetClientHeight(32767 - 10), ERangeError);

  try {
    std::unique_ptr<TComponent> root(
        ReadComponent("object Form1: TForm\n  ClientWidth = 32767\nend\n", "F", nullptr));
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(),
              "F:2:3: ClientWidth 32767 makes the Width 32773, out of range "
              "(-32768..32767)");
  }
  // Without a frame the whole range is the client's, and it reads back.
  std::unique_ptr<TComponent> root(ReadComponent(
      "object Form1: TForm\n  BorderStyle = bsNone\n  ClientWidth = 32767\nend\n", "F", nullptr));
  const std::string text = WriteForm(*root);
  std::unique_ptr<TComponent> again(ReadComponent(text, "written", nullptr));
  EXPECT_EQ(dynamic_cast<TForm&>(*again).GetWidth(), 32767);
}

// A dialog smaller than its frame has no client area to store: its outer size is stored,
// so that it reads back as it was.
TEST_F(Forms, ADialogSmallerThanItsFrameReadsBackItsSize) {
  // A dialog frame needs 2 * 4 = 8 across and 8 + 19 = 27 down, more than the 3 by 10 given here,
  // so no client size could bring these numbers back.
  std::unique_ptr<TComponent> root(ReadComponent(
      "object Form1: TForm\n  Width = 3\n  Height = 10\n  BorderStyle = bsDialog\nend\n", "F",
      nullptr));
  const std::string text = WriteForm(*root);
  EXPECT_EQ(text.find("ClientWidth"), std::string::npos) << text;
  std::unique_ptr<TComponent> again(ReadComponent(text, "written", nullptr));
  auto& form = dynamic_cast<TForm&>(*again);
  EXPECT_EQ(form.GetWidth(), 3);
  EXPECT_EQ(form.GetHeight(), 10);
  // Writing the reread form must give the same text, so repeated load and save does not drift.
  EXPECT_EQ(WriteForm(form), text);
}

TEST_F(Forms, ScreenCenterCentresOnTheFirstShowingOnlyAndClampsAtZero) {
  struct Case {
    TRect screen;
    int width, height;
    TPoint expected;
  };
  // Centring halves the spare room and drops the fraction: (1024 - 235) / 2 gives 394. A screen
  // that does not start at zero adds its origin, 100 + (640 - 240) / 2 = 300. A form larger than
  // the screen would get (640 - 800) / 2 = -80 and is held at 0.
  for (const Case& c :
       {Case{{0, 0, 1024, 768}, 235, 240, {394, 264}}, Case{{0, 0, 640, 480}, 800, 600, {0, 0}},
        Case{{100, 50, 740, 530}, 240, 80, {300, 250}}}) {
    ws.SetScreenRect(c.screen);
    TForm form(nullptr);
    form.SetBounds(238, 104, c.width, c.height);
    form.SetPosition(poScreenCenter);
    form.Show();
    EXPECT_EQ((TPoint{form.GetLeft(), form.GetTop()}), c.expected);
    // The peer has to receive the centred position as well, not the 238 set before showing.
    EXPECT_EQ(ws.PeerOf(form)->Bounds.Left, c.expected.X);
    form.Hide();
    form.WindowMoved(5, 6);  // the user moved it
    form.Show();
    // The second showing must not centre again, or it would undo the user's move.
    EXPECT_EQ((TPoint{form.GetLeft(), form.GetTop()}), (TPoint{5, 6}));
  }
}

TEST_F(Forms, WindowStateFrameAndMenuReachThePeer) {
  TForm form(nullptr);
  TMainMenu menu(&form);
  auto* file = new TMenuItem(&form);
  // These three are set before the window exists, so HandleNeeded has to carry them into the new
  // peer. The changes further down test the other path, updating a live peer.
  form.SetWindowState(wsMaximized);
  form.SetBorderStyle(bsDialog);
  form.SetMenu(&menu);
  form.HandleNeeded();
  THeadlessPeer* peer = ws.PeerOf(form);
  EXPECT_EQ(peer->Kind, TWindowKind::Form);
  EXPECT_TRUE(peer->Maximized);
  EXPECT_FALSE(peer->Sizeable);
  EXPECT_EQ(peer->Menu, menu.Items());

  // Creating the window may already have counted updates, so the test measures from here. Adding
  // the item and its first caption make two; the repeated caption makes none.
  const int updates = peer->MenuUpdates;
  menu.Items()->Add(file);
  file->SetCaption("&File");
  file->SetCaption("&File");  // unchanged: nothing to build
  EXPECT_EQ(peer->MenuUpdates, updates + 2);
  form.SetWindowState(wsNormal);
  EXPECT_FALSE(peer->Maximized);
  form.SetBorderStyle(bsSizeable);
  EXPECT_TRUE(peer->Sizeable);
}

TEST_F(Forms, AMenuDestroyedFirstLeavesTheForm) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  form.SetMenu(menu);
  form.HandleNeeded();
  // The form and its peer both still refer to the menu at this point, and both references have to
  // be cleared or they would dangle.
  delete menu;
  EXPECT_EQ(form.GetMenu(), nullptr);
  EXPECT_EQ(ws.PeerOf(form)->Menu, nullptr);
}

// ---------------------------------------------------------------------------------------
// Focus and keys

TEST_F(Forms, ShowingFocusesTheActiveControlOrElseTheFirstTabStop) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  // Sits inside the panel, so finding the first tab stop means descending into nested containers.
  TButton* first = Button(*panel, "First");
  TButton* second = Button(form, "Second");
  form.Show();
  EXPECT_EQ(ws.Focused(), first);
  EXPECT_TRUE(first->Focused());
  form.Hide();
  // Set while the form is hidden: the choice is kept and takes precedence over the tab order at
  // the next showing.
  form.SetActiveControl(second);
  form.Show();
  EXPECT_EQ(ws.Focused(), second);
  EXPECT_EQ(form.GetActiveControl(), second);
  second->SetEnabled(false);
  // A disabled control cannot take the focus, and asking for it is an error rather than a silent
  // no-op.
  EXPECT_THROW(second->SetFocus(), EInvalidOperation);
  delete second;  // leaves the tab order too, which showing walks again
  EXPECT_EQ(form.GetActiveControl(), nullptr);
  EXPECT_EQ(form.TabControlCount(), 1);
  // Focus is chosen on showing, so the form has to be hidden and shown again. With no active
  // control left, the search falls back to the first tab stop.
  form.Hide();
  form.Show();
  EXPECT_EQ(ws.Focused(), first);
}

// Four ways of changing the tree around a focused button. Three take the button off the form and
// must clear the active control; removing a sibling must leave it alone.
TEST_F(Forms, TheControlTheUserFocusesStaysActiveUntilItOrWhatHoldsItLeavesTheForm) {
  enum TLeaving { TheControl, ItsPanel, ItsPanelMovedAway, ASibling };
  for (TLeaving leaving : {TheControl, ItsPanel, ItsPanelMovedAway, ASibling}) {
    TForm form(nullptr);
    TForm other(nullptr);
    auto* outer = new TPanel(&form);
    outer->SetParent(&form);
    auto* inner = new TPanel(&form);
    inner->SetParent(outer);
    TButton* button = Button(*inner, "Button");
    TButton* sibling = Button(*inner, "Sibling");
    // Reports the focus directly to the control, as a window would, so the form need not be shown.
    // The notice has to climb through both panels to the form.
    button->WindowFocused();  // two panels down
    form.WindowFocused();     // a form is never its own active control
    ASSERT_EQ(form.GetActiveControl(), button) << leaving;
    switch (leaving) {
      case TheControl:
        delete button;
        break;
      case ItsPanel:
        delete inner;
        break;
      case ItsPanelMovedAway:
        // The button survives this move, so its destruction cannot be what clears the form's
        // reference. The receiving form must not take the button as its active control either.
        inner->SetParent(&other);
        break;
      case ASibling:
        delete sibling;
        break;
    }
    EXPECT_EQ(form.GetActiveControl(), leaving == ASibling ? button : nullptr) << leaving;
    EXPECT_EQ(other.GetActiveControl(), nullptr) << leaving;
  }
}

TEST_F(Forms, EnterPressesTheFocusedButtonOrElseTheDefaultOne) {
  TForm form(nullptr);
  TButton* ok = Button(form, "OK");
  TButton* other = Button(form, "Other");
  auto* group = new TRadioGroup(&form);
  group->SetParent(&form);
  ok->SetDefault(true);
  int okClicks = 0, otherClicks = 0;
  // An event binds an object and a method, so each counter is an object that holds a pointer to
  // the int it increments.
  struct Counter : TObject {
    int* count;
    void Click(TObject*) { ++*count; }
  } okCounter, otherCounter;
  okCounter.count = &okClicks;
  otherCounter.count = &otherClicks;
  ok->SetOnClick(MakeEvent<&Counter::Click>(&okCounter));
  other->SetOnClick(MakeEvent<&Counter::Click>(&otherCounter));
  form.Show();

  // A radio group does not use Enter itself, so the key goes on to the form's default button.
  EXPECT_TRUE(ws.PressKey(*group, VK_RETURN));
  EXPECT_EQ(okClicks, 1);
  EXPECT_TRUE(ws.PressKey(*other, VK_RETURN));
  EXPECT_EQ(otherClicks, 1);
  // The focused button takes Enter for itself, and the default button must not be clicked as well.
  EXPECT_EQ(okClicks, 1);
  EXPECT_TRUE(ws.PeerOf(*ok)->Default);
  ok->SetDefault(false);
  // PressKey tells whether anything used the key, so false here means that it found no taker.
  EXPECT_FALSE(ws.PressKey(*group, VK_RETURN));  // no default button: unused
  EXPECT_EQ(okClicks, 1);
}

TEST_F(Forms, F1ShowsTheFirstHelpContextUpFromTheFocusedControl) {
  struct Case {
    THelpContext form, panel, button;
    TShiftState shift;
    std::vector<long> expected;  // the contexts asked for
  };
  // The search goes from button to panel to form and stops at the first context that is not zero:
  // 1, 7, 0 gives 7, and 1, 7, 9 gives 9. All zeros ask for no help, and F1 with Shift, Ctrl or
  // Alt is not a help request.
  const Case cases[] = {
      {1, 0, 0, {}, {1}},       {1, 7, 0, {}, {7}},      {1, 7, 9, {}, {9}},     {0, 0, 0, {}, {}},
      {1, 0, 0, {ssShift}, {}}, {1, 0, 0, {ssCtrl}, {}}, {1, 0, 0, {ssAlt}, {}},
  };
  for (const Case& c : cases) {
    // The widgetset outlives each pass, so calls recorded by the previous case would otherwise be
    // counted again.
    ws.HelpCalls.clear();
    TForm form(&app);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    TButton* button = Button(*panel, "Button");
    form.SetHelpContext(c.form);
    panel->SetHelpContext(c.panel);
    button->SetHelpContext(c.button);
    app.SetHelpFile("C:\\PROG\\STATUS\\STATUS.HLP");
    form.Show();
    ws.PressKey(VK_F1, c.shift);
    // Collecting the contexts in a list checks their number too: an empty list means that help was
    // not called.
    std::vector<long> asked;
    for (const THeadlessHelpCall& call : ws.HelpCalls) {
      EXPECT_EQ(call.Command, HELP_CONTEXT);
      EXPECT_EQ(call.File, "C:\\PROG\\STATUS\\STATUS.HLP");
      asked.push_back(call.Data);
    }
    EXPECT_EQ(asked, c.expected) << c.form << c.panel << c.button;
  }
}

// ---------------------------------------------------------------------------------------
// Modal forms and closing

TEST_F(Forms, ShowModalRunsTimersUntilAButtonSetsTheResultThenHidesTheForm) {
  TForm form(&app);
  form.SetName("Box");
  TButton* ok = Button(form, "OK", mrOk);
  ok->SetDefault(true);
  TTimer timer(nullptr);
  int ticks = 0;
  struct Counter : TObject {
    int* count;
    void Tick(TObject*) { ++*count; }
  } counter;
  counter.count = &ticks;
  timer.SetInterval(10);
  timer.SetOnTimer(MakeEvent<&Counter::Tick>(&counter));

  // The second round shows that the form can run modally again and that the first round's result
  // does not end the new loop at once.
  for (int round = 1; round <= 2; ++round) {
    ws.QueueModal([&](TWinControl& shown) {
      EXPECT_EQ(&shown, &form);
      EXPECT_TRUE(form.GetVisible());
      EXPECT_TRUE(form.Modal());
      // Fifty units at an interval of 10 make five ticks, so the total is 5 after the first round
      // and 10 after the second.
      ws.Advance(50);
      // Enter presses the default button, whose modal result mrOk becomes the form's and ends the
      // loop.
      ws.PressKey(VK_RETURN);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(ticks, 5 * round);
    EXPECT_FALSE(form.GetVisible());
    // The window is hidden, not destroyed: its peer can still be looked up after the loop.
    EXPECT_FALSE(ws.PeerOf(form)->Visible);
  }
}

TEST_F(Forms, EscapeLeavesAFormWithoutCancelButtonOpenAndTheWindowMenuGivesCancel) {
  TForm form(&app);
  Button(form, "OK", mrOk)->SetDefault(true);
  ws.QueueModal([&](TWinControl&) {
    // Without a cancel button nothing takes Escape and the result stays mrNone, so the loop would
    // go on. Closing the window is what ends it, with mrCancel.
    EXPECT_FALSE(ws.PressKey(VK_ESCAPE));
    EXPECT_EQ(form.GetModalResult(), mrNone);
    ws.CloseWindow(form);
  });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_FALSE(form.GetVisible());

  TButton* cancel = Button(form, "Cancel", mrCancel);
  cancel->SetCancel(true);
  ws.QueueModal([&](TWinControl&) { EXPECT_TRUE(ws.PressKey(VK_ESCAPE)); });
  EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST_F(Forms, AModalLoopThatNothingEndsFailsInsteadOfHanging) {
  TForm form(&app);
  // This action runs but sets no result, which leaves the loop with nothing to wait for.
  ws.QueueModal([](TWinControl&) {});
  EXPECT_THROW(form.ShowModal(), EInvalidOperation);
  // The failure has to undo the showing and the modal state, or the form would be stuck in them
  // and later calls would fail for the wrong reason.
  EXPECT_FALSE(form.GetVisible());
  EXPECT_FALSE(form.Modal());
  EXPECT_THROW(form.ShowModal(), EInvalidOperation);  // nothing queued at all
  form.Show();
  EXPECT_THROW(form.ShowModal(), EInvalidOperation);  // already visible
}

TEST_F(Forms, ClosingTheMainFormEndsTheProgramAndAnotherOnlyHides) {
  TForm* main = nullptr;
  TForm* other = nullptr;
  // The first form created through the application becomes its main form, so the order of these
  // two calls decides which closing ends the program.
  app.CreateForm(main);
  app.CreateForm(other);
  other->Show();
  other->Close();
  EXPECT_FALSE(other->GetVisible());
  EXPECT_FALSE(app.Terminated());
  // Posted before Run, since Run returns once the program has been terminated and the closing must
  // happen inside its loop.
  ws.Post([&] { ws.CloseWindow(*main); });
  app.Run();
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(main->GetVisible());
}

TEST_F(Forms, TheActiveFormIsTheOneLastShownOrActivatedThatStillShows) {
  EXPECT_EQ(ActiveForm(), nullptr);
  EXPECT_EQ(DialogOwner(), nullptr);
  TForm first(&app);
  // Held by a unique_ptr so that the test can destroy it ahead of the application that owns it.
  auto second = std::make_unique<TForm>(&app);
  first.Show();
  second->Show();
  EXPECT_EQ(ActiveForm(), second.get());
  EXPECT_EQ(DialogOwner(), ws.PeerOf(*second));
  ws.ActivateWindow(first);
  EXPECT_EQ(ActiveForm(), &first);
  first.Hide();
  // Hiding the active form hands the role back to the form that was active before it and still
  // shows.
  EXPECT_EQ(ActiveForm(), second.get());
  ws.ActivateWindow(first);  // a hidden form's window cannot be the active one
  EXPECT_EQ(ActiveForm(), second.get());
  first.Show();
  second.reset();
  // Destroying a form has to drop it from the activation order just as hiding does, or a dead
  // pointer would come back here.
  EXPECT_EQ(ActiveForm(), &first);
  first.Hide();
  EXPECT_EQ(ActiveForm(), nullptr);
}

// A dialog (bsDialog) or a modal form shows as a dialog window of the active form; any
// other form is a window of its own. Boxes shown while a modal form runs stand over it.
TEST_F(Forms, DialogsAndModalFormsStandOverTheActiveForm) {
  TForm main(&app);
  TForm dialog(&app);
  TForm other(&app);
  dialog.SetBorderStyle(bsDialog);
  dialog.HandleNeeded();
  EXPECT_TRUE(ws.PeerOf(dialog)->Dialog);
  EXPECT_FALSE(ws.PeerOf(dialog)->Sizeable);

  // With no other form on screen a dialog stands on its own.
  dialog.Show();
  EXPECT_EQ(ws.PeerOf(dialog)->Owner, nullptr);
  dialog.Hide();
  main.Show();
  dialog.Show();
  EXPECT_EQ(ws.PeerOf(dialog)->Owner, ws.PeerOf(main));
  other.Show();
  EXPECT_EQ(ws.PeerOf(other)->Owner, nullptr);
  EXPECT_FALSE(ws.PeerOf(other)->Dialog);
  other.Hide();
  dialog.Hide();

  // A modal form, dialog or not, over the form active when it opens; what its loop
  // shows stands over it; and once it closes the form under it is the active one again.
  for (TForm* modal : {&dialog, &other}) {
    ws.ActivateWindow(main);
    ws.QueueModal([&](TWinControl& shown) {
      EXPECT_EQ(ws.PeerOf(shown)->Owner, ws.PeerOf(main));
      EXPECT_EQ(ActiveForm(), modal);
      std::string text;
      // The answer has to be queued before InputQuery, which takes it in place of a user's.
      ws.QueueInputCancel();
      InputQuery("Caption", "Prompt", text);
      // RunEvent catches the exception and shows it in a box, which makes the second dialog
      // counted below.
      RunEvent([] { throw EConvertError("'x' is not a valid integer value"); });
      modal->SetModalResult(mrOk);
    });
    modal->ShowModal();
    ASSERT_EQ(ws.Dialogs.size(), 2u);
    EXPECT_EQ(ws.Dialogs[0].Owner, ws.PeerOf(*modal));
    EXPECT_EQ(ws.Dialogs[1].Owner, ws.PeerOf(*modal));
    // The list belongs to the widgetset and carries over, so it is emptied for the next pass to
    // count two again.
    ws.Dialogs.clear();
    EXPECT_EQ(ActiveForm(), &main);
  }

  // The frame follows the border style.
  dialog.SetBorderStyle(fbsSingle);
  EXPECT_FALSE(ws.PeerOf(dialog)->Dialog);
  dialog.Show();
  // Main is still the active form, yet the form now stands alone because it has lost the dialog
  // border.
  EXPECT_EQ(ws.PeerOf(dialog)->Owner, nullptr);
}

// ---------------------------------------------------------------------------------------
// Stored forms

namespace {

// A dialog using every class of the library that a form can hold.
class TSampleForm : public TForm {
  LUMO_CLASS(TSampleForm)

  explicit TSampleForm(TComponent* owner) : TForm(owner) {}
  // The handlers do nothing. They exist so that the event names in the form text have methods to
  // resolve to.
  void ItemClick(TObject*) {}
  void OKClick(TObject*) {}
};

const TClassInfo& TSampleForm::StaticClass() {
  // Maps the names used in form text to the methods. The table is static, as the class info is, so
  // it stays valid for as long as the info returned by reference.
  static const TMethodEntry methods[] = {
      Published<&TSampleForm::ItemClick>("ItemClick"),
      Published<&TSampleForm::OKClick>("OKClick"),
  };
  static const TClassInfo info{"TSampleForm", &TForm::StaticClass(), {}, methods};
  return info;
}

// The text is compared whole with what the writer produces, so property order, indentation and
// line breaks all matter. ActiveControl and Menu name components that appear further down, so they
// can be resolved only after those blocks have been read.
constexpr std::string_view kSample = R"(object Sample: TSampleForm
  Left = 238
  Top = 104
  HelpContext = 1
  ActiveControl = OKButton
  BorderStyle = bsDialog
  Caption = 'Sample'
  ClientHeight = 213
  ClientWidth = 227
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'System'
  Font.Style = []
  Menu = MainMenu1
  PixelsPerInch = 96
  Position = poScreenCenter
  WindowState = wsMaximized
  TextHeight = 16
  object ScrollBox1: TScrollBox
    Left = 0
    Top = 0
    Width = 227
    Height = 150
    Align = alTop
    TabOrder = 0
    object rgColor: TRadioGroup
      Left = 16
      Top = 22
      Width = 113
      Height = 209
      Caption = 'Color'
      ItemIndex = 1
      Items.Strings = (
        'All'
        'Status')
      TabOrder = 0
    end
    object Title: TLabel
      Left = 80
      Top = 16
      Width = 120
      Height = 14
      Caption = 'Lumo Status Bar'
      Font.Color = clBlack
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object Note: TLabel
      Left = 8
      Top = 96
      Width = 97
      Height = 57
      AutoSize = False
      Caption = 'Oberwick  12 Long Lane'
      WordWrap = True
    end
    object sbLeft: TSpeedButton
      Left = 8
      Top = 4
      Width = 25
      Height = 25
      Glyph.Data = {
        7E000000424D7E00000000000000760000002800000002000000020000000100
        0400000000000800000000000000000000000000000000000000000000000000
        80000080000000808000800000008000800080800000C0C0C000808080000000
        FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00A70000000900
        0000}
      Layout = blGlyphBottom
      OnClick = ItemClick
    end
  end
  object OKButton: TBitBtn
    Left = 71
    Top = 178
    Width = 77
    Height = 27
    TabOrder = 1
    Kind = bkOK
    Margin = 2
    Spacing = -1
  end
  object Apply: TButton
    Left = 0
    Top = 178
    Width = 60
    Height = 27
    Caption = '&Apply'
    ModalResult = 6
    TabOrder = 2
    OnClick = OKClick
  end
  object ColorDialog1: TColorDialog
    Options = [cdPreventFullOpen]
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Exit1: TMenuItem
        Caption = 'E&xit'
        OnClick = ItemClick
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      object Contents1: TMenuItem
        Caption = '&Contents'
        HelpContext = 1
      end
    end
  end
  object FontDialog1: TFontDialog
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'System'
    Font.Style = []
    MinFontSize = 0
    MaxFontSize = 0
  end
end
)";

}  // namespace

TEST_F(Forms, AFormOfEveryClassReadsAndWritesBackUnchanged) {
  TSampleForm form(nullptr);
  ReadForm(form, kSample, "TSAMPLEFORM");

  EXPECT_EQ(form.GetClientWidth(), 227);
  EXPECT_EQ(form.GetClientHeight(), 213);
  EXPECT_EQ(form.GetWidth(), 227 + 8);
  // The client height of 213 grows by 4 above and below for the dialog frame, 19 for the caption
  // bar and 19 for the menu bar, giving 259.
  EXPECT_EQ(form.GetHeight(), 213 + 8 + 19 + 19);
  auto* group = dynamic_cast<TRadioGroup*>(form.FindComponent("rgColor"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetItemIndex(), 1);
  EXPECT_EQ(group->GetItems()->Count(), 2);
  auto* ok = dynamic_cast<TBitBtn*>(form.FindComponent("OKButton"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(form.GetActiveControl(), ok);
  // The text stores no caption, modal result or default flag for this button; all three follow
  // from Kind = bkOK.
  EXPECT_EQ(ok->GetCaption(), "OK");
  EXPECT_EQ(ok->GetModalResult(), mrOk);
  EXPECT_TRUE(ok->GetDefault());
  auto* exit = dynamic_cast<TMenuItem*>(form.FindComponent("Exit1"));
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->Parent(), form.FindComponent("File1"));
  // The item hangs under File1, so its menu is found by going up through its parent item.
  EXPECT_EQ(exit->GetMenu(), form.GetMenu());
  EXPECT_EQ(form.GetMenu()->Items()->Count(), 2);
  auto* button = dynamic_cast<TSpeedButton*>(form.FindComponent("sbLeft"));
  EXPECT_EQ(button->GetGlyph()->Width(), 2);
  // Has to come before HandleNeeded, which changes the width of the Title label and with it the
  // text.
  EXPECT_EQ(WriteForm(form), kSample);

  // Once in a window the label takes this screen's size of its text: 7 pixels a
  // character here, where the designer's was 8.
  auto* title = dynamic_cast<TLabel*>(form.FindComponent("Title"));
  EXPECT_EQ(title->GetWidth(), 120);
  form.HandleNeeded();
  // Title has 15 characters: 15 * 8 = 120 as stored, 15 * 7 = 105 once measured here.
  EXPECT_EQ(title->GetWidth(), 15 * 7);
}

// A block that the writer would not write back where it stands is refused there: writing
// the form again would lose it.
TEST_F(Forms, ABlockThatItsParentCannotHoldIsRefusedWhereItStands) {
  struct TCase {
    std::string Inner;  // inside the form's block
    std::string Error;
  };
  const TCase cases[] = {
      {"  object Label1: TLabel\n    object Button1: TButton\n    end\n  end\n",
       "F:3:5: a TButton cannot stand inside a TLabel"},
      {"  object Item1: TMenuItem\n  end\n", "F:2:3: a TMenuItem cannot stand inside a TForm"},
      {"  object Menu1: TMainMenu\n    object Button1: TButton\n    end\n  end\n",
       "F:3:5: a TButton cannot stand inside a TMainMenu"},
      {"  object Menu1: TMainMenu\n    object File1: TMenuItem\n      object Button1: TButton\n"
       "      end\n    end\n  end\n",
       "F:4:7: a TButton cannot stand inside a TMenuItem"},
      {"  object Timer1: TTimer\n    object Button1: TButton\n    end\n  end\n",
       "F:3:5: a TButton cannot stand inside a TTimer"},
  };
  for (const TCase& c : cases) {
    const std::string text = "object Form1: TForm\n" + c.Inner + "end\n";
    try {
      std::unique_ptr<TComponent> root(ReadComponent(text, "F", nullptr));
      ADD_FAILURE() << "read without error:\n" << text;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.Error) << text;
    }
  }
  // What stands in its place reads.
  std::unique_ptr<TComponent> root(
      ReadComponent("object Form1: TForm\n  object Menu1: TMainMenu\n    object File1: TMenuItem\n"
                    "      object Exit1: TMenuItem\n      end\n    end\n  end\nend\n",
                    "F", nullptr));
  EXPECT_NE(root->FindComponent("Exit1"), nullptr);
}

TEST_F(Forms, AFormWithoutStoredMetricsWritesNone) {
  TForm form(nullptr);
  form.SetName("Plain");
  // The getters give usable defaults even though nothing is stored, and the writer must not
  // mistake those defaults for stored values.
  EXPECT_EQ(form.GetPixelsPerInch(), 96);
  EXPECT_EQ(form.GetTextHeight(), 16);
  const std::string text = WriteForm(form);
  EXPECT_EQ(text.find("PixelsPerInch"), std::string::npos) << text;
  EXPECT_EQ(text.find("TextHeight"), std::string::npos) << text;
  EXPECT_NE(text.find("Width = 435"), std::string::npos) << text;
  // Also shows that the "Width = 435" found above is the outer width and not the tail of a
  // ClientWidth line.
  EXPECT_EQ(text.find("ClientWidth"), std::string::npos) << text;
}

TEST_F(Forms, AnErrorInATimerHandlerIsShownAndTheTimerGoesOn) {
  struct Failing : TObject {
    int ticks = 0;
    void Tick(TObject*) {
      ++ticks;
      throw EConvertError("'x' is not a valid integer value");
    }
  } failing;
  TTimer timer(nullptr);
  timer.SetInterval(10);
  timer.SetOnTimer(MakeEvent<&Failing::Tick>(&failing));
  ws.Advance(20);
  // Two intervals of 10 fit in the 20 advanced. The second tick proves that the first exception
  // neither stopped the timer nor escaped from Advance, and each one gets its own message box.
  EXPECT_EQ(failing.ticks, 2);
  EXPECT_EQ(ws.MessageBoxes().size(), 2u);
}
