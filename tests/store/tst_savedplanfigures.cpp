// A saved plan computed as values straight from the history gives what
// opening it in the program gives: the same order of debts (the strategy's,
// ties in the saved order), figures, comparison, Date Finder, schedules and
// progress.
#include "TestDb.h"
#include "engine/CalendarDate.h"
#include "store/SavedPlanFigures.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"

#include <QJsonDocument>

namespace {

// One saved plan to check. `name` is the test-name suffix and what PrintTo shows.
struct PlanCase {
    const char *name;
    int planId;
};

void PrintTo(const PlanCase &c, std::ostream *os)
{
    *os << c.name;
}

// Plans whose saved order is not their strategy's, whose sort keys tie, and
// whose promotions run; Sample 2 is followed, debt by debt.
const char *const kPlans =
    "INSERT INTO hist_Plan (PlanID, PlanName, StartDate, Strategy, PledgeMoney, PlanType) VALUES "
    "(10, 'Ties Snow', '2026-03-10', 'Snowball', 150, 'Immediate'), "
    "(11, 'Ties Aval', '2026-03-10', 'Avalanche', 75, 'Deferred'), "
    "(12, 'Custom ties', '2027-01-31', 'Custom', 20, 'Immediate'), "
    "(15, 'Promo', '2026-02-15', 'Avalanche', 60, 'Immediate');"
    "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment, DebtID) VALUES "
    "(10, 1, 'Credit Card', 'A', 18, 1000, 40, 1), (10, 2, 'Credit Card', 'B', 18, 1000, 40, 2), "
    "(10, 3, 'Loan', 'C', 5, 500, 20, 3), (10, 4, 'Credit Card', 'D', 24.99, 1000, 40, 4), "
    "(10, 5, 'Credit Card', 'E', 0, 250.5, 25, 5), "
    "(11, 3, 'Credit Card', 'X', 19.99, 800, 30, 1), (11, 1, 'Credit Card', 'Y', 19.99, 800, 30, 2), "
    "(11, 2, 'Loan', 'Z', 19.99, 800, 30, 3), (11, 2, 'Loan', 'W', 7.5, 12000, 250, 4), "
    "(12, 2, 'Credit Card', 'P', 15, 900, 35, 7), (12, 1, 'Credit Card', 'Q', 22, 300, 25, 3), "
    "(12, 2, 'Loan', 'R', 4, 9000, 180, 1), (12, 1.5, 'Credit Card', 'S', 9, 100, 25, 2);"
    "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, "
    "PromoDeferred, DebtID, DeferredHeld) VALUES "
    "(15, 1, 'Credit Card', 'Promo card', 24.99, 3000, 100, 0, '2026-11-15', 1, 1, 12.5), "
    "(15, 2, 'Credit Card', 'Promo2', 19.99, 1500, 60, 2.99, '2027-02-01', 0, 2, 0), "
    "(15, 3, 'Loan', 'Car', 6.5, 8000, 250, NULL, NULL, 0, 3, 0);"
    "INSERT INTO hist_OneOffPayments (PlanId, OneOffDate, OneOffPayment) VALUES "
    "(10, '2026-05-01', 300), (10, '2026-05-01', 200), (15, '2026-04-01', 1000);"
    "INSERT INTO hist_Baseline (PlanID, Month, Balance, DebtID) VALUES "
    "(2, '2026-06-01', 3415, 1), (2, '2026-06-01', 1705, 2), (2, '2026-06-01', 3781, 3), (2, '2026-06-01', 2341, 4), "
    "(2, '2026-06-01', 500, 5), (2, '2026-07-01', 3300, 1), (2, '2026-07-01', 1650, 2), (2, '2026-07-01', 0, 3), "
    "(2, '2026-07-01', 2300, 4), (2, '2026-07-01', 450, 5);"
    "INSERT INTO hist_CheckIns (PlanID, Month, CreditorName, Balance, PriorBalance, PriorStartDate, DebtID) VALUES "
    "(2, '2026-07-01', 'Kohl''s', 3350, 3415, '2026-06-05', 1), (2, '2026-07-01', 'Discover', 3700, 3781, '2026-06-05', 3);";

// Flattens every figure, the dates in ISO form and the deferred-interest notes into one '|'-joined
// string. One comparison then covers them all, and a mismatch prints readably.
QString figuresText(const TPlanFigures &f)
{
    return QStringList{QString::number(f.DebtCount()), QString::number(f.TotalDebt()),
                       QString::number(f.InterestMinPmt()), QString::number(f.InterestKorvo()),
                       QString::number(f.MonthsMinPmt()), QString::number(f.MonthsKorvo()),
                       ToIsoDate(f.DebtFreeDateMinPmt()), ToIsoDate(f.DebtFreeDateKorvo()), f.YearsMonths(),
                       f.DeferredInterestNotes().join(u';')}
        .join(u'|');
}

// Flattens a progress summary: the followed flag, both debt-free months, the months ahead, the
// paid-off names, then one "month:owed:expected:not-in-plan" entry per check-in row.
QString progressText(const TProgressSummary &s)
{
    QStringList out{QString::number(s.Followed), s.BaselineDebtFree.toString(Qt::ISODate),
                    s.ForecastDebtFree.toString(Qt::ISODate), QString::number(s.MonthsAhead), s.PaidOff.join(u',')};
    for (const TProgressRow &r : s.Rows)
        out << QStringLiteral("%1:%2:%3:%4").arg(r.Month.toString(Qt::ISODate)).arg(r.OwedCents).arg(r.ExpectedCents)
                   .arg(r.OwedNotInPlanCents);
    return out.join(u'|');
}

// The six texts computed both ways. The defaulted == compares every field.
struct Computed {
    QString figures, comparison, dateFinder, minimum, accelerated, progress;
    bool operator==(const Computed &) const = default;
};

// Schedules are cut to their first 400 characters so a failure message stays short; the full
// strings are still what `operator==` compares.
void PrintTo(const Computed &c, std::ostream *os)
{
    const QStringList parts{c.figures, c.comparison, c.dateFinder, c.minimum.left(400), c.accelerated.left(400),
                            c.progress};
    *os << parts.join(u'\n').toStdString();
}

QString dateFinderText(const TDateFinderResult &r)
{
    return QStringLiteral("%1|%2|%3").arg(r.Reached).arg(r.PledgeMoney).arg(r.Months);
}

class SavedPlanFiguresTest : public ::testing::TestWithParam<PlanCase> {};

// First writes kPlans into a fresh copy, inside its own scope so that connection is closed first.
// Then it computes everything from the history tables with `SavedPlanFigures`. Last, it opens the
// same plan through `TPlanSession` and requires identical text.
TEST_P(SavedPlanFiguresTest, AreWhatOpeningThePlanGives)
{
    TemplateCopy copy;
    {
        TdmSQLite dm(copy.path);
        dm.conSQLite().execBatch(QString::fromLatin1(kPlans));
    }
    const int id = GetParam().planId;
    // Calls either schedule function with the same tab, LF and exact-amount arguments, so both
    // sides format alike.
    const auto exact = [](auto text) { return text(ScheduleExport::Format::Tabs, ScheduleExport::LineEnd::Lf,
                                                   ScheduleExport::Amounts::Exact); };
    Computed values;
    {
        // Reads the copy through the ReadInPlace mode; the assertion checks that the mode actually
        // took effect.
        TdmSQLite dm(copy.path, TdmSQLite::ReadInPlace{});
        ASSERT_TRUE(dm.InPlace());
        // The 25 here must match the `SetMinPmtAllowed(25)` given to the session below, or the two
        // sides compute different schedules.
        SavedPlanFigures plan(dm.conSQLite(), id, 25);
        values = {figuresText(plan.Result().Figures),
                  ScheduleExport::ComparisonText(plan.Analysis(), ScheduleExport::Format::Tabs, ScheduleExport::LineEnd::Lf),
                  dateFinderText(plan.DateFinder(24)),
                  exact([&](auto... a) { return plan.ScheduleText(ScheduleExport::Kind::Minimum, a...); }),
                  exact([&](auto... a) { return plan.ScheduleText(ScheduleExport::Kind::Accelerated, a...); }),
                  progressText(plan.Progress())};
        EXPECT_TRUE(plan.IdsAsStored());
    }
    // A new connection on the same file, opened the normal way, as the program opens a plan.
    TdmSQLite dm(copy.path);
    TPlanSession session(dm);
    session.SetMinPmtAllowed(25);
    ASSERT_TRUE(session.Open(id));
    session.WriteResultTables();
    const Computed opened{
        figuresText(session.Figures()),
        ScheduleExport::ComparisonText(session.Analysis(), ScheduleExport::Format::Tabs, ScheduleExport::LineEnd::Lf),
        dateFinderText(session.DateFinder(24)),
        exact([&](auto... a) { return ScheduleExport::ScheduleText(session.Result().Schedules, ScheduleExport::Kind::Minimum, a...); }),
        exact([&](auto... a) { return ScheduleExport::ScheduleText(session.Result().Schedules, ScheduleExport::Kind::Accelerated, a...); }),
        progressText(session.Progress())};
    EXPECT_EQ(values, opened);
}

// Plans 1 to 3 come from the template. Plans 10, 11, 12 and 15 come from kPlans, covering saved
// orders that differ from the strategy, tied sort keys, a fractional priority, one-offs and
// promotions.
INSTANTIATE_TEST_SUITE_P(Plans, SavedPlanFiguresTest,
                         ::testing::Values(PlanCase{"Sample1", 1}, PlanCase{"Sample2Followed", 2},
                                           PlanCase{"Sample3Custom", 3}, PlanCase{"SnowballTies", 10},
                                           PlanCase{"AvalancheTiesOutOfOrder", 11},
                                           PlanCase{"CustomSharedPriorities", 12}, PlanCase{"Promotions", 15}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
