#include "store/DebtOrder.h"

#include "db/Db.h"
#include "db/SortClauses.h"

namespace {

QString clauseText(int index)
{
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
    return clauseText(PrioritySortIndex);
}

void RenumberDebts(Database &db, const QString &planSort)
{
    // Rowids of a table without AUTOINCREMENT start at 1 in an empty table and
    // follow insertion order, which numbers the sorted rows 1..n.
    const QString sql = Database::expandOrderBy(QStringLiteral(
        "DELETE FROM Debts_Temp;"
        "INSERT INTO Debts_Temp ( Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, "
        "PromoDeferred ) "
        "SELECT Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, PromoDeferred "
        "FROM Debts ORDER BY !ob;"
        "UPDATE Debts_Temp SET Priority = RowID;"
        "DELETE FROM Debts;"
        "INSERT INTO Debts ( Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, "
        "PromoDeferred ) "
        "SELECT Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, PromoDeferred "
        "FROM Debts_Temp ORDER BY Priority;"),
        planSort);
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
