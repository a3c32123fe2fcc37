// What the recorded balances say against the frozen schedule.
#include "engine/Progress.h"

#include <gtest/gtest.h>

namespace {

// Owed before each month from `start`, falling by `step` to 0.
std::vector<TOwedMonth> series(QDate start, long long owed, long long step)
{
    // Rows start at start with the full amount and fall by step each month, clamped at 0, ending
    // with the first 0 row; step must be positive while owed is above 0, or the loop never ends.
    std::vector<TOwedMonth> out;
    for (;; start = start.addMonths(1)) {
        out.push_back({start, owed});
        if (owed == 0)
            return out;
        owed = std::max(0LL, owed - step);
    }
}

TCheckIn checkIn(QDate month, std::vector<std::pair<const char *, double>> now, double prior = 100)
{
    // Each named debt gets the given balance, a prior balance of 100 and a fixed date; balances
    // are in money, not cents, so Car 12000 is 1,200,000 cents.
    TCheckIn c{month, {}};
    for (const auto &[name, balance] : now)
        c.Debts.push_back({QString::fromUtf8(name), balance, prior, QStringLiteral("2027-01-05")});
    return c;
}

} // namespace

TEST(Progress, OwedByMonthFollowsTheRecordedRun)
{
    TPaymentPlan run;
    run.StartDate = std::chrono::year_month_day{std::chrono::year{2027}, std::chrono::month{1}, std::chrono::day{31}};
    run.arrDebts = {TDebts{1, {}, QStringLiteral("A"), 0, 150, 100}, TDebts{2, {}, QStringLiteral("B"), 0, 40.5, 40.5}};
    TKorvoSchedule schedule;
    schedule.NumMonths = 2;
    schedule.KXPayments = {{1, 1, {}, 1, QStringLiteral("A"), 150, 100, 0, 100, 50},
                           {2, 1, {}, 2, QStringLiteral("B"), 40.5, 40.5, 0, 40.5, 0},
                           {3, 2, {}, 1, QStringLiteral("A"), 50, 50, 0, 50, 0}};
    // Months are keyed on the first of the month though the plan starts on the 31st. Month 1 owes
    // both start balances, 150 + 40.50 = 19050 cents, month 2 owes A's 50, and a closing row of 0
    // follows, giving 3 rows for 2 months.
    const std::vector<TOwedMonth> owed = OwedByMonth(run, schedule);
    ASSERT_EQ(owed.size(), 3u);
    EXPECT_EQ(owed[0].Month, QDate(2027, 1, 1));
    EXPECT_EQ(owed[0].OwedCents, 19050);
    EXPECT_EQ(owed[1].Month, QDate(2027, 2, 1));
    EXPECT_EQ(owed[1].OwedCents, 5000);
    EXPECT_EQ(owed[2].OwedCents, 0);
    EXPECT_TRUE(OwedByMonth(TPaymentPlan{}, TKorvoSchedule{}).empty());
}

TEST(Progress, ExpectedIsTheBaselineRowOfTheMonth)
{
    const auto baseline = series(QDate(2027, 1, 1), 30000, 10000); // Jan 300, Feb 200, Mar 100, Apr 0
    // Dates before the first row take the first row and dates after the last take the last; within
    // a month the day is ignored.
    EXPECT_EQ(ExpectedCents(baseline, QDate(2026, 11, 15)), 30000); // before the first row
    EXPECT_EQ(ExpectedCents(baseline, QDate(2027, 1, 1)), 30000);
    EXPECT_EQ(ExpectedCents(baseline, QDate(2027, 3, 20)), 10000);
    EXPECT_EQ(ExpectedCents(baseline, QDate(2027, 4, 1)), 0);
    EXPECT_EQ(ExpectedCents(baseline, QDate(2031, 1, 1)), 0); // after the last
}

struct HeadlineCase {
    const char *name;
    std::vector<TOwedMonth> forecast;
    std::vector<TCheckIn> checkIns;
    const char *headline;
    const char *owed;
    const char *paidOff;
    int monthsAhead;
};

class Headlines : public ::testing::TestWithParam<HeadlineCase> {};

// The frozen plan: 13,100.00 owed in January 2027, 400.00 less each month,
// paid off with the payments of September 2029.
const std::vector<TOwedMonth> kBaseline = series(QDate(2027, 1, 1), 1310000, 40000);

