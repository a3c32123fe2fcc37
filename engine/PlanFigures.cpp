/*
 * Fills the figures of one plan from its two schedules and keeps those schedules and the plan
 * snapshot with them. ComputePlan runs the minimum schedule and then the accelerated one, reducing
 * each to a strategy row with the row builders of PayoffAnalysis. The text accessors format months
 * saved from those rows.
 */
#include "engine/PlanFigures.h"

#include "engine/MonthTexts.h"
#include "engine/TPaymentRecEngine.h"

QString TPlanFigures::YearsMonths() const
{
    return FormatYearsMonths(MonthsSaved());
}

QString TPlanFigures::YrMo() const
{
    return FormatYrMo(MonthsSaved());
}

// The `::` reaches the free function of the same name; notes are appended one promotion at a time,
// in the plan's order.
QStringList TPlanFigures::DeferredInterestNotes() const
{
    QStringList notes;
    for (const TPromotionEvents &e : Promotions)
        notes << ::DeferredInterestNotes(e);
    return notes;
}

TPlanResult ComputePlan(const TPaymentRecEngine &engine, const TPaymentPlan &plan, int minPmtAllowed)
{
    TPlanResult r;
    TPlanFigures &f = r.Figures;
    f.Debts = static_cast<int>(plan.arrDebts.size());
    TCentsSum total;
    for (const TDebts &d : plan.arrDebts)
        total.Add(d.Balance);
    f.TotalBalanceCents = total.Cents();
    r.Schedules.Minimum = engine.Minimum(plan, minPmtAllowed);
    f.MinimumPayments = MinimumPaymentsRow(r.Schedules.Minimum, plan.arrDebts);
    r.Schedules.Accelerated = engine.Accelerated(plan);
    // Without debts the plan row stays default, with every figure 0.
    if (f.HasDebts())
        f.Plan = ScheduleRow(plan, r.Schedules.Accelerated);
    // Nothing owed: debt-free now under both, with no month to count (a
    // schedule of zero payments would say one month and a month saved).
    if (f.OwesNothing()) {
        for (TStrategyResult *s : {&f.MinimumPayments, &f.Plan}) {
            s->Months = 0;
            s->MonthsSaved = 0;
            s->DebtFreeDate = {};
            s->FirstPayoffMonth = 0;
            s->FirstPayoffDate = {};
            s->FirstPayoffCreditor.clear();
            s->Finished = true;
        }
    }
    f.Promotions =
        PromotionEventsOf(plan.arrDebts, plan.StartDate, r.Schedules.Minimum, r.Schedules.Accelerated.KXPayments);
    // The snapshot is stored after the schedules so the result carries the exact input they were
    // computed from.
    r.Schedules.Plan = plan;
    return r;
}
