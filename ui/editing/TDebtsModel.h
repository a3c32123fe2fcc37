#pragma once
// The debts list's rows as the store gives them, shown in the debts grid:
// formatted text, the stored value under Qt::UserRole, and the glyphs of the
// command columns.

#include "store/WorkingPlan.h"
#include "ui/widgets/TGridColumn.h"

#include <QAbstractTableModel>
#include <QLocale>

#include <span>
#include <vector>

class TDebtsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Cells are addressed by position (tests, the settings file, the tooltips).
    enum Column {
        colDelete, colRowID, colPriority, colDebtType, colCreditorName, colAPR,
        colBalance, colPayment, colMoveUp, colMoveDown, colEdit,
        // Last, so the older columns keep their places in settings and tests.
        colPromotion, ColumnCount
    };

    explicit TDebtsModel(QObject *parent = nullptr);

    static std::span<const TGridColumn> Columns();

    // Replaces every row, in the order given.
    void SetRows(std::vector<DebtRow> rows);
    // Null for a row that does not exist.
    const DebtRow *Row(int row) const;
    // A promotion whose last month lies before this month shows as ended.
    void SetStartMonth(const QDate &month);
    QDate StartMonth() const { return m_startMonth; }

    // "0.00 % to 12/2027", "0.00 % to 12/2027, deferred", "ended 12/2026",
    // or empty without a promotion.
    static QString PromotionText(const DebtEntry &e, const QDate &startMonth);
    // The promotion in words, for the cell's tooltip.
    static QString PromotionTip(const DebtEntry &e, const QDate &startMonth);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QVariant Stored(const DebtRow &d, int column) const;
    QString Text(const DebtRow &d, int column) const;

    std::vector<DebtRow> m_rows;
    QDate m_startMonth;
    const QLocale m_locale;
    // Priorities are half steps while a debt moves; no separator in them.
    QLocale m_plainLocale;
};
