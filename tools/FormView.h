#pragma once

// A stored form brought to life as dump and render show it: loaded on a virtual clock
// and keyboard, given its window at its client size, laid out, and run for a while.

#include <iosfwd>
#include <memory>

#include <lumo/Component.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include "ViewOptions.h"

namespace LumoForm {

// Sets clock's date and time and key states from options, reads options.File on the
// widgetset installed now, sizes the root's window to options' client size (the stored
// one by default), creates and lays it out, and advances clock by options.RunMs so that
// timers tick. Returns the root, or null after writing the error to err.
std::unique_ptr<Lumo::TComponent> OpenFormView(Lumo::THeadlessWidgetset& clock,
                                               const TViewOptions& options, std::ostream& err);

}  // namespace LumoForm
