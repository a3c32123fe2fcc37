/*
 * Tests TfChooser, the dialog that lists saved plans so one can be opened or deleted. init builds
 * a fresh UiFixture, starts a new plan in its session, and adds two saved plans, ids 40 and 41,
 * next to the fixture's Sample plans. Each test then opens the plan it needs and builds the dialog
 * over that session. Deleting asks a confirmation question: each test queues its answer in
 * fx->answers before acting, and reads the question back from fx->boxes. The helpers read back
 * listed names and the selection, count a plan's rows in a table, click a cell, and send wheel
 * steps.
 */
#include "UiFixture.h"

#include "ui/widgets/TdmImages.h"
#include "ui/plans/TfChooser.h"
#include "ui/widgets/GridHelpers.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// Names in the order the dialog shows them, read from the plan-name column.
QStringList listedNames(const TfChooser &dlg)
{
    QStringList names;
    for (int r = 0; r < dlg.RowCount(); ++r)
        names << dlg.CellText(r, TfChooser::colName);
    return names;
}

// Row of the first selected row, or -1 when nothing is selected.
int selectedRow(const TfChooser &dlg)
{
    const QModelIndexList rows = dlg.sgChooser->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The table name is spliced in with arg(), because SQL parameters cannot name a table; only the
// plan id is bound. Callers pass fixed table names.
int rowsOfPlan(Database &db, const char *table, int planId)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PlanId = :pid").arg(QLatin1String(table)),
                     {{QStringLiteral(":pid"), planId}}).toInt();
}

// visualRect is in viewport coordinates, so the click is sent to the viewport at the cell's
// centre.
void clickCell(TfChooser &dlg, int row, int column)
{
    const QRect r = dlg.sgChooser->visualRect(dlg.sgChooser->model()->index(row, column));
    QTest::mouseClick(dlg.sgChooser->viewport(), Qt::LeftButton, {}, r.center());
}

// Sends a wheel event with a vertical angle delta of `angle` and no pixel delta; 120 is one notch,
// positive up and negative down.
void turnWheel(TfChooser &dlg, int angle)
{
    QWidget *vp = dlg.sgChooser->viewport();
    const QPointF pos = vp->rect().center();
    QWheelEvent ev(pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &ev);
}

} // namespace

class Test_chooser : public QObject {
    Q_OBJECT
    std::unique_ptr<TdmImages> images;
    std::unique_ptr<UiFixture> fx;

private slots:
    void initTestCase()
    {
        // Expected texts assume US formats: MM/dd/yyyy dates and comma-grouped amounts with a
        // decimal point.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        images = std::make_unique<TdmImages>();
    }
    // The plan open in the window, whose row the chooser leaves out; 0 for
    // a new one.
    void openPlan(int planId)
    {
        // Id 0 starts an unsaved plan dated 2026-06-05, so no saved plan is left out; any other id
        // must open successfully.
        if (planId == 0)
            fx->session->New(QDate(2026, 6, 5));
        else
            QVERIFY(fx->session->Open(planId));
    }

    void init()
    {
        fx = std::make_unique<UiFixture>();
        openPlan(0);
        // Names that only byte order sorts this way, and a plan without debts.
        fx->db().execBatch(QStringLiteral(
            "INSERT INTO hist_Plan (PlanID, PlanName, StartDate, Strategy, PledgeMoney, PlanType, DateLastUpdated) "
            "VALUES (40, 'apple', '2027-01-15', 'Snowball', 0, 'Immediate', '2026-12-31'), "
            "(41, 'Zeta', '2026-02-01', 'Custom', 0, 'Deferred', '2026-01-02');"
            "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment) "
            "VALUES (40, 1, 'Loan', 'Car', 3, 1234.5, 100);"));
    }
    void cleanup() { fx.reset(); }

