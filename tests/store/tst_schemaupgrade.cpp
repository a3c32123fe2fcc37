// Files older than the program are upgraded once, after a copy is kept; a
// failure or a newer file leaves the file as it was.
#include "TestDb.h"
#include "base/Clock.h"
#include "db/SortClauses.h"
#include "store/DebtOrder.h"
#include "store/SchemaVersion.h"
#include "store/TBackups.h"
#include "store/TPaymentRec.h"
#include "store/TdmSQLite.h"
#include "store/WorkingPlan.h"

#include <QCryptographicHash>
#include <QDirIterator>

#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace std::chrono;

QStringList rows(Database &db, const QString &sql)
{
    // Each row comes back as one string with its columns joined by '|' and NULL as an empty field,
    // as the expected values below show.
    return queryRows(db, sql);
}

// File name -> content hash, for "nothing in the folder changed".
std::map<QString, QByteArray> folderState(const QString &folder)
{
    // Only files directly in the folder, hidden ones included, each mapped to the hex SHA-256 of
    // its bytes; a file that cannot be opened still appears, with a marker in place of a hash.
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        out[it.fileName()] = f.open(QIODevice::ReadOnly)
                                 ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
                                 : QByteArray("<unreadable>");
    }
    return out;
}

// What the saved plans mean, in the columns every version has.
QStringList savedPlans(Database &db)
{
    QStringList all;
    // hist_Debts is read only in the columns layout 1 already has, so files of every layout
    // compare on what they share; sqlite_sequence makes the autoincrement counters part of what
    // must survive.
    all << rows(db, QStringLiteral("SELECT * FROM hist_Plan ORDER BY PlanID"));
    all << rows(db, QStringLiteral("SELECT PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment, OMI, "
                                   "Snowball, Avalanche FROM hist_Debts ORDER BY rowid"));
    all << rows(db, QStringLiteral("SELECT * FROM hist_OneOffPayments ORDER BY rowid"));
    all << rows(db, QStringLiteral("SELECT * FROM sqlite_sequence ORDER BY name"));
    return all;
}

QStringList savedPlans(const QString &path)
{
    Database db;
    // Opened read-only, so measuring a file never changes it.
    db.openReadOnly(path);
    return savedPlans(db);
}

QStringList layout(Database &db)
{
    // Each table's and view's columns in order, with declared type, NOT NULL flag, default and
    // hidden flag, then each index with its table; objects whose names start with sqlite are left
    // out. Equal lists mean two files were built alike.
    return rows(db, QStringLiteral("SELECT m.type, m.name, p.name, p.type, p.\"notnull\", p.dflt_value, p.hidden "
                                   "FROM sqlite_master m, pragma_table_xinfo(m.name) p "
                                   "WHERE m.name NOT LIKE 'sqlite%' ORDER BY m.name, p.cid"))
           + rows(db, QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' "
                                     "AND name NOT LIKE 'sqlite%' ORDER BY name"));
}

// A followed plan in the columns layout 3 has.
QStringList followedPlans(Database &db)
{
    // Files without hist_CheckIns give an empty list, which the tests use as the mark of a layout
    // before 3.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'hist_CheckIns'")).toInt() == 0)
        return {};
    return rows(db, QStringLiteral("SELECT PlanID, Month, Balance FROM hist_Baseline ORDER BY rowid"))
           + rows(db, QStringLiteral("SELECT PlanID, Month, CreditorName, Balance, PriorBalance, PriorStartDate "
                                     "FROM hist_CheckIns ORDER BY rowid"));
}

// Debts whose id is not their place in their plan's Priority order.
const char kOutOfOrderIds[] = "SELECT PlanID, Priority, DebtID FROM hist_Debts d WHERE DebtID IS NOT (SELECT COUNT(*) "
                              "FROM hist_Debts e WHERE e.PlanID = d.PlanID AND (e.Priority < d.Priority OR "
                              "(e.Priority = d.Priority AND e.rowid <= d.rowid)))";
// Each plan's debts have ids, none repeated.
const char kMissingOrRepeatedIds[] = "SELECT PlanID, DebtID, COUNT(*) FROM hist_Debts GROUP BY PlanID, DebtID "
                                     "HAVING COUNT(*) > 1 OR DebtID IS NULL";

