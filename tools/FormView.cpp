/*
 * Prepares a stored form for inspection on a virtual clock: time and keys are set first, so that
 * components see them while loading, then the root is loaded, sized, laid out and run. A root that
 * is not a window control skips the sizing but still gets its run time.
 */
#include "FormView.h"

#include <ostream>

#include <lumo/Controls.h>
#include <lumo/Exceptions.h>
#include "FormFile.h"

namespace LumoForm {

std::unique_ptr<Lumo::TComponent> OpenFormView(Lumo::THeadlessWidgetset& clock,
                                               const TViewOptions& options, std::ostream& err) {
  clock.SetNow(options.Time ? *options.Time : LocalNow());
  for (const TKeyOption& key : options.Keys) clock.SetKeyState(key.VirtualKey, true, key.Down);

  std::unique_ptr<Lumo::TComponent> root = LoadForm(options.File, err);
  if (root == nullptr) return nullptr;
  try {
    // The frame is outer size minus client size: a control 320 wide with a client width of 312
    // becomes 408 for --width 400.
    if (auto* control = dynamic_cast<Lumo::TWinControl*>(root.get())) {
      // The client size asked for, with the frame around it that the control keeps.
      const int width = options.Width
                            ? *options.Width + control->GetWidth() - control->ClientWidth()
                            : control->GetWidth();
      const int height = options.Height
                             ? *options.Height + control->GetHeight() - control->ClientHeight()
                             : control->GetHeight();
      control->SetBounds(control->GetLeft(), control->GetTop(), width, height);
      control->HandleNeeded();
      control->Realign();
    }
    // Stays inside the try, so that an exception raised by a timer's tick is reported like a
    // layout error.
    clock.Advance(options.RunMs);
  } catch (const Lumo::Exception& e) {
    err << options.File << ": " << e.Message() << '\n';
    return nullptr;
  }
  return root;
}

}  // namespace LumoForm
