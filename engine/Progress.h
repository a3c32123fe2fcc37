#pragma once
// Following a plan: the accelerated schedule frozen when it started being
// followed (the baseline), the balances recorded since (check-ins), and what
// they say about the debt-free month. Months are the first day of a month.

#include "engine/PaymentPlan.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

/// Owed at the start of a month, before its payments.
struct TOwedMonth {
    QDate Month;
    long long OwedCents = 0;
};

struct TCheckInDebt {
    QString CreditorName;    ///< as it was called then; only shown
    double Balance = 0;      ///< as recorded
    double PriorBalance = 0; ///< the plan's balance before this check-in
    QString PriorStartDate;  ///< the plan's start before it, yyyy-MM-dd as stored
    int DebtID = 0;          ///< 0: recorded before debts had ids
};

struct TCheckIn {
    QDate Month; ///< balances before the payments of this month
    std::vector<TCheckInDebt> Debts; ///< in the plan's order at the time
    long long OwedCents() const;
};

/// One row of the frozen plan: what a debt was expected to owe before the payments of Month.
/// DebtID 0 is the whole plan, as a file kept it before debts had ids.
struct TBaselineRow {
    QDate Month;
    int DebtID = 0;
    long long OwedCents = 0;
};

/// A debt of the plan as it stands now.
struct TDebtNow {
    int DebtID = 0;
    QString Name;
    long long BalanceCents = 0;
};

struct TProgressRow {
    QDate Month;
    long long OwedCents = 0;    ///< the debts of the plan as started, still in it
    long long ExpectedCents = 0; ///< what the frozen plan expected of those debts
    long long DifferenceCents = 0; ///< owed - expected: below 0 is ahead
    long long OwedNotInPlanCents = 0; ///< debts added since the plan was started
    std::vector<TCheckInDebt> Debts;
};

/// A debt of the plan as started that is no longer in it.
struct TRemovedDebt {
    QString Name;
    QDate LastRecorded; ///< the latest check-in that had it; invalid when none did
};

struct TProgressSummary {
    bool Followed = false; ///< the plan has a baseline
    std::vector<TOwedMonth> Baseline; ///< the frozen plan, rows 0 .. N
    std::vector<TOwedMonth> Forecast; ///< the plan as it stands, from its start (the latest check-in)
    std::vector<TProgressRow> Rows;   ///< one per check-in, oldest first
    QDate BaselineDebtFree; ///< last payment month of the frozen plan
    QDate ForecastDebtFree; ///< last payment month of the plan as it stands
    int MonthsAhead = 0;    ///< BaselineDebtFree - ForecastDebtFree in calendar months; < 0 behind
    /// Everything recorded as paid, at a check-in too late to tell whether
    /// that was ahead of the plan or behind it: ForecastDebtFree is the latest
    /// month it can have been, and MonthsAhead stays 0.
    bool PaidOffBy = false;
    QStringList PaidOff;    ///< owed when started, 0 now or at the latest check-in; current names
    std::vector<TDebtNow> NotInPlan;     ///< debts added since the plan was started, as they stand
    std::vector<TRemovedDebt> Removed;   ///< debts taken out of the plan since

    /// "2 months ahead of your plan: debt-free in July 2029 instead of September 2029."
    /// "1 month behind your plan: …" / "On schedule: debt-free in September 2029."
    QString Headline() const;
    /// "Owed before the payments of March 2027: 12,340.00 — the plan expected 13,100.00
    /// (760.00 less)." ("more", or "as planned" when equal); empty without check-ins.
    QString OwedLine() const;
    /// "Paid off since you started: Visa, Kohl's."; empty when none.
    QString PaidOffLine() const;
    /// "Not in the plan you started with: Dentist 400.00."; empty when none.
    QString NotInPlanLine() const;
    /// "Removed from the plan you started with: Car (last recorded before the payments of
    /// March 2027)."; empty when none.
    QString RemovedLine() const;
};

/// The first day of the month of `d`.
QDate FirstOfMonth(const QDate &d);
/// Calendar months from the month of `from` to the month of `to`.
int MonthsBetween(const QDate &from, const QDate &to);
/// "July 2029", in English whatever the locale.
QString MonthText(const QDate &month);

/// Owed before the payments of each month of `plan`'s recorded accelerated schedule `run`: row k
/// is month start + k, k = 0 … N, row N = 0 where N = the run's months (empty without debts).
std::vector<TOwedMonth> OwedByMonth(const TPaymentPlan &plan, const TKorvoSchedule &run);

/// The baseline's row of `month`: 0 after its last row, row 0 before its first.
long long ExpectedCents(const std::vector<TOwedMonth> &baseline, const QDate &month);

/// Rows k = 0 … N of each debt of a recorded accelerated run; debtIds[i] names arrDebts[i].
std::vector<TBaselineRow> OwedByDebtAndMonth(const TPaymentPlan &plan, const TKorvoSchedule &run,
                                             const std::vector<int> &debtIds);

/// Like for like: a check-in's owed and expected amounts sum only the debts the plan started
/// with that are still in it (`now`); debts added since are counted apart, debts removed since
/// stop counting on both sides. A baseline of whole-plan rows (DebtID 0) is compared as totals.
TProgressSummary SummarizeProgress(const std::vector<TBaselineRow> &baseline, const std::vector<TCheckIn> &checkIns,
                                   std::vector<TOwedMonth> forecast, const std::vector<TDebtNow> &now);
/// A baseline of totals, every recorded debt counted.
TProgressSummary SummarizeProgress(std::vector<TOwedMonth> baseline, const std::vector<TCheckIn> &checkIns,
                                   std::vector<TOwedMonth> forecast);