int fileVersion(const QString &path)
{
    Database db;
    db.openReadOnly(path);
    // The layout number is the file's user_version; layout 1 files record 0.
    return db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

// A database an earlier release left (layout 1: before layout versions;
// layout 2: with promotions; layout 3: following a plan, one plan followed):
// its shipped file, never opened ("shipped", no write-ahead log), or opened by
// it and holding a plan the person saved ("used").
class OldDatabase {
public:
    explicit OldDatabase(bool used, int version = 1)
    {
        path = dir.filePath(QStringLiteral("Orvessa.db"));
        // Version 1 and 2 pick their own shipped file; every other value picks the layout 3 one.
        const char *shipped = version == 1 ? ORVESSA_RELEASE_V1_DB
                              : version == 2 ? ORVESSA_RELEASE_V2_DB
                                             : ORVESSA_RELEASE_V3_DB;
        EXPECT_TRUE(QFile::copy(QString::fromUtf8(shipped), path));
        // The copied file is given owner read and write permissions only.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!used)
            return;
        Database db;
        db.open(path);
        // The debts and the one-off payment assume the new plan receives PlanID 36; deleting
        // Kohl's from plan 1 makes a removed debt part of what the upgrade must keep.
        db.execBatch(QStringLiteral(
            "INSERT INTO hist_Plan (PlanName, StartDate, Strategy, PledgeMoney, PlanType, DateCreated, DateLastUpdated) "
            "VALUES ('Mine', '2026-09-01', 'Snowball', 150, 'Deferred', '2026-08-30', '2026-08-31');"
            "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES "
            "(36, 1, 'Credit Card', 'Store card', 24.99, 812.45, 40), (36, 2, 'Loan', 'Car', 6.5, 9100, 310.5);"
            "INSERT INTO hist_OneOffPayments (PlanId, OneOffDate, OneOffPayment) VALUES (36, '2027-01-15', 400);"
            "DELETE FROM hist_Debts WHERE PlanID = 1 AND CreditorName = 'Kohl''s';"));
        // Layouts from 2 on have promotion columns, so the store card carries a deferred promotion
        // that the upgrade must keep.
        if (version >= 2)
            db.execBatch(QStringLiteral("UPDATE hist_Debts SET PromoAPR = 0, PromoEndDate = '2027-06-01', PromoDeferred = 1 "
                                        "WHERE PlanID = 36 AND CreditorName = 'Store card';"));
    }
    QString copyPath(int n = 1) const
    {
        // The first copy is the file name plus ".before-v" and the current layout number; copy n
        // above 1 adds ".n", so with layout 4 the third copy ends in ".before-v4.3".
        return path + QStringLiteral(".before-v%1").arg(CurrentSchemaVersion) + (n > 1 ? u'.' + QString::number(n) : QString());
    }

    QTemporaryDir dir;
    QString path;
};

struct Kind {
    // Doubles as the test name; used and version go to OldDatabase.
    const char *name;
    bool used;
    int version;
};

class Upgrade : public ::testing::TestWithParam<Kind> {
protected:
    // A fixed date makes dated backups and anything else that reads today the same at every run;
    // TearDown clears it so other tests see the real clock.
    void SetUp() override { Clock::Override = [] { return QDate(2026, 12, 24); }; }
    void TearDown() override { Clock::Override = nullptr; }
};

TEST_P(Upgrade, KeepsEveryPlanAddsNoPromotionAndKeepsACopy)
{
    OldDatabase old(GetParam().used, GetParam().version);
    const QStringList before = savedPlans(old.path);
    const int version = GetParam().version;
    // Layout 1 files record 0, later ones their own layout number.
    ASSERT_EQ(fileVersion(old.path), version == 1 ? 0 : version);
    // Lists every debt with a promotion set; a layout 1 file has no such columns before the
    // upgrade, so its list stays empty and must also be empty afterwards.
    const QString promotions = QStringLiteral("SELECT PlanID, CreditorName, PromoAPR, PromoEndDate, PromoDeferred "
                                              "FROM hist_Debts WHERE PromoEndDate IS NOT NULL OR PromoDeferred <> 0");
    QStringList promotionsBefore;
    QStringList followedBefore;
    {
        // The read-only connection is closed at the end of this block, before TdmSQLite opens the
        // file.
        Database db;
        db.openReadOnly(old.path);
        if (version >= 2)
            promotionsBefore = rows(db, promotions);
        followedBefore = followedPlans(db);
    }
    // Only layout 3 files come with followed-plan rows.
    ASSERT_EQ(followedBefore.isEmpty(), version < 3);
    {
        // Opening the file through TdmSQLite runs the upgrade.
        TdmSQLite dm(old.path);
        Database &db = dm.conSQLite();
        EXPECT_EQ(SchemaVersion(db), CurrentSchemaVersion);
        EXPECT_EQ(savedPlans(db), before);
        EXPECT_EQ(rows(db, promotions), promotionsBefore);
        EXPECT_EQ(followedPlans(db), followedBefore);
        // Every saved debt is numbered by its place in its plan; nothing is
        // held and no baseline row names a debt.
        EXPECT_EQ(rows(db, QString::fromLatin1(kOutOfOrderIds)), QStringList());
        // Both counts must be zero, so their sum is compared with 0.
        EXPECT_EQ(rows(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM hist_Debts WHERE DeferredHeld IS NOT 0) "
                                          "+ (SELECT COUNT(*) FROM hist_Baseline WHERE DebtID IS NOT NULL)")),
                  QStringList{QStringLiteral("0")});
        // A check-in names its debt where its creditor names one debt of its plan.
        if (version == 3) {
            // Kohl's and Mom & Dad each name one debt of plan 2 and get its id; Old card names
            // none and stays empty.
            EXPECT_EQ(rows(db, QStringLiteral("SELECT PlanID, CreditorName, DebtID FROM hist_CheckIns ORDER BY rowid")),
                      (QStringList{QStringLiteral("2|Kohl's|1"), QStringLiteral("2|Mom & Dad|5"),
                                   QStringLiteral("2|Kohl's|1"), QStringLiteral("2|Old card|")}));
        }
        // Upgraded and new files have one layout.
        TemplateCopy fresh;
        Database current;
        current.openReadOnly(fresh.path);
        EXPECT_EQ(layout(db), layout(current));
        // Plan 36 exists only in used files; shipped files are checked with plan 2.
        dm.CopyPlanFromHist(GetParam().used ? 36 : 2);
        // Copying a saved plan into the working tables keeps its ids in priority order: two debts
        // for the used plan, five for plan 2.
        EXPECT_EQ(rows(db, QStringLiteral("SELECT group_concat(DebtID) FROM (SELECT DebtID FROM Debts ORDER BY Priority)")),
                  QStringList{GetParam().used ? QStringLiteral("1,2") : QStringLiteral("1,2,3,4,5")});
        if (version == 1) {
            // Layout 1 had no promotion columns, so every working debt must have a NULL rate and
            // end date and PromoDeferred 0.
            EXPECT_EQ(rows(db, QStringLiteral("SELECT DISTINCT PromoAPR, PromoEndDate, PromoDeferred FROM Debts")),
                      QStringList{QStringLiteral("||0")});
        }
    }
    // Checked after TdmSQLite is gone, so the copy is looked at as it stays on disk.
    ASSERT_TRUE(QFileInfo::exists(old.copyPath()));
    // The copy may carry no permission bits beyond owner read and write.
    EXPECT_EQ(QFileInfo(old.copyPath()).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());
    // The copy keeps the old layout number and the same saved plans.
    EXPECT_EQ(fileVersion(old.copyPath()), version == 1 ? 0 : version);
    EXPECT_EQ(savedPlans(old.copyPath()), before);
    // The same file as it was is among the dated backups, to go back to.
    const std::vector<TBackupInfo> backups = TBackups(TBackups::FolderFor(old.path)).List();
    // Exactly one backup exists, of the upgrade kind, and it holds the file as it was before the
    // upgrade.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups.front().Kind, TBackupKind::Upgrade);
    EXPECT_EQ(fileVersion(backups.front().Path), version == 1 ? 0 : version);
    EXPECT_EQ(savedPlans(backups.front().Path), before);
}

