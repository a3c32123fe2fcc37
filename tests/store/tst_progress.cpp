// Following Sample 2: the schedule frozen at the first check-in, balances
// recorded ahead of it, behind it and with a debt paid off early, and each
// check-in undone exactly.
#include "TestDb.h"
#include "engine/CalendarDate.h"
#include "store/PlanProgress.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"
#include "store/WorkingPlan.h"

#include <memory>

namespace {

int monthsBetween(const QDate &from, const QDate &to)
{
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

QDate monthOf(const std::chrono::year_month_day &d)
{
    const QDate q = ToQDate(d);
    return QDate(q.year(), q.month(), 1);
}

class Following : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<TdmSQLite>(copy.path);
        session = std::make_unique<TPlanSession>(*dm);
        session->SetMinPmtAllowed(25);
        session->Open(2);
    }
    Database &db() { return dm->conSQLite(); }
    QStringList rows(const QString &sql) { return queryRows(db(), sql); }
    // Everything a check-in may change, and the day it was saved aside.
    QStringList state()
    {
        return rows(QStringLiteral("SELECT PlanID, PlanName, StartDate, Strategy, PledgeMoney, PlanType FROM hist_Plan"))
               + rows(QStringLiteral("SELECT * FROM hist_Debts ORDER BY PlanID, rowid"))
               + rows(QStringLiteral("SELECT * FROM hist_Baseline ORDER BY PlanID, rowid"))
               + rows(QStringLiteral("SELECT * FROM hist_CheckIns ORDER BY PlanID, rowid"))
               + rows(QStringLiteral("SELECT PlanID, PlanName, StartDate FROM Plan"))
               + rows(QStringLiteral("SELECT Priority, CreditorName, Balance FROM Debts ORDER BY rowid"));
    }
    // Each debt at what the schedule expects, changed by `delta` by name.
    std::vector<std::pair<int, double>> expected(const QDate &month, const std::map<QString, double> &delta = {},
                                                 const std::map<QString, double> &exact = {})
    {
        std::vector<std::pair<int, double>> out;
        for (const TExpectedDebt &d : session->ExpectedBalances(month)) {
            double v = d.Expected;
            if (const auto it = delta.find(d.CreditorName); it != delta.end())
                v = std::round((v + it->second) * 100) / 100;
            if (const auto it = exact.find(d.CreditorName); it != exact.end())
                v = it->second;
            out.push_back({d.RowId, v});
        }
        return out;
    }
    void record(const QDate &month, const QDate &today, const std::vector<std::pair<int, double>> &balances)
    {
        const EditResult r = session->RecordBalances(month, balances, today);
        ASSERT_TRUE(r.accepted) << qPrintable(r.message);
    }

    TemplateCopy copy;
    std::unique_ptr<TdmSQLite> dm;
    std::unique_ptr<TPlanSession> session;
};

} // namespace

