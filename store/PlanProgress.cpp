#include "store/PlanProgress.h"

#include "db/Db.h"
#include "engine/PayoffAnalysis.h"

namespace {

QString monthText(const QDate &month)
{
    return QDate(month.year(), month.month(), 1).toString(QStringLiteral("yyyy-MM-dd"));
}

QDate readMonth(const QString &text)
{
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

bool PlanProgress::IsFollowed(int planId) const
{
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM hist_Baseline WHERE PlanID = :pid);"),
                       {{QStringLiteral(":pid"), planId}})
               .toInt()
           != 0;
}

std::vector<TOwedMonth> PlanProgress::Baseline(int planId) const
{
    std::vector<TOwedMonth> rows;
    Statement q(m_db, QStringLiteral("SELECT Month, Balance FROM hist_Baseline WHERE PlanID = :pid ORDER BY Month;"));
    q.bind(":pid", planId);
    while (q.step())
        rows.push_back({readMonth(q.getText(0)), ToCents(q.getDouble(1))});
    return rows;
}

std::vector<TCheckIn> PlanProgress::CheckIns(int planId) const
{
    std::vector<TCheckIn> out;
    Statement q(m_db, QStringLiteral("SELECT Month, CreditorName, Balance, PriorBalance, PriorStartDate FROM hist_CheckIns "
                                     "WHERE PlanID = :pid ORDER BY Month, rowid;"));
    q.bind(":pid", planId);
    while (q.step()) {
        const QDate month = readMonth(q.getText(0));
        if (out.empty() || out.back().Month != month)
            out.push_back({month, {}});
        out.back().Debts.push_back({q.getText(1), q.getDouble(2), q.getDouble(3), q.getText(4)});
    }
    return out;
}

void PlanProgress::FreezeBaseline(int planId, const std::vector<TOwedMonth> &rows) const
{
    Statement ins(m_db, QStringLiteral("INSERT INTO hist_Baseline (PlanID, Month, Balance) VALUES (:pid, :m, :b);"));
    for (const TOwedMonth &r : rows) {
        ins.bind(":pid", planId);
        ins.bind(":m", monthText(r.Month));
        ins.bind(":b", double(r.OwedCents) / 100);
        ins.exec();
        ins.reset();
    }
}

void PlanProgress::AddCheckIn(int planId, const TCheckIn &checkIn, const std::vector<int> &debtIds) const
{
    Statement ins(m_db, QStringLiteral("INSERT INTO hist_CheckIns (PlanID, Month, CreditorName, Balance, PriorBalance, "
                                       "PriorStartDate, DebtID) VALUES (:pid, :m, :n, :b, :pb, :ps, :id);"));
    for (std::size_t i = 0; i < checkIn.Debts.size(); ++i) {
        const TCheckInDebt &d = checkIn.Debts[i];
        if (i < debtIds.size() && debtIds[i] > 0)
            ins.bind(":id", debtIds[i]);
        else
            ins.bindNull(":id");
        ins.bind(":pid", planId);
        ins.bind(":m", monthText(checkIn.Month));
        ins.bind(":n", d.CreditorName);
        ins.bind(":b", d.Balance);
        ins.bind(":pb", d.PriorBalance);
        ins.bind(":ps", d.PriorStartDate);
        ins.exec();
        ins.reset();
    }
}

void PlanProgress::DeleteCheckIn(int planId, const QDate &month) const
{
    m_db.execBatch(QStringLiteral("DELETE FROM hist_CheckIns WHERE PlanID = :pid AND Month = :m;"),
                   {{QStringLiteral(":pid"), planId}, {QStringLiteral(":m"), monthText(month)}});
}

void PlanProgress::Drop(int planId) const
{
    m_db.execBatch(QStringLiteral("DELETE FROM hist_CheckIns WHERE PlanID = :pid;"
                                  "DELETE FROM hist_Baseline WHERE PlanID = :pid;"),
                   {{QStringLiteral(":pid"), planId}});
}

void PlanProgress::Copy(int fromPlanId, int toPlanId) const
{
    if (fromPlanId == toPlanId)
        return;
    Drop(toPlanId);
    m_db.execBatch(QStringLiteral("INSERT INTO hist_Baseline (PlanID, Month, Balance, DebtID) "
                                  "SELECT :to, Month, Balance, DebtID FROM hist_Baseline WHERE PlanID = :from ORDER BY rowid;"
                                  "INSERT INTO hist_CheckIns (PlanID, Month, CreditorName, Balance, PriorBalance, "
                                  "PriorStartDate, DebtID) SELECT :to, Month, CreditorName, Balance, PriorBalance, "
                                  "PriorStartDate, DebtID FROM hist_CheckIns WHERE PlanID = :from ORDER BY rowid;"),
                   {{QStringLiteral(":to"), toPlanId}, {QStringLiteral(":from"), fromPlanId}});
}
