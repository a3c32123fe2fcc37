// What a screen reader finds: every control that can take the focus, in the
// main window's tabs and in each dialog, has a name to read out.
#include "AccessibleEvents.h"
#include "GridCells.h"
#include "MainWindowFixture.h"
#include "ProgressSample.h"

#include "ui/app/TfAbout.h"
#include "ui/app/TfAboutNew.h"
#include "ui/app/TfMain.h"
#include "ui/editing/TfDebts.h"
#include "ui/editing/TfOneoffs.h"
#include "ui/pages/TfDateFinder.h"
#include "ui/pages/TChartView.h"
#include "ui/pages/TfDebtReduction.h"
#include "ui/pages/TfPayoffComparison.h"
#include "reports/TReportDocument.h"
#include "ui/reports/TReportPreview.h"
#include "ui/pages/TfProgress.h"
#include "ui/plans/TfChooser.h"
#include "ui/plans/TfRecordBalances.h"
#include "ui/plans/TfSaveAs.h"
#include "FixedCheckIns.h"
#include "ui/widgets/TdmImages.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QTableWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Builds one line of the failure message: the class name of the object behind the interface, or
// "cell" when the interface has no object (as for grid cells), then its numeric role, then where
// it sits.
QString describe(QAccessibleInterface *iface)
{
    QString where;
    // The walk starts at the object itself and goes up through its parents until the first one
    // with a non-empty object name. If none has a name, the message ends in an empty "in ".
    for (QObject *o = iface->object(); o; o = o->parent()) {
        if (!o->objectName().isEmpty()) {
            where = o->objectName();
            break;
        }
    }
    return QStringLiteral("%1 (role %2) in %3")
        .arg(QString::fromLatin1(iface->object() ? iface->object()->metaObject()->className() : "cell"))
        .arg(int(iface->role()))
        .arg(where);
}

// Every shown object without a name that can take the focus or is a grid
// cell (an icon-only cell is read as nothing), depth first.
void collectNameless(QAccessibleInterface *iface, QStringList &nameless, int depth = 0)
{
    // A null child interface is skipped. The depth limit of 40 stops the recursion even if the
    // tree turns out deeper than any real window.
    if (!iface || depth > 40)
        return;
    const QAccessible::State st = iface->state();
    // An invisible object is pruned with all its children, so the controls on tabs that are not
    // current are not reported.
    if (st.invisible)
        return;
    // Only whitespace counts as no name, so a name of "  " is reported. Cells are checked whether
    // or not they can take the focus, because a cell that shows only an icon is otherwise read as
    // nothing.
    if ((st.focusable || iface->role() == QAccessible::Cell) && iface->text(QAccessible::Name).trimmed().isEmpty())
        nameless << describe(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collectNameless(iface->child(i), nameless, depth + 1);
}

// Walks the whole accessible tree of one top-level window and returns one describe() line for each
// nameless object it finds. An empty list means the check passed.
QStringList nameless(QWidget *window)
{
    QStringList out;
    collectNameless(QAccessible::queryAccessibleInterface(window), out);
    return out;
}

} // namespace

// w and fx come from MainWindowFixture: init() makes a fresh main window over a database holding
// two debts and one one-off payment, and cleanup() closes it, so each test starts from the same
// rows.
class TestAccessibility : public QObject, MainWindowFixture {
    Q_OBJECT


    template <class D>
    void checkDialog(D &dialog)
    {
        // show() rather than exec() keeps control in the test. The dialog must be exposed before
        // its tree is walked, and reject() closes it again. The caller's scope then destroys it.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList missing = nameless(&dialog);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String("\n"))));
        dialog.reject();
    }

private slots:
    void initTestCase()
    {
        // Accessibility is switched on once for the whole run, before any window is made, so
        // interfaces and events exist without a screen reader attached.
        startRun();
        QAccessible::setActive(true);
    }

