// The totals of a schedule: interest of every month, paid or not, and sums that say when a
// plan's money has left the range a person can mean instead of overflowing.
#include "engine/PayoffAnalysis.h"
#include "engine/PlanFigures.h"
#include "engine/TPaymentRecEngine.h"

#include "SamplePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int MinPmtAllowed = 25;

TPaymentPlan PlanOf(std::vector<TDebts> debts, double pledge = 0)
{
    TPaymentPlan plan;
    plan.StartDate = Ymd(2027, 1, 1);
    plan.PlanType = QStringLiteral("Immediate");
    plan.Strategy = QStringLiteral("Avalanche");
    plan.PledgeMoney = pledge;
    plan.arrDebts = std::move(debts);
    return plan;
}

struct TotalsCase {
    const char* name;
    TPaymentPlan plan;
    /// Interest of the months in which a debt got no payment, so has no record.
    long long unrecordedCents;
};

void PrintTo(const TotalsCase& c, std::ostream* os)
{
    *os << c.name;
}

class InterestTotals : public ::testing::TestWithParam<TotalsCase>
{
};

// A finished plan's interest is everything paid less everything owed at the start, whatever
// months the debts were paid in.
TEST_P(InterestTotals, CountEveryMonthInterestIsCharged)
{
    const TotalsCase& c = GetParam();
    const TStrategyResult row = PlanOutcome(TPaymentRecEngine(), c.plan);
    ASSERT_TRUE(row.Finished);
    EXPECT_FALSE(row.OutOfRange);

    long long recorded = 0, paid = 0, owed = 0;
    for (const TKXPayment& p : TPaymentRecEngine().Accelerated(c.plan).KXPayments) {
        recorded += ToCents(p.Interest);
        paid += ToCents(p.PaymentAmount);
    }
    for (const TDebts& d : c.plan.arrDebts)
        owed += ToCents(d.Balance);
    EXPECT_EQ(row.InterestCents, paid - owed);
    EXPECT_EQ(row.InterestCents, recorded + c.unrecordedCents);
    EXPECT_EQ(row.TotalInterest, WholeUnits(paid - owed));

    // The same totals in the figures of the page and in the comparison, per debt too.
    const TPlanResult result = ComputePlan(TPaymentRecEngine(), c.plan, MinPmtAllowed);
    EXPECT_EQ(result.Figures.Plan.InterestCents, row.InterestCents);
    const TPayoffAnalysis a = AnalysePayoff(TPaymentRecEngine(), c.plan, {c.plan.arrDebts, c.plan.arrDebts}, MinPmtAllowed);
    ASSERT_GE(a.PlanRow(), 0);
    EXPECT_EQ(a.Strategies[std::size_t(a.PlanRow())].InterestCents, row.InterestCents);
    long long perDebt = 0;
    for (const TDebtPayoff& d : a.Debts)
        perDebt += d.PlanInterestCents;
    EXPECT_EQ(perDebt, row.InterestCents);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, InterestTotals,
    ::testing::Values(
        TotalsCase{"EveryDebtPaidEveryMonthAsBefore", MakeSample2(), 0},
        // The loan pays nothing until the first debt's 100 rolls over in month 4; its balance
        // grows by 10.00, 10.10 and 10.20 in months 1 to 3.
        TotalsCase{"LoanWithoutPaymentWaitsForTheRollover",
                   PlanOf({Debt(1, "Loan", "First", 0, 300, 100), Debt(2, "Loan", "Waiting", 12, 1000, 0)}), 3030},
        // Held back 20.00 in January and February, charged with March's 20.00 in a month
        // without a payment.
        TotalsCase{"DeferredInterestChargedInAMonthWithoutPayment",
                   PlanOf({Debt(1, "Loan", "First", 0, 300, 100),
                           DeferredPromotion(Debt(2, "Loan", "Waiting", 24, 1000, 0), Ymd(2027, 2, 28))}),
                   6000}),
    [](const ::testing::TestParamInfo<TotalsCase>& info) { return std::string(info.param.name); });

