#pragma once

// Writes components as a stored form: one `object Name: TClass` block per component,
// nested as GetChildren gives them, with one line per stored property.

#include <string>
#include <string_view>

#include <lumo/FormParser.h>

namespace Lumo {

class TComponent;

// The stored form of root and the components under it, in canonical form. A property
// is stored when its Stored rule allows and: an ordinal with a declared default when
// the value differs from it, one without a default always; a string, a list or binary
// data when not empty; any of these also when it differs from what a new component of
// the class has, since reading starts from that (a new status bar's BorderWidth is 1,
// TPanel's default 0); a nested object as its own stored properties under dotted
// names; a component reference by name when set; an event when it is bound to a
// published method of root. Raises EInvalidOperation for an enumeration or set value
// that has no identifier, which no form could hold.
std::string WriteForm(const TComponent& root);

// The tree that WriteForm prints, without positions.
TFormNode FormTreeOf(const TComponent& root);

// The canonical text of a form tree: two spaces of indent per level, lists one string
// a line, binary data 32 bytes a line, every line ending in "\n".
std::string FormatForm(const TFormNode& root);

// A string as a form stores it: quoted runs with doubled quotes, and #NN for control
// characters ('It''s'#13#10'two lines').
std::string FormatFormString(std::string_view text);

}  // namespace Lumo
