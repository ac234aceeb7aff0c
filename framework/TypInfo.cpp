/*
 * Answers run-time questions about types: the range and identifiers of ordinals, and the
 * properties, methods, fields and ancestry of classes. Properties come from a flattened list that
 * each class builds on first request, starting from its parent's. The other look-ups walk the
 * Parent chain upwards from the class itself, so the most derived entry wins.
 */
#include <lumo/TypInfo.h>

#include <cctype>
#include <limits>
#include <string>

#include <lumo/Exceptions.h>

namespace Lumo {

const TOrdType ShortIntType{"ShortInt", -128, 127};
const TOrdType ByteType{"Byte", 0, 255};
const TOrdType SmallIntType{"SmallInt", -32768, 32767};
const TOrdType WordType{"Word", 0, 65535};
const TOrdType LongIntType{"LongInt", std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max()};

namespace {
constexpr TIdent kBooleanIdents[] = {{"False", 0}, {"True", 1}};
}
const TOrdType BooleanType{"Boolean", 0, 1, kBooleanIdents};

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// An explicit Type wins; without one, a Boolean gets 0..1 and any other kind the full 32-bit
// range.
const TOrdType& TPropInfo::Range() const {
  if (Type != nullptr) return *Type;
  return Kind == TTypeKind::Boolean ? BooleanType : LongIntType;
}

void TPropInfo::CheckRange(std::int64_t value, std::string_view name) const {
  // Set values pass unchecked. For the rest both limits are inclusive: with WordType 65535 passes
  // and 65536 throws.
  if (Kind == TTypeKind::Set) return;
  const TOrdType& range = Range();
  if (value >= range.Min && value <= range.Max) return;
  throw ERangeError(std::to_string(value) + " is out of range for '" +
                    std::string(name.empty() ? Name : name) + "' (" + std::to_string(range.Min) +
                    ".." + std::to_string(range.Max) + ")");
}

const TIdent* TOrdType::FindIdent(std::string_view name) const {
  for (const TIdent& i : Idents)
    if (SameText(i.Name, name)) return &i;
  return nullptr;
}

// Gives null for a value without an identifier, so callers must be ready to handle the bare
// number.
const TIdent* TOrdType::FindValue(std::int64_t value) const {
  for (const TIdent& i : Idents)
    if (i.Value == value) return &i;
  return nullptr;
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
  if (built_) return flat_;
  if (Parent != nullptr) flat_ = Parent->Properties();
  // A redeclared property takes over the inherited slot, so the order stays stable: a parent's A,
  // B and an own B, C give A, own B, C. The list points into OwnProps, which must therefore
  // outlive it.
  for (const TPropInfo& p : OwnProps) {
    bool replaced = false;
    for (const TPropInfo*& inherited : flat_) {
      if (SameText(inherited->Name, p.Name)) {
        inherited = &p;
        replaced = true;
        break;
      }
    }
    if (!replaced) flat_.push_back(&p);
  }
  built_ = true;
  return flat_;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (const TPropInfo* p : Properties())
    if (p->Name == name) return p;
  return nullptr;
}

const TMethodEntry* TClassInfo::FindMethod(std::string_view name) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
    for (const TMethodEntry& m : c->Methods)
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

// Matches by function address, the reverse of FindMethod; null when no class in the chain lists
// the code.
const TMethodEntry* TClassInfo::FindMethodByCode(void (*code)(TObject*, TObject*)) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
    for (const TMethodEntry& m : c->Methods)
      if (m.Code == code) return &m;
  return nullptr;
}

const TFieldEntry* TClassInfo::FindField(std::string_view name) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
    for (const TFieldEntry& f : c->Fields)
      if (SameText(f.Name, name)) return &f;
  return nullptr;
}

// A class counts as inheriting from itself. Identity is the address, so each class needs exactly
// one TClassInfo object.
bool TClassInfo::InheritsFrom(const TClassInfo& base) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
    if (c == &base) return true;
  return false;
}

}  // namespace Lumo
