/*
 * Maps the columns of a parsed CsvTable to debt fields and turns each record into either a
 * DebtEntry or an ImportRefusal. GuessMapping proposes a mapping from the header's words,
 * MappingProblem says whether a mapping can be used, and Read runs a RowReader over each non-blank
 * record. RowReader checks, in order, the cell count, the type, the three amounts and the
 * promotion, and stops at the first refusal. It then hands the whole entry to WorkingPlan's own
 * checks. Accepted rows carry WorkingPlan's shortfall warning, and every row keeps its CSV row
 * number and cells.
 */
#include "store/DebtImport.h"

#include "engine/Progress.h"

#include <QRegularExpression>

#include <tuple>

namespace {

using F = ImportField;

// The index of a field in an ImportMapping.
constexpr std::size_t at(ImportField f)
{
    return std::size_t(f);
}

// The debts list's messages end in line breaks; a refusal is one line.
QString oneLine(QString why)
{
    // CR LF is replaced first so that it becomes one space, not two.
    return why.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
}

// Spreadsheet letters: 0 is A, 26 is AA.
QString columnLetters(int column)
{
    QString s;
    // Bijective base 26. For column 27, c starts at 28: (28 - 1) % 26 is 1, giving B. Then c
    // becomes 1, giving A, so the result is AB. For column 25 the result is Z.
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

// The field a header names, by its usual words; Count for none.
ImportField fieldNamed(const QString &header)
{
    QString key = header.toLower();
    // Lower case with only letters and digits: "Promo APR (%)" becomes "promoapr".
    key.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    const auto has = [&key](std::initializer_list<const char *> words) {
        for (const char *w : words)
            if (key.contains(QLatin1String(w)))
                return true;
        return false;
    };
    // Promotion words are tested first, so "Promo APR" never falls through to Apr. A promo header
    // that names nothing more maps to no field.
    if (has({"promo", "intro", "teaser"})) {
        if (has({"defer"}))
            return F::PromoDeferred;
        // "Promo rate ends" names the month, not the rate.
        if (has({"end", "through", "thru", "until", "last", "month", "date", "expir"}))
            return F::PromoEnd;
        if (has({"apr", "rate", "interest"}))
            return F::PromoApr;
        return F::Count;
    }
    // Tested before the rate words, so "Deferred interest" is not taken as the APR.
    if (has({"defer"}))
        return F::PromoDeferred;
    // "debt" and "type" must be the whole key, so "Debt type" (key "debttype") maps to Type rather
    // than Creditor.
    if (has({"creditor", "lender"}) || key == QLatin1String("name") || key == QLatin1String("debt"))
        return F::Creditor;
    if (key == QLatin1String("type") || key == QLatin1String("debttype") || key == QLatin1String("kind"))
        return F::Type;
    // The first match in this order wins. For example, "minimumpayment" reaches Payment only
    // because it holds none of the earlier words.
    if (has({"apr", "rate", "interest"}))
        return F::Apr;
    if (has({"balance", "owed"}))
        return F::Balance;
    if (has({"payment", "minimum"}))
        return F::Payment;
    return F::Count;
}

// An amount by the entry bar's rule. Blank is refused: a cell left empty is
// not a 0 anyone wrote.
std::optional<double> amount(const QString &cell, const AmountRule &rule, bool money, double floor, QChar separator,
                             QString *why)
{
    const QString text = cell.trimmed();
    if (text.isEmpty()) {
        *why = WorkingPlan::BlankValueMessage;
        return std::nullopt;
    }
    QString digits = text;
    // "$" is stripped only from money and "%" only from rates. A misplaced sign stays in the text,
    // and CheckAmount judges it.
    if (money && digits.startsWith(u'$'))
        digits = digits.mid(1).trimmed();
    else if (!money && digits.endsWith(u'%'))
        digits = digits.chopped(1).trimmed();
    // Files separated by semicolons come from places that write decimals
    // with a comma: there 1,234 may be 1.234.
    if (separator == u';' && digits.contains(u',') && !digits.contains(u'.')) {
        *why = QStringLiteral("Sorry, in a file separated by semicolons \"%1\" could be read two ways: write the "
                              "decimals after a point and leave out the commas, or write its decimals, such as %2.")
                   .arg(text, QString::fromLatin1(rule.example));
        return std::nullopt;
    }
    // When the cell was only "$" or "%", the text as written is checked, so the refusal shows what
    // the person wrote.
    return WorkingPlan::CheckAmount(digits.isEmpty() ? text : digits, rule, why, floor);
}

// Yes or No; blank is No, as an unticked box.
std::optional<bool> yesNo(const QString &cell)
{
    // Comparison is after trimming and lower-casing, so " Y " is Yes. Any other text, such as
    // "maybe", gives nothing, and the row is refused.
    const QString t = cell.trimmed().toLower();
    for (const char *yes : {"yes", "y", "true", "1"})
        if (t == QLatin1String(yes))
            return true;
    for (const char *no : {"", "no", "n", "false", "0"})
        if (t == QLatin1String(no))
            return false;
    return std::nullopt;
}

// Fields without an import column give Count, so such a refusal names the whole row. The held
// deferred amount is reported at the deferral column.
ImportField fieldOf(EditResult::Field f)
{
    switch (f) {
    case EditResult::Field::Creditor: return F::Creditor;
    case EditResult::Field::Apr: return F::Apr;
    case EditResult::Field::Balance: return F::Balance;
    case EditResult::Field::Payment: return F::Payment;
    case EditResult::Field::PromoApr: return F::PromoApr;
    case EditResult::Field::DeferredHeld: return F::PromoDeferred;
    default: return F::Count;
    }
}

// Holds references only, so it is built per record in Read and used at once.
class RowReader {
public:
    RowReader(const CsvTable &t, const ImportMapping &m, const CsvRecord &rec) : m_t(t), m_m(m), m_rec(rec) {}

    QString cell(ImportField f) const
    {
        // A field without a column (-1), or an index past the row's cells, reads as an empty
        // string.
        const int c = f == F::Count ? -1 : m_m[at(f)];
        return c >= 0 ? m_rec.cells.value(c) : QString();
    }
    ImportRefusal refuse(ImportField f, const QString &why) const
    {
        const int c = f == F::Count ? -1 : m_m[at(f)];
        // The column is empty for a refusal of the whole row.
        return {m_rec.row, c >= 0 ? DebtImport::ColumnName(m_t.header, c) : QString(), cell(f), oneLine(why)};
    }

    std::optional<ImportRefusal> read(DebtEntry &e, int minPmtAllowed, const QDate &startMonth) const
    {
        // A row the CSV parse could not split is refused as a whole, before any cell is read.
        if (!m_rec.error.isEmpty())
            return refuse(F::Count, m_rec.error);
        const qsizetype cells = m_rec.cells.size(), names = m_t.header.size();
        // For example, an unquoted 1,234.56 in a file separated by commas splits into two cells,
        // so the row has one cell too many.
        if (cells != names) {
            const QString why = QStringLiteral("The row has %1 cells where the first row names %2 columns, so its "
                                               "cells cannot be matched to the columns.")
                                    .arg(cells)
                                    .arg(names);
            return refuse(F::Count, cells > names && m_t.separator == u','
                                        ? why + QStringLiteral(" In a file separated by commas, a number written "
                                                               "with a comma, such as 1,234.56, must be in double "
                                                               "quotes.")
                                        : why);
        }
        const QString type = cell(F::Type).trimmed();
        // Matched without regard to case, but stored in WorkingPlan's spelling.
        if (type.compare(WorkingPlan::CreditCard, Qt::CaseInsensitive) == 0)
            e.type = WorkingPlan::CreditCard;
        else if (type.compare(WorkingPlan::Loan, Qt::CaseInsensitive) == 0)
            e.type = WorkingPlan::Loan;
        else
            return refuse(F::Type, QStringLiteral("Sorry, the debt type must be \"%1\" or \"%2\".")
                                       .arg(WorkingPlan::CreditCard, WorkingPlan::Loan));
        // The name is checked as written and is made one line only after every check passes.
        e.creditor = cell(F::Creditor);
        QString why;
        // The amounts are checked in the order APR, balance, payment, and the first one refused
        // ends the row. The payment's floor is the plan's smallest allowed payment.
        for (const auto &[field, rule, value, money, floor] :
             {std::tuple{F::Apr, &WorkingPlan::AprRule, &e.apr, false, 0.0},
              std::tuple{F::Balance, &WorkingPlan::BalanceRule, &e.balance, true, 0.0},
              std::tuple{F::Payment, &WorkingPlan::PaymentRule, &e.payment, true, double(minPmtAllowed)}}) {
            const std::optional<double> v = amount(cell(field), *rule, money, floor, m_t.separator, &why);
            if (!v)
                return refuse(field, why);
            *value = *v;
        }
        if (auto r = readPromotion(e))
            return r;
        // The whole-entry checks run last, on an entry whose every cell has already been read.
        if (const EditResult r = WorkingPlan::DebtRefusal(e, minPmtAllowed, startMonth); !r.accepted)
            return refuse(fieldOf(r.field), r.message);
        e.creditor = WorkingPlan::OneLineName(e.creditor);
        return std::nullopt;
    }

private:
    // Without a last month there is no promotion, so a rate or a deferral
    // without one is refused rather than dropped.
    std::optional<ImportRefusal> readPromotion(DebtEntry &e) const
    {
        // The deferral cell is read before anything else, so an invalid Yes/No is refused even in
        // a row without a promotion.
        const QString end = cell(F::PromoEnd).trimmed();
        const std::optional<bool> deferred = yesNo(cell(F::PromoDeferred));
        if (!deferred)
            return refuse(F::PromoDeferred, QStringLiteral("Sorry, whether the promotion's interest is deferred "
                                                           "must be Yes or No (blank is No)."));
        if (end.isEmpty()) {
            if (!cell(F::PromoApr).trimmed().isEmpty())
                return refuse(F::PromoApr, QStringLiteral("Sorry, a promotional rate needs the promotion's last "
                                                          "month: write the month, or leave the rate blank."));
            if (*deferred)
                return refuse(F::PromoDeferred, QStringLiteral("Sorry, deferred interest needs the promotion's last "
                                                               "month: write the month, or leave this blank."));
            return std::nullopt;
        }
        // Accepts 06/2027, 06/30/2027 or 2027-06-30, all turned into day 1.
        const QDate month = DebtImport::ReadMonth(end);
        if (!month.isValid())
            return refuse(F::PromoEnd, QStringLiteral("Sorry, \"%1\" is no month: write the promotion's last month "
                                                      "as 06/2027, 06/30/2027 or 2027-06-30.")
                                           .arg(end));
        if (month < DebtImport::FirstPromoMonth || month > DebtImport::LastPromoMonth)
            return refuse(F::PromoEnd, QStringLiteral("Sorry, the promotion's last month must be from %1 to %2.")
                                           .arg(MonthText(DebtImport::FirstPromoMonth),
                                                MonthText(DebtImport::LastPromoMonth)));
        QString why;
        // A promotion with a last month needs its rate, because amount refuses a blank cell.
        const std::optional<double> rate = amount(cell(F::PromoApr), WorkingPlan::PromoAprRule, false, 0,
                                                  m_t.separator, &why);
        if (!rate)
            return refuse(F::PromoApr, why);
        // The promotion is set on the entry only after all three cells are accepted.
        e.promoEnd = month;
        e.promoApr = *rate;
        e.promoDeferred = *deferred;
        return std::nullopt;
    }

    const CsvTable &m_t;
    const ImportMapping &m_m;
    const CsvRecord &m_rec;
};

} // namespace

// The month box's range: December 1999 stands for "None" there.
const QDate DebtImport::FirstPromoMonth(2000, 1, 1);
const QDate DebtImport::LastPromoMonth(2199, 9, 1);

// The names must follow ImportField's order, since they are indexed by it.
QString DebtImport::FieldName(ImportField field)
{
    static const char *const names[ImportFieldCount] = {
        "Type", "Creditor", "APR", "Balance", "Payment", "Promotion through", "Promo APR", "Deferred interest"};
    return field == F::Count ? QString() : QString::fromLatin1(names[at(field)]);
}

bool DebtImport::IsRequired(ImportField field)
{
    // Relies on the enum's order: every field before PromoEnd needs a column.
    return field < F::PromoEnd;
}

QString DebtImport::ColumnName(const QStringList &header, int column)
{
    // An index past the header also reads as empty and gets its letters. For example, two "Rate"
    // columns at B and D give "Rate (column B)" and "Rate (column D)".
    const QString name = header.value(column).trimmed();
    if (name.isEmpty())
        return QStringLiteral("Column %1").arg(columnLetters(column));
    // Two columns of one name are told apart by their letters.
    return header.count(name) > 1 ? QStringLiteral("%1 (column %2)").arg(name, columnLetters(column)) : name;
}

ImportMapping DebtImport::GuessMapping(const QStringList &header)
{
    // -1 marks a field without a column. When two headers name one field, the leftmost column
    // keeps it.
    ImportMapping m;
    m.fill(-1);
    for (int c = 0; c < int(header.size()); ++c) {
        const ImportField f = fieldNamed(header[c]);
        if (f != F::Count && m[at(f)] < 0)
            m[at(f)] = c;
    }
    return m;
}

QString DebtImport::MappingProblem(const ImportMapping &m, const QStringList &header)
{
    // The first problem found is reported: a column past the header, then a required field without
    // one, then one column given to two fields, then an incomplete promotion.
    for (int f = 0; f < ImportFieldCount; ++f) {
        if (m[std::size_t(f)] >= int(header.size()))
            return QStringLiteral("Choose the file's column for %1.").arg(FieldName(ImportField(f)));
        if (IsRequired(ImportField(f)) && m[std::size_t(f)] < 0)
            return QStringLiteral("Choose the file's column for %1.").arg(FieldName(ImportField(f)));
    }
    // Unset fields (-1) never count as sharing a column.
    for (int f = 0; f < ImportFieldCount; ++f)
        for (int g = f + 1; g < ImportFieldCount; ++g)
            if (m[std::size_t(f)] >= 0 && m[std::size_t(f)] == m[std::size_t(g)])
                return QStringLiteral("The column \"%1\" is chosen for both %2 and %3: each needs a column of its own.")
                    .arg(ColumnName(header, m[std::size_t(f)]), FieldName(ImportField(f)), FieldName(ImportField(g)));
    // The last month and the rate come as a pair, because readPromotion refuses a rate without a
    // month and a month without a rate.
    if ((m[at(F::PromoEnd)] < 0) != (m[at(F::PromoApr)] < 0))
        return QStringLiteral("Choose the columns of both the promotion's last month and its rate, or of neither.");
    // Together with the pair check above, a deferral column implies both promotion columns.
    if (m[at(F::PromoDeferred)] >= 0 && m[at(F::PromoEnd)] < 0)
        return QStringLiteral("Deferred interest belongs to a promotion: choose the columns of its last month and "
                              "its rate too, or none for deferred interest.");
    return {};
}

std::vector<ImportRow> DebtImport::Read(const CsvTable &table, const ImportMapping &mapping, int minPmtAllowed,
                                        const QDate &startMonth)
{
    std::vector<ImportRow> out;
    out.reserve(table.records.size());
    for (const CsvRecord &rec : table.records) {
        // Blank rows are left out entirely, so the row numbers in the result may skip.
        if (rec.IsBlank())
            continue;
        ImportRow row;
        row.row = rec.row;
        row.cells = rec.cells;
        DebtEntry e;
        // A row has either a refusal or a debt, never both.
        if (const std::optional<ImportRefusal> refusal = RowReader(table, mapping, rec).read(e, minPmtAllowed, startMonth)) {
            row.refusal = *refusal;
        } else {
            // Only an accepted debt gets a warning, and it is empty when there is nothing to say.
            row.warning = oneLine(WorkingPlan::PaymentShortfallWarning(e, startMonth));
            row.debt = e;
        }
        out.push_back(std::move(row));
    }
    return out;
}

QDate DebtImport::ReadMonth(const QString &cell)
{
    // The patterns are static, so each is compiled once.
    static const QRegularExpression monthYear(QStringLiteral(R"(^([0-9]{1,2})/([0-9]{4})$)"));
    static const QRegularExpression us(QStringLiteral(R"(^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})$)"));
    const QString t = cell.trimmed();
    QDate d;
    // The patterns are anchored and differ in their slashes and dashes, so at most one matches. An
    // impossible date such as 02/30/2027 or 13/2027 makes QDate invalid.
    if (const QRegularExpressionMatch m = monthYear.match(t); m.hasMatch())
        d = QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1);
    else if (const QRegularExpressionMatch m = us.match(t); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    else if (const QRegularExpressionMatch m = iso.match(t); m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // For example, "2027-06-30" gives 2027-06-01.
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}
