/*
 * Writes a saved plan's rows as one JSON document and reads such a document back into the
 * saved-plan tables. Each table of the format is described once by a FileTable, whose column list
 * drives exportRows, the checks and insertRow alike. Read accepts a document only after every
 * value has passed checkCell against its Kind and AmountRule and every key is known. Import relies
 * on those checks and writes the plan and all its rows in one transaction under a new or replaced
 * PlanID. Problems are thrown as Error, with a path such as "Debts 2, APR".
 */
#include "store/PlanFile.h"

#include "db/Db.h"
#include "store/PlanProgress.h"
#include "store/WorkingPlan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <optional>

namespace PlanFile {
namespace {

// Decides both the JSON type a value is written as and the check it must pass. Prior is a nested
// plan stored as JSON text.
enum class Kind { Name, Text, Date, Amount, Priority, Id, Flag, Choice, Prior };

// rule is used only by Amount columns and choices only by Choice columns. nullable lets a value be
// null or absent.
struct Column {
    const char *name;
    Kind kind;
    const AmountRule *rule = nullptr;
    bool nullable = false;
    QStringList choices = {};
};

// order is the ORDER BY of export, which decides the order of rows in the file.
struct FileTable {
    const char *key;   // in the file
    const char *table; // in the database
    const char *order;
    std::vector<Column> columns;
};

const QStringList kStrategies{QStringLiteral("Avalanche"), QStringLiteral("Snowball"), QStringLiteral("Custom")};
const QStringList kPlanTypes{QStringLiteral("Immediate"), QStringLiteral("Deferred")};

const FileTable &planTable()
{
    // The two dates may be absent, because Import sets them itself.
    static const FileTable s{"Plan", "hist_Plan", "PlanID",
        {{"PlanName", Kind::Name}, {"StartDate", Kind::Date}, {"Strategy", Kind::Choice, nullptr, false, kStrategies},
         {"PledgeMoney", Kind::Amount, &WorkingPlan::PledgeRule}, {"PlanType", Kind::Choice, nullptr, false, kPlanTypes},
         {"DateCreated", Kind::Date, nullptr, true}, {"DateLastUpdated", Kind::Date, nullptr, true}}};
    return s;
}

const FileTable &debtsTable()
{
    // A followed plan keeps a paid-off debt at 0.
    static const FileTable s{"Debts", "hist_Debts", "Priority, rowid",
        {{"Priority", Kind::Priority}, {"DebtType", Kind::Choice, nullptr, false, {WorkingPlan::CreditCard, WorkingPlan::Loan}},
         {"CreditorName", Kind::Name}, {"APR", Kind::Amount, &WorkingPlan::AprRule},
         {"Balance", Kind::Amount, &WorkingPlan::RecordedBalanceRule}, {"Payment", Kind::Amount, &WorkingPlan::PaymentRule},
         {"PromoAPR", Kind::Amount, &WorkingPlan::PromoAprRule, true}, {"PromoEndDate", Kind::Date, nullptr, true},
         {"PromoDeferred", Kind::Flag}, {"DebtID", Kind::Id, nullptr, true},
         {"DeferredHeld", Kind::Amount, &WorkingPlan::DeferredHeldRule}}};
    return s;
}

const FileTable &oneOffsTable()
{
    // rowid order keeps one-off payments and the rows after them in the order they were stored.
    static const FileTable s{"OneOffs", "hist_OneOffPayments", "rowid",
        {{"OneOffDate", Kind::Date}, {"OneOffPayment", Kind::Amount, &WorkingPlan::OneOffRule}}};
    return s;
}

const FileTable &baselineTable()
{
    static const FileTable s{"Baseline", "hist_Baseline", "rowid",
        {{"Month", Kind::Date}, {"Balance", Kind::Amount, &WorkingPlan::RecordedBalanceRule}, {"DebtID", Kind::Id, nullptr, true}}};
    return s;
}

const FileTable &checkInsTable()
{
    static const FileTable s{"CheckIns", "hist_CheckIns", "rowid",
        {{"Month", Kind::Date}, {"CreditorName", Kind::Text, nullptr, true},
         {"Balance", Kind::Amount, &WorkingPlan::RecordedBalanceRule},
         {"PriorBalance", Kind::Amount, &WorkingPlan::RecordedBalanceRule, true},
         {"PriorStartDate", Kind::Date, nullptr, true}, {"DebtID", Kind::Id, nullptr, true},
         {"PriorPlan", Kind::Prior, nullptr, true}}};
    return s;
}

[[noreturn]] void fail(const QString &where, const QString &what)
{
    // [[noreturn]] lets the checks call fail without an else branch.
    throw Error(QStringLiteral("%1: %2").arg(where, what).toStdString());
}

QString shown(const QJsonValue &v)
{
    // Strings are cut to 60 characters so that a message stays short. Numbers use their shortest
    // exact form.
    if (v.isString())
        return QStringLiteral("\"%1\"").arg(v.toString().left(60));
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isNull() || v.isUndefined())
        return QStringLiteral("nothing");
    return v.isArray() ? QStringLiteral("a list") : QStringLiteral("a group of values");
}

QDate isoDate(const QString &text)
{
    // Only the ten-character YYYY-MM-DD form is accepted, so a date with a time or with
    // single-digit parts is refused.
    return text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
}

// A stored cell as the file writes it.
QJsonValue cellValue(const Statement &q, int c, Kind kind)
{
    // A NULL becomes JSON null. Integer ids and flags stay integers, and amounts and priorities
    // become doubles.
    if (q.isNull(c))
        return QJsonValue();
    switch (kind) {
    case Kind::Amount:
    case Kind::Priority:
        return q.getDouble(c);
    case Kind::Id:
    case Kind::Flag:
        return q.isInteger(c) ? QJsonValue(q.getInt64(c)) : QJsonValue(q.getDouble(c));
    default:
        return q.getText(c);
    }
}

QJsonObject priorPlanValue(const QString &snapshot);

// Every column name is bracketed, and only the rows of planId are selected.
QJsonArray exportRows(Database &db, const FileTable &layout, int planId)
{
    QStringList names;
    for (const Column &c : layout.columns)
        names << QStringLiteral("[%1]").arg(QLatin1String(c.name));
    Statement q(db, QStringLiteral("SELECT %1 FROM [%2] WHERE PlanID = :pid ORDER BY %3")
                        .arg(names.join(QStringLiteral(", ")), QLatin1String(layout.table), QLatin1String(layout.order)));
    q.bind(":pid", planId);
    QJsonArray rows;
    while (q.step()) {
        QJsonObject row;
        for (int i = 0; i < int(layout.columns.size()); ++i) {
            const Column &c = layout.columns[size_t(i)];
            if (c.kind == Kind::Prior) {
                // An unreadable snapshot gives an empty object, which is written as null.
                const QJsonObject prior = q.isNull(i) ? QJsonObject() : priorPlanValue(q.getText(i));
                row.insert(QLatin1String(c.name), prior.isEmpty() ? QJsonValue() : QJsonValue(prior));
            } else {
                row.insert(QLatin1String(c.name), cellValue(q, i, c.kind));
            }
        }
        rows.append(row);
    }
    return rows;
}

// Only the columns the format knows; an unreadable snapshot is left out.
QJsonObject priorPlanValue(const QString &snapshot)
{
    // Text that is not a JSON object yields an empty object, and then the size test refuses it.
    const QJsonObject all = QJsonDocument::fromJson(snapshot.toUtf8()).object();
    const QJsonArray plan = all.value(QStringLiteral("Plan")).toArray();
    if (plan.size() != 1)
        return {};
    // Keeps exactly the layout's columns and writes an absent one as null.
    const auto pick = [](const QJsonObject &row, const FileTable &layout) {
        QJsonObject out;
        for (const Column &c : layout.columns)
            out.insert(QLatin1String(c.name), row.value(QLatin1String(c.name)).isUndefined()
                                                  ? QJsonValue() : row.value(QLatin1String(c.name)));
        return out;
    };
    QJsonObject out;
    // The snapshot keeps Plan as a list of one row, while the file writes it as one object.
    // insertRow wraps it back into a list.
    out.insert(QStringLiteral("Plan"), pick(plan.first().toObject(), planTable()));
    // A snapshot holds only the plan, its debts and its one-offs.
    for (const FileTable *layout : {&debtsTable(), &oneOffsTable()}) {
        QJsonArray rows;
        for (const QJsonValue &r : all.value(QLatin1String(layout->key)).toArray())
            rows.append(pick(r.toObject(), *layout));
        out.insert(QLatin1String(layout->key), rows);
    }
    return out;
}

// ---------------------------------------------------------------- checking

void checkPlanObject(const QJsonObject &o, const QString &where);

void checkCell(const Column &c, const QJsonValue &v, const QString &where)
{
    // Messages name the row's place and then the column.
    const QString at = QStringLiteral("%1, %2").arg(where, QLatin1String(c.name));
    if (v.isUndefined() && !c.nullable)
        fail(at, QStringLiteral("the value is missing"));
    if (v.isNull() || v.isUndefined()) {
        if (!c.nullable)
            fail(at, QStringLiteral("the value is missing"));
        return;
    }
    switch (c.kind) {
    case Kind::Name:
    case Kind::Text: {
        if (!v.isString())
            fail(at, QStringLiteral("%1 is no name").arg(shown(v)));
        // The length is measured after the name is made one line. A Text column may be blank, but
        // a Name may not.
        const QString n = WorkingPlan::OneLineName(v.toString());
        if (c.kind == Kind::Name && n.isEmpty())
            fail(at, QStringLiteral("the name is blank"));
        if (n.size() > WorkingPlan::MaxNameLength)
            fail(at, QStringLiteral("the name has %1 characters; at most %2 are allowed")
                         .arg(n.size())
                         .arg(WorkingPlan::MaxNameLength));
        return;
    }
    case Kind::Date:
        if (!v.isString() || !isoDate(v.toString()).isValid())
            fail(at, QStringLiteral("%1 is no date (a date is written 2027-03-15)").arg(shown(v)));
        return;
    case Kind::Choice:
        if (!v.isString() || !c.choices.contains(v.toString()))
            fail(at, QStringLiteral("%1 is none of %2").arg(shown(v), c.choices.join(QStringLiteral(", "))));
        return;
    case Kind::Flag:
        // A flag must be exactly 0 or 1.
        if (!v.isDouble() || (v.toDouble() != 0 && v.toDouble() != 1))
            fail(at, QStringLiteral("%1 is neither 0 nor 1").arg(shown(v)));
        return;
    case Kind::Id:
    case Kind::Priority: {
        // A priority may have one decimal: 2.5 passes, because 25 equals 25, while 2.55 fails. An
        // id must be a whole number from 0.
        const double d = v.toDouble();
        // An id of 0 is none (a whole-plan line of an older file).
        const bool id = c.kind == Kind::Id;
        const double limit = id ? 2147483647.0 : 1000000.0;
        const bool whole = id ? std::floor(d) == d : std::round(d * 10) == d * 10;
        if (!v.isDouble() || !std::isfinite(d) || d < (id ? 0 : 1) || d > limit || !whole)
            fail(at, QStringLiteral("%1 is not a %2 from %3 to %4")
                         .arg(shown(v), id ? QStringLiteral("whole number") : QStringLiteral("place with at most one decimal"),
                              id ? QStringLiteral("0") : QStringLiteral("1"), QString::number(qint64(limit))));
        return;
    }
    case Kind::Amount: {
        if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < 0)
            fail(at, QStringLiteral("%1 is not an amount %2").arg(shown(v), WorkingPlan::RangeText(*c.rule)));
        QString why;
        // The number is checked as text by the same rule the entry bar uses. zeroRefused also
        // refuses 0.
        const QString text = QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
        if (!WorkingPlan::CheckAmount(text, *c.rule, &why) || (c.rule->zeroRefused && v.toDouble() == 0)) {
            // Only the message's first line is kept, without its leading "Sorry, " (seven
            // characters). An empty message is built from the rule.
            why = why.section(QStringLiteral("\r\n"), 0, 0);
            if (why.startsWith(QLatin1String("Sorry, ")))
                why = why.mid(7);
            fail(at, QStringLiteral("%1: %2").arg(shown(v), why.isEmpty() ? QStringLiteral("%1 must be %2.")
                                                                          .arg(QLatin1String(c.rule->what),
                                                                               WorkingPlan::RangeText(*c.rule))
                                                                    : why));
        }
        return;
    }
    case Kind::Prior:
        if (!v.isObject())
            fail(at, QStringLiteral("%1 is not a plan").arg(shown(v)));
        // A snapshot is checked like a top-level plan, its path prefixed by this cell's place.
        checkPlanObject(v.toObject(), at);
        return;
    }
}

