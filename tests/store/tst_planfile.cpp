// A saved plan written to a plan file and added back: the same plan, figure
// for figure, and a file that is wrong anywhere stores nothing.
#include "TestDb.h"
#include "engine/CalendarDate.h"
#include "store/PlanFile.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"
#include "store/WorkingPlan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>

namespace {

class PlanFiles : public ::testing::Test {
protected:
    // Every test starts from a fresh template copy; the session works through dm.
    void SetUp() override
    {
        dm = std::make_unique<TdmSQLite>(copy.path);
        session = std::make_unique<TPlanSession>(*dm);
        session->SetMinPmtAllowed(25);
    }
    // The connection dm owns, used for direct queries and for PlanFile.
    Database &db() { return dm->conSQLite(); }

    // Every figure the page, the savings report and the progress tab show.
    QStringList figures(int planId)
    {
        // Opening must succeed before the figures are read; amounts are formatted with two
        // decimals and dates in ISO form, so the lists compare as text.
        EXPECT_TRUE(session->Open(planId));
        const TPlanFigures &f = session->Figures();
        QStringList out{QString::number(f.DebtCount()), QString::number(f.TotalDebt(), 'f', 2),
                        QString::number(f.InterestMinPmt(), 'f', 2), QString::number(f.InterestKorvo(), 'f', 2),
                        QString::number(f.MonthsMinPmt()), QString::number(f.MonthsKorvo()),
                        ToIsoDate(f.DebtFreeDateMinPmt()), ToIsoDate(f.DebtFreeDateKorvo()), f.YearsMonths()};
        out += f.DeferredInterestNotes();
        const TProgressSummary &p = session->Progress();
        out << p.Headline() << p.OwedLine() << p.PaidOffLine() << p.NotInPlanLine() << p.RemovedLine()
            << QString::number(p.Rows.size());
        return out;
    }
    // A plan's stored rows without its id, name and dates.
    QStringList rows(int planId)
    {
        const DbParams p{{QStringLiteral(":pid"), planId}};
        QStringList out;
        // Leaves out ids, names and dates, which an imported copy may change, so a copy and its
        // original compare equal.
        for (const QString &sql :
             {QStringLiteral("SELECT StartDate, Strategy, PledgeMoney, PlanType FROM hist_Plan WHERE PlanID = %1"),
              QStringLiteral("SELECT Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, "
                             "PromoDeferred, DebtID, DeferredHeld FROM hist_Debts WHERE PlanID = %1 ORDER BY rowid"),
              QStringLiteral("SELECT OneOffDate, OneOffPayment FROM hist_OneOffPayments WHERE PlanId = %1 ORDER BY rowid"),
              QStringLiteral("SELECT Month, Balance, DebtID FROM hist_Baseline WHERE PlanID = %1 ORDER BY rowid"),
              QStringLiteral("SELECT Month, CreditorName, Balance, PriorBalance, PriorStartDate, DebtID FROM hist_CheckIns "
                             "WHERE PlanID = %1 ORDER BY rowid")})
            out += queryRows(db(), sql.arg(planId));
        return out;
    }
    int roundTrip(int planId, const QString &name)
    {
        // Exports plan planId to bytes, parses them back and imports them under name; returns the
        // new plan's id.
        return PlanFile::Import(db(), PlanFile::Read(PlanFile::Export(db(), planId)), name, QDate(2026, 12, 13));
    }
    // A store card with a deferred promotion, followed for two check-ins.
    int followedDeferredPlan()
    {
        session->New(QDate(2026, 12, 10));
        // The double quote in the name must survive writing and reading the file.
        DebtEntry store{WorkingPlan::CreditCard, QStringLiteral("Store \"Card\""), 26.99, 3000, 120};
        store.promoEnd = QDate(2027, 6, 1);
        store.promoDeferred = true;
        store.deferredHeld = 80.25;
        EXPECT_TRUE(session->SaveDebt(0, store).accepted);
        EXPECT_TRUE(session->SaveDebt(0, {WorkingPlan::Loan, QStringLiteral("Car"), 6, 5000, 250}).accepted);
        EXPECT_TRUE(session->SaveOneOff(0, QDate(2027, 3, 15), 400).accepted);
        // Saves the working plan as a new plan; its id is returned once the check-ins below are
        // recorded.
        const int id = session->SaveAs(QStringLiteral("Deferred card"), QDate(2026, 12, 10));
        for (const QDate &month : {QDate(2027, 1, 1), QDate(2027, 2, 1)}) {
            std::vector<std::pair<int, double>> balances;
            for (const TExpectedDebt &d : session->ExpectedBalances(month))
                balances.push_back({d.RowId, d.Expected + (d.CreditorName == QLatin1String("Car") ? 150 : 0)});
            // Each check-in is recorded two days before its month.
            EXPECT_TRUE(session->RecordBalances(month, balances, month.addDays(-2)).accepted);
        }
        return id;
    }

