#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <lumo/Graphics.h>
#include <lumo/Panel.h>
#include <lumo/ShortString.h>

namespace Lumo {

// Writes moment by format, in a date-time format language of its own: how a face lets a
// clock panel speak its toolkit's language (the Qt face's writes Qt's date-time formats).
// moment is the whole date and time of the clock's tick, in local time.
using TClockFormatter = std::string (*)(std::string_view format, TDateTime moment);

// The options of one panel of a TLumoStatusBar. Apart from Display, every property
// forwards to the panel control that Panel refers to, so the control is the one holder
// of each value; writes go through the control's own setters. AutoWidth, Format and
// Formatter, which no form stores, are the options' own.
class TPanelOptions : public TPersistent {
  LUMO_CLASS(TPanelOptions)

  // For an indicator: the text shown while its key is on (empty: the built-in text).
  // For the date and time panels: the pattern they are formatted with, in the library's
  // pattern language (FormatDateTime), unless Format takes its place.
  ShortString Display;
  // The panel control configured; not owned. Set by the bar right after it makes the
  // control, and never changed.
  TPanel* Panel = nullptr;
  // For an indicator: the text it shows while its key is on and Display is empty, set by
  // the bar as it makes the options. Empty for the other panels.
  std::string_view BuiltInText;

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
  void SetDisplay(std::string_view value);
  // The panel's own font object, not a copy.
  TFont* GetFont() const { return Panel->GetFont(); }
  // Copies value's attributes into the panel's font.
  void SetFont(const TFont* value);
  ShortString GetHint() const { return Panel->GetHint(); }
  void SetHint(std::string_view value) { Panel->SetHint(value); }
  bool GetShowHint() const { return Panel->GetShowHint(); }
  void SetShowHint(bool value) { Panel->SetShowHint(value); }
  bool GetVisible() const { return Panel->GetVisible(); }
  void SetVisible(bool value) { Panel->SetVisible(value); }
  // Width in pixels; the bar lays its panels out again after a write. A write turns
  // AutoWidth off: the width stays as written.
  int GetWidth() const { return Panel->GetWidth(); }
  void SetWidth(int value);

  // For the date and time panels: a format in the language of Formatter, which the panel
  // is formatted with in place of Display while both are set. A pattern written after it
  // (through SetDisplay, or a new one in Display) empties it, so that of the two the one
  // written last shows. Neither is stored in forms: a face sets them. Empty, and none.
  const std::string& GetFormat() const;
  void SetFormat(std::string_view value);
  TClockFormatter GetFormatter() const { return formatter_; }
  void SetFormatter(TClockFormatter value);
  // The text a clock panel shows at moment: Format written by Formatter at the whole
  // moment when both are set, else Display as a pattern of shown, the part of the moment
  // the panel shows (the time of day for the time panel, the date for the date panel).
  std::string ClockText(TDateTime moment, TDateTime shown) const;

  // Whether the width follows the text the panel shows, in the panel's font, with room for
  // its frame (TCustomPanel::FrameWidth): for an indicator, the text it shows while its
  // key is on (Display, or BuiltInText while that is empty); for the date and time
  // panels, the widest text ClockText writes (on the 28th of each month, before and after
  // noon). False as the bar makes them. Turning it on fits the width at once, and so do
  // SetDisplay, SetFormat, SetFormatter and SetFont while it is on; a text written to
  // Display, or a font or frame changed in place, is fitted by the bar's next clock tick
  // (FitWidth).
  bool GetAutoWidth() const { return autoWidth_; }
  void SetAutoWidth(bool value);
  // Fits the width while AutoWidth is on, unless it was fitted to the same text, pattern,
  // format, font and frame last time.
  void FitWidth();

 private:
  bool autoWidth_ = false;
  std::string format_;
  ShortString formatOver_;  // the Display that format_ was written over
  TClockFormatter formatter_ = nullptr;
  // What the width was last fitted to; made at the first fit, since most panels never
  // fit their width and every bar has seven.
  struct TFitted {
    ShortString Display;
    std::string Format;
    TClockFormatter Formatter;
    TFont Font;
    int Frame;
  };
  std::unique_ptr<TFitted> fitted_;
};

}  // namespace Lumo
