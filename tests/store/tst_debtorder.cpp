/*
 * Tests that the debt order computed in SQL matches the one computed in C++. SortClauseForStrategy
 * turns a strategy name into an ORDER BY clause, and RenumberDebts rewrites Debts so that rowid
 * and Priority follow that clause. InOrder and OrderKeys give the same order and keys from TDebts
 * values. Each fixture works on its own TemplateCopy opened through TdmSQLite and inserts rows
 * directly. A seeded generator feeds the parameterized test, which checks the SQL order, the
 * generated key columns and renumbering against C++ for each strategy. A last test checks SqlRound
 * against SQLite's round() bit for bit.
 */
#include "TestDb.h"
#include "db/SortClauses.h"
#include "engine/CalendarDate.h"
#include "engine/StrategyOrder.h"
#include "store/DebtOrder.h"
#include "store/TPaymentRec.h"
#include "store/TdmSQLite.h"

#include <QStringList>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// Lists the table as "rowid|Priority|CreditorName" in rowid order, so one string comparison checks
// both numbering and order; after a renumber, each row's rowid and Priority equal its position, as
// in "2|2|C".
QStringList order(Database &db)
{
    QStringList out;
    Statement st(db, QStringLiteral("SELECT rowid, Priority, CreditorName FROM Debts ORDER BY rowid"));
    while (st.step())
        out << QStringLiteral("%1|%2|%3").arg(st.getText(0), st.getText(1), st.getText(2));
    return out;
}

class DebtOrderTest : public ::testing::Test {
protected:
    // Each test gets a fresh copy of the template, so its inserts and triggers never reach another
    // test; db points into the connection dm owns and is valid only while dm lives.
    void SetUp() override
    {
        dm = std::make_unique<TdmSQLite>(copy.path);
        db = &dm->conSQLite();
    }
    // Binds every value by name; rows get rowids in the order of the calls, which the expected
    // lists rely on.
    void add(double priority, const char *name, double apr, double balance, double payment)
    {
        db->execBatch(QStringLiteral("INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) "
                                     "VALUES (:p, 'Credit Card', :n, :a, :b, :m);"),
                      {{QStringLiteral(":p"), priority}, {QStringLiteral(":n"), QString::fromUtf8(name)},
                       {QStringLiteral(":a"), apr}, {QStringLiteral(":b"), balance}, {QStringLiteral(":m"), payment}});
    }
    // Declared before dm, so it is built first and destroyed last: the connection closes before
    // the copied file goes away.
    TemplateCopy copy;
    std::unique_ptr<TdmSQLite> dm;
    Database *db = nullptr;
};

TEST(SortClause, StrategyMapping)
{
    // Only the two exact names map to their key column, sorted descending.
    EXPECT_EQ(SortClauseForStrategy(QStringLiteral("Avalanche")), QStringLiteral("Avalanche DESC"));
    EXPECT_EQ(SortClauseForStrategy(QStringLiteral("Snowball")), QStringLiteral("Snowball DESC"));
    // Case, a trailing space, the empty name and any unknown name all fall back to Priority order.
    for (const char *other : {"Custom", "avalanche", "Avalanche ", "", "Whatever"})
        EXPECT_EQ(SortClauseForStrategy(QString::fromUtf8(other)), QStringLiteral("Priority")) << other;
}

TEST_F(DebtOrderTest, AvalancheKeyIsRatePlusPaymentRatio)
{
    add(1, "Low", 12.9, 3000, 30);
    add(2, "Card21", 21, 5000, 250);      // key 21 + 250/(5000+87.5+0.01) = 21.049...
    add(3, "Card19.8", 19.8, 100, 131.65); // key 19.8 + 131.65/(100+1.65+0.01) = 21.095...
    // Card19.8 has the lower rate but, through its large payment ratio, the larger key, so the
    // descending clause puts it before Card21; Low keeps its rate of 12.9 plus a small ratio and
    // comes last.
    RenumberDebts(*db, QStringLiteral("Avalanche DESC"));
    EXPECT_EQ(order(*db), (QStringList{QStringLiteral("1|1|Card19.8"), QStringLiteral("2|2|Card21"),
                                       QStringLiteral("3|3|Low")}));
}

