#pragma once

#include <lumo/Buttons.h>
#include <lumo/Dialogs.h>
#include <lumo/Form.h>
#include <lumo/Menus.h>
#include <lumo/Panel.h>
#include <lumo/RadioGroup.h>
#include <lumo/ScrollBox.h>
#include <lumo/Status.h>
#include <lumo/StdCtrls.h>

namespace Lumo {

// The demo's main window: a status bar under a scroll box of four radio groups, each
// with a command under it, and a menu. The layout comes from the stored form TFORM1;
// the sixteen handlers below act on the status bar's panels.
class TForm1 : public TForm {
  LUMO_CLASS(TForm1)

  explicit TForm1(TComponent* owner) : TForm(owner) {}

  // The published components, set by name when the form is read.
  TLumoStatusBar* LumoStatusBar1 = nullptr;
  TColorDialog* ColorDialog1 = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* File1 = nullptr;
  TMenuItem* Exit1 = nullptr;
  TMenuItem* Help1 = nullptr;
  TMenuItem* About1 = nullptr;
  TFontDialog* FontDialog1 = nullptr;
  TMenuItem* Edit1 = nullptr;
  TMenuItem* Caption1 = nullptr;
  TMenuItem* Width1 = nullptr;
  TMenuItem* Date1 = nullptr;
  TMenuItem* Time1 = nullptr;
  TScrollBox* ScrollBox1 = nullptr;
  TRadioGroup* rgColor = nullptr;
  TButton* cmdColor = nullptr;
  TRadioGroup* rgFont = nullptr;
  TButton* Button1 = nullptr;
  TRadioGroup* rgDisplay = nullptr;
  TButton* cmdDisplay = nullptr;
  TRadioGroup* rgAlign = nullptr;
  TPanel* Panel1 = nullptr;
  TSpeedButton* sbLeft = nullptr;
  TSpeedButton* sbCenter = nullptr;
  TSpeedButton* sbRight = nullptr;
  TMenuItem* Scroll1 = nullptr;
  TMenuItem* Insert1 = nullptr;
  TMenuItem* CapLock1 = nullptr;
  TMenuItem* NumLock1 = nullptr;
  TMenuItem* Contents1 = nullptr;

  // The published handlers. Each reads its choice from the form's controls at the
  // moment of the click and ignores the sender.

  // Colours the panel chosen in rgColor, or all of them, with the colour dialog's choice.
  void cmdColorClick(TObject* sender);
  // Gives the panel chosen in rgFont, or all of them, the font dialog's choice. It is
  // the handler of the Font button, Button1.
  void cmdDateClick(TObject* sender);
  // Aligns the text of the panel chosen in rgAlign left, centred or right.
  void sbLeftClick(TObject* sender);
  void sbCenterClick(TObject* sender);
  void sbRightClick(TObject* sender);
  // Closes the form, which ends the program.
  void Exit1Click(TObject* sender);
  // Edits the status panel's text.
  void Caption1Click(TObject* sender);
  // Edit > Width: edit one panel's width.
  void Date1Click(TObject* sender);
  void Time1Click(TObject* sender);
  // Edits the indicator text or date or time pattern of the panel chosen in rgDisplay.
  void cmdDisplayClick(TObject* sender);
  // Shows the About box modally.
  void About1Click(TObject* sender);
  void Scroll1Click(TObject* sender);
  void Insert1Click(TObject* sender);
  void CapLock1Click(TObject* sender);
  void NumLock1Click(TObject* sender);
  // Names the help file "STATUS.HLP" and opens its contents.
  void Contents1Click(TObject* sender);

 private:
  TPanelOptions* PanelOptions(int role) const;
  void AlignPanel(TAlignment alignment);
  void EditWidth(TPanelOptions* options, std::string_view prompt);
};

// The main form, created first at start-up; null until then.
extern TForm1* Form1;

}  // namespace Lumo