TEST_P(Headlines, SayAheadOrBehindAndByHowMuch)
{
    const HeadlineCase &c = GetParam();
    // The forecast's first 0 row marks the month after debt-free: kBaseline falls 40,000 cents a
    // month from 1,310,000 and reaches 0 in October 2029, so its debt-free month is September
    // 2029; TwoAhead's forecast falls 42,000 from 1,200,000 in March 2027 and reaches 0 in August
    // 2029, giving July, two months ahead.
    const TProgressSummary s = SummarizeProgress(kBaseline, c.checkIns, c.forecast);
    EXPECT_TRUE(s.Followed);
    EXPECT_EQ(s.BaselineDebtFree, QDate(2029, 9, 1));
    // Positive means ahead and negative behind: AllPaid is debt-free in April 2027, 29 months
    // before September 2029. A debt recorded paid after the plan's month counts as behind when a
    // check-in after September 2029 still owed something, as December 2029 does in
    // AllPaidAfterOwingLate, and as on time when the last debt was seen owing before it.
    EXPECT_EQ(s.MonthsAhead, c.monthsAhead);
    EXPECT_EQ(s.Headline(), QString::fromUtf8(c.headline));
    EXPECT_EQ(s.OwedLine(), QString::fromUtf8(c.owed));
    EXPECT_EQ(s.PaidOffLine(), QString::fromUtf8(c.paidOff));
    ASSERT_EQ(s.Rows.size(), c.checkIns.size());
    // A negative difference means less owed than expected.
    for (const TProgressRow &r : s.Rows)
        EXPECT_EQ(r.DifferenceCents, r.OwedCents - r.ExpectedCents);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Headlines,
    ::testing::Values(
        // March 2027 expects 13,100.00 (1,310,000 - 2 × 40,000 cents).
        HeadlineCase{"TwoAhead", series(QDate(2027, 3, 1), 1200000, 42000),
                     {checkIn(QDate(2027, 3, 1), {{"Visa", 0}, {"Kohl's", 0}, {"Car", 12000}})},
                     "2 months ahead of your plan: debt-free in July 2029 instead of September 2029.",
                     "Owed before the payments of March 2027: 12,000.00 \u2014 the plan expected 12,300.00 (300.00 less).",
                     "Paid off since you started: Visa, Kohl's.", 2},
        HeadlineCase{"OneBehind", series(QDate(2027, 2, 1), 1310000, 40000),
                     {checkIn(QDate(2027, 2, 1), {{"Car", 13100}})},
                     "1 month behind your plan: debt-free in October 2029 instead of September 2029.",
                     "Owed before the payments of February 2027: 13,100.00 \u2014 the plan expected 12,700.00 (400.00 more).",
                     "", -1},
        HeadlineCase{"OnSchedule", series(QDate(2027, 2, 1), 1270000, 40000),
                     {checkIn(QDate(2027, 2, 1), {{"Car", 12300}}), checkIn(QDate(2027, 3, 1), {{"Car", 12300}})},
                     "On schedule: debt-free in September 2029.",
                     "Owed before the payments of March 2027: 12,300.00 \u2014 as the plan expected.", "", 0},
        // Everything recorded as 0: debt-free with the payments before.
        HeadlineCase{"AllPaid", {{QDate(2027, 5, 1), 0}},
                     {checkIn(QDate(2027, 5, 1), {{"Car", 0}})},
                     "29 months ahead of your plan: debt-free in April 2027 instead of September 2029.",
                     "Owed before the payments of May 2027: 0.00 \u2014 the plan expected 11,500.00 (11,500.00 less).",
                     "Paid off since you started: Car.", 29},
        // Recorded as paid only after the month the plan expected it: it may
        // have been paid on time, so neither ahead nor behind.
        HeadlineCase{"AllPaidNoEarlierThanExpected", {{QDate(2029, 12, 1), 0}},
                     {checkIn(QDate(2029, 6, 1), {{"Car", 1500}}), checkIn(QDate(2029, 12, 1), {{"Car", 0}})},
                     "Debt-free: everything was paid off by November 2029; the plan expected September 2029.",
                     "Owed before the payments of December 2029: 0.00 \u2014 as the plan expected.",
                     "Paid off since you started: Car.", 0},
        // Still owed after the plan's month: behind by at least that much.
        HeadlineCase{"AllPaidAfterOwingLate", {{QDate(2030, 3, 1), 0}},
                     {checkIn(QDate(2029, 12, 1), {{"Car", 300}}), checkIn(QDate(2030, 3, 1), {{"Car", 0}})},
                     "5 months behind your plan: debt-free in February 2030 instead of September 2029.",
                     "Owed before the payments of March 2030: 0.00 \u2014 as the plan expected.",
                     "Paid off since you started: Car.", -5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Progress, NotFollowedSaysNothing)
{
    // With no baseline the summary is not followed and the headline and owed line are empty.
    const TProgressSummary s = SummarizeProgress({}, {}, {});
    EXPECT_FALSE(s.Followed);
    EXPECT_TRUE(s.Headline().isEmpty());
    EXPECT_TRUE(s.OwedLine().isEmpty());
}

TEST(Progress, APlanThatNeverPaysOffHasNoDebtFreeMonth)
{
    const std::vector<TOwedMonth> stuck{{QDate(2027, 1, 1), 5000}, {QDate(2027, 2, 1), 5100}};
    // The forecast never reaches a 0 row, so there is no debt-free month to compare and
    // MonthsAhead stays 0.
    const TProgressSummary s = SummarizeProgress(kBaseline, {checkIn(QDate(2027, 2, 1), {{"Car", 51}})}, stuck);
    EXPECT_FALSE(s.ForecastDebtFree.isValid());
    EXPECT_EQ(s.MonthsAhead, 0);
    EXPECT_TRUE(s.Headline().contains(QLatin1String("does not pay everything off")));
}

// Debts that change after the plan is started, compared like for like: a
// frozen plan of Visa (id 1, 1,000.00, 100.00 less a month) and Car (id 2,
// 2,000.00, 200.00 less a month) from January 2027; one check-in in March.
struct LikeForLikeCase {
    const char *name;
    std::vector<TDebtNow> now;
    std::vector<std::pair<int, double>> recorded; // id, balance before the payments of March
    long long owed, expected, notInPlan;
    const char *paidOff, *notInPlanLine, *removedLine;
    bool addedSaid;
};

class LikeForLike : public ::testing::TestWithParam<LikeForLikeCase> {};

TEST_P(LikeForLike, CountsOnlyTheDebtsThePlanStartedWithThatAreStillInIt)
{
    const LikeForLikeCase &c = GetParam();
    std::vector<TBaselineRow> baseline;
    for (int k = 0; k <= 10; ++k) {
        const QDate m = QDate(2027, 1, 1).addMonths(k);
        // Two rows per month keyed by debt id; in March (k = 2) Visa expects 80,000 and Car
        // 160,000 cents, 240,000 together.
        baseline.push_back({m, 1, std::max(0LL, 100000 - 10000LL * k)});
        baseline.push_back({m, 2, std::max(0LL, 200000 - 20000LL * k)});
    }
    TCheckIn march{QDate(2027, 3, 1), {}};
    // Names here are what the check-in recorded; Renamed shows that the name reported comes from
    // c.now, matched by id.
    for (const auto &[id, balance] : c.recorded) {
        TCheckInDebt d;
        d.CreditorName = id == 1 ? QStringLiteral("Visa") : id == 2 ? QStringLiteral("Car") : QStringLiteral("Dentist");
        d.DebtID = id;
        d.Balance = balance;
        march.Debts.push_back(d);
    }
    // Only debts in both the baseline and c.now count: Removed drops Visa from owed and expected
    // alike, leaving 160,000 on both sides, while Added keeps Dentist's 400.00 out of the
    // comparison and reports it as 40,000 cents not in the plan.
    const TProgressSummary s = SummarizeProgress(baseline, {march}, series(QDate(2027, 3, 1), 240000, 30000), c.now);
    ASSERT_EQ(s.Rows.size(), 1u);
    EXPECT_EQ(s.Rows[0].OwedCents, c.owed);
    EXPECT_EQ(s.Rows[0].ExpectedCents, c.expected);
    EXPECT_EQ(s.Rows[0].OwedNotInPlanCents, c.notInPlan);
    EXPECT_EQ(s.PaidOffLine(), QString::fromUtf8(c.paidOff));
    EXPECT_EQ(s.NotInPlanLine(), QString::fromUtf8(c.notInPlanLine));
    EXPECT_EQ(s.RemovedLine(), QString::fromUtf8(c.removedLine));
    EXPECT_EQ(s.Headline().contains(QLatin1String("debts added since")), c.addedSaid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LikeForLike,
    ::testing::Values(
        LikeForLikeCase{"Unchanged", {{1, "Visa", 80000}, {2, "Car", 160000}}, {{1, 800}, {2, 1600}},
                        240000, 240000, 0, "", "", "", false},
        // A new name changes nothing but the name shown.
        LikeForLikeCase{"Renamed", {{1, "Visa Gold", 0}, {2, "Car", 160000}}, {{1, 0}, {2, 1600}},
                        160000, 240000, 0, "Paid off since you started: Visa Gold.", "", "", false},
        // Removed from the plan: neither side counts it any more.
        LikeForLikeCase{"Removed", {{2, "Car", 160000}}, {{1, 800}, {2, 1600}}, 160000, 160000, 0, "", "",
                        "Removed from the plan you started with: Visa (last recorded before the payments of March 2027).",
                        false},
        // Added after the start: counted apart, and the headline says the forecast has it.
        LikeForLikeCase{"Added", {{1, "Visa", 80000}, {2, "Car", 160000}, {3, "Dentist", 40000}},
                        {{1, 800}, {2, 1600}, {3, 400}}, 240000, 240000, 40000, "",
                        "Not in the plan you started with: Dentist 400.00.", "", true}),
    [](const auto &info) { return std::string(info.param.name); });