TEST_F(DebtOrderTest, CustomOrderFollowsAHalfStepMove)
{
    add(1, "A", 10, 100, 20);
    add(2, "B", 10, 100, 20);
    add(3, "C", 10, 100, 20);
    add(4, "D", 10, 100, 20);
    // Priority 1.5 places C between A (1) and B (2); renumbering must turn the fractional value
    // into whole positions 1 to 4 and move the rowids with them.
    db->execBatch(QStringLiteral("UPDATE Debts SET Priority = 1.5 WHERE CreditorName = 'C';"));
    RenumberDebts(*db, QStringLiteral("Priority"));
    EXPECT_EQ(order(*db), (QStringList{QStringLiteral("1|1|A"), QStringLiteral("2|2|C"), QStringLiteral("3|3|B"),
                                       QStringLiteral("4|4|D")}));
}

TEST_F(DebtOrderTest, FailureHalfWayKeepsTheDebts)
{
    add(2, "B", 10, 100, 20);
    add(1, "A", 20, 100, 20);
    // B is inserted before A although Avalanche ranks A first, so an unchanged listing afterwards
    // proves no partial reorder survived.
    const QStringList before = order(*db);
    // Fails the final insert, after the working debts were deleted.
    db->execBatch(QStringLiteral("CREATE TRIGGER fail_renumber BEFORE INSERT ON Debts "
                                 "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"));
    // The trigger aborts every insert into Debts; RenumberDebts must throw and the deleted rows
    // must come back.
    EXPECT_THROW(RenumberDebts(*db, QStringLiteral("Avalanche DESC")), DbError);
    EXPECT_EQ(order(*db), before);
}

// Converts plain ints to a chrono date; month and day take unsigned values.
std::chrono::year_month_day Ymd(int y, int m, int d)
{
    return std::chrono::year{y} / std::chrono::month(unsigned(m)) / std::chrono::day(unsigned(d));
}

// Working debts as people and old files hold them: equal debts and proportional ones (ties of a
// key), zero balances and payments, promotions, rates with four decimals and far beyond 60 %.
std::vector<TDebts> GeneratedDebts(unsigned seed, int count)
{
    // A fixed seed makes every run generate the same debts, so a failure can be replayed.
    std::mt19937 rng(seed);
    // Returns 0 to n-1 by modulo; n must be positive.
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // Takes a random share of max, given in cents, rounds it to a whole cent and divides by 100,
    // so amounts have at most two decimals; max 1'000'000 gives up to 10000.00.
    const auto cents = [&](long long max) { return double(std::llround(double(rng() % 1000000) / 1e6 * max)) / 100; };
    const double aprs[] = {0, 0.01, 9.99, 15.69, 19.8, 21, 24.99, 59.99, 60, 12.3456, 99.9999, 150, 999.99, 0.0001};
    std::vector<TDebts> debts;
    for (int i = 0; i < count; ++i) {
        TDebts d;
        // Kinds 0 and 1 each come up one time in eight; for the first debt there is nothing to
        // copy, so they fall through to a fresh debt.
        const int kind = pick(8);
        if (kind == 0 && !debts.empty()) {
            d = debts[std::size_t(pick(int(debts.size())))]; // an equal debt
        } else if (kind == 1 && !debts.empty()) {
            d = debts[std::size_t(pick(int(debts.size())))]; // the same ratio at twice the size
            d.Balance = d.Balance * 2 + 0.01;
            d.Payment *= 2;
        } else {
            // Half the rates come from the list of edge values, the other half are uniform from 0
            // to 60.0000 in steps of 0.0001.
            d.APR = pick(2) ? aprs[pick(int(std::size(aprs)))] : double(pick(600001)) / 10000;
            // One debt in six has a zero balance; otherwise the cap in cents is 100'000'000'000 a
            // quarter of the time, else 100'000'000 or 1'000'000 equally often.
            d.Balance = pick(6) == 0 ? 0 : cents(pick(4) == 0 ? 100'000'000'000LL : pick(2) ? 100'000'000 : 1'000'000);
            // One in five pays exactly its balance, so a zero balance also gives a zero payment;
            // of the rest, one in six pays nothing.
            d.Payment = pick(5) == 0 ? d.Balance : pick(6) == 0 ? 0 : cents(pick(3) == 0 ? 10'000'000 : 500'000);
            d.DebtType = pick(3) ? QStringLiteral("Credit Card") : QStringLiteral("Loan");
        }
        // Priorities run from 1 to count/3, so 300 debts share 100 values and Custom order must
        // break many ties; copies get a new priority too.
        d.Priority = 1 + pick(std::max(1, count / 3));
        // Names are unique by index, so Names lists can tell equal copies apart.
        d.CreditorName = QStringLiteral("Debt %1").arg(i);
        // A default year_month_day is not ok(), which fill stores as NULL promotion columns;
        // copies lose their promotion unless a new one is drawn.
        d.PromoEnd = {};
        if (pick(4) == 0) {
            d.PromoAPR = double(pick(500)) / 100;
            // Day 28 exists in every month.
            d.PromoEnd = Ymd(2026 + pick(3), 1 + pick(12), 28);
            d.PromoDeferred = pick(2);
        }
        debts.push_back(d);
    }
    return debts;
}

QStringList Names(const std::vector<TDebts> &debts)
{
    QStringList names;
    for (const TDebts &d : debts)
        names << d.CreditorName;
    return names;
}

// Absent values on both sides match; present ones must have the same bytes or compare equal.
bool SameBits(std::optional<double> a, std::optional<double> b)
{
    // NUMERIC affinity stores a whole REAL as an integer: -0.0 comes back as 0.
    return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0 || *a == *b);
}

// Pairs a strategy name with the sort index ReadPaymentPlan takes for it.
struct OrderCase {
    const char *strategy;
    int sortIndex;
};

// Lets googletest print the parameter as just its strategy name in failure messages.
void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.strategy;
}

