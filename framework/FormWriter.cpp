#include <lumo/FormWriter.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <lumo/Component.h>
#include <lumo/Exceptions.h>
#include <lumo/TypInfo.h>

namespace Lumo {

namespace {

// Bytes of binary data on one line of the text.
constexpr std::size_t kBytesPerLine = 32;

TFormValue IdentValue(std::string_view name) {
  TFormValue v;
  v.Kind = TFormValueKind::Identifier;
  v.Text = name;
  return v;
}

TFormValue IntValue(std::int64_t n) {
  TFormValue v;
  v.Kind = TFormValueKind::Integer;
  v.Integer = n;
  return v;
}

// The identifier of an enumeration or set member; a value without one cannot be
// stored, and writing a number the reader refuses would lose it.
std::string_view MemberIdent(const TPropInfo& p, const TOrdType& type, std::int64_t value) {
  const TIdent* ident = type.FindValue(value);
  if (ident == nullptr)
    throw EInvalidOperation("Cannot store " + std::string(p.Name) + ": " + std::to_string(value) +
                            " is not a value of " + std::string(type.Name));
  return ident->Name;
}

// The value of an ordinal property as the form stores it.
TFormValue OrdinalValue(const TPropInfo& p, std::int64_t value) {
  const TOrdType& type = p.Type != nullptr              ? *p.Type
                         : p.Kind == TTypeKind::Boolean ? BooleanType
                                                        : LongIntType;
  switch (p.Kind) {
    case TTypeKind::Enumeration:
    case TTypeKind::Boolean:
      return IdentValue(MemberIdent(p, type, value));
    case TTypeKind::Color:
    case TTypeKind::Cursor: {
      // Unlike an enumeration, a colour or cursor may have no name. The reader accepts a plain
      // number for these two kinds, so nothing is lost by writing one.
      const TIdent* ident = type.FindValue(value);
      return ident != nullptr ? IdentValue(ident->Name) : IntValue(value);
    }
    case TTypeKind::Set: {
      TFormValue v;
      v.Kind = TFormValueKind::Set;
      // Bit n stands for the member whose value is n: a mask of 5 gives the identifiers of members
      // 0 and 2, in that order. A set bit without an identifier makes MemberIdent throw, so the
      // whole write fails.
      const auto bits = static_cast<std::uint32_t>(value);
      for (int member = 0; member < 32; ++member)
        if ((bits >> member) & 1u) v.Items.emplace_back(MemberIdent(p, type, member));
      return v;
    }
    default:
      return IntValue(value);
  }
}

// A new component of each class written, made once per form: a value is stored when it
// differs from the declared default or from what such a new component has, since reading
// starts from the latter. (A status bar's BorderWidth of 0 equals TPanel's default, but a
// new bar has 1.)
class TPrototypes {
 public:
  const TObject* Of(const TClassInfo& cls) {
    // The entry goes in as null before the class is tried, so a class that has no Create or fails
    // in it is not tried again. The map owns the instances, and the pointers handed out last as
    // long as this object.
    auto [it, added] = made_.try_emplace(&cls);
    if (added && cls.Create != nullptr) {
      try {
        it->second.reset(cls.Create(nullptr));
      } catch (const Exception&) {
        // A class that cannot be made here is written by its declared defaults alone.
      }
    }
    return it->second.get();
  }

