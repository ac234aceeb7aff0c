// The standard controls on the Qt widgetset: Qt's own widgets where the model puts them,
// showing what it says, and the user's clicks, presses and keys reaching the model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/Buttons.h>
#include <lumo/Form.h>
#include <lumo/Panel.h>
#include <lumo/RadioGroup.h>
#include <lumo/ScrollBox.h>
#include <lumo/StdCtrls.h>
#include "TestEnvironment.h"

namespace {

// A shown form in the demo's manner: a scroll box filling it that holds a radio group,
// a push button and a panel with a speed button, and an OK button on the form.
class QtControls : public ::testing::Test {
 protected:
  QtControls()
      : form(nullptr),
        box(new TScrollBox(&form)),
        radio(new TRadioGroup(&form)),
        button(new TButton(&form)),
        panel(new TPanel(&form)),
        speed(new TSpeedButton(&form)),
        ok(new TBitBtn(&form)) {
    form.SetBounds(30, 40, 640, 400);
    box->SetBounds(0, 0, 600, 300);
    box->SetParent(&form);
    radio->SetBounds(16, 22, 113, 209);
    radio->SetCaption("&Color");
    for (const char* item : {"All", "Status", "Scroll", "Insert", "CapLock"})
      radio->GetItems()->Add(item);
    radio->SetItemIndex(0);
    radio->SetOnClick(radioClicks.Event());
    radio->SetParent(box);
    button->SetBounds(16, 246, 113, 33);
    button->SetCaption("Co&lor");
    button->SetOnClick(buttonClicks.Event());
    button->SetParent(box);
    panel->SetBounds(448, 246, 113, 33);
    panel->SetParent(box);
    speed->SetBounds(8, 4, 25, 25);
    speed->SetOnClick(speedClicks.Event());
    speed->SetParent(panel);
    ok->SetBounds(16, 320, 77, 27);
    ok->SetKind(bkOK);
    ok->SetParent(&form);
    form.Show();
    WaitUntilPainted(*panel);
  }

  TForm form;
  TScrollBox* box;
  TRadioGroup* radio;
  TButton* button;
  TPanel* panel;
  TSpeedButton* speed;
  TBitBtn* ok;
  TEventCounter radioClicks, buttonClicks, speedClicks;
};

}  // namespace

TEST_F(QtControls, EachKindIsQtsOwnWidgetWhereTheModelPutsIt) {
  struct {
    TWinControl* Control;
    const char* Class;
  } const kinds[] = {{box, "QScrollArea"},
                     {radio, "QGroupBox"},
                     {button, "QPushButton"},
                     {panel, "QWidget"},
                     {ok, "QPushButton"}};
  for (const auto& kind : kinds) {
    EXPECT_EQ(Probe().WidgetClass(*kind.Control), kind.Class) << kind.Control->ClassName();
    // Children of the scroll box stand in its content, children of the form in its
    // client area: both count from the parent's client area.
    EXPECT_EQ(Probe().WidgetGeometry(*kind.Control), kind.Control->BoundsRect())
        << kind.Control->ClassName();
    EXPECT_TRUE(Probe().WidgetShown(*kind.Control)) << kind.Control->ClassName();
  }
  // Later changes of the model move the widgets.
  radio->SetBounds(20, 30, 120, 200);
  EXPECT_EQ(Probe().WidgetGeometry(*radio), Bounds(20, 30, 120, 200));
}

TEST_F(QtControls, ARadioGroupShowsItsItemsInOneColumnAndTheModelsChoice) {
  EXPECT_EQ(Probe().WidgetText(*radio), "&Color");
  EXPECT_EQ(Probe().RadioItems(*radio),
            (std::vector<std::string>{"All", "Status", "Scroll", "Insert", "CapLock"}));
  const std::vector<TRect> places = Probe().RadioItemGeometry(*radio);
  ASSERT_EQ(places.size(), 5u);
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].Left, places[0].Left) << i;
    if (i > 0) {
      EXPECT_GE(places[i].Top, places[i - 1].Bottom) << i;
    }
    EXPECT_LE(places[i].Bottom, radio->GetHeight()) << i;
  }
  // The buttons share the height below the title alike.
  EXPECT_GT(places[4].Bottom, radio->GetHeight() * 3 / 4);

  EXPECT_EQ(Probe().CheckedRadioItem(*radio), 0);
  for (int index : {3, -1, 4, 0}) {
    radio->SetItemIndex(index);
    EXPECT_EQ(Probe().CheckedRadioItem(*radio), index);
  }
  EXPECT_EQ(radioClicks.count, 0);  // the model's own choices are no clicks

  radio->GetItems()->Delete(4);
  radio->GetItems()->Add("NumLock");
  EXPECT_EQ(Probe().RadioItems(*radio).back(), "NumLock");
}

TEST_F(QtControls, AUsersChoiceOfARadioButtonSetsItemIndexAndRunsOnClick) {
  Probe().ClickNatively(*radio, 3);
  EXPECT_EQ(radio->GetItemIndex(), 3);
  EXPECT_EQ(radioClicks.count, 1);
  EXPECT_EQ(Probe().CheckedRadioItem(*radio), 3);
  // None checked, then a click checks one again.
  radio->SetItemIndex(-1);
  Probe().ClickNatively(*radio, 1);
  EXPECT_EQ(radio->GetItemIndex(), 1);
  EXPECT_EQ(radioClicks.count, 2);
}

