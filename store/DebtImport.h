#pragma once
// Debts read from a spreadsheet's CSV file: which column holds which field,
// and each row as the debt it adds or the reason it is refused. A cell is
// taken as written by the debts list's rules, or the row is refused; nothing
// is guessed: "$" before an amount, "%" after a rate and the commas of
// 1,234.56 are allowed, a decimal comma is not.

#include "store/CsvReader.h"
#include "store/WorkingPlan.h"

#include <QDate>

#include <array>
#include <optional>
#include <vector>

enum class ImportField { Type, Creditor, Apr, Balance, Payment, PromoEnd, PromoApr, PromoDeferred, Count };
constexpr int ImportFieldCount = int(ImportField::Count);

// The file's column of each field, by ImportField; -1 for none.
using ImportMapping = std::array<int, ImportFieldCount>;

struct ImportRefusal {
    int row = 0;    // as a spreadsheet numbers it: the header is row 1
    QString column; // the column's name in the header; empty for the whole row
    QString cell;   // as written
    QString reason; // word for word, on one line
};

struct ImportRow {
    int row = 0;
    QStringList cells; // as written
    // What the row adds, or why not.
    std::optional<DebtEntry> debt;
    ImportRefusal refusal;
    // Added, with something the person should know (a payment that will not
    // cover the interest after a promotion).
    QString warning;
};

class DebtImport {
public:
    // The first and last month the debts list's promotion box offers.
    static const QDate FirstPromoMonth, LastPromoMonth;

    // "Type", "Creditor", "APR", ...
    static QString FieldName(ImportField field);
    // The promotion's fields may be left without a column.
    static bool IsRequired(ImportField field);
    // The header's name of a column; "Column C" for a column without one,
    // "Rate (column C)" for one whose name another column has too.
    static QString ColumnName(const QStringList &header, int column);

    // The column each field's usual names point to ("Name" or "Creditor",
    // "Rate" or "APR" or "Interest", "Minimum" or "Payment", "Promo ..."),
    // each column for one field at most.
    static ImportMapping GuessMapping(const QStringList &header);
    // Why no row can be read with `mapping`, word for word; empty when it can.
    static QString MappingProblem(const ImportMapping &mapping, const QStringList &header);

    // Every row below the header but blank ones, read with `mapping` (which
    // has no MappingProblem) by the rules of a plan that allows payments
    // from `minPmtAllowed` and starts in `startMonth`.
    static std::vector<ImportRow> Read(const CsvTable &table, const ImportMapping &mapping, int minPmtAllowed,
                                       const QDate &startMonth);

    // The month of a promotion's last month written as 06/2027, 06/30/2027
    // or 2027-06-30 (day 1); invalid for any other text or a day the month
    // does not have.
    static QDate ReadMonth(const QString &cell);
};
