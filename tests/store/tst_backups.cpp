/*
 * Tests for TBackups and for the copies a TPlanSession makes: where the copy folder lies, which
 * copies survive weeks of daily starts, how a failed or stopped copy leaves the folder as it was,
 * and how a restore either puts every row back or refuses and changes nothing. The Backups fixture
 * opens a fresh template database and builds a TBackups on the folder FolderFor gives for that
 * file. SessionBackups drives the same copies through a TdmSQLite and a TPlanSession, and collects
 * each backupProblem message it is sent. everyRow and names turn a database or a copy list into
 * text, so two states compare with one EXPECT_EQ.
 */
#include "TestDb.h"

#include "store/SchemaVersion.h"
#include "store/TBackups.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"

#include <QFileInfo>

#include <memory>

namespace {

// Every row of every table, for comparing two states of a file.
QStringList everyRow(Database &db)
{
    QStringList out;
    // Tables are listed by name, skipping SQLite's own sqlite_ tables, so two files with the same
    // rows always give the same list in the same order.
    for (const QString &table : queryRows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                             "AND name NOT LIKE 'sqlite_%' ORDER BY name")))
        for (const QString &row : queryRows(db, QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table)))
            out << table + u':' + row;
    // Each entry is prefixed with its table, so equal rows in different tables never match each
    // other.
    return out;
}

QStringList names(const std::vector<TBackupInfo> &list)
{
    QStringList out;
    for (const TBackupInfo &b : list)
        out << QFileInfo(b.Path).fileName();
    // File names are sorted, so comparisons do not depend on the order List returns.
    out.sort();
    return out;
}

class Backups : public ::testing::Test {
protected:
    void SetUp() override { db.open(file.path); }
    TemplateCopy file;
    Database db;
    // This is declared after file, so file.path already holds the template copy's path when
    // FolderFor runs.
    TBackups backups{TBackups::FolderFor(file.path)};
};

TEST_F(Backups, LiveInABackupsFolderBesideTheDataFolder)
{
    // When the database sits in a folder named Data, the copies go beside that folder; elsewhere
    // they go in the database's own folder.
    EXPECT_EQ(TBackups::FolderFor(QStringLiteral("/home/p/.local/share/Talmaro/Orvessa/Data/Orvessa.db")),
              QStringLiteral("/home/p/.local/share/Talmaro/Orvessa/Backups"));
    EXPECT_EQ(TBackups::FolderFor(QStringLiteral("/media/stick/plans.db")), QStringLiteral("/media/stick/Backups"));
}

// Daily starts from Monday 11/02/2026 to Sunday 12/06/2026, twice on some days,
// with copies before steps that cannot be undone on the way.
TEST_F(Backups, FiveWeeksOfDailyStartsLeaveTheSevenLastDaysTheFourLastWeeksAndAMonthOfSteps)
{
    const QDate first(2026, 11, 2);
    for (int day = 0; day < 35; ++day) {
        // Only the 09:00 start of a day finds a daily copy due, so the expected list holds no
        // 18:30 copies.
        for (const QTime start : {QTime(9, 0), QTime(18, 30)}) {
            const QDateTime now(first.addDays(day), start);
            if (backups.DailyDue(now)) {
                ASSERT_TRUE(backups.Make(db, TBackupKind::Daily, now).ok());
            }
        }
        // The step copies fall on day 1 and day 8, between that day's two starts.
        const QDateTime step(first.addDays(day), QTime(10, 0));
        if (day == 1) {
            ASSERT_TRUE(backups.Make(db, TBackupKind::DeleteSavedPlan, step).ok());
        } else if (day == 8) {
            ASSERT_TRUE(backups.Make(db, TBackupKind::StartOver, step).ok());
        }
    }
    // Days 29 to 34 keep their own daily copies. Of the older dailies only those of days 7, 14, 21
    // and 28 remain, and day 0's is gone. The day 8 start-over copy is kept, while the day 1
    // delete copy is dropped.
    EXPECT_EQ(names(backups.List()).join(u' '),
              QStringLiteral("Orvessa-2026-11-09-090000-daily.db Orvessa-2026-11-10-100000-start-over.db "
                             "Orvessa-2026-11-16-090000-daily.db Orvessa-2026-11-23-090000-daily.db "
                             "Orvessa-2026-11-30-090000-daily.db Orvessa-2026-12-01-090000-daily.db "
                             "Orvessa-2026-12-02-090000-daily.db Orvessa-2026-12-03-090000-daily.db "
                             "Orvessa-2026-12-04-090000-daily.db Orvessa-2026-12-05-090000-daily.db "
                             "Orvessa-2026-12-06-090000-daily.db"));
    // No step changed hist_Plan, so every kept copy must hold exactly the rows the live file has
    // now.
    const QStringList plans = queryRows(db, QStringLiteral("SELECT * FROM hist_Plan ORDER BY PlanID"));
    for (const TBackupInfo &b : backups.List()) {
        const TBackupContents c = TBackups::Contents(b.Path, true);
        ASSERT_TRUE(c.Readable) << qPrintable(b.Path) << qPrintable(c.Problem);
        EXPECT_EQ(c.SavedPlans, 3);
        Database copy;
        copy.openReadOnly(b.Path);
        EXPECT_EQ(queryRows(copy, QStringLiteral("SELECT * FROM hist_Plan ORDER BY PlanID")), plans);
    }
    // No working file with the .partial suffix may be left in the folder once the copies are done.
    EXPECT_TRUE(QDir(backups.Folder()).entryList(QDir::Files).filter(QStringLiteral(".partial")).isEmpty());
}

