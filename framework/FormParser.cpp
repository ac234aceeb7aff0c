#include <lumo/FormParser.h>

#include <vector>

#include <lumo/Exceptions.h>
#include "FormScanner.h"

namespace Lumo {

std::string FormErrorText(std::string_view sourceName, TFormPos pos, std::string_view message) {
  std::string text(sourceName);
  text += ':';
  text += std::to_string(pos.Line);
  text += ':';
  text += std::to_string(pos.Column);
  text += ": ";
  text += message;
  return text;
}

void RaiseFormError(std::string_view sourceName, TFormPos pos, std::string_view message) {
  throw EReadError(FormErrorText(sourceName, pos, message));
}

// The tree of the scanner's lines: each block's properties, then the blocks inside it.
TFormNode ParseForm(std::string_view text, std::string_view sourceName) {
  TFormScanner lines(text, sourceName);
  TFormNode root;
  std::vector<TFormNode*> open;  // the blocks not yet ended, innermost last
  do {
    const TFormLine& line = lines.Next();
    switch (line.Kind) {
      case TFormLineKind::Object: {
        TFormNode& node = open.empty() ? root : open.back()->Children.emplace_back();
        node.Name = line.Name;
        node.ClassName = line.ClassName;
        node.Pos = line.Pos;
        node.NamePos = line.NamePos;
        node.ClassPos = line.ClassPos;
        open.push_back(&node);
        break;
      }
      case TFormLineKind::Property:
        open.back()->Properties.push_back({std::string(line.Name), line.Pos, *line.Value});
        break;
      case TFormLineKind::End:
        open.pop_back();
        break;
    }
  } while (!open.empty());
  return root;
}

}  // namespace Lumo
