#include "store/TdmSQLite.h"

#include "base/Clock.h"
#include "store/SchemaVersion.h"
#include "store/TBackups.h"
#include "store/WorkingPlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// Thrown when the file itself is wrong, as opposed to the place it is in.
class EDamagedDatabase : public DbError {
public:
    using DbError::DbError;
};

// Thrown when an older file could not be brought up to date; it holds the
// whole message.
class EUpgradeFailed : public DbError {
public:
    using DbError::DbError;
};

[[noreturn]] void throwDamaged(const QString &path, const QString &detail)
{
    throw EDamagedDatabase(TdmSQLite::DamagedDatabaseMessage(path, detail).toStdString());
}

// The tables a start writes to. They hold one plan, so checking them costs
// the same on any history; the whole file is checked apart (WholeFileDamage).
const char *const WorkingTables[] = {"Plan", "Debts", "OneOffPayments", "Debts_Temp"};

// Reads only: a file that fails here must stay byte for byte as it was.
void checkPlanDatabase(Database &db, const QString &path)
{
    try {
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                                     "('Plan', 'Debts', 'hist_Plan', 'tblKXPaymentsFromArray')")).toInt() != 4)
            throwDamaged(path, QFileInfo(path).size() == 0 ? QStringLiteral("The file is empty.")
                                                           : QStringLiteral("The tables of a plan are missing."));
        for (const char *table : WorkingTables) {
            // A file of an earlier layout may lack a table it gets later.
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = :t"),
                          {{QStringLiteral(":t"), QLatin1String(table)}}).toInt() == 0)
                continue;
            const QString check = db.scalar(QStringLiteral("PRAGMA quick_check(%1);").arg(QLatin1String(table))).toString();
            if (check != QLatin1String("ok"))
                throwDamaged(path, check);
        }
        if (const int version = SchemaVersion(db); version > CurrentSchemaVersion)
            throw EDamagedDatabase(TdmSQLite::NewerDatabaseMessage(path, version).toStdString());
        else if (version < 1)
            throw EDamagedDatabase(TdmSQLite::UnknownLayoutMessage(path, version).toStdString());
    } catch (const EDamagedDatabase &) {
        throw;
    } catch (const DbError &e) {
        // Only what the file holds makes it damaged; a folder that cannot be
        // written or a full disk are the place's fault.
        if (TdmSQLite::IsDamage(e))
            throwDamaged(path, QString::fromUtf8(e.what()));
        throw;
    }
}

} // namespace

QString TdmSQLite::DamagedDatabaseMessage(const QString &path, const QString &detail)
{
    return QStringLiteral("The database %1 is damaged or is not an Orvessa database. It was not changed.\n"
                          "Move it away and start Orvessa again to get a new database, or restore it from a backup.\n%2")
        .arg(QDir::toNativeSeparators(path), detail);
}

QString TdmSQLite::UnusableDatabaseMessage(const QString &path, const QString &detail, bool write)
{
    return QStringLiteral("Orvessa cannot %1 the database %2. It was not changed.\n"
                          "Check that the file and the folder %3 can be %4 and that the disk has free space, "
                          "then start again.\n%5")
        .arg(write ? QStringLiteral("write to") : QStringLiteral("read"), QDir::toNativeSeparators(path),
             QDir::toNativeSeparators(QFileInfo(path).absolutePath()),
             write ? QStringLiteral("read and written") : QStringLiteral("read"), detail);
}

