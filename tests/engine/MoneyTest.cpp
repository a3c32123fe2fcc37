/*
 * Tests the cent arithmetic the schedules rely on: RoundToCents, the suggested minimum payments,
 * MoneyTimesRate and the TCentsSum accumulator with ToCents and WholeUnits. Expected values are
 * the exact doubles produced, halves of a cent round away from zero, and MoneyTimesRate must agree
 * bit for bit with RoundToCents except at an exact half. Cent sums are pinned at
 * ±MaxMeaningfulCents, and once a sum is out of range its flag stays set.
 */
#include "engine/CentsSum.h"
#include "engine/Money.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct RoundCase {
    const char* name;
    double input;
    double expected;
};

TEST(RoundToCents, RoundsHalvesAwayFromZeroAndKeepsTheInputsDouble)
{
    // Rounding works on the stored double, so 1.005 (just below the half) gives 1.00, while 0.125,
    // exact in binary, is a true half.
    const RoundCase cases[] = {
        {"positive half goes up", 0.125, 0.13},
        {"negative half goes down", -0.125, -0.13},
        {"1.005 is stored below the half", 1.005, 1.00},
        {"2.345 is stored above the half", 2.345, 2.35},
        {"just below half a cent", 0.004999, 0.0},
        {"zero", 0.0, 0.0},
        {"whole amount", 194.0, 194.0},
        {"a card's first interest", 3415 * (21.0 / 1200), 59.76},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundToCents(c.input), c.expected) << c.name;
}

// The result is cents times 0.01, so 334695 cents come back as 3346.9500000000003, not the double
// nearest 3346.95.
TEST(RoundToCents, ResultIsTheScaledDoubleNotTheNearestDecimal)
{
    // The schedule stores exactly these doubles.
    EXPECT_EQ(RoundToCents(3380.76 - 33.809999999999995), 3346.9500000000003);
    EXPECT_EQ(RoundToCents(3380.76 * 0.01 + 59.16), 92.97);
}

struct SuggestedCase {
    const char* name;
    double apr;
    double balance;
    double onePercent;
    double plusFive;
};

TEST(SuggestedMinimumPayment, FollowsInterestPlusOnePercentOrFive)
{
    // Both are interest plus a part, rounded once: 3415 at 21 % is 59.76 of interest, so plus
    // 34.15 gives 93.91 and plus 5 gives 64.76; 1102.50 at 12 % gives 11.025 + 11.025 = 22.05 and
    // 11.025 + 5 = 16.025 → 16.03. A zero balance still gets 5.
    const SuggestedCase cases[] = {
        {"zero APR", 0, 1000, 10.00, 5.00},
        {"card at 21 %", 21, 3415, 93.91, 64.76},
        {"zero balance", 19.8, 0, 0, 5.00},
        // Exact ties: floating gave 20.00 (1000.25 × 0.01 + 1000.25 × 0.01) and 16.02.
        {"interest plus 1 % at an exact half", 12, 1000.25, 20.01, 15.00},
        {"interest plus 5 at an exact half", 12, 1102.50, 22.05, 16.03},
    };
    for (const SuggestedCase& c : cases) {
        EXPECT_EQ(InterestPlusOnePercent(c.apr, c.balance), c.onePercent) << c.name;
        EXPECT_EQ(InterestPlusFive(c.apr, c.balance), c.plusFive) << c.name;
    }
}

// Each case's expected value is amount × percent / (100 × periods) + plus, rounded once: 4078.50 ×
// 12 / 1200 = 40.785 → 40.79, and 35.065 + 12.34 = 47.405 → 47.41.
struct RateCase {
    const char* name;
    double amount;
    double percent;
    int periods;
    double plus;
    double expected;
};

void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}

