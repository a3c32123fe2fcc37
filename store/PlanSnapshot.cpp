/*
 * Turns one saved plan's rows across the plan, debt and one-off tables into compact JSON, and
 * writes such JSON back over a plan. The column lists are read from the live schema at run time,
 * so every stored column is captured and restored without naming it. Restoring checks that the
 * text holds exactly one plan row, then, inside one transaction, deletes each table's rows for the
 * plan and reinserts the saved ones under the target id.
 */
#include "store/PlanSnapshot.h"

#include "db/Db.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <string_view>

namespace {

struct Table {
    const char *name;
    const char *key; // the JSON key
};
// Plan comes first, so a snapshot of an id with no plan row stops before the other tables are
// read.
constexpr Table kTables[] = {{"hist_Plan", "Plan"}, {"hist_Debts", "Debts"}, {"hist_OneOffPayments", "OneOffs"}};

// Stored columns only: generated ones follow from them.
QStringList storedColumns(Database &db, const char *table)
{
    QStringList out;
    // hidden = 0 leaves out generated columns, which SQLite recomputes from the stored ones.
    Statement q(db, QStringLiteral("SELECT name FROM pragma_table_xinfo(:t) WHERE hidden = 0 ORDER BY cid"));
    q.bind(":t", QString::fromLatin1(table));
    while (q.step())
        out << q.getText(0);
    return out;
}

// Integers are kept as 64-bit values so large ids survive, reals as doubles, and any other value
// as text.
QJsonValue cell(const Statement &q, int c)
{
    if (q.isNull(c))
        return QJsonValue();
    if (q.isInteger(c))
        return QJsonValue(q.getInt64(c));
    const QVariant v = q.getValue(c);
    if (v.typeId() == QMetaType::Double)
        return QJsonValue(v.toDouble());
    return QJsonValue(q.getText(c));
}

void bindCell(Statement &st, const char *name, const QJsonValue &v)
{
    if (v.isNull() || v.isUndefined())
        st.bindNull(name);
    else if (v.isString())
        st.bind(name, v.toString());
    else if (v.isDouble()) {
        const double d = v.toDouble();
        const auto whole = static_cast<long long>(d);
        // A JSON number does not say whether it came from an integer or a real column, so a whole
        // value is bound as an integer only when the JSON value does not hold it as a double.
        if (double(whole) == d && v.toVariant().typeId() != QMetaType::Double)
            st.bind(name, whole);
        else
            st.bind(name, d);
    } else
        throw DbError("The plan as it was before this check-in holds a value that is no number or text.");
}

} // namespace

QString SavedPlanSnapshot(Database &db, int planId)
{
    QJsonObject out;
    for (const Table &t : kTables) {
        const QStringList columns = storedColumns(db, t.name);
        Statement q(db, QStringLiteral("SELECT [%1] FROM [%2] WHERE PlanID = :pid ORDER BY rowid")
                            .arg(columns.join(QStringLiteral("], [")), QLatin1String(t.name)));
        q.bind(":pid", planId);
        QJsonArray rows;
        while (q.step()) {
            QJsonObject row;
            for (int c = 0; c < columns.size(); ++c)
                row.insert(columns[c], cell(q, c));
            rows.append(row);
        }
        // A missing plan yields an empty string rather than JSON; empty debt or one-off tables
        // still appear as empty arrays.
        if (t.key == std::string_view("Plan") && rows.isEmpty())
            return {};
        out.insert(QLatin1String(t.key), rows);
    }
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

void RestoreSavedPlan(Database &db, int planId, const QString &snapshot)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(snapshot.toUtf8(), &error);
    const QJsonObject all = doc.object();
    // Every check happens before anything is deleted, so text that fails to parse or holds zero or
    // several plan rows leaves the database as it was.
    if (error.error != QJsonParseError::NoError || !all.value(QStringLiteral("Plan")).isArray()
        || all.value(QStringLiteral("Plan")).toArray().size() != 1)
        throw DbError("The plan as it was before this check-in could not be read back; nothing was changed.");
    Transaction tx(db);
    for (const Table &t : kTables) {
        // Only columns the current table has are restored: JSON keys it lacks are skipped, and
        // columns missing from a row take their defaults.
        const QStringList known = storedColumns(db, t.name);
        db.execBatch(QStringLiteral("DELETE FROM [%1] WHERE PlanID = :pid;").arg(QLatin1String(t.name)),
                     {{QStringLiteral(":pid"), planId}});
        for (const QJsonValue &r : all.value(QLatin1String(t.key)).toArray()) {
            const QJsonObject row = r.toObject();
            QStringList columns, names;
            for (const QString &c : known)
                if (row.contains(c) && c.compare(QLatin1String("PlanID"), Qt::CaseInsensitive) != 0) {
                    columns << QStringLiteral("[%1]").arg(c);
                    // Placeholders are numbered :c0, :c1 and so on rather than named after
                    // columns, so a column name never has to be a valid parameter name.
                    names << QStringLiteral(":c%1").arg(names.size());
                }
            // The separating commas appear only when there are columns, so a row with none gives
            // INSERT INTO [t] (PlanID) VALUES (:pid).
            Statement ins(db, QStringLiteral("INSERT INTO [%1] (PlanID%2%3) VALUES (:pid%4%5);")
                                  .arg(QLatin1String(t.name), columns.isEmpty() ? QString() : QStringLiteral(", "),
                                       columns.join(QStringLiteral(", ")), names.isEmpty() ? QString() : QStringLiteral(", "),
                                       names.join(QStringLiteral(", "))));
            ins.bind(":pid", planId);
            for (int i = 0; i < names.size(); ++i)
                bindCell(ins, names[i].toLatin1().constData(), row.value(columns[i].mid(1, columns[i].size() - 2)));
            ins.exec();
        }
    }
    tx.commit();
}
