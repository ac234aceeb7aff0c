// Not API: the orders TLumoStatusBar walks its roles in, each derived from kPanelRoles at
// compile time, and the rules a row of that table keeps. For Status.cpp only.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include <lumo/LockKeys.h>
#include <lumo/Status.h>

namespace Lumo::PanelRoleOrders {

constexpr std::size_t kRoleCount = std::size(kPanelRoles);
using TRoleOrder = std::array<const TPanelRole*, kRoleCount>;

// The roles from the right end inward, as the bar makes their panels: each one aligned
// right packs in to the left of the one made before it, and the status panel, which takes
// what they leave, comes last.
constexpr TRoleOrder kRightToLeft = [] {
  TRoleOrder order{};
  for (std::size_t i = 0; i < kRoleCount; ++i) order[i] = &kPanelRoles[i];
  std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->Rank > b->Rank; });
  return order;
}();

// The order Color and Font are written in: the status panel first, whose colour and font
// the bar reads back, then the others as they were made.
constexpr TRoleOrder kWriteOrder = [] {
  TRoleOrder order = kRightToLeft;
  std::rotate(order.begin(), order.end() - 1, order.end());
  return order;
}();

// The indicators, in the order of their lock keys, which UpdateKeys reads them in.
constexpr std::size_t kIndicatorCount =
    std::count_if(std::begin(kPanelRoles), std::end(kPanelRoles),
                  [](auto& role) { return role.Key.has_value(); });
constexpr auto kIndicators = [] {
  std::array<const TPanelRole*, kIndicatorCount> indicators{};
  auto next = indicators.begin();
  for (const TLockKeyInfo& key : kLockKeys)
    for (const TPanelRole& role : kPanelRoles)
      if (role.Key == key.Key) *next++ = &role;
  return indicators;
}();

// The rules a row of kPanelRoles keeps: each role has a field, a name and a rank of its
// own; the status panel, whose colour and font the bar's Color and Font read, is the one
// that takes the rest, and is made last; an indicator has a lock key that no other shows,
// and a text; the other roles have neither.
constexpr bool RolesAreSound() {
  for (std::size_t i = 0; i < kRoleCount; ++i) {
    const TPanelRole& role = kPanelRoles[i];
    if (role.Key.has_value() == role.Text.empty()) return false;
    if ((role.Align == alClient) != (role.Options == &TLumoStatusBar::StatPanel)) return false;
    for (std::size_t j = 0; j < i; ++j) {
      const TPanelRole& other = kPanelRoles[j];
      if (other.Options == role.Options || other.Name == role.Name || other.Rank == role.Rank ||
          (role.Key && other.Key == role.Key))
        return false;
    }
  }
  return kRightToLeft.back()->Options == &TLumoStatusBar::StatPanel;
}
static_assert(RolesAreSound(), "a row of kPanelRoles breaks a rule of Status_p.h");

}  // namespace Lumo::PanelRoleOrders
