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

namespace Lumo {

namespace {

std::string Quoted(std::string_view text) {
  return std::string("'").append(text).append("'");
}

// Applies one parsed form to a root and the components it creates. It remembers what
// it created and which fields it set, so that a failed read can undo both.
class TFormLoader {
 public:
  // With errors given, the loader goes on after a fault: it adds the message to errors and
  // leaves out the property, or the block with everything inside it, that the fault is in.
  TFormLoader(TComponent& root, std::string_view sourceName,
              std::vector<std::string>* errors = nullptr)
      : root_(root), source_(sourceName), errors_(errors) {}

  void Run(const TFormNode& form) {
    root_.BeginLoading();
    Guard(form.NamePos, [&] { root_.SetName(form.Name); });
    ApplyProperties(root_, form);
    ReadChildren(root_, form);
    ResolveReferences();
    CheckFields(form);
    Collecting([&] { Guard(form.Pos, [&] { root_.Loaded(); }); });
    for (std::size_t i = 0; i < created_.size(); ++i)
      Collecting([&] { Guard(nodes_[i]->Pos, [&] { created_[i]->Loaded(); }); });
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
  // A component reference, set once every component of the form exists.
  struct TFixup {
    TObject* Target;
    const TPropInfo* Prop;
    const TFormProperty* Line;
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

  // Remembers the names of a block left out and of the blocks inside it: a later fault
  // that only says one of them is missing follows from the fault that left it out.
  void NoteRemoved(const TFormNode& node) {
    if (!node.Name.empty()) removedNames_.insert(Folded(node.Name));
    for (const TFormNode& child : node.Children) NoteRemoved(child);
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
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(from),
                 nodes_.begin() + static_cast<std::ptrdiff_t>(to));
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

  void ReadChild(TComponent& parent, const TFormNode& node) {
    const TClassInfo* cls = FindClass(node.ClassName);
    if (cls == nullptr || cls->Create == nullptr)
      Fail(node.ClassPos, "Class " + node.ClassName + " not found");
    if (!node.Name.empty() &&
        (SameText(root_.Name(), node.Name) || root_.FindComponent(node.Name) != nullptr))
      Fail(node.NamePos, "duplicate component name " + Quoted(node.Name));

    TComponent* component = nullptr;
    Guard(node.ClassPos, [&] { component = cls->Create(&root_); });
    reading_ = component;
    created_.push_back(component);
    nodes_.push_back(&node);
    component->BeginLoading();
    Guard(node.NamePos, [&] { component->SetName(node.Name); });
    Guard(node.Pos, [&] { component->SetParentComponent(&parent); });

    if (!node.Name.empty()) {
      if (const TFieldEntry* field = root_.ClassType().FindField(node.Name)) {
        if (!field->Assign(root_, component))
          Fail(node.ClassPos, "the field " + std::string(field->Name) + " of " +
                                  std::string(root_.ClassName()) + " cannot hold a " +
                                  node.ClassName);
        fields_.push_back({field, component});
      }
    }

    ApplyProperties(*component, node);
    ReadChildren(*component, node);
  }

  // Reads the blocks inside node, then makes sure that each stands where the writer would
  // write it again: a component that its parent does not hold (a control inside a label,
  // a menu item outside any menu, anything inside a timer) would be lost.
  void ReadChildren(TComponent& parent, const TFormNode& node) {
    if (node.Children.empty()) return;
    // Each child read, as the range of created_ that its block made.
    std::vector<std::pair<std::size_t, std::size_t>> mine;
    mine.reserve(node.Children.size());
    for (const TFormNode& child : node.Children) {
      const std::size_t first = created_.size();
      if (Collecting([&] { ReadChild(parent, child); })) {
        mine.emplace_back(first, created_.size());
      } else {
        NoteRemoved(child);
        RollBack(first, created_.size());
      }
    }
    std::unordered_set<const TComponent*> held;
    parent.GetChildren([&](TComponent& c) { held.insert(&c); }, &root_);
    std::vector<std::pair<std::size_t, std::size_t>> refused;
    for (const auto& range : mine) {
      const std::size_t i = range.first;
      if (held.count(created_[i]) != 0) continue;
      const bool placed = Collecting([&] {
        Fail(nodes_[i]->Pos, "a " + std::string(created_[i]->ClassName()) +
                                 " cannot stand inside a " + std::string(parent.ClassName()));
      });
      if (!placed) refused.push_back(range);
    }
    // From the last, so that rolling one back leaves the places of those before it.
    for (auto it = refused.rbegin(); it != refused.rend(); ++it) {
      NoteRemoved(*nodes_[it->first]);
      RollBack(it->first, it->second);
    }
  }

  // Every published field of the root's class is filled by a component of the form:
  // its handlers may use any of them.
  void CheckFields(const TFormNode& form) {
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
      Fail(form.NamePos,
           std::string(missing.size() == 1 ? "the form has no component for the field "
                                           : "the form has no components for the fields ") +
               names + " of " + std::string(root_.ClassName()));
    });
  }

  void ApplyProperties(TObject& object, const TFormNode& node) {
    for (const TFormProperty& line : node.Properties)
      Collecting([&] { ApplyProperty(object, line); });
  }

