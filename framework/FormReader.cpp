#include <lumo/FormReader.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include <lumo/ClassRegistry.h>
#include <lumo/Component.h>
#include <lumo/Exceptions.h>
#include <lumo/TypInfo.h>
#include "FormParser_p.h"

namespace Lumo {

namespace {

std::string Quoted(std::string_view text) {
  return std::string("'").append(text).append("'");
}

// The lines of a tree that ParseForm made, or that a program built, in the order of the
// text it stands for: each block's properties, then the blocks inside it.
class TFormTreeLines final : public TFormLines {
 public:
  explicit TFormTreeLines(const TFormNode& root) : root_(root) {}

  const TFormLine& Next() override {
    if (steps_.empty()) return Open(root_);
    TStep& top = steps_.back();
    const TFormNode& node = *top.Node;
    const std::size_t next = top.Next++;
    if (next < node.Properties.size()) {
      const TFormProperty& p = node.Properties[next];
      line_.SetProperty(p.Pos, p.Name, p.Value);
      return line_;
    }
    if (next - node.Properties.size() < node.Children.size())
      return Open(node.Children[next - node.Properties.size()]);
    steps_.pop_back();
    line_.SetEnd({});  // a tree keeps no place for an `end`
    return line_;
  }

 private:
  // A block being read, and the next of its properties, then children, to give.
  struct TStep {
    const TFormNode* Node;
    std::size_t Next = 0;
  };

  const TFormLine& Open(const TFormNode& node) {
    steps_.push_back({&node});
    line_.SetObject(node.Pos, node.Name, node.ClassName, node.NamePos, node.ClassPos);
    return line_;
  }

  const TFormNode& root_;
  std::vector<TStep> steps_;
  TFormLine line_;
};

// Reads the lines of one form into a root and the components it creates, in one pass:
// each component is made as its block begins and each value set as its line is read. It
// remembers what it created and which fields it set, so that a failed read can undo both.
class TFormLoader {
 public:
  // With errors given, the loader goes on after a fault: it adds the message to errors and
  // leaves out the property, or the block with everything inside it, that the fault is in.
  TFormLoader(TComponent& root, TFormLines& lines, std::string_view sourceName,
              std::vector<std::string>* errors = nullptr)
      : root_(root), lines_(lines), source_(sourceName), errors_(errors) {}

  // Reads the form whose header, the root's `object` line, lines gave last.
  void Run(const TFormLine& header) {
    const TFormPos pos = header.Pos;
    rootNamePos_ = header.NamePos;
    root_.BeginLoading();
    Guard(header.NamePos, [&] { root_.SetName(header.Name); });
    ReadBlock(root_);
    ResolveReferences();
    CheckFields();
    Collecting([&] { Guard(pos, [&] { root_.Loaded(); }); });
    for (std::size_t i = 0; i < created_.size(); ++i)
      Collecting([&] { Guard(blocks_[i].Pos, [&] { created_[i]->Loaded(); }); });
  }

  // Clears the fields this read set and destroys what it created, newest first.
  void Abandon() noexcept {
    for (auto it = fields_.rbegin(); it != fields_.rend(); ++it) it->Field->Assign(root_, nullptr);
    fields_.clear();
    while (!created_.empty()) {
      delete created_.back();
      created_.pop_back();
    }
  }

 private:
  // Where the block of a created component begins, and the name it gives.
  struct TBlock {
    TFormPos Pos;
    std::string_view Name;
  };
  // The components created_[First, Last) that one block made.
  struct TMade {
    std::size_t First;
    std::size_t Last;
  };
  // A component reference, set once every component of the form exists.
  struct TFixup {
    TObject* Target;
    const TPropInfo* Prop;
    std::string Name;         // the component referred to
    TFormPos LinePos;         // the property's name
    TFormPos ValuePos;        // its value
    const TComponent* Owner;  // the component whose block holds the line
  };
  // A published field of the root that this read set.
  struct TFieldSet {
    const TFieldEntry* Field;
    const TComponent* Value;
  };

  [[noreturn]] void Fail(TFormPos pos, std::string_view message) const {
    RaiseFormError(source_, pos, message);
  }

  // Runs one step; when collecting errors, a fault it raises is noted and reading goes on.
  // True when the step raised nothing.
  template <class F>
  bool Collecting(F&& step) {
    if (errors_ == nullptr) {
      step();
      return true;
    }
    try {
      step();
      return true;
    } catch (const EReadError& e) {
      errors_->push_back(e.Message());
      return false;
    }
  }

