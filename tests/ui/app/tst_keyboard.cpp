// The main window under the keyboard and the wheel: a wheel turn changes a
// box only while it has the focus, Escape leaves an entry bar's edit mode,
// and every focusable button shows the focus in both themes.
#include "FocusContrast.h"
#include "FixedCheckIns.h"
#include "GridCells.h"
#include "ui/widgets/Theme.h"
#include "MainWindowFixture.h"
#include "ProgressSample.h"
#include "ui/widgets/TNumberBox.h"

#include "ui/widgets/TdmImages.h"
#include "ui/app/TfMain.h"
#include "ui/editing/TfDebts.h"
#include "ui/editing/TfOneoffs.h"
#include "ui/editing/TfPlan.h"
#include "ui/widgets/TSGToolTip.h"
#include "ui/pages/TfDateFinder.h"
#include "ui/pages/TfDebtReduction.h"
#include "ui/pages/TfPayoffComparison.h"
#include "ui/pages/TfProgress.h"
#include "ui/reports/TfReports.h"
#include "ui/plans/TfChooser.h"
#include "ui/plans/TfRecordBalances.h"
#include "ui/plans/TfSaveAs.h"

#include <QAction>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QTabBar>
#include <QTimer>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace {

// Sends one synthetic wheel notch straight to the box at its centre, as a real turn over it would
// arrive. A delta of 120 is one standard notch; a positive value turns up and a negative one down.
void turnWheel(QWidget *box, int delta)
{
    const QPointF pos = QRectF(box->rect()).center();
    // The pixel delta is left empty so the box steps by the angle delta alone. NoScrollPhase marks
    // a plain wheel turn rather than a touchpad gesture.
    QWheelEvent e(pos, box->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &e);
}

// Returns the text the box displays, whatever its kind, so a test can compare it before and after
// a turn. The box must be a combo box, a line edit or a spin box (date edits count as spin boxes),
// because the last cast is not checked.
QString shown(QWidget *box)
{
    if (auto *cb = qobject_cast<QComboBox *>(box))
        return cb->currentText();
    if (auto *le = qobject_cast<QLineEdit *>(box))
        return le->text();
    return qobject_cast<QAbstractSpinBox *>(box)->text();
}

} // namespace

// init builds a fresh window before each test function and data row, and cleanup closes it
// afterwards, so rows share no focus, grid or edit state.
class TestKeyboard : public QObject, MainWindowFixture {
    Q_OBJECT


    void addDebt(const QString &name)
    {
        // Writes one debt straight into the database with Priority 1. The creditor name is bound
        // through the :n parameter.
        fx->db().execBatch(QStringLiteral("INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) "
                                          "VALUES (1, 'Credit Card', :n, 18, 1000, 50);"),
                           {{QStringLiteral(":n"), name}});
        // The row bypasses the window, so the session is reloaded before any check reads the grid.
        w->Session().Reloaded();
    }

    // Switches theme by triggering the same menu action a user would pick. Only "dark" selects the
    // dark action; any other string, "light" included, selects the light one.
    void setTheme(const QString &theme)
    {
        w->findChild<QAction *>(theme == QLatin1String("dark") ? QStringLiteral("mbThemeDark")
                                                               : QStringLiteral("mbThemeLight"))
            ->trigger();
        // A failed QCOMPARE inside a helper returns only from the helper. The caller carries on,
        // but the test is already marked failed.
        QCOMPARE(Theme::Current(), theme == QLatin1String("dark") ? tsDark : tsLight);
    }


    // Tab, and only Tab, until the control has the focus; false when the
    // focus chain never reaches it.
    bool tabTo(QWidget *target)
    {
        // At most 60 Tab presses. Each press goes to the current focus widget, or to the window
        // when nothing has focus. The bound turns a focus chain that never reaches the target into
        // a false result rather than an endless loop.
        for (int i = 0; i < 60 && !target->hasFocus(); ++i) {
            QWidget *at = QApplication::focusWidget();
            QTest::keyClick(at ? at : w.get(), Qt::Key_Tab);
        }
        return target->hasFocus();
    }

    // Reads creditor names in grid row order, so comparing against a list checks both the contents
    // and the order.
    QStringList debtNames()
    {
        QStringList out;
        for (int r = 0; r < grid::rowCount(w->fDebts->sgDebts); ++r)
            out << w->fDebts->GridCreditorName(r);
        return out;
    }

private slots:
    // QTest runs this once, before the first init of the run.
    void initTestCase()
    {
        startRun();
    }

