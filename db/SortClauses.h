#pragma once
// The three orders of the working debts, as the ORDER BY clauses of the Debts
// table, by sort index: 0 Avalanche, 1 Snowball, 2 Custom. The only clauses
// any statement may be given.

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 3> DebtSortClauses{"Avalanche DESC", "Snowball DESC", "Priority"};
inline constexpr int AvalancheSortIndex = 0;
inline constexpr int SnowballSortIndex = 1;
inline constexpr int PrioritySortIndex = 2;
