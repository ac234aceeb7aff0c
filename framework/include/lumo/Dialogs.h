#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <lumo/Component.h>
#include <lumo/Graphics.h>
#include <lumo/Sets.h>

namespace Lumo {

// The colour dialog's options, a set of them, and its type information.
enum TColorDialogOption : std::uint8_t { cdFullOpen, cdPreventFullOpen, cdShowHelp };
using TColorDialogOptions = TSet<TColorDialogOption>;
extern const TOrdType ColorDialogOptionType;

// The system's colour dialog. Execute opens it on Color and, only when the user
// confirms, writes the chosen colour back to Color; so it opens next time on the last
// confirmed colour.
class TColorDialog : public TComponent {
  LUMO_CLASS(TColorDialog)

  explicit TColorDialog(TComponent* owner) : TComponent(owner) {}

  // Runs the dialog modally (timers keep ticking); true when the user confirmed.
  bool Execute();
  // The colour the dialog opens on, and the one confirmed last.
  TColor GetColor() const { return color_; }  // clBlack
  void SetColor(TColor value) { color_ = value; }
  // cdPreventFullOpen: no custom colours can be defined. []
  TColorDialogOptions GetOptions() const { return options_; }
  void SetOptions(TColorDialogOptions value) { options_ = value; }

 private:
  TColor color_ = clBlack;
  TColorDialogOptions options_;
};

// The font dialog's options, of which fdEffects, offering colour, underline and
// strike-out, is the one the dialog follows.
enum TFontDialogOption : std::uint8_t {
  fdAnsiOnly,
  fdTrueTypeOnly,
  fdEffects,
  fdFixedPitchOnly,
  fdForceFontExist,
  fdNoFaceSel,
  fdNoOEMFonts,
  fdNoSimulations,
  fdNoSizeSel,
  fdNoStyleSel,
  fdNoVectorFonts,
  fdShowHelp,
  fdWysiwyg,
  fdLimitSize
};
// A set of them, and its type information.
using TFontDialogOptions = TSet<TFontDialogOption>;
extern const TOrdType FontDialogOptionType;

// The system's font dialog. Execute opens it on Font and, only when the user confirms,
// copies the chosen font into Font.
class TFontDialog : public TComponent {
  LUMO_CLASS(TFontDialog)

  explicit TFontDialog(TComponent* owner);

  bool Execute();
  TFont* GetFont() const { return font_.get(); }
  void SetFont(const TFont* value);
  // Size limits in points offered by the dialog; 0 for none. Always stored.
  int GetMinFontSize() const { return minFontSize_; }  // 0
  void SetMinFontSize(int value) { minFontSize_ = value; }
  int GetMaxFontSize() const { return maxFontSize_; }  // 0
  void SetMaxFontSize(int value) { maxFontSize_ = value; }
  // fdEffects offers colour, underline and strike-out. [fdEffects]
  TFontDialogOptions GetOptions() const { return options_; }
  void SetOptions(TFontDialogOptions value) { options_ = value; }

 private:
  std::unique_ptr<TFont> font_;
  int minFontSize_ = 0;
  int maxFontSize_ = 0;
  TFontDialogOptions options_{fdEffects};
};

// A modal box titled caption, with prompt above a one-line edit holding value (all of
// it selected, at most 255 characters) and OK and Cancel. Returns true and writes the
// edited text to value only on OK; otherwise value is left as it was.
bool InputQuery(std::string_view caption, std::string_view prompt, std::string& value);

}  // namespace Lumo
