#pragma once

// Run-time type information: each class declares its published properties in one table
// next to the class, chained to its base class's table. The stored-form reader and
// writer, the tools and the tests all read these tables; nothing else lists property
// names.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <lumo/Sets.h>

namespace Lumo {

class TObject;
class TComponent;
struct TClassInfo;

// The kind of a published property, which says how it is read, written and stored.
enum class TTypeKind {
  Integer,      // signed integer of the declared range
  Enumeration,  // ordinal with identifiers
  Boolean,      // False / True
  String,       // short string
  Color,        // TColor: identifier where one exists, number otherwise
  Cursor,       // TCursor: identifier where one exists, number otherwise
  Set,          // bit mask of an enumeration's members
  Class,        // nested persistent object stored under dotted names
  Event,        // handler bound by its published name
  Component,    // reference to another component of the same form
  StringList,   // list of strings: ( 'a' 'b' )
  Binary,       // bytes: { 0A0B... }
};

// Whether a property of the kind is an ordinal one, read and written as a number through
// GetOrd and SetOrd (a set as its bit mask). The reader, the writer and the property
// entries all ask this; each kind is listed here, so that a new one must be placed.
constexpr bool IsOrdinal(TTypeKind kind) {
  switch (kind) {
    case TTypeKind::Integer:
    case TTypeKind::Enumeration:
    case TTypeKind::Boolean:
    case TTypeKind::Color:
    case TTypeKind::Cursor:
    case TTypeKind::Set:
      return true;
    case TTypeKind::String:
    case TTypeKind::Class:
    case TTypeKind::Event:
    case TTypeKind::Component:
    case TTypeKind::StringList:
    case TTypeKind::Binary:
      return false;
  }
  return false;
}

// One identifier of an enumeration, colour or cursor table.
struct TIdent {
  // The identifier as stored forms spell it.
  std::string_view Name;
  // The ordinal value it stands for.
  std::int32_t Value;
};

// An ordinal type: its range and, for enumerations, colours, cursors and set
// elements, its identifiers.
struct TOrdType {
  // The type's name, as messages give it.
  std::string_view Name;
  // The smallest and the largest value in the range.
  std::int64_t Min;
  std::int64_t Max;
  // The identifiers, none for a plain integer range.
  std::span<const TIdent> Idents = {};

  const TIdent* FindIdent(std::string_view name) const;  // case-insensitive
  // The first identifier of value; null when none has it.
  const TIdent* FindValue(std::int64_t value) const;
};

// The standard integer types.
extern const TOrdType ShortIntType;  // 8-bit signed
extern const TOrdType ByteType;      // 8-bit unsigned
extern const TOrdType SmallIntType;  // 16-bit signed
extern const TOrdType WordType;      // 16-bit unsigned
extern const TOrdType LongIntType;   // 32-bit signed
extern const TOrdType BooleanType;

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
// What an event can call besides a method: a callable taking the sender, or nothing.
template <class F>
concept EventCallable = std::invocable<F&, TObject*> || std::invocable<F&>;
}  // namespace detail

// What an event holds: a method bound to an object, or any callable. A method is Code, a
// thunk that calls the member function, on Data; stored forms bind only these, by the
// names a class publishes. A callable (a lambda, a function object) is held by Callable
// and shared by the copies of the event. Two events are equal when they call the same
// method on the same object, or share one callable.
struct TMethod {
  // A thunk that calls a member function of self with sender.
  using TCode = void (*)(TObject* self, TObject* sender);
  // The thunk of a bound method, null for none or for a callable.
  TCode Code = nullptr;
  // The object the method is called on.
  TObject* Data = nullptr;
  // The callable, when the event holds one instead of a method.
  std::shared_ptr<const std::function<void(TObject*)>> Callable;

  TMethod() = default;
  // Binds code to data; the empty event by default.
  TMethod(TCode code, TObject* data) : Code(code), Data(data) {}
  // Any callable: SetOnClick([&](TObject* sender) { ... }), or one that takes nothing,
  // SetOnTimer([&] { ... }). An empty std::function or a null function pointer binds
  // nothing.
  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, TMethod> && detail::EventCallable<std::decay_t<F>>)
      TMethod(F&& f) {
    using D = std::decay_t<F>;
    if constexpr (std::is_pointer_v<D> || detail::IsStdFunction<D>::value) {
      if (!f) return;
    }
    if constexpr (std::invocable<D&, TObject*>) {
      Callable = std::make_shared<const std::function<void(TObject*)>>(std::forward<F>(f));
    } else {
      Callable = std::make_shared<const std::function<void(TObject*)>>(
          [g = D(std::forward<F>(f))](TObject*) mutable { g(); });
    }
  }

  explicit operator bool() const { return Code != nullptr || Callable != nullptr; }
  void operator()(TObject* sender) const {
    if (Callable != nullptr)
      (*Callable)(sender);
    else
      Code(Data, sender);
  }
  friend bool operator==(const TMethod&, const TMethod&) = default;
};
// An event handler that takes only the sender.
using TNotifyEvent = TMethod;

