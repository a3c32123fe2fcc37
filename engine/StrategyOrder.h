#pragma once
// The payoff order of a strategy, as the Debts table's generated columns and the sort clauses
// order the working debts, computed from the debts themselves.

#include "engine/PaymentPlan.h"

#include <QString>

#include <optional>
#include <vector>

/// A debt's order keys exactly as the Debts table's generated columns hold them; no value where
/// SQL gives NULL (a division by zero, or arithmetic that is not a number):
///   OMI       = SqlRound(Balance × APR / 1200, 2)
///   Snowball  = SqlRound(Payment / (Balance + OMI + 0.01), 12)
///   Avalanche = SqlRound(APR + Snowball, 12)
struct TOrderKeys {
    std::optional<double> OMI;
    std::optional<double> Snowball;
    std::optional<double> Avalanche;
};
TOrderKeys OrderKeys(const TDebts &debt);

/// SQLite's round(x, digits) to the bit, as SQLite 3.40 (Debian 12) computes it: the text of
/// printf "%!.*f" (at most 16 significant digits, taken in long double after adding half a unit
/// of the last digit, plus 3e-16 of x where few digits are asked for relative to x's size), read
/// back by SQLite's own text-to-number conversion. A half rounds up, and so does a value a hair
/// below a half. |x| above 2^52 is returned as it is.
double SqlRound(double x, int digits);

/// The debts in the order of `strategy`: "Avalanche" and "Snowball" by their key, highest
/// first and a key without value last; anything else by Priority, lowest first. Ties keep the
/// order of `debts`, as SQLite's sort keeps the table's order (the working table's order is
/// its Priority order).
std::vector<TDebts> InOrder(const std::vector<TDebts> &debts, const QString &strategy);
/// The same order as positions in `debts`, for callers that carry more than a debt's values.
std::vector<std::size_t> OrderOf(const std::vector<TDebts> &debts, const QString &strategy);
