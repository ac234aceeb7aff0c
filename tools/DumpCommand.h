#pragma once

#include <iosfwd>

#include <lumo/Component.h>
#include "ViewOptions.h"

namespace LumoForm {

// lumo-form dump: loads options.File on the headless widgetset (see OpenFormView) and
// writes one line per component to out. Returns 0, or 1 after writing the error to err.
int DumpForm(const TViewOptions& options, std::ostream& out, std::ostream& err);

// One line per component, owner before owned, in creation order, the fields separated
// by a tab: PATH CLASS LEFT TOP WIDTH HEIGHT VISIBLE CAPTION. PATH joins the names from
// the root with dots (an unnamed root adds none); an unnamed component is its owner's
// path and [index] among the owner's components. A component that is not a control shows '-' for
// the numbers and the visibility and '' for its caption.
void WriteDump(const Lumo::TComponent& root, std::ostream& out);

}  // namespace LumoForm
