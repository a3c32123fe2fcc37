/*
 * Turns plan schedules and the strategy comparison into CSV text, tab-separated text or JSON, and
 * writes the three export files. ScheduleText picks a column table by kind and writes the header
 * from it. It then converts each row's values in the table's order, so a value's position decides
 * whether it is printed as money. Amounts pass through stored() first, so the text shows what the
 * result table would hold. ExportFiles builds all three texts, writes each one into a QSaveFile,
 * and commits only after every file is fully written.
 */
#include "store/ScheduleExport.h"

#include "base/Folders.h"

#include "engine/CalendarDate.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>

#include <array>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace ScheduleExport {

namespace {

QString lineEnd(LineEnd end)
{
    return end == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QString record(const QStringList &cells, Format format, LineEnd end)
{
    return cells.join(format == Format::Csv ? u',' : u'\t') + lineEnd(end);
}

QString dateText(const std::chrono::year_month_day &d)
{
    // A date that is not valid becomes an empty cell.
    return d.ok() ? ToIsoDate(d) : QString();
}

// Exact, from whole cents: a double would print 0.1 + 0.2 as 0.30000000000000004.
QString centsText(long long cents)
{
    // The magnitude is negated as unsigned, so even the most negative value has a positive
    // counterpart. For example, -105 gives u = 105 and "-1.05", and 7 gives "0.07" because the
    // cents are padded to two digits.
    const unsigned long long u = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : cents;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString()).arg(u / 100).arg(u % 100, 2, 10, QLatin1Char('0'));
}

// A schedule column: its name in the result table, its header word, whether it holds money.
struct ScheduleColumn {
    const char *table;
    const char *header;
    // In Cents mode, only columns marked money get two decimals.
    bool money;
};

// Entry order must match the order of values ScheduleText passes for a Minimum row, because each
// value takes its money flag by position.
const std::array<ScheduleColumn, 9> kMinimumColumns{{
    {"CreditorName", "CreditorName", false},
    {"Debt", "Debt", false},
    {"PmtNumber", "PaymentNumber", false},
    {"PmtDate", "PaymentDate", false},
    {"Balance", "StartBalance", true},
    {"Payment", "PaymentAmount", true},
    {"Interest", "Interest", true},
    {"Principal", "Principal", true},
    {"NewBalance", "NewBalance", true},
}};

// Entry order must match the values ScheduleText passes for an Accelerated row.
const std::array<ScheduleColumn, 10> kAcceleratedColumns{{
    {"RecordNum", "RecordNum", false},
    {"PaymentNumber", "PaymentNumber", false},
    {"PaymentDate", "PaymentDate", false},
    {"Priority", "Priority", false},
    {"CreditorName", "CreditorName", false},
    {"StartBalance", "StartBalance", true},
    {"PaymentAmount", "PaymentAmount", true},
    {"Interest", "Interest", true},
    {"Principal", "Principal", true},
    {"NewBalance", "NewBalance", true},
}};

// An amount as its result table gives it back: a NaN is stored as NULL, a
// whole amount within 64 bits as an integer.
QVariant stored(double amount)
{
    if (std::isnan(amount))
        return QVariant();
    // The strict bounds keep the cast to qlonglong in range. For example, 12.0 becomes the integer
    // 12, while 12.5 stays a double.
    if (amount == std::trunc(amount) && amount > -9223372036854775808.0 && amount < 9223372036854775808.0)
        return QVariant(qlonglong(amount));
    return amount;
}

// Two decimals; a stored whole amount reads back as an integer, and -0.001 is no "-0.00".
QString moneyText(const QVariant &v)
{
    // For example, -0.001 formats as "-0.00" and is returned as "0.00", and the integer 1234 gives
    // "1234.00".
    const QString text = QString::number(v.toDouble(), 'f', 2);
    return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}

bool hasFirstPayoff(const TStrategyResult &r)
{
    // A first-payoff date is shown only when both the month is positive and the date is valid;
    // otherwise the text has an empty cell and the JSON has null.
    return r.FirstPayoffMonth > 0 && r.FirstPayoffDate.ok();
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString ScheduleTable(Kind kind)
{
    return kind == Kind::Minimum ? QStringLiteral("tblMinPaymentsFromArray") : QStringLiteral("tblKXPaymentsFromArray");
}

QString NumberText(double v)
{
    // Prints the fewest digits that read back as the same double, for example "0.1" rather than
    // "0.10000000000000001".
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

QString Field(QString text, Format format)
{
    if (format == Format::Csv) {
        // A field is quoted only when it needs it, and inner quotes are doubled, so a"b becomes
        // "a""b".
        if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
            text = u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        return text;
    }
    // Backslashes are escaped first; done later, the backslashes that the tab and line-break
    // escapes insert would be doubled again.
    text.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    text.replace(QStringLiteral("\t"), QStringLiteral("\\t"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    text.replace(QStringLiteral("\r"), QStringLiteral("\\r"));
    return text;
}

QStringList ScheduleHeader(Kind kind)
{
    QStringList header;
    auto add = [&](const auto &columns) {
        for (const ScheduleColumn &c : columns)
            header << QString::fromLatin1(c.header);
    };
    // The conditional is used only for its effect; both branches append to header.
    kind == Kind::Minimum ? add(kMinimumColumns) : add(kAcceleratedColumns);
    return header;
}

QString ScheduleText(const TPlanSchedules &schedules, Kind kind, Format format, LineEnd end, Amounts amounts)
{
    // A span lets one loop handle both column tables, whatever their sizes.
    const std::span<const ScheduleColumn> columns =
        kind == Kind::Minimum ? std::span<const ScheduleColumn>(kMinimumColumns) : std::span<const ScheduleColumn>(kAcceleratedColumns);
    const bool exact = amounts == Amounts::Exact;
    QStringList cells;
    for (const ScheduleColumn &c : columns)
        cells << QString::fromLatin1(exact ? c.table : c.header);
    QString text = record(cells, format, end);
    const auto add = [&](std::initializer_list<QVariant> values) {
        cells.clear();
        auto c = columns.begin();
        for (const QVariant &v : values) {
            // The column iterator advances once per value, so the lists built below hold exactly
            // as many values as their table has columns.
            const bool money = (c++)->money;
            // A NULL amount, which comes from a NaN, is not formatted as money; it goes through
            // toString and becomes an empty cell.
            if (!exact && money && !v.isNull())
                cells << moneyText(v);
            else
                cells << Field(v.typeId() == QMetaType::Double ? NumberText(v.toDouble()) : v.toString(), format);
        }
        text += record(cells, format, end);
    };
    if (kind == Kind::Minimum) {
        for (const TMinimumPayments &r : schedules.Minimum)
            add({r.CreditorName, r.Debt + 1, r.PmtNumber, ToIsoDate(r.PmtDate), stored(r.Balance), stored(r.Payment),
                 stored(r.Interest), stored(r.Principal), stored(r.NewBalance)});
    } else {
        for (const TKXPayment &r : schedules.Accelerated.KXPayments)
            add({r.RecordNum, r.PaymentNumber, ToIsoDate(r.PaymentDate), r.Priority, r.CreditorName, stored(r.StartBalance),
                 stored(r.PaymentAmount), stored(r.Interest), stored(r.Principal), stored(r.NewBalance)});
    }
    return text;
}

QStringList ComparisonHeader()
{
    return {QStringLiteral("Strategy"),         QStringLiteral("PlanStrategy"),        QStringLiteral("Months"),
            QStringLiteral("DebtFreeDate"),     QStringLiteral("TotalInterest"),       QStringLiteral("InterestSaved"),
            QStringLiteral("MonthsSaved"),      QStringLiteral("FirstPayoffMonth"),    QStringLiteral("FirstPayoffDate"),
            QStringLiteral("FirstPayoffCreditor"), QStringLiteral("Finished"),         QStringLiteral("BalanceLeft")};
}

QString ComparisonText(const TPayoffAnalysis &analysis, Format format, LineEnd end)
{
    QString text = record(ComparisonHeader(), format, end);
    for (const TStrategyResult &r : analysis.Strategies) {
        // Only the two name cells go through Field; the other cells hold digits, signs, dots and
        // dashes, which neither format escapes.
        const QStringList cells{Field(r.Name, format),
                                r.IsPlanStrategy ? QStringLiteral("1") : QStringLiteral("0"),
                                QString::number(r.Months),
                                dateText(r.DebtFreeDate),
                                NumberText(r.TotalInterest),
                                NumberText(r.InterestSaved),
                                QString::number(r.MonthsSaved),
                                QString::number(r.FirstPayoffMonth),
                                hasFirstPayoff(r) ? dateText(r.FirstPayoffDate) : QString(),
                                Field(r.FirstPayoffCreditor, format),
                                r.Finished ? QStringLiteral("1") : QStringLiteral("0"),
                                centsText(r.BalanceLeftCents)};
        text += record(cells, format, end);
    }
    return text;
}

QJsonArray ComparisonJson(const TPayoffAnalysis &analysis)
{
    QJsonArray rows;
    for (const TStrategyResult &r : analysis.Strategies) {
        QJsonObject o;
        o.insert(QStringLiteral("Strategy"), r.Name);
        o.insert(QStringLiteral("PlanStrategy"), r.IsPlanStrategy);
        o.insert(QStringLiteral("Months"), r.Months);
        o.insert(QStringLiteral("DebtFreeDate"), dateText(r.DebtFreeDate));
        o.insert(QStringLiteral("TotalInterest"), r.TotalInterest);
        o.insert(QStringLiteral("InterestSaved"), r.InterestSaved);
        o.insert(QStringLiteral("MonthsSaved"), r.MonthsSaved);
        o.insert(QStringLiteral("FirstPayoffMonth"), r.FirstPayoffMonth);
        o.insert(QStringLiteral("FirstPayoffDate"), hasFirstPayoff(r) ? QJsonValue(dateText(r.FirstPayoffDate)) : QJsonValue());
        o.insert(QStringLiteral("FirstPayoffCreditor"), r.FirstPayoffCreditor);
        o.insert(QStringLiteral("Finished"), r.Finished);
        // Cents become a JSON number, so 12345 is written as 123.45.
        o.insert(QStringLiteral("BalanceLeft"), double(r.BalanceLeftCents) / 100);
        rows.append(o);
    }
    return rows;
}

QString SuggestedStem(const QString &planName)
{
    QString stem = planName.trimmed();
    // Slashes, backslash, colon, asterisk, question mark, quote, angle brackets, pipe and control
    // characters become "_". For example, "Jan/Feb" gives "Jan_Feb". Trimming comes first, so a
    // name of spaces falls back to "Payment Plan".
    static const QRegularExpression notInFileNames(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    stem.replace(notInFileNames, QStringLiteral("_"));
    return stem.isEmpty() ? QStringLiteral("Payment Plan") : stem;
}

QStringList ExportPaths(const QString &chosenPath)
{
    const QFileInfo chosen(chosenPath);
    QString stem = chosen.fileName();
    // A ".csv" suffix in any case is dropped, so "Plan.CSV" gives "Plan". Any other suffix stays,
    // so "Plan.txt" gives "Plan.txt - Minimum Payments.csv".
    if (chosen.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        stem.chop(4);
    const QDir folder = chosen.absoluteDir();
    QStringList paths;
    for (const char *part : {" - Minimum Payments.csv", " - Your Plan.csv", " - Strategy Comparison.csv"})
        paths << folder.filePath(stem + QLatin1String(part));
    return paths;
}

Result ExportFiles(const TPlanSchedules &schedules, const TPayoffAnalysis &analysis, const QString &chosenPath)
{
    Result result;
    const QStringList paths = ExportPaths(chosenPath);
    const QString folder = QFileInfo(chosenPath).absolutePath();
    // The folder is checked before any text is built or any file is opened.
    if (!QFileInfo(folder).isDir()) {
        result.Error = QStringLiteral("The folder %1 does not exist.").arg(shown(folder));
        return result;
    }
    // All three texts are built before any file is opened.
    const std::array<QByteArray, 3> bytes{ScheduleText(schedules, Kind::Minimum, Format::Csv, LineEnd::CrLf).toUtf8(),
                                          ScheduleText(schedules, Kind::Accelerated, Format::Csv, LineEnd::CrLf).toUtf8(),
                                          ComparisonText(analysis, Format::Csv, LineEnd::CrLf).toUtf8()};

    // Every file is written completely before any is renamed into place; an
    // uncommitted QSaveFile removes its temporary file when it goes.
    for (const QString &p : paths)
        RemoveStaleTemporaries(p);
    // Each QSaveFile is held by a pointer and stays open until the commit loop; returning early
    // destroys the files uncommitted.
    std::array<std::unique_ptr<QSaveFile>, 3> files;
    auto reason = [](const QSaveFile &f, int err) {
        // After a failed unbuffered write the device's own text can be "Unknown error".
        return err != 0 ? QString::fromLocal8Bit(std::strerror(err)) : f.errorString();
    };
    for (size_t i = 0; i < files.size(); ++i) {
        files[i] = std::make_unique<QSaveFile>(paths[int(i)]);
        QSaveFile &f = *files[i];
        // errno is cleared so that a value left by an earlier call is not reported as this
        // failure.
        errno = 0;
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const int err = errno;
            // A permission or read-only failure is reported as the folder's, not the file's.
            if (!QFileInfo(folder).isWritable() || err == EACCES || err == EROFS)
                result.Error = QStringLiteral("The folder %1 cannot be written.").arg(shown(folder));
            else
                result.Error = QStringLiteral("%1 cannot be written: %2").arg(shown(paths[int(i)]), reason(f, err));
            return result;
        }
        const QByteArray &b = bytes[i];
        // A write may take fewer bytes than asked, so it repeats until done. A result of zero or
        // less counts as failure, and EIO is reported when errno was not set.
        for (qsizetype done = 0; done < b.size();) {
            errno = 0;
            const qint64 n = f.write(b.constData() + done, b.size() - done);
            if (n <= 0) {
                result.Error = QStringLiteral("%1 could not be written: %2")
                                   .arg(shown(paths[int(i)]), reason(f, errno ? errno : EIO));
                return result;
            }
            done += n;
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        errno = 0;
        if (!files[i]->commit()) {
            result.Error = QStringLiteral("%1 could not be written: %2").arg(shown(paths[int(i)]), reason(*files[i], errno));
            return result;
        }
        // Written gains a path only once its commit succeeds.
        result.Written << paths[int(i)];
    }
    return result;
}

} // namespace ScheduleExport
