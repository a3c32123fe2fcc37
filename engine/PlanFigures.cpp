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

QStringList TPlanFigures::DeferredInterestNotes() const
{
    QStringList notes;
    for (const TPromotionEvents &e : Promotions)
        notes << ::DeferredInterestNotes(e);
    return notes;
}

TPlanResult ComputePlan(const TPaymentRecEngine &engine, TPaymentPlan plan, int minPmtAllowed)
{
    TPlanResult r;
    TPlanFigures &f = r.Figures;
    f.Debts = static_cast<int>(plan.arrDebts.size());
    TCentsSum total;
    for (const TDebts &d : plan.arrDebts)
        total.Add(d.Balance);
    f.TotalBalanceCents = total.Cents();
    r.Schedules.Minimum = engine.MinimumPaymentSchedule(plan.arrDebts, plan.StartDate, minPmtAllowed);
    f.MinimumPayments = MinimumPaymentsRow(r.Schedules.Minimum, plan.arrDebts);
    TPaymentRecEngine::InitializeWorkArrays(plan);
    TPaymentRecEngine::GrowKXPayments(plan);
    engine.DoKorvoCalculations(plan, 0, false, true);
    if (f.HasDebts())
        f.Plan = ScheduleRow(plan);
    f.Promotions = PromotionEventsOf(plan.arrDebts, plan.StartDate, r.Schedules.Minimum, plan.KXPayments);
    r.Schedules.Plan = std::move(plan);
    return r;
}
