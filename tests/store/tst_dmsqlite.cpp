/*
 * Tests the TdmSQLite data module against a copy of the template database. The working plan lives
 * in Plan, Debts and OneOffPayments, and saved plans live in the hist_ tables. CopyPlanFromHist
 * loads a saved plan into the working tables, and SavePlan writes it back under an id it fills in.
 * Clock::Override pins today's date, and snapshot dumps every touched table, sqlite_sequence
 * included, so a failed operation that leaves any trace shows up. Two further tests cover opening
 * a file that another connection locks, and a whole-file check that finds damage the start does
 * not read.
 */
#include "TestDb.h"
#include "base/Clock.h"
#include "store/TdmSQLite.h"

#include <QStringList>

namespace {

// Thin wrapper over queryRows, for shorter calls below.
QStringList rows(Database &db, const QString &sql)
{
    return queryRows(db, sql);
}

// Everything a plan operation may touch, as text, to prove nothing changed.
QStringList snapshot(Database &db)
{
    // sqlite_sequence is included, so an id counter moved by a failed save would also break
    // equality.
    QStringList all;
    for (const char *t : {"Plan", "Debts", "OneOffPayments", "hist_Plan", "hist_Debts", "hist_OneOffPayments",
                          "sqlite_sequence"})
        all << rows(db, QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(QString::fromLatin1(t)));
    return all;
}

class DmSQLiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before dm is built, so that anything the opening stamps uses the pinned day;
        // TearDown clears it so later tests see the real clock.
        Clock::Override = [] { return QDate(2026, 12, 24); };
        dm = std::make_unique<TdmSQLite>(copy.path);
        db = &dm->conSQLite();
    }
    void TearDown() override { Clock::Override = nullptr; }

    void addWorkingDebt(const char *name, double balance)
    {
        // Priority is the row count plus one, so each added debt comes next in order; rate and
        // payment are fixed.
        db->execBatch(QStringLiteral("INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) "
                                     "SELECT COUNT(*) + 1, 'Credit Card', :n, 12, :b, 40 FROM Debts;"),
                      {{QStringLiteral(":n"), QString::fromUtf8(name)}, {QStringLiteral(":b"), balance}});
    }

    // Built before dm and destroyed after it, so the connection closes before the copy goes.
    TemplateCopy copy;
    std::unique_ptr<TdmSQLite> dm;
    Database *db = nullptr;
};

TEST_F(DmSQLiteTest, StartsWithANewEmptyWorkingPlan)
{
    // A plan that is never saved has PlanID 0.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT rowid, PlanID, PlanName, Strategy, PledgeMoney, PlanType FROM Plan")),
              QStringList{QStringLiteral("1|0|Plan Name Goes Here|Avalanche|0|Immediate")});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Debts")).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM OneOffPayments")).toInt(), 0);
}

TEST_F(DmSQLiteTest, OpeningASavedPlanNumbersDebtsInPriorityOrder)
{
    // Plan 2's first three priorities become 3, 1 and 2 and its other debts go; loading must
    // number the rowids by priority, not by stored order.
    db->execBatch(QStringLiteral("UPDATE hist_Debts SET Priority = CASE Priority WHEN 1 THEN 3 WHEN 2 THEN 1 ELSE 2 END "
                                 "WHERE PlanID = 2 AND Priority <= 3;"
                                 "DELETE FROM hist_Debts WHERE PlanID = 2 AND Priority > 3;"));
    dm->CopyPlanFromHist(2);
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT rowid, Priority, CreditorName FROM Debts ORDER BY rowid")),
              (QStringList{QStringLiteral("1|1|MasterCard"), QStringLiteral("2|2|Discover"), QStringLiteral("3|3|Kohl's")}));
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT PlanID, PlanName, StartDate, PledgeMoney FROM Plan")),
              QStringList{QStringLiteral("2|Sample 2|2026-06-05|100")});
    // The plan's two one-off payments come along into the working table.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM OneOffPayments")).toInt(), 2);

    db->execBatch(QStringLiteral("DELETE FROM hist_OneOffPayments WHERE PlanId = 1;"));
    // Plan 1 has no one-offs left, and loading it empties the working table, so a load replaces
    // the one-offs rather than adding to them.
    dm->CopyPlanFromHist(1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM OneOffPayments")).toInt(), 0);
}

