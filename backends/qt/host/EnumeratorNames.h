#pragma once

// The names of an enumeration's enumerators at compile time, for checks that tie an
// enumeration to a table: the Qt face's Panel to the bar's roles, its LockKey flags to the
// lock keys. C++20 has no reflection, but the compiler spells a template's arguments in
// the function name std::source_location gives ("... [with auto V = Lumo::QtStatusBar::
// Panel::Caps; ...]" in GCC, "[V = ...]" in Clang), and spells a value that names no
// enumerator as a cast, "(Lumo::QtStatusBar::Panel)7". The check at the end stops the
// build where a compiler spells them otherwise.

#include <array>
#include <cstddef>
#include <source_location>
#include <string_view>
#include <utility>

namespace Lumo::EnumeratorNames {

// The name of the enumerator whose value is V, without its scope; empty when V names none.
template <auto V>
constexpr std::string_view NameOf() {
  const std::string_view function = std::source_location::current().function_name();
  const std::size_t start = function.find("V = ");
  if (start == std::string_view::npos) return {};
  std::string_view value = function.substr(start + 4);
  value = value.substr(0, value.find_first_of(";]"));
  if (value.empty() || value.front() == '(') return {};
  const std::size_t scope = value.rfind("::");
  return scope == std::string_view::npos ? value : value.substr(scope + 2);
}

namespace Detail {
template <class E, auto Values, std::size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> NamesOf(std::index_sequence<I...>) {
  return {NameOf<static_cast<E>(Values[I])>()...};
}
template <std::size_t Count>
constexpr std::array<std::size_t, Count> Counting() {
  std::array<std::size_t, Count> values{};
  for (std::size_t i = 0; i < Count; ++i) values[i] = i;
  return values;
}
}  // namespace Detail

// The names of E's enumerators with the values of Values (a std::array of numbers), in
// its order; empty for a value that names none.
template <class E, auto Values>
constexpr std::array<std::string_view, Values.size()> NamesOf() {
  return Detail::NamesOf<E, Values>(std::make_index_sequence<Values.size()>());
}

// The names of E's values 0 to Count - 1, empty for those that name no enumerator.
template <class E, std::size_t Count>
constexpr std::array<std::string_view, Count> NamesOfFirst() {
  return NamesOf<E, Detail::Counting<Count>()>();
}

namespace Check {
enum class TProbe { First, Second };
static_assert(NameOf<TProbe::Second>() == "Second" && NameOf<static_cast<TProbe>(2)>().empty(),
              "this compiler spells template arguments in a way EnumeratorNames.h cannot read");
}  // namespace Check

}  // namespace Lumo::EnumeratorNames
