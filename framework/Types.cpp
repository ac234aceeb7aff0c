/*
 * Describes the library's enumerations as ordinal types, pairing each range with a table of
 * identifiers that FindIdent and FindValue search.
 */
#include <lumo/Types.h>

namespace Lumo {

namespace {
constexpr TIdent kAlign[] = {{"alNone", alNone}, {"alTop", alTop},     {"alBottom", alBottom},
                             {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}};
constexpr TIdent kAlignment[] = {
    {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
constexpr TIdent kPanelBevel[] = {
    {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}};
constexpr TIdent kBorderStyle[] = {{"bsNone", bsNone}, {"bsSingle", bsSingle}};
}  // namespace

// The limits name the first and last enumerators, so a value added beyond them needs a new limit
// as well as a table entry.
const TOrdType AlignType{"TAlign", alNone, alClient, kAlign};
const TOrdType AlignmentType{"TAlignment", taLeftJustify, taCenter, kAlignment};
const TOrdType PanelBevelType{"TPanelBevel", bvNone, bvRaised, kPanelBevel};
const TOrdType BorderStyleType{"TBorderStyle", bsNone, bsSingle, kBorderStyle};
// A plain number without identifiers; 0 is out of range.
const TOrdType BevelWidthType{"TBevelWidth", 1, 32767};

}  // namespace Lumo
