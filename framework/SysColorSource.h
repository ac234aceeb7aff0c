#pragma once

namespace Lumo {

struct TRGB;

// Where ColorToRGB finds the RGB value of system colour −index (index 1..21): a function
// that SetWidgetset registers to ask the widgetset in force, null while there is none.
// The graphics unit cannot ask the widgetset itself, since the widgetset interface
// speaks in its colours and fonts and so stands above it.
using TSysColorSource = TRGB (*)(int index);
TSysColorSource SysColorSource();
void SetSysColorSource(TSysColorSource source);

}  // namespace Lumo