TEST_P(Upgrade, ASecondStartChangesNothing)
{
    OldDatabase old(GetParam().used, GetParam().version);
    { TdmSQLite first(old.path); }
    const auto copies = folderState(old.dir.path());
    QStringList schema;
    {
        Database db;
        db.openReadOnly(old.path);
        schema = rows(db, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
    }
    { TdmSQLite second(old.path); }
    // The working plan is written at every start; the layout and the copy are not.
    auto after = folderState(old.dir.path());
    // Only the database file itself may differ between the two starts; every other file directly
    // in the folder must keep its bytes.
    after.erase(QStringLiteral("Orvessa.db"));
    auto expected = copies;
    expected.erase(QStringLiteral("Orvessa.db"));
    EXPECT_EQ(after, expected);
    Database db;
    db.openReadOnly(old.path);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), CurrentSchemaVersion);
    // The same schema text after the second start shows that no upgrade step ran again.
    EXPECT_EQ(rows(db, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")), schema);
}

TEST_P(Upgrade, AnEarlierCopyIsNeverOverwritten)
{
    OldDatabase old(GetParam().used, GetParam().version);
    // Copies 1 and 2 are taken, so the upgrade must write copyPath(3) and leave both untouched.
    for (const QString &taken : {old.copyPath(1), old.copyPath(2)}) {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier copy");
    }
    const QStringList before = savedPlans(old.path);
    { TdmSQLite dm(old.path); }
    for (const QString &taken : {old.copyPath(1), old.copyPath(2)}) {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("an earlier copy"));
    }
    EXPECT_EQ(savedPlans(old.copyPath(3)), before);
}