void checkRow(const FileTable &layout, const QJsonValue &value, const QString &where)
{
    // Every layout column is checked, then any key the layout does not name is refused.
    if (!value.isObject())
        fail(where, QStringLiteral("%1 is not a group of values").arg(shown(value)));
    const QJsonObject row = value.toObject();
    QSet<QString> known;
    for (const Column &c : layout.columns) {
        known.insert(QLatin1String(c.name));
        checkCell(c, row.value(QLatin1String(c.name)), where);
    }
    for (const QString &key : row.keys())
        if (!known.contains(key))
            fail(where, QStringLiteral("\"%1\" is no value of a plan file").arg(key.left(60)));
}

QString rowPlace(const FileTable &layout, int i, const QJsonValue &row, const QString &parent)
{
    // Rows are numbered from 1, with the creditor's name, cut to 50 characters, when the row has
    // one.
    QString place = QStringLiteral("%1 %2").arg(QLatin1String(layout.key)).arg(i + 1);
    const QJsonValue name = row.toObject().value(QStringLiteral("CreditorName"));
    if (name.isString())
        place += QStringLiteral(" (%1)").arg(name.toString().left(50));
    return parent.isEmpty() ? place : parent + QStringLiteral(", ") + place;
}

void checkRows(const FileTable &layout, const QJsonValue &value, const QString &parent)
{
    const QString where = parent.isEmpty() ? QLatin1String(layout.key) : parent + QStringLiteral(", ") + QLatin1String(layout.key);
    if (!value.isArray())
        fail(where, QStringLiteral("%1 is not a list").arg(shown(value)));
    const QJsonArray rows = value.toArray();
    QSet<qint64> ids;
    for (int i = 0; i < rows.size(); ++i) {
        const QString place = rowPlace(layout, i, rows[i], parent);
        checkRow(layout, rows[i], place);
        if (&layout == &debtsTable()) {
            const QJsonObject row = rows[i].toObject();
            const QJsonValue id = row.value(QStringLiteral("DebtID"));
            // A missing or 0 DebtID may repeat; any other id must be unique within the list.
            const qint64 debtId = id.isDouble() ? qint64(id.toDouble()) : 0;
            if (debtId != 0 && ids.contains(debtId))
                fail(place, QStringLiteral("the DebtID %1 is another debt's too").arg(debtId));
            ids.insert(debtId);
            // A rate for the promotion without its last month says nothing.
            if (row.value(QStringLiteral("PromoEndDate")).isString() && row.value(QStringLiteral("PromoAPR")).isNull())
                fail(place, QStringLiteral("the promotion has a last month but no rate (PromoAPR)"));
        }
    }
}