TEST_F(Following, ThreeCheckInsAheadBehindAndPaidOffThenUndoneExactly)
{
    ASSERT_TRUE(session->CanFollow());
    EXPECT_FALSE(session->IsFollowed());
    const TPlanFigures planned = session->Figures();
    const std::vector<long long> schedule = session->Analysis().PlanBalanceCents;
    const QString saved = state().join(u'\n');
    int progressSignals = 0;
    QObject::connect(session.get(), &TPlanSession::progressChanged, [&] { ++progressSignals; });

    // July 2026: Kohl's 1,500.00 below the plan.
    const QStringList before1 = state();
    record(QDate(2026, 7, 1), QDate(2026, 6, 20), expected(QDate(2026, 7, 1), {{QStringLiteral("Kohl's"), -1500}}));
    EXPECT_GT(progressSignals, 0);
    // The baseline is the saved plan's schedule, debt by debt and month by
    // month, from June 2026: its months add up to the plan's balance line.
    const QString baselineRows = QStringLiteral("SELECT Month, DebtID, Balance FROM hist_Baseline WHERE PlanID = 2 ORDER BY rowid");
    const QStringList frozen = rows(baselineRows);
    const QStringList baseline = rows(QStringLiteral(
        "SELECT Month, CAST(ROUND(SUM(Balance) * 100) AS INTEGER), COUNT(*), COUNT(DISTINCT DebtID) FROM hist_Baseline "
        "WHERE PlanID = 2 GROUP BY Month ORDER BY Month"));
    ASSERT_EQ(baseline.size(), qsizetype(schedule.size()));
    ASSERT_EQ(qsizetype(schedule.size()), planned.MonthsKorvo() + 1);
    for (std::size_t k = 0; k < schedule.size(); ++k)
        EXPECT_EQ(baseline[qsizetype(k)], QStringLiteral("%1|%2|5|5")
                                              .arg(QDate(2026, 6, 1).addMonths(int(k)).toString(Qt::ISODate))
                                              .arg(schedule[k]))
            << k;
    EXPECT_EQ(baseline.last(), QStringLiteral("%1|0|5|5").arg(QDate(2026, 6, 1).addMonths(planned.MonthsKorvo()).toString(Qt::ISODate)));
    // The plan now starts in July on the recorded balances, and is saved so.
    EXPECT_EQ(rows(QStringLiteral("SELECT StartDate FROM hist_Plan WHERE PlanID = 2")), QStringList{"2026-07-05"});
    EXPECT_EQ(rows(QStringLiteral("SELECT StartDate FROM Plan")), QStringList{"2026-07-05"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Balance FROM hist_Debts WHERE PlanID = 2 ORDER BY Priority")),
              rows(QStringLiteral("SELECT Balance FROM Debts ORDER BY Priority")));
    TProgressSummary s = session->Progress();
    ASSERT_TRUE(s.Followed);
    ASSERT_EQ(s.Rows.size(), 1u);
    EXPECT_EQ(s.Rows[0].DifferenceCents, -150000);
    EXPECT_EQ(s.BaselineDebtFree, monthOf(planned.DebtFreeDateKorvo()));
    EXPECT_EQ(s.ForecastDebtFree, monthOf(session->Figures().DebtFreeDateKorvo()));
    EXPECT_EQ(s.MonthsAhead, monthsBetween(s.ForecastDebtFree, s.BaselineDebtFree));
    EXPECT_GT(s.MonthsAhead, 0);
    EXPECT_TRUE(s.Headline().contains(QLatin1String("ahead of your plan"))) << qPrintable(s.Headline());
    EXPECT_TRUE(s.OwedLine().endsWith(QLatin1String("(1,500.00 less)."))) << qPrintable(s.OwedLine());

    // August 2026: Discover 4,000.00 above the plan as it now stands: behind.
    const QStringList before2 = state();
    record(QDate(2026, 8, 1), QDate(2026, 7, 28), expected(QDate(2026, 8, 1), {{QStringLiteral("Discover"), 4000}}));
    s = session->Progress();
    ASSERT_EQ(s.Rows.size(), 2u);
    EXPECT_LT(s.MonthsAhead, 0);
    EXPECT_TRUE(s.Headline().contains(QLatin1String("behind your plan"))) << qPrintable(s.Headline());
    EXPECT_GT(s.Rows[1].DifferenceCents, 0);
    EXPECT_TRUE(s.PaidOffLine().isEmpty());

    // September 2026: Mom & Dad paid off early.
    const QStringList before3 = state();
    record(QDate(2026, 9, 1), QDate(2026, 8, 30), expected(QDate(2026, 9, 1), {}, {{QStringLiteral("Mom & Dad"), 0}}));
    s = session->Progress();
    ASSERT_EQ(s.Rows.size(), 3u);
    EXPECT_EQ(s.PaidOffLine(), QStringLiteral("Paid off since you started: Mom & Dad."));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM hist_CheckIns WHERE PlanID = 2")), QStringList{"15"});
    // The baseline never moves.
    EXPECT_EQ(rows(baselineRows), frozen);

    for (const QStringList &was : {before3, before2, before1}) {
        const EditResult r = session->UndoLatestCheckIn(QDate(2026, 9, 2));
        ASSERT_TRUE(r.accepted) << qPrintable(r.message);
        // Exactly as before, but for the day the saved plan was last updated.
        EXPECT_EQ(state(), was);
    }
    EXPECT_EQ(state().join(u'\n'), saved);
    EXPECT_FALSE(session->IsFollowed());
    EXPECT_FALSE(session->Progress().Followed);
    EXPECT_FALSE(session->UndoLatestCheckIn(QDate(2026, 9, 2)).accepted);
}

TEST_F(Following, StartOverForgetsTheBaselineAndKeepsThePlan)
{
    record(QDate(2026, 7, 1), QDate(2026, 6, 20), expected(QDate(2026, 7, 1)));
    const QStringList plan = rows(QStringLiteral("SELECT * FROM hist_Debts WHERE PlanID = 2"));
    session->StartOver();
    EXPECT_FALSE(session->IsFollowed());
    EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM hist_Baseline) + (SELECT COUNT(*) FROM hist_CheckIns)")),
              QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM hist_Debts WHERE PlanID = 2")), plan);
    // Following again freezes the plan as it now stands, from July.
    record(QDate(2026, 8, 1), QDate(2026, 7, 20), expected(QDate(2026, 8, 1)));
    EXPECT_EQ(rows(QStringLiteral("SELECT MIN(Month) FROM hist_Baseline WHERE PlanID = 2")), QStringList{"2026-07-01"});
}

