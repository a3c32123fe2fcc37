/*
 * Serves the debts grid as a table model over a vector of DebtRow that SetRows replaces all at
 * once, with one column for each entry of kColumns. The data method answers each role from one of
 * two views of a row. Text formats the row for display in the display locale, and Stored gives the
 * raw value for the user role. Other roles go to GridColumnCellRole, with the creditor as the
 * row's name. The promotion column depends on the plan's start month, so SetStartMonth refreshes
 * that column's text and tip when the month changes.
 */
#include "ui/editing/TDebtsModel.h"

#include "base/DisplayLocale.h"
#include "engine/CalendarDate.h"
#include "engine/PromotionEvents.h"

namespace {

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignVCenter;

// The creditor and amounts may be widened up to their bounds in GridHelpers.
const TGridColumn kColumns[TDebtsModel::ColumnCount] = {
    // name, header, spoken, width, fixed, hidden, alignment, glyph
    {"colDelete", "", "Delete", 20, true, false, Centre, 32},
    {"colRowID", "RowID", nullptr, 0, false, true, Right, -1},
    {"colPriority", "Priority", nullptr, 56, false, false, Centre, -1},
    {"colDebtType", "Type", nullptr, 94, false, false, Left, -1},
    {"colCreditorName", "Creditor Name", nullptr, 150, false, false, Left, -1},
    {"colAPR", "APR", nullptr, 52, false, false, Right, -1},
    {"colBalance", "Balance", nullptr, 90, false, false, Right, -1},
    {"colPayment", "Payment", nullptr, 90, false, false, Right, -1},
    {"colMoveUp", "", "Move up", 20, true, false, Centre, 13},
    {"colMoveDown", "", "Move down", 20, true, false, Centre, 14},
    {"colEdit", "", "Edit", 20, true, false, Centre, 15},
    {"colPromotion", "Promotion", nullptr, 190, false, false, Left, -1},
};

// Up to two decimals: 18 -> "18", 19.8 -> "19.8", 15.69 -> "15.69".
QString rateText(const QLocale &loc, double v)
{
    // Trailing zero digits are chopped first, and then a bare decimal point: 19.80 becomes 19.8,
    // and 18.00 loses both zeros and then the point to give 18. The trimming runs only when a
    // decimal point is found.
    QString s = loc.toString(v, 'f', 2);
    const QString point = loc.decimalPoint();
    const int at = s.lastIndexOf(point);
    if (at >= 0) {
        while (s.endsWith(loc.zeroDigit()))
            s.chop(loc.zeroDigit().size());
        if (s.endsWith(point))
            s.chop(point.size());
    }
    return s;
}

QString monthText(const QDate &month)
{
    return DisplayLocale().toString(month, QStringLiteral("MM/yyyy"));
}

QString monthWords(const QDate &month)
{
    return DisplayLocale().toString(month, QStringLiteral("MMMM yyyy"));
}

QString percent(double rate)
{
    return DisplayLocale().toString(rate, 'f', 2) + QStringLiteral(" %");
}

// A promotion counts as ended only when a start month is known and the entry is no longer in its
// promotion at that month; with no start month, every promotion shows as running.
bool ended(const DebtEntry &e, const QDate &startMonth)
{
    return startMonth.isValid() && !e.InPromotion(startMonth);
}

} // namespace

QString TDebtsModel::PromotionText(const DebtEntry &e, const QDate &startMonth)
{
    if (!e.HasPromotion())
        return QString();
    // An ended promotion shows only its end month as MM/yyyy; a running one shows the short text
    // built from its rate, end month and deferral.
    if (ended(e, startMonth))
        return QStringLiteral("ended %1").arg(monthText(e.promoEnd));
    return PromotionShortText(e.promoApr, FromQDate(e.promoEnd), e.promoDeferred);
}

QString TDebtsModel::PromotionTip(const DebtEntry &e, const QDate &startMonth)
{
    if (!e.HasPromotion())
        return QString();
    if (ended(e, startMonth))
        return QStringLiteral("%1 through %2, before the plan starts in %3: %4 applies throughout")
            .arg(percent(e.promoApr), monthWords(e.promoEnd), monthWords(startMonth), percent(e.apr));
    QString tip = QStringLiteral("%1 through %2, then %3")
                      .arg(percent(e.promoApr), monthWords(e.promoEnd), percent(e.apr));
    // Deferred interest is named for the month after the promotion's end, so an end in June names
    // July.
    if (e.promoDeferred)
        tip += QStringLiteral("; interest deferred: if not paid off by then, the interest waived is charged in %1")
                   .arg(monthWords(e.promoEnd.addMonths(1)));
    return tip;
}

