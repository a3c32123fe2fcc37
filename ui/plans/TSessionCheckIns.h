#pragma once
// Record Balances over the open plan: the session's expectations, its
// refusals as of today, and its check-in, a database failure told in a box.

#include "ui/plans/TfRecordBalances.h"

class TPlanSession;

class TSessionCheckIns : public TCheckIns {
public:
    explicit TSessionCheckIns(TPlanSession &session) : m_session(session) {}

    std::vector<TExpectedDebt> ExpectedFor(const QDate &month) override;
    QString MonthRefusal(const QDate &month) override;
    // A database failure stores nothing: refused without words, its box shown.
    EditResult Record(const QDate &month, const Balances &balances, const Balances &held) override;

private:
    TPlanSession &m_session;
};
