// The stored-form reader on any text: it either reads a form or raises EReadError. A
// form it reads reads the same from ParseForm's tree of the text, and is written as a
// text that reads again as the same form (the same components with the same values,
// FormSnapshot.h), that the checker (lumo-form check) finds no fault in, and that is
// written back unchanged.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <lumo/ClassRegistry.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/FormParser.h>
#include <lumo/FormReader.h>
#include <lumo/FormWriter.h>
#include <lumo/Status.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include "FormSnapshot.h"
#ifdef LUMO_FUZZ_WITH_DEMO
#include "RegisterDemo.h"
#endif

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail, const std::string& text) {
  std::fprintf(stderr, "%s%s\n--- the written form:\n%s", what, detail.c_str(), text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Lumo::THeadlessWidgetset* widgetset = [] {
    Lumo::RegisterLibraryClasses();
    Lumo::RegisterStatusBar();
#ifdef LUMO_FUZZ_WITH_DEMO
    Lumo::RegisterDemo();
#endif
    return new Lumo::THeadlessWidgetset;
  }();
  (void)widgetset;

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string written, before;
  try {
    std::unique_ptr<Lumo::TComponent> root(Lumo::ReadComponent(text, "fuzz", nullptr));
    written = Lumo::WriteForm(*root);
    before = LumoFuzz::Snapshot(*root);
  } catch (const Lumo::Exception&) {
    return 0;  // refused with a message, as it should be
  }
  try {
    std::unique_ptr<Lumo::TComponent> root(
        Lumo::ReadComponent(Lumo::ParseForm(text, "fuzz"), "fuzz", nullptr));
    if (LumoFuzz::Snapshot(*root) != before)
      Fail("The tree of a form reads as another form", "", written);
  } catch (const Lumo::Exception& e) {
    Fail("The tree of a form that reads cannot be read: ", e.Message(), written);
  }
  std::string after, rewritten;
  try {
    std::unique_ptr<Lumo::TComponent> root(Lumo::ReadComponent(written, "written", nullptr));
    after = LumoFuzz::Snapshot(*root);
    rewritten = Lumo::WriteForm(*root);
  } catch (const Lumo::Exception& e) {
    Fail("A written form cannot be read: ", e.Message(), written);
  }
  const std::vector<std::string> faults =
      Lumo::CheckForm(Lumo::ParseForm(written, "written"), "written");
  if (!faults.empty()) Fail("The checker refuses a written form: ", faults.front(), written);
  if (after != before) {
    // The first line that differs, under the component it belongs to, for the report.
    std::size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    auto lineAt = [](const std::string& s, std::size_t pos) {
      const std::size_t start = pos == 0 ? 0 : s.rfind('\n', pos - 1) + 1;
      return s.substr(start, s.find('\n', start) - start);
    };
    std::size_t head = before.rfind("\n", at);
    while (head != std::string::npos && head > 0 && before.compare(head + 1, 2, "  ") == 0)
      head = before.rfind('\n', head - 1);
    Fail("A written form reads back as another form: ",
         lineAt(before, head == std::string::npos ? 0 : head + 1) + ": read " + lineAt(before, at) +
             ", then " + lineAt(after, at),
         written);
  }
  if (rewritten != written) Fail("A written form is written back differently", "", written);
  return 0;
}