  // Remembers the name of a block left out: a later fault that only says it is missing
  // follows from the fault that left it out.
  void NoteRemoved(std::string_view name) {
    if (!name.empty()) removedNames_.insert(Folded(name));
  }

  // Destroys the components created_[from, to), newest first, with the fields and the
  // references they took part in.
  void RollBack(std::size_t from, std::size_t to) {
    std::unordered_set<const TComponent*> gone;
    for (std::size_t i = from; i < to; ++i) gone.insert(created_[i]);
    std::erase_if(fields_, [&](const TFieldSet& f) {
      if (gone.count(f.Value) == 0) return false;
      f.Field->Assign(root_, nullptr);
      return true;
    });
    std::erase_if(fixups_, [&](const TFixup& f) { return gone.count(f.Owner) != 0; });
    for (std::size_t i = to; i > from; --i) delete created_[i - 1];
    created_.erase(created_.begin() + static_cast<std::ptrdiff_t>(from),
                   created_.begin() + static_cast<std::ptrdiff_t>(to));
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(from),
                  blocks_.begin() + static_cast<std::ptrdiff_t>(to));
  }

  bool WasRemoved(std::string_view name) const {
    return !removedNames_.empty() && removedNames_.count(Folded(name)) != 0;
  }

  // A name as the case-blind comparison of names sees it (SameText).
  static std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
  }

  // Runs code of a component (constructor, setter, Loaded) and turns what it raises
  // into an EReadError at the given place, keeping its message.
  template <class F>
  void Guard(TFormPos pos, F&& code) {
    try {
      code();
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const Exception& e) {
      Fail(pos, e.Message());
    } catch (const std::exception& e) {
      Fail(pos, e.what());
    }
  }

  // Reads the rest of component's block, up to its `end`: its properties in stored order,
  // then the blocks inside it, each component made as its block begins.
  void ReadBlock(TComponent& component) {
    std::vector<TMade> children;
    for (;;) {
      const TFormLine& line = lines_.Next();
      if (line.Kind == TFormLineKind::End) break;
      if (line.Kind == TFormLineKind::Property) {
        Collecting([&] { ApplyProperty(component, line); });
        continue;
      }
      const std::size_t first = created_.size();
      TComponent* child = nullptr;
      if (!Collecting([&] { child = MakeChild(component, line); })) {
        LeaveOut(first, line.Name);
        continue;
      }
      ReadBlock(*child);
      children.push_back({first, created_.size()});
    }
    PlaceChildren(component, children);
  }

  // Makes the component of a block that begins: of its class, owned by the root, named,
  // given its enclosing component and stored in the root's field of its name.
  TComponent* MakeChild(TComponent& parent, const TFormLine& line) {
    const TClassInfo* cls = FindClass(line.ClassName);
    if (cls == nullptr || cls->Create == nullptr)
      Fail(line.ClassPos, "Class " + std::string(line.ClassName) + " not found");
    if (!line.Name.empty() &&
        (SameText(root_.Name(), line.Name) || root_.FindComponent(line.Name) != nullptr))
      Fail(line.NamePos, "duplicate component name " + Quoted(line.Name));

    TComponent* component = nullptr;
    Guard(line.ClassPos, [&] { component = cls->Create(&root_); });
    created_.push_back(component);
    blocks_.push_back({line.Pos, line.Name});
    component->BeginLoading();
    Guard(line.NamePos, [&] { component->SetName(line.Name); });
    Guard(line.Pos, [&] { component->SetParentComponent(&parent); });

    if (!line.Name.empty()) {
      if (const TFieldEntry* field = root_.ClassType().FindField(line.Name)) {
        if (!field->Assign(root_, component))
          Fail(line.ClassPos, "the field " + std::string(field->Name) + " of " +
                                  std::string(root_.ClassName()) + " cannot hold a " +
                                  std::string(line.ClassName));
        fields_.push_back({field, component});
      }
    }
    return component;
  }

  // Leaves out a block whose component could not be made, with everything inside it:
  // reads past its lines, noting the names of its blocks, and destroys what it made.
  void LeaveOut(std::size_t first, std::string_view name) {
    NoteRemoved(name);
    for (int depth = 1; depth > 0;) {
      const TFormLine& line = lines_.Next();
      if (line.Kind == TFormLineKind::Object) {
        ++depth;
        NoteRemoved(line.Name);
      } else if (line.Kind == TFormLineKind::End) {
        --depth;
      }
    }
    RollBack(first, created_.size());
  }

