/*
 * Builds fixtures shared by the engine tests: dates, single debts, the Sample 2 plan and deferred
 * promotions. It also runs one debt alone, either through the engine's minimum-payment schedule or
 * through an Immediate plan's accelerated run. Both runners copy each row into a ScheduleMonth, so
 * tests can compare the two schedules field by field.
 */
#include "SamplePlan.h"

#include "engine/TPaymentRecEngine.h"

std::chrono::year_month_day Ymd(int y, unsigned m, unsigned d)
{
    return std::chrono::year_month_day{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

// omi defaults to 0 in the header; the promotion fields and DeferredHeld keep the values TDebts
// gives them.
TDebts Debt(int priority, const char* type, const char* creditor, double apr, double balance, double payment,
            double omi)
{
    TDebts debt;
    debt.Priority = priority;
    debt.DebtType = QString::fromUtf8(type);
    debt.CreditorName = QString::fromUtf8(creditor);
    debt.APR = apr;
    debt.Balance = balance;
    debt.Payment = payment;
    debt.OMI = omi;
    return debt;
}

TPaymentPlan MakeSample2()
{
    TPaymentPlan plan;
    plan.PlanId = 2;
    plan.PlanName = QStringLiteral("Sample 2");
    plan.StartDate = Ymd(2026, 6, 5);
    plan.Strategy = QStringLiteral("Avalanche");
    plan.PledgeMoney = 100;
    plan.PlanType = QStringLiteral("Immediate");
    // No debt here gets a promotion, which the promotion tests rely on when they expect none
    // listed or copy the plan to add one.
    plan.arrOneOffs = {{Ymd(2026, 7, 18), 500}, {Ymd(2027, 3, 13), 250}};
    plan.arrDebts = {
        Debt(1, "Credit Card", "Kohl's", 21, 3415, 94, 59.76),
        Debt(2, "Credit Card", "MasterCard", 19.8, 1705, 46, 28.13),
        Debt(3, "Credit Card", "Discover", 17.9, 3781, 95, 56.4),
        Debt(4, "Credit Card", "Visa", 15.69, 2341, 69, 30.61),
        Debt(5, "Loan", "Mom & Dad", 0, 500, 50, 0),
    };
    return plan;
}

TDebts DeferredPromotion(TDebts debt, std::chrono::year_month_day promoEnd)
{
    debt.PromoAPR = 0;
    debt.PromoEnd = promoEnd;
    debt.PromoDeferred = true;
    return debt;
}

std::vector<ScheduleMonth> MinimumMonths(const TDebts& debt, std::chrono::year_month_day start, int minPmtAllowed)
{
    std::vector<ScheduleMonth> months;
    for (const TMinimumPayments& row : TPaymentRecEngine().MinimumPaymentSchedule({debt}, start, minPmtAllowed))
        months.push_back({row.Balance, row.Payment, row.Interest, row.NewBalance});
    return months;
}

std::vector<ScheduleMonth> AcceleratedMonths(const TDebts& debt, std::chrono::year_month_day start, int* numMonths)
{
    // No pledge money or one-offs are set, so the run pays only the debt's own payment.
    TPaymentPlan plan;
    plan.StartDate = start;
    plan.PlanType = QStringLiteral("Immediate");
    plan.arrDebts = {debt};
    const TKorvoSchedule run = TPaymentRecEngine().Accelerated(plan);
    std::vector<ScheduleMonth> months;
    for (const TKXPayment& record : run.KXPayments)
        months.push_back({record.StartBalance, record.PaymentAmount, record.Interest, record.NewBalance});
    // A null numMonths means the caller does not need the count.
    if (numMonths)
        *numMonths = run.NumMonths;
    return months;
}
