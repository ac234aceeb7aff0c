#pragma once

#include <memory>
#include <string>

#include <lumo/Controls.h>

namespace Lumo {

// A panel: a windowed control with an optional single border, an outer and an inner
// bevel and a caption. Defaults: raised outer bevel, no inner bevel, bevel width 1,
// border width 0, no border, clBtnFace, caption centred, 185 × 41 pixels. In place of
// its border and bevels it can wear the windowing system's frame of a status bar's item
// (StyledFrame).
class TCustomPanel : public TWinControl {
  LUMO_CLASS(TCustomPanel)

  explicit TCustomPanel(TComponent* owner);

  TAlignment GetAlignment() const { return alignment_; }  // taCenter
  void SetAlignment(TAlignment value);
  TPanelBevel GetBevelInner() const { return bevelInner_; }  // bvNone
  void SetBevelInner(TPanelBevel value);
  TPanelBevel GetBevelOuter() const { return bevelOuter_; }  // bvRaised
  void SetBevelOuter(TPanelBevel value);
  // Width of each bevel in pixels, 1..32767 (ERangeError outside); 1. A write of it, of
  // a bevel, of BorderWidth or of BorderStyle, also of the value it holds, turns
  // StyledFrame off: the frame is then the one written.
  int GetBevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int value);
  // Pixels of the panel's colour between the bevels, 0..65535 (ERangeError outside); 0.
  int GetBorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  // bsSingle draws a one-pixel frame around the panel; changing it rebuilds the window.
  TBorderStyle GetBorderStyle() const { return borderStyle_; }  // bsNone
  void SetBorderStyle(TBorderStyle value);
  // Whether a caption wider than the panel is shortened with an ellipsis: at its end when
  // the caption is left- or right-justified, in its middle when centred. While it is
  // shortened, the whole caption is the panel's tool tip, unless the panel has a hint of
  // its own. False: the caption is clipped at the panel's edges.
  bool GetElideCaption() const { return elideCaption_; }
  void SetElideCaption(bool value);
  // Whether the last paint shortened the caption.
  bool CaptionElided() const { return elidedCaption_ != nullptr; }
  // Whether the panel is framed as the windowing system frames an item of a status bar
  // (TCanvas::StatusItemFrame), its caption two pixels in from the sides and one from the
  // top and the bottom, in place of its border, bevels and border width, which keep their
  // values; false. Not stored: a host that wants its system's look turns it on for the
  // panels whose frame nobody set, and writing the frame turns it off.
  bool GetStyledFrame() const { return styledFrame_; }
  void SetStyledFrame(bool value);
  // The pixels the frame takes at the left and at the right: the border, the bevels and
  // the border width, or the styled frame's two.
  int FrameWidth() const;
  // What a screen reader calls the panel while its caption is empty (an indicator that is
  // off); empty. Not stored.
  const std::string& GetAccessibleName() const { return accessibleName_; }
  void SetAccessibleName(std::string_view value);

  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  // Border, outer bevel, border width, inner bevel, face, then the caption.
  void Paint(TCanvas& canvas) override;
  // A panel that holds controls groups them; one that shows only its caption is text.
  TAccessibleRole AccessibleRole() const override;
  // The caption, else AccessibleName.
  std::string SpokenName() const override;

 protected:
  // Aligned children go inside the border width and the bevels.
  void AdjustClientRect(TRect& rect) const override;
  // The hint, or while the caption is shortened and there is no hint, the caption.
  void HintChanged() override;

 private:
  void LookChanged();
  // The program wrote the frame: the styled one goes.
  void FrameWritten();

  TAlignment alignment_ = taCenter;
  TPanelBevel bevelInner_ = bvNone;
  TPanelBevel bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  TBorderStyle borderStyle_ = bsNone;
  bool elideCaption_ = false;
  bool styledFrame_ = false;
  // The whole caption while the last paint shortened it, else null: most panels never do.
  std::unique_ptr<std::string> elidedCaption_;
  std::string accessibleName_;
};

// The panel with its properties published.
class TPanel : public TCustomPanel {
  LUMO_CLASS(TPanel)

  explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

}  // namespace Lumo
