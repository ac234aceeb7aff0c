#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include <lumo/ApplicationHooks.h>
#include <lumo/Bitmap.h>
#include <lumo/Component.h>
#include <lumo/Controls.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/FormReader.h>
#include <lumo/Resources.h>

namespace Lumo {

// The program's application object: it owns the forms, runs the message loop, names the
// help file and shows the errors that leave event handlers. Only one exists at a time;
// the controls and forms reach it through the hooks it registers (ApplicationHooks.h).
class TApplication : public TComponent, public IApplicationHooks {
  LUMO_CLASS(TApplication)

  // Sets the global Application; EInvalidOperation when one exists already.
  explicit TApplication(TComponent* owner = nullptr);
  ~TApplication() override;

  // The help file that help commands name; empty when new. Nothing checks that it
  // exists.
  const std::string& GetHelpFile() const { return helpFile_; }
  void SetHelpFile(std::string_view value) { helpFile_ = value; }
  // Captions the error boxes. By default the executable's file name without folder and
  // extension, its first letter unchanged and the rest lower case ("lumodemo").
  const std::string& GetTitle() const { return title_; }
  void SetTitle(std::string_view value) { title_ = value; }

  // The first form made by CreateForm; null before.
  TForm* MainForm() const override { return mainForm_; }

  // Makes a form of class T owned by the application and stores it in reference, then
  // reads its stored form from the resource named by its class name in upper case
  // ("TFORM1" for TForm1; a plain TForm needs none). The first form becomes the main
  // form and gets its window at once. On an error reference goes back to null, the
  // partly built form is freed and the error passes on.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    try {
      LoadForm(*form);
    } catch (...) {
      reference = nullptr;
      delete form;
      throw;
    }
  }

  // Shows the main form and handles messages until Terminate.
  void Run();
  // Ends the message loop.
  void Terminate() override;
  // Whether Terminate was called.
  bool Terminated() const override { return terminated_; }

  // Hands command and data to the help viewer with the main form's window and the help
  // file as it is now. True when a help file is named.
  bool HelpCommand(int command, long data);
  // Shows the help topic context (HELP_CONTEXT).
  bool HelpContext(THelpContext context) override;

  // Shows an error that left an event handler: a message box with its message followed
  // by ".", the title as caption and a stop icon. The program carries on.
  void HandleException(const std::exception& error) override;

  // The program's icon, from the resource MAINICON when the program holds one.
  const TBitmap& Icon() const { return icon_; }

 private:
  void LoadForm(TForm& form);
  void LoadIcon();

  std::string helpFile_;
  std::string title_;
  TForm* mainForm_ = nullptr;
  TBitmap icon_;
  bool terminated_ = false;
};

// The application object while one exists; null otherwise.
extern TApplication* Application;

// Runs startup, then Application->Run(), and returns 0. An exception that escapes shows
// a box titled "Application Error" naming the error's class, the module, where it was
// caught and its message, and gives 1.
int RunApplication(const std::function<void()>& startup);

// The title made from an executable's path: the file name without folder and
// extension, its first character unchanged and the rest in lower case, Unicode's for a
// name in UTF-8 ("LUMODEMO.EXE" gives "Lumodemo", "lumodemo" stays "lumodemo").
std::string TitleFromExeName(std::string_view path);

}  // namespace Lumo
