#pragma once
// The debts list: entry bar, grid and summary bar over the working Debts table,
// and the manual ordering of the debts (move up / move down).

#include "ui/editing/TDebtsModel.h"
#include "ui/widgets/TMonthEdit.h"
#include "ui/widgets/TPanel.h"

#include <QDoubleSpinBox>
#include <QList>
#include <QObject>

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QWidget;
class TColumnWidthRules;
class TDebtGridHeaderPopup;
class TNumberBox;
class TdmSQLite;
class TPlanSession;
class TMainHost;

class TfDebts : public TPanel {
    Q_OBJECT
public:
    using Column = TDebtsModel::Column;
    using enum TDebtsModel::Column;

    // FormCreate. The host may be null until the main window sets it.
    TfDebts(TPlanSession &session, TMainHost *host, QWidget *parent = nullptr);
    ~TfDebts() override;

    // The panel itself; the main window places it in its Debts tab.
    QWidget *lytDebts = nullptr;
    QLabel *Label1 = nullptr; // "Type:"
    QLabel *Label2 = nullptr; // "Creditor Name:"
    QLabel *Label3 = nullptr; // "APR:"
    QLabel *Label4 = nullptr; // "Balance:"
    QLabel *Label5 = nullptr; // "Payment:"
    QLabel *lblPromoEnd = nullptr;
    QLabel *lblPromoAPR = nullptr;
    QComboBox *edDebtType = nullptr;
    QLineEdit *edCreditorName = nullptr;
    TNumberBox *edAPR = nullptr;
    TNumberBox *edBalance = nullptr;
    TNumberBox *edPayment = nullptr;
    // The promotion: its last month ("None" for none), its rate, and
    // whether its interest is deferred. Rate and check box count only with
    // a month.
    TMonthEdit *dtPromoEnd = nullptr;
    TNumberBox *edPromoAPR = nullptr;
    QCheckBox *ckPromoDeferred = nullptr;
    // Deferred interest a card held back before the plan's start month, as
    // its statement says; only with a deferred promotion.
    QLabel *lblDeferredHeld = nullptr;
    TNumberBox *edDeferredHeld = nullptr;
    QToolButton *btnAddUpdate = nullptr;
    QToolButton *btnCancel = nullptr;
    QTableView *sgDebts = nullptr;
    QLabel *lblBalanceValue = nullptr;
    QLabel *lblPaymentValue = nullptr;
    QLabel *lblCardsValue = nullptr;
    QLabel *lblLoansValue = nullptr;

    void RefreshDebtGridWithData();
    void UpdateSummaryInformation(bool GetData);
    void MakeThemeAdjustments();
    // The header's Expand/Shrink menu; re-attached after each refresh.
    void InitializeDebtGridHeaderPopup();
    void RehookDebtGridHeaderPopup();
    TDebtGridHeaderPopup *FGridHeaderPopupMenu = nullptr;
    TColumnWidthRules *m_columnRules = nullptr;
    bool m_columnsByHand = false;

    // Entry bar. AMode 1 = add, 2 = update.
    void ResetEntryFields(int AMode);
    void LoadEntryFromGrid(int Row);
    int RowID() const { return FRowID; }
    QString DebtType() const;
    void SetDebtType(const QString &value);
    QString CreditorName() const;
    void SetCreditorName(const QString &value);
    double APR() const;
    double Balance() const;
    double Payment() const;
    // The promotion's last month (its first day), or invalid for none.
    QDate PromoEnd() const;
    void SetPromoEnd(const QDate &month);
    double PromoAPR() const;
    bool PromoDeferred() const;

    // Grid readers; they read the stored values the grid's model holds.
    int GridRowID(int Row) const;
    double GridPriority(int Row) const;
    QString GridDebtType(int Row) const;
    QString GridCreditorName(int Row) const;
    double GridAPR(int Row) const;
    double GridBalance(int Row) const;
    double GridPayment(int Row) const;

    static QString ColumnName(int Column);
    static int ColumnGetImageIndex(int Column);
    // What a screen reader says for a glyph column's cell, before the creditor.
    static QString GlyphSpokenName(int Column);

    // Delete, move up, move down and edit for the grid's current row, with
    // the grid's keys shown as their shortcuts; the main window's Edit menu
    // holds them. The keys themselves stay the grid's, so they never act
    // from another control.
    QList<QAction *> GridActions() const { return m_gridActions; }
    // Enables the actions the current row allows.
    void UpdateGridActions();

    // Event handlers, public so the main window and tests can drive them.
    void btnAddUpdateClick();
    void btnCancelClick();
    void GridCellClick(int Column, int Row);
    void GridHeaderClick(int Column);

    // Ordering.
    void MoveDebtUp(int rowid, int Row, double Priority);
    void MoveDebtDown(int rowid, int Row, double Priority);
    void SetDebtPriority(int rowid, double Priority);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Delete, Ctrl+Up/Down, Enter/F2 and Escape on the grid's current row.
    bool GridKeyPress(const QKeyEvent *key);
    void AskDeleteDebt(int rowid, int Column);
    void LoadDebtGrid();
    void MoveDebt(int rowid, double Priority, int direction, int targetRow, int Column);
    void SetModifiedToTrue(const QString &senderName);
    void ShowAddUpdateMode(int AMode);
    // The rate and the check box follow the month: off without one.
    void UpdatePromoFields();
    void FitColumnsToView();
    // Keys of the month box: Delete clears it; the first step from "None"
    // starts at the plan's start month.
    bool PromoEndKeyPress(const QKeyEvent *key);

    // The glyph column's command on the current row, as its key does.
    void RunOnCurrentRow(int Column);

    int FRowID = 0;
    // The debt's deferred interest held, which no box shows: an update
    // stores it as it was.
    double FDeferredHeld = 0;
    QList<QAction *> m_gridActions;
    TDebtsModel *m_model = nullptr;
};