namespace detail {
template <class T>
struct MemberTraits;
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...)> {
  using Class = C;
};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) const> {
  using Class = C;
  using Result = std::remove_cvref_t<R>;
};
template <class C, class R>
struct MemberTraits<R C::*> {
  using Class = C;
  using Result = R;
};
template <auto M>
using ClassOf = typename MemberTraits<decltype(M)>::Class;
template <auto M>
using ResultOf = typename MemberTraits<decltype(M)>::Result;

template <class V>
std::int64_t ToOrd(const V& v) {
  if constexpr (requires { v.Bits(); })
    return static_cast<std::int64_t>(v.Bits());
  else
    return static_cast<std::int64_t>(v);
}
template <class V>
V FromOrd(std::int64_t v) {
  if constexpr (requires { V::FromBits(0u); })
    return V::FromBits(static_cast<std::uint32_t>(v));
  else
    return static_cast<V>(v);
}

template <auto Method>
void MethodThunk(TObject* self, TObject* sender) {
  (static_cast<ClassOf<Method>*>(self)->*Method)(sender);
}
}  // namespace detail

// An event bound to a member function: MakeEvent<&TBar::UpdateKeys>(this).
template <auto Method>
TMethod MakeEvent(detail::ClassOf<Method>* self) {
  return {&detail::MethodThunk<Method>, static_cast<TObject*>(self)};
}

// One published property. Only the accessors of its kind are set.
struct TPropInfo {
  // The property's name, as stored forms spell it.
  std::string_view Name;
  // Its kind, which says which accessors are set; Integer by default.
  TTypeKind Kind = TTypeKind::Integer;
  const TOrdType* Type = nullptr;            // ordinal kinds, and the element type of a set
  const TClassInfo* ClassRef = nullptr;      // Class and Component kinds
  std::optional<std::int64_t> Default;       // the declared default of an ordinal property
  bool (*Stored)(const TObject&) = nullptr;  // null: always eligible for storing

  // Reads an ordinal property's value as a number (a set as its bit mask).
  std::int64_t (*GetOrd)(const TObject&) = nullptr;
  // The setter itself, which sees the value narrowed to its parameter's type.
  void (*OrdSetter)(TObject&, std::int64_t) = nullptr;
  // The accessors of the other kinds: string, object, event, string list and bytes; null
  // for a property of another kind.
  std::string (*GetStr)(const TObject&) = nullptr;
  void (*SetStr)(TObject&, std::string_view) = nullptr;
  TObject* (*GetObj)(const TObject&) = nullptr;
  void (*SetObj)(TObject&, TObject*) = nullptr;
  TMethod (*GetMethod)(const TObject&) = nullptr;
  void (*SetMethod)(TObject&, TMethod) = nullptr;
  std::vector<std::string> (*GetList)(const TObject&) = nullptr;
  void (*SetList)(TObject&, const std::vector<std::string>&) = nullptr;
  std::vector<std::uint8_t> (*GetBytes)(const TObject&) = nullptr;
  void (*SetBytes)(TObject&, std::span<const std::uint8_t>) = nullptr;

  // Whether the kind is an ordinal one (see Lumo::IsOrdinal).
  bool IsOrdinal() const { return Lumo::IsOrdinal(Kind); }
  // Whether object o is to store this property: always when Stored is null.
  bool IsStored(const TObject& o) const { return Stored == nullptr || Stored(o); }

  // The range of an ordinal property: its type's, Boolean's for a Boolean without one,
  // LongInt's otherwise.
  const TOrdType& Range() const;
  // Raises ERangeError "VALUE is out of range for 'NAME' (MIN..MAX)", the reader's
  // message, when value lies outside Range(); name defaults to the property's. A set,
  // whose value is a mask of members, is not checked here: its members are identifiers.
  void CheckRange(std::int64_t value, std::string_view name = {}) const;
  // Writes an ordinal through the setter once CheckRange lets it.
  void SetOrd(TObject& object, std::int64_t value) const {
    CheckRange(value);
    OrdSetter(object, value);
  }
};

// A published handler method, bound by name when a form is read.
struct TMethodEntry {
  // The method's published name.
  std::string_view Name;
  // The thunk that calls the method on self, with sender.
  void (*Code)(TObject* self, TObject* sender);
};

