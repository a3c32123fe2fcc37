// The open plan as one document: after every life-cycle step the session,
// the working tables and the saved plans agree on which plan is open, and the
// modified flag follows what is stored. Every edit says what it changed, and
// the figures are computed once per change, when a view asks.
#include "TestDb.h"
#include "db/Db.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"
#include "store/WorkingPlan.h"

#include <QSignalSpy>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// Passed wherever the session takes today's date, so every run sees the same day.
const QDate kToday(2026, 6, 20);

// One life-cycle action, with the IsModified and CanFollow values the session must report right
// after it.
struct Step {
    const char *name;
    std::function<void(TPlanSession &)> run;
    bool modified;
    bool canFollow;
};

class SessionLifeCycle : public ::testing::Test {
protected:
    // Sets the minimum payment allowed to 25 before any test runs, which is why the
    // SameMinimumPaymentAllowed case, which sets 25 again, announces nothing. The connection
    // appends each modificationChanged value to flags, so a test can check the order in which the
    // modified state was announced.
    void SetUp() override
    {
        dm = std::make_unique<TdmSQLite>(copy.path);
        session = std::make_unique<TPlanSession>(*dm);
        session->SetMinPmtAllowed(25);
        QObject::connect(session.get(), &TPlanSession::modificationChanged, [this](bool m) { flags.push_back(m); });
    }
    // The connection behind the data module, so these queries see the working tables and saved
    // plans that the session writes.
    Database &db() { return dm->conSQLite(); }
    // Plan id held in the working Plan table; the tests compare it with the session's own PlanId.
    int rowPlanId() { return db().scalar(QStringLiteral("SELECT PlanId FROM Plan")).toInt(); }
    // Row id of the open plan's record, which RenamePlan and the other plan setters take as their
    // first argument.
    int rowId() { return session->Plan().Plan()->rowId; }

    // Declared before dm, so the copied file is created before the data module opens it and
    // destroyed after it. Likewise session is declared after dm, so it is destroyed before the
    // data module it was built on.
    TemplateCopy copy;
    std::unique_ptr<TdmSQLite> dm;
    std::unique_ptr<TPlanSession> session;
    std::vector<bool> flags;
};

// A debt the session accepts. kNoBalance below differs from it only in the value that is 1000 here
// and 0 there.
const DebtEntry kCard{WorkingPlan::CreditCard, QStringLiteral("Card"), 12, 1000, 50};

TEST_F(SessionLifeCycle, EveryStepLeavesSessionTablesAndSavedPlansAgreeing)
{
    // The steps run in order on one session, and each starts from the state the one before it
    // left. New gives an unsaved plan with PlanId 0 that cannot be followed. The first save gives
    // it an id. The final New returns PlanId to 0.
    const Step steps[] = {
        {"new", [](TPlanSession &s) { s.New(kToday); }, false, false},
        {"a debt added", [](TPlanSession &s) { ASSERT_TRUE(s.SaveDebt(0, kCard).accepted); }, true, false},
        // A plan saved for the first time can be followed at once.
        {"first save", [](TPlanSession &s) { ASSERT_TRUE(s.Save(kToday).accepted); }, false, true},
        {"renamed", [](TPlanSession &s) { s.RenamePlan(s.Plan().Plan()->rowId, QStringLiteral("Mine")); }, true, true},
        {"saved again", [](TPlanSession &s) { ASSERT_TRUE(s.Save(kToday).accepted); }, false, true},
        {"save as", [](TPlanSession &s) { s.SaveAs(QStringLiteral("Mine 2"), kToday); }, false, true},
        {"open", [](TPlanSession &s) { ASSERT_TRUE(s.Open(2)); }, false, true},
        {"pledge", [](TPlanSession &s) { s.SetPledgeMoney(s.Plan().Plan()->rowId, 150); }, true, true},
        {"new again", [](TPlanSession &s) { s.New(kToday); }, false, false},
    };
    // Keeps the PlanId after each step; the last step is New, so it must end as 0.
    int lastId = -1;
    for (const Step &step : steps) {
        // Failures inside the loop are labelled with the step's name.
        SCOPED_TRACE(step.name);
        step.run(*session);
        EXPECT_EQ(session->IsModified(), step.modified);
        EXPECT_EQ(session->CanFollow(), step.canFollow);
        // Holds for unsaved plans too: both sides must then read 0.
        EXPECT_EQ(session->PlanId(), rowPlanId());
        // Only a plan with an id has a hist_Plan row to compare against.
        if (session->PlanId() != 0) {
            EXPECT_TRUE(session->Plan().IsSaved(session->PlanId()));
            // While the plan is modified, its new name may not be stored yet, so the name is
            // compared only for an unmodified plan.
            if (!session->IsModified()) {
                EXPECT_EQ(session->PlanName(), db().scalar(QStringLiteral("SELECT PlanName FROM hist_Plan WHERE PlanID = :p"),
                                                           {{QStringLiteral(":p"), session->PlanId()}})
                                                   .toString());
            }
        }
        // No flag is recorded until the state first changes. After that, the last announced value
        // must match the state the step expects, so a step that keeps the state sends nothing new
        // or the same value.
        EXPECT_TRUE(flags.empty() || flags.back() == step.modified);
        lastId = session->PlanId();
    }
    EXPECT_EQ(lastId, 0);
}