void checkPlanObject(const QJsonObject &o, const QString &where)
{
    // Plan, Debts and OneOffs must all be present, because checkRows refuses anything that is not
    // a list.
    checkRow(planTable(), o.value(QStringLiteral("Plan")),
             where.isEmpty() ? QStringLiteral("Plan") : where + QStringLiteral(", Plan"));
    checkRows(debtsTable(), o.value(QStringLiteral("Debts")), where);
    checkRows(oneOffsTable(), o.value(QStringLiteral("OneOffs")), where);
}

// ---------------------------------------------------------------- writing

QVariant bindable(const QJsonValue &v, Kind kind)
{
    // Strings are bound as text, ids and flags as integers, and everything else as a double.
    if (v.isNull() || v.isUndefined())
        return QVariant();
    if (v.isString())
        return v.toString();
    if (kind == Kind::Id || kind == Kind::Flag)
        return qint64(v.toDouble());
    return v.toDouble();
}

// Without `planId` the table numbers the row itself.
void insertRow(Database &db, const FileTable &layout, const QJsonObject &row, std::optional<int> planId,
               const std::vector<std::pair<const char *, QVariant>> &overrides = {})
{
    // With planId the row is bound to it through :pid. Each column gets a parameter :c0, :c1 and
    // so on, in layout order.
    QStringList columns, names;
    if (planId) {
        columns << QStringLiteral("[PlanID]");
        names << QStringLiteral(":pid");
    }
    std::vector<QVariant> values;
    for (const Column &c : layout.columns) {
        columns << QStringLiteral("[%1]").arg(QLatin1String(c.name));
        names << QStringLiteral(":c%1").arg(values.size());
        QVariant value;
        if (c.kind == Kind::Prior) {
            const QJsonValue prior = row.value(QLatin1String(c.name));
            if (prior.isObject()) {
                // As the check-in keeps it: the saved plan's tables by name.
                QJsonObject snapshot = prior.toObject();
                // Stored in the form priorPlanValue reads back, with Plan as a list of one row.
                snapshot.insert(QStringLiteral("Plan"), QJsonArray{snapshot.value(QStringLiteral("Plan"))});
                value = QString::fromUtf8(QJsonDocument(snapshot).toJson(QJsonDocument::Compact));
            }
        } else {
            value = bindable(row.value(QLatin1String(c.name)), c.kind);
        }
        // An override replaces the file's value of the column of that name.
        for (const auto &[name, v] : overrides)
            if (qstrcmp(name, c.name) == 0)
                value = v;
        values.push_back(value);
    }
    Statement ins(db, QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                          .arg(QLatin1String(layout.table), columns.join(QStringLiteral(", ")), names.join(QStringLiteral(", "))));
    if (planId)
        ins.bind(":pid", *planId);
    for (size_t i = 0; i < values.size(); ++i)
        ins.bind(QStringLiteral(":c%1").arg(i).toLatin1().constData(), values[i]);
    ins.exec();
}

} // namespace

