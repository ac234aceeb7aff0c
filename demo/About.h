#pragma once

#include <lumo/Buttons.h>
#include <lumo/Form.h>
#include <lumo/Panel.h>
#include <lumo/StdCtrls.h>

namespace Lumo {

// The About box: product name, version, a line about the product and the author's
// address, with a logo and an OK button. Everything it shows and does comes from its
// stored form, TABOUTBOX; it has no code of its own.
class TAboutBox : public TForm {
  LUMO_CLASS(TAboutBox)

  explicit TAboutBox(TComponent* owner) : TForm(owner) {}

  // The published components, set by name when the form is read.
  TPanel* Panel1 = nullptr;
  TBitBtn* OKButton = nullptr;
  TLabel* ProductName = nullptr;
  TLabel* Version = nullptr;
  TLabel* Comments = nullptr;
  TLabel* Label1 = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;
};

// The About box, created at start-up after the main form and kept hidden between
// showings; null until then.
extern TAboutBox* AboutBox;

}  // namespace Lumo