TDebtsModel::TDebtsModel(QObject *parent)
    : QAbstractTableModel(parent), m_locale(DisplayLocale()), m_plainLocale(DisplayLocale())
{
    // Priorities go through this copy without group separators, while balances and payments keep
    // the display locale's own number options.
    m_plainLocale.setNumberOptions(QLocale::OmitGroupSeparator);
}

std::span<const TGridColumn> TDebtsModel::Columns()
{
    return kColumns;
}

void TDebtsModel::SetRows(std::vector<DebtRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const DebtRow *TDebtsModel::Row(int row) const
{
    // Out-of-range rows give null, which data and headerData check before use.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

void TDebtsModel::SetStartMonth(const QDate &month)
{
    // Any day is moved to the first of its month, so two days of the same month compare equal and
    // cause no refresh; an invalid month stays invalid.
    const QDate first = month.isValid() ? QDate(month.year(), month.month(), 1) : QDate();
    if (first == m_startMonth)
        return;
    m_startMonth = first;
    // Only the promotion column's display text and tip change with the month. An empty table is
    // skipped because its last row would be -1.
    if (!m_rows.empty())
        emit dataChanged(index(0, colPromotion), index(rowCount() - 1, colPromotion),
                         {Qt::DisplayRole, Qt::ToolTipRole});
}

int TDebtsModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TDebtsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags TDebtsModel::flags(const QModelIndex &index) const
{
    // Cells can be selected but carry no editable flag, so the view cannot edit them in place.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant TDebtsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal)
        return GridColumnHeader(kColumns, section, orientation, role);
    // A screen reader names each row by its creditor.
    if (role == Qt::AccessibleTextRole)
        if (const DebtRow *d = Row(section))
            return d->entry.creditor;
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant TDebtsModel::Stored(const DebtRow &d, int column) const
{
    switch (column) {
    // The user role gives raw values rather than text. The promotion column gives its end date, or
    // nothing when there is no promotion.
    case colRowID: return d.rowId;
    case colPriority: return d.priority;
    case colDebtType: return d.entry.type;
    case colCreditorName: return d.entry.creditor;
    case colAPR: return d.entry.apr;
    case colBalance: return d.entry.balance;
    case colPayment: return d.entry.payment;
    case colPromotion: return d.entry.HasPromotion() ? QVariant(d.entry.promoEnd) : QVariant();
    default: return {};
    }
}

QString TDebtsModel::Text(const DebtRow &d, int column) const
{
    switch (column) {
    case colRowID: return QString::number(d.rowId);
    // The shortest form keeps whole priorities free of decimals: 3 shows as 3 and 2.5 as 2.5.
    case colPriority: return m_plainLocale.toString(d.priority, 'g', QLocale::FloatingPointShortest);
    case colDebtType: return d.entry.type;
    case colCreditorName: return d.entry.creditor;
    case colAPR: return rateText(m_locale, d.entry.apr);
    case colBalance: return m_locale.toString(d.entry.balance, 'f', 2);
    case colPayment: return m_locale.toString(d.entry.payment, 'f', 2);
    case colPromotion: return PromotionText(d.entry, m_startMonth);
    default: return QString();
    }
}

QVariant TDebtsModel::data(const QModelIndex &index, int role) const
{
    const DebtRow *d = index.isValid() ? Row(index.row()) : nullptr;
    // Bounding the column keeps kColumns from being read past its end.
    if (!d || index.column() >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole: return Text(*d, index.column());
    case Qt::UserRole: return Stored(*d, index.column());
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        // Only a cell that has a promotion gets the long tip; every other cell falls back to the
        // column's own tip.
        if (index.column() == colPromotion && d->entry.HasPromotion())
            return PromotionTip(d->entry, m_startMonth);
        return GridColumnCellRole(kColumns[index.column()], role, d->entry.creditor);
    case Qt::AccessibleTextRole:
        // An empty cell still says something to a screen reader.
        if (index.column() == colPromotion && !d->entry.HasPromotion())
            return QStringLiteral("No promotion");
        return GridColumnCellRole(kColumns[index.column()], role, d->entry.creditor);
    default: return GridColumnCellRole(kColumns[index.column()], role, d->entry.creditor);
    }
}