namespace {

// An open that failed on a full disk can leave an empty log and a shared
// index too short to hold anything: nothing was ever written to them, so
// they go rather than stay beside the database for good.
void removeUnusedWalFiles(const QString &databasePath)
{
    const QFileInfo wal(databasePath + QStringLiteral("-wal"));
    const QFileInfo shm(databasePath + QStringLiteral("-shm"));
    if (wal.isFile() && wal.size() == 0 && (!shm.exists() || (shm.isFile() && shm.size() < 32768))) {
        QFile::remove(wal.absoluteFilePath());
        if (shm.exists())
            QFile::remove(shm.absoluteFilePath());
    }
}

// Files made before the history had its lookup indexes get them (the saved
// plans by name for File > Open's pages): they only speed up what is read,
// so a file that cannot take them (a full disk) still works as before, just
// slower.
void addLookupIndexes(Database &db)
{
    try {
        Transaction tx(db);
        db.execBatch(QStringLiteral("CREATE INDEX IF NOT EXISTS [hist_Debts_PlanID] ON [hist_Debts] ([PlanID]);"
                                    "CREATE INDEX IF NOT EXISTS [hist_OneOffPayments_PlanId] ON [hist_OneOffPayments] ([PlanId]);"
                                    "CREATE INDEX IF NOT EXISTS [hist_Plan_PlanName] ON [hist_Plan] ([PlanName]);"));
        tx.commit();
    } catch (const DbError &) {
    }
}

} // namespace

namespace {

// What the person can do about a failed write, by SQLite's result code;
// empty when the code says nothing useful.
QString writeFailureCause(int code, const QString &path, const QString &again)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (code) {
    case SQLITE_FULL:
        return QStringLiteral("The disk that holds %1 is full. Free some space on it, then %2.").arg(file, again);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Another program is using %1. Close it (or wait until it is done), then %2.")
            .arg(file, again);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return QStringLiteral("%1 or its folder cannot be written. Check that both can be read and written, "
                              "then %2.")
            .arg(file, again);
    case SQLITE_IOERR:
        return QStringLiteral("The disk that holds %1 could not be written; it may be full or failing. "
                              "Free some space or check the disk, then %2.")
            .arg(file, again);
    default:
        return QString();
    }
}

} // namespace

QString TdmSQLite::FailedChangeMessage(const QString &action, const std::exception &e, const QString &path)
{
    const auto *db = dynamic_cast<const DbError *>(&e);
    const QString cause = writeFailureCause(db ? db->code() : 0, path, QStringLiteral("try again"));
    QString text = QStringLiteral("Orvessa could not %1. Nothing was changed: the plan that is open stays as it was.")
                       .arg(action);
    if (!cause.isEmpty())
        text += QStringLiteral("\n") + cause;
    return text + QStringLiteral("\n(") + QString::fromUtf8(e.what()) + u')';
}

QString TdmSQLite::FailedUpgradeMessage(const QString &path, const DbError &e)
{
    QString text = QStringLiteral("Orvessa could not bring the database %1 up to date for this version. It was not "
                                  "changed: it holds your plans as before, and the earlier version of Orvessa still "
                                  "opens it.")
                       .arg(QDir::toNativeSeparators(path));
    if (const QString cause = writeFailureCause(e.code(), path, QStringLiteral("start Orvessa again")); !cause.isEmpty())
        text += QStringLiteral("\n") + cause;
    return text + QStringLiteral("\n(") + QString::fromUtf8(e.what()) + u')';
}

bool TdmSQLite::IsDamage(const DbError &e)
{
    return e.code() == SQLITE_CORRUPT || e.code() == SQLITE_NOTADB;
}

QString TdmSQLite::InUseMessage(const QString &path)
{
    return QStringLiteral("Another program is using the database %1. It was not changed.\n"
                          "Close that program (or wait until it is done), then start Orvessa again.")
        .arg(QDir::toNativeSeparators(path));
}

namespace {

// Whatever kind of lock the other program holds, the person's remedy is the same.
bool heldByAnotherProgram(const DbError &e)
{
    return e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED;
}

} // namespace

QString TdmSQLite::NewerDatabaseMessage(const QString &path, int version)
{
    return QStringLiteral("The database %1 was made by a newer version of Orvessa (layout %2; this version knows "
                          "layouts up to %3). It was not changed.\n"
                          "Install the newer version of Orvessa to open it, or move the file away and start Orvessa "
                          "again to get a new database.")
        .arg(QDir::toNativeSeparators(path))
        .arg(version)
        .arg(CurrentSchemaVersion);
}

