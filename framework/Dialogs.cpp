/*
 * Shows the colour, font and text prompts through the widgetset, and describes the two dialog
 * components with static property tables. Each prompt edits a local copy, which is written back
 * only when the widgetset call returns true, so a false result leaves the stored or caller's value
 * as it was.
 */
#include <lumo/Dialogs.h>

#include <lumo/Form.h>
#include <lumo/Widgetset.h>

namespace Lumo {

namespace {
constexpr TIdent kColorOptions[] = {{"cdFullOpen", cdFullOpen},
                                    {"cdPreventFullOpen", cdPreventFullOpen},
                                    {"cdShowHelp", cdShowHelp}};
constexpr TIdent kFontOptions[] = {{"fdAnsiOnly", fdAnsiOnly},
                                   {"fdTrueTypeOnly", fdTrueTypeOnly},
                                   {"fdEffects", fdEffects},
                                   {"fdFixedPitchOnly", fdFixedPitchOnly},
                                   {"fdForceFontExist", fdForceFontExist},
                                   {"fdNoFaceSel", fdNoFaceSel},
                                   {"fdNoOEMFonts", fdNoOEMFonts},
                                   {"fdNoSimulations", fdNoSimulations},
                                   {"fdNoSizeSel", fdNoSizeSel},
                                   {"fdNoStyleSel", fdNoStyleSel},
                                   {"fdNoVectorFonts", fdNoVectorFonts},
                                   {"fdShowHelp", fdShowHelp},
                                   {"fdWysiwyg", fdWysiwyg},
                                   {"fdLimitSize", fdLimitSize}};
}  // namespace

// The bounds are the first and last entries of kColorOptions, so an option added past either end
// changes both the table and a bound.
const TOrdType ColorDialogOptionType{"TColorDialogOption", cdFullOpen, cdShowHelp, kColorOptions};
const TOrdType FontDialogOptionType{"TFontDialogOption", fdAnsiOnly, fdLimitSize, kFontOptions};

const TClassInfo& TColorDialog::StaticClass() {
  using D = TColorDialog;
  static const TPropInfo props[] = {
      Prop::Ord<&D::GetColor, &D::SetColor>("Color", TTypeKind::Color, &ColorType,
                                            {.Default = clBlack}),
      Prop::Set<&D::GetOptions, &D::SetOptions>("Options", ColorDialogOptionType, {.Default = 0}),
  };
  static const TClassInfo info{
      "TColorDialog", &TComponent::StaticClass(), props, {}, {}, &CreateInstance<TColorDialog>};
  return info;
}

bool TColorDialog::Execute() {
  TColor color = color_;
  if (!Widgetset().ExecuteColorDialog(DialogOwner(), color, options_.Contains(cdPreventFullOpen)))
    return false;
  color_ = color;
  return true;
}

const TClassInfo& TFontDialog::StaticClass() {
  using D = TFontDialog;
  // The default of Options is the set holding fdEffects alone, given as bits; the two size limits
  // declare no default.
  static const TPropInfo props[] = {
      Prop::Object<&D::GetFont, &D::SetFont>("Font", TFont::StaticClass()),
      Prop::Int<&D::GetMinFontSize, &D::SetMinFontSize>("MinFontSize", LongIntType),
      Prop::Int<&D::GetMaxFontSize, &D::SetMaxFontSize>("MaxFontSize", LongIntType),
      Prop::Set<&D::GetOptions, &D::SetOptions>("Options", FontDialogOptionType,
                                                {.Default = TFontDialogOptions{fdEffects}.Bits()}),
  };
  static const TClassInfo info{
      "TFontDialog", &TComponent::StaticClass(), props, {}, {}, &CreateInstance<TFontDialog>};
  return info;
}

// The font is created here and owned for the dialog's lifetime, which lets SetFont and Execute
// dereference font_ without a check.
TFontDialog::TFontDialog(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {}

void TFontDialog::SetFont(const TFont* value) {
  // Copies into the owned font, so the caller keeps its own object; null leaves the current font
  // in place.
  if (value != nullptr) font_->Assign(*value);
}

bool TFontDialog::Execute() {
  TFont font(*font_);
  if (!Widgetset().ExecuteFontDialog(DialogOwner(), font, minFontSize_, maxFontSize_,
                                     options_.Contains(fdEffects)))
    return false;
  // Assigning into the existing object keeps pointers to font_ valid.
  font_->Assign(font);
  return true;
}

bool InputQuery(std::string_view caption, std::string_view prompt, std::string& value) {
  // Cut on the way in and again on the way out, since the edited text may be longer. A 300-byte
  // value is offered as at most 255 bytes; accepting stores at most 255, while a false result
  // keeps all 300.
  std::string text = CutToShort(value);
  if (!Widgetset().InputQuery(DialogOwner(), caption, prompt, text)) return false;
  value = CutToShort(std::move(text));
  return true;
}

}  // namespace Lumo
