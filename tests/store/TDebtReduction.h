#pragma once
// The figures of the debt-reduction page, each read from the working and
// result tables with the summary queries when asked for; nothing is cached.
// Tests hold the written tables against the session's values with it.

#include "engine/PlanFigures.h"

#include <QString>

#include <chrono>

class Database;

class TDebtReduction {
public:
    explicit TDebtReduction(Database &db);

    int DebtCount() const;
    // Sum of the balances in whole currency units, halves away from zero, so
    // that the page, the chart and the reports agree.
    double TotalDebt() const;
    double InterestMinPmt() const;
    double InterestKorvo() const;
    double InterestSaved() const { return InterestMinPmt() - InterestKorvo(); }
    int MonthsMinPmt() const;
    int MonthsKorvo() const;
    int MonthsSaved() const { return MonthsMinPmt() - MonthsKorvo(); }
    std::chrono::year_month_day DebtFreeDateMinPmt() const;
    std::chrono::year_month_day DebtFreeDateKorvo() const;
    // What a schedule still owed when it stopped at its cap; 0 when it
    // pays everything off.
    double BalanceLeftMinPmt() const;
    double BalanceLeftKorvo() const;
    QString YearsMonths() const;
    QString YrMo() const;
    // Every figure above, as the in-memory figures hold them.
    TPlanFigures Figures() const;

private:
    Database &FQuery;
};