    // With nothing saved open, all five plans are listed; with id 2 or 40 open, that plan's row
    // alone is missing.
    void listsSavedPlansButTheCurrentOne_data()
    {
        QTest::addColumn<int>("currentId");
        QTest::addColumn<QStringList>("names");
        QTest::addRow("never saved") << 0 << QStringList{"Sample 1", "Sample 2", "Sample 3", "Zeta", "apple"};
        QTest::addRow("Sample 2 open") << 2 << QStringList{"Sample 1", "Sample 3", "Zeta", "apple"};
        QTest::addRow("apple open") << 40 << QStringList{"Sample 1", "Sample 2", "Sample 3", "Zeta"};
    }
    void listsSavedPlansButTheCurrentOne()
    {
        QFETCH(int, currentId);
        QFETCH(QStringList, names);
        openPlan(currentId);
        TfChooser dlg(*fx->session);
        QCOMPARE(listedNames(dlg), names);
        for (int r = 0; r < dlg.RowCount(); ++r)
            QVERIFY(dlg.PlanIdOfRow(r) != currentId);
        // On opening, the first row is selected and OK is enabled.
        QCOMPARE(selectedRow(dlg), 0);
        QVERIFY(dlg.btnOk->isEnabled());
    }

    void gridLayout()
    {
        TfChooser dlg(*fx->session);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Open Existing Plan"));
        // Minimum size 836 by 351 and starting size 836 by 454 are checked exactly.
        QVERIFY(dlg.minimumWidth() == 836 && dlg.minimumHeight() == 351);
        QCOMPARE(dlg.size(), QSize(836, 454));
        const QStringList headers{"", "", "Plan Name", "Start Date", "Strategy", "Total Debts",
                                  "Cards", "Loans", "One-Offs", "Last Updated"};
        // A width of -1 means that column's width is not checked here: the hidden plan-id column
        // and Total Debts.
        const int widths[] = {20, -1, 240, 80, 80, -1, 60, 60, 60, 90};
        for (int c = 0; c < TfChooser::ColumnCount; ++c) {
            QCOMPARE(dlg.sgChooser->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
            if (widths[c] > 0)
                QCOMPARE(dlg.sgChooser->columnWidth(c), widths[c]);
        }
        // The plan id is kept in a hidden column; PlanIdOfRow reads it.
        QVERIFY(dlg.sgChooser->isColumnHidden(TfChooser::colPlanId));
        QVERIFY(!dlg.sgChooser->horizontalHeader()->sectionsMovable());
        QCOMPARE(dlg.sgChooser->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(dlg.sgChooser->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!dlg.sgChooser->model()->index(0, TfChooser::colDelete).data(Qt::DecorationRole).value<QIcon>().isNull());
    }

    // A name longer than its column is elided; hovering it shows it whole.
    void aLongNameShowsWholeInItsTooltip()
    {
        // Fifty W's, checked below to be wider than the 240-pixel name column.
        const QString name = QString(50, QLatin1Char('W'));
        fx->db().execBatch(QStringLiteral("UPDATE hist_Plan SET PlanName = :n WHERE PlanID = 41"), {{QStringLiteral(":n"), name}});
        TfChooser dlg(*fx->session);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const int row = int(listedNames(dlg).indexOf(name));
        QVERIFY(row >= 0);
        const QRect cell = dlg.sgChooser->visualRect(dlg.sgChooser->model()->index(row, TfChooser::colName));
        QVERIFY(dlg.sgChooser->fontMetrics().horizontalAdvance(name) > cell.width());
        QWidget *vp = dlg.sgChooser->viewport();
        // A ToolTip help event at the cell's centre, sent to the viewport, makes the view show
        // that cell's tooltip; QToolTip::text reads what is shown.
        QHelpEvent hover(QEvent::ToolTip, cell.center(), vp->mapToGlobal(cell.center()));
        QApplication::sendEvent(vp, &hover);
        QCOMPARE(QToolTip::text(), name);
        // Hidden again so the tooltip does not carry into later tests.
        QToolTip::hideText();
    }

    void formatsColumns_data()
    {
        QTest::addColumn<int>("planId");
        // Counts are debts per type and one-off payments. Sample 2's five debts split into 4 cards
        // and 1 loan, and plan 40's single loan gives 0, 1, 0.
        QTest::addColumn<QStringList>("texts"); // Start, Strategy, Total, Cards, Loans, One-Offs, Updated
        // The unformatted total, stored in the balance cell's UserRole.
        QTest::addColumn<double>("balance");
        QTest::addRow("Sample 2") << 2 << QStringList{"06/05/2026", "Avalanche", "11,742.00", "4", "1", "2", "06/04/2026"} << 11742.0;
        QTest::addRow("Sample 3") << 3 << QStringList{"06/05/2026", "Custom", "190,742.00", "4", "2", "2", "06/04/2026"} << 190742.0;
        QTest::addRow("cents") << 40 << QStringList{"01/15/2027", "Snowball", "1,234.50", "0", "1", "0", "12/31/2026"} << 1234.5;
        QTest::addRow("no debts") << 41 << QStringList{"02/01/2026", "Custom", "0.00", "0", "0", "0", "01/02/2026"} << 0.0;
    }
    void formatsColumns()
    {
        QFETCH(int, planId);
        QFETCH(QStringList, texts);
        QFETCH(double, balance);
        TfChooser dlg(*fx->session);
        int row = -1;
        // The row is found by plan id rather than assuming a position in the sorted list.
        for (int r = 0; r < dlg.RowCount(); ++r)
            if (dlg.PlanIdOfRow(r) == planId)
                row = r;
        QVERIFY(row >= 0);
        const int columns[] = {TfChooser::colStartDate, TfChooser::colStrategy, TfChooser::colBalance,
                               TfChooser::colCards, TfChooser::colLoans, TfChooser::colOneOffs, TfChooser::DateColumn1};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(dlg.CellText(row, columns[i]), texts[i]);
        const QAbstractItemModel *m = dlg.sgChooser->model();
        QCOMPARE(m->index(row, TfChooser::colBalance).data(Qt::UserRole).toDouble(), balance);
        const auto align = [&](int column) {
            return m->index(row, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
        };
        // Only the horizontal part of the alignment is compared, masking off any vertical flags.
        QCOMPARE(align(TfChooser::colBalance), Qt::AlignRight);
        QCOMPARE(align(TfChooser::colStartDate), Qt::AlignHCenter);
        QCOMPARE(align(TfChooser::DateColumn1), Qt::AlignHCenter);
        QVERIFY(!(m->flags(m->index(row, TfChooser::colName)) & Qt::ItemIsEditable));
    }

    void deleteFromFirstColumn_data()
    {
        QTest::addColumn<int>("answer");
        // When true, Up moves from row 2 to Sample 2 at row 1 and Delete asks; when false, row 1's
        // delete cell is clicked.
        QTest::addColumn<bool>("byKey"); // Up to the row, then the Delete key
        QTest::addRow("yes deletes") << mrYes << false;
        QTest::addRow("no keeps") << mrNo << false;
        QTest::addRow("Delete key, yes") << mrYes << true;
        QTest::addRow("Delete key, no") << mrNo << true;
    }
    void deleteFromFirstColumn()
    {
        QFETCH(int, answer);
        QFETCH(bool, byKey);
        TfChooser dlg(*fx->session);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickCell(dlg, 2, TfChooser::colName); // the reload must not keep this selection
        QCOMPARE(selectedRow(dlg), 2);
        // The queued answer is consumed by the confirmation box that the delete raises.
        fx->answers.push_back(answer);
        if (byKey) {
            QTest::keyClick(dlg.sgChooser, Qt::Key_Up);
            QTest::keyClick(dlg.sgChooser, Qt::Key_Delete);
        } else {
            clickCell(dlg, 1, TfChooser::colDelete); // Sample 2
        }

        QCOMPARE(fx->boxes.size(), size_t(1));
        // The question names the plan it deletes.
        QCOMPARE(fx->boxes[0].text, QStringLiteral("Are you sure you want to permanently delete the plan \"Sample 2\"?\n"
                                                   "( Warning, this action cannot be undone. )"));
        // The question must be of kind 0, offer Yes and No, and default to No.
        QCOMPARE(fx->boxes[0].kind, 0);
        QCOMPARE(fx->boxes[0].buttons, mbYesNo);
        QVERIFY(fx->boxes[0].noByDefault);
        const bool deleted = answer == mrYes;
        // Sample 2 owns one plan row, five debts and two one-off payments. On Yes all three counts
        // drop to 0; on No none change.
        const std::pair<const char *, int> sample2Rows[] = {{"hist_Plan", 1}, {"hist_Debts", 5}, {"hist_OneOffPayments", 2}};
        for (const auto &[table, rows] : sample2Rows)
            QCOMPARE(rowsOfPlan(fx->db(), table, 2), deleted ? 0 : rows);
        // Other plans' debts and one-off payments must survive the delete.
        QCOMPARE(rowsOfPlan(fx->db(), "hist_Debts", 1), 5);
        QCOMPARE(rowsOfPlan(fx->db(), "hist_OneOffPayments", 3), 2);
        QCOMPARE(listedNames(dlg).contains("Sample 2"), !deleted);
        // The click itself selects its row; after a delete the next plan takes it.
        QCOMPARE(selectedRow(dlg), 1);
        QVERIFY(dlg.isVisible());
    }

    // Deleting a plan leaves the current row where it was, now on the plan
    // after it; the last row's place goes to the one above.
    void deletingKeepsTheCurrentRowsPlace_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("name");
        // The five rows are Sample 1, Sample 2, Sample 3, Zeta and apple. Deleting row 0 leaves
        // Sample 2 there, deleting row 2 brings Zeta up, and deleting row 4 moves to row 3, Zeta.
        QTest::addRow("first") << 0 << 0 << "Sample 2";
        QTest::addRow("middle") << 2 << 2 << "Zeta";
        QTest::addRow("last") << 4 << 3 << "Zeta";
    }
    void deletingKeepsTheCurrentRowsPlace()
    {
        QFETCH(int, row);
        QFETCH(int, after);
        QFETCH(QString, name);
        TfChooser dlg(*fx->session);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        clickCell(dlg, row, TfChooser::colName);
        fx->answers.push_back(mrYes);
        QTest::keyClick(dlg.sgChooser, Qt::Key_Delete);
        // Five rows minus the deleted one.
        QCOMPARE(dlg.RowCount(), 4);
        // Both the current index and the selection must land on the same row, so keys and OK act
        // on the plan that is shown as selected.
        QCOMPARE(dlg.sgChooser->currentIndex().row(), after);
        QCOMPARE(selectedRow(dlg), after);
        QCOMPARE(dlg.CellText(after, TfChooser::colName), name);
        QVERIFY(dlg.btnOk->isEnabled());
    }

    // A screen reader hears every column by a name, not the hidden plan id,
    // and each cell with the plan of its row: going down the start dates
    // names each plan, even where the dates are the same.
    void screenReaderHearsHeadersAndPlanNames()
    {
        // Every plan gets the same start date, so only the row header can tell the cells of that
        // column apart.
        fx->db().execBatch(QStringLiteral("UPDATE hist_Plan SET StartDate = '2026-06-05';"));
        TfChooser dlg(*fx->session);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(dlg.sgChooser);
        QAccessibleTableInterface *table = iface ? iface->tableInterface() : nullptr;
        QVERIFY(table);
        QCOMPARE(table->rowCount(), dlg.RowCount());
        // The hidden plan-id column is left out of the accessible table.
        QCOMPARE(table->columnCount(), TfChooser::ColumnCount - 1);
        QStringList headers;
        for (int c = 0; c < table->columnCount(); ++c)
            headers << table->columnDescription(c);
        // The delete column has an empty visible header but must be read out as "Delete".
        QCOMPARE(headers, (QStringList{"Delete", "Plan Name", "Start Date", "Strategy", "Total Debts", "Cards", "Loans",
                                       "One-Offs", "Last Updated"}));
        for (int r = 0; r < dlg.RowCount(); ++r) {
            // Accessible column 2 is the view's Start Date column, because the hidden plan-id
            // column is not counted.
            QAccessibleInterface *cell = table->cellAt(r, 2);
            QVERIFY(cell && cell->tableCellInterface());
            QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("06/05/2026"));
            QCOMPARE(cell->tableCellInterface()->columnIndex(), 2);
            QCOMPARE(cell->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
                     QStringLiteral("Start Date"));
            QCOMPARE(cell->tableCellInterface()->rowHeaderCells().value(0)->text(QAccessible::Name),
                     dlg.CellText(r, TfChooser::colName));
            QCOMPARE(table->rowDescription(r), dlg.CellText(r, TfChooser::colName));
        }
        // No child that is shown belongs to the hidden column or goes unnamed.
        int shownHeaders = 0;
        // Every child must be found again at its own index; invisible children are skipped, and
        // each shown header or cell must have a name.
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *c = iface->child(i);
            QVERIFY(c);
            QCOMPARE(iface->indexOfChild(c), i);
            if (c->state().invisible)
                continue;
            shownHeaders += c->role() == QAccessible::ColumnHeader;
            if (c->role() == QAccessible::ColumnHeader || c->role() == QAccessible::Cell)
                QVERIFY2(!c->text(QAccessible::Name).isEmpty(), qPrintable(QString::number(i)));
            if (QAccessibleTableCellInterface *cell = c->tableCellInterface())
                QVERIFY(cell->columnIndex() >= 0);
        }
        // Shown column headers must number exactly the accessible columns, with none for the
        // hidden one.
        QCOMPARE(shownHeaders, TfChooser::ColumnCount - 1);
    }