// The new name differs from the saved "Sample 2" only in case. Save still refuses it, and the
// message quotes the saved plan's spelling. Nothing is written: the count is unchanged, and the
// plan stays unsaved and modified.
TEST_F(SessionLifeCycle, SaveRefusesANameAnotherSavedPlanHasAndStoresNothing)
{
    session->New(kToday);
    session->RenamePlan(rowId(), QStringLiteral("sample 2"));
    const int plans = db().scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan")).toInt();
    const EditResult r = session->Save(kToday);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.field, EditResult::Field::PlanName);
    EXPECT_TRUE(r.message.contains(QStringLiteral("\"Sample 2\""))) << qPrintable(r.message);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan")).toInt(), plans);
    EXPECT_EQ(session->PlanId(), 0);
    EXPECT_TRUE(session->IsModified());
}

// A failed Open returns false and leaves plan 2 open, with its working Debts rows unchanged.
TEST_F(SessionLifeCycle, OpeningAnUnknownPlanChangesNothing)
{
    ASSERT_TRUE(session->Open(2));
    const QStringList before = queryRows(db(), QStringLiteral("SELECT * FROM Debts ORDER BY RowID"));
    EXPECT_FALSE(session->Open(999));
    EXPECT_EQ(session->PlanId(), 2);
    EXPECT_EQ(queryRows(db(), QStringLiteral("SELECT * FROM Debts ORDER BY RowID")), before);
}

// Deleting the open plan throws DbError and keeps it saved, while another saved plan can be
// deleted. OtherSavedPlans never lists the open plan.
TEST_F(SessionLifeCycle, TheOpenPlanCannotBeDeletedOthersCan)
{
    ASSERT_TRUE(session->Open(2));
    EXPECT_THROW(session->DeleteSaved(2), DbError);
    EXPECT_TRUE(session->Plan().IsSaved(2));
    session->DeleteSaved(1);
    EXPECT_FALSE(session->Plan().IsSaved(1));
    for (const SavedPlanRow &p : session->OtherSavedPlans())
        EXPECT_NE(p.planId.toInt(), 2);
}

// A plan whose saved copy is gone (deleted by another window of an older
// release, say) is saved as a new plan rather than into nothing.
TEST_F(SessionLifeCycle, SavingAPlanWhoseCopyIsGoneMakesANewOne)
{
    ASSERT_TRUE(session->Open(2));
    // The plan's debt and one-off rows are deleted before its hist_Plan row, so no child rows
    // point at the deleted plan.
    db().execBatch(QStringLiteral("DELETE FROM hist_Debts WHERE PlanID = 2; DELETE FROM hist_OneOffPayments WHERE PlanID = 2;"
                                  "DELETE FROM hist_Plan WHERE PlanID = 2;"));
    ASSERT_TRUE(session->Save(kToday).accepted);
    EXPECT_NE(session->PlanId(), 2);
    EXPECT_TRUE(session->Plan().IsSaved(session->PlanId()));
    EXPECT_EQ(rowPlanId(), session->PlanId());
}


