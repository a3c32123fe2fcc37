#include "store/TdmSQLite.h"

#include "base/Clock.h"
#include "store/WorkingPlan.h"

TdmSQLite::TdmSQLite(const QString &databasePath)
{
    m_db.open(databasePath);
    InitializeNewPlan();
}

TdmSQLite::TdmSQLite(const QString &databasePath, PrivateCopy)
{
    m_db.openMemory();
    m_db.copyFrom(databasePath);
    // Anything else would fail later with a less helpful message.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                                   "('Plan', 'Debts', 'hist_Plan', 'tblKXPaymentsFromArray')")).toInt() != 4)
        throw DbError(QStringLiteral("%1 is not a plan database.").arg(databasePath).toStdString());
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