TEST_F(Following, TheBaselineIsThePlanAsSavedNotItsUnsavedEdits)
{
    const std::vector<long long> schedule = session->Analysis().PlanBalanceCents;
    const WorkingPlan &wp = session->Plan();
    ASSERT_TRUE(session->SetPledgeMoney(wp.Plan()->rowId, 900).accepted);
    record(QDate(2026, 7, 1), QDate(2026, 6, 20), expected(QDate(2026, 7, 1)));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(DISTINCT Month) FROM hist_Baseline WHERE PlanID = 2")),
              QStringList{QString::number(schedule.size())});
    // The edit is saved with the check-in.
    EXPECT_EQ(rows(QStringLiteral("SELECT PledgeMoney FROM hist_Plan WHERE PlanID = 2")), QStringList{"900"});
}

struct Refusal {
    const char *name;
    QDate month;
    QDate today;
    std::function<void(std::vector<std::pair<int, double>> &)> change;
    const char *message;
};

void PrintTo(const Refusal &r, std::ostream *os)
{
    *os << r.name;
}

class Refusals : public Following, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, StoreNothingAndSayWhy)
{
    const Refusal &c = GetParam();
    record(QDate(2026, 7, 1), QDate(2026, 6, 20), expected(QDate(2026, 7, 1)));
    auto balances = expected(c.month);
    if (c.change)
        c.change(balances);
    const QStringList before = state();
    const EditResult r = session->RecordBalances(c.month, balances, c.today);
    EXPECT_FALSE(r.accepted);
    EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << qPrintable(r.message);
    EXPECT_EQ(state(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        Refusal{"SameMonthAgain", QDate(2026, 7, 1), QDate(2026, 7, 2), {}, "July 2026 are already recorded"},
        Refusal{"EarlierMonth", QDate(2026, 6, 1), QDate(2026, 7, 2), {}, "already recorded"},
        Refusal{"BeyondNextMonth", QDate(2026, 9, 1), QDate(2026, 7, 2), {}, "up to the payments of next month, August 2026"},
        Refusal{"NoMonth", QDate(), QDate(2026, 7, 2), {}, "Choose the month"},
        Refusal{"Negative", QDate(2026, 8, 1), QDate(2026, 7, 2), [](auto &b) { b[1].second = -1; }, "must be from 0 to 1,000,000,000.00"},
        Refusal{"ThreeDecimals", QDate(2026, 8, 1), QDate(2026, 7, 2), [](auto &b) { b[0].second = 10.005; }, "at most two decimals"},
        Refusal{"Missing", QDate(2026, 8, 1), QDate(2026, 7, 2), [](auto &b) { b.pop_back(); }, "every debt"},
        Refusal{"Twice", QDate(2026, 8, 1), QDate(2026, 7, 2), [](auto &b) { b.back() = b.front(); }, "two balances"},
        Refusal{"NotANumber", QDate(2026, 8, 1), QDate(2026, 7, 2), [](auto &b) { b[0].second = std::nan(""); }, "must be from 0"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Following, ANewPlanMustBeSavedFirst)
{
    session->New(QDate(2026, 6, 20));
    ASSERT_TRUE(session->SaveDebt(0, {WorkingPlan::CreditCard, QStringLiteral("Card"), 12, 1000, 50}).accepted);
    EXPECT_FALSE(session->CanFollow());
    const EditResult r = session->RecordBalances(QDate(2026, 7, 1), expected(QDate(2026, 7, 1)), QDate(2026, 6, 20));
    EXPECT_FALSE(r.accepted);
    EXPECT_TRUE(r.message.startsWith(QLatin1String("Save the plan"))) << qPrintable(r.message);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM hist_CheckIns")), QStringList{"0"});
}

TEST_F(Following, SaveAsCopiesWhatIsFollowedAndDeleteDropsIt)
{
    record(QDate(2026, 7, 1), QDate(2026, 6, 20), expected(QDate(2026, 7, 1)));
    const auto followed = [&](int id) {
        return rows(QStringLiteral("SELECT (SELECT group_concat(Month || Balance) FROM hist_Baseline WHERE PlanID = %1) "
                                   "|| '/' || (SELECT group_concat(Month || CreditorName || Balance || '#' || DebtID) "
                                   "FROM hist_CheckIns WHERE PlanID = %1)").arg(id));
    };
    // Each recorded balance names its debt by id.
    EXPECT_EQ(rows(QStringLiteral("SELECT CreditorName FROM hist_CheckIns c WHERE PlanID = 2 AND DebtID IS NOT "
                                  "(SELECT DebtID FROM hist_Debts d WHERE d.PlanID = 2 AND d.CreditorName = c.CreditorName) "
                                  "OR DebtID IS NULL")),
              QStringList());
    const QStringList original = followed(2);
    const int copyId = session->SaveAs(QStringLiteral("Sample 2 followed"), QDate(2026, 6, 21));
    EXPECT_EQ(followed(copyId), original);
    // Replacing Sample 1 with it: Sample 1 follows what the copy follows.
    session->SaveAs(QStringLiteral("Sample 1"), QDate(2026, 6, 21), 1);
    EXPECT_EQ(followed(1), original);
    // A plan never followed, saved over a followed one, leaves nothing behind.
    session->Open(3);
    session->SaveAs(QStringLiteral("Sample 1"), QDate(2026, 6, 21), 1);
    EXPECT_EQ(followed(1), QStringList{QString()});
    session->DeleteSaved(copyId);
    EXPECT_EQ(followed(copyId), QStringList{QString()});
    EXPECT_EQ(followed(2), original);
}

// After the first check-in Visa is renamed, Discover removed and a dentist's
// bill added: the next check-in compares only the debts the plan started
// with, names the others, and undoing both check-ins brings back the plan as
// it was before, every debt and field.
TEST_F(Following, DebtsChangedAfterTheStartAreComparedLikeForLikeAndUndoneExactly)
{
    const QStringList original = state();
    record(QDate(2026, 7, 1), QDate(2026, 6, 20), expected(QDate(2026, 7, 1)));
    int visa = 0, discover = 0;
    DebtEntry visaEntry;
    for (const DebtRow &d : session->Plan().Debts(QStringLiteral("Priority"))) {
        if (d.entry.creditor == QLatin1String("Visa")) {
            visa = d.rowId;
            visaEntry = d.entry;
        }
        if (d.entry.creditor == QLatin1String("Discover"))
            discover = d.rowId;
    }
    ASSERT_TRUE(visa && discover);
    visaEntry.creditor = QStringLiteral("Visa Gold");
    visaEntry.apr = 9.99;
    ASSERT_TRUE(session->SaveDebt(visa, visaEntry).accepted);
    ASSERT_TRUE(session->DeleteDebt(discover).accepted);
    ASSERT_TRUE(session->SaveDebt(0, {WorkingPlan::Loan, QStringLiteral("Dentist"), 0, 400, 50}).accepted);
    ASSERT_TRUE(session->Save(QDate(2026, 7, 10)).accepted);

    std::vector<std::pair<int, double>> august = expected(QDate(2026, 8, 1));
    record(QDate(2026, 8, 1), QDate(2026, 7, 28), august);
    const TProgressSummary s = session->Progress();
    ASSERT_EQ(s.Rows.size(), 2u);
    long long started = 0, added = 0;
    for (const TCheckInDebt &d : s.Rows[1].Debts)
        (d.CreditorName == QLatin1String("Dentist") ? added : started) += llround(d.Balance * 100);
    EXPECT_EQ(s.Rows[1].OwedCents, started);
    EXPECT_EQ(s.Rows[1].OwedNotInPlanCents, added);
    EXPECT_GT(added, 0);
    EXPECT_TRUE(s.NotInPlanLine().startsWith(QLatin1String("Not in the plan you started with: Dentist "))) << qPrintable(s.NotInPlanLine());
    EXPECT_EQ(s.RemovedLine(), QStringLiteral("Removed from the plan you started with: Discover (last recorded before the "
                                              "payments of July 2026)."));
    EXPECT_TRUE(s.Headline().contains(QLatin1String("debts added since"))) << qPrintable(s.Headline());
    // The July row still counts Discover: it was in the plan then, and the
    // frozen line without it is compared without it.
    EXPECT_EQ(s.Rows[0].DifferenceCents, s.Rows[0].OwedCents - s.Rows[0].ExpectedCents);

    ASSERT_TRUE(session->UndoLatestCheckIn(QDate(2026, 8, 2)).accepted);
    // Back to the plan as saved before August: the edits stay, August goes.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(DISTINCT Month) FROM hist_CheckIns WHERE PlanID = 2")), QStringList{"1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT CreditorName FROM hist_Debts WHERE PlanID = 2 AND CreditorName IN ('Visa Gold', "
                                  "'Dentist', 'Discover') ORDER BY CreditorName")),
              (QStringList{"Dentist", "Visa Gold"}));
    // The question before undoing July says what else it changes.
    QStringList changes = session->UndoChanges();
    changes.sort();
    EXPECT_EQ(changes, (QStringList{"Dentist is removed: it was added after these balances.", "Discover comes back.",
                                    "Visa Gold is named Visa again."}));
    ASSERT_TRUE(session->UndoLatestCheckIn(QDate(2026, 8, 2)).accepted);
    // Before July: Discover back, Visa as it was, the dentist gone, the date too.
    EXPECT_EQ(state(), original);
}

