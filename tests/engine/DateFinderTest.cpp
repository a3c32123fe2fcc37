/*
 * Checks DateFinderSearch on TPaymentRecEngine. The search finds the smallest whole pledge that
 * makes an accelerated run of the plan end within a target number of months, and it returns that
 * run as its Schedule. Most cases use MakeSample2, which takes 43 months with no pledge.
 * MonthsWith reruns the plan with a given pledge, so each test can show that the amount found
 * reaches the target and that one unit less misses it. Other tests cover clamping the target,
 * plans of type Deferred, which hold the pledge back in the first month, months that cannot be
 * reached, zero and huge balances, promotional interest, and the log the search writes.
 */
#include "engine/TPaymentRecEngine.h"

#include "SamplePlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

int MonthsWith(const TPaymentPlan& plan, double pledge)
{
    // Runs a fresh engine with the pledge passed in explicitly rather than the one stored in the
    // plan, and returns how many months the run takes.
    return TPaymentRecEngine().Accelerated(plan, pledge, false).NumMonths;
}

TEST(DateFinder, SamplePlanBounds)
{
    TPaymentPlan plan = MakeSample2();
    EXPECT_EQ(TPaymentRecEngine().KorvoMonthsNoPledgeMoney(plan), 43);
    EXPECT_EQ(MonthsWith(plan, 0), 43);
    // GetOneMonthPledge truncated plus one is 11563, the same amount the search must find for a
    // one-month target.
    EXPECT_EQ(std::trunc(TPaymentRecEngine::GetOneMonthPledge(plan)) + 1, 11563);
}

// A target month count paired with the expected pledge. In the deferred cases, -1 means only
// reachability and minimality are checked, not an exact amount.
struct TargetCase {
    int months;
    double pledge;
};

TEST(DateFinder, FindsTheSmallestWholePledgeForTheTarget)
{
    const TargetCase cases[] = {{1, 11563}, {2, 5395}, {3, 3505}, {4, 2560}, {5, 1993}};
    for (const TargetCase& c : cases) {
        TPaymentPlan plan = MakeSample2();
        const TDateFinderResult result = TPaymentRecEngine().DateFinderSearch(plan, c.months);
        EXPECT_EQ(result.PledgeMoney, c.pledge) << c.months;
        EXPECT_EQ(result.TargetMonths, c.months);

        // The recorded run is the plan with the amount found.
        EXPECT_EQ(result.Schedule.NumMonths, c.months);
        ASSERT_FALSE(result.Schedule.KXPayments.empty());
        EXPECT_EQ(result.Schedule.KXPayments.back().PaymentNumber, c.months);
        if (c.months > 1) {
            // Minimality: one unit below the amount found no longer finishes by the target. This
            // is skipped for one month, where no shorter run exists to compare against.
            EXPECT_GT(MonthsWith(MakeSample2(), c.pledge - 1), c.months) << c.months;
        }
    }
}

TEST(DateFinder, SearchMakesAFewDozenRunsAndEndsStepping)
{
    TPaymentPlan plan = MakeSample2();
    const TDateFinderResult result = TPaymentRecEngine().DateFinderSearch(plan, 20);
    EXPECT_LE(MonthsWith(MakeSample2(), result.PledgeMoney), 20);
    EXPECT_GT(MonthsWith(MakeSample2(), result.PledgeMoney - 1), 20);
    // The search takes more than 5 trial runs and fewer than 40, and its last trial still lands
    // within the target.
    EXPECT_GT(result.LoopCount, 5);
    EXPECT_LT(result.LoopCount, 40);
    EXPECT_LE(result.LastTrialMonths, 20);
}

// pledge is the expected amount, or -1 where only a positive amount is required.
struct ClampCase {
    const char* name;
    int target;
    int clamped;
    double pledge;
};

