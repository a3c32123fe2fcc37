#pragma once
// The rows that follow a saved plan: its frozen schedule (hist_Baseline) and
// the balances recorded since (hist_CheckIns). Plain storage; the rules live
// in the plan session. Database failures throw DbError.

#include "engine/Progress.h"

#include <vector>

class Database;

class PlanProgress {
public:
    explicit PlanProgress(Database &db) : m_db(db) {}

    bool IsFollowed(int planId) const;
    // Per debt; rows with DebtID 0 are a whole-plan line from before debts had ids.
    std::vector<TBaselineRow> Baseline(int planId) const;
    // Oldest first, each check-in's debts in the order they were recorded.
    std::vector<TCheckIn> CheckIns(int planId) const;

    void FreezeBaseline(int planId, const std::vector<TBaselineRow> &rows) const;
    // A debt's DebtID 0 stores none. `priorPlan` is the saved plan as it was
    // before the check-in (PlanSnapshot), kept to undo it.
    void AddCheckIn(int planId, const TCheckIn &checkIn, const QString &priorPlan = QString()) const;
    // The saved plan as it was before the check-in of `month`; empty when an
    // older file did not keep it.
    QString PriorPlan(int planId, const QDate &month) const;
    void DeleteCheckIn(int planId, const QDate &month) const;
    // The baseline and every check-in.
    void Drop(int planId) const;
    // `to` follows what `from` follows, and nothing else.
    void Copy(int fromPlanId, int toPlanId) const;

private:
    Database &m_db;
};
