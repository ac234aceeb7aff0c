#pragma once

// The parts of the program's Qt widgetset that the backend's own tools reach beyond what
// a program calls: pictures of windows, and the probes of the tests. Not installed.

#include <lumo/qt/QtWidgetset.h>
#include "core/QtExceptionGuard.h"
#include "core/QtPeerRegistry.h"
#include "core/QtTimers.h"

namespace Lumo {

class TQtHelpViewer;

struct TQtWidgetsetParts {
  // The peers that exist, by control.
  TQtPeerRegistry& Peers;
  // The help viewer and its window.
  TQtHelpViewer& Help;
  TQtExceptionGuard& Guard;
  // The library's timers on Qt's loop.
  TQtTimers& Timers;
};

// The parts of widgetset, which must be the program's live one (EInvalidOperation
// otherwise).
TQtWidgetsetParts PartsOf(const TQtWidgetset& widgetset);

}  // namespace Lumo
