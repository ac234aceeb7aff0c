// The stored-form reader on any text: it either reads a form or raises EReadError. A
// form it reads writes a text that reads again, and from there on reading and writing
// give back the same text.
//
// The first written text may differ from the second: a value equal to its property's
// declared default is not stored, even where the constructor sets another (a status
// bar's BorderWidth = 0 reads back as the bar's own 1). And only forms rooted in a form
// class are written back: another root, such as a status bar, is written with the parts
// it makes itself, which then read back twice.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <lumo/ClassRegistry.h>
#include <lumo/Exceptions.h>
#include <lumo/Form.h>
#include <lumo/FormReader.h>
#include <lumo/FormWriter.h>
#include <lumo/Status.h>
#include <lumo/headless/HeadlessWidgetset.h>
#ifdef LUMO_FUZZ_WITH_DEMO
#include "RegisterDemo.h"
#endif

namespace {

// The form text read and written again; aborts when the text, written by the writer,
// cannot be read.
std::string Rewrite(const std::string& text) {
  try {
    std::unique_ptr<Lumo::TComponent> root(Lumo::ReadComponent(text, "written", nullptr));
    return Lumo::WriteForm(*root);
  } catch (const Lumo::Exception& e) {
    std::fprintf(stderr, "A written form cannot be read: %s\n%s", e.Message().c_str(),
                 text.c_str());
    std::abort();
  }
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
  std::string written;
  try {
    std::unique_ptr<Lumo::TComponent> root(Lumo::ReadComponent(text, "fuzz", nullptr));
    if (!root->InheritsFrom(Lumo::TForm::StaticClass())) return 0;
    written = Lumo::WriteForm(*root);
  } catch (const Lumo::Exception&) {
    return 0;  // refused with a message, as it should be
  }
  const std::string second = Rewrite(written);
  if (Rewrite(second) == second) return 0;
  std::fprintf(stderr, "A written form reads back as another form:\n%s", second.c_str());
  std::abort();
}