struct RangeCase {
    const char* name;
    TPaymentPlan plan;
    bool minFinished;
    bool minOutOfRange;
    bool planFinished;
    bool planOutOfRange;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class OutOfRange : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(OutOfRange, IsReportedBesideTheCap)
{
    const RangeCase& c = GetParam();
    const TPlanFigures f = ComputePlan(TPaymentRecEngine(), c.plan, MinPmtAllowed).Figures;
    EXPECT_EQ(f.MinimumPayments.Finished, c.minFinished);
    EXPECT_EQ(f.OutOfRangeMinPmt(), c.minOutOfRange);
    EXPECT_EQ(f.Plan.Finished, c.planFinished);
    EXPECT_EQ(f.OutOfRangeKorvo(), c.planOutOfRange);
    // Whatever happens, no total wraps round to a negative figure.
    for (const TStrategyResult* r : {&f.MinimumPayments, &f.Plan}) {
        EXPECT_GE(r->InterestCents, 0);
        EXPECT_LE(r->InterestCents, MaxMeaningfulCents);
        EXPECT_GE(r->TotalInterest, 0);
        EXPECT_GE(r->BalanceLeftCents, 0);
        EXPECT_LE(r->BalanceLeftCents, MaxMeaningfulCents);
    }
    EXPECT_GE(f.TotalBalanceCents, 0);

    const TPayoffAnalysis a = AnalysePayoff(TPaymentRecEngine(), c.plan, {c.plan.arrDebts, c.plan.arrDebts}, MinPmtAllowed);
    ASSERT_EQ(a.Strategies.size(), 3u);
    EXPECT_EQ(a.Strategies[0].OutOfRange, c.minOutOfRange);
    for (std::size_t i = 1; i < a.Strategies.size(); ++i)
        EXPECT_EQ(a.Strategies[i].OutOfRange, c.planOutOfRange) << a.Strategies[i].Name.toStdString();
    for (const std::vector<long long>* series : {&a.MinBalanceCents, &a.PlanBalanceCents})
        for (const long long owed : *series) {
            ASSERT_GE(owed, 0);
            ASSERT_LE(owed, MaxMeaningfulCents);
        }
    for (const TDebtPayoff& d : a.Debts) {
        EXPECT_GE(d.MinInterestCents, 0);
        EXPECT_GE(d.PlanInterestCents, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plans, OutOfRange,
    ::testing::Values(
        RangeCase{"SamplePlan", MakeSample2(), true, false, true, false},
        // 50 a month against 5 % a month: after 500 payments the minimum schedule owes about
        // 3.5e14, still a figure; the plan's 1,000 months take it past 1e25.
        RangeCase{"LoanAt60PercentOverTheCap", PlanOf({Debt(1, "Loan", "Runaway", 60, 10000, 50)}), false, false,
                  false, true},
        RangeCase{"StartingBalanceBeyondTheLimit", PlanOf({Debt(1, "Loan", "Huge", 0, 2e15, 1e14)}), true, true,
                  true, true},
        RangeCase{"StartingTotalBeyondTheLimit",
                  PlanOf({Debt(1, "Loan", "Big", 0, 6e14, 1e14), Debt(2, "Loan", "Big too", 0, 6e14, 1e14)}), true,
                  true, true, true},
        RangeCase{"TheLimitItselfIsAFigure", PlanOf({Debt(1, "Loan", "Limit", 0, 1e15, 1e15)}), true, false, true,
                  false}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

} // namespace

// Every debt recorded as paid off: debt-free now, with no month counted under either
// schedule and nothing saved, not a one-month minimum schedule of zero payments.
TEST(OwingNothing, IsDebtFreeWithNoMonthToCount)
{
    for (const bool pledge : {false, true}) {
        SCOPED_TRACE(pledge ? "with pledge money" : "without pledge money");
        const TPlanFigures f = ComputePlan(TPaymentRecEngine(),
                                           PlanOf({Debt(1, "Credit Card", "Visa", 18, 0, 25),
                                                   Debt(2, "Loan", "Car", 6, 0, 200)},
                                                  pledge ? 100 : 0),
                                           MinPmtAllowed)
                                   .Figures;
        EXPECT_TRUE(f.OwesNothing());
        EXPECT_EQ(f.MonthsMinPmt(), 0);
        EXPECT_EQ(f.MonthsKorvo(), 0);
        EXPECT_EQ(f.MonthsSaved(), 0);
        EXPECT_EQ(f.InterestSaved(), 0);
        EXPECT_FALSE(f.DebtFreeDateMinPmt().ok());
        EXPECT_FALSE(f.DebtFreeDateKorvo().ok());
        EXPECT_TRUE(f.MinimumPayments.Finished && f.Plan.Finished);
    }
    EXPECT_FALSE(ComputePlan(TPaymentRecEngine(), PlanOf({}), MinPmtAllowed).Figures.OwesNothing());
}
