#include "store/TPlanSession.h"

#include "db/SortClauses.h"
#include "store/DebtOrder.h"
#include "store/TdmSQLite.h"

TPlanSession::TPlanSession(TdmSQLite &db, QObject *parent)
    : QObject(parent), m_db(db), m_plan(db.conSQLite()), m_rec(db.conSQLite())
{
}

void TPlanSession::SetMinPmtAllowed(int amount)
{
    if (amount == m_minPmtAllowed)
        return;
    m_minPmtAllowed = amount;
    changed({}, true);
}

void TPlanSession::changed(Changes what, bool figures)
{
    if (figures) {
        m_result.reset();
        m_tablesCurrent = false;
    }
    if (what)
        emit planChanged(what);
    if (figures)
        emit figuresChanged();
}

EditResult TPlanSession::announce(const EditResult &r, Changes what)
{
    if (r.accepted)
        changed(what, what != PlanFields || r.recompute);
    return r;
}

EditResult TPlanSession::RenamePlan(int rowId, const QString &typed)
{
    const EditResult r = m_plan.RenamePlan(rowId, typed);
    // A name is in no figure.
    if (r.accepted)
        changed(PlanFields, false);
    return r;
}

EditResult TPlanSession::SetStartMonth(int rowId, const QDate &month)
{
    return announce(m_plan.SetStartMonth(rowId, month), PlanFields);
}

QString TPlanSession::SortClause() const
{
    const std::optional<PlanRowData> plan = m_plan.Plan();
    return SortClauseForStrategy(plan ? plan->strategy : QString());
}

EditResult TPlanSession::SetStrategy(int rowId, const QString &strategy)
{
    const EditResult r = m_plan.SetStrategy(rowId, strategy);
    m_plan.Renumber(r.sortClause);
    return announce(r, Strategy | Order);
}

EditResult TPlanSession::SetPledgeMoney(int rowId, const QString &typed, const QString &stored)
{
    return announce(m_plan.SetPledgeMoney(rowId, typed, stored), PlanFields);
}

EditResult TPlanSession::SetPlanType(int rowId, const QString &planType)
{
    return announce(m_plan.SetPlanType(rowId, planType), PlanFields);
}

EditResult TPlanSession::SaveDebt(int rowId, const DebtEntry &entry, int minPmtAllowed)
{
    const EditResult r = m_plan.SaveDebt(rowId, entry, minPmtAllowed);
    if (r.accepted)
        m_plan.Renumber(SortClause());
    return announce(r, Debts | Order);
}

EditResult TPlanSession::DeleteDebt(int rowId)
{
    const EditResult r = m_plan.DeleteDebt(rowId);
    m_plan.Renumber(SortClause());
    return announce(r, Debts | Order);
}

EditResult TPlanSession::MoveDebt(int rowId, double priority, int direction)
{
    const EditResult r = m_plan.MoveDebt(rowId, priority, direction);
    Changes what = Order;
    if (const std::optional<PlanRowData> plan = m_plan.Plan(); plan && plan->strategy != r.strategy) {
        m_plan.SetStrategy(plan->rowId, r.strategy);
        what |= Strategy;
    }
    m_plan.Renumber(r.sortClause);
    return announce(r, what);
}

EditResult TPlanSession::SaveOneOff(int rowId, const QDate &date, int amount)
{
    return announce(m_plan.SaveOneOff(rowId, date, amount), OneOffs);
}

EditResult TPlanSession::DeleteOneOff(int rowId)
{
    return announce(m_plan.DeleteOneOff(rowId), OneOffs);
}

void TPlanSession::Reloaded()
{
    m_plan.Renumber(SortClause());
    changed(WholePlan, true);
}

void TPlanSession::Touch(Changes what)
{
    if (what & (Debts | Order))
        m_plan.Renumber(SortClause());
    changed(what, true);
}

const TPlanResult &TPlanSession::Result()
{
    if (!m_result)
        m_result = m_rec.ComputeResults(m_minPmtAllowed);
    return *m_result;
}

TPayoffAnalysis TPlanSession::Analysis()
{
    return m_rec.AnalysePayoff(m_minPmtAllowed);
}

TDateFinderResult TPlanSession::DateFinder(int months)
{
    TPaymentPlan plan;
    m_rec.LoadPaymentPlan(plan, PrioritySortIndex);
    return m_rec.Engine().DateFinderSearch(plan, months);
}

void TPlanSession::WriteResultTables()
{
    if (m_tablesCurrent)
        return;
    m_rec.WriteResultTables(Result().Schedules);
    m_tablesCurrent = true;
}
