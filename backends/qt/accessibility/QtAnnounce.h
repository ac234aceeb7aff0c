#pragma once

class QWidget;

namespace Lumo {

class TControl;

// Announces that the name of the control that widget shows changed. Costs nothing while
// no assistive technology listens, as on every tick of the bar's timers.
void AnnounceNameChanged(QWidget* widget);
// The same for child, a graphic control painted on area.
void AnnounceChildNameChanged(QWidget* area, const TControl& child);

}  // namespace Lumo
