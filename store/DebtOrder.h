#pragma once
// The payoff order of the working debts: a strategy names a sort clause, and
// the Debts table is rewritten so that Priority and rowid run 1..n in it.

#include <QString>

class Database;

// "Avalanche" -> "Avalanche DESC", "Snowball" -> "Snowball DESC", anything
// else (exact comparison) -> "Priority".
QString SortClauseForStrategy(const QString &AStrategy);
// Rewrites Debts in the given order with priorities 1..n; all or nothing.
void RenumberDebts(Database &db, const QString &planSort);

// The three tables that hold debts; a saved plan's debts share hist_Debts.
enum class DebtTable { Working, Scratch, Saved };

// Gives every debt without a usable DebtID one, so each plan's ids are
// unique: a debt takes its place in Priority order (1..n) when no other debt
// of its plan holds that id, else the next id above them all. A DebtID that
// is no whole number from 1 up, or one an earlier debt of the plan already
// holds, counts as missing; every other id is kept.
void NumberDebtsWithoutId(Database &db, DebtTable table);

// The working plan as opening it leaves it: the debts renumbered in the order
// of its stored strategy. Returns that order's sort clause.
QString SortWorkingDebts(Database &db);
