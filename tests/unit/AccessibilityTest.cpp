// What the controls that the library paints tell assistive technology: their role, their
// spoken name, and the news that a graphic control's name changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumo/Buttons.h>
#include <lumo/ClassRegistry.h>
#include <lumo/Form.h>
#include <lumo/FormReader.h>
#include <lumo/FormWriter.h>
#include <lumo/Panel.h>
#include <lumo/Status.h>
#include <lumo/StdCtrls.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

// The members are built in the order of their declaration, so the widgetset exists before the form
// and outlives it, and the form exists before the panel that takes it as its owner.
class Accessibility : public ::testing::Test {
 protected:
  Accessibility() : form(nullptr), panel(new TPanel(&form)) { panel->SetParent(&form); }

  // The form is the owner whichever parent is given; the parent only decides where the control
  // sits. No test deletes what it gets from here.
  template <class T>
  T* Add(TWinControl* parent) {
    auto* control = new T(&form);
    control->SetParent(parent);
    return control;
  }

  THeadlessWidgetset ws;
  TForm form;
  TPanel* panel;
};

}  // namespace

TEST_F(Accessibility, EachPaintedControlSaysWhatItIs) {
  auto* dialog = new TForm(&form);
  dialog->SetBorderStyle(bsDialog);
  auto* label = Add<TLabel>(panel);
  auto* button = Add<TSpeedButton>(panel);
  // This panel gets no children, while the fixture's panel has just received a label and a button.
  // That difference alone separates Text from Grouping in the table below.
  auto* captionOnly = Add<TPanel>(&form);
  auto* bar = Add<TLumoStatusBar>(&form);
  const struct {
    const char* What;
    const TControl* Control;
    TAccessibleRole Role;
  } cases[] = {
      {"a form", &form, TAccessibleRole::Window},
      {"a form with a dialog's border", dialog, TAccessibleRole::Dialog},
      {"a panel holding controls", panel, TAccessibleRole::Grouping},
      {"a panel showing only its caption", captionOnly, TAccessibleRole::Text},
      {"a label", label, TAccessibleRole::Text},
      {"a speed button", button, TAccessibleRole::PushButton},
      {"the status bar", bar, TAccessibleRole::StatusBar},
      {"the status bar's Caps Lock panel", bar->CapPanel->Panel, TAccessibleRole::Text},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Control->AccessibleRole(), c.Role) << c.What;
}

// The rows add one source at a time, so each shows which one wins. In the third, the caption
// "Left" beats the accessible name "Align left"; in the fourth, the hint beats both.
TEST_F(Accessibility, ASpeedButtonIsNamedByItsHintElseItsCaptionElseItsAccessibleName) {
  const struct {
    const char* Hint;
    const char* Caption;
    const char* AccessibleName;
    const char* Spoken;
  } cases[] = {
      {"", "", "", ""},
      {"", "", "Align left", "Align left"},
      {"", "Left", "Align left", "Left"},
      {"Aligns the text left", "Left", "Align left", "Aligns the text left"},
  };
  for (const auto& c : cases) {
    // A new button for each row keeps the values of one row from leaking into the next.
    TSpeedButton button(nullptr);
    button.SetHint(c.Hint);
    button.SetCaption(c.Caption);
    button.SetAccessibleName(c.AccessibleName);
    EXPECT_EQ(button.SpokenName(), c.Spoken) << c.Hint << " | " << c.Caption;
  }
}

TEST_F(Accessibility, TheBarSpeaksItsCaptionOnlyWhileTheStatusPanelThatCoversItIsHidden) {
  auto* bar = Add<TLumoStatusBar>(&form);
  bar->SetCaption("LumoStatusBar1");
  bar->StatPanel->SetCaption("Ready");
  // Hiding the status panel is what changes the answer: while it shows, it speaks its own caption
  // and the bar stays silent, so the text is not doubled by the bar's name.
  EXPECT_EQ(bar->SpokenName(), "");
  EXPECT_EQ(bar->StatPanel->Panel->SpokenName(), "Ready");
  bar->StatPanel->SetVisible(false);
  EXPECT_EQ(bar->SpokenName(), "LumoStatusBar1");
}

TEST_F(Accessibility, AGraphicControlsNewNameReachesTheWindowThatPaintsIt) {
  auto* label = Add<TLabel>(panel);
  auto* button = Add<TSpeedButton>(panel);
  label->SetCaption("before the window");  // no window yet: nobody to tell
  form.HandleNeeded();
  // A reference, not a copy, so the changes made below show up in it.
  const std::vector<const TControl*>& told = ws.PeerOf(*panel)->ChildNameChanges;

  label->SetCaption("Version 1.2");
  label->SetCaption("Version 1.2");  // unchanged: no news
  button->SetAccessibleName("Center");
  button->SetAccessibleName("Center");
  button->SetHint("Centres the text");
  // One entry for the label, then two for the button: its accessible name and its hint. The list
  // keeps the order of the changes and holds a control again for a second change.
  EXPECT_EQ(told, (std::vector<const TControl*>{label, button, button}));
  // The panel itself names its window by its caption, as every windowed control does.
  panel->SetCaption("Group");
  EXPECT_EQ(ws.PeerOf(*panel)->Text, "Group");
  EXPECT_EQ(told.size(), 3u);
}

TEST_F(Accessibility, AnAccessibleNameIsStoredWhenGivenAndReadBack) {
  RegisterLibraryClasses();
  form.SetName("Form1");
  panel->SetName("Panel1");
  auto* button = Add<TSpeedButton>(panel);
  button->SetName("sbLeft");
  const std::string unnamed = WriteForm(form);
  EXPECT_EQ(unnamed.find("AccessibleName"), std::string::npos) << unnamed;
  button->SetAccessibleName("Align left");
  const std::string named = WriteForm(form);
  // Two spaces for each level: the button lies in the panel, which lies in the form, so its
  // properties stand six spaces in.
  EXPECT_NE(named.find("      AccessibleName = 'Align left'\n"), std::string::npos) << named;

  TForm copy(nullptr);
  ReadForm(copy, named, "Form1");
  // The cast gives null both for a missing component and for one of another class, so the
  // assertion has to stand before the first use.
  auto* read = dynamic_cast<TSpeedButton*>(copy.FindComponent("sbLeft"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetAccessibleName(), "Align left");
  EXPECT_EQ(WriteForm(copy), named);
}