  // Makes sure that each child read stands where the writer would write it again: a
  // component that its parent does not hold (a control inside a label, a menu item
  // outside any menu, anything inside a timer) would be lost.
  void PlaceChildren(TComponent& parent, const std::vector<TMade>& children) {
    if (children.empty()) return;
    // What the parent holds, sorted to be searched; kept from block to block, as a block
    // is placed only once all the blocks inside it have been.
    held_.clear();
    parent.GetChildren([&](TComponent& c) { held_.push_back(&c); }, &root_);
    std::sort(held_.begin(), held_.end());
    std::vector<TMade> refused;
    for (const TMade& made : children) {
      const std::size_t i = made.First;
      if (std::binary_search(held_.begin(), held_.end(), created_[i])) continue;
      const bool placed = Collecting([&] {
        Fail(blocks_[i].Pos, "a " + std::string(created_[i]->ClassName()) +
                                 " cannot stand inside a " + std::string(parent.ClassName()));
      });
      if (!placed) refused.push_back(made);
    }
    // From the last, so that rolling one back leaves the places of those before it.
    for (auto it = refused.rbegin(); it != refused.rend(); ++it) {
      for (std::size_t i = it->First; i < it->Last; ++i) NoteRemoved(blocks_[i].Name);
      RollBack(it->First, it->Last);
    }
  }

  // Every published field of the root's class is filled by a component of the form:
  // its handlers may use any of them.
  void CheckFields() {
    std::vector<std::string_view> missing;
    for (const TClassInfo* c = &root_.ClassType(); c != nullptr; c = c->Parent) {
      for (const TFieldEntry& field : c->Fields) {
        if (std::any_of(fields_.begin(), fields_.end(),
                        [&](const TFieldSet& f) { return f.Field == &field; }))
          continue;
        // A field of a base class may be shadowed by one of the same name further down.
        if (root_.ClassType().FindField(field.Name) != &field) continue;
        if (!WasRemoved(field.Name)) missing.push_back(field.Name);
      }
    }
    if (missing.empty()) return;
    std::string names;
    for (std::size_t i = 0; i < missing.size(); ++i) {
      if (i > 0) names += i + 1 == missing.size() ? " and " : ", ";
      names += missing[i];
    }
    Collecting([&] {
      Fail(rootNamePos_,
           std::string(missing.size() == 1 ? "the form has no component for the field "
                                           : "the form has no components for the fields ") +
               names + " of " + std::string(root_.ClassName()));
    });
  }

  // Walks a dotted name through the nested objects it names and sets the last one.
  void ApplyProperty(TComponent& component, const TFormLine& line) {
    const std::string_view fullName = line.Name;
    const auto inName = [&] {
      return fullName.find('.') != std::string_view::npos ? " in " + Quoted(fullName)
                                                          : std::string();
    };

    TObject* target = &component;
    std::string_view rest = fullName;
    for (;;) {
      const std::size_t dot = rest.find('.');
      const std::string_view part = rest.substr(0, dot);
      const TPropInfo* prop = target->ClassType().FindProperty(part);
      if (prop == nullptr)
        Fail(line.Pos,
             std::string(target->ClassName()) + " has no property " + Quoted(part) + inName());
      if (dot == std::string_view::npos) {
        SetValue(*target, *prop, line, component);
        return;
      }
      if (prop->Kind != TTypeKind::Class || prop->GetObj == nullptr)
        Fail(line.Pos, "property " + Quoted(part) + " of " + std::string(target->ClassName()) +
                           " is not an object" + inName());
      TObject* next = nullptr;
      Guard(line.Pos, [&] { next = prop->GetObj(*target); });
      if (next == nullptr)
        Fail(line.Pos, "property " + Quoted(part) + " of " + std::string(target->ClassName()) +
                           " holds no object" + inName());
      target = next;
      rest = rest.substr(dot + 1);
    }
  }

  // The property's own range check, with the line's full name in its message.
  std::int64_t InRange(const TPropInfo& prop, const TFormLine& line, std::int64_t value) {
    Guard(line.Value->Pos, [&] { prop.CheckRange(value, line.Name); });
    return value;
  }

  std::int64_t Identifier(const TPropInfo& prop, const TFormLine& line, std::string_view name,
                          TFormPos pos) {
    const TOrdType& type = prop.Range();
    const TIdent* ident = type.FindIdent(name);
    if (ident == nullptr) Fail(pos, Quoted(name) + " is not a value of " + std::string(type.Name));
    return InRange(prop, line, ident->Value);
  }

