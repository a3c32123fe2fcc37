#include "store/TdmSQLite.h"

#include "base/Clock.h"
#include "store/WorkingPlan.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// Thrown when the file itself is wrong, as opposed to the place it is in.
class EDamagedDatabase : public DbError {
public:
    using DbError::DbError;
};

[[noreturn]] void throwDamaged(const QString &path, const QString &detail)
{
    throw EDamagedDatabase(TdmSQLite::DamagedDatabaseMessage(path, detail).toStdString());
}

// Reads only: a file that fails here must stay byte for byte as it was.
void checkPlanDatabase(Database &db, const QString &path)
{
    try {
        const QString check = db.scalar(QStringLiteral("PRAGMA quick_check(1);")).toString();
        if (check != QLatin1String("ok"))
            throwDamaged(path, check);
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                                     "('Plan', 'Debts', 'hist_Plan', 'tblKXPaymentsFromArray')")).toInt() != 4)
            throwDamaged(path, QFileInfo(path).size() == 0 ? QStringLiteral("The file is empty.")
                                                           : QStringLiteral("The tables of a plan are missing."));
    } catch (const EDamagedDatabase &) {
        throw;
    } catch (const DbError &e) {
        // Only what the file holds makes it damaged; a folder that cannot be
        // written or a full disk are the place's fault.
        if (e.code() == SQLITE_CORRUPT || e.code() == SQLITE_NOTADB)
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

// Files made before the history had its lookup indexes get them: they only
// speed up what is read, so a file that cannot take them (a full disk) still
// works as before, just slower.
void addLookupIndexes(Database &db)
{
    try {
        Transaction tx(db);
        db.execBatch(QStringLiteral("CREATE INDEX IF NOT EXISTS [hist_Debts_PlanID] ON [hist_Debts] ([PlanID]);"
                                    "CREATE INDEX IF NOT EXISTS [hist_OneOffPayments_PlanId] ON [hist_OneOffPayments] ([PlanId]);"));
        tx.commit();
    } catch (const DbError &) {
    }
}

} // namespace

QString TdmSQLite::FailedChangeMessage(const QString &action, const std::exception &e, const QString &path)
{
    const auto *db = dynamic_cast<const DbError *>(&e);
    const QString file = QDir::toNativeSeparators(path);
    QString cause;
    switch (db ? db->code() : 0) {
    case SQLITE_FULL:
        cause = QStringLiteral("The disk that holds %1 is full. Free some space on it, then try again.").arg(file);
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        cause = QStringLiteral("Another program is writing to %1. Close it (or wait until it is done), then try again.")
                    .arg(file);
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        cause = QStringLiteral("%1 or its folder cannot be written. Check that both can be read and written, "
                               "then try again.")
                    .arg(file);
        break;
    case SQLITE_IOERR:
        cause = QStringLiteral("The disk that holds %1 could not be written; it may be full or failing. "
                               "Free some space or check the disk, then try again.")
                    .arg(file);
        break;
    default:
        break;
    }
    QString text = QStringLiteral("Orvessa could not %1. Nothing was changed: the plan that is open stays as it was.")
                       .arg(action);
    if (!cause.isEmpty())
        text += QStringLiteral("\n") + cause;
    return text + QStringLiteral("\n(") + QString::fromUtf8(e.what()) + u')';
}

TdmSQLite::TdmSQLite(const QString &databasePath)
{
    try {
        m_db.open(databasePath, [&](Database &db) { checkPlanDatabase(db, databasePath); });
        addLookupIndexes(m_db);
        InitializeNewPlan();
    } catch (const EDamagedDatabase &) {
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
        throw DbError(UnusableDatabaseMessage(databasePath, detail, true).toStdString());
    }
}

TdmSQLite::TdmSQLite(const QString &databasePath, PrivateCopy)
{
    Database file;
    try {
        file.openReadOnly(databasePath);
    } catch (const DbError &e) {
        throw DbError(UnusableDatabaseMessage(databasePath, QString::fromUtf8(e.what()), false).toStdString());
    }
    checkPlanDatabase(file, databasePath);
    m_db.openMemory();
    m_db.copyFrom(file);
    file.close();
    addLookupIndexes(m_db);
    InitializeNewPlan();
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
