#pragma once

#include <lumo/Controls.h>

namespace Lumo {

// A native scroll area holding controls. Its window is told how far its controls reach
// (the largest right and bottom edge of the visible ones), and shows scroll bars
// wherever that exceeds its client area. 185 × 41 pixels when new.
class TScrollBox : public TWinControl {
  LUMO_CLASS(TScrollBox)

  explicit TScrollBox(TComponent* owner);

  TWindowKind WindowKind() const override { return TWindowKind::ScrollBox; }
  // The extent the controls reach, in client coordinates.
  TPoint ScrollRange() const;

 protected:
  void ControlsChanged() override;
  void HandleCreated() override;

 private:
  TPoint pushed_{-1, -1};  // the range last given to the window
};

}  // namespace Lumo