TEST(DateFinder, ClampsTheTargetToReachableMonths)
{
    // Targets below one become one month, with the one-month pledge of 11563. Targets at or beyond
    // the 43 months the plan takes on its own become 43, with no pledge needed.
    const ClampCase cases[] = {
        {"zero months is one month", 0, 1, 11563},
        {"negative months is one month", -7, 1, 11563},
        {"beyond the no-pledge plan needs nothing", 60, 43, 0},
        {"the no-pledge plan itself needs nothing", 43, 43, 0},
        {"a month shorter needs money", 42, 42, -1},
    };
    for (const ClampCase& c : cases) {
        TPaymentPlan plan = MakeSample2();
        const TDateFinderResult result = TPaymentRecEngine().DateFinderSearch(plan, c.target);
        EXPECT_EQ(result.TargetMonths, c.clamped) << c.name;
        if (c.pledge >= 0) {
            EXPECT_EQ(result.PledgeMoney, c.pledge) << c.name;
        } else {
            EXPECT_GT(result.PledgeMoney, 0) << c.name;
        }
        EXPECT_LE(result.Schedule.NumMonths, c.clamped) << c.name;
    }
}

// The plan as the refresh runs it: its own pledge, deferred by its plan type.
int MonthsAsStored(TPaymentPlan plan, double pledge)
{
    plan.PledgeMoney = pledge;
    return TPaymentRecEngine().Accelerated(plan, std::nullopt, false).NumMonths;
}

TPaymentPlan DeferredSample2()
{
    TPaymentPlan plan = MakeSample2();
    plan.PlanType = QStringLiteral("Deferred");
    return plan;
}

// Stored as the pledge, the amount found gives the chosen month and one unit
// less does not; the pledge is held back in month 1 as the plan holds it.
TEST(DateFinder, DeferredPlanHoldsTheAmountBackInTheFirstMonth)
{
    // For five months, 2512 is needed, against 1993 when the pledge is paid at once, because the
    // held-back first month must be made up later.
    const TargetCase cases[] = {{2, -1}, {3, -1}, {5, 2512}, {12, -1}, {42, -1}};
    for (const TargetCase& c : cases) {
        TPaymentPlan plan = DeferredSample2();
        const TDateFinderResult result = TPaymentRecEngine().DateFinderSearch(plan, c.months);
        EXPECT_TRUE(result.Reached) << c.months;
        EXPECT_EQ(result.TargetMonths, c.months);
        if (c.pledge >= 0) {
            EXPECT_EQ(result.PledgeMoney, c.pledge) << c.months;
        }
        EXPECT_EQ(MonthsAsStored(DeferredSample2(), result.PledgeMoney), c.months) << c.months;
        EXPECT_GT(MonthsAsStored(DeferredSample2(), result.PledgeMoney - 1), c.months) << c.months;
        // The recorded run is the stored plan: month 1 pays the regular payments and one-offs only.
        EXPECT_EQ(result.Schedule.NumMonths, c.months) << c.months;
        TPaymentPlan stored = DeferredSample2();
        stored.PledgeMoney = result.PledgeMoney;
        // The search's schedule must match, balance by balance, a run of the plan with the amount
        // found stored as its pledge.
        const TKorvoSchedule storedRun = TPaymentRecEngine().Accelerated(stored);
        ASSERT_EQ(result.Schedule.KXPayments.size(), storedRun.KXPayments.size()) << c.months;
        for (std::size_t i = 0; i < storedRun.KXPayments.size(); ++i)
            EXPECT_EQ(result.Schedule.KXPayments[i].NewBalance, storedRun.KXPayments[i].NewBalance) << c.months;
        EXPECT_EQ(result.Schedule.KXPayments.front().PaymentAmount, MakeSample2().arrDebts.front().Payment) << c.months;
    }
}

TEST(DateFinder, DeferredPlanCannotBeDebtFreeInTheFirstMonthFromThePledge)
{
    for (const int target : {-3, 0, 1}) {
        TPaymentPlan plan = DeferredSample2();
        const TDateFinderResult result = TPaymentRecEngine().DateFinderSearch(plan, target);
        // Each of these targets becomes two months, since a pledge held back in month 1 cannot
        // clear anything in that month.
        EXPECT_EQ(result.TargetMonths, 2) << target;
        EXPECT_TRUE(result.Reached) << target;
        EXPECT_EQ(result.Schedule.NumMonths, 2) << target;
    }
}

