#pragma once
// "Open Existing Plan": lists the saved plans other than the one being worked
// on, lets the user pick one (ChosenPlanId) or delete one for good.

#include <QDialog>

class QAction;
class QMenu;
class QPushButton;
class QTableView;
class TChooserModel;
class TSGToolTip;
class TPlanSession;

class TfChooser : public QDialog {
    Q_OBJECT
public:
    enum Column {
        colDelete, colPlanId, colName, colStartDate, colStrategy, colBalance,
        colCards, colLoans, colOneOffs, DateColumn1, ColumnCount
    };

    explicit TfChooser(TPlanSession &session, QWidget *parent = nullptr);

    QTableView *sgChooser = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QMenu *mnuGrid = nullptr;
    QAction *mnuSelect = nullptr;
    QAction *mnuCancel = nullptr;

    void FormCreate();
    void LoadPlanList();
    int RowCount() const;
    // What a cell shows; its stored value under Qt::UserRole.
    QString CellText(int row, int column) const;
    // 0 for a row that does not exist.
    int PlanIdOfRow(int row) const;
    // False, and the chosen plan untouched, when no row is selected.
    bool SelectPlan();
    // The plan picked; 0 before one is.
    int ChosenPlanId() const { return m_chosenPlanId; }
    void DeleteSavedPlan(int planId);

    void Button2Click();
    void mnuSelectClick();
    void mnuCancelClick();
    void sgChooserCellClick(int row, int column);
    void sgChooserCellDblClick(int row, int column);

    // Names the delete glyph under the mouse.
    TSGToolTip *FChooserGridToolTip = nullptr;

protected:
    // Delete on the grid asks and deletes the current row, as its glyph does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int selectedRow() const;
    void selectAndShow(int row);
    void updateActions();
    // Columns wide enough for the texts of rows first .. last.
    void widenColumns(int first, int last);

    TPlanSession &m_session;
    int m_chosenPlanId = 0;
    TChooserModel *m_model = nullptr;
};
