#pragma once

// The bar's panels as the tests walk them, taken from the bar's table of roles.

#include <algorithm>
#include <vector>

#include <lumo/Status.h>

namespace LumoTest {

// The options of every panel, in the order of the roles (kPanelRoles).
inline std::vector<Lumo::TPanelOptions*> AllPanels(const Lumo::TLumoStatusBar& bar) {
  std::vector<Lumo::TPanelOptions*> options;
  for (const Lumo::TPanelRole& role : Lumo::kPanelRoles) options.push_back(bar.*role.Options);
  return options;
}

// The options of every panel from left to right, as they stand on screen.
inline std::vector<Lumo::TPanelOptions*> LeftToRight(const Lumo::TLumoStatusBar& bar) {
  std::vector<const Lumo::TPanelRole*> roles;
  for (const Lumo::TPanelRole& role : Lumo::kPanelRoles) roles.push_back(&role);
  std::ranges::sort(roles, {}, &Lumo::TPanelRole::Rank);
  std::vector<Lumo::TPanelOptions*> options;
  for (const Lumo::TPanelRole* role : roles) options.push_back(bar.*role->Options);
  return options;
}

}  // namespace LumoTest
