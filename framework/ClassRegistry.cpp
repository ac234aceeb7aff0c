/*
 * Keeps one list of class descriptions for the whole program and makes components from class
 * names. FindClass answers null for an unknown name, while GetClass and CreateComponent throw.
 */
#include <lumo/ClassRegistry.h>

#include <string>
#include <vector>

#include <lumo/Exceptions.h>

namespace Lumo {

namespace {
std::vector<const TClassInfo*>& Registry() {
  static std::vector<const TClassInfo*> classes;
  return classes;
}
}  // namespace

void RegisterClass(const TClassInfo& cls) {
  // The first class registered under a name stays. The list keeps a pointer, so cls must outlive
  // it.
  if (FindClass(cls.Name) == nullptr) Registry().push_back(&cls);
}

const std::vector<const TClassInfo*>& RegisteredClasses() {
  return Registry();
}

const TClassInfo* FindClass(std::string_view name) {
  for (const TClassInfo* c : Registry())
    if (SameText(c->Name, name)) return c;
  return nullptr;
}

const TClassInfo& GetClass(std::string_view name) {
  const TClassInfo* cls = FindClass(name);
  // A class without a creator counts as not found.
  if (cls == nullptr || cls->Create == nullptr)
    throw EClassNotFound("Class " + std::string(name) + " not found");
  return *cls;
}

TComponent* CreateComponent(std::string_view className, TComponent* owner) {
  return GetClass(className).Create(owner);
}

}  // namespace Lumo
