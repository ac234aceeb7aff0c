#include <lumo/FormReader.h>

#include <cstdint>
#include <exception>
#include <new>
#include <string>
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
  TFormLoader(TComponent& root, std::string_view sourceName) : root_(root), source_(sourceName) {}

  void Run(const TFormNode& form) {
    root_.BeginLoading();
    Guard(form.NamePos, [&] { root_.SetName(form.Name); });
    ApplyProperties(root_, form);
    for (const TFormNode& child : form.Children) ReadChild(root_, child);
    ResolveReferences();
    Guard(form.Pos, [&] { root_.Loaded(); });
    for (std::size_t i = 0; i < created_.size(); ++i)
      Guard(nodes_[i]->Pos, [&] { created_[i]->Loaded(); });
  }

  // Clears the fields this read set and destroys what it created, newest first.
  void Abandon() noexcept {
    for (auto it = fields_.rbegin(); it != fields_.rend(); ++it) (*it)->Assign(root_, nullptr);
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
  };

  [[noreturn]] void Fail(TFormPos pos, std::string_view message) const {
    RaiseFormError(source_, pos, message);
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
        fields_.push_back(field);
      }
    }

    ApplyProperties(*component, node);
    for (const TFormNode& child : node.Children) ReadChild(*component, child);
  }

  void ApplyProperties(TObject& object, const TFormNode& node) {
    for (const TFormProperty& line : node.Properties) ApplyProperty(object, line);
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

    switch (prop.Kind) {
      case TTypeKind::Integer:
      case TTypeKind::Enumeration:
      case TTypeKind::Boolean:
      case TTypeKind::Color:
      case TTypeKind::Cursor:
      case TTypeKind::Set: {
        needSetter(prop.OrdSetter != nullptr);
        const std::int64_t value = OrdinalOf(prop, line, expected);
        Guard(line.Pos, [&] { prop.SetOrd(target, value); });
        return;
      }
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
        fixups_.push_back({&target, &prop, &line});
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
    for (const TFixup& fixup : fixups_) {
      const TFormValue& v = fixup.Line->Value;
      TComponent* component = !root_.Name().empty() && SameText(root_.Name(), v.Text)
                                  ? &root_
                                  : root_.FindComponent(v.Text);
      if (component == nullptr) Fail(v.Pos, "unknown component " + Quoted(v.Text));
      const TClassInfo* wanted = fixup.Prop->ClassRef;
      if (wanted != nullptr && !component->InheritsFrom(*wanted))
        Fail(v.Pos, Quoted(v.Text) + " is a " + std::string(component->ClassName()) + ", not a " +
                        std::string(wanted->Name));
      Guard(fixup.Line->Pos, [&] { fixup.Prop->SetObj(*fixup.Target, component); });
    }
  }

  TComponent& root_;
  std::string_view source_;
  std::vector<TComponent*> created_;
  std::vector<const TFormNode*> nodes_;  // the block of each created component
  std::vector<const TFieldEntry*> fields_;
  std::vector<TFixup> fixups_;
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

TComponent* ReadComponent(std::string_view text, std::string_view sourceName, TComponent* owner) {
  return ReadComponent(ParseForm(text, sourceName), sourceName, owner);
}

}  // namespace Lumo
