/*
 * Drives the application object against the headless widgetset: its title, the creation of forms
 * from stored text, errors that leave event handlers, help calls, and the run from start-up to
 * exit code. The form classes defined here are tied to the texts below by their class names, and
 * the fixture registers those texts as resources before each of its tests. Creating a form looks
 * its text up, reads it and fills the published Button1. A shared count of living instances shows
 * whether a form that failed half-way was freed. Dialogs and help calls are recorded by the
 * widgetset, where the tests read them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <lumo/Application.h>
#include <lumo/ClassRegistry.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/Resources.h>
#include <lumo/StdCtrls.h>
#include <lumo/SysUtils.h>
#include <lumo/headless/HeadlessWidgetset.h>

using namespace Lumo;

namespace {

// A form class whose instances are counted, with a stored form of its own.
class TCountedForm : public TForm {
  LUMO_CLASS(TCountedForm)

  explicit TCountedForm(TComponent* owner) : TForm(owner) { ++Live; }
  ~TCountedForm() override { --Live; }
  // The number is thrown away; a click matters only for the exception that StrToInt may raise.
  void ButtonClick(TObject*) { StrToInt(Entry); }  // raises for a bad entry

  // Null until a stored form with an object named Button1 is read; the field table in StaticClass
  // ties that name to this pointer.
  TButton* Button1 = nullptr;
  std::string Entry = "12";
  // Shared with the derived classes, whose constructors and destructors pass through this one.
  // Tests compare it with absolute numbers, so a form left alive by one test would upset a later
  // one in the same process.
  static inline int Live = 0;
};

// The strings in these tables are what a stored form refers to: "OnClick = ButtonClick" needs the
// method entry, and "object Button1" the field entry. Renaming a member here means changing the
// texts below as well.
const TClassInfo& TCountedForm::StaticClass() {
  static const TMethodEntry methods[] = {Published<&TCountedForm::ButtonClick>("ButtonClick")};
  static const TFieldEntry fields[] = {PublishedField<&TCountedForm::Button1>("Button1")};
  static const TClassInfo info{"TCountedForm", &TForm::StaticClass(), {}, methods, fields};
  return info;
}

// A second class, so that a test can make two forms with stored forms of their own.
class TOtherForm : public TCountedForm {
  LUMO_CLASS(TOtherForm)
  using TCountedForm::TCountedForm;
};

// It has no tables of its own. Button1 is still filled for this class, since the parent's class
// info publishes it.
const TClassInfo& TOtherForm::StaticClass() {
  static const TClassInfo info{"TOtherForm", &TCountedForm::StaticClass()};
  return info;
}

// A class whose stored form the program does not hold.
class TUnstoredForm : public TCountedForm {
  LUMO_CLASS(TUnstoredForm)
  using TCountedForm::TCountedForm;
};

const TClassInfo& TUnstoredForm::StaticClass() {
  static const TClassInfo info{"TUnstoredForm", &TCountedForm::StaticClass()};
  return info;
}

// The span borrows the characters and copies nothing. The texts passed in are string literals,
// which live until the program ends.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr std::string_view kCounted =
    "object Form1: TCountedForm\n"
    "  Caption = 'Counted'\n"
    "  object Button1: TButton\n"
    "    OnClick = ButtonClick\n"
    "  end\n"
    "end\n";
constexpr std::string_view kOther =
    "object Other: TOtherForm\n"
    "  object Button1: TButton\n"
    "    Caption = 'Second'\n"
    "  end\n"
    "end\n";
// Fails on its fourth line, after the caption was set and the button made.
constexpr std::string_view kBroken =
    "object Form1: TCountedForm\n"
    "  Caption = 'Broken'\n"
    "  object Button1: TButton\n"
    "    Colour = clRed\n"
    "  end\n"
    "end\n";

class Applications : public ::testing::Test {
 protected:
  // A resource goes by the class name in capitals, so TCountedForm is found as TCOUNTEDFORM.
  Applications() {
    RegisterLibraryClasses();
    RegisterResource("TCOUNTEDFORM", Bytes(kCounted));
    RegisterResource("TOTHERFORM", Bytes(kOther));
  }
  // Two tests put the broken text under this name, and the registration outlasts the fixture.
  // Registering the good text again undoes that for whatever runs next.
  ~Applications() override { RegisterResource("TCOUNTEDFORM", Bytes(kCounted)); }

  THeadlessWidgetset ws;
};

}  // namespace

// Only the last extension is dropped: "my.DEMO.exe" becomes "my.demo". The first letter keeps its
// case, so "LUMODEMO.EXE" gives "Lumodemo" but "lumodemo" stays small.
TEST(ApplicationTitle, IsTheExecutablesNameWithItsFirstLetterUnchangedAndTheRestLowerCase) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/usr/local/bin/lumodemo", "lumodemo"},
      {"C:/PROG/STATUS/LUMODEMO.EXE", "Lumodemo"},
      {"/opt/MixedCase.bin", "Mixedcase"},
      {"/opt/my.DEMO.exe", "my.demo"},
      {"/opt/7ZIP", "7zip"},
      // Names in UTF-8 take Unicode's lower case, whatever the program's locale.
      {"/opt/ÄRGER", "Ärger"},
      {"/opt/éCOLEÉ", "écoleé"},
      {"/opt/ΣΟΦ", "Σοφ"},
      // A byte that is no UTF-8 stays as it is; the ASCII around it still folds.
      {"/opt/\xFF"
       "AB\xC3",
       "\xFF"
       "ab\xC3"},
      {"", ""},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(TitleFromExeName(path), title) << path;

  THeadlessWidgetset ws;
  TApplication app;
  // This rests on the test program's file name; building it under another name changes the
  // expected title.
  EXPECT_EQ(app.GetTitle(), "Applicationtest");  // this test program's own name
  EXPECT_EQ(Application, &app);
  // The constructor itself refuses a second application, and the global pointer must still name
  // the first one afterwards.
  EXPECT_THROW(TApplication second, EInvalidOperation);
  EXPECT_EQ(Application, &app);
}

TEST_F(Applications, TheFirstFormCreatedIsTheMainFormAndGetsItsWindowAtOnce) {
  TApplication app;
  TCountedForm* first = nullptr;
  TOtherForm* second = nullptr;
  // The variable's type chooses the class, and with it the stored form; the new object comes back
  // through the same variable.
  app.CreateForm(first);
  app.CreateForm(second);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(app.MainForm(), first);
  EXPECT_EQ(first->Owner(), &app);
  EXPECT_EQ(second->Owner(), &app);
  EXPECT_EQ(first->GetCaption(), "Counted");
  EXPECT_EQ(second->Button1->GetCaption(), "Second");
  EXPECT_TRUE(first->HandleAllocated());
  // Only the main form gets its window here. Being created does not show it either: the main form
  // is still invisible below.
  EXPECT_FALSE(second->HandleAllocated());
  EXPECT_FALSE(first->GetVisible());
  EXPECT_EQ(TCountedForm::Live, 2);
}

TEST_F(Applications, AFormThatCannotBeReadIsFreedAndItsReferenceCleared) {
  TApplication app;
  // Replaces the good text that the fixture registered under the same name.
  RegisterResource("TCOUNTEDFORM", Bytes(kBroken));
  TCountedForm* form = reinterpret_cast<TCountedForm*>(&app);  // a stale value to overwrite
  try {
    app.CreateForm(form);
    FAIL() << "the broken form was read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message().rfind("TCOUNTEDFORM:4:5: ", 0), 0u) << e.Message();
  }
  EXPECT_EQ(form, nullptr);
  // The object had been constructed and partly filled when reading failed, so a count of zero
  // shows that it was destroyed and not merely forgotten.
  EXPECT_EQ(TCountedForm::Live, 0);
  EXPECT_EQ(app.ComponentCount(), 0);
  EXPECT_EQ(app.MainForm(), nullptr);

  // A class without a stored form fails the same way.
  TUnstoredForm* other = nullptr;
  EXPECT_THROW(app.CreateForm(other), EResNotFound);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(TCountedForm::Live, 0);
}

TEST_F(Applications, AnErrorLeavingAHandlerIsShownAndTheProgramCarriesOn) {
  TApplication app;
  app.SetTitle("lumodemo");
  TCountedForm* form = nullptr;
  app.CreateForm(form);
  form->Show();
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "'abc' is not a valid integer value."},
      {"", "'' is not a valid integer value."},
      {"12 ", "'12 ' is not a valid integer value."},
  };
  for (const auto& [entry, text] : cases) {
    // Without this the boxes of earlier rows would add up, and the size check below would fail on
    // the second row.
    ws.Dialogs.clear();
    form->Entry = entry;
    ws.ClickButton(*form->Button1);
    ASSERT_EQ(ws.MessageBoxes().size(), 1u);
    const THeadlessDialog box = ws.MessageBoxes()[0];
    EXPECT_EQ(box.Text, text);
    EXPECT_EQ(box.Caption, "lumodemo");
    EXPECT_EQ(box.MessageKind, TMessageKind::Error);
  }
  ws.Dialogs.clear();
  form->Entry = "12";
  ws.ClickButton(*form->Button1);  // still working
  EXPECT_TRUE(ws.Dialogs.empty());
}

TEST_F(Applications, AnErrorLeavingAHandlerPassesOnWhileNoApplicationExists) {
  const auto raise = [] { throw EConvertError("'x' is not a valid integer value"); };
  EXPECT_THROW(RunEvent(raise), EConvertError);
  {
    // The block ends the application's life before the last two checks, which need the state after
    // its destructor has run.
    TApplication app;
    EXPECT_NO_THROW(RunEvent(raise));
    EXPECT_EQ(ws.MessageBoxes().size(), 1u);
  }
  // The application that went is not asked again.
  EXPECT_THROW(RunEvent(raise), EConvertError);
  EXPECT_EQ(ws.MessageBoxes().size(), 1u);
}

TEST_F(Applications, HelpCommandsNameTheMainWindowAndTheHelpFileOfThatMoment) {
  TApplication app;
  // This refused call leaves no record, which is why two calls and not three are counted below.
  EXPECT_FALSE(app.HelpCommand(HELP_CONTENTS, 1));  // no help file yet
  TCountedForm* form = nullptr;
  app.CreateForm(form);
  app.SetHelpFile("C:\\PROG\\STATUS\\STATUS.HLP");
  EXPECT_TRUE(app.HelpContext(1));
  app.SetHelpFile("STATUS.HLP");
  EXPECT_TRUE(app.HelpCommand(HELP_CONTENTS, 1));
  ASSERT_EQ(ws.HelpCalls.size(), 2u);
  // The first record keeps the old path although the help file was changed afterwards, so the name
  // is taken at the time of the call.
  EXPECT_EQ(ws.HelpCalls[0].File, "C:\\PROG\\STATUS\\STATUS.HLP");
  EXPECT_EQ(ws.HelpCalls[0].Command, HELP_CONTEXT);
  EXPECT_EQ(ws.HelpCalls[0].Data, 1);
  EXPECT_EQ(ws.HelpCalls[1].File, "STATUS.HLP");
  EXPECT_EQ(ws.HelpCalls[1].Command, HELP_CONTENTS);
  EXPECT_EQ(ws.HelpCalls[1].Data, 1);
  for (const THeadlessHelpCall& call : ws.HelpCalls) EXPECT_EQ(call.Owner, ws.PeerOf(*form));
}

TEST_F(Applications, RunApplicationShowsTheMainFormAndEndsWithZeroWhenItCloses) {
  TApplication app;
  TCountedForm* form = nullptr;
  bool shown = false;
  const int code = RunApplication([&] {
    app.CreateForm(form);
    // Posted work waits until the start-up function has returned and messages are being handled.
    // By then the main form is visible, and closing it ends the run with code 0.
    ws.Post([&] {
      shown = form->GetVisible();
      form->Close();
    });
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(ws.Dialogs.empty());
}

TEST_F(Applications, AnErrorEscapingStartUpShowsApplicationErrorAndGivesOne) {
  // The expected message names the running program's file, so it is read from the system here
  // instead of being written out. The path exists on Linux.
  const std::string module = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  struct Case {
    std::function<void()> startup;
    std::string className, message;
  };
  TApplication app;
  const Case cases[] = {
      {[&] {
         RegisterResource("TCOUNTEDFORM", Bytes(kBroken));
         TCountedForm* form = nullptr;
         app.CreateForm(form);
       },
       "EReadError", "TCOUNTEDFORM:4:5: TButton has no property 'Colour'."},
      {[] { throw std::runtime_error("disk on fire"); }, "std::runtime_error", "disk on fire."},
  };
  for (const Case& c : cases) {
    ws.Dialogs.clear();
    // Start-up errors come back as exit code 1 and do not end the process, so one application can
    // go through both rows.
    EXPECT_EQ(RunApplication(c.startup), 1);
    ASSERT_EQ(ws.MessageBoxes().size(), 1u);
    const THeadlessDialog box = ws.MessageBoxes()[0];
    EXPECT_EQ(box.Caption, "Application Error");
    EXPECT_EQ(box.MessageKind, TMessageKind::Error);
    EXPECT_EQ(box.Text,
              "Exception " + c.className + " in module " + module + " at start-up.\n" + c.message);
  }
  EXPECT_EQ(TCountedForm::Live, 0);
}
