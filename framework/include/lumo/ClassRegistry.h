#pragma once

#include <string_view>
#include <vector>

#include <lumo/Component.h>

namespace Lumo {

// Makes a class known to the stored-form reader by its name.
void RegisterClass(const TClassInfo& cls);
// Registers each of the classes T, in order.
template <class... T>
void RegisterClasses() {
  (RegisterClass(T::StaticClass()), ...);
}
// Every registered class, in the order of registration.
const std::vector<const TClassInfo*>& RegisteredClasses();
// The registered class of that name (case-insensitive), or null.
const TClassInfo* FindClass(std::string_view name);
// The registered class, or EClassNotFound "Class TX not found".
const TClassInfo& GetClass(std::string_view name);
// Creates a component of the named class with the given owner (the virtual
// constructor); EClassNotFound when the class is unknown or cannot be created.
TComponent* CreateComponent(std::string_view className, TComponent* owner);

// Registers the library's own component classes.
void RegisterLibraryClasses();

}  // namespace Lumo