// A copy cut short by a kill leaves nothing the next start keeps: neither one
// still under its working name nor one beside the journal of its unfinished
// write (as earlier versions wrote it in place). Whole copies stay, and the
// upgrade's own copy is whole under its final name.
TEST(UpgradeCopy, CutShortCopiesGoAndWholeOnesStay)
{
    OldDatabase old(true, 3);
    const QString db = old.path;
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Leftovers of a copy cut short while still under its working name, with its journal.
    write(db + QStringLiteral(".before-v4.partial"), "half a copy");
    write(db + QStringLiteral(".before-v4.partial-journal"), "its journal");
    // A copy written in place whose journal is still beside it, so its write never finished.
    write(db + QStringLiteral(".before-v3"), "a copy whose write was cut short");
    write(db + QStringLiteral(".before-v3-journal"), "the journal of that write");
    // A whole earlier copy has no journal beside it and must stay.
    ASSERT_TRUE(QFile::copy(db, db + QStringLiteral(".before-v2"))); // a whole earlier copy
    // Only the database's own copy names are cleared; another .partial file in the folder must
    // stay.
    write(old.dir.filePath(QStringLiteral("notes.partial")), "not ours");
    const QStringList before = savedPlans(db);
    { TdmSQLite dm(db); }
    QStringList left = QDir(old.dir.path()).entryList(QDir::Files);
    left.sort();
    // Left are the database, the whole earlier copy, the upgrade's new copy and the unrelated
    // file; the cut-short copies and journals are gone.
    EXPECT_EQ(left, (QStringList{QStringLiteral("Orvessa.db"), QStringLiteral("Orvessa.db.before-v2"),
                                 QStringLiteral("Orvessa.db.before-v4"), QStringLiteral("notes.partial")}));
    // The new copy under its final name holds the plans as they were before the upgrade.
    EXPECT_EQ(savedPlans(db + QStringLiteral(".before-v4")), before);
}

TEST_P(Upgrade, TheCommandLineCopyIsUpgradedAndTheFileIsNot)
{
    OldDatabase old(GetParam().used, GetParam().version);
    const auto files = folderState(old.dir.path());
    {
        // The PrivateCopy open serves an upgraded database through dm, yet no file in the folder
        // may change.
        TdmSQLite dm(old.path, TdmSQLite::PrivateCopy{});
        EXPECT_EQ(SchemaVersion(dm.conSQLite()), CurrentSchemaVersion);
        dm.CopyPlanFromHist(2);
        // All five debts of plan 2 have PromoDeferred 0 once upgraded.
        EXPECT_EQ(dm.conSQLite().scalar(QStringLiteral("SELECT COUNT(*) FROM Debts WHERE PromoDeferred = 0")).toInt(), 5);
    }
    EXPECT_EQ(folderState(old.dir.path()), files);
}

