/*
 * Reads and writes the rows that track a followed plan: the frozen per-month schedule and the
 * balances recorded at each check-in. Months are always stored as first-of-month text and read
 * back from the first ten characters. CheckIns folds rows of the same month into one TCheckIn in
 * stored order. FreezeBaseline and AddCheckIn prepare one insert each and rebind every parameter
 * per row. Copy clears the target before copying the source's rows in rowid order.
 */
#include "store/PlanProgress.h"

#include "db/Db.h"
#include "engine/PayoffAnalysis.h"

namespace {

// Any day collapses to the month's first, e.g. 2024-03-17 gives "2024-03-01", so DeleteCheckIn and
// PriorPlan match a month whatever day the caller passes.
QString monthText(const QDate &month)
{
    return QDate(month.year(), month.month(), 1).toString(QStringLiteral("yyyy-MM-dd"));
}

// Only the first ten characters are parsed, so trailing time text is ignored; text that is not
// yyyy-MM-dd gives an invalid QDate.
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

std::vector<TBaselineRow> PlanProgress::Baseline(int planId) const
{
    std::vector<TBaselineRow> rows;
    // Ordering by rowid within a month keeps the rows in the order they were inserted.
    Statement q(m_db, QStringLiteral("SELECT Month, Balance, DebtID FROM hist_Baseline WHERE PlanID = :pid "
                                     "ORDER BY Month, rowid;"));
    q.bind(":pid", planId);
    while (q.step())
        rows.push_back({readMonth(q.getText(0)), q.isNull(2) ? 0 : q.getInt(2), ToCents(q.getDouble(1))});
    return rows;
}

std::vector<TCheckIn> PlanProgress::CheckIns(int planId) const
{
    std::vector<TCheckIn> out;
    Statement q(m_db, QStringLiteral("SELECT Month, CreditorName, Balance, PriorBalance, PriorStartDate, DebtID "
                                     "FROM hist_CheckIns WHERE PlanID = :pid ORDER BY Month, rowid;"));
    q.bind(":pid", planId);
    while (q.step()) {
        const QDate month = readMonth(q.getText(0));
        // Grouping only works because the query sorts by Month, so rows of one month are adjacent;
        // a new TCheckIn starts each time the month changes.
        if (out.empty() || out.back().Month != month)
            out.push_back({month, {}});
        TCheckInDebt d;
        d.CreditorName = q.getText(1);
        d.DebtID = q.isNull(5) ? 0 : q.getInt(5);
        d.Balance = q.getDouble(2);
        d.PriorBalance = q.getDouble(3);
        d.PriorStartDate = q.getText(4);
        out.back().Debts.push_back(d);
    }
    return out;
}

void PlanProgress::FreezeBaseline(int planId, const std::vector<TBaselineRow> &rows) const
{
    Statement ins(m_db, QStringLiteral("INSERT INTO hist_Baseline (PlanID, Month, Balance, DebtID) VALUES (:pid, :m, :b, :id);"));
    for (const TBaselineRow &r : rows) {
        // DebtID 0 or below is written as NULL, which Baseline reads back as 0.
        if (r.DebtID > 0)
            ins.bind(":id", r.DebtID);
        else
            ins.bindNull(":id");
        ins.bind(":pid", planId);
        ins.bind(":m", monthText(r.Month));
        // Cents are stored as currency units, e.g. 12345 cents becomes 123.45.
        ins.bind(":b", double(r.OwedCents) / 100);
        ins.exec();
        // Resetting lets the same prepared insert run again for the next row with fresh bindings.
        ins.reset();
    }
}

void PlanProgress::AddCheckIn(int planId, const TCheckIn &checkIn, const QString &priorPlan) const
{
    Statement ins(m_db, QStringLiteral("INSERT INTO hist_CheckIns (PlanID, Month, CreditorName, Balance, PriorBalance, "
                                       "PriorStartDate, DebtID, PriorPlan) VALUES (:pid, :m, :n, :b, :pb, :ps, :id, :pp);"));
    for (const TCheckInDebt &d : checkIn.Debts) {
        if (d.DebtID > 0)
            ins.bind(":id", d.DebtID);
        else
            ins.bindNull(":id");
        // An empty snapshot is stored as NULL so PriorPlan's IS NOT NULL filter passes over it.
        if (priorPlan.isEmpty())
            ins.bindNull(":pp");
        else
            ins.bind(":pp", priorPlan);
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

QString PlanProgress::PriorPlan(int planId, const QDate &month) const
{
    // AddCheckIn writes the same PriorPlan on every debt row of a check-in, so the earliest
    // non-NULL row of the month is enough.
    return m_db.scalar(QStringLiteral("SELECT PriorPlan FROM hist_CheckIns WHERE PlanID = :pid AND Month = :m "
                                      "AND PriorPlan IS NOT NULL ORDER BY rowid LIMIT 1;"),
                       {{QStringLiteral(":pid"), planId}, {QStringLiteral(":m"), monthText(month)}})
        .toString();
}

void PlanProgress::DeleteCheckIn(int planId, const QDate &month) const
{
    // Removes every debt's row for that month in one statement.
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
    // With equal ids, Drop would delete the very rows about to be copied, leaving the plan with
    // nothing.
    if (fromPlanId == toPlanId)
        return;
    // Clearing first makes the target follow only what the source follows, with none of its own
    // rows kept.
    Drop(toPlanId);
    m_db.execBatch(QStringLiteral("INSERT INTO hist_Baseline (PlanID, Month, Balance, DebtID) "
                                  "SELECT :to, Month, Balance, DebtID FROM hist_Baseline WHERE PlanID = :from ORDER BY rowid;"
                                  "INSERT INTO hist_CheckIns (PlanID, Month, CreditorName, Balance, PriorBalance, "
                                  "PriorStartDate, DebtID, PriorPlan) SELECT :to, Month, CreditorName, Balance, "
                                  "PriorBalance, PriorStartDate, DebtID, PriorPlan FROM hist_CheckIns "
                                  "WHERE PlanID = :from ORDER BY rowid;"),
                   {{QStringLiteral(":to"), toPlanId}, {QStringLiteral(":from"), fromPlanId}});
}
