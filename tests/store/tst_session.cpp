// The open plan as one document: after every life-cycle step the session,
// the working tables and the saved plans agree on which plan is open, and the
// modified flag follows what is stored.
#include "TestDb.h"
#include "db/Db.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"
#include "store/WorkingPlan.h"

#include <functional>
#include <memory>

namespace {

const QDate kToday(2026, 6, 20);

struct Step {
    const char *name;
    std::function<void(TPlanSession &)> run;
    bool modified;
    bool canFollow;
};

class SessionLifeCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<TdmSQLite>(copy.path);
        session = std::make_unique<TPlanSession>(*dm);
        session->SetMinPmtAllowed(25);
        QObject::connect(session.get(), &TPlanSession::modificationChanged, [this](bool m) { flags.push_back(m); });
    }
    Database &db() { return dm->conSQLite(); }
    int rowPlanId() { return db().scalar(QStringLiteral("SELECT PlanId FROM Plan")).toInt(); }
    int rowId() { return session->Plan().Plan()->rowId; }

    TemplateCopy copy;
    std::unique_ptr<TdmSQLite> dm;
    std::unique_ptr<TPlanSession> session;
    std::vector<bool> flags;
};

const DebtEntry kCard{WorkingPlan::CreditCard, QStringLiteral("Card"), 12, 1000, 50};

TEST_F(SessionLifeCycle, EveryStepLeavesSessionTablesAndSavedPlansAgreeing)
{
    const Step steps[] = {
        {"new", [](TPlanSession &s) { s.New(kToday); }, false, false},
        {"a debt added", [](TPlanSession &s) { ASSERT_TRUE(s.SaveDebt(0, kCard).accepted); }, true, false},
        // A plan saved for the first time can be followed at once.
        {"first save", [](TPlanSession &s) { ASSERT_TRUE(s.Save(kToday).accepted); }, false, true},
        {"renamed", [](TPlanSession &s) { s.RenamePlan(s.Plan().Plan()->rowId, QStringLiteral("Mine")); }, true, true},
        {"saved again", [](TPlanSession &s) { ASSERT_TRUE(s.Save(kToday).accepted); }, false, true},
        {"save as", [](TPlanSession &s) { s.SaveAs(QStringLiteral("Mine 2"), kToday); }, false, true},
        {"open", [](TPlanSession &s) { ASSERT_TRUE(s.Open(2)); }, false, true},
        {"pledge", [](TPlanSession &s) { s.SetPledgeMoney(s.Plan().Plan()->rowId, QStringLiteral("150"), QString()); }, true, true},
        {"new again", [](TPlanSession &s) { s.New(kToday); }, false, false},
    };
    int lastId = -1;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.run(*session);
        EXPECT_EQ(session->IsModified(), step.modified);
        EXPECT_EQ(session->CanFollow(), step.canFollow);
        EXPECT_EQ(session->PlanId(), rowPlanId());
        if (session->PlanId() != 0) {
            EXPECT_TRUE(session->Plan().IsSaved(session->PlanId()));
            if (!session->IsModified()) {
                EXPECT_EQ(session->PlanName(), db().scalar(QStringLiteral("SELECT PlanName FROM hist_Plan WHERE PlanID = :p"),
                                                           {{QStringLiteral(":p"), session->PlanId()}})
                                                   .toString());
            }
        }
        EXPECT_TRUE(flags.empty() || flags.back() == step.modified);
        lastId = session->PlanId();
    }
    EXPECT_EQ(lastId, 0);
}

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

TEST_F(SessionLifeCycle, OpeningAnUnknownPlanChangesNothing)
{
    ASSERT_TRUE(session->Open(2));
    const QStringList before = queryRows(db(), QStringLiteral("SELECT * FROM Debts ORDER BY RowID"));
    EXPECT_FALSE(session->Open(999));
    EXPECT_EQ(session->PlanId(), 2);
    EXPECT_EQ(queryRows(db(), QStringLiteral("SELECT * FROM Debts ORDER BY RowID")), before);
}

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
    db().execBatch(QStringLiteral("DELETE FROM hist_Debts WHERE PlanID = 2; DELETE FROM hist_OneOffPayments WHERE PlanID = 2;"
                                  "DELETE FROM hist_Plan WHERE PlanID = 2;"));
    ASSERT_TRUE(session->Save(kToday).accepted);
    EXPECT_NE(session->PlanId(), 2);
    EXPECT_TRUE(session->Plan().IsSaved(session->PlanId()));
    EXPECT_EQ(rowPlanId(), session->PlanId());
}

} // namespace
