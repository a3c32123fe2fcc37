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

TdmSQLite::TdmSQLite(const QString &databasePath)
{
    try {
        m_db.open(databasePath, [&](Database &db) { checkPlanDatabase(db, databasePath); });
        InitializeNewPlan();
    } catch (const EDamagedDatabase &) {
        throw;
    } catch (const DbError &e) {
        m_db.close();
        throw DbError(UnusableDatabaseMessage(databasePath, QString::fromUtf8(e.what()), true).toStdString());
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
    WorkingPlan(m_db).New();
}

void TdmSQLite::CopyPlanFromHist(int PlanID)
{
    WorkingPlan(m_db).Open(PlanID);
}

void TdmSQLite::SavePlan(int &PlanID)
{
    PlanID = WorkingPlan(m_db).Save(PlanID, Clock::Today()); // only once everything is stored
}