TEST_F(DmSQLiteTest, OpeningAnUnknownPlanChangesNothing)
{
    // Loads a real plan first, so a failed load has something to damage.
    dm->CopyPlanFromHist(2);
    const QStringList before = snapshot(*db);
    EXPECT_THROW(dm->CopyPlanFromHist(99), DbError);
    EXPECT_EQ(snapshot(*db), before);
}

TEST_F(DmSQLiteTest, FirstSaveCreatesThenLaterSavesUpdateTheSamePlan)
{
    addWorkingDebt("Visa", 1000);
    addWorkingDebt("Store", 200);
    db->execBatch(QStringLiteral("INSERT INTO OneOffPayments VALUES ('2027-01-10', 300);"));
    int id = 0;
    // An id of 0 asks for a new plan; SavePlan writes the id it assigns back into id, here the
    // next one the template's sequence gives.
    dm->SavePlan(id);
    EXPECT_EQ(id, 36);
    // Both dates follow the local day, never SQLite's UTC one.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT PlanName, DateCreated, DateLastUpdated FROM hist_Plan WHERE PlanID = 36")),
              QStringList{QStringLiteral("Plan Name Goes Here|2026-12-24|2026-12-24")});
    // From its first save on, the working row belongs to the saved plan.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PlanID FROM Plan")).toInt(), 36);
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT Priority, CreditorName FROM hist_Debts WHERE PlanID = 36 ORDER BY Priority")),
              (QStringList{QStringLiteral("1|Visa"), QStringLiteral("2|Store")}));

    // Second save: same id, debts replaced (a removed debt disappears).
    db->execBatch(QStringLiteral("DELETE FROM Debts WHERE CreditorName = 'Store'; UPDATE Plan SET PlanName = 'Mine';"));
    dm->SavePlan(id);
    EXPECT_EQ(id, 36);
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT PlanID, PlanName, DateCreated, DateLastUpdated FROM hist_Plan WHERE PlanID >= 36")),
              QStringList{QStringLiteral("36|Mine|2026-12-24|2026-12-24")});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PlanID FROM Plan")).toInt(), 36);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Debts WHERE PlanID = 36")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM hist_OneOffPayments WHERE PlanId = 36")).toInt(), 1);
}

TEST_F(DmSQLiteTest, DeletedIdsAreNeverReused)
{
    int first = 0;
    dm->SavePlan(first);
    // Deletes the first saved plan and starts a new working plan; the second save must still get
    // the next id rather than the freed one.
    db->execBatch(QStringLiteral("DELETE FROM hist_Plan WHERE PlanId = :pid;"), {{QStringLiteral(":pid"), first}});
    dm->InitializeNewPlan();
    int second = 0;
    dm->SavePlan(second);
    EXPECT_EQ(first, 36);
    EXPECT_EQ(second, 37);
}

TEST_F(DmSQLiteTest, FailedSaveLeavesWorkingPlanAndHistoryAsBefore)
{
    dm->CopyPlanFromHist(2);
    // Edits the loaded plan so that a save has real changes to write; the trigger then makes every
    // insert into hist_Debts fail.
    db->execBatch(QStringLiteral("UPDATE Plan SET PlanName = 'Edited'; DELETE FROM Debts WHERE rowid = 5;"));
    // The last step of a save fails: nothing of the earlier steps may remain.
    db->execBatch(QStringLiteral("CREATE TRIGGER fail_debts BEFORE INSERT ON hist_Debts "
                                 "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"));
    // Covers both updating an existing plan (id 2) and a first save (id 0): each must throw, leave
    // its id argument unchanged and leave every table as it was.
    for (int id : {2, 0}) {
        const QStringList before = snapshot(*db);
        int inOut = id;
        EXPECT_THROW(dm->SavePlan(inOut), DbError);
        EXPECT_EQ(inOut, id);
        EXPECT_EQ(snapshot(*db), before) << "saving with id " << id;
    }
}

TEST_F(DmSQLiteTest, ReconnectsOnDemandAfterDisconnect)
{
    // Disconnect closes the connection that db still points at; SavePlan must reopen it by itself.
    dm->Disconnect();
    EXPECT_FALSE(db->isOpen());
    int id = 0;
    dm->SavePlan(id);
    EXPECT_EQ(id, 36);
}

} // namespace

