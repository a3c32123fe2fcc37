#pragma once
// What-if figures of one working plan, computed in memory from a snapshot:
// every strategy side by side, each debt's payoff under both schedules and the
// total balance month by month. Nothing here reads or writes a table.
//
// Money that is summed is kept in whole cents (long long, added up in a
// TCentsSum so no sum can overflow), so a total never depends on the order it
// was added in; a figure the debt-reduction page shows in whole currency units
// is rounded from those cents the same way the page rounds it.

#include "engine/CentsSum.h"
#include "engine/PaymentPlan.h"
#include "engine/PromotionEvents.h"

#include <QString>

#include <chrono>
#include <vector>

class TPaymentRecEngine;

/// One row of the strategy comparison.
struct TStrategyResult {
    QString Name;     ///< "Minimum payments", "Avalanche", "Snowball" or "Custom"
    QString Strategy; ///< the Payoff Strategy value that gives this row; empty for minimum payments
    bool IsPlanStrategy = false; ///< the plan uses this strategy now
    int Months = 0;              ///< months to debt-free
    std::chrono::year_month_day DebtFreeDate{};
    long long InterestCents = 0;
    double TotalInterest = 0;    ///< whole units, as the page shows it
    double InterestSaved = 0;    ///< whole units: minimum payments' TotalInterest minus this row's
    int MonthsSaved = 0;         ///< minimum payments' Months minus this row's
    int FirstPayoffMonth = 0;    ///< 0 when no debt is ever paid off
    std::chrono::year_month_day FirstPayoffDate{};
    QString FirstPayoffCreditor;
    /// False when the schedule stopped at its cap with money still owed.
    bool Finished = true;
    long long BalanceLeftCents = 0; ///< owed when it stopped; 0 when finished
    /// The schedule's money left the range a person can mean: some balance, payment or
    /// interest, the total owed at the start, the interest total or the balance left is
    /// beyond MaxMeaningfulAmount (10¹⁵), or not a number. Its money figures are then held at
    /// that limit and mean nothing: say the plan runs away instead of showing them.
    /// AnalysePayoff also sets it when the total owed in some month is beyond the limit.
    bool OutOfRange = false;
};

/// One debt under both schedules.
struct TDebtPayoff {
    int Priority = 0; ///< 1-based place in the plan's order
    QString DebtType;
    QString CreditorName;
    int MinMonths = 0; ///< payments under minimum payments
    std::chrono::year_month_day MinPayoffDate{};
    long long MinInterestCents = 0;
    bool MinFinished = true;
    int PlanMonths = 0; ///< month of its last payment under the plan
    std::chrono::year_month_day PlanPayoffDate{};
    long long PlanInterestCents = 0;
    bool PlanFinished = true;
    /// Set when its promotion runs in the schedules.
    bool HasPromotion = false;
    TPromotionEvents Promotion;
    int MonthsSaved() const { return MinMonths - PlanMonths; }
};

struct TPayoffAnalysis {
    std::chrono::year_month_day StartDate{};
    /// Minimum payments first, then Avalanche and Snowball; Custom last, only when the plan
    /// uses it. Empty without debts.
    std::vector<TStrategyResult> Strategies;
    /// In the order the plan pays them off (ties keep the plan's order).
    std::vector<TDebtPayoff> Debts;
    /// Total balance owed after each month's payments; [0] is the start.
    std::vector<long long> MinBalanceCents;
    std::vector<long long> PlanBalanceCents;

    /// Index into Strategies of the row the plan uses; -1 without debts.
    int PlanRow() const;
    /// Index of the best strategy row (minimum payments excluded) by months, and by interest;
    /// ties go to the earlier row. -1 without debts.
    int FewestMonthsRow() const;
    int LeastInterestRow() const;
    /// Whether the row ties the best by months, by interest: every tied row is best.
    bool HasFewestMonths(int row) const;
    bool HasLeastInterest(int row) const;
};

/// The strategy rows' debts: the same debts in each strategy's order.
struct TStrategyOrders {
    std::vector<TDebts> Avalanche;
    std::vector<TDebts> Snowball;
};

/// `debts`, the plan's own order, InOrder of each strategy.
TStrategyOrders StrategyOrders(const std::vector<TDebts> &debts);

/// Every strategy side by side for `plan`, the working plan as the page computes it: its fields,
/// one-offs and debts in its own order. The row of the plan's strategy is computed from that
/// order, so it equals the page; the other rows from `orders`.
TPayoffAnalysis AnalysePayoff(const TPaymentRecEngine &engine, const TPaymentPlan &plan, const TStrategyOrders &orders,
                              int minPmtAllowed);

/// The minimum-payments row of `rows`, the schedule of `debts` (in the plan's order).
TStrategyResult MinimumPaymentsRow(const TMinPmtArray &rows, const std::vector<TDebts> &debts);
/// The plan's own row from its recorded accelerated schedule `run`.
TStrategyResult ScheduleRow(const TPaymentPlan &plan, const TKorvoSchedule &run);

/// The plan's own row alone (no minimum payments, no other strategy): one run of `plan` in
/// its own order. Months 0 without debts.
TStrategyResult PlanOutcome(const TPaymentRecEngine &engine, const TPaymentPlan &plan);
