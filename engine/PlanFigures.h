#pragma once
// Everything the Debt Reduction page and the savings report show of one plan,
// with both schedules they come from, computed once from a snapshot.

#include "engine/PayoffAnalysis.h"
#include "engine/PaymentPlan.h"
#include "engine/PromotionEvents.h"

#include <QString>

class TPaymentRecEngine;

struct TPlanFigures {
    int Debts = 0;
    long long TotalBalanceCents = 0;
    TStrategyResult MinimumPayments; ///< each debt on its own minimum payment
    TStrategyResult Plan;            ///< the plan's own accelerated schedule
    /// Debts whose promotion runs in the schedules, in the plan's order; empty without any.
    std::vector<TPromotionEvents> Promotions;

    bool HasDebts() const { return Debts > 0; }
    /// Debts listed, every balance 0: debt-free now, with no debt-free month to name.
    bool OwesNothing() const { return Debts > 0 && TotalBalanceCents == 0; }
    int DebtCount() const { return Debts; }
    /// Whole units, halves away from zero.
    double TotalDebt() const { return WholeUnits(TotalBalanceCents); }
    double InterestMinPmt() const { return MinimumPayments.TotalInterest; }
    double InterestKorvo() const { return Plan.TotalInterest; }
    double InterestSaved() const { return InterestMinPmt() - InterestKorvo(); }
    int MonthsMinPmt() const { return MinimumPayments.Months; }
    int MonthsKorvo() const { return Plan.Months; }
    int MonthsSaved() const { return MonthsMinPmt() - MonthsKorvo(); }
    /// What a schedule still owed when it stopped at its cap; 0 when it pays everything off.
    double BalanceLeftMinPmt() const { return double(MinimumPayments.BalanceLeftCents) / 100; }
    double BalanceLeftKorvo() const { return double(Plan.BalanceLeftCents) / 100; }
    /// A schedule's money left the range a person can mean (TStrategyResult::OutOfRange);
    /// its figures, and TotalBalanceCents when the start is beyond it, mean nothing.
    bool OutOfRangeMinPmt() const { return MinimumPayments.OutOfRange; }
    bool OutOfRangeKorvo() const { return Plan.OutOfRange; }
    std::chrono::year_month_day DebtFreeDateMinPmt() const { return MinimumPayments.DebtFreeDate; }
    std::chrono::year_month_day DebtFreeDateKorvo() const { return Plan.DebtFreeDate; }
    QString YearsMonths() const;
    QString YrMo() const;
    /// Every deferred-interest sentence of the promotions, in the plan's order.
    QStringList DeferredInterestNotes() const;
};

/// Both schedules as the result tables hold them, with the plan they are of.
struct TPlanSchedules {
    TMinPmtArray Minimum;
    TPaymentPlan Plan;          ///< the snapshot, as it went in
    TKorvoSchedule Accelerated; ///< the plan's recorded accelerated schedule
};

struct TPlanResult {
    TPlanFigures Figures;
    TPlanSchedules Schedules;
};

/// `plan` holds the fields, one-offs and debts in the plan's order. Without debts the
/// figures are all zero and both schedules empty.
TPlanResult ComputePlan(const TPaymentRecEngine &engine, const TPaymentPlan &plan, int minPmtAllowed);
