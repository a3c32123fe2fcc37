/*
 * Checks month by month how a promotional rate shapes one debt's minimum and accelerated
 * schedules. It covers 0 % months, the switch to the standard rate, and deferred interest that is
 * either charged in the first month after the promotion or waived when the debt is cleared inside
 * it. It also covers deferred interest already held before the start. Each PromotionCase lists
 * expected months, optionally tied to one schedule, plus a month count and a total interest
 * checked against both schedules through the SamplePlan helpers. Two plain tests confirm that a
 * promotion ended before the start changes nothing, and that a one-off clearing a deferred debt
 * pays the held interest once.
 */
#include "engine/TPaymentRecEngine.h"

#include "SamplePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Floor passed only to the minimum schedule; the accelerated run takes no such value.
constexpr int MinPmtAllowed = 25;
// Less than a cent: a wrong cent fails, the double noise of a sum does not.
constexpr double CentTolerance = 0.001;

// Every schedule here starts on 2027-01-01, so month n of a case is the nth month counted from
// January 2027, and month 13 is January 2028.
std::chrono::year_month_day Start()
{
    return Ymd(2027, 1, 1);
}

// Apart from the credit-card case, every call is a Loan at 24 %, which is 2 % a month.
TDebts Promoted(const char* type, double apr, double balance, double payment, double promoApr,
                std::chrono::year_month_day promoEnd, bool deferred)
{
    TDebts debt = Debt(1, type, "Promo", apr, balance, payment);
    debt.PromoAPR = promoApr;
    debt.PromoEnd = promoEnd;
    debt.PromoDeferred = deferred;
    return debt;
}

// The same debt with deferred interest already held back before the start.
TDebts Held(TDebts debt, double deferredHeld)
{
    // The held amount counts only with a deferred promotion still running at the start; the last
    // cases below show it ignored otherwise.
    debt.DeferredHeld = deferredHeld;
    return debt;
}

using Month = ScheduleMonth;

std::vector<Month> MinimumMonths(const TDebts& debt)
{
    // Qualified so that it reaches the SamplePlan helper of the same name instead of recursing
    // into this wrapper.
    return ::MinimumMonths(debt, Start(), MinPmtAllowed);
}

std::vector<Month> AcceleratedMonths(const TDebts& debt)
{
    int numMonths = 0;
    std::vector<Month> months = ::AcceleratedMonths(debt, Start(), &numMonths);
    // A single-debt plan records one payment per month, so the record count must equal NumMonths.
    EXPECT_EQ(static_cast<int>(months.size()), numMonths);
    return months;
}

enum class In { Both, Minimum, Accelerated };

struct MonthCheck {
    int month; // 1-based
    double startBalance;
    double interest;
    double payment;
    double newBalance;
    // Ties a check to one schedule where the two differ, as in the credit-card case.
    In in = In::Both;
};

struct PromotionCase {
    const char* name;
    TDebts debt;
    std::vector<MonthCheck> checks;
    int months = 0; ///< of both schedules; 0: not checked
    // Sum of every month's interest, checked only when months is set.
    double totalInterest = 0;
};

void PrintTo(const PromotionCase& c, std::ostream* os)
{
    *os << c.name;
}

class PromotionSchedules : public ::testing::TestWithParam<PromotionCase>
{
protected:
    // Static, yet it can read the case because TestWithParam's GetParam is static.
    static void Check(const char* schedule, const std::vector<Month>& months, In which)
    {
        const PromotionCase& c = GetParam();
        SCOPED_TRACE(schedule);
        for (const MonthCheck& check : c.checks) {
            if (check.in != In::Both && check.in != which)
                continue;
            SCOPED_TRACE("month " + std::to_string(check.month));
            // ASSERT ends this check on a short schedule before months is indexed past its end.
            ASSERT_LE(check.month, static_cast<int>(months.size()));
            const Month& m = months[check.month - 1];
            EXPECT_NEAR(m.startBalance, check.startBalance, CentTolerance);
            EXPECT_NEAR(m.interest, check.interest, CentTolerance);
            EXPECT_NEAR(m.payment, check.payment, CentTolerance);
            EXPECT_NEAR(m.newBalance, check.newBalance, CentTolerance);
        }
        if (c.months == 0)
            return;
        ASSERT_EQ(static_cast<int>(months.size()), c.months);
        // Compared exactly rather than within a tolerance: the last month must leave nothing
        // owing.
        EXPECT_EQ(months.back().newBalance, 0);
        double interest = 0;
        for (const Month& m : months)
            interest += m.interest;
        // The tolerance absorbs the double noise of summing many rounded amounts.
        EXPECT_NEAR(interest, c.totalInterest, CentTolerance);
    }
};

TEST_P(PromotionSchedules, MinimumSchedule)
{
    Check("minimum", MinimumMonths(GetParam().debt), In::Minimum);
}