// A published field of a form class: set to the component of the same name when the
// form is read. Assign returns false when the component's class does not fit.
struct TFieldEntry {
  // The field's published name.
  std::string_view Name;
  // Sets root's field to value (null clears it).
  bool (*Assign)(TObject& root, TComponent* value);
};

// The class's identity, its published tables and its virtual constructor.
struct TClassInfo {
  // The class's name, as stored forms spell it.
  std::string_view Name;
  // The base class's information; null for TObject.
  const TClassInfo* Parent = nullptr;
  // Properties declared by this class, in declared order. An entry whose name is an
  // inherited property's replaces that property in its place.
  std::span<const TPropInfo> OwnProps = {};
  // The handler methods and the component fields this class publishes.
  std::span<const TMethodEntry> Methods = {};
  std::span<const TFieldEntry> Fields = {};
  // Creates an instance with the given owner; null for classes that cannot be made
  // by name.
  TComponent* (*Create)(TComponent* owner) = nullptr;

  // All published properties, base class first, replacements in place.
  const std::vector<const TPropInfo*>& Properties() const;
  // Property names are matched exactly, so a misspelt stored name is an error.
  const TPropInfo* FindProperty(std::string_view name) const;
  // The published handler method of that name (ASCII case ignored), or of that thunk, and
  // the published field of that name, searched in this class and then its bases; null when
  // none has it.
  const TMethodEntry* FindMethod(std::string_view name) const;
  const TMethodEntry* FindMethodByCode(void (*code)(TObject*, TObject*)) const;
  const TFieldEntry* FindField(std::string_view name) const;
  // Whether this class is base or derives from it.
  bool InheritsFrom(const TClassInfo& base) const;

  // The flattened list, built on first use; not part of the declaration.
  mutable std::vector<const TPropInfo*> flat_ = {};
  mutable bool built_ = false;
};

