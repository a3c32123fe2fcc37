#include "store/SchemaVersion.h"

#include "db/Db.h"
#include "store/DebtOrder.h"

#include <QFileInfo>

#include <initializer_list>
#include <iterator>

namespace {

struct Column {
    const char *name;
    const char *declaration;
    // For a NOT NULL column: what a column added by hand holds where it
    // holds NULL, as a new one would.
    const char *fill = nullptr;
};

bool hasColumn(Database &db, const char *table, const char *column)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_xinfo(:t) WHERE name = :c COLLATE NOCASE"),
                     {{QStringLiteral(":t"), QString::fromLatin1(table)}, {QStringLiteral(":c"), QString::fromLatin1(column)}})
               .toInt()
           != 0;
}

// Appends the columns the table lacks, in the order given; a column added by
// hand or by another tool keeps its values.
void addMissingColumns(Database &db, const char *table, std::initializer_list<Column> columns)
{
    for (const Column &c : columns) {
        if (!hasColumn(db, table, c.name))
            db.execBatch(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [%2] %3;")
                             .arg(QLatin1String(table), QLatin1String(c.name), QLatin1String(c.declaration)));
        else if (c.fill)
            db.execBatch(QStringLiteral("UPDATE [%1] SET [%2] = %3 WHERE [%2] IS NULL;")
                             .arg(QLatin1String(table), QLatin1String(c.name), QLatin1String(c.fill)));
    }
}

// An index of that name on another table is left to fail: the file is then
// not what its layout says.
void addMissingIndex(Database &db, const char *name, const char *table, const char *column)
{
    const bool present = db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                                  "AND name = :n COLLATE NOCASE AND tbl_name = :t COLLATE NOCASE"),
                                   {{QStringLiteral(":n"), QString::fromLatin1(name)},
                                    {QStringLiteral(":t"), QString::fromLatin1(table)}})
                             .toInt()
                         != 0;
    if (!present)
        db.execBatch(QStringLiteral("CREATE INDEX [%1] ON [%2] ([%3]);")
                         .arg(QLatin1String(name), QLatin1String(table), QLatin1String(column)));
}

constexpr const char *kDebtTables[] = {"Debts", "Debts_Temp", "hist_Debts"};

void upgradeToV2(Database &db)
{
    // Appended after the generated columns, as a new file declares them, so
    // both layouts are the same.
    for (const char *table : kDebtTables)
        addMissingColumns(db, table,
                          {{"PromoAPR", "DECIMAL(19, 4)"},
                           {"PromoEndDate", "DATE"},
                           {"PromoDeferred", "INTEGER NOT NULL DEFAULT 0", "0"}});
}

void upgradeToV3(Database &db)
{
    db.execBatch(QStringLiteral("CREATE TABLE IF NOT EXISTS [hist_Baseline] ([PlanID] INTEGER, [Month] DATE, "
                                "[Balance] DECIMAL(19, 4));"
                                "CREATE TABLE IF NOT EXISTS [hist_CheckIns] ([PlanID] INTEGER, [Month] DATE, "
                                "[CreditorName] VARCHAR(50), [Balance] DECIMAL(19, 4), [PriorBalance] DECIMAL(19, 4), "
                                "[PriorStartDate] DATE);"));
    // A table made by hand may lack a column the program reads.
    addMissingColumns(db, "hist_Baseline", {{"PlanID", "INTEGER"}, {"Month", "DATE"}, {"Balance", "DECIMAL(19, 4)"}});
    addMissingColumns(db, "hist_CheckIns",
                      {{"PlanID", "INTEGER"},
                       {"Month", "DATE"},
                       {"CreditorName", "VARCHAR(50)"},
                       {"Balance", "DECIMAL(19, 4)"},
                       {"PriorBalance", "DECIMAL(19, 4)"},
                       {"PriorStartDate", "DATE"}});
    addMissingIndex(db, "hist_Baseline_PlanID", "hist_Baseline", "PlanID");
    addMissingIndex(db, "hist_CheckIns_PlanID", "hist_CheckIns", "PlanID");
}

void upgradeToV4(Database &db)
{
    for (const char *table : kDebtTables)
        addMissingColumns(db, table, {{"DebtID", "INTEGER"}, {"DeferredHeld", "DECIMAL(19, 4) NOT NULL DEFAULT 0", "0"}});
    addMissingColumns(db, "hist_Baseline", {{"DebtID", "INTEGER"}});
    addMissingColumns(db, "hist_CheckIns", {{"DebtID", "INTEGER"}, {"PriorPlan", "TEXT"}});
    for (DebtTable table : {DebtTable::Working, DebtTable::Scratch, DebtTable::Saved})
        NumberDebtsWithoutId(db, table);
    // Baseline rows are the plan's totals and stay NULL; a check-in names its
    // debt only by creditor, so it gets an id where exactly one debt of its
    // plan has that name, else stays NULL rather than guess.
    db.execBatch(QStringLiteral(
        "UPDATE hist_CheckIns SET DebtID = (SELECT MIN(d.DebtID) FROM hist_Debts d WHERE d.PlanID = hist_CheckIns.PlanID "
        "AND d.CreditorName = hist_CheckIns.CreditorName) "
        "WHERE DebtID IS NULL AND (SELECT COUNT(*) FROM hist_Debts d WHERE d.PlanID = hist_CheckIns.PlanID "
        "AND d.CreditorName = hist_CheckIns.CreditorName) = 1;"));
}

struct UpgradeStep {
    int to;
    void (*run)(Database &);
};

// The next layout adds its step here and raises CurrentSchemaVersion.
constexpr UpgradeStep kSteps[] = {
    {2, upgradeToV2},
    {3, upgradeToV3},
    {4, upgradeToV4},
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
    // Below 0 is no layout this program made: nothing to build on.
    if (from < 1)
        throw DbError(QStringLiteral("The database has an unknown layout (%1).").arg(from).toStdString());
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