 private:
  std::map<const TClassInfo*, std::unique_ptr<TComponent>> made_;
};

// The nested object of the prototype that stands where obj's does, or null.
const TObject* NestedOf(const TObject* proto, const TPropInfo& p) {
  if (proto == nullptr || p.GetObj == nullptr) return nullptr;
  return p.GetObj(*proto);
}

void StoreProperties(const TObject& obj, const TObject* proto, const TComponent& root,
                     const std::string& prefix, std::vector<TFormProperty>& out) {
  // The prototype answers only for its own class.
  if (proto != nullptr && &proto->ClassType() != &obj.ClassType()) proto = nullptr;
  for (const TPropInfo* p : obj.ClassType().Properties()) {
    if (!p->IsStored(obj)) continue;
    TFormProperty line;
    line.Name = prefix + std::string(p->Name);
    TFormValue& v = line.Value;
    if (IsOrdinal(p->Kind)) {
      if (p->GetOrd == nullptr) continue;
      const std::int64_t value = p->GetOrd(obj);
      const bool asNew = proto == nullptr || p->GetOrd(*proto) == value;
      if (p->Default.has_value() && *p->Default == value && asNew) continue;
      v = OrdinalValue(*p, value);
      out.push_back(std::move(line));
      continue;
    }
    switch (p->Kind) {
      case TTypeKind::String: {
        if (p->GetStr == nullptr) continue;
        std::string text = p->GetStr(obj);
        if (text.empty() && (proto == nullptr || p->GetStr(*proto).empty())) continue;
        v.Kind = TFormValueKind::String;
        v.Text = std::move(text);
        break;
      }
      case TTypeKind::Class: {
        const TObject* nested = p->GetObj != nullptr ? p->GetObj(obj) : nullptr;
        if (nested != nullptr)
          StoreProperties(*nested, NestedOf(proto, *p), root, line.Name + ".", out);
        continue;
      }
      case TTypeKind::Component: {
        const auto* target =
            dynamic_cast<const TComponent*>(p->GetObj != nullptr ? p->GetObj(obj) : nullptr);
        // A component without a name cannot be referred to in a form.
        if (target == nullptr || target->Name().empty()) continue;
        v = IdentValue(target->Name());
        break;
      }
      case TTypeKind::Event: {
        if (p->GetMethod == nullptr) continue;
        const TMethod m = p->GetMethod(obj);
        if (m.Code == nullptr || m.Data != static_cast<const TObject*>(&root)) continue;
        const TMethodEntry* entry = root.ClassType().FindMethodByCode(m.Code);
        if (entry == nullptr) continue;
        v = IdentValue(entry->Name);
        break;
      }
      case TTypeKind::StringList: {
        if (p->GetList == nullptr) continue;
        v.Kind = TFormValueKind::List;
        v.Items = p->GetList(obj);
        if (v.Items.empty() && (proto == nullptr || p->GetList(*proto).empty())) continue;
        break;
      }
      case TTypeKind::Binary: {
        if (p->GetBytes == nullptr) continue;
        v.Kind = TFormValueKind::Binary;
        v.Bytes = p->GetBytes(obj);
        if (v.Bytes.empty() && (proto == nullptr || p->GetBytes(*proto).empty())) continue;
        break;
      }
      default:  // the ordinal kinds, stored above
        continue;
    }
    out.push_back(std::move(line));
  }
}

// Builds the block of one component and, by recursion, those of its children in the order
// GetChildren gives them. The same root is passed all the way down because event handlers are
// looked up in its class.
TFormNode NodeOf(const TComponent& component, const TComponent& root, TPrototypes& prototypes) {
  TFormNode node;
  node.Name = component.Name();
  node.ClassName = component.ClassName();
  StoreProperties(component, prototypes.Of(component.ClassType()), root, "", node.Properties);
  component.GetChildren(
      [&](TComponent& child) { node.Children.push_back(NodeOf(child, root, prototypes)); }, &root);
  return node;
}

void AppendHex(std::string& out, std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

// Appends the value without a line break after it. The caller passes the node's depth plus one,
// and wrapped lines go one level deeper still: for a property of the outermost block depth is 1
// and inner is four spaces.
void AppendValue(std::string& out, const TFormValue& v, int depth) {
  const std::string inner(2 * static_cast<std::size_t>(depth + 1), ' ');
  switch (v.Kind) {
    case TFormValueKind::Integer:
      out += std::to_string(v.Integer);
      break;
    case TFormValueKind::Identifier:
      out += v.Text;
      break;
    case TFormValueKind::String:
      out += FormatFormString(v.Text);
      break;
    case TFormValueKind::Set:
      out += '[';
      for (std::size_t i = 0; i < v.Items.size(); ++i) {
        if (i > 0) out += ", ";
        out += v.Items[i];
      }
      out += ']';
      break;
    case TFormValueKind::List:
      out += '(';
      // Each string starts a new line and the closing parenthesis follows the last one directly;
      // an empty list gives ().
      for (const std::string& item : v.Items) {
        out += '\n';
        out += inner;
        out += FormatFormString(item);
      }
      out += ')';
      break;
    case TFormValueKind::Binary:
      out += '{';
      for (std::size_t i = 0; i < v.Bytes.size(); ++i) {
        // Breaks the line before bytes 0, 32, 64 and so on, so 33 bytes take two lines of 64 and 2
        // digits.
        if (i % kBytesPerLine == 0) {
          out += '\n';
          out += inner;
        }
        AppendHex(out, v.Bytes[i]);
      }
      out += '}';
      break;
  }
}

// Writes the properties before the child blocks, and closes with an end at the same indent as its
// object line. A component without a name gets its class alone, with no colon.
void AppendNode(std::string& out, const TFormNode& node, int depth) {
  const std::string indent(2 * static_cast<std::size_t>(depth), ' ');
  out += indent;
  out += "object ";
  if (!node.Name.empty()) {
    out += node.Name;
    out += ": ";
  }
  out += node.ClassName;
  out += '\n';
  for (const TFormProperty& p : node.Properties) {
    out += indent;
    out += "  ";
    out += p.Name;
    out += " = ";
    AppendValue(out, p.Value, depth + 1);
    out += '\n';
  }
  for (const TFormNode& child : node.Children) AppendNode(out, child, depth + 1);
  out += indent;
  out += "end\n";
}

}  // namespace

// Writes text as quoted runs mixed with #code for control characters, so the result stays on one
// line. A quote inside a run is doubled: it's becomes 'it''s', and a, line feed, b becomes
// 'a'#10'b'. Empty text needs its own case, as the loop would give nothing at all.
std::string FormatFormString(std::string_view text) {
  if (text.empty()) return "''";
  std::string out;
  bool quoted = false;
  for (char c : text) {
    // Where char is signed, bytes above 127 would be negative and pass for control characters; as
    // unsigned they are copied unchanged.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) {
      if (quoted) out += '\'';
      quoted = false;
      out += '#';
      out += std::to_string(code);
      continue;
    }
    if (!quoted) out += '\'';
    quoted = true;
    if (c == '\'') out += '\'';
    out += c;
  }
  if (quoted) out += '\'';
  return out;
}

TFormNode FormTreeOf(const TComponent& root) {
  TPrototypes prototypes;
  return NodeOf(root, root, prototypes);
}

std::string FormatForm(const TFormNode& root) {
  std::string out;
  AppendNode(out, root, 0);
  return out;
}

std::string WriteForm(const TComponent& root) {
  return FormatForm(FormTreeOf(root));
}

}  // namespace Lumo
