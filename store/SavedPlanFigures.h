#pragma once
// A saved plan read straight from the history as the engine's input and
// computed on as values, as opening it would leave it but without a working
// plan: nothing is written, so a read-only file will do. What the command
// line prints of a plan. Database failures throw DbError.

#include "engine/PayoffAnalysis.h"
#include "engine/PlanFigures.h"
#include "engine/Progress.h"
#include "engine/TPaymentRecEngine.h"
#include "store/ScheduleExport.h"

#include <QString>

#include <optional>
#include <vector>

class Database;

// A saved plan's debt as stored, for listing it.
struct SavedDebtRow {
    double priority = 0;
    QString debtType, creditorName;
    double apr = 0, balance = 0, payment = 0;
    // No promotion without its last month (promoEnd, as stored); a missing
    // rate then reads as 0.
    bool promoted = false;
    double promoApr = 0;
    QString promoEnd;
    bool promoDeferred = false;
};

// The debts of a saved plan in their saved order (Priority, then row).
std::vector<SavedDebtRow> SavedDebts(Database &db, int planId);

class SavedPlanFigures {
public:
    // Throws for an id that names no saved plan.
    SavedPlanFigures(Database &db, int planId, int minPmtAllowed);

    // Fields, one-offs and debts in the order of the plan's strategy, places 1..n.
    const TPaymentPlan &Plan() const { return m_plan; }
    bool HasDebts() const { return !m_plan.arrDebts.empty(); }
    // Computed on the first call.
    const TPlanResult &Result();
    // Every strategy side by side, as the comparison shows them.
    TPayoffAnalysis Analysis();
    // The pledge money that pays the plan off within `months`.
    TDateFinderResult DateFinder(int months) const;
    // Whether opening the plan would keep every debt's id: one a followed
    // plan's check-ins are matched by. False when a debt has none, or shares
    // one, as only a file another program wrote has.
    bool IdsAsStored() const { return m_idsAsStored; }
    // A followed plan's progress; requires IdsAsStored().
    TProgressSummary Progress();
    // A schedule as ScheduleExport::ScheduleText gives it.
    QString ScheduleText(ScheduleExport::Kind kind, ScheduleExport::Format format, ScheduleExport::LineEnd lineEnd,
                         ScheduleExport::Amounts amounts);

private:
    Database &m_db;
    int m_planId;
    int m_minPmtAllowed;
    TPaymentRecEngine m_engine;
    TPaymentPlan m_plan;
    TStrategyOrders m_orders;
    std::vector<int> m_debtIds;
    bool m_idsAsStored = true;
    std::optional<TPlanResult> m_result;
};