// Compares identifiers ignoring the case of ASCII letters; other bytes must be equal.
bool SameText(std::string_view a, std::string_view b);
// c in lower case when it is an ASCII capital letter, unchanged otherwise.
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Builders for table entries. Getters are const member functions; setters take the
// value (or a reference to it).
namespace Prop {

// What a property declares besides its accessors.
struct Options {
  // The default of an ordinal property, which is not stored; none by default.
  std::optional<std::int64_t> Default = std::nullopt;
  // Whether an object stores the property; null stores it always.
  bool (*Stored)(const TObject&) = nullptr;
};

// An entry of the given name and kind, with no accessors.
inline TPropInfo Make(std::string_view name, TTypeKind kind) {
  TPropInfo p;
  p.Name = name;
  p.Kind = kind;
  return p;
}

// An ordinal property of the given kind and type, read and written as a 64-bit number.
template <auto Getter, auto Setter>
TPropInfo Ord(std::string_view name, TTypeKind kind, const TOrdType* type, Options opt = {}) {
  using C = detail::ClassOf<Getter>;
  using V = detail::ResultOf<Getter>;
  TPropInfo p = Make(name, kind);
  p.Type = type;
  p.Default = opt.Default;
  p.Stored = opt.Stored;
  p.GetOrd = [](const TObject& o) { return detail::ToOrd((static_cast<const C&>(o).*Getter)()); };
  p.OrdSetter = [](TObject& o, std::int64_t v) {
    (static_cast<C&>(o).*Setter)(detail::FromOrd<V>(v));
  };
  return p;
}

// An integer property of the given range.
template <auto Getter, auto Setter>
TPropInfo Int(std::string_view name, const TOrdType& type, Options opt = {}) {
  return Ord<Getter, Setter>(name, TTypeKind::Integer, &type, opt);
}
// An enumeration property of the given type.
template <auto Getter, auto Setter>
TPropInfo Enum(std::string_view name, const TOrdType& type, Options opt = {}) {
  return Ord<Getter, Setter>(name, TTypeKind::Enumeration, &type, opt);
}
// A Boolean property, stored as False or True.
template <auto Getter, auto Setter>
TPropInfo Bool(std::string_view name, Options opt = {}) {
  return Ord<Getter, Setter>(name, TTypeKind::Boolean, &BooleanType, opt);
}
// A set property; elementType is the enumeration of its members.
template <auto Getter, auto Setter>
TPropInfo Set(std::string_view name, const TOrdType& elementType, Options opt = {}) {
  return Ord<Getter, Setter>(name, TTypeKind::Set, &elementType, opt);
}

// A string property; the getter returns something a std::string_view can be made from.
template <auto Getter, auto Setter>
TPropInfo Str(std::string_view name, Options opt = {}) {
  using C = detail::ClassOf<Getter>;
  TPropInfo p = Make(name, TTypeKind::String);
  p.Stored = opt.Stored;
  p.GetStr = [](const TObject& o) {
    return std::string(std::string_view((static_cast<const C&>(o).*Getter)()));
  };
  p.SetStr = [](TObject& o, std::string_view v) { (static_cast<C&>(o).*Setter)(v); };
  return p;
}

// A nested persistent object. Setter may be nullptr when the object is only read and its
// own properties are set (the loader never writes such a property as a whole).
template <auto Getter, auto Setter = nullptr>
TPropInfo Object(std::string_view name, const TClassInfo& cls, Options opt = {}) {
  using C = detail::ClassOf<Getter>;
  using V = std::remove_pointer_t<detail::ResultOf<Getter>>;
  TPropInfo p = Make(name, TTypeKind::Class);
  p.ClassRef = &cls;
  p.Stored = opt.Stored;
  p.GetObj = [](const TObject& o) -> TObject* {
    return static_cast<TObject*>((static_cast<const C&>(o).*Getter)());
  };
  if constexpr (!std::is_null_pointer_v<decltype(Setter)>) {
    p.SetObj = [](TObject& o, TObject* v) { (static_cast<C&>(o).*Setter)(static_cast<V*>(v)); };
  }
  return p;
}

// A reference to another component of the same form, stored by its name.
template <auto Getter, auto Setter>
TPropInfo Component(std::string_view name, const TClassInfo& cls, Options opt = {}) {
  TPropInfo p = Object<Getter, Setter>(name, cls, opt);
  p.Kind = TTypeKind::Component;
  return p;
}

// An event property: the getter returns the TMethod, the setter takes one.
template <auto Getter, auto Setter>
TPropInfo Event(std::string_view name) {
  using C = detail::ClassOf<Getter>;
  TPropInfo p = Make(name, TTypeKind::Event);
  p.GetMethod = [](const TObject& o) { return (static_cast<const C&>(o).*Getter)(); };
  p.SetMethod = [](TObject& o, TMethod m) { (static_cast<C&>(o).*Setter)(m); };
  return p;
}

// A string list property, stored as ( 'a' 'b' ).
template <auto Getter, auto Setter>
TPropInfo List(std::string_view name, Options opt = {}) {
  using C = detail::ClassOf<Getter>;
  TPropInfo p = Make(name, TTypeKind::StringList);
  p.Stored = opt.Stored;
  p.GetList = [](const TObject& o) { return (static_cast<const C&>(o).*Getter)(); };
  p.SetList = [](TObject& o, const std::vector<std::string>& v) {
    (static_cast<C&>(o).*Setter)(v);
  };
  return p;
}

// A binary property, stored as { 0A0B... }.
template <auto Getter, auto Setter>
TPropInfo Bytes(std::string_view name, Options opt = {}) {
  using C = detail::ClassOf<Getter>;
  TPropInfo p = Make(name, TTypeKind::Binary);
  p.Stored = opt.Stored;
  p.GetBytes = [](const TObject& o) { return (static_cast<const C&>(o).*Getter)(); };
  p.SetBytes = [](TObject& o, std::span<const std::uint8_t> v) { (static_cast<C&>(o).*Setter)(v); };
  return p;
}

}  // namespace Prop

// A published handler method: Published<&TForm1::cmdColorClick>("cmdColorClick").
template <auto Method>
constexpr TMethodEntry Published(std::string_view name) {
  return {name, &detail::MethodThunk<Method>};
}

// A published component field: PublishedField<&TForm1::cmdColor>("cmdColor").
template <auto Field>
TFieldEntry PublishedField(std::string_view name) {
  using C = detail::ClassOf<Field>;
  using V = std::remove_pointer_t<detail::ResultOf<Field>>;
  return {name, [](TObject& root, TComponent* value) {
            auto* typed = dynamic_cast<V*>(value);
            if (value != nullptr && typed == nullptr) return false;
            static_cast<C&>(root).*Field = typed;
            return true;
          }};
}

// Declares a class's type information; put it first in the class body.
#define LUMO_CLASS(Class)                                \
 public:                                                 \
  static const ::Lumo::TClassInfo& StaticClass();        \
  const ::Lumo::TClassInfo& ClassType() const override { \
    return StaticClass();                                \
  }

// A component's virtual constructor for its class table.
template <class T>
TComponent* CreateInstance(TComponent* owner) {
  return new T(owner);
}

}  // namespace Lumo