class StrategyOrderTest : public DebtOrderTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    // Empties Debts and inserts through one prepared statement, bound, executed and reset for each
    // debt, so rowids follow the order of the vector.
    void fill(const std::vector<TDebts> &debts)
    {
        db->execBatch(QStringLiteral("DELETE FROM Debts;"));
        Statement st(*db, QStringLiteral("INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment, "
                                         "PromoAPR, PromoEndDate, PromoDeferred) "
                                         "VALUES (:p, :t, :n, :a, :b, :m, :pa, :pe, :pd)"));
        for (const TDebts &d : debts) {
            st.bind(":p", d.Priority).bind(":t", d.DebtType).bind(":n", d.CreditorName).bind(":a", d.APR);
            st.bind(":b", d.Balance).bind(":m", d.Payment).bind(":pd", d.PromoDeferred ? 1 : 0);
            // The promotion rate is stored only together with a valid end date; without one both
            // columns are NULL, whatever PromoAPR holds.
            if (d.PromoEnd.ok())
                st.bind(":pa", d.PromoAPR).bind(":pe", ToIsoDate(d.PromoEnd));
            else
                st.bindNull(":pa").bindNull(":pe");
            st.exec();
            st.reset();
        }
    }
};

// The order SQL gives the table (rowids in the order of `debts`) is the order InOrder gives
// the same debts, to the last tie; and the generated columns are OrderKeys to the bit.
TEST_P(StrategyOrderTest, SqlAndInOrderAgree)
{
    const OrderCase &c = GetParam();
    const QString strategy = QString::fromUtf8(c.strategy);
    int ties = 0;
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::vector<TDebts> debts = GeneratedDebts(seed, 300);
        fill(debts);
        TPaymentPlan read;
        // This is SQL's order for the strategy; InOrder on the next line is the C++ order for the
        // same debts.
        TPaymentRec(*db).ReadPaymentPlan(read, c.sortIndex);
        const std::vector<TDebts> ordered = InOrder(debts, strategy);
        EXPECT_EQ(Names(read.arrDebts), Names(ordered));

        Statement keys(*db, QStringLiteral("SELECT OMI, Snowball, Avalanche FROM Debts ORDER BY rowid"));
        // Maps NULL to nullopt so a key OrderKeys leaves empty must also be NULL in the table.
        const auto column = [&keys](int i) { return keys.isNull(i) ? std::nullopt : std::optional(keys.getDouble(i)); };
        for (const TDebts &d : debts) {
            ASSERT_TRUE(keys.step());
            const TOrderKeys k = OrderKeys(d);
            EXPECT_TRUE(SameBits(column(0), k.OMI)) << d.CreditorName.toStdString();
            EXPECT_TRUE(SameBits(column(1), k.Snowball)) << d.CreditorName.toStdString();
            EXPECT_TRUE(SameBits(column(2), k.Avalanche)) << d.CreditorName.toStdString();
        }
        // Counts neighbours whose sort key is equal under this strategy; for Custom that key is
        // Priority.
        for (std::size_t i = 1; i < ordered.size(); ++i) {
            const TOrderKeys a = OrderKeys(ordered[i - 1]), b = OrderKeys(ordered[i]);
            ties += strategy == QLatin1String("Avalanche") ? a.Avalanche == b.Avalanche
                  : strategy == QLatin1String("Snowball")  ? a.Snowball == b.Snowball
                                                            : ordered[i - 1].Priority == ordered[i].Priority;
        }

        // Switching to the strategy renumbers the table in the same order.
        RenumberDebts(*db, SortClauseForStrategy(strategy));
        // After the renumber, plain Priority order must reproduce the strategy's order, ties
        // included.
        TPaymentRec(*db).ReadPaymentPlan(read, PrioritySortIndex);
        EXPECT_EQ(Names(read.arrDebts), Names(ordered));
    }
    // Summed over the three seeds.
    EXPECT_GT(ties, 30); // the orders were decided by the ties too
}