TEST_P(PromotionSchedules, AcceleratedSchedule)
{
    Check("accelerated", AcceleratedMonths(GetParam().debt), In::Accelerated);
}

// In the deferred loan case, July's 109.20 is 2 % of 360 plus the 102.00 held on January to June's
// balances. With 50 held before the start it becomes 159.20. One cent short leaves 0.01 that pays
// 84.00 the next month, or 84 + 16 = 100 with 16 held.
INSTANTIATE_TEST_SUITE_P(
    Promotions, PromotionSchedules,
    ::testing::Values(
        PromotionCase{"LoanAtZeroForAYear",
                      Promoted("Loan", 24, 2472, 190, 0, Ymd(2027, 12, 31), false),
                      {{1, 2472, 0, 190, 2282},
                       {12, 382, 0, 190, 192},
                       {13, 192, 3.84, 190, 5.84},
                       {14, 5.84, 0.12, 5.96, 0}},
                      14,
                      3.96},
        PromotionCase{"DeferredLoanChargesTheHeldInterestAfterwards",
                      Promoted("Loan", 24, 1200, 140, 0, Ymd(2027, 6, 30), true),
                      {{6, 500, 0, 140, 360},
                       {7, 360, 109.20, 140, 329.20},
                       {8, 329.20, 6.58, 140, 195.78},
                       {9, 195.78, 3.92, 140, 59.70},
                       {10, 59.70, 1.19, 60.89, 0}},
                      10,
                      120.89},
        // The minimum schedule's card pays 1 % of the balance plus interest, floored at 25;
        // the accelerated schedule keeps the entered payment.
        PromotionCase{"CardDuringAndAfterZeroPercent",
                      Promoted("Credit Card", 18, 5000, 100, 0, Ymd(2027, 3, 1), false),
                      {{1, 5000, 0, 100, 4900},
                       {2, 4900, 0, 49, 4851, In::Minimum},
                       {3, 4851, 0, 48.51, 4802.49, In::Minimum},
                       {4, 4802.49, 72.04, 120.06, 4754.47, In::Minimum},
                       {3, 4800, 0, 100, 4700, In::Accelerated},
                       {4, 4700, 70.50, 100, 4670.50, In::Accelerated}}},
        PromotionCase{"PromotionEndedBeforeTheStart",
                      Promoted("Loan", 24, 1200, 140, 0, Ymd(2026, 12, 31), true),
                      {{1, 1200, 24, 140, 1084}, {2, 1084, 21.68, 140, 965.68}}},
        PromotionCase{"PromotionEndsInTheStartMonth",
                      Promoted("Loan", 24, 1200, 140, 0, Ymd(2027, 1, 15), false),
                      {{1, 1200, 0, 140, 1060}, {2, 1060, 21.20, 140, 941.20}, {3, 941.20, 18.82, 140, 820.02}}},
        PromotionCase{"DeferredPaidOffInItsLastMonthNeverPaysTheHeldInterest",
                      Promoted("Loan", 24, 1200, 200, 0, Ymd(2027, 6, 1), true),
                      {{6, 200, 0, 200, 0}},
                      6,
                      0},
        PromotionCase{"DeferredOneCentShortPaysAllTheHeldInterestNextMonth",
                      Promoted("Loan", 24, 1200.01, 200, 0, Ymd(2027, 6, 1), true),
                      {{6, 200.01, 0, 200, 0.01}, {7, 0.01, 84, 84.01, 0}},
                      7,
                      84},
        // Deferred interest held back before the start (DeferredHeld) goes with the rest.
        PromotionCase{"HeldBeforeTheStartIsChargedWithTheRest",
                      Held(Promoted("Loan", 24, 1200, 140, 0, Ymd(2027, 6, 30), true), 50),
                      {{6, 500, 0, 140, 360},
                       {7, 360, 159.20, 140, 379.20},
                       {8, 379.20, 7.58, 140, 246.78},
                       {10, 111.72, 2.23, 113.95, 0}},
                      10,
                      173.95},
        PromotionCase{"HeldBeforeTheStartIsWaivedWhenPaidOffInThePromotion",
                      Held(Promoted("Loan", 24, 1200, 200, 0, Ymd(2027, 6, 1), true), 75),
                      {{6, 200, 0, 200, 0}},
                      6,
                      0},
        PromotionCase{"HeldBeforeTheStartIsChargedWhenOneCentShort",
                      Held(Promoted("Loan", 24, 1200.01, 200, 0, Ymd(2027, 6, 1), true), 16),
                      {{6, 200.01, 0, 200, 0.01}, {7, 0.01, 100, 100.01, 0}},
                      7,
                      100},
        PromotionCase{"HeldBeforeTheStartWithAPromotionEndingInTheStartMonth",
                      Held(Promoted("Loan", 24, 1200, 140, 0, Ymd(2027, 1, 15), true), 30),
                      {{1, 1200, 0, 140, 1060}, {2, 1060, 75.20, 140, 995.20}}},
        // 19.525 as stored is held as 19.53: 21.20 + 24.00 + 19.53.
        PromotionCase{"HeldBeforeTheStartAtAnExactHalfCent",
                      Held(Promoted("Loan", 24, 1200, 140, 0, Ymd(2027, 1, 15), true), 19.525),
                      {{2, 1060, 64.73, 140, 984.73}}},
        PromotionCase{"HeldBeforeTheStartIsIgnoredWhenThePromotionEndedBefore",
                      Held(Promoted("Loan", 24, 1200, 140, 0, Ymd(2026, 12, 31), true), 75),
                      {{1, 1200, 24, 140, 1084}, {2, 1084, 21.68, 140, 965.68}}},
        PromotionCase{"HeldBeforeTheStartIsIgnoredWithoutDeferral",
                      Held(Promoted("Loan", 24, 1200, 140, 0, Ymd(2027, 6, 30), false), 75),
                      {{6, 500, 0, 140, 360}, {7, 360, 7.20, 140, 227.20}}},
        PromotionCase{"HeldBeforeTheStartIsIgnoredWithoutAPromotion",
                      Held(Debt(1, "Loan", "Plain", 24, 1200, 140), 75),
                      {{1, 1200, 24, 140, 1084}, {2, 1084, 21.68, 140, 965.68}}}),
    [](const ::testing::TestParamInfo<PromotionCase>& info) { return std::string(info.param.name); });

