/*
 * Reads each figure of the debt-reduction page straight from the Debts table and from the two
 * schedule tables, one for minimum payments and one for the plan's own strategy. Every figure is
 * one aggregate query, run again at each call. Money is summed in SQL as integer cents and turned
 * into whole units or cents only at the end, so the order in which rows are added cannot change a
 * total. Figures() collects everything into a TPlanFigures that can be compared field by field
 * with the in-memory figures.
 */
#include "TDebtReduction.h"

#include "engine/CalendarDate.h"
#include "engine/MonthTexts.h"
#include "engine/PayoffAnalysis.h"
#include "db/Db.h"

#include <cmath>

namespace {

// First column of the first row; an invalid QVariant when there is no row.
QVariant first(Database &db, const char *sql)
{
    return db.scalar(QString::fromLatin1(sql));
}

// Reads the first column as ISO date text. When the query gives no row, it falls back to
// 1900-01-01 instead of failing.
std::chrono::year_month_day dateOf(Database &db, const char *sql)
{
    Statement st(db, QString::fromLatin1(sql));
    const QString text = st.step() ? st.getText(0) : QStringLiteral("1900-01-01");
    return ParseIsoDate(text);
}

} // namespace

TDebtReduction::TDebtReduction(Database &db)
    : FQuery(db)
{
}

int TDebtReduction::DebtCount() const
{
    // The highest rowid is taken as the count. With an empty table the NULL result converts to 0.
    return first(FQuery, "SELECT MAX( rowid ) FROM Debts").toInt();
}

double TDebtReduction::TotalDebt() const
{
    // The balances are summed as doubles, unlike the cent sums below. std::round then rounds a
    // half away from zero, so 1234.5 becomes 1235.
    return std::round(first(FQuery, "SELECT SUM( Balance ) FROM Debts").toDouble());
}

// Every stored amount is whole cents; adding them as integers keeps the total
// exact in any order, so a total ending in .50 rounds the same everywhere.
double TDebtReduction::InterestMinPmt() const
{
    // Each row's interest is rounded to cents before the sum. WholeUnits then rounds a half away
    // from zero, so 54250 cents gives 543.
    return WholeUnits(
        first(FQuery, "SELECT COALESCE(SUM(CAST(ROUND(Interest * 100) AS INTEGER)), 0) FROM tblMinPaymentsFromArray")
            .toLongLong());
}

// The same sum as above, taken over the plan's schedule table.
double TDebtReduction::InterestKorvo() const
{
    return WholeUnits(
        first(FQuery, "SELECT COALESCE(SUM(CAST(ROUND(Interest * 100) AS INTEGER)), 0) FROM tblKXPaymentsFromArray")
            .toLongLong());
}

// Each debt's balance after its last payment; positive only for a debt its
// schedule stopped short of paying off.
double TDebtReduction::BalanceLeftMinPmt() const
{
    // Grouping by debt with MAX(PmtNumber) lets SQLite take NewBalance from each debt's last
    // payment row. The outer WHERE keeps only positive cents, so an overpaid final row cannot
    // lower the total.
    return first(FQuery, "SELECT COALESCE(SUM(c), 0) FROM (SELECT CAST(ROUND(NewBalance * 100) AS INTEGER) AS c, "
                         "MAX(PmtNumber) FROM tblMinPaymentsFromArray GROUP BY Debt) WHERE c > 0")
               .toLongLong()
        / 100.0;
}

double TDebtReduction::BalanceLeftKorvo() const
{
    // Here the rows are grouped by Priority, and the last row is chosen by RecordNum rather than
    // by payment number.
    return first(FQuery, "SELECT COALESCE(SUM(c), 0) FROM (SELECT CAST(ROUND(NewBalance * 100) AS INTEGER) AS c, "
                         "MAX(RecordNum) FROM tblKXPaymentsFromArray GROUP BY Priority) WHERE c > 0")
               .toLongLong()
        / 100.0;
}

int TDebtReduction::MonthsMinPmt() const
{
    // COALESCE gives 0 months for an empty schedule.
    return first(FQuery, "SELECT COALESCE(MAX(PmtNumber),0) FROM tblMinPaymentsFromArray").toInt();
}

int TDebtReduction::MonthsKorvo() const
{
    // In the plan's table the month column is named PaymentNumber.
    return first(FQuery, "SELECT COALESCE(MAX(PaymentNumber),0) FROM tblKXPaymentsFromArray").toInt();
}

std::chrono::year_month_day TDebtReduction::DebtFreeDateMinPmt() const
{
    // MAX over ISO date text gives the latest date, because such dates sort as strings.
    return dateOf(FQuery, "SELECT CAST( MAX( PmtDate ) as TEXT) FROM tblMinPaymentsFromArray");
}

std::chrono::year_month_day TDebtReduction::DebtFreeDateKorvo() const
{
    return dateOf(FQuery, "SELECT MAX( PaymentDate ) FROM tblKXPaymentsFromArray;");
}

QString TDebtReduction::YearsMonths() const
{
    // The result is negative when the plan takes longer than paying only the minimums.
    return FormatYearsMonths(MonthsMinPmt() - MonthsKorvo());
}

TPlanFigures TDebtReduction::Figures() const
{
    TPlanFigures f;
    f.Debts = DebtCount();
    f.TotalBalanceCents =
        first(FQuery, "SELECT COALESCE(SUM(CAST(ROUND(Balance * 100) AS INTEGER)), 0) FROM Debts").toLongLong();
    // Each entry pairs a result row, held by reference, with its figures, so the loop fills both
    // rows of f in the same way.
    const struct {
        TStrategyResult &row;
        int months;
        std::chrono::year_month_day date;
        const char *interestCents;
        double left;
    } rows[] = {{f.MinimumPayments, MonthsMinPmt(), DebtFreeDateMinPmt(),
                 "SELECT COALESCE(SUM(CAST(ROUND(Interest * 100) AS INTEGER)), 0) FROM tblMinPaymentsFromArray",
                 BalanceLeftMinPmt()},
                {f.Plan, MonthsKorvo(), DebtFreeDateKorvo(),
                 "SELECT COALESCE(SUM(CAST(ROUND(Interest * 100) AS INTEGER)), 0) FROM tblKXPaymentsFromArray",
                 BalanceLeftKorvo()}};
    for (const auto &r : rows) {
        r.row.Months = r.months;
        r.row.DebtFreeDate = r.date;
        // The interest query once; the whole units come from its cents.
        r.row.InterestCents = first(FQuery, r.interestCents).toLongLong();
        r.row.TotalInterest = WholeUnits(r.row.InterestCents);
        // Finished is true only when no whole cent remains unpaid.
        r.row.BalanceLeftCents = ToCents(r.left);
        r.row.Finished = r.row.BalanceLeftCents == 0;
    }
    // Only the minimum-payment row is named here. The plan row is marked as the plan's strategy
    // only when there are debts.
    f.MinimumPayments.Name = QStringLiteral("Minimum payments");
    f.Plan.IsPlanStrategy = f.HasDebts();
    return f;
}

QString TDebtReduction::YrMo() const
{
    // The same month difference as YearsMonths, in the short format.
    return FormatYrMo(MonthsMinPmt() - MonthsKorvo());
}
