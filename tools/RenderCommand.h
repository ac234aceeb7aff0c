#pragma once

#include <iosfwd>

#include "ViewOptions.h"

namespace LumoForm {

// lumo-form render: opens the form as dump does, shows it through the Qt widgetset on
// the offscreen platform (unless QT_QPA_PLATFORM names another) and writes a picture of
// its window to options.Output as a PNG file. Returns 0, or 1 after writing the error
// to err. Built only with the Qt widgetset.
int RenderForm(const TViewOptions& options, std::ostream& err);

}  // namespace LumoForm
