// Exact cents at the half in both schedules: a product of money and a rate that is exactly
// half a cent rounds away from zero whichever schedule computes it.
#include "engine/CentsSum.h"
#include "engine/TPaymentRecEngine.h"

#include "SamplePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int MinPmtAllowed = 25;

std::chrono::year_month_day Start()
{
    return Ymd(2027, 1, 1);
}

using Month = ScheduleMonth;

std::vector<Month> MinimumMonths(const TDebts& debt)
{
    return ::MinimumMonths(debt, Start(), MinPmtAllowed);
}

std::vector<Month> AcceleratedMonths(const TDebts& debt)
{
    return ::AcceleratedMonths(debt, Start());
}

enum class In { Both, Minimum, Accelerated };

struct HalfCase {
    const char* name;
    TDebts debt;
    int month; ///< 1-based
    double startBalance;
    double interest;
    double payment;
    double newBalance;
    In in = In::Both;
};

void PrintTo(const HalfCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExactCents : public ::testing::TestWithParam<HalfCase>
{
protected:
    // Compared in whole cents: a cent off fails, double noise of a sum does not.
    static void Check(const std::vector<Month>& months, In which)
    {
        const HalfCase& c = GetParam();
        if (c.in != In::Both && c.in != which)
            return;
        ASSERT_LE(c.month, static_cast<int>(months.size()));
        const Month& m = months[c.month - 1];
        EXPECT_EQ(ToCents(m.startBalance), ToCents(c.startBalance));
        EXPECT_EQ(ToCents(m.interest), ToCents(c.interest));
        EXPECT_EQ(ToCents(m.payment), ToCents(c.payment));
        EXPECT_EQ(ToCents(m.newBalance), ToCents(c.newBalance));
    }
};

TEST_P(ExactCents, MinimumSchedule)
{
    Check(MinimumMonths(GetParam().debt), In::Minimum);
}

TEST_P(ExactCents, AcceleratedSchedule)
{
    Check(AcceleratedMonths(GetParam().debt), In::Accelerated);
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, ExactCents,
    ::testing::Values(
        // 4,078.50 × 12 % / 12 = 40.785: the accelerated schedule's (b * APR) / 1200 gave 40.78.
        HalfCase{"MonthOfInterestAtAnExactHalf", Debt(1, "Loan", "Half", 12, 4078.50, 100), 1, 4078.50, 40.79, 100,
                 4019.29},
        HalfCase{"CardInterestAtAnExactHalf", Debt(1, "Credit Card", "Half", 12, 4078.50, 100), 1, 4078.50, 40.79,
                 100, 4019.29},
        // 1,001.00 × 18 % / 12 = 15.015: the minimum schedule's b * (APR / 1200) gave 15.01.
        HalfCase{"MinimumScheduleInterestAtAnExactHalf", Debt(1, "Loan", "Half", 18, 1001, 100), 1, 1001, 15.02, 100,
                 916.02},
        // 1,006.50 × 12 % / 12 = 10.065: both floating expressions gave 10.06.
        HalfCase{"BothSchedulesInterestAtAnExactHalf", Debt(1, "Loan", "Half", 12, 1006.50, 100), 1, 1006.50, 10.07,
                 100, 916.57},
        // 1,952.50 × 12 % / 12 = 19.525 is held as 19.53, then charged with February's
        // 18.525 → 18.53; the accelerated schedule held 19.52 and charged 18.52.
        HalfCase{"DeferredInterestAtAnExactHalf",
                 DeferredPromotion(Debt(1, "Loan", "Half", 12, 1952.50, 100), Ymd(2027, 1, 31)), 2, 1852.50, 38.06,
                 100, 1790.56},
        // The minimum schedule's card pays 1 % of 3,506.50 = 35.065 → 35.07 (it paid 35.06).
        HalfCase{"OnePercentOfACardAtAnExactHalf", Debt(1, "Credit Card", "Half", 0, 3606.50, 100), 2, 3506.50, 0,
                 35.07, 3471.43, In::Minimum}),
    [](const ::testing::TestParamInfo<HalfCase>& info) { return std::string(info.param.name); });

} // namespace