TEST(Promotions, EndedBeforeTheStartLeavesBothSchedulesBitForBit)
{
    // The same plan twice; only the copy gets a deferred 0 % promotion, ending 2026-05-31, before
    // its 2026-06-05 start.
    TPaymentPlan plain = MakeSample2();
    TPaymentPlan promoted = MakeSample2();
    for (TDebts& debt : promoted.arrDebts) {
        debt.PromoAPR = 0;
        debt.PromoEnd = Ymd(2026, 5, 31);
        debt.PromoDeferred = true;
    }

    const TPaymentRecEngine engine;
    const TMinPmtArray plainRows = engine.MinimumPaymentSchedule(plain.arrDebts, plain.StartDate, MinPmtAllowed);
    const TMinPmtArray promotedRows =
        engine.MinimumPaymentSchedule(promoted.arrDebts, promoted.StartDate, MinPmtAllowed);
    // ASSERT_EQ on doubles: every row must match bit for bit, not merely to the cent.
    ASSERT_EQ(promotedRows.size(), plainRows.size());
    for (std::size_t i = 0; i < plainRows.size(); ++i) {
        ASSERT_EQ(promotedRows[i].Interest, plainRows[i].Interest) << "row " << i;
        ASSERT_EQ(promotedRows[i].NewBalance, plainRows[i].NewBalance) << "row " << i;
    }

    // The accelerated run must match record by record as well.
    const TKorvoSchedule plainRun = engine.Accelerated(plain);
    const TKorvoSchedule promotedRun = engine.Accelerated(promoted);
    ASSERT_EQ(promotedRun.KXPayments.size(), plainRun.KXPayments.size());
    for (std::size_t i = 0; i < plainRun.KXPayments.size(); ++i) {
        ASSERT_EQ(promotedRun.KXPayments[i].PaymentAmount, plainRun.KXPayments[i].PaymentAmount) << "record " << i;
        ASSERT_EQ(promotedRun.KXPayments[i].NewBalance, plainRun.KXPayments[i].NewBalance) << "record " << i;
    }
}

TEST(Promotions, ExtraMoneyClearingADeferredDebtPaysTheHeldInterestOnce)
{
    // The July one-off reaches the debt in the month's second pass, which must not add the
    // held interest again.
    TPaymentPlan plan;
    plan.StartDate = Start();
    plan.PlanType = QStringLiteral("Immediate");
    plan.arrDebts = {Promoted("Loan", 24, 1200, 140, 0, Ymd(2027, 6, 30), true)};
    plan.arrOneOffs = {{Ymd(2027, 7, 10), 1000}};
    const TKorvoSchedule run = TPaymentRecEngine().Accelerated(plan);

    // Six promotion months plus July, in which the one-off clears the debt.
    ASSERT_EQ(run.NumMonths, 7);
    const TKXPayment& july = run.KXPayments.back();
    EXPECT_EQ(july.PaymentDate, Ymd(2027, 7, 1));
    EXPECT_NEAR(july.StartBalance, 360, CentTolerance);
    EXPECT_NEAR(july.Interest, 109.20, CentTolerance);
    // This is 360 + 109.20 exactly; adding the 102.00 a second time would make it 571.20.
    EXPECT_NEAR(july.PaymentAmount, 469.20, CentTolerance);
    EXPECT_EQ(july.NewBalance, 0);
}

} // namespace
