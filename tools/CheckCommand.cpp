#include "CheckCommand.h"

#include <charconv>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>

#include <lumo/Exceptions.h>
#include <lumo/FormParser.h>
#include <lumo/FormReader.h>
#include <lumo/TypInfo.h>
#include <lumo/headless/HeadlessWidgetset.h>
#include "FormFile.h"

namespace LumoForm {

namespace {

using Lumo::TFormNode;
using Lumo::TFormPos;
using Lumo::TFormProperty;

// The place that an error message about the form at source names, read back from its
// "SOURCE:LINE:COLUMN: " prefix.
std::optional<TFormPos> ErrorPos(std::string_view message, std::string_view source) {
  if (message.substr(0, source.size()) != source) return std::nullopt;
  message.remove_prefix(source.size());
  TFormPos pos;
  for (int* field : {&pos.Line, &pos.Column}) {
    if (message.empty() || message.front() != ':') return std::nullopt;
    message.remove_prefix(1);
    auto [end, ec] = std::from_chars(message.data(), message.data() + message.size(), *field);
    if (ec != std::errc() || end == message.data()) return std::nullopt;
    message.remove_prefix(static_cast<std::size_t>(end - message.data()));
  }
  return pos;
}

bool PropertyAt(const TFormProperty& p, TFormPos pos) {
  if (p.Pos == pos || p.Value.Pos == pos) return true;
  for (const TFormPos& item : p.Value.ItemPos)
    if (item == pos) return true;
  return false;
}

// The reader stops at the first fault. To find the next one, check takes the property
// or the component block that the fault is in out of the parsed form and reads it again,
// until the form reads or the fault is one that no removal gets past.
class TFormChecker {
 public:
  TFormChecker(TFormNode form, const std::string& source, std::ostream& err)
      : form_(std::move(form)), source_(source), err_(err) {}

  // The number of errors written.
  int Run() {
    int errors = 0;
    for (;;) {
      try {
        std::unique_ptr<Lumo::TComponent> root(Lumo::ReadComponent(form_, source_, nullptr));
        return errors;
      } catch (const Lumo::Exception& e) {
        const std::string& message = e.Message();
        const std::optional<TFormPos> pos = ErrorPos(message, source_);
        const bool silent = pos && FollowsFromRemoval(*pos, message);
        if (!silent) {
          err_ << message << '\n';
          ++errors;
        }
        if (!pos || HeaderAt(form_, *pos) || !Remove(form_, *pos)) return errors;
      }
    }
  }

 private:
  // A reference to a component that an earlier error took out of the form: that error
  // already said what is wrong.
  bool FollowsFromRemoval(TFormPos pos, std::string_view message) const {
    const std::string_view prefix = ": unknown component '";
    const std::size_t at = message.find(prefix);
    if (at == std::string_view::npos) return false;
    const TFormProperty* p = FindProperty(form_, pos);
    return p != nullptr && removedNames_.count(Upper(p->Value.Text)) != 0;
  }

  static const TFormProperty* FindProperty(const TFormNode& node, TFormPos pos) {
    for (const TFormProperty& p : node.Properties)
      if (PropertyAt(p, pos)) return &p;
    for (const TFormNode& child : node.Children)
      if (const TFormProperty* p = FindProperty(child, pos)) return p;
    return nullptr;
  }

  static bool HeaderAt(const TFormNode& node, TFormPos pos) {
    return pos == node.Pos || pos == node.NamePos || pos == node.ClassPos;
  }

  // Takes out of node the property or the child block that holds pos; false when there
  // is none. The root's own header is never taken out: nothing could be read without it.
  bool Remove(TFormNode& node, TFormPos pos) {
    for (auto it = node.Properties.begin(); it != node.Properties.end(); ++it) {
      if (PropertyAt(*it, pos)) {
        node.Properties.erase(it);
        return true;
      }
    }
    for (auto it = node.Children.begin(); it != node.Children.end(); ++it) {
      if (HeaderAt(*it, pos)) {
        NoteRemoved(*it);
        node.Children.erase(it);
        return true;
      }
      if (Remove(*it, pos)) return true;
    }
    return false;
  }

  void NoteRemoved(const TFormNode& node) {
    if (!node.Name.empty()) removedNames_.insert(Upper(node.Name));
    for (const TFormNode& child : node.Children) NoteRemoved(child);
  }

  static std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
  }

  TFormNode form_;
  const std::string& source_;
  std::ostream& err_;
  std::set<std::string> removedNames_;
};

bool CheckForm(const std::string& path, std::ostream& err) {
  std::optional<std::string> text = ReadFormFile(path, err);
  if (!text) return false;
  TFormNode form;
  try {
    form = Lumo::ParseForm(*text, path);
  } catch (const Lumo::Exception& e) {
    err << e.Message() << '\n';
    return false;
  }
  return TFormChecker(std::move(form), path, err).Run() == 0;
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