QString Contents::PlanName() const
{
    return WorkingPlan::OneLineName(Document.value(QStringLiteral("Plan")).toObject().value(QStringLiteral("PlanName")).toString());
}

QByteArray Export(Database &db, int planId)
{
    // Exactly one hist_Plan row must match planId.
    const QJsonArray plan = exportRows(db, planTable(), planId);
    if (plan.size() != 1)
        throw Error(QStringLiteral("There is no saved plan %1.").arg(planId).toStdString());
    QJsonObject doc;
    doc.insert(QStringLiteral("Format"), QLatin1String(FormatName));
    doc.insert(QStringLiteral("Version"), FormatVersion);
    doc.insert(QStringLiteral("Plan"), plan.first());
    for (const FileTable *layout : {&debtsTable(), &oneOffsTable(), &baselineTable(), &checkInsTable()})
        doc.insert(QLatin1String(layout->key), exportRows(db, *layout, planId));
    // Format and Version lead the document, so that Read can test them before anything else.
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

Contents Read(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("The file is not a plan file: it cannot be read as JSON (%1 at character %2).")
                        .arg(error.errorString())
                        .arg(error.offset)
                        .toStdString());
    const QJsonObject o = doc.object();
    // doc.object() is empty for a document that is not an object, so the Format test also refuses
    // it.
    if (!doc.isObject() || o.value(QStringLiteral("Format")).toString() != QLatin1String(FormatName))
        throw Error("The file is not an Orvessa plan file: it does not say \"Format\": \"Orvessa plan\".");
    const QJsonValue version = o.value(QStringLiteral("Version"));
    // The version must be a whole number from 1 up. A larger one than FormatVersion is refused
    // below as written by a newer version.
    if (!version.isDouble() || version.toDouble() < 1 || std::floor(version.toDouble()) != version.toDouble())
        throw Error(QStringLiteral("The plan file's version (%1) is not one Orvessa writes.").arg(shown(version)).toStdString());
    if (version.toDouble() > FormatVersion)
        throw Error(QStringLiteral("The plan file was written by a newer version of Orvessa (plan file version %1; this "
                                   "version reads up to %2). Install the newer version to import it.")
                        .arg(version.toInt())
                        .arg(FormatVersion)
                        .toStdString());
    // The contents are checked before unknown top-level keys are looked for.
    checkPlanObject(o, QString());
    checkRows(baselineTable(), o.value(QStringLiteral("Baseline")), QString());
    checkRows(checkInsTable(), o.value(QStringLiteral("CheckIns")), QString());
    for (const QString &key : o.keys())
        if (!QStringList{QStringLiteral("Format"), QStringLiteral("Version"), QStringLiteral("Plan"), QStringLiteral("Debts"),
                         QStringLiteral("OneOffs"), QStringLiteral("Baseline"), QStringLiteral("CheckIns")}
                 .contains(key))
            fail(QStringLiteral("The file"), QStringLiteral("\"%1\" is no part of a plan file").arg(key.left(60)));
    return Contents{o};
}