// Whatever lock another program holds, the person hears that it is using the
// file, not that the folder or the disk is at fault; and nothing changes.
TEST(DatabaseInUse, AnyLockHeldElsewhereIsSaidAsSuch)
{
    // Window is the normal opening; PrivateCopy and ReadInPlace are the two command-line openings.
    enum Open { Window, PrivateCopy, InPlace };
    struct Case {
        const char *name;
        const char *otherHolds;
        Open open;
        bool refused;
    };
    // BEGIN IMMEDIATE takes the write lock and the update leaves the transaction open, so other
    // connections can still read.
    const char *const writing = "BEGIN IMMEDIATE; UPDATE Plan SET PlanName = PlanName;";
    // In exclusive locking mode the lock stays after COMMIT, so no other connection can read the
    // file either.
    const char *const exclusive =
        "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE Plan SET PlanName = PlanName || ' '; COMMIT;";
    // A write in progress refuses only the window; a file kept exclusively refuses all three
    // openings.
    const Case cases[] = {
        {"a write under way, window", writing, Window, true},
        {"a write under way, command line reads on", writing, PrivateCopy, false},
        {"a write under way, command line reads in place", writing, InPlace, false},
        {"the file kept to itself, window", exclusive, Window, true},
        {"the file kept to itself, command line", exclusive, PrivateCopy, true},
        {"the file kept to itself, command line in place", exclusive, InPlace, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TemplateCopy copy;
        { TdmSQLite first(copy.path); } // the file as the program leaves it
        // Stays open for the rest of the iteration, so its lock is held while the openings are
        // tried.
        Database other;
        other.open(copy.path);
        other.execBatch(QString::fromLatin1(c.otherHolds));
        QString said;
        try {
            if (c.open == Window)
                TdmSQLite dm(copy.path);
            else if (c.open == PrivateCopy)
                TdmSQLite dm(copy.path, TdmSQLite::PrivateCopy{});
            else
                TdmSQLite dm(copy.path, TdmSQLite::ReadInPlace{});
        } catch (const std::exception &e) {
            said = QString::fromUtf8(e.what());
        }
        // A refusal must be exactly the in-use message, not any other error text; an accepted
        // opening leaves said empty.
        EXPECT_EQ(said, c.refused ? TdmSQLite::InUseMessage(copy.path) : QString());
    }
}

// The start checks the tables it writes to; the rest of the file is read
// whole apart from it, where no one waits: damage to the history does not
// hold up the start but is found there, and a check told to stop says nothing.
TEST(WholeFileCheck, FindsDamageTheStartDoesNotRead)
{
    TemplateCopy copy;
    { TdmSQLite first(copy.path); }
    // A source that is never asked to stop.
    const std::stop_source never;
    // An undamaged file reports no damage.
    EXPECT_EQ(TdmSQLite::WholeFileDamage(copy.path, never.get_token()), QString());
    int page = 0, pageSize = 0;
    {
        Database d;
        d.openReadOnly(copy.path);
        // Root page of the index on hist_OneOffPayments, a table the start does not check.
        page = d.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'hist_OneOffPayments_PlanId'")).toInt();
        pageSize = d.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    }
    ASSERT_GT(page, 1);
    {
        QFile f(copy.path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, so page n starts at byte (n - 1) * pageSize.
        ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
        // Overwrites the whole page with filler bytes.
        ASSERT_EQ(f.write(QByteArray(pageSize, '\x5a')), pageSize);
    }
    // The start does not read the damaged index, so opening must still succeed.
    EXPECT_NO_THROW(TdmSQLite started(copy.path));
    const QString damage = TdmSQLite::WholeFileDamage(copy.path, never.get_token());
    // The report starts with the damaged-file message, and its greater length below shows details
    // were appended.
    EXPECT_TRUE(damage.startsWith(TdmSQLite::DamagedDatabaseMessage(copy.path, QString()))) << qPrintable(damage);
    EXPECT_GT(damage.size(), TdmSQLite::DamagedDatabaseMessage(copy.path, QString()).size());
    std::stop_source stopped;
    stopped.request_stop();
    // A stop requested before the check makes it report nothing, even on a damaged file.
    EXPECT_EQ(TdmSQLite::WholeFileDamage(copy.path, stopped.get_token()), QString());
}
