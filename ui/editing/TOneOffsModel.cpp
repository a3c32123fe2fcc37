/*
 * Presents the one-off payments the store supplies as a table model for the one-offs grid. SetRows
 * swaps the whole vector inside a model reset, and Row gives the other methods a bounds-checked
 * way to reach a row. data() answers formatted text, the stored value under Qt::UserRole, and
 * extra styling for payments dated before the start month; every other role falls through to the
 * shared column table. SetStartMonth keeps only the month and repaints every cell when that month
 * changes, because it decides which rows count as past.
 */
#include "ui/editing/TOneOffsModel.h"

#include "base/DisplayLocale.h"

#include <QDate>
#include <QGuiApplication>
#include <QPalette>

namespace {

// Every column keeps its width: the panel's column is narrow.
const TGridColumn kColumns[TOneOffsModel::ColumnCount] = {
    // name, header, spoken, width, fixed, hidden, alignment, glyph
    {"colDelete", "", "Delete", 20, true, false, {}, 32},
    {"colRowID", "RowId", nullptr, 41, true, true, {}, -1},
    {"colStartDate", "Date", nullptr, 90, true, false, Qt::AlignCenter, -1},
    {"colAmount", "Amount", nullptr, 74, true, false, Qt::AlignRight | Qt::AlignVCenter, -1},
    {"colEdit", "", "Edit", 20, true, false, {}, 15},
};

QDate storedDate(const OneOffRow &p)
{
    // Text not in ISO form gives an invalid QDate, which shownDate and IsPast both treat as having
    // no date.
    return QDate::fromString(p.date, Qt::ISODate);
}

// A stored text that is no date is shown as stored.
QString shownDate(const OneOffRow &p)
{
    const QDate d = storedDate(p);
    return d.isValid() ? DisplayDate(d) : p.date;
}

} // namespace

TOneOffsModel::TOneOffsModel(QObject *parent)
    : QAbstractTableModel(parent), m_locale(DisplayLocale())
{
}

std::span<const TGridColumn> TOneOffsModel::Columns()
{
    return kColumns;
}

void TOneOffsModel::SetRows(std::vector<OneOffRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const OneOffRow *TOneOffsModel::Row(int row) const
{
    // Any index, such as -1 or one past the end, yields null, so headerData and data can pass rows
    // straight through.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

void TOneOffsModel::SetStartMonth(const QDate &month)
{
    // Keeping only the first day means 15 March and 1 March compare equal, so setting either one
    // twice emits nothing. An invalid month stays invalid and turns the past marking off.
    const QDate first = month.isValid() ? QDate(month.year(), month.month(), 1) : QDate();
    if (first == m_startMonth)
        return;
    m_startMonth = first;
    // Being past changes a cell's text, colour, tooltip and spoken text, so every cell is
    // announced. The empty case is skipped because index(rowCount() - 1, ...) would not be valid
    // there.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1),
                         {Qt::DisplayRole, Qt::ToolTipRole, Qt::ForegroundRole, Qt::AccessibleTextRole});
}

bool TOneOffsModel::IsPast(const OneOffRow &p) const
{
    const QDate d = storedDate(p);
    // With a start month of 1 March 2025, a payment dated 28 February 2025 is past and one dated 1
    // March is not. An unreadable date, or an unset start month, is never past.
    return m_startMonth.isValid() && d.isValid() && d < m_startMonth;
}

int TOneOffsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TOneOffsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags TOneOffsModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant TOneOffsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal)
        return GridColumnHeader(kColumns, section, orientation, role);
    // A screen reader names each row by its date.
    if (role == Qt::AccessibleTextRole)
        if (const OneOffRow *p = Row(section))
            return shownDate(*p);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant TOneOffsModel::data(const QModelIndex &index, int role) const
{
    const OneOffRow *p = index.isValid() ? Row(index.row()) : nullptr;
    // Guards the kColumns lookup at the end against a column beyond the table.
    if (!p || index.column() >= ColumnCount)
        return {};
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        switch (column) {
        case colRowID: return QString::number(p->rowId);
        case colStartDate: return shownDate(*p);
        case colAmount: return m_locale.toString(p->amount, 'f', 0);
        default: return QString();
        }
    }
    if (role == Qt::UserRole) {
        switch (column) {
        case colRowID: return p->rowId;
        case colStartDate: return storedDate(*p);
        case colAmount: return p->amount;
        default: return {};
        }
    }
    // Only the date and amount cells are greyed and explained; the command glyph cells keep their
    // normal look.
    if (IsPast(*p) && (column == colStartDate || column == colAmount)) {
        if (role == Qt::ForegroundRole)
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Past: dated before the plan's start month, so it no longer counts in the plan.");
        if (role == Qt::AccessibleTextRole)
            return data(index, Qt::DisplayRole).toString() + QStringLiteral(", past");
    }
    // Every role not answered above comes from the column's table entry. Only for spoken text does
    // it pass the row's shown date, so a glyph cell can be read out with its row's date.
    return GridColumnCellRole(kColumns[column], role, role == Qt::AccessibleTextRole ? shownDate(*p) : QString());
}
