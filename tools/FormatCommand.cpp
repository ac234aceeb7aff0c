/*
 * Formats a form by loading it and writing it back, then prints the result or compares it with the
 * text first read.
 */
#include "FormatCommand.h"

#include <memory>
#include <optional>
#include <ostream>

#include <lumo/Exceptions.h>
#include <lumo/FormWriter.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include "FormFile.h"

namespace LumoForm {

int FormatFormFile(const std::string& path, bool check, std::ostream& out, std::ostream& err) {
  // Declared before root, so that it is there for the loading and outlives the components.
  Lumo::THeadlessWidgetset widgetset;
  std::optional<std::string> text = ReadFormFile(path, err);
  if (!text) return 1;
  std::unique_ptr<Lumo::TComponent> root = LoadForm(path, *text, err);
  if (root == nullptr) return 1;
  std::string canonical;
  try {
    canonical = Lumo::WriteForm(*root);
  } catch (const Lumo::Exception& e) {
    err << path << ": " << e.Message() << '\n';
    return 1;
  }
  // An exact comparison: a difference in blanks alone also gives 1.
  if (check) return canonical == *text ? 0 : 1;
  out << canonical;
  return 0;
}

}  // namespace LumoForm
