/*
 * Checks the promotion events that ComputePlan and AnalysePayoff report for promoted debts: when
 * the rate changes, how many cents of deferred interest are charged, and whether the debt is
 * cleared before the promotion ends. Each case builds a small Immediate plan starting 2027-01-01
 * and compares the expected outcome with both the minimum and the accelerated schedule's results.
 * It then recomputes the deferred amount from each schedule's own rows through HeldForward.
 * Further tests cover which debts are listed, the wording of the deferred-interest notes when the
 * two schedules differ, interest held before the start, and the short promotion text.
 */
#include "engine/PayoffAnalysis.h"
#include "engine/PlanFigures.h"
#include "engine/PromotionEvents.h"
#include "engine/TPaymentRecEngine.h"

#include "engine/Money.h"

#include "SamplePlan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Floor for minimum payments, handed to every ComputePlan and AnalysePayoff call in this file.
constexpr int MinPmtAllowed = 25;

// Every promoted debt here is a 24 % loan at 0 % through promoEnd, so the standard rate in the
// lambda further down must stay at 24 to match.
TDebts Promoted(double balance, double payment, std::chrono::year_month_day promoEnd, bool deferred)
{
    TDebts debt = Debt(1, "Loan", "Store Card", 24, balance, payment);
    debt.PromoAPR = 0;
    debt.PromoEnd = promoEnd;
    debt.PromoDeferred = deferred;
    return debt;
}

TPaymentPlan PlanOf(std::vector<TDebts> debts)
{
    TPaymentPlan plan;
    plan.StartDate = Ymd(2027, 1, 1);
    plan.PlanType = QStringLiteral("Immediate");
    plan.arrDebts = std::move(debts);
    return plan;
}

// The held-back amount as the rule defines it, summed forward over the promotion months of
// one schedule: S := RoundToCents(S + standard interest) while the starting balance is > 0.
template <class Rows, class Standard>
long long HeldForward(const Rows &rows, std::chrono::year_month_day promoEnd, Standard standard)
{
    double held = 0;
    for (const auto &[date, balance] : rows) {
        // Only the month is compared, not the day, so a promotion ending 2027-01-15 still covers
        // the row dated 2027-01-01.
        const bool inPromotion = date.year() < promoEnd.year()
            || (date.year() == promoEnd.year() && date.month() <= promoEnd.month());
        // Months with nothing owed add nothing, and rounding after each addition keeps the running
        // sum in whole cents, as the rule defines it.
        if (inPromotion && balance > 0)
            held = RoundToCents(held + standard(balance));
    }
    return ToCents(held);
}

struct EventCase {
    const char *name;
    double balance;
    double payment;
    std::chrono::year_month_day promoEnd;
    bool deferred;
    std::chrono::year_month_day rateChange; ///< both schedules
    // Expected cents of deferred interest in each schedule; 0 when the debt is cleared in time or
    // the promotion is not deferred.
    long long deferredCents;
    bool paidOffInPromotion;
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const EventCase &c, std::ostream *os)
{
    *os << c.name;
}

class PromotionEventCases : public ::testing::TestWithParam<EventCase>
{
};

