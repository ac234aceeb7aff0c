#pragma once

#include <lumo/Panel.h>
#include <lumo/ShortString.h>

namespace Lumo {

// The options of one panel of a TLumoStatusBar. Apart from Display, every property
// forwards to the panel control that Panel refers to, so the control is the one holder
// of each value; writes go through the control's own setters.
class TPanelOptions : public TPersistent {
  LUMO_CLASS(TPanelOptions)

  // For an indicator: the text shown while its key is on (empty: the built-in text).
  // For the date and time panels: the pattern they are formatted with.
  ShortString Display;
  // The panel control configured; not owned. Set by the bar right after it makes the
  // control, and never changed.
  TPanel* Panel = nullptr;

  TAlignment GetAlignment() const { return Panel->GetAlignment(); }  // taCenter
  void SetAlignment(TAlignment value) { Panel->SetAlignment(value); }
  TPanelBevel GetBevelInner() const { return Panel->GetBevelInner(); }
  void SetBevelInner(TPanelBevel value) { Panel->SetBevelInner(value); }
  TPanelBevel GetBevelOuter() const { return Panel->GetBevelOuter(); }
  void SetBevelOuter(TPanelBevel value) { Panel->SetBevelOuter(value); }
  int GetBevelWidth() const { return Panel->GetBevelWidth(); }
  void SetBevelWidth(int value) { Panel->SetBevelWidth(value); }
  TBorderStyle GetBorderStyle() const { return Panel->GetBorderStyle(); }
  void SetBorderStyle(TBorderStyle value) { Panel->SetBorderStyle(value); }
  // A copy of the panel's caption.
  ShortString GetCaption() const { return Panel->GetCaption(); }
  void SetCaption(std::string_view value) { Panel->SetCaption(value); }
  bool GetCtl3D() const { return Panel->GetCtl3D(); }
  void SetCtl3D(bool value) { Panel->SetCtl3D(value); }
  TCursor GetCursor() const { return Panel->GetCursor(); }
  void SetCursor(TCursor value) { Panel->SetCursor(value); }
  TColor GetColor() const { return Panel->GetColor(); }
  void SetColor(TColor value) { Panel->SetColor(value); }
  // Whether a caption that does not fit is shortened with an ellipsis (at its end, or in
  // its middle when centred) and shown whole as the tool tip; false: clipped.
  bool GetElideCaption() const { return Panel->GetElideCaption(); }
  void SetElideCaption(bool value) { Panel->SetElideCaption(value); }
  const ShortString& GetDisplay() const { return Display; }
  void SetDisplay(std::string_view value) { Display = value; }
  // The panel's own font object, not a copy.
  TFont* GetFont() const { return Panel->GetFont(); }
  // Copies value's attributes into the panel's font.
  void SetFont(const TFont* value) { Panel->SetFont(value); }
  ShortString GetHint() const { return Panel->GetHint(); }
  void SetHint(std::string_view value) { Panel->SetHint(value); }
  bool GetShowHint() const { return Panel->GetShowHint(); }
  void SetShowHint(bool value) { Panel->SetShowHint(value); }
  bool GetVisible() const { return Panel->GetVisible(); }
  void SetVisible(bool value) { Panel->SetVisible(value); }
  // Width in pixels; the bar lays its panels out again after a write.
  int GetWidth() const { return Panel->GetWidth(); }
  void SetWidth(int value) { Panel->SetWidth(value); }
};

}  // namespace Lumo