    void init()
    {
        newWindow();
        // Rows in both grids, so their cells and glyph columns are walked too.
        fx->db().execBatch(QStringLiteral(
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES "
            "(1, 'Credit Card', 'Card', 18, 3000, 90), (2, 'Loan', 'Car', 6, 9000, 250);"
            "INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2027-12-15', 1500);"));
        // The rows were written straight into the database, so the session has to reload. The
        // one-offs grid is filled by its own call.
        w->Session().Reloaded();
        w->fOneoffs->SQLDataToGrid();
        // The later tests depend on these counts: debt row 0 is "Card" and row 1 is "Car", and
        // one-off row 0 is the payment on 2027-12-15.
        QCOMPARE(grid::rowCount(w->fDebts->sgDebts), 2);
        QCOMPARE(grid::rowCount(w->fOneoffs->sgPayments), 1);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void cleanup()
    {
        closeWindow();
    }

    void everyTabNamesItsControls_data()
    {
        // Twelve rows come out of these loops: six tabs, each in the light and the dark theme.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("theme");
        for (const char *theme : {"light", "dark"}) {
            QTest::addRow("%s: debts", theme) << int(TfMain::tabIdxDebts) << QString(theme);
            QTest::addRow("%s: debt reduction", theme) << int(TfMain::tabIdxDebtReduction) << QString(theme);
            QTest::addRow("%s: reports", theme) << int(TfMain::tabIdxReports) << QString(theme);
            QTest::addRow("%s: progress", theme) << int(TfMain::tabIdxProgress) << QString(theme);
            QTest::addRow("%s: payment records", theme) << int(TfMain::tabIdxPaymentRec) << QString(theme);
            QTest::addRow("%s: log", theme) << int(TfMain::tabIdxLog) << QString(theme);
        }
    }
    void everyTabNamesItsControls()
    {
        QFETCH(int, tab);
        QFETCH(QString, theme);
        // The theme is switched through its menu action, found by object name, so both palettes
        // are walked with the same check.
        w->findChild<QAction *>(theme == QLatin1String("dark") ? QStringLiteral("mbThemeDark")
                                                               : QStringLiteral("mbThemeLight"))
            ->trigger();
        // The Progress page gets a sample summary and a fixed date, so it has content to walk
        // instead of an empty page.
        w->fProgress->SetSummary(SampleProgress(), QDate(2027, 3, 20));
        // Some tabs start hidden or disabled. Making the tab visible and enabled first is what
        // lets setCurrentIndex take effect, and the QCOMPARE confirms that it did.
        w->tcRight->setTabVisible(tab, true);
        w->tcRight->setTabEnabled(tab, true);
        w->tcRight->setCurrentIndex(tab);
        QCOMPARE(w->tcRight->currentIndex(), tab);
        // The whole window is walked, not just the tab. The pages that are not current are
        // invisible and get pruned, so in effect each row checks one tab together with the
        // window's own controls.
        const QStringList missing = nameless(w.get());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String("\n"))));
    }

    // The developer pages stay out of reach: no key on the tab bar brings
    // them forward and a screen reader does not list them. The result pages
    // of a plan without debts are read out as disabled.
    void hiddenPagesStayHidden_data()
    {
        // listed holds the accessible names of the page tabs in order, with " (disabled)" added to
        // any tab that is disabled.
        QTest::addColumn<bool>("debts");
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("listed");
        QTest::addRow("no debts, from Debts") << false << int(TfMain::tabIdxDebts)
                                              << QStringList{"Debts", "Debt Reduction (disabled)", "Reports (disabled)",
                                                             "Progress (disabled)"};
        QTest::addRow("debts, from Reports") << true << int(TfMain::tabIdxReports)
                                             << QStringList{"Debts", "Debt Reduction", "Reports", "Progress (disabled)"};
    }
    void hiddenPagesStayHidden()
    {
        QFETCH(bool, debts);
        QFETCH(int, start);
        QFETCH(QStringList, listed);
        if (!debts) {
            // The plan is emptied by deleting every debt and reloading, which gives the "no debts"
            // row.
            fx->db().execBatch(QStringLiteral("DELETE FROM Debts;"));
            w->Session().Reloaded();
        }
        QTabBar *bar = w->tcRight->tabBar();
        w->tcRight->setCurrentIndex(start);
        QCOMPARE(w->tcRight->currentIndex(), start);
        // The key clicks must reach the tab bar itself, so it gets the focus before any key is
        // sent.
        bar->setFocus(Qt::TabFocusReason);
        // Each of these keys would move toward a later tab. Past the start tab there are only
        // disabled or hidden pages in both rows, so the current index must stay at the start tab.
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right}) {
            QTest::keyClick(bar, key);
            QCOMPARE(w->tcRight->currentIndex(), start);
        }
        // Ctrl+Tab goes through the tab widget's own cycling. Whatever it lands on, in any of six
        // presses, must be a visible tab.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
            QVERIFY(w->tcRight->isTabVisible(w->tcRight->currentIndex()));
        }

        // The tab bar's accessible children can include entries that are not tabs, so only the
        // PageTab ones are counted. Hidden pages must be missing from the list altogether, not
        // just marked.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(iface);
        QStringList tabs;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *c = iface->child(i);
            if (!c || c->role() != QAccessible::PageTab)
                continue;
            tabs << c->text(QAccessible::Name) + (c->state().disabled ? QStringLiteral(" (disabled)") : QString());
        }
        QCOMPARE(tabs, listed);
    }

    // The glyph cells say what they do and to which row.
    void glyphCellsNameTheirRow_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        // "Card" is row 0 and "Car" is row 1 because of the priorities set in init. The one-off
        // date '2027-12-15' is expected in the US short form, 12/15/2027.
        QTest::addRow("delete debt") << "sgDebts" << 0 << int(TfDebts::colDelete) << "Delete Card";
        QTest::addRow("move up") << "sgDebts" << 1 << int(TfDebts::colMoveUp) << "Move up Car";
        QTest::addRow("move down") << "sgDebts" << 0 << int(TfDebts::colMoveDown) << "Move down Card";
        QTest::addRow("edit debt") << "sgDebts" << 1 << int(TfDebts::colEdit) << "Edit Car";
        QTest::addRow("creditor cell") << "sgDebts" << 1 << int(TfDebts::colCreditorName) << "Car";
        QTest::addRow("delete one-off") << "sgPayments" << 0 << int(TfOneoffs::colDelete) << "Delete 12/15/2027";
        QTest::addRow("edit one-off") << "sgPayments" << 0 << int(TfOneoffs::colEdit) << "Edit 12/15/2027";
    }
    void glyphCellsNameTheirRow()
    {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, name);
        auto *table = w->findChild<QTableView *>(grid);
        QVERIFY(table);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(table);
        QVERIFY(iface);
        // A screen reader counts only the shown columns.
        int shown = column;
        for (int c = 0; c < column; ++c)
            shown -= table->isColumnHidden(c);
        QAccessibleInterface *cell = nullptr;
        // The search goes through the table's flat list of children and stops at the first Cell
        // whose row and shown column match. A child without a cell interface is skipped.
        for (int i = 0; i < iface->childCount() && !cell; ++i) {
            QAccessibleInterface *c = iface->child(i);
            QAccessibleTableCellInterface *at = c ? c->tableCellInterface() : nullptr;
            if (at && c->role() == QAccessible::Cell && at->rowIndex() == row && at->columnIndex() == shown)
                cell = c;
        }
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), name);
    }

    // Hidden row ids are no columns to a screen reader, and the glyph
    // columns' headers say what they do, also while a grid is empty.
    void gridsCountOnlyTheirShownColumns_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QStringList>("headers");
        // These are the shown headers in order: 11 for debts and 4 for one-offs. Hidden id columns
        // must not appear among them.
        const QStringList debts{"Delete", "Priority", "Type", "Creditor Name", "APR", "Balance", "Payment",
                                "Move up", "Move down", "Edit", "Promotion"};
        const QStringList oneOffs{"Delete", "Date", "Amount", "Edit"};
        QTest::addRow("debts") << "sgDebts" << false << debts;
        QTest::addRow("debts, empty") << "sgDebts" << true << debts;
        QTest::addRow("one-offs") << "sgPayments" << false << oneOffs;
        QTest::addRow("one-offs, empty") << "sgPayments" << true << oneOffs;
    }
    void gridsCountOnlyTheirShownColumns()
    {
        QFETCH(QString, grid);
        QFETCH(bool, empty);
        QFETCH(QStringList, headers);
        if (empty) {
            // Both tables are emptied and the session reloads. The one-offs grid needs its own
            // refill, as in init.
            fx->db().execBatch(QStringLiteral("DELETE FROM Debts; DELETE FROM OneOffPayments;"));
            w->Session().Reloaded();
            w->fOneoffs->SQLDataToGrid();
        }
        auto *view = w->findChild<QTableView *>(grid);
        QVERIFY(view);
        // Confirms that the grid really is empty, or really is not, before its columns are
        // checked.
        QCOMPARE(grid::rowCount(view) == 0, empty);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
        QAccessibleTableInterface *table = iface->tableInterface();
        QVERIFY(table);
        // The accessible row count must match the rows the grid shows. Hidden columns must not add
        // to the column count either, which the header list checks.
        QCOMPARE(table->rowCount(), grid::rowCount(view));
        QStringList heard;
        // The first check goes through the table interface's column descriptions.
        for (int c = 0; c < table->columnCount(); ++c)
            heard << table->columnDescription(c);
        QCOMPARE(heard, headers);
        heard.clear();
        // The second check goes through the visible ColumnHeader children. Both checks must give
        // the same list, including when the grid has no rows.
        for (int i = 0; i < iface->childCount(); ++i)
            if (QAccessibleInterface *c = iface->child(i); c->role() == QAccessible::ColumnHeader && !c->state().invisible)
                heard << c->text(QAccessible::Name);
        QCOMPARE(heard, headers);
        // Each cell knows its place among the shown columns and its row.
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c) {
                // For an empty grid these loops do nothing, so that row checks only the headers.
                // Otherwise each cell must report the same row and column it was fetched at, its
                // column's header, and a row header with a name.
                QAccessibleTableCellInterface *cell = table->cellAt(r, c)->tableCellInterface();
                QCOMPARE(cell->columnIndex(), c);
                QCOMPARE(cell->rowIndex(), r);
                QCOMPARE(cell->columnHeaderCells().value(0)->text(QAccessible::Name), headers[c]);
                QVERIFY(!cell->rowHeaderCells().value(0)->text(QAccessible::Name).isEmpty());
            }
    }

    // Only the current cell of the grid with the focus is focused, and the
    // focus event Qt sends as the current cell moves names that cell.
    void onlyTheFocusedGridHasAFocusedCell()
    {
        QVERIFY(AccessibleEventRecorder::Available());
        QTableView *debts = w->fDebts->sgDebts, *oneOffs = w->fOneoffs->sgPayments;
        // Both grids get a current cell before any focus moves, so the test can see that only the
        // grid with the focus reports its current cell as focused.
        grid::setCurrentCell(oneOffs, 0, TfOneoffs::colAmount);
        grid::setCurrentCell(debts, 0, TfDebts::colCreditorName);
        // The window has to be active before the grid can really hold the focus. QTRY_VERIFY waits
        // for the focus to arrive.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        debts->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(debts->hasFocus());
        // Returns the names of a grid's accessible children that report the focused state. More
        // than one name, or none, fails the comparisons below.
        const auto focused = [](QTableView *view) {
            QStringList out;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
            for (int i = 0; i < iface->childCount(); ++i)
                if (QAccessibleInterface *c = iface->child(i); c->state().focused)
                    out << c->text(QAccessible::Name);
            return out;
        };
        QCOMPARE(focused(debts), QStringList{"Card"});
        QCOMPARE(focused(oneOffs), QStringList());

        // The recorder exists only around the Down key, so the focus events it holds come from
        // that move alone.
        auto recorder = std::make_unique<AccessibleEventRecorder>();
        QTest::keyClick(debts, Qt::Key_Down);
        const QStringList heard = recorder->names(QAccessible::Focus, QStringLiteral("sgDebts"));
        recorder.reset();
        // value() on index -1 returns an empty string, so a missing event fails this comparison
        // instead of crashing. Only the last focus event sent for sgDebts has to name "Car".
        QCOMPARE(heard.value(heard.size() - 1), QStringLiteral("Car"));
        QCOMPARE(focused(debts), QStringList{"Car"});

        // Moving the focus to the other grid must clear the focused cell in debts. The one-offs
        // grid then reports its Amount cell, read back as the grid shows it.
        oneOffs->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(oneOffs->hasFocus());
        QCOMPARE(focused(debts), QStringList());
        QCOMPARE(focused(oneOffs), QStringList{grid::text(oneOffs, 0, TfOneoffs::colAmount)});
    }

    // F2 on a grid row, then Escape: the add/update button's name and
    // description follow its mode, and each change is sent to a screen reader.
    void addUpdateButtonSaysItsMode_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("add");
        QTest::addRow("debts") << "sgDebts" << "Update debt" << "Add debt";
        QTest::addRow("one-offs") << "sgPayments" << "Update one-off payment" << "Add one-off payment";
    }
    void addUpdateButtonSaysItsMode()
    {
        QFETCH(QString, grid);
        QFETCH(QString, update);
        QFETCH(QString, add);
        QVERIFY(AccessibleEventRecorder::Available());
        auto *view = w->findChild<QTableView *>(grid);
        // Both branches are cast to QWidget because the two buttons' types differ and the
        // conditional needs one common type.
        QWidget *button = grid == QLatin1String("sgDebts") ? static_cast<QWidget *>(w->fDebts->btnAddUpdate)
                                                           : static_cast<QWidget *>(w->fOneoffs->btnAddUpdate);
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(button);
        // The description in add mode is kept, so that after Escape the test can check it came
        // back unchanged.
        const QString addDescription = spoken->text(QAccessible::Description);
        QCOMPARE(spoken->text(QAccessible::Name), add);
        QVERIFY(!addDescription.isEmpty());

        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        view->setFocus(Qt::TabFocusReason);
        // A current cell in row 0 gives F2 a row to edit: the creditor cell for debts and the
        // amount cell for one-offs.
        grid::setCurrentCell(view, 0, grid == QLatin1String("sgDebts") ? int(TfDebts::colCreditorName)
                                                                       : int(TfOneoffs::colAmount));
        auto recorder = std::make_unique<AccessibleEventRecorder>();
        // F2 must switch the button to update mode, which changes both its name and its
        // description, and the new description must not mention adding.
        QTest::keyClick(view, Qt::Key_F2);
        QCOMPARE(spoken->text(QAccessible::Name), update);
        const QString updateDescription = spoken->text(QAccessible::Description);
        QVERIFY(updateDescription != addDescription);
        QVERIFY(!updateDescription.contains(QLatin1String("Add")));
        // The grid gets the focus again before Escape, so Escape is handled by the grid and not by
        // whatever F2 focused.
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(spoken->text(QAccessible::Name), add);
        QCOMPARE(spoken->text(QAccessible::Description), addDescription);
        // The events must be exactly two name changes, in the order update then add, plus two
        // description changes. A repeated or missing event fails the check.
        QCOMPARE(recorder->names(QAccessible::NameChanged, button->objectName()), (QStringList{update, add}));
        QCOMPARE(recorder->names(QAccessible::DescriptionChanged, button->objectName()).size(), 2);
    }

    // Pictures and header cells that show no text still have a name: the
    // glyph columns' headers, the about boxes' logos and the comparison's
    // empty cells.
    void silentPicturesAndCellsHaveNames()
    {
        QStringList missing;
        const auto headers = [&](QTableView *table) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(table);
            // The column headers follow the corner cell.
            for (int col = 0; col < table->model()->columnCount(); ++col) {
                // Child 0 of a table's interface is taken to be the corner cell, so the header for
                // model column col is child 1 + col. Hidden columns are visited but not required
                // to have a name.
                QAccessibleInterface *c = iface->child(1 + col);
                QVERIFY(c && c->role() == QAccessible::ColumnHeader);
                if (!table->isColumnHidden(col) && c->text(QAccessible::Name).trimmed().isEmpty())
                    missing << QStringLiteral("%1 header %2").arg(table->objectName()).arg(col);
            }
        };
        headers(w->fDebts->sgDebts);
        headers(w->fOneoffs->sgPayments);

        const auto picture = [&](QWidget *logo) {
            if (QAccessible::queryAccessibleInterface(logo)->text(QAccessible::Name).trimmed().isEmpty())
                missing << logo->objectName();
        };
        // The about boxes are built but never shown. Only the accessible names of their logos are
        // read.
        TfAbout compact(w.get());
        picture(compact.imgLogo);
        TfAboutNew about(w.get());
        picture(about.Image2);

        // Minimum payments save nothing against themselves: an empty cell.
        const std::unique_ptr<TfPayoffComparison> compare = w->NewPayoffComparison();
        compare->show();
        // Every cell of every QTableWidget in it must have an item. An item whose text is blank
        // passes only if it has AccessibleTextRole text.
        for (QTableWidget *table : compare->findChildren<QTableWidget *>())
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (QTableWidgetItem *item = table->item(r, c);
                        !item || (item->data(Qt::AccessibleTextRole).toString().trimmed().isEmpty()
                                  && item->text().trimmed().isEmpty()))
                        missing << QStringLiteral("%1 cell %2,%3").arg(table->objectName()).arg(r).arg(c);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String("\n"))));
    }

    // The charts' descriptions are of the open plan: none of the design's
    // sample figures at a first start, none of the last plan after New.
    void chartDescriptionsFollowThePlan()
    {
        // Joins the accessible descriptions of the three charts on the Debt Reduction page into
        // one string, so a single contains() can check all three.
        const auto charts = [this] {
            QStringList out;
            for (QWidget *c : {static_cast<QWidget *>(w->fDebtReduction->DonutChart),
                               static_cast<QWidget *>(w->fDebtReduction->BarChart),
                               static_cast<QWidget *>(w->fDebtReduction->BarChartInterest)})
                out << c->accessibleDescription();
            return out.join(QLatin1String("; "));
        };
        // "11,242" must be absent before the page is ever shown.
        QVERIFY2(!charts().contains(QStringLiteral("11,242")), qPrintable(charts()));
        w->tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
        // After the page is opened, the descriptions must include 12,000, which equals the two
        // balances init inserts added together: 3,000 plus 9,000.
        QVERIFY2(charts().contains(QStringLiteral("12,000")), qPrintable(charts()));
        // New empties the grid, which the row count confirms, and the old plan's 12,000 must leave
        // the descriptions.
        w->findChild<QAction *>(QStringLiteral("mbNewPaymentPlan"))->trigger();
        QCOMPARE(grid::rowCount(w->fDebts->sgDebts), 0);
        QVERIFY2(!charts().contains(QStringLiteral("12,000")), qPrintable(charts()));
    }

    void everyDialogNamesItsControls()
    {
        {
            // Each dialog lives in its own block, so it is destroyed before the next one is built.
            TfSaveAs d(w->Session(), w.get());
            checkDialog(d);
        }
        {
            TfChooser d(w->Session(), w.get());
            checkDialog(d);
        }
        {
            TfDateFinder d(w->Session().Engine(), w.get());
            checkDialog(d);
        }
        {
            TfAbout d(w.get());
            checkDialog(d);
        }
        {
            FixedCheckIns plan({{1, QStringLiteral("Visa"), 3415, 3500}, {2, QStringLiteral("Kohl's"), 0, 0}});
            TfRecordBalances d(plan, w.get());
            // The check-in dialog gets a fixed month, so its content does not depend on today's
            // date.
            d.SetMonth(QDate(2026, 9, 1));
            checkDialog(d);
        }
        {
            TfAboutNew d(w.get());
            checkDialog(d);
        }
        {
            TReportDocument doc;
            // One blank page is enough for the preview dialog to have its controls. checkDialog
            // walks the QPrintPreviewDialog that the preview owns.
            doc.pages.emplace_back();
            TReportPreview preview(doc, QStringLiteral("Report"), w.get());
            checkDialog(*preview.dialog());
        }
    }

    // Every action of the report preview's tool bar is a Tab stop with a name,
    // and print, export and close have their keys.
    void previewToolBarByKeyboard()
    {
        TReportDocument doc;
        doc.pages.emplace_back();
        // With two pages, Next and Last stay usable while the preview is on the first page. First
        // and Previous are disabled there, so the loop below skips them.
        doc.pages.emplace_back();
        TReportPreview preview(doc, QStringLiteral("Report"), w.get());
        QPrintPreviewDialog *d = preview.dialog();
        d->resize(1000, 700); // as shown on a small screen
        d->show();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        // QTRY_COMPARE waits until the application agrees that the dialog is the active window,
        // because key clicks are sent to whatever widget has the focus.
        QTRY_COMPARE(QApplication::activeWindow(), d);
        auto *bar = d->findChild<QToolBar *>();
        QVERIFY(bar);

        QSet<QWidget *> reached;
        // Eighty Tab presses go round the dialog's focus chain, starting from the focus widget or
        // the dialog itself. Every widget visited is recorded in reached.
        for (int i = 0; i < 80; ++i) {
            QWidget *at = d->focusWidget() ? d->focusWidget() : d;
            reached << at;
            QTest::keyClick(at, Qt::Key_Tab);
        }
        QStringList missing;
        QAction *print = nullptr;
        for (QAction *a : bar->actions()) {
            // First and Previous page wait on the first page.
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                continue;
            // Mnemonic ampersands are removed, so "&Print" still matches and print can be
            // disconnected below.
            if (a->text().remove(u'&') == QLatin1String("Print"))
                print = a;
            // widgetForAction gives the widget that stands for the action in the bar. If that
            // widget takes no focus itself, its first focusable descendant is checked instead.
            QWidget *button = bar->widgetForAction(a);
            // A box in the bar may sit in a plain holder with a caption.
            if (button && button->focusPolicy() == Qt::NoFocus)
                for (QWidget *inner : button->findChildren<QWidget *>())
                    if (inner->focusPolicy() != Qt::NoFocus) {
                        button = inner;
                        break;
                    }
            QAccessibleInterface *iface = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
            // An action fails if it has no widget, was never reached by Tab, cannot take the
            // focus, or has a blank name. It is listed by its text, or by the widget's class if it
            // has no text.
            if (!iface || !reached.contains(button) || !iface->state().focusable
                || iface->text(QAccessible::Name).trimmed().isEmpty())
                missing << (a->text().isEmpty() && button ? button->metaObject()->className() : a->text());
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));

        // The keys work from a tool bar button as from the pages.
        QWidget *from = bar->widgetForAction(preview.outlineAction());
        from->setFocus(Qt::TabFocusReason);
        QVERIFY(print);
        // The real print asks for a printer or a file; only the key is checked.
        QObject::disconnect(print, &QAction::triggered, nullptr, nullptr);
        QSignalSpy printed(print, &QAction::triggered);
        QTest::keyClick(from, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(printed.count(), 1);

        // The seams are copied, and the save-file prompt is replaced with one that counts calls
        // and returns an empty name. The copy is put back before the QCOMPARE, so the override
        // does not outlive the test even if the comparison fails.
        const TReportPreview::Seams saved = TReportPreview::DefaultSeams();
        int asked = 0;
        TReportPreview::DefaultSeams().GetSaveFileName = [&](QWidget *, const QString &) {
            ++asked;
            return QString();
        };
        QVERIFY(!preview.exportAction()->shortcut().isEmpty());
        QTest::keySequence(from, preview.exportAction()->shortcut());
        TReportPreview::DefaultSeams() = saved;
        QCOMPARE(asked, 1);
        // The tooltip must show the export shortcut in the platform's native form.
        QVERIFY(preview.exportAction()->toolTip().contains(preview.exportAction()->shortcut().toString(QKeySequence::NativeText)));

        // Escape must close the preview and leave the dialog's result as Rejected.
        QTest::keyClick(from, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }
};

// QTEST_MAIN supplies main() and runs the private slots in order. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
