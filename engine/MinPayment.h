#pragma once
// The amounts the "minimum payment allowed" setting can take: no debt's
// minimum payment is ever below it.

#include <algorithm>
#include <array>

inline constexpr std::array<int, 5> MinPmtAllowedAmounts{15, 20, 25, 30, 35};
inline constexpr int DefaultMinPmtAllowed = 25;

constexpr bool IsMinPmtAllowedAmount(int amount)
{
    return std::find(MinPmtAllowedAmounts.begin(), MinPmtAllowedAmounts.end(), amount) != MinPmtAllowedAmounts.end();
}