INSTANTIATE_TEST_SUITE_P(OldFiles, Upgrade,
                         ::testing::Values(Kind{"Shipped", false, 1}, Kind{"Used", true, 1}, Kind{"ShippedLayout2", false, 2},
                                           Kind{"UsedLayout2", true, 2}, Kind{"ShippedLayout3", false, 3},
                                           Kind{"UsedLayout3", true, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

// A layout this program does not know, newer or below 0, is never treated as
// an older one: refused with its own message, the folder left as it was.
struct Unknown {
    const char *name;
    int version;
    std::vector<const char *> message;
};

class UnknownLayout : public ::testing::TestWithParam<Unknown> {};

TEST_P(UnknownLayout, IsRefusedWithAMessageAndNeverChanged)
{
    TemplateCopy copy;
    {
        Database db;
        db.open(copy.path);
        db.execBatch(QStringLiteral("PRAGMA user_version = %1;").arg(GetParam().version));
    }
    const auto files = folderState(copy.dir.path());
    // Both the program's own open and the command line's private-copy open are tried on the same
    // file.
    const std::vector<std::pair<const char *, std::function<void()>>> openers{
        {"program", [&] { TdmSQLite dm(copy.path); }},
        {"command line", [&] { TdmSQLite dm(copy.path, TdmSQLite::PrivateCopy{}); }},
    };
    for (const auto &[who, open] : openers) {
        SCOPED_TRACE(who);
        try {
            open();
            // Reaching this line means the open did not throw.
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            const QString text = QString::fromUtf8(e.what());
            for (const char *part : GetParam().message)
                EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << e.what();
            // Every refusal message also says the file was not changed and names its path.
            EXPECT_TRUE(text.contains(QLatin1String("It was not changed."))) << e.what();
            EXPECT_TRUE(text.contains(copy.path)) << e.what();
        }
        // Checked after each opener, so a change made by either one is caught at that opener.
        EXPECT_EQ(folderState(copy.dir.path()), files);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, UnknownLayout,
                         ::testing::Values(Unknown{"Newer", 99, {"was made by a newer version of Orvessa", "layout 99"}},
                                           Unknown{"Negative", -1, {"records a layout Orvessa does not know (-1;"}},
                                           Unknown{"MostNegative", INT_MIN, {"does not know (-2147483648;"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// The program's own upgrade refuses one too, whoever calls it.
TEST(UpgradeOfAnUnknownLayout, IsRefused)
{
    TemplateCopy copy;
    Database db;
    db.open(copy.path);
    db.execBatch(QStringLiteral("PRAGMA user_version = -3;"));
    const QStringList before = layout(db);
    // UpgradeSchema is called on an open connection directly, not through TdmSQLite, and must
    // still throw.
    EXPECT_THROW(UpgradeSchema(db), DbError);
    // After the throw the layout number and the whole layout are as they were.
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), -3);
    EXPECT_EQ(layout(db), before);
}

// ------------------------------------------------------------ hand-upgraded files

// A file that already has part of a newer layout, added by hand or by another
// tool, upgrades and keeps what it holds.
struct HandMade {
    const char *name;
    bool used;
    int version;
    // Runs on the old file without touching user_version, so the upgrade sees the old number but
    // finds some newer columns already there.
    const char *sql; // run on the old file, keeping its layout number
    // When true, the upgraded file must have exactly the layout of a new file.
    bool sameLayout; // the columns were added as the program adds them
    // query -> rows after the upgrade
    std::vector<std::pair<const char *, QStringList>> expected;
};

// Lets the test framework print a case by its name.
void PrintTo(const HandMade &h, std::ostream *os)
{
    *os << h.name;
}

// %1 is the table name; the three promotion columns as the program declares them.
const char kPromotionColumns[] = "ALTER TABLE [%1] ADD COLUMN [PromoAPR] DECIMAL(19, 4);"
                                 "ALTER TABLE [%1] ADD COLUMN [PromoEndDate] DATE;"
                                 "ALTER TABLE [%1] ADD COLUMN [PromoDeferred] INTEGER NOT NULL DEFAULT 0;";

std::vector<HandMade> handMade()
{
    const QString promotions = QString::fromLatin1(kPromotionColumns);
    // Static, because the case keeps only the constData pointer, which must stay valid after
    // handMade returns.
    static const QByteArray layout1WithPromotions =
        (promotions.arg(QStringLiteral("Debts")) + promotions.arg(QStringLiteral("Debts_Temp"))
         + promotions.arg(QStringLiteral("hist_Debts"))
         + QStringLiteral("UPDATE hist_Debts SET PromoAPR = 1.5, PromoEndDate = '2027-06-01', PromoDeferred = 1 "
                          "WHERE PlanID = 2 AND CreditorName = 'Visa';"))
            .toUtf8();
    return {
        {"LayoutOneWithThePromotionColumns", false, 1, layout1WithPromotions.constData(), true,
         {{"SELECT PlanID, CreditorName, PromoAPR, PromoEndDate, PromoDeferred FROM hist_Debts "
           "WHERE PromoEndDate IS NOT NULL OR PromoDeferred <> 0",
           {QStringLiteral("2|Visa|1.5|2027-06-01|1")}}}},
        // Declared as another tool might: nullable, and before the rest.
        {"LayoutOneWithANullablePromoDeferred", true, 1,
         "ALTER TABLE hist_Debts ADD COLUMN PromoDeferred INTEGER;"
         "UPDATE hist_Debts SET PromoDeferred = 1 WHERE PlanID = 36 AND Priority = 2;",
         false,
         {{"SELECT PlanID, Priority, PromoDeferred FROM hist_Debts WHERE PromoDeferred IS NOT 0",
           {QStringLiteral("36|2|1")}}}},
        {"LayoutTwoWithTheFollowTables", true, 2,
         "CREATE TABLE [hist_Baseline] ([PlanID] INTEGER, [Month] DATE, [Balance] DECIMAL(19, 4));"
         "CREATE TABLE [hist_CheckIns] ([PlanID] INTEGER, [Month] DATE, [CreditorName] VARCHAR(50), "
         "[Balance] DECIMAL(19, 4), [PriorBalance] DECIMAL(19, 4), [PriorStartDate] DATE);"
         "INSERT INTO hist_Baseline VALUES (36, '2026-09-01', 9912.45), (36, '2026-10-01', 9500);"
         "INSERT INTO hist_CheckIns VALUES (36, '2026-10-01', 'Car', 8800, 9100, '2026-09-01');",
         true,
         {{"SELECT PlanID, Month, Balance, DebtID FROM hist_Baseline ORDER BY rowid",
           {QStringLiteral("36|2026-09-01|9912.45|"), QStringLiteral("36|2026-10-01|9500|")}},
          {"SELECT PlanID, Month, CreditorName, Balance, PriorBalance, PriorStartDate, DebtID FROM hist_CheckIns",
           {QStringLiteral("36|2026-10-01|Car|8800|9100|2026-09-01|2")}}}},
        // Some ids set, one of them repeated in its plan, and deferred
        // interest held on a debt; a second debt makes a check-in's name
        // name two debts.
        {"LayoutThreeWithSomeDebtIds", false, 3,
         "ALTER TABLE hist_Debts ADD COLUMN [DebtID] INTEGER;"
         "ALTER TABLE hist_Debts ADD COLUMN [DeferredHeld] DECIMAL(19, 4) NOT NULL DEFAULT 0;"
         "UPDATE hist_Debts SET DebtID = 9 WHERE PlanID = 1 AND CreditorName = 'Kohl''s';"
         "UPDATE hist_Debts SET DebtID = 1 WHERE PlanID = 3 AND CreditorName = 'My House';"
         "UPDATE hist_Debts SET DebtID = 4 WHERE PlanID = 2 AND CreditorName IN ('Discover', 'Visa');"
         "UPDATE hist_Debts SET PromoAPR = 0, PromoEndDate = '2027-06-01', PromoDeferred = 1, DeferredHeld = 31.25 "
         "WHERE PlanID = 2 AND CreditorName = 'Visa';"
         "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES "
         "(2, 6, 'Loan', 'Mom & Dad', 0, 200, 20);",
         true,
         {{"SELECT PlanID, group_concat(DebtID) FROM (SELECT PlanID, DebtID FROM hist_Debts "
           "ORDER BY PlanID, Priority, rowid) GROUP BY PlanID",
           {QStringLiteral("1|1,9,3,4,5"), QStringLiteral("2|1,2,4,7,5,6"), QStringLiteral("3|7,2,3,4,5,1")}},
          {"SELECT PlanID, CreditorName, DeferredHeld FROM hist_Debts WHERE DeferredHeld <> 0",
           {QStringLiteral("2|Visa|31.25")}},
          {"SELECT CreditorName, DebtID FROM hist_CheckIns ORDER BY rowid",
           {QStringLiteral("Kohl's|1"), QStringLiteral("Mom & Dad|"), QStringLiteral("Kohl's|1"),
            QStringLiteral("Old card|")}}}},
    };
}

class HandUpgraded : public ::testing::TestWithParam<HandMade> {};

TEST_P(HandUpgraded, UpgradesKeepingWhatTheFileHolds)
{
    const HandMade &c = GetParam();
    OldDatabase old(c.used, c.version);
    {
        Database db;
        db.open(old.path);
        db.execBatch(QString::fromUtf8(c.sql));
    }
    // Measured after the hand-made changes, so they are part of what the upgrade must keep.
    const QStringList before = savedPlans(old.path);
    TdmSQLite dm(old.path);
    Database &db = dm.conSQLite();
    EXPECT_EQ(SchemaVersion(db), CurrentSchemaVersion);
    EXPECT_EQ(savedPlans(db), before);
    // Every debt ends with an id that is unique in its plan; the order check is left out here
    // because hand-set ids may be kept.
    EXPECT_EQ(rows(db, QString::fromLatin1(kMissingOrRepeatedIds)), QStringList());
    for (const auto &[sql, expected] : c.expected)
        EXPECT_EQ(rows(db, QString::fromUtf8(sql)), expected) << sql;
    if (c.sameLayout) {
        TemplateCopy fresh;
        Database current;
        current.openReadOnly(fresh.path);
        EXPECT_EQ(layout(db), layout(current));
    }
    EXPECT_EQ(savedPlans(old.copyPath()), before);
    // Every saved plan opens and saves again with its ids and amounts held.
    const QString debts = QStringLiteral("SELECT PlanID, Priority, CreditorName, DebtID, DeferredHeld FROM hist_Debts "
                                         "ORDER BY PlanID, Priority");
    const QStringList upgraded = rows(db, debts);
    // Each saved plan is copied into the working tables and saved back under its own id, after
    // which the ids and held amounts must be as the upgrade left them.
    for (const QString &id : rows(db, QStringLiteral("SELECT PlanID FROM hist_Plan ORDER BY PlanID"))) {
        int planId = id.toInt();
        dm.CopyPlanFromHist(planId);
        dm.SavePlan(planId);
    }
    EXPECT_EQ(rows(db, debts), upgraded);
}

INSTANTIATE_TEST_SUITE_P(Files, HandUpgraded, ::testing::ValuesIn(handMade()),
                         [](const auto &info) { return std::string(info.param.name); });

// ------------------------------------------------------------ failures

// A fault that holds while the program starts; it returns what lifts it.
using Fault = std::function<std::function<void()>(const QString &path)>;

struct Failure {
    const char *name;
    bool used;
    int version;
    // Changes the file for good before anything is measured; may be empty.
    std::function<void(const QString &path)> prepare;
    // Applied just before the start, after the folder has been measured.
    Fault fault;
    std::vector<const char *> message;
    // False when the prepared change stays in the file and keeps every later start failing.
    bool nextStartWorks = true;
};

void PrintTo(const Failure &f, std::ostream *os)
{
    *os << f.name;
}

std::vector<Failure> failures()
{
    return {
        {"LastStepFails", false, 1,
         [](const QString &path) {
             // The saved debts are numbered last: the steps before must go too.
             // Not through Database: the file keeps its journal mode.
             std::unique_ptr<sqlite3, int (*)(sqlite3 *)> raw(nullptr, sqlite3_close);
             sqlite3 *h = nullptr;
             ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
             raw.reset(h);
             // The trigger aborts any update of hist_Debts, which the final numbering step needs,
             // so every earlier step of the upgrade must be undone as well.
             ASSERT_EQ(sqlite3_exec(h, "CREATE TRIGGER [no_update] BEFORE UPDATE ON hist_Debts "
                                       "BEGIN SELECT RAISE(ABORT, 'hist_Debts is read-only here'); END;",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         [](const QString &) { return [] {}; }, {"hist_Debts is read-only here"}, false},
        {"LayoutThreeStepFails", true, 2,
         [](const QString &path) {
             Database db;
             db.open(path);
             // An index with the name layout 3 uses already exists, on another table, so the step
             // that creates it fails with "already exists".
             db.execBatch(QStringLiteral("CREATE INDEX [hist_CheckIns_PlanID] ON [hist_Debts] ([PlanID]);"));
         },
         [](const QString &) { return [] {}; }, {"already exists"}, false},
        {"AnotherProgramWrites", true, 1, {},
         [](const QString &path) {
             // Shared, so the connection outlives this lambda inside the function that lifts the
             // fault.
             auto other = std::make_shared<Database>();
             other->open(path);
             // BEGIN IMMEDIATE holds the write lock while the program starts, and ROLLBACK in the
             // returned function releases it.
             other->execBatch(QStringLiteral("BEGIN IMMEDIATE;"));
             return std::function<void()>([other] {
                 other->execBatch(QStringLiteral("ROLLBACK;"));
                 other->close();
             });
         },
         {"Another program is using"}},
        {"FullDisk", true, 1, {},
         [](const QString &path) {
             // A write past the limit fails with EFBIG instead of killing.
             const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
             rlimit old{};
             EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
             // The soft limit is half the file's size, so no whole copy of the file can be
             // written.
             const rlim_t size = rlim_t(QFileInfo(path).size() / 2);
             const rlimit lim{size, old.rlim_max};
             EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
             return std::function<void()>([old, oldSignal] {
                 setrlimit(RLIMIT_FSIZE, &old);
                 std::signal(SIGXFSZ, oldSignal);
             });
         },
         {"Free some space"}},
        {"ReadOnlyFolder", false, 1, {},
         [](const QString &path) {
             const QString folder = QFileInfo(path).path();
             const auto all = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
             const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
             const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
             // The file itself can be written; only its folder cannot.
             QFile::setPermissions(path, all | write);
             QFile::setPermissions(folder, all | enter);
             // Root writes anywhere; the program runs as nobody then.
             const bool root = geteuid() == 0;
             if (root) {
                 EXPECT_EQ(seteuid(65534), 0);
             }
             return std::function<void()>([root, folder] {
                 if (root) {
                     EXPECT_EQ(seteuid(0), 0);
                 }
                 QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
             });
         },
         {"or its folder cannot be written", "Cannot create the copy"}},
    };
}

class FailedUpgrade : public ::testing::TestWithParam<Failure> {};

TEST_P(FailedUpgrade, LeavesTheFileAsItWasAndSaysWhy)
{
    const Failure &c = GetParam();
    OldDatabase old(c.used, c.version);
    // Applied before the folder is measured, so a lasting change belongs to the expected state.
    if (c.prepare)
        c.prepare(old.path);
    const auto before = folderState(old.dir.path());
    QString text;
    {
        const std::function<void()> lift = c.fault(old.path);
        try {
            TdmSQLite dm(old.path);
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            text = QString::fromUtf8(e.what());
        }
        // The fault is lifted after the catch and before the later open that checks the next
        // start.
        lift();
    }
    for (const char *part : c.message)
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << qPrintable(text);
    // Every failure message carries these phrases and the file's path, whatever the fault.
    for (const char *part : {"could not bring the database", "It was not changed", "earlier version of Orvessa"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << qPrintable(text);
    EXPECT_TRUE(text.contains(old.path)) << qPrintable(text);
    // No file directly in the folder changed: no copy appeared, and the database kept its bytes.
    EXPECT_EQ(folderState(old.dir.path()), before);
    // Once lifted, a fault must not block the next start, which then upgrades and keeps its copy.
    if (c.nextStartWorks) {
        TdmSQLite dm(old.path);
        EXPECT_EQ(SchemaVersion(dm.conSQLite()), CurrentSchemaVersion);
        EXPECT_TRUE(QFileInfo::exists(old.copyPath()));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedUpgrade, ::testing::ValuesIn(failures()),
                         [](const auto &info) { return std::string(info.param.name); });

// Once the upgrade has committed the file has changed: a start that fails
// after it says so, and where the copy is. The fault is a file whose working
// plan cannot be emptied, which strikes only after the upgrade.
TEST(FailedStartAfterUpgrade, SaysTheFileWasUpgradedAndWhereTheCopyIs)
{
    OldDatabase old(true, 3);
    {
        Database db;
        db.open(old.path);
        // The upgrade itself never deletes from Plan, so this trigger strikes only in the start's
        // later steps, after the upgrade has committed.
        db.execBatch(QStringLiteral("CREATE TRIGGER [keep_plan] BEFORE DELETE ON [Plan] "
                                    "BEGIN SELECT RAISE(ABORT, 'the working plan cannot be emptied'); END;"));
    }
    const QStringList before = savedPlans(old.path);
    QString text;
    try {
        TdmSQLite dm(old.path);
        ADD_FAILURE() << "opened";
    } catch (const DbError &e) {
        text = QString::fromUtf8(e.what());
    }
    for (const QString &part : {QStringLiteral("brought the database"), QStringLiteral("up to date"), old.path,
                                old.copyPath(), QStringLiteral("the working plan cannot be emptied")})
        EXPECT_TRUE(text.contains(part)) << qPrintable(part) << "\n" << qPrintable(text);
    // The file was changed, so the message must not say otherwise.
    EXPECT_FALSE(text.contains(QLatin1String("not changed"))) << qPrintable(text);
    // The committed upgrade stays; the copy keeps layout 3, and both hold the same saved plans.
    EXPECT_EQ(fileVersion(old.path), CurrentSchemaVersion);
    EXPECT_EQ(savedPlans(old.path), before);
    EXPECT_EQ(fileVersion(old.copyPath()), 3);
    EXPECT_EQ(savedPlans(old.copyPath()), before);
}

// ------------------------------------------------------------ promotions travel

TEST(Promotions, TravelWithTheirDebtThroughSaveOpenRenumberAndSaveAs)
{
    // Today is fixed for the saves below and cleared again at the end of the test.
    Clock::Override = [] { return QDate(2026, 12, 24); };
    TemplateCopy copy;
    TdmSQLite dm(copy.path);
    Database &db = dm.conSQLite();
    // One working debt with a deferred promotion and one without any, which must keep NULL rate
    // and end date and PromoDeferred 0.
    db.execBatch(QStringLiteral(
        "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, "
        "PromoDeferred) VALUES (1, 'Credit Card', 'Promo card', 24.99, 1200, 60, 2.99, '2027-03-31', 1);"
        "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES "
        "(2, 'Credit Card', 'Plain card', 29.99, 300, 35);"));
    const QString promos = QStringLiteral("SELECT CreditorName, PromoAPR, PromoEndDate, PromoDeferred FROM %1 "
                                          "ORDER BY CreditorName");
    const QStringList expected{QStringLiteral("Plain card|||0"), QStringLiteral("Promo card|2.99|2027-03-31|1")};
    // The same variable passed to SavePlan then names the saved plan for CopyPlanFromHist and for
    // the hist_Debts query below.
    int id = 0;
    dm.SavePlan(id);
    // The working plan is started afresh before the saved one is read back, so the promotion
    // values must come from the saved plan.
    dm.InitializeNewPlan();
    dm.CopyPlanFromHist(id);
    EXPECT_EQ(rows(db, promos.arg(QStringLiteral("Debts"))), expected);
    // Avalanche puts the plain card (higher rate) first: the values follow their debt.
    RenumberDebts(db, SortClauseForStrategy(QStringLiteral("Avalanche")));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT Priority, CreditorName FROM Debts ORDER BY Priority")),
              (QStringList{QStringLiteral("1|Plain card"), QStringLiteral("2|Promo card")}));
    EXPECT_EQ(rows(db, promos.arg(QStringLiteral("Debts"))), expected);
    // SaveAs returns the new plan's id; both the new and the first saved plan must carry the same
    // promotion values.
    const int copied = WorkingPlan(db).SaveAs(QStringLiteral("With a promotion"), QDate(2026, 12, 24), 0);
    EXPECT_EQ(rows(db, promos.arg(QStringLiteral("hist_Debts WHERE PlanID = %1").arg(copied))), expected);
    EXPECT_EQ(rows(db, promos.arg(QStringLiteral("hist_Debts WHERE PlanID = %1").arg(id))), expected);

    TPaymentPlan plan;
    // Read in priority order, the plain card comes first: its NULL promotion rate reads as 0 and
    // its NULL end date as a date that is not ok().
    TPaymentRec(db).ReadPaymentPlan(plan, PrioritySortIndex);
    const std::vector<TDebts> &debts = plan.arrDebts;
    ASSERT_EQ(debts.size(), 2u);
    EXPECT_EQ(debts[0].CreditorName, QStringLiteral("Plain card"));
    EXPECT_EQ(debts[0].PromoAPR, 0.0);
    EXPECT_FALSE(debts[0].PromoEnd.ok());
    EXPECT_FALSE(debts[0].PromoDeferred);
    EXPECT_EQ(debts[1].PromoAPR, 2.99);
    EXPECT_EQ(debts[1].PromoEnd, 2027y / March / 31d);
    EXPECT_TRUE(debts[1].PromoDeferred);
    Clock::Override = nullptr;
}

} // namespace
