/*
 * Checks the accelerated schedule of TPaymentRecEngine by looking up single records of a run by
 * month and priority. A fixture runs MakeSample2 with recording on for each test, and FindRecord
 * scans its KXPayments for one debt's row in one month. Small hand-built plans then pin down how
 * each month's extra money comes from pledge, one-offs, override and plan type, how freed payments
 * roll to the first unpaid debt, and how a run starts, stops and logs.
 */
#include "engine/TPaymentRecEngine.h"

#include "SamplePlan.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Linear scan for the first record of that month and priority; nullptr when the debt has no record
// that month, as after it is paid off. The pointer aims into run.KXPayments and is good only while
// run lives.
const TKXPayment* FindRecord(const TKorvoSchedule& run, int month, int priority)
{
    for (const TKXPayment& record : run.KXPayments) {
        if (record.PaymentNumber == month && record.Priority == priority)
            return &record;
    }
    return nullptr;
}

class SampleKorvo : public ::testing::Test
{
protected:
    // Rebuilt for every test; the default arguments keep records, unlike the false third argument
    // used further down.
    TKorvoSchedule plan = TPaymentRecEngine().Accelerated(MakeSample2());
};

struct PaymentCase {
    const char* name;
    int month;
    int priority;
    double payment; // < 0: no record expected
};

