// The in-memory comparison against what the debt-reduction page reads from
// the result tables after the same strategy is chosen there.
#include "../store/TestDb.h"
#include "engine/CalendarDate.h"
#include "TDebtReduction.h"
#include "store/TPaymentRec.h"
#include "store/TPlanSession.h"
#include "store/DebtOrder.h"
#include "store/TdmSQLite.h"
#include "store/WorkingPlan.h"

#include <cmath>
#include <numeric>
#include <random>

namespace {

using namespace std::chrono;

// One parameter row: the history plan to copy in and the SQL that edits the working plan after the
// copy.
struct PlanCase {
    const char *name;
    int planId;
    // Run on the opened plan before comparing, e.g. a Deferred pledge.
    const char *tweak;
};

// copy is declared first, so its temporary database exists before SetUp opens it. rec is declared
// last, so it is destroyed before the connection that db points into.
class AnalysisTest : public ::testing::TestWithParam<PlanCase> {
protected:
    void SetUp() override
    {
        // Each test opens its own fresh copy of the template, so edits never leak from one test to
        // the next.
        dm = std::make_unique<TdmSQLite>(copy.path);
        db = &dm->conSQLite();
        // rec shares the fixture's connection, so the schedule tables its buttons write are the
        // ones the page queries read.
        rec = std::make_unique<TPaymentRec>(*db);
    }
    void open(int planId, const char *tweak = "")
    {
        // The order matters: copy the plan, apply the tweak to the copied working tables, then
        // sort. That way debts a tweak inserts or edits are put in order too.
        dm->CopyPlanFromHist(planId);
        db->execBatch(QString::fromUtf8(tweak));
        SortWorkingDebts(*db);
    }
    void refresh()
    {
        // The minimum-payment schedule is written with the same 25 that AnalysePayoff is given, so
        // both sides use the same setting.
        rec->btnMinimumPaymentsClick(25);
        rec->btnKorvoPaymentsClick();
    }
    // What choosing the strategy in the plan panel does.
    void choose(const QString &strategy)
    {
        WorkingPlan plan(*db);
        const EditResult r = plan.SetStrategy(plan.Plan()->rowId, strategy);
        // Renumbering with the returned sort clause reorders the debts for the new strategy before
        // refresh writes the tables again.
        plan.Renumber(r.sortClause);
        refresh();
    }
    int firstPayoffMonth()
    {
        // The earliest month in which any plan row's balance rounds to zero cents, or 0 when none
        // does.
        return db->scalar(QStringLiteral("SELECT COALESCE(MIN(PaymentNumber), 0) FROM tblKXPaymentsFromArray "
                                         "WHERE ROUND(NewBalance * 100) = 0"))
            .toInt();
    }
    TemplateCopy copy;
    std::unique_ptr<TdmSQLite> dm;
    Database *db = nullptr;
    std::unique_ptr<TPaymentRec> rec;
};

TEST_P(AnalysisTest, EachRowEqualsThePageAfterChoosingItsStrategy)
{
    open(GetParam().planId, GetParam().tweak);
    refresh();
    // The analysis is built in memory, while the result tables hold only the plan's current
    // strategy.
    const TPayoffAnalysis a = rec->AnalysePayoff(25);
    ASSERT_GE(a.Strategies.size(), 3u);

    const TStrategyResult &min = a.Strategies[0];
    EXPECT_EQ(min.Name, QStringLiteral("Minimum payments"));
    EXPECT_EQ(a.Strategies[1].Name, QStringLiteral("Avalanche"));
    EXPECT_EQ(a.Strategies[2].Name, QStringLiteral("Snowball"));
    const QString own = db->scalar(QStringLiteral("SELECT Strategy FROM Plan")).toString();
    // A fourth row appears only for a Custom plan, since the three named rows cover the other
    // strategies.
    EXPECT_EQ(a.Strategies.size(), own == QLatin1String("Custom") ? 4u : 3u);
    // Row 0 holds the minimum payments, so the plan's own row is at index 1 or later.
    ASSERT_GE(a.PlanRow(), 1);
    EXPECT_EQ(a.Strategies[std::size_t(a.PlanRow())].Strategy, own);

    // The plan's own row as it stands, then the others after switching; a
    // switch leaves the custom order behind.
    std::vector<TStrategyResult> rows{a.Strategies[std::size_t(a.PlanRow())]};
    // The minimum-payment row has an empty Strategy and is skipped. The plan's own row is skipped
    // too, as it is already first.
    for (const TStrategyResult &row : a.Strategies) {
        if (!row.Strategy.isEmpty() && !row.IsPlanStrategy)
            rows.push_back(row);
    }
    // The plan's row is checked before any choose() call, because a switch discards the custom
    // order.
    for (const TStrategyResult &row : rows) {
        SCOPED_TRACE(row.Name.toStdString());
        if (!row.IsPlanStrategy)
            choose(row.Strategy);
        // The page queries run at each call, so they read the tables written by the latest
        // refresh.
        const TDebtReduction page(*db);
        EXPECT_EQ(row.Months, page.MonthsKorvo());
        EXPECT_EQ(row.DebtFreeDate, page.DebtFreeDateKorvo());
        EXPECT_EQ(row.TotalInterest, page.InterestKorvo());
        EXPECT_EQ(row.InterestSaved, page.InterestSaved());
        EXPECT_EQ(row.MonthsSaved, page.MonthsSaved());
        EXPECT_EQ(row.FirstPayoffMonth, firstPayoffMonth());
        EXPECT_TRUE(row.Finished);
        // The minimum-payment schedule does not depend on the strategy, so it must still match
        // after every switch.
        EXPECT_EQ(min.Months, page.MonthsMinPmt());
        EXPECT_EQ(min.DebtFreeDate, page.DebtFreeDateMinPmt());
        EXPECT_EQ(min.TotalInterest, page.InterestMinPmt());
    }
}

TEST_P(AnalysisTest, DebtsAndBalanceLinesAddUpToThePlanRow)
{
    open(GetParam().planId, GetParam().tweak);
    // No refresh is needed: the analysis reads only the working tables.
    const TPayoffAnalysis a = TPaymentRec(*db).AnalysePayoff(25);
    const TStrategyResult &min = a.Strategies[0];
    const TStrategyResult &mine = a.Strategies[std::size_t(a.PlanRow())];

    long long minInterest = 0, planInterest = 0;
    int lastMin = 0, lastPlan = 0, previousPlan = 0;
    // The per-debt interest must add up to the strategy row's interest, and the latest payoff
    // month must equal its month count.
    for (const TDebtPayoff &d : a.Debts) {
        minInterest += d.MinInterestCents;
        planInterest += d.PlanInterestCents;
        lastMin = std::max(lastMin, d.MinMonths);
        lastPlan = std::max(lastPlan, d.PlanMonths);
        // The debts are listed by the plan's payoff month, which never decreases down the list.
        EXPECT_GE(d.PlanMonths, previousPlan) << "debts in the order they are paid off";
        previousPlan = d.PlanMonths;
        EXPECT_EQ(d.MonthsSaved(), d.MinMonths - d.PlanMonths);
    }
    EXPECT_EQ(minInterest, min.InterestCents);
    EXPECT_EQ(planInterest, mine.InterestCents);
    EXPECT_EQ(lastMin, min.Months);
    EXPECT_EQ(lastPlan, mine.Months);
    // The first debt in that order is the first one paid off.
    EXPECT_EQ(a.Debts.front().PlanMonths, mine.FirstPayoffMonth);
    EXPECT_EQ(a.Debts.front().CreditorName, mine.FirstPayoffCreditor);

    // The plan's row alone, as the status line reads it, is the same row.
    const TStrategyResult alone = TPaymentRec(*db).PlanOutcome();
    EXPECT_TRUE(alone.IsPlanStrategy);
    EXPECT_EQ(alone.Name, mine.Name);
    EXPECT_EQ(alone.Months, mine.Months);
    EXPECT_EQ(alone.DebtFreeDate, mine.DebtFreeDate);
    EXPECT_EQ(alone.InterestCents, mine.InterestCents);
    EXPECT_EQ(alone.TotalInterest, mine.TotalInterest);
    EXPECT_EQ(alone.Finished, mine.Finished);

    // llround turns the opening balance into whole cents, the same unit as the balance lines.
    const long long start = llround(WorkingPlan(*db).TotalBalance() * 100);
    // There is one entry per month plus the opening balance: a 40-month schedule gives 41 entries,
    // from the start down to 0.
    ASSERT_EQ(a.MinBalanceCents.size(), std::size_t(min.Months) + 1);
    ASSERT_EQ(a.PlanBalanceCents.size(), std::size_t(mine.Months) + 1);
    EXPECT_EQ(a.MinBalanceCents.front(), start);
    EXPECT_EQ(a.PlanBalanceCents.front(), start);
    EXPECT_EQ(a.MinBalanceCents.back(), 0);
    EXPECT_EQ(a.PlanBalanceCents.back(), 0);
    // Every month between the first and the last still owes something.
    for (std::size_t m = 1; m + 1 < a.PlanBalanceCents.size(); ++m)
        EXPECT_GT(a.PlanBalanceCents[m], 0) << "month " << m;
}

// The case name becomes the test's suffix. The deferred case puts two one-offs in the same month
// and one years later.
INSTANTIATE_TEST_SUITE_P(
    Plans, AnalysisTest,
    ::testing::Values(PlanCase{"Sample1", 1, ""}, PlanCase{"Sample2", 2, ""}, PlanCase{"Sample3Custom", 3, ""},
                      // One-offs in several months and no pledge in the first one.
                      PlanCase{"Sample2DeferredSnowball", 2,
                               "UPDATE Plan SET PlanType = 'Deferred', Strategy = 'Snowball', PledgeMoney = 175;"
                               "INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES "
                               "('2026-06-20', 300), ('2026-06-28', 45), ('2029-01-02', 2000);"},
                      // Its plan's interest is 542.50: a half must round the same on both sides.
                      PlanCase{"Sample1HalfDollarInterest", 1, "UPDATE Plan SET PledgeMoney = 150;"}),
    [](const ::testing::TestParamInfo<PlanCase> &info) { return std::string(info.param.name); });

// The same fixture, under its own name, for schedules that hit their caps.
class NeverFinishesTest : public AnalysisTest {};

// A loan whose payment is below its interest grows even once the card's
// payment rolls over to it; both schedules stop at their caps and say what is
// still owed.
TEST_F(NeverFinishesTest, CappedSchedulesReportTheBalanceLeft)
{
    // The card is 600 at 18%, which costs 9 a month against a payment of 40, so it is paid off.
    // The loan is 10000 at 12%, which costs 100 a month against a payment of 60, so it grows. Once
    // the card's 40 rolls over, the loan gets 100, but its balance has already passed 10000, so it
    // still grows. The pledge is zero and there are no one-offs.
    open(1, "DELETE FROM Debts; DELETE FROM OneOffPayments; UPDATE Plan SET PledgeMoney = 0;"
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES "
            "(1, 'Credit Card', 'Visa', 18, 600, 40), (2, 'Loan', 'Forever', 12, 10000, 60);");
    refresh();
    const TDebtReduction page(*db);
    const TPayoffAnalysis a = rec->AnalysePayoff(25);
    const TStrategyResult &min = a.Strategies[0];
    const TStrategyResult &mine = a.Strategies[std::size_t(a.PlanRow())];

    EXPECT_FALSE(min.Finished);
    // The month count equals the engine's cap exactly, showing the schedule stopped there.
    EXPECT_EQ(min.Months, TPaymentRecEngine::MaxMinimumPayments);
    EXPECT_GT(min.BalanceLeftCents, 1000000);
    EXPECT_EQ(min.BalanceLeftCents, llround(page.BalanceLeftMinPmt() * 100));

    EXPECT_FALSE(mine.Finished);
    EXPECT_EQ(mine.Months, TPaymentRecEngine::MaxKorvoMonths);
    EXPECT_GT(mine.BalanceLeftCents, 1000000);
    EXPECT_EQ(mine.BalanceLeftCents, llround(page.BalanceLeftKorvo() * 100));
    // FewestMonthsRow gives -1 when no row finishes.
    EXPECT_EQ(a.FewestMonthsRow(), -1) << "no strategy finishes, so none is best";
    // A capped schedule's last balance entry is what is still owed, not 0.
    EXPECT_EQ(a.PlanBalanceCents.back(), mine.BalanceLeftCents);
    EXPECT_EQ(a.MinBalanceCents.back(), min.BalanceLeftCents);

    // The card is still paid off, first; the loan is listed last, unpaid.
    ASSERT_EQ(a.Debts.size(), 2u);
    EXPECT_EQ(a.Debts[0].CreditorName, QStringLiteral("Visa"));
    EXPECT_TRUE(a.Debts[0].PlanFinished);
    EXPECT_EQ(mine.FirstPayoffCreditor, QStringLiteral("Visa"));
    EXPECT_FALSE(a.Debts[1].PlanFinished);
    EXPECT_FALSE(a.Debts[1].MinFinished);
}

// Every debt's final balance rounds to zero or below, so the positive-only sums give exactly 0.
TEST_F(NeverFinishesTest, FinishedPlansOweNothing)
{
    open(2);
    refresh();
    const TDebtReduction page(*db);
    EXPECT_EQ(page.BalanceLeftMinPmt(), 0);
    EXPECT_EQ(page.BalanceLeftKorvo(), 0);
}

// With no debts the analysis is empty, both row lookups give -1, and the outcome is not marked as
// the plan's.
TEST_F(NeverFinishesTest, NoDebtsNoRows)
{
    open(1, "DELETE FROM Debts;");
    const TPayoffAnalysis a = rec->AnalysePayoff(25);
    EXPECT_TRUE(a.Strategies.empty());
    EXPECT_TRUE(a.Debts.empty());
    EXPECT_EQ(a.PlanRow(), -1);
    EXPECT_EQ(a.LeastInterestRow(), -1);
    EXPECT_FALSE(rec->PlanOutcome().IsPlanStrategy);
}

// Halves round away from zero for either sign: -50 gives -1, while -49 gives 0.
TEST(WholeUnits, HalvesRoundAwayFromZero)
{
    const struct {
        long long cents;
        double whole;
    } cases[] = {{0, 0}, {49, 0}, {50, 1}, {150, 2}, {1234549, 12345}, {1234550, 12346}, {-50, -1}, {-49, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(WholeUnits(c.cents), c.whole) << c.cents;
    // ToCents absorbs the floating-point error, so 33.809999999999995 gives 3381.
    EXPECT_EQ(ToCents(33.809999999999995), 3381);
    EXPECT_EQ(ToCents(3346.9500000000003), 334695);
}

} // namespace

// The page's figures come from memory; the result tables, written only for a
// reader, give the same figures through the summary queries over them.
struct FiguresCase {
    // A std::string, so the generated cases can build their names at run time.
    std::string name;
    int planId;
    QString tweak;
};

// There are five fixed cases, then twelve generated ones. The fixed seed makes the SQL and the
// test names the same on every run.
std::vector<FiguresCase> figuresCases()
{
    std::vector<FiguresCase> cases{
        {"Sample1", 1, {}},
        {"Sample2", 2, {}},
        {"Sample3Custom", 3, {}},
        {"Sample2Deferred", 2, QStringLiteral("UPDATE Plan SET PlanType = 'Deferred', PledgeMoney = 175;"
                                              "INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES "
                                              "('2026-06-20', 300), ('2029-01-02', 2000);")},
        {"NeverFinishes", 1, QStringLiteral("DELETE FROM Debts; DELETE FROM OneOffPayments; UPDATE Plan SET PledgeMoney = 0;"
                                            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) "
                                            "VALUES (1, 'Credit Card', 'Visa', 18, 600, 40), (2, 'Loan', 'Forever', 12, 10000, 60);")},
    };
    // Generated plans: cards and loans of every size, rates from 0, pledges,
    // one-offs, both plan types and all three strategies.
    std::mt19937 random(20261213);
    // Both bounds are inclusive. Every call draws from the one engine, so the order of the calls
    // fixes each value.
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const char *strategies[] = {"Avalanche", "Snowball", "Custom"};
    for (int n = 0; n < 12; ++n) {
        // The arguments fill %1 to %5 in order. The pledge is a multiple of 50 from 0 to 300, the
        // month is one digit after "0", and the day runs from 10 to 28, so the date is always
        // valid.
        QString sql = QStringLiteral("DELETE FROM Debts; DELETE FROM OneOffPayments; UPDATE Plan SET PledgeMoney = %1, "
                                     "PlanType = '%2', Strategy = '%3', StartDate = '2027-0%4-%5';")
                          .arg(pick(0, 6) * 50)
                          .arg(pick(0, 1) ? QStringLiteral("Immediate") : QStringLiteral("Deferred"))
                          .arg(QLatin1String(strategies[pick(0, 2)]))
                          .arg(pick(1, 9))
                          .arg(pick(10, 28));
        // Each plan has one to eight debts, and about one in three is a loan.
        const int debts = pick(1, 8);
        for (int i = 1; i <= debts; ++i) {
            const bool loan = pick(0, 2) == 0;
            // Balances run from 1.00 to 25000.00 in steps of a cent.
            const double balance = pick(100, 2500000) / 100.0;
            // APRs run from 0.00 to 29.99.
            const double apr = pick(0, 2999) / 100.0;
            // Enough to cover a month's interest and more.
            const double payment = std::ceil(balance * apr / 1200 + balance * 0.02 + 25);
            // For example, a balance of 1000 at 12% gives 10 + 20 + 25, a payment of 55.
            // Priorities run from 1 upward.
            sql += QStringLiteral("INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES "
                                  "(%1, '%2', 'Creditor %1', %3, %4, %5);")
                       .arg(i)
                       .arg(loan ? QStringLiteral("Loan") : QStringLiteral("Credit Card"))
                       .arg(apr, 0, 'f', 2)
                       .arg(balance, 0, 'f', 2)
                       .arg(payment, 0, 'f', 2);
        }
        // Up to three one-offs in 2028, with the month padded to two digits and amounts from 25 to
        // 1000 in steps of 25.
        for (int i = pick(0, 3); i > 0; --i)
            sql += QStringLiteral("INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2028-%1-15', %2);")
                       .arg(pick(1, 12), 2, 10, QLatin1Char('0'))
                       .arg(pick(1, 40) * 25);
        // Every generated case starts from history plan 1, and its SQL replaces that plan's debts
        // and one-offs.
        cases.push_back({"Generated" + std::to_string(n + 1), 1, sql});
    }
    return cases;
}

class FiguresTest : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(FiguresTest, InMemoryFiguresEqualTheSummaryQueriesOnTheWrittenTables)
{
    TemplateCopy copy;
    TdmSQLite dm(copy.path);
    TPlanSession session(dm);
    // The setting is made before Reloaded, so the figures are worked out with it.
    session.SetMinPmtAllowed(25);
    dm.CopyPlanFromHist(GetParam().planId);
    dm.conSQLite().execBatch(GetParam().tweak);
    // Reloaded comes after the tweak, so the session recomputes from the edited working tables.
    session.Reloaded();