// Payments below interest: even the upper amount, deferred a month, does not
// reach month 2. The search says so and leaves the plan's own pledge.
TEST(DateFinder, UnreachableMonthIsReportedAndChangesNothing)
{
    TPaymentPlan plan;
    plan.StartDate = Ymd(2026, 6, 5);
    plan.PlanType = QStringLiteral("Deferred");
    plan.PledgeMoney = 75;
    plan.arrDebts = {Debt(1, "Loan", "Behind", 24, 10000, 50, 200)};
    // Even the upper amount of 10151, held back in month 1, does not finish by month 2. The search
    // therefore reports the month as unreached, returns a pledge of 0, and leaves the plan's
    // stored 75 in place.
    const TDateFinderResult result = TPaymentRecEngine().DateFinderSearch(plan, 2);
    EXPECT_FALSE(result.Reached);
    EXPECT_EQ(result.TargetMonths, 2);
    EXPECT_EQ(result.PledgeMoney, 0);
    EXPECT_EQ(result.UpperAmount, 10151);
    EXPECT_EQ(plan.PledgeMoney, 75);
    // The schedule returned is the plan's own run with its stored pledge of 75. Its second
    // payment, 125, is the regular 50 plus that pledge once the deferral ends.
    EXPECT_EQ(result.Schedule.NumMonths, MonthsAsStored(plan, 75));
    ASSERT_GE(result.Schedule.KXPayments.size(), 2u);
    EXPECT_EQ(result.Schedule.KXPayments[1].PaymentAmount, 125);

    // A month the upper amount does reach is found as usual.
    const TDateFinderResult later = TPaymentRecEngine().DateFinderSearch(plan, 3);
    EXPECT_TRUE(later.Reached);
    EXPECT_EQ(MonthsAsStored(plan, later.PledgeMoney), 3);
}

TEST(DateFinder, PlanWithNothingOwedNeedsNoPledge)
{
    TPaymentPlan plan = MakeSample2();
    for (TDebts& debt : plan.arrDebts)
        debt.Balance = 0;
    const TDateFinderResult result = TPaymentRecEngine().DateFinderSearch(plan, 3);
    EXPECT_EQ(result.PledgeMoney, 0);
    // With every balance at 0, nothing is paid, so the target becomes 0 months and the schedule is
    // empty.
    EXPECT_EQ(result.TargetMonths, 0);
    EXPECT_EQ(result.Schedule.NumMonths, 0);
    EXPECT_TRUE(result.Schedule.KXPayments.empty());
}

TEST(DateFinder, SearchEndsForBalancesBeyondWholeAmountPrecision)
{
    // Balances so large that adding a whole unit no longer changes a double, including infinity.
    // The search must still stop within 100 loops and return a run no longer than five months.
    const double balances[] = {1e300, std::numeric_limits<double>::infinity()};
    for (const double balance : balances) {
        TPaymentPlan plan;
        plan.StartDate = Ymd(2026, 6, 5);
        plan.PlanType = QStringLiteral("Immediate");
        plan.arrDebts = {Debt(1, "Loan", "Huge", 10, balance, 50)};
        const TDateFinderResult result = TPaymentRecEngine().DateFinderSearch(plan, 5);
        EXPECT_EQ(result.TargetMonths, 5) << balance;
        EXPECT_LT(result.LoopCount, 100) << balance;
        EXPECT_LE(result.Schedule.NumMonths, 5) << balance;
    }
}

struct OneMonthCase {
    const char* name;
    double promoApr;
    std::chrono::year_month_day promoEnd; ///< no promotion when not ok()
    bool deferred;
    // Interest already held on the deferred promotion before the start date.
    double deferredHeld;
    double pledge;
};

