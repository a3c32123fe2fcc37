// The engine against the real template database: loading the working plan,
// writing the result tables and reading the summary back.
#include "../store/TestDb.h"
#include "engine/CalendarDate.h"
#include "TDebtReduction.h"
#include "store/TPaymentRec.h"
#include "store/DebtOrder.h"
#include "store/TdmSQLite.h"
#include "db/SortClauses.h"

#include <QStringList>

namespace {

using namespace std::chrono;

// Returns every row of the named table in rowid order, so two calls on an unchanged table give
// equal lists and can be compared row for row. The name goes into the SQL unquoted, so it must be
// a plain table name.
QStringList table(Database &db, const char *name)
{
    return queryRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(name)));
}

// Each test gets its own TemplateCopy. `dm` opens it, `db` points at dm's connection, and `rec`
// works through that connection. Members are destroyed in reverse order, so `rec` is gone before
// `dm` closes the connection it uses.
class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<TdmSQLite>(copy.path);
        db = &dm->conSQLite();
        rec = std::make_unique<TPaymentRec>(*db);
    }
    // Copies saved plan `planId` from the history tables into the working tables, then sorts the
    // working debts. Both steps come before `refresh` or `LoadPaymentPlan`, which read only the
    // working tables.
    void open(int planId)
    {
        dm->CopyPlanFromHist(planId);
        SortWorkingDebts(*db);
    }
    // Runs the minimum-payment schedule and then the accelerated one, both writing their result
    // tables.
    void refresh()
    {
        rec->btnMinimumPaymentsClick(25);
        rec->btnKorvoPaymentsClick();
    }
    TemplateCopy copy;
    std::unique_ptr<TdmSQLite> dm;
    Database *db = nullptr;
    std::unique_ptr<TPaymentRec> rec;
};

// Whole-unit summary figures read back from the result tables for plan 2. The saved values are
// differences: 13565 - 2804 = 10761 interest and 194 - 31 = 163 months, and 163 months is 13 × 12
// + 7, hence "13 Years 7 Months".
TEST_F(RefreshTest, SampleTwoFigures)
{
    open(2);
    refresh();
    const TDebtReduction r(*db);
    EXPECT_EQ(r.DebtCount(), 5);
    EXPECT_EQ(r.TotalDebt(), 11742);
    EXPECT_EQ(r.InterestMinPmt(), 13565);
    EXPECT_EQ(r.InterestKorvo(), 2804);
    EXPECT_EQ(r.InterestSaved(), 10761);
    EXPECT_EQ(r.MonthsMinPmt(), 194);
    EXPECT_EQ(r.MonthsKorvo(), 31);
    EXPECT_EQ(r.MonthsSaved(), 163);
    EXPECT_EQ(r.DebtFreeDateMinPmt(), year_month_day(year(2042), month(7), day(5)));
    EXPECT_EQ(r.DebtFreeDateKorvo(), year_month_day(year(2028), month(12), day(5)));
    EXPECT_EQ(r.YearsMonths(), QStringLiteral("13 Years 7 Months"));
    EXPECT_EQ(r.YrMo(), QStringLiteral("13 Yr 7 Mo"));
}

// Stored schedule values keep the full double the schedule computed, not a cent-rounded copy. The
// exact match on 33.809999999999995 shows this, and the second row's new balance is 3380.76 -
// 33.81 = 3346.95 with the same double noise.
TEST_F(RefreshTest, StoredRowsKeepTheScheduleDoubles)
{
    open(2);
    refresh();
    Statement st(*db, QStringLiteral("SELECT Debt, PmtNumber, PmtDate, Balance, Payment, Interest, Principal, NewBalance "
                                     "FROM tblMinPaymentsFromArray WHERE CreditorName = 'Kohl''s' ORDER BY rowid LIMIT 2"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getInt(0), 1);
    EXPECT_EQ(st.getText(2), QStringLiteral("2026-06-05"));
    EXPECT_EQ(st.getDouble(7), 3380.76);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getInt(1), 2);
    EXPECT_EQ(st.getText(2), QStringLiteral("2026-07-05"));
    EXPECT_EQ(st.getDouble(4), 92.97);
    EXPECT_EQ(st.getDouble(6), 33.809999999999995);
    EXPECT_EQ(st.getDouble(7), 3346.9500000000003);

    // Checks that the accelerated table holds 105 rows whose RecordNum values, concatenated, equal
    // the numbers 1 to 105, with no gap or repeat.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblKXPaymentsFromArray")).toInt(), 105);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(RecordNum) = (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                        "SELECT i + 1 FROM n WHERE i < 105) SELECT group_concat(i) FROM n) "
                                        "FROM tblKXPaymentsFromArray")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PaymentAmount FROM tblKXPaymentsFromArray WHERE PaymentNumber = 2 "
                                        "AND Priority = 1")).toDouble(), 694);
}