// A store card's deferred interest held back before a check-in goes on with
// the plan: after three check-ins on schedule the page still names the whole
// amount charged in the month after the promotion, as the schedule does.
TEST_F(Following, DeferredInterestHeldSurvivesEveryCheckIn)
{
    session->New(QDate(2026, 12, 10));
    DebtEntry store{WorkingPlan::CreditCard, QStringLiteral("Store Card"), 26.99, 3000, 120};
    store.promoEnd = QDate(2027, 6, 1);
    store.promoApr = 0;
    store.promoDeferred = true;
    ASSERT_TRUE(session->SaveDebt(0, store).accepted);
    ASSERT_TRUE(session->SaveDebt(0, {WorkingPlan::Loan, QStringLiteral("Car"), 6, 5000, 250}).accepted);
    ASSERT_TRUE(session->SaveAs(QStringLiteral("Deferred card"), QDate(2026, 12, 10)) > 0);
    // The plan's sentence; the minimum payments' one starts again from the
    // recorded balances at every check-in.
    const auto planNote = [&] {
        for (const QString &n : session->Figures().DeferredInterestNotes())
            if (!n.contains(QLatin1String("minimum payments")))
                return n;
        return QString();
    };
    const QString note = planNote();
    ASSERT_TRUE(note.contains(QLatin1String("July 2027"))) << qPrintable(note);
    double heldBefore = 0;
    for (const QDate &month : {QDate(2027, 1, 1), QDate(2027, 2, 1), QDate(2027, 3, 1)}) {
        SCOPED_TRACE(qPrintable(month.toString(Qt::ISODate)));
        for (const TExpectedDebt &e : session->ExpectedBalances(month))
            if (e.CreditorName == QLatin1String("Store Card")) {
                EXPECT_TRUE(e.Deferred);
                EXPECT_GT(e.Held, heldBefore); // a month more of held interest
                heldBefore = e.Held;
            }
        record(month, month.addDays(-3), expected(month));
        EXPECT_EQ(planNote(), note);
    }
    // Corrected from the statement: the held amount is what was typed.
    const std::vector<TExpectedDebt> april = session->ExpectedBalances(QDate(2027, 4, 1));
    int storeRow = 0;
    for (const TExpectedDebt &e : april)
        if (e.CreditorName == QLatin1String("Store Card"))
            storeRow = e.RowId;
    ASSERT_TRUE(session->RecordBalances(QDate(2027, 4, 1), expected(QDate(2027, 4, 1)), QDate(2027, 3, 29),
                                        {{storeRow, 250.5}})
                    .accepted);
    EXPECT_EQ(rows(QStringLiteral("SELECT DeferredHeld FROM Debts WHERE CreditorName = 'Store Card'")), QStringList{"250.5"});
}