    // The figures are taken before the tables are written, so writing the tables cannot be what
    // makes them agree.
    const TPlanFigures &f = session.Figures();
    session.WriteResultTables();
    const TDebtReduction tables(dm.conSQLite());
    // Every case, the never-finishing one included, has at least one debt.
    ASSERT_TRUE(f.HasDebts());
    EXPECT_EQ(f.DebtCount(), tables.DebtCount());
    EXPECT_EQ(f.TotalDebt(), tables.TotalDebt());
    EXPECT_EQ(f.InterestMinPmt(), tables.InterestMinPmt());
    EXPECT_EQ(f.InterestKorvo(), tables.InterestKorvo());
    EXPECT_EQ(f.InterestSaved(), tables.InterestSaved());
    EXPECT_EQ(f.MonthsMinPmt(), tables.MonthsMinPmt());
    EXPECT_EQ(f.MonthsKorvo(), tables.MonthsKorvo());
    EXPECT_EQ(f.MonthsSaved(), tables.MonthsSaved());
    EXPECT_EQ(f.DebtFreeDateMinPmt(), tables.DebtFreeDateMinPmt());
    EXPECT_EQ(f.DebtFreeDateKorvo(), tables.DebtFreeDateKorvo());
    EXPECT_EQ(f.BalanceLeftMinPmt(), tables.BalanceLeftMinPmt());
    EXPECT_EQ(f.BalanceLeftKorvo(), tables.BalanceLeftKorvo());
    EXPECT_EQ(f.YearsMonths(), tables.YearsMonths());
    EXPECT_EQ(f.YrMo(), tables.YrMo());

    // The tables are those of the developer page's two buttons, row for row.
    const QStringList minRows = queryRows(dm.conSQLite(), QStringLiteral("SELECT * FROM tblMinPaymentsFromArray"));
    const QStringList kxRows = queryRows(dm.conSQLite(), QStringLiteral("SELECT * FROM tblKXPaymentsFromArray"));
    // The developer-page buttons then rewrite both tables from the same working tables. Equal rows
    // show the two writers agree cell for cell and in row order.
    TPaymentRec rec(dm.conSQLite());
    rec.btnMinimumPaymentsClick(25);
    rec.btnKorvoPaymentsClick();
    EXPECT_EQ(minRows, queryRows(dm.conSQLite(), QStringLiteral("SELECT * FROM tblMinPaymentsFromArray")));
    EXPECT_EQ(kxRows, queryRows(dm.conSQLite(), QStringLiteral("SELECT * FROM tblKXPaymentsFromArray")));
}

// ValuesIn calls figuresCases once, when the tests are registered.
INSTANTIATE_TEST_SUITE_P(Plans, FiguresTest, ::testing::ValuesIn(figuresCases()),
                         [](const ::testing::TestParamInfo<FiguresCase> &info) { return info.param.name; });
