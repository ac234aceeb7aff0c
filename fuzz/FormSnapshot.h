#pragma once

// Everything a person could see of a read form, as text: the root and every component it
// owns (in name order), with its class, its parent and the value of every published property,
// stored or not, nested objects included. Parts that a component makes itself (a status bar's
// panels) are seen through the properties that publish them. Two forms with the same
// snapshot are the same form, whatever their texts.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <lumo/Component.h>
#include <lumo/Controls.h>
#include <lumo/TypInfo.h>

namespace LumoFuzz {

inline void SnapshotProperties(const Lumo::TObject& object, const std::string& prefix,
                               std::string& out, int depth) {
  for (const Lumo::TPropInfo* p : object.ClassType().Properties()) {
    const std::string name = prefix + std::string(p->Name);
    std::string value;
    switch (p->Kind) {
      case Lumo::TTypeKind::String:
        if (p->GetStr != nullptr) value = "'" + p->GetStr(object) + "'";
        break;
      case Lumo::TTypeKind::Class:
        if (p->GetObj != nullptr && depth < 4) {
          if (const Lumo::TObject* nested = p->GetObj(object))
            SnapshotProperties(*nested, name + ".", out, depth + 1);
        }
        continue;
      case Lumo::TTypeKind::Component:
        if (p->GetObj != nullptr) {
          const auto* c = dynamic_cast<const Lumo::TComponent*>(p->GetObj(object));
          value = c == nullptr ? "nil" : c->Name().str();
        }
        break;
      case Lumo::TTypeKind::Event:
        if (p->GetMethod != nullptr) {
          const Lumo::TMethod m = p->GetMethod(object);
          const Lumo::TMethodEntry* e = m ? m.Data->ClassType().FindMethodByCode(m.Code) : nullptr;
          value = !m ? "nil" : e == nullptr ? "<unpublished>" : std::string(e->Name);
        }
        break;
      case Lumo::TTypeKind::StringList:
        if (p->GetList != nullptr)
          for (const std::string& s : p->GetList(object)) value += "'" + s + "' ";
        break;
      case Lumo::TTypeKind::Binary:
        if (p->GetBytes != nullptr) {
          // FNV-1a of the bytes and their count: equal data, equal text.
          std::uint64_t hash = 1469598103934665603u;
          const auto bytes = p->GetBytes(object);
          for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211u;
          value = std::to_string(bytes.size()) + " bytes #" + std::to_string(hash);
        }
        break;
      default:
        if (p->GetOrd != nullptr) value = std::to_string(p->GetOrd(object));
        break;
    }
    out += "  " + name + " = " + value + "\n";
  }
}

inline void SnapshotComponent(const Lumo::TComponent& c, std::string& out) {
  out += c.Name().str() + ": " + std::string(c.ClassType().Name);
  if (const auto* control = dynamic_cast<const Lumo::TControl*>(&c))
    out += " in " + (control->GetParent() ? control->GetParent()->Name().str() : "nothing");
  out += "\n";
  SnapshotProperties(c, "", out, 0);
}

// The root first, then its components by name: the writer puts a form's controls before
// its other components, so reading what it wrote may make them in another order.
inline std::string Snapshot(const Lumo::TComponent& root) {
  std::string out;
  SnapshotComponent(root, out);
  std::vector<std::string> parts;
  for (int i = 0; i < root.ComponentCount(); ++i) {
    parts.emplace_back();
    SnapshotComponent(*root.Components(i), parts.back());
  }
  std::sort(parts.begin(), parts.end());
  for (const std::string& part : parts) out += part;
  return out;
}

}  // namespace LumoFuzz
