/*
 * Reads a saved plan's debts for listing, and builds the engine's input for a saved plan the way
 * opening it would, then derives its figures from that input. The constructor reads the plan,
 * reads each debt's stored DebtID in Priority-then-rowid order, and reorders the debts by the
 * plan's strategy. It carries the ids along so that m_debtIds[i] always belongs to
 * m_plan.arrDebts[i]. Result() computes the plan once and caches it, and both Progress and
 * ScheduleText go through it.
 */
#include "store/SavedPlanFigures.h"

#include "db/Db.h"
#include "engine/Money.h"
#include "engine/StrategyOrder.h"
#include "store/PlanProgress.h"
#include "store/TPaymentRec.h"

#include <set>

std::vector<SavedDebtRow> SavedDebts(Database &db, int planId)
{
    Statement st(db, QStringLiteral("SELECT Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, "
                                    "PromoEndDate, PromoDeferred FROM hist_Debts WHERE PlanID = :plan "
                                    "ORDER BY Priority, rowid"));
    st.bind(":plan", planId);
    std::vector<SavedDebtRow> out;
    while (st.step()) {
        SavedDebtRow d;
        d.priority = st.getDouble(0);
        d.debtType = st.getText(1);
        d.creditorName = st.getText(2);
        d.apr = st.getDouble(3);
        d.balance = st.getDouble(4);
        d.payment = st.getDouble(5);
        // Whether a debt is promoted depends only on PromoEndDate, so an end date stored with a
        // NULL PromoAPR yields a promotion at rate 0.
        d.promoted = !st.isNull(7);
        d.promoApr = st.isNull(6) ? 0 : st.getDouble(6);
        d.promoEnd = d.promoted ? st.getText(7) : QString();
        d.promoDeferred = st.getInt(8) != 0;
        out.push_back(d);
    }
    return out;
}

SavedPlanFigures::SavedPlanFigures(Database &db, int planId, int minPmtAllowed)
    : m_db(db), m_planId(planId), m_minPmtAllowed(minPmtAllowed)
{
    // Debts in their saved order, as opening the plan copies them.
    TPaymentPlan saved;
    TPaymentRec(db).ReadSavedPlan(saved, planId);
    std::vector<long long> ids;
    {
        // Any DebtID that is not an integer of at least 1 (NULL, text, a real, 0 or a negative)
        // reads as 0.
        Statement q(db, QStringLiteral("SELECT CASE WHEN typeof(DebtID) = 'integer' AND DebtID >= 1 "
                                       "THEN DebtID ELSE 0 END FROM hist_Debts WHERE PlanID = :pid ORDER BY Priority, rowid"));
        q.bind(":pid", planId);
        std::set<long long> seen;
        while (q.step()) {
            ids.push_back(q.getInt64(0));
            // One zero or repeated id turns the flag false for good; after that the &&
            // short-circuits, so later ids are not added to seen. For example, ids 3, 5, 3 fail at
            // the third row.
            m_idsAsStored = m_idsAsStored && ids.back() != 0 && seen.insert(ids.back()).second;
        }
    }
    // Opening puts the debts in the order of the stored strategy and numbers
    // them 1..n; the comparison's orders break their ties by that order.
    m_plan = saved;
    m_plan.arrDebts.clear();
    // OrderOf gives indices into saved.arrDebts, and each copy's Priority is its new position, so
    // the third debt pushed gets 3.
    for (const std::size_t i : OrderOf(saved.arrDebts, saved.Strategy)) {
        TDebts d = saved.arrDebts.at(i);
        d.Priority = int(m_plan.arrDebts.size()) + 1;
        m_plan.arrDebts.push_back(d);
        // ids.at(i) keeps the id with its debt through the reorder, because both are indexed by
        // the same i.
        m_debtIds.push_back(int(ids.at(i)));
    }
    m_orders = StrategyOrders(m_plan.arrDebts);
}

const TPlanResult &SavedPlanFigures::Result()
{
    // m_plan does not change after construction, so the cached result stays valid.
    if (!m_result)
        m_result = ComputePlan(m_engine, m_plan, m_minPmtAllowed);
    return *m_result;
}

TPayoffAnalysis SavedPlanFigures::Analysis()
{
    return AnalysePayoff(m_engine, m_plan, m_orders, m_minPmtAllowed);
}

TDateFinderResult SavedPlanFigures::DateFinder(int months) const
{
    return m_engine.DateFinderSearch(m_plan, months);
}

TProgressSummary SavedPlanFigures::Progress()
{
    const PlanProgress progress(m_db);
    const std::vector<TBaselineRow> baseline = progress.Baseline(m_planId);
    // A plan without baseline rows gives an empty summary, and its check-ins are not read.
    if (baseline.empty())
        return {};
    std::vector<TDebtNow> now;
    for (std::size_t i = 0; i < m_plan.arrDebts.size(); ++i)
        now.push_back({m_debtIds[i], m_plan.arrDebts[i].CreditorName, ToCents(m_plan.arrDebts[i].Balance)});
    return SummarizeProgress(baseline, progress.CheckIns(m_planId), OwedByMonth(Result().Schedules.Plan, Result().Schedules.Accelerated), now);
}

QString SavedPlanFigures::ScheduleText(ScheduleExport::Kind kind, ScheduleExport::Format format,
                                      ScheduleExport::LineEnd lineEnd, ScheduleExport::Amounts amounts)
{
    return ScheduleExport::ScheduleText(Result().Schedules, kind, format, lineEnd, amounts);
}
