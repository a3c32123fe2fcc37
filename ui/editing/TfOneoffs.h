#pragma once
// The one-off payments panel: lump sums on given dates.

#include "ui/editing/TOneOffsModel.h"
#include "ui/widgets/TDateBox.h"
#include "ui/widgets/TPanel.h"

#include <QDate>
#include <QObject>

class QKeyEvent;
class QLabel;
class TNumberBox;
class QTableView;
class QToolButton;
class QWidget;
class TdmSQLite;
class TPlanSession;
class TMainHost;

class TfOneoffs : public TPanel {
    Q_OBJECT
public:
    using Column = TOneOffsModel::Column;
    using enum TOneOffsModel::Column;

    // FormCreate. The host may be null until the main window sets it.
    TfOneoffs(TPlanSession &session, TMainHost *host, QWidget *parent = nullptr);
    ~TfOneoffs() override;

    // The panel itself; the main window places it in its left column.
    QWidget *lytOneoffs = nullptr;
    QLabel *lblTitle = nullptr;
    TDateBox *dtOneOffDate = nullptr;
    TNumberBox *nbOneOffAmount = nullptr;
    QToolButton *btnAddUpdate = nullptr;
    QToolButton *btnCancel = nullptr;
    QTableView *sgPayments = nullptr;

    void SQLDataToGrid();
    // Back to add mode (1) or into update mode (2); also used when another
    // plan is loaded, so an entry left in update mode never applies to a
    // payment of that plan.
    void ResetEntryFields(int AMode);
    void MakeThemeAdjustments();

    int RowID() const { return FRowID; }
    QDate OneOffDate() const;
    QString OneOffDateText() const;
    int OneOffAmount() const;

    int GridRowID(int row) const;
    QDate GridOneOffDate(int row) const;
    int GridOneOffAmount(int row) const;

private:
    void ShowEntryMode(int AMode);
    void SetRowID(int value);
    void SetOneOffDate(const QDate &value);
    void SetOneOffAmount(int value);
    void LoadEntryFromGrid(int row);

    void btnAddUpdateClick();
    void btnCancelClick();
    void sgPaymentsCellClick(int row, int column);
    // Delete, Enter/F2 and Escape on the grid's current row.
    bool GridKeyPress(const QKeyEvent *key);

    void SetModifiedToTrue(const QString &senderName);
    bool eventFilter(QObject *watched, QEvent *event) override;

    int FRowID = 0;
    TOneOffsModel *m_model = nullptr;
};