  // Walks a dotted name through the nested objects it names and sets the last one.
  void ApplyProperty(TObject& object, const TFormProperty& line) {
    const std::string_view fullName = line.Name;
    const bool dotted = fullName.find('.') != std::string_view::npos;
    const auto inName = [&] { return dotted ? " in " + Quoted(fullName) : std::string(); };

    TObject* target = &object;
    std::string_view rest = fullName;
    for (;;) {
      const std::size_t dot = rest.find('.');
      const std::string_view part = rest.substr(0, dot);
      const TPropInfo* prop = target->ClassType().FindProperty(part);
      if (prop == nullptr)
        Fail(line.Pos,
             std::string(target->ClassName()) + " has no property " + Quoted(part) + inName());
      if (dot == std::string_view::npos) {
        SetValue(*target, *prop, line);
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
  std::int64_t InRange(const TPropInfo& prop, const TFormProperty& line, std::int64_t value) {
    Guard(line.Value.Pos, [&] { prop.CheckRange(value, line.Name); });
    return value;
  }

  std::int64_t Identifier(const TPropInfo& prop, const TFormProperty& line, std::string_view name,
                          TFormPos pos) {
    const TOrdType& type = prop.Range();
    const TIdent* ident = type.FindIdent(name);
    if (ident == nullptr) Fail(pos, Quoted(name) + " is not a value of " + std::string(type.Name));
    return InRange(prop, line, ident->Value);
  }

  void SetValue(TObject& target, const TPropInfo& prop, const TFormProperty& line) {
    const TFormValue& v = line.Value;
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
        fixups_.push_back({&target, &prop, &line, reading_});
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
  std::int64_t OrdinalOf(const TPropInfo& prop, const TFormProperty& line,
                         const Expected& expected) {
    const TFormValue& v = line.Value;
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
    const TFormValue& v = fixup.Line->Value;
    TComponent* component = !root_.Name().empty() && SameText(root_.Name(), v.Text)
                                ? &root_
                                : root_.FindComponent(v.Text);
    if (component == nullptr && WasRemoved(v.Text)) return;  // said where its block was
    if (component == nullptr) Fail(v.Pos, "unknown component " + Quoted(v.Text));
    const TClassInfo* wanted = fixup.Prop->ClassRef;
    if (wanted != nullptr && !component->InheritsFrom(*wanted))
      Fail(v.Pos, Quoted(v.Text) + " is a " + std::string(component->ClassName()) + ", not a " +
                      std::string(wanted->Name));
    Guard(fixup.Line->Pos, [&] { fixup.Prop->SetObj(*fixup.Target, component); });
  }

  TComponent& root_;
  std::string_view source_;
  std::vector<std::string>* errors_;
  std::vector<TComponent*> created_;
  std::vector<const TFormNode*> nodes_;  // the block of each created component
  std::vector<TFieldSet> fields_;
  std::vector<TFixup> fixups_;
  const TComponent* reading_ = nullptr;  // the component whose block is being read
  std::unordered_set<std::string> removedNames_;
};

}  // namespace

void ReadForm(TComponent& root, const TFormNode& form, std::string_view sourceName) {
  if (!SameText(form.ClassName, root.ClassName()))
    RaiseFormError(
        sourceName, form.ClassPos,
        "the form holds a " + form.ClassName + ", not a " + std::string(root.ClassName()));
  TFormLoader loader(root, sourceName);
  try {
    loader.Run(form);
  } catch (...) {
    loader.Abandon();
    // Leaves the loading state without running the class's own Loaded on a form that
    // was not read.
    root.TComponent::Loaded();
    throw;
  }
}

void ReadForm(TComponent& root, std::string_view text, std::string_view sourceName) {
  ReadForm(root, ParseForm(text, sourceName), sourceName);
}

TComponent* ReadComponent(const TFormNode& form, std::string_view sourceName, TComponent* owner) {
  const TClassInfo* cls = FindClass(form.ClassName);
  if (cls == nullptr || cls->Create == nullptr)
    RaiseFormError(sourceName, form.ClassPos, "Class " + form.ClassName + " not found");
  TComponent* root = nullptr;
  try {
    root = cls->Create(owner);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const Exception& e) {
    RaiseFormError(sourceName, form.ClassPos, e.Message());
  } catch (const std::exception& e) {
    RaiseFormError(sourceName, form.ClassPos, e.what());
  }
  TFormLoader loader(*root, sourceName);
  try {
    loader.Run(form);
  } catch (...) {
    loader.Abandon();
    delete root;
    throw;
  }
  return root;
}

std::vector<std::string> CheckForm(const TFormNode& form, std::string_view sourceName) {
  std::vector<std::string> errors;
  const TClassInfo* cls = FindClass(form.ClassName);
  if (cls == nullptr || cls->Create == nullptr) {
    errors.push_back(
        FormErrorText(sourceName, form.ClassPos, "Class " + form.ClassName + " not found"));
    return errors;
  }
  std::unique_ptr<TComponent> root;
  try {
    root.reset(cls->Create(nullptr));
  } catch (const Exception& e) {
    errors.push_back(FormErrorText(sourceName, form.ClassPos, e.Message()));
    return errors;
  }
  TFormLoader loader(*root, sourceName, &errors);
  try {
    loader.Run(form);
  } catch (const EReadError& e) {
    errors.push_back(e.Message());  // a fault of the root's own header
  }
  loader.Abandon();
  return errors;
}

TComponent* ReadComponent(std::string_view text, std::string_view sourceName, TComponent* owner) {
  return ReadComponent(ParseForm(text, sourceName), sourceName, owner);
}

}  // namespace Lumo