QString TdmSQLite::UnknownLayoutMessage(const QString &path, int version)
{
    return QStringLiteral("The database %1 records a layout Orvessa does not know (%2; layouts run from 1 to %3). "
                          "It was not changed.\n"
                          "Another program may have made or changed it. Restore it from a backup, or move it away "
                          "and start Orvessa again to get a new database.")
        .arg(QDir::toNativeSeparators(path))
        .arg(version)
        .arg(CurrentSchemaVersion);
}

QString TdmSQLite::UpgradedButNotStartedMessage(const QString &path, const QString &copy, const QString &detail)
{
    return QStringLiteral("Orvessa brought the database %1 up to date for this version and kept a copy of it as it "
                          "was in %2, but then could not start.\n"
                          "Check that the file and the folder %3 can be read and written and that the disk has free "
                          "space, then start again: the database is ready. The earlier version of Orvessa opens the "
                          "copy, not the database.\n%4")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(copy),
             QDir::toNativeSeparators(QFileInfo(path).absolutePath()), detail);
}

namespace {

constexpr const char *kPartialSuffix = ".partial";

// What a copy cut short by a kill or a crash leaves beside the database: one
// still under its working name, or (from versions that wrote the copy in
// place) a copy with the journal of its unfinished write. Neither holds a
// plan; a whole copy never has a journal beside it.
void removeBrokenCopies(const QString &databasePath)
{
    const QFileInfo db(databasePath);
    QDir folder = db.absoluteDir();
    const QString stem = db.fileName() + QStringLiteral(".before-v");
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!name.startsWith(stem) || name.endsWith(QLatin1String("-journal")))
            continue;
        const bool partial = name.endsWith(QLatin1String(kPartialSuffix));
        const bool interrupted = names.contains(name + QStringLiteral("-journal"));
        if (partial || interrupted) {
            folder.remove(name);
            folder.remove(name + QStringLiteral("-journal"));
        }
    }
}

// Runs before the journal mode is set, so a failure leaves even the header of
// a file that never had a write-ahead log as it was. The copy is made first
// and goes again when the upgrade fails: the file is then the copy itself.
// Returns the copy's path once the upgrade has committed; empty when the
// file was current.
QString upgradeKeepingACopy(Database &db, const QString &path)
{
    if (SchemaVersion(db) >= CurrentSchemaVersion)
        return QString();
    const QString copy = UpgradeCopyPath(path);
    // Written under a name of its own and given the copy's name only when
    // whole: a copy by that name can always be opened.
    const QString partial = copy + QLatin1String(kPartialSuffix);
    bool created = false, named = false;
    try {
        // NewOnly: an earlier copy is never overwritten. Plans are private.
        QFile f(partial);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw DbError(QStringLiteral("Cannot create the copy %1: %2")
                              .arg(QDir::toNativeSeparators(partial), f.errorString())
                              .toStdString(),
                          SQLITE_CANTOPEN);
        f.close();
        created = true;
        db.copyTo(partial);
        if (!QFile::rename(partial, copy))
            throw DbError(QStringLiteral("Cannot name the copy %1.").arg(QDir::toNativeSeparators(copy)).toStdString(),
                          SQLITE_CANTOPEN);
        named = true;
        // Also among the dated backups, to go back to from the window; the
        // copy beside the file is the one the upgrade relies on.
        TBackups(TBackups::FolderFor(path)).Make(db, TBackupKind::Upgrade, TBackups::Now());
        UpgradeSchema(db);
    } catch (const DbError &e) {
        if (created) {
            const QString made = named ? copy : partial;
            QFile::remove(made);
            QFile::remove(made + QStringLiteral("-journal"));
        }
        throw EUpgradeFailed(TdmSQLite::FailedUpgradeMessage(path, e).toStdString(), e.code());
    }
    return copy;
}

} // namespace