TEST_P(PromotionEventCases, BothSchedulesAgreeWithTheHeldBackRule)
{
    const EventCase &c = GetParam();
    const TPlanResult result =
        ComputePlan(TPaymentRecEngine(), PlanOf({Promoted(c.balance, c.payment, c.promoEnd, c.deferred)}),
                    MinPmtAllowed);
    // Each case's plan has a single promoted debt, so exactly one entry is expected.
    ASSERT_EQ(result.Figures.Promotions.size(), 1u);
    const TPromotionEvents &e = result.Figures.Promotions.front();
    for (const auto &[schedule, outcome] :
         {std::pair{"minimum", e.Minimum}, std::pair{"accelerated", e.Plan}}) {
        SCOPED_TRACE(schedule);
        EXPECT_EQ(outcome.RateChange, c.rateChange);
        EXPECT_EQ(outcome.DeferredCents, c.deferredCents);
        EXPECT_EQ(outcome.PaidOffInPromotion, c.paidOffInPromotion);
    }

    // The amount read back from the charge month equals the rule's own sum, per schedule.
    if (c.deferredCents > 0) {
        std::vector<std::pair<std::chrono::year_month_day, double>> minRows, planRows;
        // Minimum rows carry the month's opening balance as Balance, and accelerated records carry
        // it as StartBalance.
        for (const TMinimumPayments &row : result.Schedules.Minimum)
            minRows.emplace_back(row.PmtDate, row.Balance);
        for (const TKXPayment &p : result.Schedules.Accelerated.KXPayments)
            planRows.emplace_back(p.PaymentDate, p.StartBalance);
        // Both schedules hold a month's interest as the one product of money and a rate.
        const auto standard = [](double b) { return MoneyTimesRate(b, 24, 12); };
        EXPECT_EQ(e.Minimum.DeferredCents, HeldForward(minRows, c.promoEnd, standard));
        EXPECT_EQ(e.Plan.DeferredCents, HeldForward(planRows, c.promoEnd, standard));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Promotions, PromotionEventCases,
    ::testing::Values(
        EventCase{"DeferredChargedInJuly", 1200, 140, Ymd(2027, 6, 30), true, Ymd(2027, 7, 1), 10200, false},
        EventCase{"DeferredPaidOffInItsLastMonth", 1200, 200, Ymd(2027, 6, 1), true, {}, 0, true},
        EventCase{"DeferredOneCentShort", 1200.01, 200, Ymd(2027, 6, 1), true, Ymd(2027, 7, 1), 8400, false},
        EventCase{"PlainPromotionChangesTheRate", 2472, 190, Ymd(2027, 12, 31), false, Ymd(2028, 1, 1), 0, false},
        EventCase{"EndsInTheStartMonth", 1200, 140, Ymd(2027, 1, 15), true, Ymd(2027, 2, 1), 2400, false}),
    [](const ::testing::TestParamInfo<EventCase> &info) { return std::string(info.param.name); });

// The promotion that ended before the start and the plain debt are both left out. The expected
// Debt is 2 while the running debt's Priority is 3, so the entry's number does not come from
// Priority.
TEST(PromotionEvents, OnlyPromotionsThatRunAreListed)
{
    TDebts ended = Promoted(1200, 140, Ymd(2026, 12, 31), true);
    ended.CreditorName = QStringLiteral("Ended");
    TDebts plain = Debt(2, "Loan", "Plain", 24, 1000, 100);
    TDebts running = Promoted(1200, 140, Ymd(2027, 6, 30), true);
    running.Priority = 3;
    const TPlanResult result = ComputePlan(TPaymentRecEngine(), PlanOf({ended, plain, running}), MinPmtAllowed);
    ASSERT_EQ(result.Figures.Promotions.size(), 1u);
    EXPECT_EQ(result.Figures.Promotions[0].Debt, 2);

    // The sample plan sets no promotion on any debt, so nothing is listed.
    EXPECT_TRUE(ComputePlan(TPaymentRecEngine(), MakeSample2(), MinPmtAllowed).Figures.Promotions.empty());
}

TEST(PromotionEvents, NotesSayWhichScheduleWhenTheyDiffer)
{
    // Alone, both schedules charge the same; with pledge money the plan pays it off in time.
    TPaymentPlan plan = PlanOf({Promoted(1200, 140, Ymd(2027, 6, 30), true)});
    // With no pledge money, both schedules charge the same 102.00, so a single note names no
    // schedule.
    EXPECT_EQ(ComputePlan(TPaymentRecEngine(), plan, MinPmtAllowed).Figures.DeferredInterestNotes(),
              QStringList{QStringLiteral("Store Card: 102.00 of deferred interest is charged in July 2027 unless "
                                         "paid off by June 2027")});

    // 100 extra a month clears the debt by June in the plan, so only the minimum schedule's charge
    // remains and its note says so.
    plan.PledgeMoney = 100;
    const TPlanFigures paidSooner = ComputePlan(TPaymentRecEngine(), plan, MinPmtAllowed).Figures;
    EXPECT_TRUE(paidSooner.Promotions[0].Plan.PaidOffInPromotion);
    EXPECT_EQ(paidSooner.DeferredInterestNotes(),
              QStringList{QStringLiteral("Store Card: 102.00 of deferred interest is charged in July 2027 under "
                                         "minimum payments unless paid off by June 2027")});

    // 10 extra a month still leaves a charge in the plan that differs from the minimum schedule's,
    // so each schedule gets its own note, with the plan's first.
    plan.PledgeMoney = 10;
    const QStringList both = ComputePlan(TPaymentRecEngine(), plan, MinPmtAllowed).Figures.DeferredInterestNotes();
    ASSERT_EQ(both.size(), 2);
    EXPECT_TRUE(both[0].contains(QStringLiteral(" in your plan unless"))) << both[0].toStdString();
    EXPECT_TRUE(both[1].contains(QStringLiteral("102.00"))) << both[1].toStdString();
}

TEST(PromotionEvents, ComparisonCarriesEachDebtsEvents)
{
    TPaymentPlan plan = PlanOf({Debt(1, "Loan", "Plain", 24, 1000, 100), Promoted(1200, 140, Ymd(2027, 6, 30), true)});
    plan.arrDebts[1].Priority = 7; // the comparison numbers the debts itself
    const TPlanResult expected = ComputePlan(TPaymentRecEngine(), plan, MinPmtAllowed);
    // Both comparison columns get the same debts, so the promoted debt's events must equal those
    // from ComputePlan.
    const TPayoffAnalysis a = AnalysePayoff(TPaymentRecEngine(), plan, {plan.arrDebts, plan.arrDebts}, MinPmtAllowed);
    int promoted = 0;
    for (const TDebtPayoff &d : a.Debts) {
        if (!d.HasPromotion)
            continue;
        ++promoted;
        EXPECT_EQ(d.Promotion.Minimum, expected.Figures.Promotions[0].Minimum);
        EXPECT_EQ(d.Promotion.Plan, expected.Figures.Promotions[0].Plan);
        // The plan still carries a balance into July, so a real rate-change date is expected.
        EXPECT_TRUE(d.Promotion.Plan.RateChange.ok());
    }
    EXPECT_EQ(promoted, 1);
}

TEST(PromotionEvents, DeferredInterestHeldBeforeTheStartIsPartOfTheCharge)
{
    TDebts debt = Promoted(1200, 140, Ymd(2027, 6, 30), true);
    // The 50 held before 2027-01-01 is added to the 102.00 from the promotion months, giving
    // 152.00 in both schedules and in the note.
    debt.DeferredHeld = 50;
    const TPlanFigures f = ComputePlan(TPaymentRecEngine(), PlanOf({debt}), MinPmtAllowed).Figures;
    ASSERT_EQ(f.Promotions.size(), 1u);
    EXPECT_EQ(f.Promotions[0].Minimum.DeferredCents, 15200);
    EXPECT_EQ(f.Promotions[0].Plan.DeferredCents, 15200);
    EXPECT_EQ(f.DeferredInterestNotes(),
              QStringList{QStringLiteral("Store Card: 152.00 of deferred interest is charged in July 2027 unless "
                                         "paid off by June 2027")});
}

TEST(PromotionEvents, ShortText)
{
    // The APR is shown with two decimals and promoEnd as MM/YYYY, and ", deferred" is added only
    // when interest is deferred.
    EXPECT_EQ(PromotionShortText(0, Ymd(2027, 12, 31), true), QStringLiteral("0.00 % to 12/2027, deferred"));
    EXPECT_EQ(PromotionShortText(2.9, Ymd(2028, 3, 1), false), QStringLiteral("2.90 % to 03/2028"));
}

} // namespace
