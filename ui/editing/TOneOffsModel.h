#pragma once
// The one-off payments as the store gives them, shown in the one-offs grid:
// formatted text, the stored value under Qt::UserRole (the date as a QDate),
// and the glyphs of the command columns.

#include "store/WorkingPlan.h"
#include "ui/widgets/TGridColumn.h"

#include <QAbstractTableModel>
#include <QLocale>

#include <span>
#include <vector>

class TOneOffsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { colDelete, colRowID, colStartDate, colAmount, colEdit, ColumnCount };

    explicit TOneOffsModel(QObject *parent = nullptr);

    static std::span<const TGridColumn> Columns();

    // Replaces every row, in the order given.
    void SetRows(std::vector<OneOffRow> rows);
    // Null for a row that does not exist.
    const OneOffRow *Row(int row) const;
    // Payments dated before the plan's start month are past: shown, marked,
    // and no longer part of the plan.
    void SetStartMonth(const QDate &month);
    bool IsPast(const OneOffRow &p) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::vector<OneOffRow> m_rows;
    QDate m_startMonth;
    const QLocale m_locale;
};
