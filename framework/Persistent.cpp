/*
 * Starts the chain of class information and supplies two general services: a range check driven by
 * a property's declaration, and an Assign that throws unless a class overrides it.
 */
#include <lumo/Persistent.h>

#include <string>

#include <lumo/Exceptions.h>

namespace Lumo {

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo info{"TObject"};
  return info;
}

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo info{"TPersistent", &TObject::StaticClass()};
  return info;
}

void CheckRange(const TObject& object, std::string_view name, std::int64_t value) {
  // An object whose class has no property of that name passes unchecked.
  if (const TPropInfo* prop = object.ClassType().FindProperty(name)) prop->CheckRange(value);
}

void TPersistent::Assign(const TPersistent& source) {
  throw EConvertError("Cannot assign a " + std::string(source.ClassName()) + " to a " +
                      std::string(ClassName()));
}

}  // namespace Lumo