class MoneyTimesRateCases : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(MoneyTimesRateCases, IsExactAtTheHalf)
{
    const RateCase& c = GetParam();
    // The double RoundToCents gives for those cents, to the last bit.
    EXPECT_EQ(MoneyTimesRate(c.amount, c.percent, c.periods, c.plus), RoundToCents(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Money, MoneyTimesRateCases,
    ::testing::Values(
        // (b * APR) / 1200 gave 40.78 and b * (APR / 1200) 40.79: both schedules now 40.79.
        RateCase{"MonthOfInterestAtAnExactHalfRoundsUp", 4078.50, 12, 12, 0, 40.79},
        RateCase{"NegativeHalfRoundsAwayFromZero", -4078.50, 12, 12, 0, -40.79},
        // Both floating expressions gave 19.52 / 18.52 in one of the schedules.
        RateCase{"HeldInterestAtAnExactHalf", 1952.50, 12, 12, 0, 19.53},
        RateCase{"SecondHeldMonthAtAnExactHalf", 1852.50, 12, 12, 0, 18.53},
        RateCase{"JustBelowTheHalfRoundsDown", 4078.49, 12, 12, 0, 40.78},
        RateCase{"RateWithTwoDecimalsIsReadAsWritten", 2341, 15.69, 12, 0, 30.61},
        RateCase{"RateWithFourDecimals", 10000, 0.0125, 12, 0, 0.10},
        RateCase{"ACardsFirstInterest", 3415, 21, 12, 0, 59.76},
        // 1 % of 3,506.50 is 35.065; floating 3506.5 * 0.01 gave 35.06.
        RateCase{"OnePercentAtAnExactHalf", 3506.50, 1, 1, 0, 35.07},
        RateCase{"OnePercentPlusInterestRoundedOnce", 3506.50, 1, 1, 12.34, 47.41},
        // A stored amount with sub-cent decimals is read as written: 19.525 holds as 19.53,
        // where RoundToCents(19.525) gives 19.52 (the double is just below the half).
        RateCase{"AmountWithFourDecimalsToWholeCents", 19.525, 100, 1, 0, 19.53},
        RateCase{"ZeroRate", 1234.56, 0, 12, 0, 0},
        RateCase{"ZeroAmount", 0, 24, 12, 0, 0},
        RateCase{"HugeAmountFallsBackToDoubles", 1e20, 12, 12, 0, RoundToCents(1e20 * 12 / 1200.0)}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

TEST(MoneyTimesRate, GivesTheDoubleRoundToCentsGives)
{
    // 5916 cents as RoundToCents has them: 5916 * 0.01, not 59.16.
    EXPECT_EQ(MoneyTimesRate(3380.76, 21, 12), 59.160000000000004);
    EXPECT_EQ(MoneyTimesRate(3380.76, 21, 12), RoundToCents(3380.76 * 21 / 1200));
    // Every product of a run of balances and rates agrees with the doubles away from a half.
    for (long long cents = 1; cents < 2000000; cents += 997) {
        const double b = RoundToCents(double(cents) / 100);
        for (const double apr : {0.0, 5.5, 12.0, 15.69, 19.8, 21.0, 29.99}) {
            // Balances run up to about 20,000 in steps of 9.97; products within 1e-6 of half a
            // cent are skipped, because there MoneyTimesRate rounds the true half up and the
            // double expression need not.
            const double exact = double(cents) * apr / 1200; // cents, close enough to tell a half
            if (std::fabs(exact - std::trunc(exact) - 0.5) < 1e-6)
                continue;
            ASSERT_EQ(MoneyTimesRate(b, apr, 12), RoundToCents(b * apr / 1200)) << b << " at " << apr;
        }
    }
}

TEST(MoneyTimesRate, NonFiniteInputStaysNonFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    // NaN gives NaN, infinity gives infinity, and 0 × infinity gives NaN, as in plain double
    // arithmetic.
    EXPECT_TRUE(std::isnan(MoneyTimesRate(std::nan(""), 12, 12)));
    EXPECT_TRUE(std::isnan(MoneyTimesRate(1000, std::nan(""), 12)));
    EXPECT_EQ(MoneyTimesRate(inf, 12, 12), inf);
    EXPECT_EQ(MoneyTimesRate(1000, inf, 12), inf);
    EXPECT_TRUE(std::isnan(MoneyTimesRate(0, inf, 12)));
}

struct CentsSumCase {
    const char* name;
    std::vector<double> amounts;
    long long cents;
    bool outOfRange;
};

TEST(CentsSum, AddsExactlyAndPinsRunawaySumsAtTheLimit)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Amounts become whole cents before adding, so 0.1 + 0.2 + 3346.9500000000003 is exactly
    // 334725. The limit is 1e15 in money; a total or single amount past it, infinity and NaN pin
    // Cents at ±MaxMeaningfulCents, and the flag stays set even when later amounts bring the total
    // back (1e25 − 1e25 + 5 gives 500).
    const CentsSumCase cases[] = {
        {"cents add exactly", {0.1, 0.2, 3346.9500000000003}, 334725, false},
        {"credits count against", {100, -30.5}, 6950, false},
        {"the limit itself is in range", {1e15}, MaxMeaningfulCents, false},
        {"a total just past the limit", {1e15, 0.01}, MaxMeaningfulCents, true},
        {"one amount past the limit", {1.5e15}, MaxMeaningfulCents, true},
        {"a runaway balance", {1e25, 1e25, 1e25}, MaxMeaningfulCents, true},
        {"a runaway credit", {-1e25}, -MaxMeaningfulCents, true},
        {"out of range for good", {1e25, -1e25, 5}, 500, true},
        {"infinity", {inf}, MaxMeaningfulCents, true},
        {"not a number", {std::nan("")}, MaxMeaningfulCents, true},
    };
    for (const CentsSumCase& c : cases) {
        TCentsSum sum;
        for (const double amount : c.amounts)
            sum.Add(amount);
        EXPECT_EQ(sum.Cents(), c.cents) << c.name;
        EXPECT_EQ(sum.OutOfRange(), c.outOfRange) << c.name;
    }
}

TEST(CentsSum, ThousandsOfRunawayAmountsNeverOverflow)
{
    TCentsSum sum;
    // Sums pin at the limit instead of overflowing, whether fed 100000 huge amounts or LLONG_MAX
    // cents twice, and adding an out-of-range sum carries its flag.
    for (int i = 0; i < 100000; ++i)
        sum.Add(1e300);
    EXPECT_EQ(sum.Cents(), MaxMeaningfulCents);
    EXPECT_TRUE(sum.OutOfRange());

    TCentsSum cents;
    cents.AddCents(LLONG_MAX);
    cents.AddCents(LLONG_MAX);
    EXPECT_EQ(cents.Cents(), MaxMeaningfulCents);
    TCentsSum both;
    both.Add(12.34);
    both.Add(cents);
    EXPECT_TRUE(both.OutOfRange());
}

TEST(CentsSum, ToCentsAndWholeUnitsHaveAnAnswerForAnyInput)
{
    // ToCents pins huge values at ±MaxMeaningfulCents but maps NaN to 0, unlike Add. WholeUnits
    // rounds cents to whole units half away from zero (150 → 2, −150 → −2) and stays in range at
    // the extremes: LLONG_MAX − 57 ends in …750 cents and rounds up to LLONG_MAX / 100.
    EXPECT_EQ(ToCents(3346.9500000000003), 334695);
    EXPECT_EQ(ToCents(-0.125 * 2), -25);
    EXPECT_EQ(ToCents(1e25), MaxMeaningfulCents);
    EXPECT_EQ(ToCents(-1e25), -MaxMeaningfulCents);
    EXPECT_EQ(ToCents(std::nan("")), 0);
    EXPECT_EQ(WholeUnits(150), 2);
    EXPECT_EQ(WholeUnits(149), 1);
    EXPECT_EQ(WholeUnits(-150), -2);
    EXPECT_EQ(WholeUnits(LLONG_MAX), double(LLONG_MAX / 100));
    EXPECT_EQ(WholeUnits(LLONG_MIN), double(LLONG_MIN / 100));
    EXPECT_EQ(WholeUnits(LLONG_MAX - 57), double(LLONG_MAX / 100)); // ...750 rounds up
}

} // namespace
