#include <lumo/Resources.h>

#include <map>
#include <mutex>
#include <string>

#include <lumo/Exceptions.h>

namespace Lumo {

namespace {

// Upper-cases ASCII letters only, so that a lookup never depends on the C locale.
std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::span<const std::uint8_t>, std::less<>> resources;
};

// Built on first use, so that registration works from any point of start-up.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterResource(std::string_view name, std::span<const std::uint8_t> bytes) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.resources.insert_or_assign(NameKey(name), bytes);
}

std::span<const std::uint8_t> FindResource(std::string_view name) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.resources.find(NameKey(name));
  if (found == registry.resources.end()) {
    throw EResNotFound("Resource " + std::string(name) + " not found");
  }
  return found->second;
}

std::string_view ResourceText(std::string_view name) {
  std::span<const std::uint8_t> bytes = FindResource(name);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace Lumo