    void init()
    {
        newWindow();
        w->show();
        w->activateWindow();
        // hasFocus is true only inside the active window, so every focus and key check below needs
        // the window active first.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    void cleanup()
    {
        // Runs after every row, including a failed one, so the next row never inherits this
        // window.
        closeWindow();
    }

    // A wheel turn over a box without focus changes nothing (no re-sort, no
    // recompute, no modified plan); once the box has the focus it steps.
    void wheelChangesOnlyTheFocusedBox_data()
    {
        // The box column holds object names looked up in the window.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("steps"); // amount boxes take typed text only
        // A downward turn (-120) moves a combo box to its next item; the date boxes get an upward
        // turn (+120) instead.
        QTest::addRow("payoff strategy") << "cbPayoffStrategy" << -120 << true;
        QTest::addRow("start month") << "dtStartMonth" << 120 << true;
        QTest::addRow("one-off date") << "dtOneOffDate" << 120 << true;
        QTest::addRow("one-off amount") << "nbOneOffAmount" << 120 << false;
        QTest::addRow("debt type") << "edDebtType" << -120 << true;
        QTest::addRow("APR") << "edAPR" << 120 << false;
        QTest::addRow("balance") << "edBalance" << 120 << false;
        QTest::addRow("payment") << "edPayment" << 120 << false;
        QTest::addRow("promotion month") << "dtPromoEnd" << 120 << true;
    }
    void wheelChangesOnlyTheFocusedBox()
    {
        QFETCH(QString, box);
        QFETCH(int, delta);
        QFETCH(bool, steps);
        addDebt(QStringLiteral("Card"));
        auto *target = w->findChild<QWidget *>(box);
        QVERIFY(target);
        // For every box that steps, the policy must be exactly StrongFocus. WheelFocus would let
        // the unfocused turn below take the focus first and then step.
        QVERIFY(target->focusPolicy() == Qt::StrongFocus || !steps);
        // The box has to start without focus, or the first turn would already be a focused one.
        QVERIFY(!target->hasFocus());
        // Mid-year, mid-month: every box has room to step.
        if (auto *date = qobject_cast<QDateEdit *>(target))
            date->setDate(QDate(2027, 6, 15));
        // Taken after the date is set, so the comparison starts from the mid-month value.
        const QString before = shown(target);

        // The unfocused turn must leave all three alone: the text, the focus and the plan's
        // modified flag.
        turnWheel(target, delta);
        QCOMPARE(shown(target), before);
        QVERIFY(!target->hasFocus());
        QVERIFY(!w->Session().IsModified());

        target->setFocus(Qt::TabFocusReason);
        // QTRY_VERIFY polls while events are processed, because a focus change may arrive through
        // the event loop rather than at once.
        QTRY_VERIFY(target->hasFocus());
        turnWheel(target, delta);
        // Once focused, the box changes exactly when the row's steps flag is set. Amount boxes
        // keep their text even under a focused turn.
        QCOMPARE(shown(target) != before, steps);
    }

    // Every date box is one Tab stop, each way. The month boxes step month by
    // month from whatever part the cursor is in, into the next year, and read
    // a month typed as 06/2027.
    void dateBoxes_data()
    {
        QTest::addColumn<QString>("box");
        // The object name that should hold the focus after one Tab from the box.
        QTest::addColumn<QString>("next");
        // Only month boxes go on to the stepping and typing checks below.
        QTest::addColumn<bool>("month");
        QTest::addRow("start month") << "dtStartMonth" << "cbPayoffStrategy" << true;
        QTest::addRow("one-off date") << "dtOneOffDate" << "nbOneOffAmount" << false;
        QTest::addRow("promotion month") << "dtPromoEnd" << "edPromoAPR" << true;
        QTest::addRow("record balances month") << "dtMonth" << "edBalance1" << true;
    }
    void dateBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, next);
        QFETCH(bool, month);
        addDebt(QStringLiteral("Card"));
        // The check-ins the record-balances dialog is built from; only the dtMonth row opens that
        // dialog.
        FixedCheckIns checkIns({{1, QStringLiteral("Card"), 900, 1000}});
        // Owns the dialog for the dtMonth row and destroys it when the test returns; window points
        // at whichever top-level window holds the box.
        std::unique_ptr<TfRecordBalances> dlg;
        QWidget *window = w.get();
        if (box == QLatin1String("dtMonth")) {
            dlg = std::make_unique<TfRecordBalances>(checkIns);
            dlg->SetMonth(QDate(2026, 12, 1));
            dlg->show();
            window = dlg.get();
        } else {
            // Makes the debts page current, so a box on it is shown and can take the focus.
            w->tcRight->setCurrentIndex(TfMain::tabIdxDebts);
        }
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *date = window->findChild<QDateEdit *>(box);
        QVERIFY(date);
        // December 2026, so one month up has to cross into January 2027, the year rollover checked
        // below.
        date->setDate(QDate(2026, 12, 1));

