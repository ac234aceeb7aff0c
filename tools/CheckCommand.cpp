#include "CheckCommand.h"

#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <lumo/Exceptions.h>
#include <lumo/FormParser.h>
#include <lumo/FormReader.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include "FormFile.h"

namespace LumoForm {

namespace {

bool CheckForm(const std::string& path, std::ostream& err) {
  std::optional<std::string> text = ReadFormFile(path, err);
  if (!text) return false;
  Lumo::TFormNode form;
  std::vector<std::string> errors;
  try {
    form = Lumo::ParseForm(*text, path);
    // Every fault in one reading: the reader leaves out what is in error and goes on.
    errors = Lumo::CheckForm(form, path);
  } catch (const Lumo::Exception& e) {
    err << e.Message() << '\n';
    return false;
  } catch (const std::bad_alloc&) {
    err << OutOfMemoryError(path, text->size()) << '\n';
    return false;
  }
  for (const std::string& message : errors) err << message << '\n';
  return errors.empty();
}

}  // namespace

int CheckForms(const std::vector<std::string>& paths, std::ostream& err) {
  // Components ask for timers while they are made; the headless widgetset grants them.
  Lumo::THeadlessWidgetset widgetset;
  bool failed = false;
  for (const std::string& path : paths)
    if (!CheckForm(path, err)) failed = true;
  return failed ? 1 : 0;
}

}  // namespace LumoForm