TEST_F(Backups, ACopyThatCannotBeMadeRemovesNothing)
{
    const QDateTime day1(QDate(2026, 1, 5), QTime(9, 0));
    ASSERT_TRUE(backups.Make(db, TBackupKind::DeleteSavedPlan, day1).ok());
    ASSERT_TRUE(backups.Make(db, TBackupKind::Daily, day1).ok());
    // Both copies share one time stamp, and they are the only files in the folder.
    const QStringList before = names(backups.List());
    // A year later both would go; the new copy's working name is taken.
    const QDateTime later(QDate(2027, 1, 5), QTime(9, 0));
    // A copy stopped part-way (the program closing) is no copy either.
    const TBackupResult stopped = backups.Make(db, TBackupKind::Daily, later, [] { return false; });
    EXPECT_FALSE(stopped.ok());
    EXPECT_EQ(names(backups.List()), before);
    // A folder named like the copy's working file blocks that file from being created, so this
    // Make fails before anything is written.
    QDir(backups.Folder()).mkdir(QStringLiteral("Orvessa-2027-01-05-090000-daily.db.partial"));
    const TBackupResult r = backups.Make(db, TBackupKind::Daily, later);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.Problem.contains(QStringLiteral("Your earlier backups were kept."))) << qPrintable(r.Problem);
    // The failure must not run the pruning either, so the two year-old copies remain.
    EXPECT_EQ(names(backups.List()), before);
}

TEST_F(Backups, RestoreBringsBackADeletedSavedPlanExactlyAndKeepsWhatWasReplaced)
{
    const QStringList original = everyRow(db);
    const QDateTime now(QDate(2026, 12, 13), QTime(9, 0));
    const TBackupResult copy = backups.Make(db, TBackupKind::DeleteSavedPlan, now);
    ASSERT_TRUE(copy.ok());
    // Plan 2's debts and one-off payments are deleted before the plan itself.
    db.execBatch(QStringLiteral("DELETE FROM hist_Debts WHERE PlanID = 2; DELETE FROM hist_OneOffPayments WHERE PlanId = 2;"
                                "DELETE FROM hist_Plan WHERE PlanID = 2;"));
    const QStringList deleted = everyRow(db);
    ASSERT_NE(deleted, original);

    // The result's Path names a copy of the state being replaced, so the deletion can itself be
    // undone.
    const TBackupResult before = backups.Restore(db, copy.Path, now.addSecs(60));
    EXPECT_EQ(everyRow(db), original);
    Database replaced;
    replaced.openReadOnly(before.Path);
    EXPECT_EQ(everyRow(replaced), deleted);
    // The Restore copy, made 60 seconds after the delete copy, is expected first in the list.
    EXPECT_EQ(backups.List().front().Kind, TBackupKind::Restore);
}