    TemplateCopy copy;
    std::unique_ptr<TdmSQLite> dm;
    std::unique_ptr<TPlanSession> session;
};

TEST_F(PlanFiles, EachSamplePlanComesBackWithEveryFigure)
{
    // Checks each of the template's three sample plans.
    for (int planId : {1, 2, 3}) {
        SCOPED_TRACE(planId);
        const int back = roundTrip(planId, QStringLiteral("Copy %1").arg(planId));
        EXPECT_EQ(rows(back), rows(planId));
        EXPECT_EQ(figures(back), figures(planId));
    }
}

TEST_F(PlanFiles, AFollowedPlanComesBackWithItsProgressAndItsCheckInsUndoLikeTheOriginal)
{
    const int original = followedDeferredPlan();
    const int back = roundTrip(original, QStringLiteral("On the new computer"));
    EXPECT_EQ(rows(back), rows(original));
    const QStringList f = figures(original);
    // Makes sure the figures include deferred-interest notes or other extra lines, so that the
    // comparison after it covers them.
    ASSERT_TRUE(f.join(u' ').contains(QLatin1String("Deferred")) || f.size() > 15) << qPrintable(f.join(u'\n'));
    EXPECT_EQ(figures(back), f);
    // What each check-in kept to undo it came along.
    for (int id : {original, back}) {
        ASSERT_TRUE(session->Open(id));
        ASSERT_TRUE(session->UndoLatestCheckIn(QDate(2027, 2, 5)).accepted);
    }
    EXPECT_EQ(rows(back), rows(original));
    EXPECT_EQ(figures(back), figures(original));
}

TEST_F(PlanFiles, ANameInUseIsRefusedAndAReplacedPlanKeepsItsId)
{
    const PlanFile::Contents file = PlanFile::Read(PlanFile::Export(db(), 1));
    EXPECT_EQ(file.PlanName(), QStringLiteral("Sample 1"));
    // "sample 2" differs from the existing "Sample 2" only in case and is still refused as a name
    // in use.
    EXPECT_THROW(PlanFile::Import(db(), file, QStringLiteral("sample 2"), QDate(2026, 12, 13)), PlanFile::Error);
    // Passing plan id 2 replaces that plan, which keeps its id; the plan count stays at 3.
    EXPECT_EQ(PlanFile::Import(db(), file, QStringLiteral("Sample 2"), QDate(2026, 12, 13), 2), 2);
    EXPECT_EQ(rows(2), rows(1));
    EXPECT_EQ(queryRows(db(), QStringLiteral("SELECT COUNT(*) FROM hist_Plan")), QStringList{"3"});
}

// One damaged-file case: its name, the change made to the exported JSON, and text the error
// message must contain.
struct Broken {
    const char *name;
    std::function<void(QJsonObject &)> change;
    const char *says;
};

// Returns a copy of the first debt; changes to it do not reach doc.
QJsonObject debt0(const QJsonObject &doc) { return doc.value(QStringLiteral("Debts")).toArray().first().toObject(); }

void setDebt0(QJsonObject &doc, const char *key, const QJsonValue &v)
{
    // QJsonObject and QJsonArray hand out copies, so the edited debt goes back into the array and
    // the array back into doc.
    QJsonArray debts = doc.value(QStringLiteral("Debts")).toArray();
    QJsonObject d = debts.first().toObject();
    // An undefined value removes the key, which simulates a missing field.
    if (v.isUndefined())
        d.remove(QLatin1String(key));
    else
        d.insert(QLatin1String(key), v);
    debts.replace(0, d);
    doc.insert(QStringLiteral("Debts"), debts);
}

class BrokenFiles : public PlanFiles, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenFiles, AreRefusedSayingWhereAndStoreNothing)
{
    // Starts from a followed plan so the baseline and check-in sections exist for the cases that
    // change them.
    const int followed = followedDeferredPlan();
    QJsonObject doc = QJsonDocument::fromJson(PlanFile::Export(db(), followed)).object();
    GetParam().change(doc);
    const QStringList before = queryRows(db(), QStringLiteral("SELECT * FROM hist_Plan"));
    try {
        // The "not JSON" case imports truncated bytes instead of the changed document.
        const QByteArray bytes = QString::fromLatin1(GetParam().name) == QLatin1String("not JSON")
                                     ? QByteArray("{\"Format\": \"Orvessa plan\",")
                                     : QJsonDocument(doc).toJson();
        PlanFile::Import(db(), PlanFile::Read(bytes), QStringLiteral("Imported"), QDate(2026, 12, 13));
        // Reaching this line means the import accepted the file, which fails the test.
        ADD_FAILURE() << "imported";
    } catch (const PlanFile::Error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(GetParam().says))) << e.what();
    }
    // Whatever the failure, no plan row may have been added.
    EXPECT_EQ(queryRows(db(), QStringLiteral("SELECT * FROM hist_Plan")), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFiles,
    ::testing::Values(
        Broken{"not JSON", [](QJsonObject &) {}, "cannot be read as JSON"},
        Broken{"another format", [](QJsonObject &d) { d.insert(QStringLiteral("Format"), QStringLiteral("Budget")); },
               "not an Orvessa plan file"},
        Broken{"newer version", [](QJsonObject &d) { d.insert(QStringLiteral("Version"), 2); },
               "newer version of Orvessa (plan file version 2"},
        Broken{"promo rate huge", [](QJsonObject &d) { setDebt0(d, "PromoAPR", 1e308); },
               "Debts 1 (Store \"Card\"), PromoAPR: "},
        Broken{"promo rate negative", [](QJsonObject &d) { setDebt0(d, "PromoAPR", -5); },
               "PromoAPR: -5 is not an amount from 0 to 60.00"},
        Broken{"promo rate text", [](QJsonObject &d) { setDebt0(d, "PromoAPR", QStringLiteral("abc")); },
               "PromoAPR: \"abc\" is not an amount"},
        Broken{"rate with three decimals", [](QJsonObject &d) { setDebt0(d, "APR", 18.999); },
               "APR: 18.999: the APR takes at most two decimals"},
        Broken{"bad promotion month", [](QJsonObject &d) { setDebt0(d, "PromoEndDate", QStringLiteral("2027-13-45")); },
               "PromoEndDate: \"2027-13-45\" is no date"},
        Broken{"unknown type", [](QJsonObject &d) { setDebt0(d, "DebtType", QStringLiteral("Mortgage")); },
               "DebtType: \"Mortgage\" is none of Credit Card, Loan"},
        Broken{"missing balance", [](QJsonObject &d) { setDebt0(d, "Balance", QJsonValue::Undefined); },
               "Balance: the value is missing"},
        Broken{"same debt id twice",
               [](QJsonObject &d) {
                   // Gives the second debt the first debt's DebtID.
                   QJsonArray debts = d.value(QStringLiteral("Debts")).toArray();
                   QJsonObject second = debts.at(1).toObject();
                   second.insert(QStringLiteral("DebtID"), debt0(d).value(QStringLiteral("DebtID")));
                   debts.replace(1, second);
                   d.insert(QStringLiteral("Debts"), debts);
               },
               "Debts 2 (Car): the DebtID 1 is another debt's too"},
        Broken{"baseline balance huge",
               [](QJsonObject &d) {
                   // The baseline's first row gets a balance no amount check allows.
                   QJsonArray rows = d.value(QStringLiteral("Baseline")).toArray();
                   QJsonObject r = rows.first().toObject();
                   r.insert(QStringLiteral("Balance"), 1e308);
                   rows.replace(0, r);
                   d.insert(QStringLiteral("Baseline"), rows);
               },
               "Baseline 1, Balance: "},
        Broken{"check-in's earlier plan broken",
               [](QJsonObject &d) {
                   // The strategy to change sits two levels deep, in the first check-in's earlier
                   // plan, so each level is copied out, changed and put back.
                   QJsonArray rows = d.value(QStringLiteral("CheckIns")).toArray();
                   QJsonObject r = rows.first().toObject();
                   QJsonObject prior = r.value(QStringLiteral("PriorPlan")).toObject();
                   QJsonObject plan = prior.value(QStringLiteral("Plan")).toObject();
                   plan.insert(QStringLiteral("Strategy"), QStringLiteral("Fastest"));
                   prior.insert(QStringLiteral("Plan"), plan);
                   r.insert(QStringLiteral("PriorPlan"), prior);
                   rows.replace(0, r);
                   d.insert(QStringLiteral("CheckIns"), rows);
               },
               "PriorPlan, Plan, Strategy: \"Fastest\" is none of Avalanche, Snowball, Custom"},
        Broken{"unknown field", [](QJsonObject &d) { setDebt0(d, "Colour", QStringLiteral("red")); },
               "\"Colour\" is no value of a plan file"}),
    [](const ::testing::TestParamInfo<Broken> &info) {
        // Test names allow only letters, digits and underscores, so every other character becomes
        // an underscore.
        std::string n = info.param.name;
        for (char &c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

} // namespace