// ---------------------------------------------------------------- what each edit announces

// Sample 2 open, its figures computed; an edit, and what the session says of it.
struct Announced {
    const char *name;
    std::function<void(TPlanSession &)> edit;
    unsigned plan; // the Changes of planChanged; 0: not sent
    int figures;   // figuresChanged (and with it one computation when asked)
    // Expected number of progressChanged signals.
    int progress;
    // Expected number of documentChanged signals.
    int document;
    // Expected modificationChanged values, in the order they are sent.
    std::vector<bool> modification;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const Announced &a, std::ostream *os) { *os << a.name; }

// Inherits SessionLifeCycle so each case gets a fresh copy, session and flags from its SetUp.
class SessionAnnounces : public SessionLifeCycle, public ::testing::WithParamInterface<Announced> {};

// Row id of the first debt by Priority. front() requires the open plan to have at least one debt.
int firstDebt(TPlanSession &s)
{
    return s.Plan().Debts(QStringLiteral("Priority")).front().rowId;
}

using C = TPlanSession;

TEST_P(SessionAnnounces, EachEditSendsItsSignalsAndTheFiguresAreComputedOncePerChange)
{
    // Opening plan 2 and asking for the figures once gives a computed baseline. Flags are cleared
    // and the spies attached afterwards, so only what the edit itself sends is counted.
    const Announced &a = GetParam();
    ASSERT_TRUE(session->Open(2));
    session->Figures();
    flags.clear();
    QSignalSpy plan(session.get(), &TPlanSession::planChanged);
    QSignalSpy figures(session.get(), &TPlanSession::figuresChanged);
    QSignalSpy progress(session.get(), &TPlanSession::progressChanged);
    QSignalSpy document(session.get(), &TPlanSession::documentChanged);
    const int computed = session->Computations();

    a.edit(*session);

    // A zero means planChanged must not be sent at all. Otherwise it must be sent exactly once,
    // carrying exactly the expected Changes bits.
    if (a.plan == 0) {
        EXPECT_EQ(plan.count(), 0);
    } else {
        ASSERT_EQ(plan.count(), 1);
        EXPECT_EQ(unsigned(plan.at(0).at(0).value<TPlanSession::Changes>()), a.plan);
    }
    EXPECT_EQ(figures.count(), a.figures);
    EXPECT_EQ(progress.count(), a.progress);
    EXPECT_EQ(document.count(), a.document);
    EXPECT_EQ(flags, a.modification);
    // Nothing is computed until a view asks, and then once however often it asks.
    EXPECT_EQ(session->Computations(), computed);
    // Asking twice adds a.figures computations, which is 0 or 1, so a second ask reuses the
    // result. For example, a pledge edit counts computed + 1, and a refused edit counts computed +
    // 0.
    session->Figures();
    session->Figures();
    EXPECT_EQ(session->Computations(), computed + a.figures);
}

const DebtEntry kNoBalance{WorkingPlan::CreditCard, QStringLiteral("Card"), 12, 0, 50};
// Flags sent when a debt is added, deleted or marked paid off.
const unsigned kDebts = C::Debts | C::Order;