TEST_F(QtControls, AClickOnAPushButtonRunsOnClickUnlessItIsDisabled) {
  Probe().ClickNatively(*button);
  EXPECT_EQ(buttonClicks.count, 1);
  button->SetEnabled(false);
  EXPECT_FALSE(Probe().WidgetEnabled(*button));
  Probe().ClickNatively(*button);
  EXPECT_EQ(buttonClicks.count, 1);
}

TEST_F(QtControls, ButtonsShowCaptionDefaultAndGlyph) {
  EXPECT_EQ(Probe().WidgetText(*button), "Co&lor");
  EXPECT_FALSE(Probe().ButtonDefault(*button));
  EXPECT_EQ(Probe().ButtonGlyphSize(*button), (TPoint{0, 0}));
  button->SetDefault(true);
  EXPECT_TRUE(Probe().ButtonDefault(*button));
  button->SetCaption("Font");
  EXPECT_EQ(Probe().WidgetText(*button), "Font");

  // The OK kind: its caption, Default and the 18 × 18 glyph.
  EXPECT_EQ(Probe().WidgetText(*ok), "OK");
  EXPECT_TRUE(Probe().ButtonDefault(*ok));
  EXPECT_EQ(Probe().ButtonGlyphSize(*ok), (TPoint{18, 18}));
  // Drawn by the widgetset: the glyph's green mark shows left of the caption, 2 pixels
  // from the edge; greyed, no green is left.
  ok->SetMargin(2);
  auto greenColumns = [&] {
    const TQtImage image = Probe().Grab(*ok);
    int first = -1, last = -1;
    for (int x = 0; x < image.Width; ++x)
      for (int y = 0; y < image.Height; ++y) {
        const TRGB c = image.Pixel(x, y);
        if (c.G > 100 && c.R < 60 && c.B < 60) {
          if (first < 0) first = x;
          last = x;
        }
      }
    return std::pair{first, last};
  };
  const auto [first, last] = greenColumns();
  EXPECT_GE(first, 2);
  EXPECT_LE(last, 2 + 18);
  ok->SetEnabled(false);
  EXPECT_EQ(greenColumns().first, -1);
}

TEST_F(QtControls, ScrollBarsShowWhereverTheControlsReachPastTheBox) {
  auto bars = [&] {
    return std::pair{Probe().ScrollBarShown(*box, false), Probe().ScrollBarShown(*box, true)};
  };
  ASSERT_TRUE(WaitUntil([&] { return bars() == std::pair{false, false}; }));
  panel->SetLeft(560);  // reaches 673, past the box's 600
  EXPECT_TRUE(WaitUntil([&] { return bars() == std::pair{true, false}; }));
  radio->SetTop(200);  // reaches 409, past its 300
  EXPECT_TRUE(WaitUntil([&] { return bars() == std::pair{true, true}; }));
  panel->SetVisible(false);  // a hidden control reaches nowhere
  EXPECT_TRUE(WaitUntil([&] { return bars() == std::pair{false, true}; }));
  radio->SetTop(22);
  EXPECT_TRUE(WaitUntil([&] { return bars() == std::pair{false, false}; }));
  // A larger box has room for more.
  panel->SetVisible(true);
  EXPECT_TRUE(WaitUntil([&] { return bars() == std::pair{true, false}; }));
  box->SetWidth(700);
  EXPECT_TRUE(WaitUntil([&] { return bars() == std::pair{false, false}; }));
}

TEST_F(QtControls, ASpeedButtonOnAPanelPressesAndClicksThroughThePanelsMouse) {
  const TPoint inside{8 + 12, 4 + 12}, outside{90, 16};
  Probe().SendMouse(*panel, TQtMouseAction::Press, inside);
  EXPECT_TRUE(speed->Pressed());
  Probe().SendMouse(*panel, TQtMouseAction::Move, outside);
  EXPECT_FALSE(speed->Pressed());
  Probe().SendMouse(*panel, TQtMouseAction::Release, outside);
  EXPECT_EQ(speedClicks.count, 0);

  Probe().SendMouse(*panel, TQtMouseAction::Press, inside);
  Probe().SendMouse(*panel, TQtMouseAction::Release, inside);
  EXPECT_FALSE(speed->Pressed());
  EXPECT_EQ(speedClicks.count, 1);
}

TEST_F(QtControls, KeysReachTheFocusedControlAndTheFormBeforeQt) {
  // Enter on a focused radio group goes up to the form, which presses its default
  // button; Enter on a focused push button presses it.
  button->SetDefault(true);
  radio->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return Probe().WidgetFocused(*radio); }));
  Probe().SendKey(form, VK_RETURN, true);
  Probe().SendKey(form, VK_RETURN, false);
  EXPECT_EQ(buttonClicks.count, 1);
  EXPECT_EQ(radio->GetItemIndex(), 0);

  button->SetDefault(false);
  button->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return Probe().WidgetFocused(*button); }));
  Probe().SendKey(form, VK_RETURN, true);
  EXPECT_EQ(buttonClicks.count, 2);

  // Keys the library leaves alone are Qt's: Tab moves the focus in the model's tab
  // order, and the control that gets it becomes the form's active one.
  Probe().SendKey(form, 0x09, true);
  EXPECT_TRUE(WaitUntil([&] { return Probe().WidgetFocused(*ok); }));
  EXPECT_EQ(form.GetActiveControl(), ok);
}
