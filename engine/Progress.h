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
    QString CreditorName;
    double Balance = 0;      ///< as recorded
    double PriorBalance = 0; ///< the plan's balance before this check-in
    QString PriorStartDate;  ///< the plan's start before it, yyyy-MM-dd as stored
};

struct TCheckIn {
    QDate Month; ///< balances before the payments of this month
    std::vector<TCheckInDebt> Debts; ///< in the plan's order at the time
    long long OwedCents() const;
};

struct TProgressRow {
    QDate Month;
    long long OwedCents = 0;
    long long ExpectedCents = 0;
    long long DifferenceCents = 0; ///< owed - expected: below 0 is ahead
    std::vector<TCheckInDebt> Debts;
};

struct TProgressSummary {
    bool Followed = false; ///< the plan has a baseline
    std::vector<TOwedMonth> Baseline; ///< the frozen plan, rows 0 .. N
    std::vector<TOwedMonth> Forecast; ///< the plan as it stands, from its start (the latest check-in)
    std::vector<TProgressRow> Rows;   ///< one per check-in, oldest first
    QDate BaselineDebtFree; ///< last payment month of the frozen plan
    QDate ForecastDebtFree; ///< last payment month of the plan as it stands
    int MonthsAhead = 0;    ///< BaselineDebtFree - ForecastDebtFree in calendar months; < 0 behind
    QStringList PaidOff;    ///< owed at the first check-in's prior balances, 0 at the latest

    /// "2 months ahead of your plan: debt-free in July 2029 instead of September 2029."
    /// "1 month behind your plan: …" / "On schedule: debt-free in September 2029."
    QString Headline() const;
    /// "Owed before the payments of March 2027: 12,340.00 — the plan expected 13,100.00
    /// (760.00 less)." ("more", or "as planned" when equal); empty without check-ins.
    QString OwedLine() const;
    /// "Paid off since you started: Visa, Kohl's."; empty when none.
    QString PaidOffLine() const;
};

/// The first day of the month of `d`.
QDate FirstOfMonth(const QDate &d);
/// Calendar months from the month of `from` to the month of `to`.
int MonthsBetween(const QDate &from, const QDate &to);
/// "July 2029", in English whatever the locale.
QString MonthText(const QDate &month);

/// Owed before the payments of each month of a recorded accelerated run: row k is month
/// start + k, k = 0 … N, row N = 0 where N = the run's months (empty without debts).
std::vector<TOwedMonth> OwedByMonth(const TPaymentPlan &recorded);

/// The baseline's row of `month`: 0 after its last row, row 0 before its first.
long long ExpectedCents(const std::vector<TOwedMonth> &baseline, const QDate &month);

TProgressSummary SummarizeProgress(std::vector<TOwedMonth> baseline, const std::vector<TCheckIn> &checkIns,
                                   std::vector<TOwedMonth> forecast);