// Notable cases. SameName is trimmed to the current name: planChanged is still sent, but the plan
// is not marked modified. A 51-character name and a pledge of 250.5 are refused, so nothing is
// sent, while a pledge of 250 is accepted. Changing the minimum payment allowed recomputes the
// figures and sends progressChanged but does not modify the plan. New and Opened replace the whole
// plan and send documentChanged with no modification change, because plan 2 was unmodified.
// EditedThenSaved announces true and then false.
INSTANTIATE_TEST_SUITE_P(
    Edits, SessionAnnounces,
    ::testing::Values(
        Announced{"Renamed", [](C &s) { s.RenamePlan(s.Plan().Plan()->rowId, QStringLiteral("Other")); }, C::PlanFields, 0, 0, 0, {true}},
        Announced{"SameName", [](C &s) { s.RenamePlan(s.Plan().Plan()->rowId, QStringLiteral(" Sample 2 ")); }, C::PlanFields, 0, 0, 0, {}},
        Announced{"NameRefused", [](C &s) { s.RenamePlan(s.Plan().Plan()->rowId, QString(51, u'x')); }, 0, 0, 0, 0, {}},
        Announced{"StartMonth", [](C &s) { s.SetStartMonth(s.Plan().Plan()->rowId, QDate(2027, 1, 5)); }, C::PlanFields, 1, 1, 0, {true}},
        Announced{"Strategy", [](C &s) { s.SetStrategy(s.Plan().Plan()->rowId, QStringLiteral("Avalanche")); }, C::Strategy | C::Order, 1, 1, 0, {true}},
        Announced{"Pledge", [](C &s) { s.SetPledgeMoney(s.Plan().Plan()->rowId, 250); }, C::PlanFields, 1, 1, 0, {true}},
        Announced{"SamePledge", [](C &s) { s.SetPledgeMoney(s.Plan().Plan()->rowId, s.Plan().Plan()->pledgeMoney.toDouble()); },
                  C::PlanFields, 0, 0, 0, {}},
        Announced{"PledgeRefused", [](C &s) { s.SetPledgeMoney(s.Plan().Plan()->rowId, 250.5); }, 0, 0, 0, 0, {}},
        Announced{"PlanType", [](C &s) { s.SetPlanType(s.Plan().Plan()->rowId, QStringLiteral("Deferred")); }, C::PlanFields, 1, 1, 0, {true}},
        Announced{"DebtAdded", [](C &s) { s.SaveDebt(0, kCard); }, kDebts, 1, 1, 0, {true}},
        Announced{"DebtRefused", [](C &s) { s.SaveDebt(0, kNoBalance); }, 0, 0, 0, 0, {}},
        Announced{"DebtDeleted", [](C &s) { s.DeleteDebt(firstDebt(s)); }, kDebts, 1, 1, 0, {true}},
        Announced{"DebtPaidOff", [](C &s) { s.MarkPaidOff(firstDebt(s)); }, kDebts, 1, 1, 0, {true}},
        Announced{"DebtMovedMakesTheOrderCustom", [](C &s) { s.MoveDebt(firstDebt(s), 1, +1); }, C::Order | C::Strategy, 1, 1, 0, {true}},
        Announced{"OneOffAdded", [](C &s) { s.SaveOneOff(0, QDate(2026, 9, 1), 300); }, C::OneOffs, 1, 1, 0, {true}},
        Announced{"OneOffRefused", [](C &s) { s.SaveOneOff(0, QDate(2026, 9, 1), 0); }, 0, 0, 0, 0, {}},
        Announced{"MinimumPaymentAllowed", [](C &s) { s.SetMinPmtAllowed(35); }, 0, 1, 1, 0, {}},
        Announced{"SameMinimumPaymentAllowed", [](C &s) { s.SetMinPmtAllowed(25); }, 0, 0, 0, 0, {}},
        Announced{"New", [](C &s) { s.New(kToday); }, C::WholePlan, 1, 1, 1, {}},
        Announced{"Opened", [](C &s) { s.Open(1); }, C::WholePlan, 1, 1, 1, {}},
        Announced{"SavedAs", [](C &s) { s.SaveAs(QStringLiteral("Copy"), kToday); }, C::PlanFields, 0, 1, 1, {}},
        Announced{"EditedThenSaved",
                  [](C &s) {
                      s.SetPledgeMoney(s.Plan().Plan()->rowId, 250);
                      s.Save(kToday);
                  },
                  C::PlanFields, 1, 1, 0, {true, false}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
