/*
 * Loads a form without a screen and prints its component tree as tab-separated lines. DumpForm
 * supplies the widgetset and the loaded root, and WriteDump starts the recursion over the owned
 * components.
 */
#include "DumpCommand.h"

#include <ostream>
#include <string>

#include <lumo/Controls.h>
#include <lumo/FormWriter.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include "FormView.h"

namespace LumoForm {

namespace {

// Writes the component itself, then recurses depth first, so an owner's line precedes its whole
// subtree.
void WriteComponent(const Lumo::TComponent& component, const std::string& path, std::ostream& out) {
  out << path << '\t' << component.ClassName() << '\t';
  if (const auto* control = dynamic_cast<const Lumo::TControl*>(&component)) {
    out << control->GetLeft() << '\t' << control->GetTop() << '\t' << control->GetWidth() << '\t'
        << control->GetHeight() << '\t' << (control->GetVisible() ? 1 : 0) << '\t'
        << Lumo::FormatFormString(control->GetCaption());
  } else {
    out << "-\t-\t-\t-\t-\t''";
  }
  out << '\n';
  for (int i = 0; i < component.ComponentCount(); ++i) {
    const Lumo::TComponent& owned = *component.Components(i);
    std::string ownedPath = path;
    // Under the path Main, an unnamed component at index 2 becomes Main[2], and Ok owned by that
    // one Main[2].Ok.
    if (owned.Name().empty()) {
      ownedPath += '[' + std::to_string(i) + ']';
    } else {
      if (!ownedPath.empty()) ownedPath += '.';
      ownedPath += owned.Name().view();
    }
    WriteComponent(owned, ownedPath, out);
  }
}

}  // namespace

void WriteDump(const Lumo::TComponent& root, std::ostream& out) {
  WriteComponent(root, root.Name().str(), out);
}

int DumpForm(const TViewOptions& options, std::ostream& out, std::ostream& err) {
  // Declared before root so that it outlives the components.
  Lumo::THeadlessWidgetset widgetset;
  std::unique_ptr<Lumo::TComponent> root = OpenFormView(widgetset, options, err);
  if (root == nullptr) return 1;
  WriteDump(*root, out);
  return 0;
}

}  // namespace LumoForm
