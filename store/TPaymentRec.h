#pragma once
// The engine object as the program uses it: reads a snapshot of the working
// plan from the database, hands it to the pure engine and writes the result
// tables from what the engine returns. Each write replaces a table's content
// in one transaction.

#include "engine/PaymentPlan.h"
#include "engine/PayoffAnalysis.h"
#include "engine/PlanFigures.h"
#include "engine/TPaymentRecEngine.h"

#include <chrono>

class Database;
class TEngineLog;

class TPaymentRec {
public:
    explicit TPaymentRec(Database &db, TEngineLog *log = nullptr);

    void SetLog(TEngineLog *log);
    const TPaymentRecEngine &Engine() const { return m_engine; }

    // Fills the plan fields and the debt and one-off arrays from the working
    // tables, debts in the order of DebtSortClauses[sortIndex].
    void ReadPaymentPlan(TPaymentPlan &plan, int sortIndex);
    // The same from a saved plan, debts in their saved order; throws when
    // there is no such plan.
    void ReadSavedPlan(TPaymentPlan &plan, int planId);
    // The working plan as every computation reads it: debts by Priority.
    TPaymentPlan LoadPaymentPlan();

    void WriteMinPayments(const TMinPmtArray &rows);
    void WriteKXPayments(const TKXPayments &rows);
    // Both result tables from schedules computed before.
    void WriteResultTables(const TPlanSchedules &schedules);

    // Both schedules and every figure of the page for the working plan as it
    // stands; reads the working tables once, writes nothing.
    TPlanResult ComputeResults(int minPmtAllowed);

    // The minimum-payment refresh: load, compute, write. No debt pays less
    // than the minimum payment allowed.
    void btnMinimumPaymentsClick(int minPmtAllowed);
    // The accelerated refresh: load, compute with the plan's own pledge, write.
    void btnKorvoPaymentsClick();
    // Date Finder: the pledge money that pays everything off within `months`;
    // writes the plan it gives and returns the amount. A search that cannot
    // reach the month writes nothing and returns 0.
    double DateFinder(int months);
    // The same, with what the search found and whether it reached the month.
    TDateFinderResult DateFinderSearch(int months);
    // The first month the Date Finder can offer for the working plan.
    int DateFinderFirstMonth();

    // Every strategy, each debt and the balance over time for the working
    // plan as it stands; reads the working tables, writes nothing.
    TPayoffAnalysis AnalysePayoff(int minPmtAllowed);
    TStrategyResult PlanOutcome();

    std::chrono::year_month_day KorvoStartDate();
    int KorvoMonthsNoPledgeMoney();

private:
    // `from` is the FROM clause and what follows it; :pid binds planId.
    void readPlan(TPaymentPlan &plan, const QString &planFrom, const QString &oneOffsFrom, const QString &debtsFrom,
                  int planId);
    std::vector<TDebts> readDebts(const QString &from, int planId);
    void log(const QString &line) const;

    Database &m_db;
    TEngineLog *m_log;
    TPaymentRecEngine m_engine;
};
