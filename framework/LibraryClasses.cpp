/*
 * Hands the library's component classes to the class registry in one call; a class added to the
 * library joins the others through this list.
 */
#include <lumo/Buttons.h>
#include <lumo/ClassRegistry.h>
#include <lumo/Dialogs.h>
#include <lumo/Form.h>
#include <lumo/Menus.h>
#include <lumo/Panel.h>
#include <lumo/RadioGroup.h>
#include <lumo/ScrollBox.h>
#include <lumo/StdCtrls.h>
#include <lumo/Timer.h>

namespace Lumo {

void RegisterLibraryClasses() {
  RegisterClasses<TPanel, TForm, TTimer, TScrollBox, TRadioGroup, TButton, TLabel, TSpeedButton,
                  TBitBtn, TMainMenu, TMenuItem, TColorDialog, TFontDialog>();
}

}  // namespace Lumo
