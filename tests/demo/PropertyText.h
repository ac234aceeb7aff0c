#pragma once

// Reads a published property by its dotted name through the class's property table,
// as text: numbers in decimal, identifiers for enumerations, Booleans and sets, colour
// and cursor identifiers where they have one, a component's name, an event's handler
// name, a list's strings joined by "|". It reads the model's getters, not the writer.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <lumo/Component.h>
#include <lumo/TypInfo.h>

namespace Lumo {

inline std::string OrdText(const TPropInfo& p, std::int64_t v) {
  if (p.Kind == TTypeKind::Set) {
    std::string out = "[";
    for (int member = 0; member < 32; ++member) {
      if (((static_cast<std::uint64_t>(v) >> member) & 1u) == 0) continue;
      if (out.size() > 1) out += ", ";
      const TIdent* ident = p.Type->FindValue(member);
      out += ident != nullptr ? std::string(ident->Name) : std::to_string(member);
    }
    return out + "]";
  }
  if (p.Kind != TTypeKind::Integer && p.Type != nullptr)
    if (const TIdent* ident = p.Type->FindValue(v)) return std::string(ident->Name);
  return std::to_string(v);
}

inline std::string PropText(const TObject& object, std::string_view dotted) {
  const TObject* obj = &object;
  for (;;) {
    const std::size_t dot = dotted.find('.');
    const std::string_view name = dotted.substr(0, dot);
    const TPropInfo* p = obj->ClassType().FindProperty(name);
    if (p == nullptr) {
      ADD_FAILURE() << obj->ClassType().Name << " has no property " << name;
      return "<none>";
    }
    if (dot != std::string_view::npos) {
      obj = p->GetObj(*obj);
      dotted.remove_prefix(dot + 1);
      continue;
    }
    switch (p->Kind) {
      case TTypeKind::String:
        return p->GetStr(*obj);
      case TTypeKind::Component: {
        const auto* c = dynamic_cast<const TComponent*>(p->GetObj(*obj));
        return c == nullptr ? "nil" : c->Name().str();
      }
      case TTypeKind::Event: {
        const TMethod m = p->GetMethod(*obj);
        if (!m) return "nil";
        const TMethodEntry* e = m.Data->ClassType().FindMethodByCode(m.Code);
        return e == nullptr ? "<unpublished>" : std::string(e->Name);
      }
      case TTypeKind::StringList: {
        std::string out;
        for (const std::string& s : p->GetList(*obj)) out += (out.empty() ? "" : "|") + s;
        return out;
      }
      case TTypeKind::Class:
      case TTypeKind::Binary:
        ADD_FAILURE() << name << " is not a plain value";
        return "<object>";
      default:
        return OrdText(*p, p->GetOrd(*obj));
    }
  }
}

}  // namespace Lumo
