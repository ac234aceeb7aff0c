/*
 * Runs the demo's main form, whose handlers edit the status bar LumoStatusBar1 while the program
 * runs. StaticClass ties the names of components and handlers to members of the class. The colour,
 * font and alignment handlers turn the selected radio item into a role and reach that panel's
 * options through PanelOptions. The display, caption and width handlers start from the panel's
 * present value, ask for a new one with InputQuery and write it back only when the query is
 * accepted. The form keeps no copy of these settings: the bar and its option objects hold them.
 */
#include "Main.h"

#include <cstdint>
#include <iterator>
#include <string>

#include <lumo/Application.h>
#include <lumo/SysUtils.h>
#include "About.h"

namespace Lumo {

namespace {

// The radio groups list the panel roles in the bar's order of them (kPanelRoles).
constexpr int kRoleCount = static_cast<int>(std::size(kPanelRoles));

// What the Display command edits for each item of rgDisplay.
struct TDisplayEntry {
  // A pointer to a member of the bar, not to an object, so the table can be constexpr and is bound
  // to LumoStatusBar1 only when the command runs.
  TPanelOptions* TLumoStatusBar::*Options;
  std::string_view Caption;
  std::string_view Prompt;
};
// The row number is the item index in rgDisplay, so rows and radio items have to stay in the same
// order. Item 4, for example, edits DatePanel.
constexpr TDisplayEntry kDisplay[] = {
    {&TLumoStatusBar::ScrollPanel, "Change Scroll Display", "Enter Display for Scroll Panel"},
    {&TLumoStatusBar::InsertPanel, "Change Insert Display", "Enter Dispaly for Insert Panel"},
    {&TLumoStatusBar::CapPanel, "Change Capital Display", "Enter Display for Capital Panel"},
    {&TLumoStatusBar::NumPanel, "Change NumLock Dispaly", "Enter Display for NumLock Panel"},
    {&TLumoStatusBar::DatePanel, "Change Date Format", "Enter Format for Date Panel"},
    {&TLumoStatusBar::TimePanel, "Change Time Format", "Enter Format for Time Panel"},
};

}  // namespace

// The tables are local statics, built on the first call and kept until the program ends, because
// the returned info goes on referring to them. The names are plain strings: renaming a member does
// not change the name it is published under.
const TClassInfo& TForm1::StaticClass() {
  using F = TForm1;
  static const TFieldEntry fields[] = {
      PublishedField<&F::LumoStatusBar1>("LumoStatusBar1"),
      PublishedField<&F::ColorDialog1>("ColorDialog1"),
      PublishedField<&F::MainMenu1>("MainMenu1"),
      PublishedField<&F::File1>("File1"),
      PublishedField<&F::Exit1>("Exit1"),
      PublishedField<&F::Help1>("Help1"),
      PublishedField<&F::About1>("About1"),
      PublishedField<&F::FontDialog1>("FontDialog1"),
      PublishedField<&F::Edit1>("Edit1"),
      PublishedField<&F::Caption1>("Caption1"),
      PublishedField<&F::Width1>("Width1"),
      PublishedField<&F::Date1>("Date1"),
      PublishedField<&F::Time1>("Time1"),
      PublishedField<&F::ScrollBox1>("ScrollBox1"),
      PublishedField<&F::rgColor>("rgColor"),
      PublishedField<&F::cmdColor>("cmdColor"),
      PublishedField<&F::rgFont>("rgFont"),
      PublishedField<&F::Button1>("Button1"),
      PublishedField<&F::rgDisplay>("rgDisplay"),
      PublishedField<&F::cmdDisplay>("cmdDisplay"),
      PublishedField<&F::rgAlign>("rgAlign"),
      PublishedField<&F::Panel1>("Panel1"),
      PublishedField<&F::sbLeft>("sbLeft"),
      PublishedField<&F::sbCenter>("sbCenter"),
      PublishedField<&F::sbRight>("sbRight"),
      PublishedField<&F::Scroll1>("Scroll1"),
      PublishedField<&F::Insert1>("Insert1"),
      PublishedField<&F::CapLock1>("CapLock1"),
      PublishedField<&F::NumLock1>("NumLock1"),
      PublishedField<&F::Contents1>("Contents1"),
  };
  // Handlers are listed by name here too, so a new one needs its own row to be found by name.
  static const TMethodEntry methods[] = {
      Published<&F::cmdColorClick>("cmdColorClick"),
      Published<&F::cmdDateClick>("cmdDateClick"),
      Published<&F::sbLeftClick>("sbLeftClick"),
      Published<&F::sbCenterClick>("sbCenterClick"),
      Published<&F::sbRightClick>("sbRightClick"),
      Published<&F::Exit1Click>("Exit1Click"),
      Published<&F::Caption1Click>("Caption1Click"),
      Published<&F::Date1Click>("Date1Click"),
      Published<&F::Time1Click>("Time1Click"),
      Published<&F::cmdDisplayClick>("cmdDisplayClick"),
      Published<&F::About1Click>("About1Click"),
      Published<&F::Scroll1Click>("Scroll1Click"),
      Published<&F::Insert1Click>("Insert1Click"),
      Published<&F::CapLock1Click>("CapLock1Click"),
      Published<&F::NumLock1Click>("NumLock1Click"),
      Published<&F::Contents1Click>("Contents1Click"),
  };
  // Naming the parent's class info links this class to TForm.
  static const TClassInfo info{"TForm1", &TForm::StaticClass(),  {}, methods,
                               fields,   &CreateInstance<TForm1>};
  return info;
}

// The option object of a role, or null for an index outside the list.
TPanelOptions* TForm1::PanelOptions(int role) const {
  // Callers pass an unchecked item index, or one less than it, so negative values do arrive here;
  // the null result makes them do nothing.
  if (role < 0 || role >= kRoleCount) return nullptr;
  return LumoStatusBar1->*kPanelRoles[role].Options;
}

void TForm1::cmdColorClick(TObject* /*sender*/) {
  if (!ColorDialog1->Execute()) return;
  // Item 0 is "All"; the others follow the panel order.
  const int index = rgColor->GetItemIndex();
  // Taking one off skips "All": item 3 becomes role 2. An index of -1 becomes -2, for which
  // PanelOptions gives null, and no colour changes.
  if (index == 0)
    LumoStatusBar1->SetColor(ColorDialog1->GetColor());
  else if (TPanelOptions* options = PanelOptions(index - 1))
    options->SetColor(ColorDialog1->GetColor());
}

// Despite its name this applies a font, to the whole bar for item 0 of rgFont and to one panel for
// the others.
void TForm1::cmdDateClick(TObject* /*sender*/) {
  if (!FontDialog1->Execute()) return;
  const int index = rgFont->GetItemIndex();
  if (index == 0)
    LumoStatusBar1->SetFont(FontDialog1->GetFont());
  else if (TPanelOptions* options = PanelOptions(index - 1))
    options->SetFont(FontDialog1->GetFont());
}

void TForm1::AlignPanel(TAlignment alignment) {
  // The item index is used as the role without taking one off, since this group has no "All" item:
  // item 0 is role 0.
  if (TPanelOptions* options = PanelOptions(rgAlign->GetItemIndex()))
    options->SetAlignment(alignment);
}

void TForm1::sbLeftClick(TObject* /*sender*/) {
  AlignPanel(taLeftJustify);
}
void TForm1::sbCenterClick(TObject* /*sender*/) {
  AlignPanel(taCenter);
}
void TForm1::sbRightClick(TObject* /*sender*/) {
  AlignPanel(taRightJustify);
}

void TForm1::Exit1Click(TObject* /*sender*/) {
  Close();
}

void TForm1::Caption1Click(TObject* /*sender*/) {
  TPanelOptions* options = LumoStatusBar1->GetStatPanel();
  // The query edits this local string, so the panel stays untouched until SetCaption.
  std::string value = options->GetCaption().str();
  if (!InputQuery("Change Caption", "Enter Caption for Status Panel", value)) return;
  options->SetCaption(value);
}

void TForm1::cmdDisplayClick(TObject* /*sender*/) {
  const int index = rgDisplay->GetItemIndex();
  // The table is indexed directly below, so an index of -1 or one past the last row has to stop
  // here.
  if (index < 0 || index >= static_cast<int>(std::size(kDisplay))) return;
  const TDisplayEntry& entry = kDisplay[index];
  TPanelOptions* options = LumoStatusBar1->*entry.Options;
  std::string value = options->GetDisplay().str();
  if (!InputQuery(entry.Caption, entry.Prompt, value)) return;
  options->SetDisplay(value);
}

// Asks for a panel's new width. Text that is not a number leaves through StrToInt's
// EConvertError, which the application shows; the width then stays as it was. A number
// is cut to its low 16 bits, read as a signed 16-bit width, without a range test.
void TForm1::EditWidth(TPanelOptions* options, std::string_view prompt) {
  std::string value = IntToStr(options->GetWidth());
  if (!InputQuery("Change Width", prompt, value)) return;
  const std::int32_t number = StrToInt(value);
  // For example, 70000 becomes 4464 and 40000 becomes -25536.
  options->SetWidth(static_cast<std::int16_t>(static_cast<std::uint16_t>(number)));
}

void TForm1::Scroll1Click(TObject* /*sender*/) {
  EditWidth(LumoStatusBar1->GetScrollPanel(), "Enter Width for Scroll Panel");
}
void TForm1::Insert1Click(TObject* /*sender*/) {
  EditWidth(LumoStatusBar1->GetInsertPanel(), "Enter Width for Insert Panel");
}
void TForm1::CapLock1Click(TObject* /*sender*/) {
  EditWidth(LumoStatusBar1->GetCapPanel(), "Enter Width for CapLock Panel");
}
void TForm1::NumLock1Click(TObject* /*sender*/) {
  EditWidth(LumoStatusBar1->GetNumPanel(), "Enter Width for NumLock Panel");
}
void TForm1::Date1Click(TObject* /*sender*/) {
  EditWidth(LumoStatusBar1->GetDatePanel(), "Enter Width for Date Panel");
}
void TForm1::Time1Click(TObject* /*sender*/) {
  EditWidth(LumoStatusBar1->GetTimePanel(), "Enter Width for Time Panel");
}

void TForm1::About1Click(TObject* /*sender*/) {
  // AboutBox has to exist by now; it is created at start-up after this form.
  AboutBox->ShowModal();
}

void TForm1::Contents1Click(TObject* /*sender*/) {
  // The file is set before the command that asks for its contents.
  Application->SetHelpFile("STATUS.HLP");
  Application->HelpCommand(HELP_CONTENTS, 1);
}

}  // namespace Lumo
