#include "store/SchemaVersion.h"

#include "db/Db.h"

#include <QFileInfo>

#include <iterator>

namespace {

void upgradeToV2(Database &db)
{
    // Appended after the generated columns, as a new file declares them, so
    // both layouts are the same.
    for (const char *table : {"Debts", "Debts_Temp", "hist_Debts"})
        db.execBatch(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [PromoAPR] DECIMAL(19, 4);"
                                    "ALTER TABLE [%1] ADD COLUMN [PromoEndDate] DATE;"
                                    "ALTER TABLE [%1] ADD COLUMN [PromoDeferred] INTEGER NOT NULL DEFAULT 0;")
                         .arg(QLatin1String(table)));
}

void upgradeToV3(Database &db)
{
    db.execBatch(QStringLiteral("CREATE TABLE [hist_Baseline] ([PlanID] INTEGER, [Month] DATE, [Balance] DECIMAL(19, 4));"
                                "CREATE TABLE [hist_CheckIns] ([PlanID] INTEGER, [Month] DATE, [CreditorName] VARCHAR(50), "
                                "[Balance] DECIMAL(19, 4), [PriorBalance] DECIMAL(19, 4), [PriorStartDate] DATE);"
                                "CREATE INDEX [hist_Baseline_PlanID] ON [hist_Baseline] ([PlanID]);"
                                "CREATE INDEX [hist_CheckIns_PlanID] ON [hist_CheckIns] ([PlanID]);"));
}

struct UpgradeStep {
    int to;
    void (*run)(Database &);
};

// The next layout adds its step here and raises CurrentSchemaVersion.
constexpr UpgradeStep kSteps[] = {
    {2, upgradeToV2},
    {3, upgradeToV3},
};

static_assert(std::size(kSteps) == CurrentSchemaVersion - 1, "one step per version after the first");

} // namespace

int SchemaVersion(Database &db)
{
    const int v = db.scalar(QStringLiteral("PRAGMA user_version;")).toInt();
    return v == 0 ? 1 : v;
}

void UpgradeSchema(Database &db)
{
    const int from = SchemaVersion(db);
    if (from >= CurrentSchemaVersion)
        return;
    // A plain ROLLBACK, not Transaction's ROLLBACK TO and RELEASE: that commits
    // an empty change, which rewrites the header of a file without a log.
    db.execBatch(QStringLiteral("BEGIN IMMEDIATE;"));
    try {
        for (const UpgradeStep &step : kSteps)
            if (step.to > from)
                step.run(db);
        db.execBatch(QStringLiteral("PRAGMA user_version = %1;").arg(CurrentSchemaVersion));
        db.execBatch(QStringLiteral("COMMIT;"));
    } catch (...) {
        try {
            db.execBatch(QStringLiteral("ROLLBACK;"));
        } catch (const DbError &) {
            // SQLite has already rolled back when the error ended the transaction.
        }
        throw;
    }
}

QString UpgradeCopyPath(const QString &databasePath)
{
    const QString first = databasePath + QStringLiteral(".before-v%1").arg(CurrentSchemaVersion);
    QString path = first;
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = first + u'.' + QString::number(n);
    return path;
}