// 600.01 at 24 % (OMI 12.00 as the database rounds it) with a payment of 100: the month's
// interest is the rate in force's, as the schedule charges it.
TEST(DateFinder, OneMonthCountsTheInterestOfThePromotionInForce)
{
    // The pledge is what is left after the one payment, rounded up to a whole unit. For example,
    // 600.01 + 12.00 - 100 = 512.01 gives 513, and 600.01 + 3.00 - 100 = 503.01 gives 504. A
    // promotion ending on the 15th of the start month still counts as in force.
    const OneMonthCase cases[] = {
        {"zero promotion in force: 600.01 + 0 - 100", 0, Ymd(2027, 6, 30), false, 0, 501},
        {"deferred: nothing held is charged when paid off", 0, Ymd(2027, 6, 30), true, 0, 501},
        {"deferred with interest held before the start, waived too", 0, Ymd(2027, 6, 30), true, 40, 501},
        {"promotion ending in the start month is in force", 0, Ymd(2027, 1, 15), false, 0, 501},
        {"promotional rate of 6 %: 3.00 of interest", 6, Ymd(2027, 6, 30), false, 0, 504},
        {"promotion over before the start: 12.00 at 24 %", 0, Ymd(2026, 12, 31), false, 0, 513},
        {"no promotion: 12.00 at 24 %", 0, {}, false, 0, 513},
    };
    for (const OneMonthCase& c : cases) {
        TPaymentPlan plan;
        plan.StartDate = Ymd(2027, 1, 1);
        plan.PlanType = QStringLiteral("Immediate");
        TDebts debt = Debt(1, "Credit Card", "Store Card", 24, 600.01, 100, 12.00);
        debt.PromoAPR = c.promoApr;
        debt.PromoEnd = c.promoEnd;
        debt.PromoDeferred = c.deferred;
        debt.DeferredHeld = c.deferredHeld;
        plan.arrDebts = {debt};

        const TDateFinderResult result = TPaymentRecEngine().DateFinderSearch(plan, 1);
        EXPECT_TRUE(result.Reached) << c.name;
        EXPECT_EQ(result.TargetMonths, 1) << c.name;
        EXPECT_EQ(result.PledgeMoney, c.pledge) << c.name;
        EXPECT_EQ(result.Schedule.NumMonths, 1) << c.name;
        // One unit less leaves a remainder, so the stored plan needs a second month.
        EXPECT_GT(MonthsAsStored(plan, c.pledge - 1), 1) << c.name;
    }
}

TEST(DateFinder, LogsTheSearch)
{
    TLogLines log;
    TPaymentPlan plan = MakeSample2();
    const TDateFinderResult result = TPaymentRecEngine(&log).DateFinderSearch(plan, 3);

    // With logging on, each payment of the final schedule writes 11 lines, and four summary lines
    // follow them.
    ASSERT_EQ(log.Lines.size(), 4 + static_cast<qsizetype>(result.Schedule.KXPayments.size()) * 11);
    const qsizetype tail = log.Lines.size() - 4;
    EXPECT_EQ(log.Lines[tail], QStringLiteral("LoopCount: %1").arg(result.LoopCount));
    // The amount for three months is 3505, as in the target cases.
    EXPECT_EQ(log.Lines[tail + 1], QStringLiteral("Pledge Money: 3505"));
    EXPECT_EQ(log.Lines[tail + 2], QStringLiteral("Number of Months: %1").arg(result.LastTrialMonths));
    EXPECT_TRUE(log.Lines[tail + 3].startsWith(QStringLiteral("sw.ElapsedMilliseconds = ")));

    TLogLines oneMonth;
    TPaymentPlan again = MakeSample2();
    TPaymentRecEngine(&oneMonth).DateFinderSearch(again, 1);
    // A one-month search writes no LoopCount line, yet its log still ends with the elapsed-time
    // line.
    EXPECT_EQ(oneMonth.Lines.filter(QStringLiteral("LoopCount: ")).size(), 0);
    EXPECT_TRUE(oneMonth.Lines.last().startsWith(QStringLiteral("sw.ElapsedMilliseconds = ")));
}

} // namespace
