#pragma once

#include <cstdint>
#include <string_view>

#include <lumo/TypInfo.h>

namespace Lumo {

// Root of every class with type information.
class TObject {
 public:
  virtual ~TObject() = default;
  // The type information of TObject itself.
  static const TClassInfo& StaticClass();
  // The type information of the object's class, the most derived one.
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  // The name of the object's class.
  std::string_view ClassName() const { return ClassType().Name; }
  // Whether the object's class is cls or derives from it.
  bool InheritsFrom(const TClassInfo& cls) const { return ClassType().InheritsFrom(cls); }
};

// The check of a property setter: raises ERangeError as TPropInfo::CheckRange when
// value lies outside the range that object's class declares for its property name. A
// class that does not publish the property gives it no range.
void CheckRange(const TObject& object, std::string_view name, std::int64_t value);

// An object whose published properties can be stored with a form.
class TPersistent : public TObject {
  LUMO_CLASS(TPersistent)

  // Copies source's attributes into this object. The base refuses with
  // EConvertError "Cannot assign a TX to a TY".
  virtual void Assign(const TPersistent& source);
};

}  // namespace Lumo
