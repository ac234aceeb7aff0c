#pragma once

#include <string>
#include <vector>

#include <lumo/Controls.h>
#include <lumo/ModalResult.h>

namespace Lumo {

// A native push button. Enter anywhere in its form presses the default button, Escape
// the cancel button. 75 × 25 pixels when new.
class TButton : public TWinControl {
  LUMO_CLASS(TButton)

  explicit TButton(TComponent* owner);

  TWindowKind WindowKind() const override { return TWindowKind::Button; }
  bool TabStop() const override { return true; }

  bool GetDefault() const { return default_; }  // False
  void SetDefault(bool value);
  bool GetCancel() const { return cancel_; }  // False
  void SetCancel(bool value) { cancel_ = value; }
  TModalResult GetModalResult() const { return modalResult_; }  // mrNone
  void SetModalResult(TModalResult value) { modalResult_ = value; }

  // Runs OnClick, then, when ModalResult is not mrNone, sets it as the form's.
  void Click() override;

 protected:
  void HandleCreated() override;
  void FontChanged() override;
  // Enter on the focused button presses it.
  bool KeyDown(TWinControl& source, int key, TShiftState shift) override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

// Text painted by the library on its parent, in its own font or its parent's. With
// AutoSize the label takes the size of its text (one line, or with WordWrap the lines
// its width gives); with WordWrap the text breaks at blanks to fit the width. Text
// that does not fit the box is cut off. 65 × 17 pixels when new.
class TLabel : public TGraphicControl {
  LUMO_CLASS(TLabel)

  explicit TLabel(TComponent* owner);

  bool GetAutoSize() const { return autoSize_; }  // True
  void SetAutoSize(bool value);
  bool GetWordWrap() const { return wordWrap_; }  // False
  void SetWordWrap(bool value);
  TAlignment GetAlignment() const { return alignment_; }  // taLeftJustify
  void SetAlignment(TAlignment value);

  // The lines the caption is painted in: broken at line breaks and, with WordWrap, at
  // blanks so that each fits the label's width (a word wider than it stands alone).
  std::vector<std::string> Lines() const;
  void Paint(TCanvas& canvas) override;
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Text; }

 protected:
  // A label sizes itself once it stands in a window, where text is measured as it will
  // be drawn, and again on each change of caption, font or wrapping; a form read and
  // written back without a window keeps its stored sizes.
  void ParentWindowCreated() override { AdjustBounds(); }
  void TextChanged() override;
  void FontChanged() override;

 private:
  void AdjustBounds();

  bool autoSize_ = true;
  bool wordWrap_ = false;
  TAlignment alignment_ = taLeftJustify;
};

}  // namespace Lumo