  // Sets one value; owner is the component whose block holds the line.
  void SetValue(TObject& target, const TPropInfo& prop, const TFormLine& line,
                const TComponent& owner) {
    const TFormValue& v = *line.Value;
    const auto expected = [&](std::string_view what) {
      Fail(v.Pos, "expected " + std::string(what) + " for " + Quoted(line.Name));
    };
    const auto needSetter = [&](bool present) {
      if (!present) Fail(line.Pos, "property " + Quoted(line.Name) + " cannot be written");
    };

    if (IsOrdinal(prop.Kind)) {
      needSetter(prop.OrdSetter != nullptr);
      const std::int64_t value = OrdinalOf(prop, line, expected);
      Guard(line.Pos, [&] { prop.SetOrd(target, value); });
      return;
    }
    switch (prop.Kind) {
      case TTypeKind::String:
        if (v.Kind != TFormValueKind::String) expected("a string");
        needSetter(prop.SetStr != nullptr);
        Guard(line.Pos, [&] { prop.SetStr(target, v.Text); });
        return;
      case TTypeKind::Class:
        Fail(v.Pos,
             Quoted(line.Name) + " is an object; store each of its properties under a dotted name");
      case TTypeKind::Event: {
        if (v.Kind != TFormValueKind::Identifier) expected("a method name");
        needSetter(prop.SetMethod != nullptr);
        const TMethodEntry* method = root_.ClassType().FindMethod(v.Text);
        if (method == nullptr)
          Fail(v.Pos,
               std::string(root_.ClassName()) + " has no published method " + Quoted(v.Text));
        const TMethod bound{method->Code, &root_};
        Guard(line.Pos, [&] { prop.SetMethod(target, bound); });
        return;
      }
      case TTypeKind::Component:
        if (v.Kind != TFormValueKind::Identifier) expected("a component name");
        needSetter(prop.SetObj != nullptr);
        fixups_.push_back({&target, &prop, v.Text, line.Pos, v.Pos, &owner});
        return;
      case TTypeKind::StringList:
        if (v.Kind != TFormValueKind::List) expected("a list of strings");
        needSetter(prop.SetList != nullptr);
        Guard(line.Pos, [&] { prop.SetList(target, v.Items); });
        return;
      case TTypeKind::Binary:
        if (v.Kind != TFormValueKind::Binary) expected("binary data");
        needSetter(prop.SetBytes != nullptr);
        Guard(line.Pos, [&] { prop.SetBytes(target, v.Bytes); });
        return;
      default:  // the ordinal kinds, set above
        return;
    }
  }

  template <class Expected>
  std::int64_t OrdinalOf(const TPropInfo& prop, const TFormLine& line, const Expected& expected) {
    const TFormValue& v = *line.Value;
    switch (prop.Kind) {
      case TTypeKind::Integer:
        if (v.Kind != TFormValueKind::Integer) expected("an integer");
        return InRange(prop, line, v.Integer);
      case TTypeKind::Enumeration:
        if (v.Kind != TFormValueKind::Identifier) expected("an identifier");
        return Identifier(prop, line, v.Text, v.Pos);
      case TTypeKind::Boolean:
        if (v.Kind != TFormValueKind::Identifier) expected("True or False");
        return Identifier(prop, line, v.Text, v.Pos);
      case TTypeKind::Color:
      case TTypeKind::Cursor:
        if (v.Kind == TFormValueKind::Integer) return InRange(prop, line, v.Integer);
        if (v.Kind != TFormValueKind::Identifier)
          expected(prop.Kind == TTypeKind::Color ? "a colour" : "a cursor");
        return Identifier(prop, line, v.Text, v.Pos);
      default: {
        if (v.Kind != TFormValueKind::Set) expected("a set");
        const TOrdType& type = prop.Range();
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < v.Items.size(); ++i) {
          const TIdent* ident = type.FindIdent(v.Items[i]);
          if (ident == nullptr)
            Fail(v.ItemPos[i], Quoted(v.Items[i]) + " is not a value of " + std::string(type.Name));
          // A set holds members 0..31 as the bits of a mask.
          if (ident->Value < 0 || ident->Value > 31)
            Fail(v.ItemPos[i], Quoted(v.Items[i]) + " cannot be a member of a set");
          bits |= std::uint32_t{1} << ident->Value;
        }
        return bits;
      }
    }
  }

  void ResolveReferences() {
    for (const TFixup& fixup : fixups_) Collecting([&] { Resolve(fixup); });
  }

  void Resolve(const TFixup& fixup) {
    const std::string& name = fixup.Name;
    TComponent* component =
        !root_.Name().empty() && SameText(root_.Name(), name) ? &root_ : root_.FindComponent(name);
    if (component == nullptr && WasRemoved(name)) return;  // said where its block was
    if (component == nullptr) Fail(fixup.ValuePos, "unknown component " + Quoted(name));
    const TClassInfo* wanted = fixup.Prop->ClassRef;
    if (wanted != nullptr && !component->InheritsFrom(*wanted))
      Fail(fixup.ValuePos, Quoted(name) + " is a " + std::string(component->ClassName()) +
                               ", not a " + std::string(wanted->Name));
    Guard(fixup.LinePos, [&] { fixup.Prop->SetObj(*fixup.Target, component); });
  }

  TComponent& root_;
  TFormLines& lines_;
  std::string_view source_;
  std::vector<std::string>* errors_;
  TFormPos rootNamePos_;
  std::vector<TComponent*> created_;
  std::vector<TBlock> blocks_;  // the block of each created component
  std::vector<TFieldSet> fields_;
  std::vector<TFixup> fixups_;
  std::unordered_set<std::string> removedNames_;
  std::vector<const TComponent*> held_;  // PlaceChildren's
};

