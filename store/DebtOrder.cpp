/*
 * Keeps the working debts in payoff order and gives the debts of each plan unique ids.
 * SortClauseForStrategy picks one of the DebtSortClauses by strategy name. RenumberDebts copies
 * Debts through Debts_Temp in that order inside one transaction, and SortWorkingDebts combines the
 * two, using the strategy stored in Plan. NumberDebtsWithoutId works on any of the three debt
 * tables: it groups rows by plan and assigns ids where they are missing or repeated.
 */
#include "store/DebtOrder.h"

#include "db/Db.h"
#include "db/SortClauses.h"

#include <QVariant>

#include <algorithm>
#include <set>
#include <vector>

namespace {

QString clauseText(int index)
{
    // The clause is a std::string_view, so its length is passed explicitly.
    const std::string_view c = DebtSortClauses[index];
    return QString::fromLatin1(c.data(), qsizetype(c.size()));
}

} // namespace

QString SortClauseForStrategy(const QString &AStrategy)
{
    if (AStrategy == QLatin1String("Avalanche"))
        return clauseText(AvalancheSortIndex);
    if (AStrategy == QLatin1String("Snowball"))
        return clauseText(SnowballSortIndex);
    // Any other text, including a different spelling of a strategy, sorts by Priority.
    return clauseText(PrioritySortIndex);
}

void RenumberDebts(Database &db, const QString &planSort)
{
    // Rowids of a table without AUTOINCREMENT start at 1 in an empty table and
    // follow insertion order, which numbers the sorted rows 1..n.
    const QString sql = Database::expandOrderBy(QStringLiteral(
        "DELETE FROM Debts_Temp;"
        "INSERT INTO Debts_Temp ( Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, "
        "PromoDeferred, DebtID, DeferredHeld ) "
        "SELECT Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, PromoDeferred, "
        "DebtID, DeferredHeld FROM Debts ORDER BY !ob;"
        "UPDATE Debts_Temp SET Priority = RowID;"
        "DELETE FROM Debts;"
        "INSERT INTO Debts ( Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, "
        "PromoDeferred, DebtID, DeferredHeld ) "
        "SELECT Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, PromoDeferred, "
        "DebtID, DeferredHeld FROM Debts_Temp ORDER BY Priority;"),
        planSort);
    // The batch is committed only after every statement of it has run.
    Transaction tx(db);
    db.execBatch(sql);
    tx.commit();
}

QString SortWorkingDebts(Database &db)
{
    const QString sort = SortClauseForStrategy(db.scalar(QStringLiteral("SELECT Strategy FROM Plan")).toString());
    RenumberDebts(db, sort);
    return sort;
}

void NumberDebtsWithoutId(Database &db, DebtTable table)
{
    // Each DebtTable value maps to one table name.
    const char *name = table == DebtTable::Working ? "Debts" : table == DebtTable::Scratch ? "Debts_Temp" : "hist_Debts";
    // The working tables hold one plan; NULL groups them as one.
    const QString plan = table == DebtTable::Saved ? QStringLiteral("PlanID") : QStringLiteral("NULL");
    struct Row {
        long long rowId;
        long long id; // 0: missing
    };
    std::vector<std::vector<Row>> plans;
    {
        // Ids that are not integers of at least 1 are read as 0. The ordering puts the rows of
        // each plan together, in Priority order.
        Statement q(db, QStringLiteral("SELECT %1, rowid, CASE WHEN typeof(DebtID) = 'integer' AND DebtID >= 1 "
                                       "THEN DebtID ELSE 0 END FROM %2 ORDER BY %1, Priority, rowid")
                            .arg(plan, QLatin1String(name)));
        QVariant last;
        while (q.step()) {
            const QVariant planId = q.getValue(0);
            // A new group starts whenever the plan column changes. For the working tables the plan
            // is always NULL, so there is one group.
            if (plans.empty() || planId != last)
                plans.emplace_back();
            last = planId;
            plans.back().push_back({q.getInt64(1), q.getInt64(2)});
        }
    }
    Statement set(db, QStringLiteral("UPDATE %1 SET DebtID = :id WHERE rowid = :r").arg(QLatin1String(name)));
    for (std::vector<Row> &rows : plans) {
        std::set<long long> taken;
        // Among debts sharing an id, the first in Priority order keeps it and the later ones are
        // treated as missing.
        for (Row &r : rows)
            if (r.id != 0 && !taken.insert(r.id).second)
                r.id = 0;
        // New ids start above both the largest kept id and the row count. For example, ids 0, 1, 0
        // over three rows give next = 3. The first row's place 1 is taken, so it gets 4; the third
        // row takes its place, 3.
        long long next = std::max<long long>(taken.empty() ? 0 : *taken.rbegin(), (long long)rows.size());
        long long place = 0;
        for (Row &r : rows) {
            ++place;
            if (r.id != 0)
                continue;
            const long long id = taken.count(place) ? ++next : place;
            taken.insert(id);
            // The statement is reset after each row so that it can be bound and run again.
            set.bind(":id", id).bind(":r", r.rowId);
            set.exec();
            set.reset();
        }
    }
}