int Import(Database &db, const Contents &file, const QString &name, const QDate &today, int replacePlanId)
{
    WorkingPlan plans(db);
    // The transaction opens before the name is chosen, so deleting the replaced plan and every
    // insert are committed together.
    Transaction tx(db);
    QString n;
    try {
        n = plans.NameToSaveAs(name, replacePlanId);
    } catch (const DbError &e) {
        throw Error(e.what()); // a name the person chose, not a fault of the file
    }
    // A replaced plan is deleted and its PlanID reused for the new rows.
    if (replacePlanId != 0)
        plans.DeleteSaved(replacePlanId);
    const QJsonObject &doc = file.Document;
    const QString todayText = WorkingPlan::DateText(today);
    const QJsonObject plan = doc.value(QStringLiteral("Plan")).toObject();
    const QJsonValue created = plan.value(QStringLiteral("DateCreated"));
    // The name and the date of last update always come from the import. The creation date comes
    // from the file when it has one.
    std::vector<std::pair<const char *, QVariant>> fields{
        {"PlanName", n}, {"DateLastUpdated", todayText}, {"DateCreated", created.isString() ? created.toString() : todayText}};
    insertRow(db, planTable(), plan, replacePlanId != 0 ? std::optional<int>(replacePlanId) : std::nullopt, fields);
    // A new plan takes the id the table gave its Plan row.
    const int id = replacePlanId != 0 ? replacePlanId : int(db.lastInsertRowId());
    // Every row of every table is inserted under the plan's id, with the values as the file holds
    // them.
    for (const FileTable *layout : {&debtsTable(), &oneOffsTable(), &baselineTable(), &checkInsTable()})
        for (const QJsonValue &row : doc.value(QLatin1String(layout->key)).toArray())
            insertRow(db, *layout, row.toObject(), id);
    tx.commit();
    return id;
}

} // namespace PlanFile
