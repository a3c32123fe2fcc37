#pragma once
// Record Balances over a fixed list of debts, every month the same and
// every month accepted; what OK records is kept.

#include "ui/plans/TfRecordBalances.h"

struct FixedCheckIns : TCheckIns {
    explicit FixedCheckIns(std::vector<TExpectedDebt> debts = {}) : debts(std::move(debts)) {}

    std::vector<TExpectedDebt> ExpectedFor(const QDate &) override { return debts; }
    QString MonthRefusal(const QDate &) override { return QString(); }
    EditResult Record(const QDate &month, const Balances &balances, const Balances &) override
    {
        recorded.emplace_back(month, balances);
        return {};
    }

    std::vector<TExpectedDebt> debts;
    std::vector<std::pair<QDate, Balances>> recorded;
};
