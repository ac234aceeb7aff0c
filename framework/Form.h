#pragma once

#include "Controls.h"

namespace Lumo {

// A top-level window and the root of a stored form. Width and Height are the outer
// size; the client area lies inside a 3-pixel sizing frame and a 19-pixel caption bar.
// A new form is hidden, 435 × 300 pixels, clBtnFace, with the "System" font.
class TForm : public TWinControl {
  LUMO_CLASS(TForm)

  explicit TForm(TComponent* owner);

  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  // Fills the client area with the form's colour.
  void Paint(TCanvas& canvas) override;
  // The client size; writing it sets the outer size around it.
  int GetClientWidth() const { return ClientWidth(); }
  void SetClientWidth(int value);
  int GetClientHeight() const { return ClientHeight(); }
  void SetClientHeight(int value);

  // Creates the window when needed and shows it.
  void Show();
  void Hide() { SetVisible(false); }

 protected:
  // Non-client sizes in pixels.
  virtual int FrameWidth() const { return 3; }
  virtual int CaptionHeight() const { return 19; }
};

}  // namespace Lumo
