#pragma once

// Reads a stored form into components in one pass over the text: creates each component
// through the class registry as its block begins, and applies the stored values in
// stored order through the properties' own setters as their lines are read.

#include <string>
#include <string_view>
#include <vector>

#include <lumo/FormParser.h>

namespace Lumo {

class TComponent;

// Reads a form into an existing root, whose class the form's header must name; the
// header's component name becomes root's Name. Every component of the form is created
// with root as its owner, given its enclosing component through SetParentComponent and
// stored in root's published field of its name. Events bind to root's published
// methods; component references are resolved once every component exists. Loaded is
// then called on root and on each new component in creation order.
//
// Raises EReadError "NAME:LINE:COLUMN: message" (NAME is sourceName) for the first fault
// of the text that reading meets, in the order of the text (references and fields left
// unfilled are checked at its end), including an exception raised by a setter. The
// components created so far are then destroyed, newest first, and root's fields that
// were set are cleared; the values already applied to root stay.
void ReadForm(TComponent& root, std::string_view text, std::string_view sourceName);
void ReadForm(TComponent& root, const TFormNode& form, std::string_view sourceName);

// Reads a form whose root is created through the registry with the given owner, and
// returns it. On an error the root is destroyed as well.
TComponent* ReadComponent(std::string_view text, std::string_view sourceName, TComponent* owner);
TComponent* ReadComponent(const TFormNode& form, std::string_view sourceName, TComponent* owner);

// Reads the form as ReadComponent does, to find every fault in one pass: a property in
// error is left out, a block in error is left out with everything inside it, and reading
// goes on; a reference to a component that was left out says nothing more. Gives the
// messages ("NAME:LINE:COLUMN: message") in the order found, none when the form reads;
// destroys what it made.
std::vector<std::string> CheckForm(const TFormNode& form, std::string_view sourceName);

}  // namespace Lumo