TdmSQLite::TdmSQLite(const QString &databasePath)
{
    // Set once the upgrade has committed: from then on the file has changed.
    QString upgradeCopy;
    removeBrokenCopies(databasePath);
    try {
        m_db.open(databasePath, [&](Database &db) {
            checkPlanDatabase(db, databasePath);
            upgradeCopy = upgradeKeepingACopy(db, databasePath);
        });
        addLookupIndexes(m_db);
        InitializeNewPlan();
    } catch (const EDamagedDatabase &) {
        throw;
    } catch (const EUpgradeFailed &) {
        m_db.close();
        removeUnusedWalFiles(databasePath);
        throw;
    } catch (const DbError &e) {
        m_db.close();
        removeUnusedWalFiles(databasePath);
        QString detail = QString::fromUtf8(e.what());
        // SQLite's text names neither of the working files beside the database.
        for (const char *side : {"-wal", "-shm"}) {
            const QString path = databasePath + QLatin1String(side);
            if (QFileInfo(path).exists() && !QFileInfo(path).isFile())
                detail = QStringLiteral("%1 is not a file; Orvessa keeps a working file of the database there. Move "
                                        "it away, then start again.\n")
                             .arg(QDir::toNativeSeparators(path))
                         + detail;
        }
        if (!upgradeCopy.isEmpty())
            throw DbError(UpgradedButNotStartedMessage(databasePath, upgradeCopy, detail).toStdString(), e.code());
        if (heldByAnotherProgram(e))
            throw DbError(InUseMessage(databasePath).toStdString(), e.code());
        throw DbError(UnusableDatabaseMessage(databasePath, detail, true).toStdString(), e.code());
    }
}

TdmSQLite::TdmSQLite(const QString &databasePath, PrivateCopy)
{
    openForReading(databasePath, false);
}

TdmSQLite::TdmSQLite(const QString &databasePath, ReadInPlace)
{
    openForReading(databasePath, true);
}

void TdmSQLite::openForReading(const QString &databasePath, bool inPlace)
{
    try {
        m_db.openReadOnly(databasePath);
        checkPlanDatabase(m_db, databasePath);
        m_inPlace = inPlace && SchemaVersion(m_db) == CurrentSchemaVersion;
        if (!m_inPlace) {
            Database file;
            file.openReadOnly(databasePath);
            m_db.openMemory();
            m_db.copyFrom(file);
        }
    } catch (const EDamagedDatabase &) {
        throw;
    } catch (const DbError &e) {
        if (heldByAnotherProgram(e))
            throw DbError(InUseMessage(databasePath).toStdString(), e.code());
        throw DbError(UnusableDatabaseMessage(databasePath, QString::fromUtf8(e.what()), false).toStdString(), e.code());
    }
    if (m_inPlace)
        return;
    UpgradeSchema(m_db);
    addLookupIndexes(m_db);
    InitializeNewPlan();
}

QString TdmSQLite::WholeFileDamage(const QString &path, std::stop_token stop)
{
    // Its own connection, read-only but with SQLite's locks: the window's
    // connection writes the same file meanwhile.
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    sqlite3_busy_timeout(db, 5000);
    QString detail;
    int rc = SQLITE_OK;
    {
        // The check is one step of SQLite's; only an interrupt ends it early.
        const std::stop_callback interrupt(stop, [db] { sqlite3_interrupt(db); });
        sqlite3_stmt *st = nullptr;
        rc = stop.stop_requested() ? SQLITE_INTERRUPT : sqlite3_prepare_v2(db, "PRAGMA quick_check(1);", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                if (detail == QLatin1String("ok"))
                    detail.clear();
            }
        }
        // Only what the file holds makes it damaged; a check stopped or kept
        // from the file says nothing.
        if ((rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB)
            detail = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return detail.isEmpty() || stop.stop_requested() ? QString() : DamagedDatabaseMessage(path, detail);
}

TdmSQLite::~TdmSQLite()
{
    m_db.close();
}

void TdmSQLite::Disconnect()
{
    m_db.close();
}

QString TdmSQLite::SQLDateText(const QDate &date)
{
    return WorkingPlan::DateText(date);
}

void TdmSQLite::InitializeNewPlan()
{
    WorkingPlan(m_db).New(Clock::Today());
}

void TdmSQLite::CopyPlanFromHist(int PlanID)
{
    WorkingPlan(m_db).Open(PlanID);
}

void TdmSQLite::SavePlan(int &PlanID)
{
    PlanID = WorkingPlan(m_db).Save(PlanID, Clock::Today()); // only once everything is stored
}