// Reads the lines of a form into root, whose class the form's header must name.
void ReadLines(TComponent& root, TFormLines& lines, std::string_view sourceName) {
  const TFormLine& header = lines.Next();
  if (!SameText(header.ClassName, root.ClassName()))
    RaiseFormError(sourceName, header.ClassPos,
                   "the form holds a " + std::string(header.ClassName) + ", not a " +
                       std::string(root.ClassName()));
  TFormLoader loader(root, lines, sourceName);
  try {
    loader.Run(header);
  } catch (...) {
    loader.Abandon();
    // Leaves the loading state without running the class's own Loaded on a form that
    // was not read.
    root.TComponent::Loaded();
    throw;
  }
}

// Reads the lines of a form into a root made through the registry with the given owner.
TComponent* ReadRoot(TFormLines& lines, std::string_view sourceName, TComponent* owner) {
  const TFormLine& header = lines.Next();
  const TClassInfo* cls = FindClass(header.ClassName);
  if (cls == nullptr || cls->Create == nullptr)
    RaiseFormError(sourceName, header.ClassPos,
                   "Class " + std::string(header.ClassName) + " not found");
  TComponent* root = nullptr;
  try {
    root = cls->Create(owner);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const Exception& e) {
    RaiseFormError(sourceName, header.ClassPos, e.Message());
  } catch (const std::exception& e) {
    RaiseFormError(sourceName, header.ClassPos, e.what());
  }
  TFormLoader loader(*root, lines, sourceName);
  try {
    loader.Run(header);
  } catch (...) {
    loader.Abandon();
    delete root;
    throw;
  }
  return root;
}

}  // namespace

void ReadForm(TComponent& root, std::string_view text, std::string_view sourceName) {
  TFormScanner lines(text, sourceName);
  ReadLines(root, lines, sourceName);
}

void ReadForm(TComponent& root, const TFormNode& form, std::string_view sourceName) {
  TFormTreeLines lines(form);
  ReadLines(root, lines, sourceName);
}

TComponent* ReadComponent(std::string_view text, std::string_view sourceName, TComponent* owner) {
  TFormScanner lines(text, sourceName);
  return ReadRoot(lines, sourceName, owner);
}

TComponent* ReadComponent(const TFormNode& form, std::string_view sourceName, TComponent* owner) {
  TFormTreeLines lines(form);
  return ReadRoot(lines, sourceName, owner);
}

std::vector<std::string> CheckForm(const TFormNode& form, std::string_view sourceName) {
  std::vector<std::string> errors;
  TFormTreeLines lines(form);
  const TFormLine& header = lines.Next();
  const TClassInfo* cls = FindClass(header.ClassName);
  if (cls == nullptr || cls->Create == nullptr) {
    errors.push_back(FormErrorText(sourceName, header.ClassPos,
                                   "Class " + std::string(header.ClassName) + " not found"));
    return errors;
  }
  std::unique_ptr<TComponent> root;
  try {
    root.reset(cls->Create(nullptr));
  } catch (const Exception& e) {
    errors.push_back(FormErrorText(sourceName, header.ClassPos, e.Message()));
    return errors;
  }
  TFormLoader loader(*root, lines, sourceName, &errors);
  try {
    loader.Run(header);
  } catch (const EReadError& e) {
    errors.push_back(e.Message());  // a fault of the root's own header
  }
  loader.Abandon();
  return errors;
}

}  // namespace Lumo