TEST_F(SampleKorvo, ExtraMoneyGoesToTheFirstUnpaidDebt)
{
    // The numbers trace the rollover: the July and March one-offs add 500 and 250 to 194, the
    // loan's 50 joins the first card in month 11 (194 + 50 = 244), and in month 15 the 290 the
    // first two debts share (244 + 46) clears the first card with 220.99 and passes the other
    // 69.01 to the second.
    const PaymentCase cases[] = {
        {"month 1: pledge on top of the first card", 1, 1, 194},
        {"month 1: the others pay their regular payment", 1, 2, 46},
        {"month 1: the loan pays its payment", 1, 5, 50},
        {"month 2: the July one-off joins", 2, 1, 694},
        {"month 10: the March one-off joins", 10, 1, 444},
        {"month 10: the loan clears with its regular payment", 10, 5, 50},
        {"month 11: the loan's payment rolls over", 11, 1, 244},
        {"month 11: the loan is paid off", 11, 5, -1},
        {"month 15: the first card clears", 15, 1, 220.99},
        {"month 15: the rest passes on in the same month", 15, 2, 69.01},
        {"month 15: later debts keep their payment", 15, 3, 95},
        {"month 16: everything freed goes to the second card", 16, 2, 290},
        {"month 16: the first card is gone", 16, 1, -1},
    };
    // ASSERT_NE ends the whole test at the first missing record; amounts are compared bit for bit,
    // so the engine's doubles must equal these literals exactly.
    for (const PaymentCase& c : cases) {
        const TKXPayment* record = FindRecord(plan, c.month, c.priority);
        if (c.payment < 0) {
            EXPECT_EQ(record, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->PaymentAmount, c.payment) << c.name;
    }

    const TKXPayment* first = FindRecord(plan, 1, 1);
    EXPECT_EQ(first->PaymentDate, Ymd(2026, 6, 5));
    EXPECT_EQ(first->StartBalance, 3415);
    // 59.76 is 3415 × 21 / 1200 = 59.7625 rounded to cents; principal is 194 − 59.76 = 134.24 and
    // the new balance 3415 − 134.24 = 3280.76.
    EXPECT_EQ(first->Interest, 59.76);
    EXPECT_EQ(first->Principal, 134.24);
    EXPECT_EQ(first->NewBalance, 3280.76);
    EXPECT_EQ(first->CreditorName, QStringLiteral("Kohl's"));
    EXPECT_EQ(FindRecord(plan, 2, 1)->PaymentDate, Ymd(2026, 7, 5));
    EXPECT_EQ(FindRecord(plan, 10, 5)->NewBalance, 0);
}

TEST_F(SampleKorvo, EndsInMonth31WithConsecutiveRecords)
{
    EXPECT_EQ(plan.NumMonths, 31);
    ASSERT_EQ(plan.KXPayments.size(), 105u);
    const TKXPayment& last = plan.KXPayments.back();
    EXPECT_EQ(last.PaymentNumber, 31);
    EXPECT_EQ(last.PaymentDate, Ymd(2028, 12, 5));
    EXPECT_EQ(last.NewBalance, 0);

    double interest = 0;
    for (std::size_t i = 0; i < plan.KXPayments.size(); ++i) {
        const TKXPayment& record = plan.KXPayments[i];
        EXPECT_EQ(record.RecordNum, static_cast<int>(i) + 1);
        EXPECT_GT(record.PaymentAmount, 0);
        if (i > 0) {
            const TKXPayment& before = plan.KXPayments[i - 1];
            // Records come grouped by month: months never go back or skip, and two records share a
            // date exactly when they share a month.
            EXPECT_TRUE(record.PaymentNumber == before.PaymentNumber || record.PaymentNumber == before.PaymentNumber + 1);
            EXPECT_EQ(record.PaymentNumber == before.PaymentNumber, record.PaymentDate == before.PaymentDate);
        }
        if (record.Priority == 5) {
            EXPECT_EQ(record.Interest, 0);
        }
        interest += record.Interest;
    }
    EXPECT_EQ(std::round(interest), 2804);
}

TEST_F(SampleKorvo, RunWithoutRecordingGivesTheSameMonthsAndNoRecords)
{
    const TKorvoSchedule quiet = TPaymentRecEngine().Accelerated(MakeSample2(), std::nullopt, false);
    EXPECT_EQ(quiet.NumMonths, plan.NumMonths);
    EXPECT_TRUE(quiet.KXPayments.empty());
}

TEST(KorvoSchedule, TotalsAndOneOffsHelpers)
{
    TPaymentPlan plan = MakeSample2();
    const TTotals totals = TPaymentRecEngine::GetTotals(plan);
    EXPECT_EQ(totals.Balance, 11742);
    EXPECT_EQ(totals.Payment, 354);

    // One-offs match a payment by calendar month and year, whatever the day: July 2026 adds 0.1 to
    // the sample's 500, the entry dated 31 July 2027 counts for that July, and August 2026 has
    // none.
    plan.arrOneOffs.push_back({Ymd(2026, 7, 1), 0.1});
    plan.arrOneOffs.push_back({Ymd(2027, 7, 31), 0.2});
    EXPECT_EQ(TPaymentRecEngine::GetOneOffsForMonth(plan, Ymd(2026, 7, 5)), 500 + 0.1);
    EXPECT_EQ(TPaymentRecEngine::GetOneOffsForMonth(plan, Ymd(2027, 7, 5)), 0.2);
    EXPECT_EQ(TPaymentRecEngine::GetOneOffsForMonth(plan, Ymd(2026, 8, 18)), 0);
}

// Two small cards at 0 %: payments are easy to follow by hand.
TPaymentPlan TwoCards(const char* planType, double pledge)
{
    TPaymentPlan plan;
    plan.StartDate = Ymd(2026, 6, 5);
    plan.PlanType = QString::fromUtf8(planType);
    plan.PledgeMoney = pledge;
    plan.arrDebts = {Debt(1, "Credit Card", "First", 0, 1000, 100), Debt(2, "Credit Card", "Second", 0, 1000, 50)};
    return plan;
}

struct ExtraCase {
    const char* name;
    const char* planType;
    std::vector<TOneOffs> oneOffs;
    bool useOverride;
    double overrideAmount;
    double month1;
    double month2;
};

TEST(KorvoSchedule, ExtraMoneyPerMonth)
{
    // Month 1 of an immediate plan is 100 regular + 200 pledge = 300; "Deferred" pays only 100 in
    // month 1 unless a one-off or override adds to it, the lowercase name gives the same amounts
    // as an immediate plan, and an override of 50 takes the pledge's place: 100 + 50 = 150.
    const ExtraCase cases[] = {
        {"immediate pledge from month 1", "Immediate", {}, false, 0, 300, 300},
        {"deferred skips the pledge in month 1 only", "Deferred", {}, false, 0, 100, 300},
        {"plan type is matched exactly", "deferred", {}, false, 0, 300, 300},
        {"deferred still takes a one-off in month 1", "Deferred", {{Ymd(2026, 6, 30), 40}}, false, 0, 140, 300},
        {"one-offs in one month add up, any day",
         "Immediate",
         {{Ymd(2026, 7, 1), 10}, {Ymd(2026, 7, 31), 20}},
         false,
         0,
         300,
         330},
        {"one-off before the start is never used", "Immediate", {{Ymd(2026, 5, 5), 500}}, false, 0, 300, 300},
        {"same month of another year is not this month", "Immediate", {{Ymd(2027, 6, 5), 500}}, false, 0, 300, 300},
        {"override replaces the pledge in every month", "Immediate", {}, true, 50, 150, 150},
        {"override applies in month 1 of a deferred plan", "Deferred", {}, true, 50, 150, 150},
    };
    for (const ExtraCase& c : cases) {
        TPaymentPlan plan = TwoCards(c.planType, 200);
        plan.arrOneOffs = c.oneOffs;
        const TKorvoSchedule run = TPaymentRecEngine().Accelerated(
            plan, c.useOverride ? std::optional<double>(c.overrideAmount) : std::nullopt);
        ASSERT_NE(FindRecord(run, 2, 1), nullptr) << c.name;
        EXPECT_EQ(FindRecord(run, 1, 1)->PaymentAmount, c.month1) << c.name;
        EXPECT_EQ(FindRecord(run, 2, 1)->PaymentAmount, c.month2) << c.name;
        EXPECT_EQ(FindRecord(run, 1, 2)->PaymentAmount, 50) << c.name;
    }
}

TEST(KorvoSchedule, RegularPaymentAboveTheBalanceHelpsAnEarlierDebt)
{
    TPaymentPlan plan;
    plan.StartDate = Ymd(2026, 6, 5);
    plan.PlanType = QStringLiteral("Immediate");
    plan.arrDebts = {Debt(1, "Credit Card", "First", 0, 1000, 100), Debt(2, "Loan", "Small", 0, 30, 100)};
    const TKorvoSchedule run = TPaymentRecEngine().Accelerated(plan);

    // The loan owes only 30 of its 100, so the other 70 goes to the first card in the same month
    // (100 + 70 = 170); from month 2 the first card gets both payments, 200.
    EXPECT_EQ(FindRecord(run, 1, 1)->PaymentAmount, 170);
    EXPECT_EQ(FindRecord(run, 1, 2)->PaymentAmount, 30);
    EXPECT_EQ(FindRecord(run, 1, 2)->NewBalance, 0);
    EXPECT_EQ(FindRecord(run, 2, 1)->PaymentAmount, 200);
    EXPECT_EQ(FindRecord(run, 2, 2), nullptr);
}

TEST(KorvoSchedule, StartOnThe31stCarriesTheClampedDay)
{
    TPaymentPlan plan = TwoCards("Immediate", 0);
    plan.StartDate = Ymd(2026, 1, 31);
    const TKorvoSchedule run = TPaymentRecEngine().Accelerated(plan);
    // 31 January clamps to 28 February, and the schedule keeps the 28th rather than going back to
    // the 31st in March.
    EXPECT_EQ(FindRecord(run, 1, 1)->PaymentDate, Ymd(2026, 1, 31));
    EXPECT_EQ(FindRecord(run, 2, 1)->PaymentDate, Ymd(2026, 2, 28));
    EXPECT_EQ(FindRecord(run, 3, 1)->PaymentDate, Ymd(2026, 3, 28));
}

TEST(KorvoSchedule, StopsAfter1000MonthsWhenInterestOutrunsThePayment)
{
    TPaymentPlan plan;
    plan.StartDate = Ymd(2026, 6, 5);
    plan.PlanType = QStringLiteral("Immediate");
    // 24 % on 10,000 is 200 of interest a month against a payment of 50, so the balance only grows
    // until the 1000-month cap; month 1000 falls 999 months after June 2026.
    plan.arrDebts = {Debt(1, "Credit Card", "Never", 24, 10000, 50)};
    const TKorvoSchedule run = TPaymentRecEngine().Accelerated(plan);
    EXPECT_EQ(run.NumMonths, 1000);
    ASSERT_EQ(run.KXPayments.size(), 1000u);
    EXPECT_GT(run.KXPayments.back().NewBalance, 10000);
    EXPECT_EQ(run.KXPayments.back().PaymentDate, Ymd(2109, 9, 5));
}

TEST(KorvoSchedule, BalancesTotallingZeroRunNoMonth)
{
    TPaymentPlan plan = TwoCards("Immediate", 100);
    for (TDebts& debt : plan.arrDebts)
        debt.Balance = 0;
    const TKorvoSchedule run = TPaymentRecEngine().Accelerated(plan);
    EXPECT_EQ(run.NumMonths, 0);
    EXPECT_TRUE(run.KXPayments.empty());

    EXPECT_EQ(TPaymentRecEngine().Accelerated(TPaymentPlan()).NumMonths, 0);
}

TEST(KorvoSchedule, RunEndsWhenTheRoundedTotalOfBalancesIsNoLongerPositive)
{
    // A credit balance counts against the others: 30 still owed, but the total is -20.
    TPaymentPlan plan;
    plan.StartDate = Ymd(2026, 6, 5);
    plan.PlanType = QStringLiteral("Immediate");
    // The run goes on while the rounded total is above 0: 100 − 50 = 50 allows month 1, where the
    // first card pays its 60 plus the credit's 10 and falls to 30; the total 30 − 50 = −20 then
    // ends the run.
    plan.arrDebts = {Debt(1, "Credit Card", "Owed", 0, 100, 60), Debt(2, "Credit Card", "Credit", 0, -50, 10)};
    const TKorvoSchedule run = TPaymentRecEngine().Accelerated(plan);
    EXPECT_EQ(run.NumMonths, 1);
    ASSERT_EQ(run.KXPayments.size(), 1u);
    EXPECT_EQ(run.KXPayments[0].PaymentAmount, 70);
    EXPECT_EQ(run.KXPayments[0].NewBalance, 30);
}

TEST(KorvoSchedule, LogsTenFieldsAndABlankPerRecordOnlyWhenRecording)
{
    // The US English locale gives 6/5/26; it is set back to C before any assertion so a failing
    // ASSERT cannot leave it set for later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TLogLines log;
    TPaymentRecEngine engine(&log);
    const TPaymentPlan plan = MakeSample2();
    engine.Accelerated(plan, std::nullopt, false);
    EXPECT_TRUE(log.Lines.isEmpty());

    engine.Accelerated(plan);
    QLocale::setDefault(QLocale::c());

    // Each record writes ten "Field: value" lines and a line of one space: 105 × 11.
    ASSERT_EQ(log.Lines.size(), 105 * 11);
    const QStringList first = log.Lines.mid(0, 11);
    EXPECT_EQ(first, QStringList({"RecordNum: 1", "PaymentNumber: 1", "PaymentDate: 6/5/26", "Priority: 1",
                                  "CreditorName: Kohl's", "StartBalance: 3415", "PaymentAmount: 194",
                                  "Interest: 59.76", "Principal: 134.24", "NewBalance: 3280.76", " "}));
}

} // namespace
