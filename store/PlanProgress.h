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
    std::vector<TOwedMonth> Baseline(int planId) const;
    // Oldest first, each check-in's debts in the order they were recorded.
    std::vector<TCheckIn> CheckIns(int planId) const;

    void FreezeBaseline(int planId, const std::vector<TOwedMonth> &rows) const;
    // debtIds[i] is the DebtID of checkIn.Debts[i]; 0 or a missing entry
    // stores none.
    void AddCheckIn(int planId, const TCheckIn &checkIn, const std::vector<int> &debtIds = {}) const;
    void DeleteCheckIn(int planId, const QDate &month) const;
    // The baseline and every check-in.
    void Drop(int planId) const;
    // `to` follows what `from` follows, and nothing else.
    void Copy(int fromPlanId, int toPlanId) const;

private:
    Database &m_db;
};