// A second refresh on the same plan yields identical tables, so rows are replaced, not appended.
// Then the pledge changes, so a new accelerated schedule would differ, and a trigger aborts at
// record 50. The throw must leave the earlier rows untouched, which means the write is
// all-or-nothing.
TEST_F(RefreshTest, RefreshIsRepeatableAndAFailedWriteKeepsThePreviousRows)
{
    open(2);
    refresh();
    const QStringList kx = table(*db, "tblKXPaymentsFromArray");
    const QStringList min = table(*db, "tblMinPaymentsFromArray");
    refresh();
    EXPECT_EQ(table(*db, "tblKXPaymentsFromArray"), kx);
    EXPECT_EQ(table(*db, "tblMinPaymentsFromArray"), min);

    db->execBatch(QStringLiteral("UPDATE Plan SET PledgeMoney = 500;"
                                 "CREATE TRIGGER fail_kx BEFORE INSERT ON tblKXPaymentsFromArray "
                                 "WHEN NEW.RecordNum = 50 BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"));
    EXPECT_THROW(rec->btnKorvoPaymentsClick(), DbError);
    EXPECT_EQ(table(*db, "tblKXPaymentsFromArray"), kx);
}

// With no pledge money the accelerated plan takes 43 months. For each target, `DateFinder` returns
// the pledge it found and stores that plan's schedule, so a fresh `TDebtReduction` read of the
// tables shows MonthsKorvo within the target.
TEST_F(RefreshTest, DateFinderStoresTheAmountAndItsSchedule)
{
    open(2);
    EXPECT_EQ(rec->KorvoMonthsNoPledgeMoney(), 43);
    EXPECT_EQ(rec->KorvoStartDate(), year_month_day(year(2026), month(6), day(5)));
    const std::pair<int, double> cases[] = {{1, 11563}, {3, 3505}, {5, 1993}};
    for (const auto &[months, pledge] : cases) {
        EXPECT_EQ(rec->DateFinder(months), pledge) << months;
        EXPECT_LE(TDebtReduction(*db).MonthsKorvo(), months);
    }
}

// Edits the working tables directly, with no refresh, and checks what `LoadPaymentPlan` reads.
TEST_F(RefreshTest, SnapshotReadsTheWorkingTables)
{
    db->execBatch(QStringLiteral(
        "UPDATE Plan SET StartDate = '2027-01-31', PledgeMoney = 12.5, PlanType = 'Deferred';"
        "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES "
        "(2.5, 'Loan', 'Second', 0, 100.40, 10), (1, 'Credit Card', 'First', 19.8, 200.30, 25);"
        "INSERT INTO OneOffPayments VALUES ('2027-05-01', 40), ('2027-03-01', 30);"));
    const TPaymentPlan plan = rec->LoadPaymentPlan();
    EXPECT_EQ(plan.StartDate, year_month_day(year(2027), month(1), day(31)));
    EXPECT_EQ(plan.PledgeMoney, 12.5);
    EXPECT_EQ(plan.PlanType, QStringLiteral("Deferred"));
    // Debts come back ordered by Priority, so "First" (1) precedes "Second" (2.5).
    ASSERT_EQ(plan.arrDebts.size(), 2u);
    EXPECT_EQ(plan.arrDebts[0].CreditorName, QStringLiteral("First"));
    EXPECT_EQ(plan.arrDebts[0].OMI, 3.3);
    EXPECT_EQ(plan.arrDebts[1].Priority, 2); // 2.5 read as 2
    // One-offs come back ordered by date: the March payment of 30 comes before May's 40.
    ASSERT_EQ(plan.arrOneOffs.size(), 2u);
    EXPECT_EQ(plan.arrOneOffs[0].OneoffPayment, 30);
    EXPECT_EQ(rec->Engine().Accelerated(plan).Debts.size(), 2u);
    // 100.40 + 200.30 = 300.70, reported as 301.
    EXPECT_EQ(TDebtReduction(*db).TotalDebt(), 301); // 300.70 in whole units
}

} // namespace