TEST_F(Backups, RestoreRefusesACopyItCannotTrustAndChangesNothing)
{
    const QStringList original = everyRow(db);
    const QString folder = backups.Folder();
    QDir().mkpath(folder);
    const QString garbage = folder + QStringLiteral("/Orvessa-2026-12-01-090000-daily.db");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' give a file of a plausible size that is not a database.
        f.write(QByteArray(8192, 'x'));
    }
    const QString newer = folder + QStringLiteral("/Orvessa-2026-12-02-090000-daily.db");
    db.copyTo(newer);
    {
        Database n;
        n.open(newer);
        // A schema version one above CurrentSchemaVersion stands for a file written by a newer
        // program.
        n.execBatch(QStringLiteral("PRAGMA user_version = %1;").arg(CurrentSchemaVersion + 1));
    }
    // Each path must throw a DbError saying nothing was changed, and the live rows must stay as
    // they were.
    for (const QString &path : {garbage, newer}) {
        try {
            backups.Restore(db, path, QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
            ADD_FAILURE() << "restored " << qPrintable(path);
        } catch (const DbError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Nothing was changed"))) << e.what();
        }
        EXPECT_EQ(everyRow(db), original);
    }
    // The two files placed by hand are the only ones listed.
    EXPECT_EQ(backups.List().size(), 2u) << "no copy is made for a restore that is refused";
}

} // namespace

namespace {

class SessionBackups : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = std::make_unique<TdmSQLite>(file.path);
        session = std::make_unique<TPlanSession>(*dm);
        // The minimum payment is set before any step, as in the other session fixtures.
        session->SetMinPmtAllowed(25);
        QObject::connect(session.get(), &TPlanSession::backupProblem, [this](const QString &m) { said << m; });
    }
    // A new TBackups on the session's folder lists what is on disk at the moment of the call.
    std::vector<TBackupInfo> copies() { return TBackups(session->BackupFolder()).List(); }
    TemplateCopy file;
    std::unique_ptr<TdmSQLite> dm;
    std::unique_ptr<TPlanSession> session;
    QStringList said;
};

TEST_F(SessionBackups, StepsThatCannotBeUndoneAreBackedUpFirst)
{
    session->DeleteSaved(3);
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(copies().front().Kind, TBackupKind::DeleteSavedPlan);
    // The copy is made before the delete, so it still holds all three saved plans.
    EXPECT_EQ(TBackups::Contents(copies().front().Path).SavedPlans, 3) << "the copy holds the plan deleted";
    ASSERT_TRUE(session->Open(2));
    session->StartOver();
    EXPECT_EQ(copies().front().Kind, TBackupKind::StartOver);
    // Copies that succeed send no backupProblem message.
    EXPECT_TRUE(said.isEmpty());
}

// A folder that cannot take copies is said once; the steps go on.
TEST_F(SessionBackups, AFolderThatCannotTakeCopiesIsSaidOnceAndStopsNothing)
{
    // A plain file takes the folder's path, so the folder cannot be created.
    QFile blocker(session->BackupFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    session->DeleteSaved(3);
    session->DeleteSaved(1);
    // Both deletes still happen, leaving only plan 2.
    EXPECT_EQ(queryRows(dm->conSQLite(), QStringLiteral("SELECT PlanID FROM hist_Plan")), QStringList{"2"});
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains(QStringLiteral("is a file, where a folder is needed"))) << qPrintable(said.first());
}

TEST_F(SessionBackups, TheFirstStartOfADayCopiesInTheBackgroundOnce)
{
    const QDateTime morning(QDate(2026, 12, 14), QTime(8, 0));
    session->StartDailyBackup(morning);
    session->WaitForBackup();
    // The second start falls an hour later on the same day, so no second copy is made.
    session->StartDailyBackup(morning.addSecs(3600));
    session->WaitForBackup();
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(copies().front().Kind, TBackupKind::Daily);
    // Made records the time passed to StartDailyBackup, not the time the background copy ended.
    EXPECT_EQ(copies().front().Made, morning);
    EXPECT_TRUE(TBackups::Contents(copies().front().Path, true).Readable);
}

} // namespace