// Names each instance after its strategy: Avalanche, Snowball, Custom.
INSTANTIATE_TEST_SUITE_P(Strategies, StrategyOrderTest,
                         ::testing::Values(OrderCase{"Avalanche", AvalancheSortIndex},
                                           OrderCase{"Snowball", SnowballSortIndex},
                                           OrderCase{"Custom", PrioritySortIndex}),
                         [](const ::testing::TestParamInfo<OrderCase> &info) {
                             return std::string(info.param.strategy);
                         });

// SqlRound is SQLite's round() to the bit: halves, values a hair below a half, cents, the 16
// significant digits its printf writes, and beyond 2^52 where nothing is rounded.
TEST_F(DebtOrderTest, SqlRoundIsSQLitesRound)
{
    std::vector<std::pair<double, int>> cases = {
        {0.125, 2}, {0.135, 2}, {1.005, 2}, {2.675, 2}, {-2.675, 2}, {40.785, 2}, {0.0001220703125, 12},
        {0.00012207031249999999, 12}, {15776744.889510486, 12}, {4503599627370497.0, 2}, {1e300, 12},
        {-0.0001, 2}, {0.5, 0}, {-2.5, 0}, {123.456, 30}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes spread evenly in log scale from 1e-12 to 1e12, one in five negative; every
        // third value is rounded to 2 digits, the others to 12.
        const double x = std::pow(10.0, unit(rng) * 24 - 12) * (unit(rng) < 0.2 ? -1 : 1);
        cases.emplace_back(x, i % 3 == 0 ? 2 : 12);
        // Values k·2^-e with k up to 4096 are exact in binary, so many sit exactly on a half at
        // some digit.
        cases.emplace_back(std::ldexp(double(1 + rng() % 4096), -int(rng() % 48)), 12); // binary halves
    }
    // SQLite's own round() is the reference.
    Statement st(*db, QStringLiteral("SELECT round(:x, :d)"));
    for (const auto &[x, digits] : cases) {
        st.bind(":x", x).bind(":d", digits);
        ASSERT_TRUE(st.step());
        const double sql = st.getDouble(0), mine = SqlRound(x, digits);
        // Comparing bytes also tells -0.0 from 0, which == would not.
        EXPECT_TRUE(std::memcmp(&sql, &mine, sizeof sql) == 0) << x << " to " << digits;
        st.reset();
    }
}

} // namespace
