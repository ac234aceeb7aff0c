#include "lumodemo.h"

#include <lumo/Application.h>
#include "About.h"
#include "Main.h"

namespace Lumo {

// The two forms, owned by the application; each is nil until start-up makes it.
TForm1* Form1 = nullptr;
TAboutBox* AboutBox = nullptr;

int LumoDemo() {
  // The steps run in this order and nothing here catches an error: one that escapes
  // start-up ends the program through RunApplication's last-chance handler.
  return RunApplication([] {
    Application->SetHelpFile("C:\\PROG\\STATUS\\STATUS.HLP");
    // The first form created becomes the main form.
    Application->CreateForm(Form1);
    Application->CreateForm(AboutBox);
  });
}

}  // namespace Lumo