    void deleteIsAllOrNothing()
    {
        // The trigger aborts any delete from hist_Plan. The unchanged debt and one-off counts
        // below show that no partial delete remains after the DbError.
        fx->db().execBatch(QStringLiteral(
            "CREATE TRIGGER keep_plans BEFORE DELETE ON hist_Plan BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
        TfChooser dlg(*fx->session);
        QVERIFY_THROWS_EXCEPTION(DbError, dlg.DeleteSavedPlan(2));
        QCOMPARE(rowsOfPlan(fx->db(), "hist_Plan", 2), 1);
        QCOMPARE(rowsOfPlan(fx->db(), "hist_Debts", 2), 5);
        QCOMPARE(rowsOfPlan(fx->db(), "hist_OneOffPayments", 2), 2);
    }

    void deletingEveryPlanLeavesNothingToOpen()
    {
        TfChooser dlg(*fx->session);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // No answer is queued, and the loop ends only if each click on row 0's delete cell removes
        // a plan.
        while (dlg.RowCount() > 0)
            clickCell(dlg, 0, TfChooser::colDelete);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan")).toInt(), 0);
        QCOMPARE(selectedRow(dlg), -1);
        QVERIFY(!dlg.btnOk->isEnabled());
        QVERIFY(!dlg.mnuSelect->isEnabled());
        // With nothing selected, OK and Select must leave the dialog open and choose nothing;
        // PlanIdOfRow on a missing row gives 0.
        dlg.Button2Click();
        dlg.mnuSelectClick();
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.ChosenPlanId(), 0);
        QCOMPARE(dlg.PlanIdOfRow(0), 0);
    }

    void choosingClosesWithThePlan_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addRow("double-click") << "dblclick" << int(QDialog::Accepted);
        QTest::addRow("OK") << "ok" << int(QDialog::Accepted);
        QTest::addRow("menu select") << "menuSelect" << int(QDialog::Accepted);
        QTest::addRow("Cancel") << "cancel" << int(QDialog::Rejected);
        QTest::addRow("menu cancel") << "menuCancel" << int(QDialog::Rejected);
        QTest::addRow("Return key") << "return" << int(QDialog::Accepted);
        QTest::addRow("Escape key") << "escape" << int(QDialog::Rejected);
    }
    void choosingClosesWithThePlan()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        // With Sample 1 open, the list is Sample 2, Sample 3, Zeta and apple, so row 2 is Zeta,
        // plan 41.
        openPlan(1);
        TfChooser dlg(*fx->session);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const int row = 2; // Zeta
        const QRect r = dlg.sgChooser->visualRect(dlg.sgChooser->model()->index(row, TfChooser::colStrategy));
        if (how == "dblclick") {
            // A single click first, so the row is selected before the double click opens it.
            QTest::mouseClick(dlg.sgChooser->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(dlg.sgChooser->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            QTest::mouseClick(dlg.sgChooser->viewport(), Qt::LeftButton, {}, r.center());
            if (how == "ok")
                QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
            else if (how == "cancel")
                QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
            else if (how == "return")
                QTest::keyClick(dlg.sgChooser, Qt::Key_Return);
            else if (how == "escape")
                QTest::keyClick(dlg.sgChooser, Qt::Key_Escape);
            else if (how == "menuSelect")
                dlg.mnuSelect->trigger();
            else
                dlg.mnuCancel->trigger();
        }
        QCOMPARE(dlg.result(), result);
        QVERIFY(!dlg.isVisible());
        // Accepting yields Zeta's id 41; cancelling leaves 0.
        QCOMPARE(dlg.ChosenPlanId(), result == QDialog::Accepted ? 41 : 0);
        // Choosing or cancelling must never raise a message box.
        QVERIFY(fx->boxes.empty());
    }

    void wheelMovesTheSelection()
    {
        TfChooser dlg(*fx->session);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const int last = dlg.RowCount() - 1;
        // Scrolling up at the first row stays there. Two notches down reach row 2, one up returns
        // to row 1, and ten down stop at the last row.
        turnWheel(dlg, 120); // up at the first row
        QCOMPARE(selectedRow(dlg), 0);
        turnWheel(dlg, -120);
        turnWheel(dlg, -120);
        QCOMPARE(selectedRow(dlg), 2);
        turnWheel(dlg, 120);
        QCOMPARE(selectedRow(dlg), 1);
        for (int i = 0; i < 10; ++i)
            turnWheel(dlg, -120);
        QCOMPARE(selectedRow(dlg), last);
        // Button2Click takes the selected plan, the last row.
        dlg.Button2Click();
        QCOMPARE(dlg.ChosenPlanId(), 40); // apple sorts last
    }
    // A list of several pages, under Qt's model tester while pages are read
    // (scrolling, Ctrl+End), a plan is deleted and the list read again:
    // every row is the whole list's row in its order (shared names by id),
    // and the columns grow to texts of pages read later (the largest sums
    // are the last names').
    void aLongListReadInPagesIsTheWholeList()
    {
        // Adds 250 plans named "Plan 0" to "Plan 119", so up to three plans share a name. Every
        // plan whose id is a multiple of 3 gets one loan. Names from "Plan 9" onward by string
        // order, "Plan 9" and "Plan 90" to "Plan 99", get 987654321.25, and the rest get their id
        // as the balance.
        fx->db().execBatch(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
            "INSERT INTO hist_Plan (PlanName, StartDate, Strategy, PledgeMoney, PlanType, DateLastUpdated) "
            "SELECT 'Plan ' || (i % 120), '2026-01-01', 'Avalanche', 100, 'Immediate', '2026-01-02' FROM n;"
            "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment) "
            "SELECT PlanID, 1, 'Loan', 'L', 3, CASE WHEN PlanName >= 'Plan 9' THEN 987654321.25 ELSE PlanID END, 50 "
            "FROM hist_Plan WHERE PlanID % 3 = 0;"));
        openPlan(2);
        TfChooser dlg(*fx->session);
        // The tester checks the model's row counts and change signals as pages are fetched and
        // rows removed, and reports any breach as a test failure.
        QAbstractItemModelTester tester(dlg.sgChooser->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Each shown row as id|name|balance text.
        const auto rowsShown = [&dlg] {
            QStringList rows;
            for (int r = 0; r < dlg.RowCount(); ++r)
                rows << QStringLiteral("%1|%2|%3").arg(dlg.PlanIdOfRow(r)).arg(dlg.CellText(r, TfChooser::colName),
                                                                              dlg.CellText(r, TfChooser::colBalance));
            return rows;
        };
        // The same row form built from the session's OtherSavedPlans list, with balances formatted
        // in the default locale to two decimals, for comparison with the whole shown list.
        const auto wholeList = [this] {
            QStringList rows;
            for (const SavedPlanRow &p : fx->session->OtherSavedPlans())
                rows << QStringLiteral("%1|%2|%3").arg(p.planId.toInt()).arg(p.name.toString(),
                                                                              QLocale().toString(p.balance.toDouble(), 'f', 2));
            return rows;
        };
        // Five earlier saved plans plus 250 new ones, less Sample 2 which is open: 254.
        QCOMPARE(dlg.RowCount(), 254);
        // Ctrl+End goes to the last row, which forces every remaining page to be read.
        QTest::keyClick(dlg.sgChooser, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(selectedRow(dlg), 253);
        int widest = 0;
        // The widest formatted balance among all rows, measured with the grid's own text-width
        // helper.
        for (int r = 0; r < dlg.RowCount(); ++r)
            widest = qMax(widest, CellTextWidth(dlg.sgChooser, dlg.CellText(r, TfChooser::colBalance)));
        // Widened once the page's paint is over.
        QTRY_VERIFY(dlg.sgChooser->columnWidth(TfChooser::colBalance) >= widest);
        QCOMPARE(rowsShown(), wholeList());

        const int middle = 150;
        const int planId = dlg.PlanIdOfRow(middle);
        // Deletes the plan at row 150 with Yes queued; the selection must stay on row 150, and the
        // shown list must still match the session's list.
        clickCell(dlg, middle, TfChooser::colName);
        fx->answers.push_back(mrYes);
        QTest::keyClick(dlg.sgChooser, Qt::Key_Delete);
        QCOMPARE(rowsOfPlan(fx->db(), "hist_Plan", planId), 0);
        QCOMPARE(dlg.RowCount(), 253);
        QCOMPARE(selectedRow(dlg), middle);
        QCOMPARE(rowsShown(), wholeList());
    }
};

QTEST_MAIN(Test_chooser)
#include "tst_chooser.moc"