        date->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(date->hasFocus());
        // One Tab must leave the box altogether, not land on its month or year section. One
        // Backtab must come straight back to the box itself.
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), date);
        if (!month)
            return;

        // The cursor in the year, where Up used to step the year.
        QTest::keyClick(date, Qt::Key_End);
        // With the cursor in the year, Up still steps one month: 1 Dec 2026 becomes 1 Jan 2027,
        // not Dec 2027.
        QTest::keyClick(date, Qt::Key_Up);
        QCOMPARE(date->date(), QDate(2027, 1, 1));
        QTest::keyClick(date, Qt::Key_Down);
        QCOMPARE(date->date(), QDate(2026, 12, 1));
        // The box still has the focus from the key presses, so this turn steps one month as well.
        turnWheel(date, 120);
        QCOMPARE(date->date(), QDate(2027, 1, 1));

        // A month typed as digits and a slash is committed when Tab leaves the box. The box then
        // shows the month's full name and the year.
        QTest::keyClicks(date, QStringLiteral("06/2027"));
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(date->date(), QDate(2027, 6, 1));
        QCOMPARE(date->text(), QStringLiteral("June 2027"));
    }

    // Escape in any field of an entry bar in edit mode does what Cancel does:
    // the bar is back in add mode and the payment or debt is as stored.
    void escapeLeavesEditMode_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addRow("debts: creditor name") << "edCreditorName";
        QTest::addRow("debts: balance") << "edBalance";
        QTest::addRow("debts: type") << "edDebtType";
        QTest::addRow("one-offs: date") << "dtOneOffDate";
        QTest::addRow("one-offs: amount") << "nbOneOffAmount";
    }
    void escapeLeavesEditMode()
    {
        QFETCH(QString, field);
        addDebt(QStringLiteral("Card"));
        // A stored one-off of 1500, so the one-offs bar has a row to open for editing.
        fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2027-12-15', 1500);"));
        w->fOneoffs->SQLDataToGrid();
        // Field names starting with "ed" belong to the debts bar; the rest ("dt", "nb") belong to
        // the one-offs bar. For example, "edBalance" picks the debts bar and "dtOneOffDate" the
        // one-offs bar.
        const bool debts = field.startsWith(QLatin1String("ed"));
        QToolButton *addUpdate = debts ? w->fDebts->btnAddUpdate : w->fOneoffs->btnAddUpdate;
        if (debts) {
            // GridCellClick takes the column first and then the row, while grid::click further
            // down takes the row first.
            w->fDebts->GridCellClick(TfDebts::colEdit, 0);
            // A nonzero RowID marks the bar as editing a stored row.
            QVERIFY(w->fDebts->RowID() != 0);
            // Unsaved changes that Escape has to throw away.
            w->fDebts->edCreditorName->setText(QStringLiteral("Changed"));
            w->fDebts->edBalance->setValue(2000);
        } else {
            grid::click(w->fOneoffs->sgPayments, 0, TfOneoffs::colEdit);
            QVERIFY(w->fOneoffs->RowID() != 0);
            w->fOneoffs->nbOneOffAmount->setValue(999);
        }
        // The add/update button's tooltip tells the two modes apart.
        QCOMPARE(addUpdate->toolTip(), QStringLiteral("Update"));

        auto *target = w->findChild<QWidget *>(field);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Escape);

        QCOMPARE(addUpdate->toolTip(), QStringLiteral("Add"));
        QCOMPARE(debts ? w->fDebts->RowID() : w->fOneoffs->RowID(), 0);
        if (debts) {
            // Add mode comes back with empty fields, not with the discarded edits.
            QCOMPARE(w->fDebts->CreditorName(), QString());
            QCOMPARE(w->fDebts->Balance(), 0.0);
        } else {
            QCOMPARE(w->fOneoffs->OneOffAmount(), 0);
        }
        // The stored debt keeps its name and balance of 1000, not "Changed" and 2000. The one-off
        // keeps 1500, not 999.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT CreditorName FROM Debts WHERE Balance = 1000")).toString(),
                 QStringLiteral("Card"));
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT OneOffPayment FROM OneOffPayments")).toInt(), 1500);
        // Nothing was added to fx->boxes, where the delete confirmation shows up in the tests
        // below.
        QVERIFY(fx->boxes.empty());
        QVERIFY(!w->Session().IsModified());
    }

    // A whole session without the mouse: add, edit, move and delete a debt,
    // add a one-off, switch tabs, run the Date Finder and preview a report.
    void everyTaskByKeyboard()
    {
        TfDebts *debts = w->fDebts;
        // Shadows the member addDebt. typeSteps is the number of Down presses on the type box: 0
        // keeps the first type, and 1 moves to the next, which the check below expects to be
        // "Loan".
        const auto addDebt = [&](int typeSteps, const char *name, const char *apr, const char *balance,
                                 const char *payment) {
            QVERIFY(tabTo(debts->edDebtType));
            for (int i = 0; i < typeSteps; ++i)
                QTest::keyClick(debts->edDebtType, Qt::Key_Down);
            // Each field is reached by Tab alone, in this order, and then typed into.
            const std::pair<QWidget *, const char *> fields[] = {
                {debts->edCreditorName, name}, {debts->edAPR, apr}, {debts->edBalance, balance},
                {debts->edPayment, payment}};
            for (const auto &[field, text] : fields) {
                QVERIFY(tabTo(field));
                QTest::keyClicks(field, QString::fromLatin1(text));
            }
            // Return in the payment field submits the bar.
            QTest::keyClick(debts->edPayment, Qt::Key_Return);
        };
        addDebt(0, "Visa", "18", "2000", "80");
        addDebt(1, "Auto", "6", "9000", "250");
        QCOMPARE(debtNames(), (QStringList{"Visa", "Auto"}));
        QCOMPARE(debts->GridDebtType(1), QStringLiteral("Loan"));

        // Edit the second debt's balance.
        QVERIFY(tabTo(debts->sgDebts));
        // Down moves the grid's current row from the first debt to the second.
        QTest::keyClick(debts->sgDebts, Qt::Key_Down);
        QCOMPARE(grid::currentRow(debts->sgDebts), 1);
        // F2 opens the current row in the entry bar, which then holds Auto's values.
        QTest::keyClick(debts->sgDebts, Qt::Key_F2);
        QCOMPARE(debts->CreditorName(), QStringLiteral("Auto"));
        QVERIFY(tabTo(debts->edBalance));
        QTest::keyClicks(debts->edBalance, QStringLiteral("9500"));
        QTest::keyClick(debts->edBalance, Qt::Key_Return);
        // Return saves and puts the bar back in add mode, with RowID 0.
        QCOMPARE(debts->RowID(), 0);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT Balance FROM Debts WHERE CreditorName = 'Auto'")).toDouble(),
                 9500.0);

        // Move the first debt down, then delete it.
        QVERIFY(tabTo(debts->sgDebts));
        // Ctrl+Home puts the current row on the first debt, and Ctrl+Down then moves that debt one
        // place down.
        QTest::keyClick(debts->sgDebts, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(grid::currentRow(debts->sgDebts), 0);
        QTest::keyClick(debts->sgDebts, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(debtNames(), (QStringList{"Auto", "Visa"}));
        // A hand-made order switches the payoff strategy to Custom.
        QCOMPARE(w->fPlan->Strategy(), QStringLiteral("Custom"));
        QVERIFY(tabTo(debts->sgDebts));
        // The current row follows the moved debt, Visa, to row 1.
        QCOMPARE(grid::currentRow(debts->sgDebts), 1);
        QTest::keyClick(debts->sgDebts, Qt::Key_Delete);
        // Delete raises exactly one confirmation, and the current row's debt is removed.
        QCOMPARE(fx->boxes.size(), size_t(1));
        QVERIFY(fx->boxes[0].text.startsWith(QStringLiteral("Are you sure you want to permanently delete")));
        QCOMPARE(debtNames(), QStringList{"Auto"});

        // A one-off payment on today's date.
        QVERIFY(tabTo(w->fOneoffs->nbOneOffAmount));
        QTest::keyClicks(w->fOneoffs->nbOneOffAmount, QStringLiteral("500"));
        QTest::keyClick(w->fOneoffs->nbOneOffAmount, Qt::Key_Return);
        // Only one one-off exists, so the first row returned is the one just added.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT OneOffPayment FROM OneOffPayments")).toInt(), 500);

        // The Debt Reduction tab and its Date Finder.
        QTabBar *tabs = w->tcRight->tabBar();
        QVERIFY(tabTo(tabs));
        // Right on the tab bar goes to the next tab, from Debts to Debt Reduction.
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(w->tcRight->currentIndex(), int(TfMain::tabIdxDebtReduction));
        // The handler is registered before the key press that opens the dialog, so it is in place
        // when the dialog shows. It picks the next entry in the date list and accepts it.
        inNextDialog<TfDateFinder>([](TfDateFinder *d) {
            QTest::keyClick(d->cbDebtFreeDate, Qt::Key_Down);
            QTest::keyClick(d->cbDebtFreeDate, Qt::Key_Return);
        });
        QVERIFY(tabTo(w->fDebtReduction->lblDebtFreeDate));
        // Return on the focused label opens the Date Finder.
        QTest::keyClick(w->fDebtReduction->lblDebtFreeDate, Qt::Key_Return);
        QVERIFY(dialogSeen);
        // The picked date has filled in a pledge amount other than 0.
        QVERIFY(w->fPlan->edPledgeMoney->text() != QLatin1String("0"));
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        // A report preview, closed with Escape.
        QVERIFY(tabTo(tabs));
        // One more Right goes from Debt Reduction to Reports.
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(w->tcRight->currentIndex(), int(TfMain::tabIdxReports));
        inNextDialog<QPrintPreviewDialog>([](QPrintPreviewDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
        QVERIFY(tabTo(w->fReports->btnPayoffSummaryReport));
        // Space presses the focused report button; the preview then closes on Escape.
        QTest::keyClick(w->fReports->btnPayoffSummaryReport, Qt::Key_Space);
        QVERIFY(dialogSeen);
        // No modal dialog is left open after the preview closes.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // A report preview, an opened plan and a new plan give the keyboard focus
    // back to where it was, so the next Tab goes on from there.
    void focusComesBackAfterACommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addRow("report preview") << "preview";
        QTest::addRow("open a plan") << "open";
        QTest::addRow("new plan") << "new";
    }
    void focusComesBackAfterACommand()
    {
        QFETCH(QString, command);
        addDebt(QStringLiteral("Card"));
        // Focus starts in the creditor name field, or on the report button for the preview row,
        // which needs the Reports page current.
        QWidget *before = w->fDebts->edCreditorName;
        if (command == QLatin1String("preview")) {
            w->tcRight->setCurrentIndex(TfMain::tabIdxReports);
            before = w->fReports->btnPayoffSummaryReport;
        }
        before->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(before->hasFocus());
        if (command == QLatin1String("preview")) {
            inNextDialog<QPrintPreviewDialog>([](QPrintPreviewDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
            QTest::keyClick(before, Qt::Key_Space);
        } else if (command == QLatin1String("open")) {
            // Picks the first plan in the chooser and confirms it, as its second button does.
            inNextDialog<TfChooser>([](TfChooser *c) {
                c->sgChooser->selectRow(0);
                c->Button2Click();
            });
            QTest::keyClick(before, Qt::Key_O, Qt::ControlModifier);
        } else {
            // A new plan opens no dialog here, so dialogSeen is set by hand and the shared check
            // below still passes.
            QTest::keyClick(before, Qt::Key_N, Qt::ControlModifier);
            dialogSeen = true;
        }
        QVERIFY(dialogSeen);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Polls, because focus may be restored through the event loop after the command returns.
        QTRY_COMPARE(QApplication::focusWidget(), before);
    }

    // The debts grid's keys are where people look: an Edit menu names them
    // as shortcuts and the glyph tips mention them. The keys still act only
    // in the grid, and Space on a glyph cell does what the cell is named.
    void gridKeysAreShownAndSpaceActs()
    {
        // Qualified, because the member addDebt(name) hides the fixture's overloads of that name.
        MainWindowFixture::addDebt(QStringLiteral("Visa"), 20, 2000, 80);
        MainWindowFixture::addDebt(QStringLiteral("Auto"), 6, 9000, 250);
        QCOMPARE(debtNames(), (QStringList{"Visa", "Auto"}));

        auto *edit = w->findChild<QMenu *>(QStringLiteral("mbEdit"));
        QVERIFY(edit);
        const QList<QAction *> bar = w->menuBar()->actions();
        // Index 1 in the menu bar.
        QCOMPARE(bar.indexOf(edit->menuAction()), 1); // after File
        QStringList items;
        for (QAction *a : edit->actions())
            items << a->text().remove(u'&') + u' ' + a->shortcut().toString(QKeySequence::PortableText);
        QCOMPARE(items, (QStringList{"Edit Debt F2", "Delete Debt Del", "Move Debt Up Ctrl+Up",
                                     "Move Debt Down Ctrl+Down"}));

        // From the menu, on the grid's current row.
        QTableView *debtGrid = w->fDebts->sgDebts;
        grid::setCurrentCell(debtGrid, 0, TfDebts::colCreditorName);
        // Emits the signal the menu sends just before it opens, so the actions' enabled state is
        // updated for the current row without opening the menu.
        emit edit->aboutToShow();
        auto *up = w->findChild<QAction *>(QStringLiteral("actMoveDebtUp"));
        auto *down = w->findChild<QAction *>(QStringLiteral("actMoveDebtDown"));
        // The top row cannot move up but can move down.
        QVERIFY(!up->isEnabled());
        QVERIFY(down->isEnabled());
        down->trigger();
        QCOMPARE(debtNames(), (QStringList{"Auto", "Visa"}));

        // A key shown in the menu does nothing in an entry field.
        w->fDebts->edCreditorName->setFocus();
        // Delete and Ctrl+Up in a line edit must not act on the grid: the order stays the same and
        // no confirmation appears.
        QTest::keyClick(w->fDebts->edCreditorName, Qt::Key_Delete);
        QTest::keyClick(w->fDebts->edCreditorName, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(debtNames(), (QStringList{"Auto", "Visa"}));
        QVERIFY(fx->boxes.empty());

        // The tip over a glyph names its key.
        const QRect upCell = debtGrid->visualRect(debtGrid->model()->index(1, TfDebts::colMoveUp));
        QMouseEvent move(QEvent::MouseMove, upCell.center(), debtGrid->viewport()->mapToGlobal(upCell.center()),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(debtGrid->viewport(), &move);
        QVERIFY2(w->FDebtsGridToolTip->CurrentText().contains(QStringLiteral("Ctrl+Up")),
                 qPrintable(w->FDebtsGridToolTip->CurrentText()));

        // Space on "Move up Visa", then on "Delete Visa".
        debtGrid->setFocus();
        grid::setCurrentCell(debtGrid, 1, TfDebts::colMoveUp);
        QTest::keyClick(debtGrid, Qt::Key_Space);
        QCOMPARE(debtNames(), (QStringList{"Visa", "Auto"}));
        grid::setCurrentCell(debtGrid, 0, TfDebts::colDelete);
        QTest::keyClick(debtGrid, Qt::Key_Space);
        QCOMPARE(fx->boxes.size(), size_t(1));
        QCOMPARE(debtNames(), QStringList{"Auto"});

        // And on a one-off's edit glyph.
        fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2027-12-15', 1500);"));
        w->fOneoffs->SQLDataToGrid();
        QTableView *payments = w->fOneoffs->sgPayments;
        payments->setFocus();
        grid::setCurrentCell(payments, 0, TfOneoffs::colEdit);
        // Space on the edit glyph opens the one-off in the bar, which puts it in edit mode.
        QTest::keyClick(payments, Qt::Key_Space);
        QVERIFY(w->fOneoffs->RowID() != 0);
    }

    // Tab runs down the left column, then to the tab bar and the page under
    // it, and comes back round without a trap.
    void tabOrderFollowsTheLayout()
    {
        w->fPlan->edPlanName->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->fPlan->edPlanName->hasFocus());
        QStringList order;
        // At most 40 presses; the loop stops when Tab wraps back to the plan name, so that name is
        // recorded only once.
        for (int i = 0; i < 40; ++i) {
            // One Tab per control: a date box is a single stop.
            QWidget *at = QApplication::focusWidget();
            // A widget with a focus proxy is listed under the proxy's name.
            order << (at->focusProxy() ? at->focusProxy() : at)->objectName();
            QTest::keyClick(at, Qt::Key_Tab);
            if (w->fPlan->edPlanName->hasFocus())
                break;
        }
        // btnAddUpdate and btnCancel appear twice, once for the one-offs bar and once for the
        // debts bar. qt_tabwidget_tabbar is the object name Qt gives a tab widget's own tab bar.
        QCOMPARE(order, (QStringList{"edPlanName", "dtStartMonth", "cbPayoffStrategy", "edPledgeMoney", "rbImmediate",
                                     "dtOneOffDate", "nbOneOffAmount", "btnAddUpdate", "btnCancel", "sgPayments",
                                     "qt_tabwidget_tabbar", "edDebtType", "edCreditorName", "edAPR", "edBalance",
                                     "edPayment", "dtPromoEnd", "btnAddUpdate", "btnCancel", "sgDebts"}));
    }

    // Every control that Tab reaches on a page looks different with the focus,
    // in both themes.
    void everyControlShowsFocus_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("tab");
        // Two themes times four pages gives eight rows.
        for (const char *theme : {"light", "dark"}) {
            QTest::addRow("%s: debts", theme) << QString(theme) << int(TfMain::tabIdxDebts);
            QTest::addRow("%s: debt reduction", theme) << QString(theme) << int(TfMain::tabIdxDebtReduction);
            QTest::addRow("%s: reports", theme) << QString(theme) << int(TfMain::tabIdxReports);
            QTest::addRow("%s: progress", theme) << QString(theme) << int(TfMain::tabIdxProgress);
        }
    }
    void everyControlShowsFocus()
    {
        QFETCH(QString, theme);
        QFETCH(int, tab);
        setTheme(theme);
        addDebt(QStringLiteral("Card"));
        fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2027-12-15', 1500);"));
        w->fOneoffs->SQLDataToGrid();
        // The Progress tab as a followed plan shows it.
        w->fProgress->SetSummary(SampleProgress(), QDate(2027, 3, 20));
        w->tcRight->setTabEnabled(TfMain::tabIdxProgress, true);
        w->tcRight->setCurrentIndex(tab);
        QCOMPARE(w->tcRight->currentIndex(), tab);
        QList<QWidget *> reached;
        // The candidates are shown, enabled and accept Tab. Widgets with a focus proxy are left
        // out, because focus lands on the proxy.
        for (QWidget *c : w->findChildren<QWidget *>())
            if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy())
                reached << c;
        // At least three, so the first and last entries are distinct controls other than any given
        // c.
        QVERIFY(reached.size() > 2);
        QStringList plain;
        for (QWidget *c : reached) {
            // Focus goes first to another reached control (the first one, or the last when c is
            // first), so c is surely unfocused when it is grabbed.
            QWidget *other = reached.first() == c ? reached.last() : reached.first();
            other->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(!c->hasFocus());
            const QImage before = c->grab().toImage();
            c->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(c->hasFocus());
            // A grab identical to the pixel is recorded with the class and the object name, and
            // every failure is reported together.
            if (c->grab().toImage() == before)
                plain << QStringLiteral("%1 %2").arg(QString::fromLatin1(c->metaObject()->className()), c->objectName());
        }
        QVERIFY2(plain.isEmpty(), qPrintable(plain.join(QLatin1String(", "))));
    }

    // A table or the balance chart with the keyboard focus looks different
    // from the same one without it, in both themes, with or without a
    // current cell.
    void tablesAndChartShowFocus_data()
    {
        QTest::addColumn<QString>("theme");
        for (const char *theme : {"light", "dark"})
            QTest::addRow("%s", theme) << QString(theme);
    }
    void tablesAndChartShowFocus()
    {
        QFETCH(QString, theme);
        setTheme(theme);
        addDebt(QStringLiteral("Card"));
        fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2027-12-15', 1500);"));
        w->fOneoffs->SQLDataToGrid();
        // The comparison window belongs to the test and is destroyed when the test ends.
        const std::unique_ptr<TfPayoffComparison> compare = w->NewPayoffComparison();
        compare->show();
        compare->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(compare.get()));
        QStringList plain;
        // Compares a widget's grab without focus and with focus, after first parking the focus on
        // elsewhere.
        const auto check = [&](QWidget *c, QWidget *elsewhere, const QString &what) {
            elsewhere->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(!c->hasFocus());
            const QImage before = c->grab().toImage();
            c->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(c->hasFocus());
            if (c->grab().toImage() == before)
                plain << what;
        };
        auto *chart = compare->findChild<QWidget *>(QStringLiteral("BalanceChart"));
        QVERIFY(chart);
        compare->tcComparison->setCurrentWidget(chart);
        check(chart, compare->btnClose, QStringLiteral("balance chart"));
        for (QTableWidget *t : compare->findChildren<QTableWidget *>()) {
            // Makes the table's page current so the table is shown.
            compare->tcComparison->setCurrentWidget(t->parentWidget());
            // No current cell, so the focus has to show even without one.
            t->setCurrentCell(-1, -1);
            check(t, compare->btnClose, t->objectName());
        }
        compare->close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        for (QTableView *t : {w->fDebts->sgDebts, w->fOneoffs->sgPayments}) {
            // The main window's grids are checked the same way, also without a current cell.
            grid::setCurrentCell(t, -1, -1);
            check(t, w->fPlan->edPlanName, t->objectName());
        }
        QVERIFY2(plain.isEmpty(), qPrintable(plain.join(QLatin1String(", "))));
    }

    // In a grid that selects whole rows the current cell stands out from the
    // rest of its selected row while the grid has the focus, in both themes:
    // a frame that contrasts with the same cell not current at least 3 : 1,
    // as a focus indicator should.
    void currentCellShowsInTheSelectedRow_data()
    {
        QTest::addColumn<QString>("theme");
        for (const char *theme : {"light", "dark"})
            QTest::addRow("%s", theme) << QString(theme);
    }
    void currentCellShowsInTheSelectedRow()
    {
        QFETCH(QString, theme);
        setTheme(theme);
        addDebt(QStringLiteral("Card"));
        fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2027-12-15', 1500);"));
        w->fOneoffs->SQLDataToGrid();
        // For each grid, the column checked as current and another column of the same row.
        const struct {
            QTableView *view;
            int current, other;
        } grids[] = {{w->fDebts->sgDebts, TfDebts::colDebtType, TfDebts::colPriority},
                     {w->fOneoffs->sgPayments, TfOneoffs::colStartDate, TfOneoffs::colAmount}};
        for (const auto &g : grids) {
            // As after a click: no Tab has been pressed in the window.
            w->setAttribute(Qt::WA_KeyboardFocusChange, false);
            g.view->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(g.view->hasFocus());
            const auto cell = [&] {
                // Grabs the viewport region of row 0's checked column.
                return g.view->viewport()->grab(g.view->visualRect(grid::at(g.view, 0, g.current))).toImage();
            };
            grid::setCurrentCell(g.view, 0, g.current);
            const QImage current = cell();
            // Moving the current cell along the same row leaves the whole row selected, so only
            // the current-cell frame differs between the two grabs.
            grid::setCurrentCell(g.view, 0, g.other);
            QVERIFY(grid::isSelected(g.view, 0, g.current));
            const QImage other = cell();
            QCOMPARE(other.size(), current.size());
            QVERIFY2(FrameContrast(current, other) >= 3, qPrintable(g.view->objectName()));
        }
    }

    // The links on the Debt Reduction page show the focus by more than an
    // underline: a frame that contrasts with the page, in both themes.
    void linksShowFocusWithAFrame_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("link");
        for (const char *theme : {"light", "dark"})
            for (const char *link : {"lblDebtFreeDate", "btnCompare"})
                QTest::addRow("%s: %s", theme, link) << QString(theme) << QString(link);
    }
    void linksShowFocusWithAFrame()
    {
        QFETCH(QString, theme);
        QFETCH(QString, link);
        setTheme(theme);
        addDebt(QStringLiteral("Card"));
        w->tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
        auto *target = w->fDebtReduction->findChild<QWidget *>(link);
        QVERIFY(target);
        // The link must accept Tab, or the focus it shows could never be reached from the
        // keyboard.
        QVERIFY(target->focusPolicy() & Qt::TabFocus);
        w->fPlan->edPlanName->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!target->hasFocus());
        const QImage plain = Shown(target);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QVERIFY(FrameContrast(Shown(target), plain) >= 3);
    }

    // A button with the keyboard focus looks different from the same button
    // without it, in both themes.
    void focusedButtonsShowIt_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("button");
        for (const char *theme : {"light", "dark"})
            for (const char *button : {"debts add", "debts cancel", "one-offs add", "one-offs cancel", "report",
                                       "dialog"})
                QTest::addRow("%s: %s", theme, button) << QString(theme) << QString(button);
    }
    void focusedButtonsShowIt()
    {
        QFETCH(QString, theme);
        QFETCH(QString, button);
        setTheme(theme);
        addDebt(QStringLiteral("Card"));
        // Kept until the test returns, so the dialog's button stays alive for both grabs.
        std::unique_ptr<TfSaveAs> dialog;
        QAbstractButton *target = nullptr;
        if (button == QLatin1String("debts add"))
            target = w->fDebts->btnAddUpdate;
        else if (button == QLatin1String("debts cancel"))
            target = w->fDebts->btnCancel;
        else if (button == QLatin1String("one-offs add"))
            target = w->fOneoffs->btnAddUpdate;
        else if (button == QLatin1String("one-offs cancel"))
            target = w->fOneoffs->btnCancel;
        else if (button == QLatin1String("report")) {
            w->tcRight->setCurrentIndex(TfMain::tabIdxReports);
            target = w->fReports->btnPayoffSummaryReport;
        } else {
            dialog = std::make_unique<TfSaveAs>(w->Session(), w.get());
            dialog->show();
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
            target = dialog->btnCancel;
        }
        QVERIFY(target->focusPolicy() & Qt::TabFocus);
        // With the dialog open, focus also moves to its OK button. Otherwise Cancel could still
        // hold the focus inside the active dialog.
        w->fPlan->edPlanName->setFocus(); // somewhere else first
        if (dialog)
            dialog->btnOk->setFocus();
        QTRY_VERIFY(!target->hasFocus());
        const QImage plain = target->grab().toImage();
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        const QImage focused = target->grab().toImage();
        // Same size, so any difference lies in the pixels and not in the geometry.
        QCOMPARE(focused.size(), plain.size());
        QVERIFY(focused != plain);
    }
};

// Generates main() to run every private slot in order; the moc include compiles the Q_OBJECT class
// declared in this file.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
