#include "Buttons.h"
#include "ClassRegistry.h"
#include "Dialogs.h"
#include "Form.h"
#include "Menus.h"
#include "Panel.h"
#include "RadioGroup.h"
#include "ScrollBox.h"
#include "StdCtrls.h"
#include "Timer.h"

namespace Lumo {

void RegisterLibraryClasses() {
  RegisterClasses<TPanel, TForm, TTimer, TScrollBox, TRadioGroup, TButton, TLabel, TSpeedButton,
                  TBitBtn, TMainMenu, TMenuItem, TColorDialog, TFontDialog>();
}

}  // namespace Lumo
