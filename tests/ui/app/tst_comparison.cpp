// The strategy comparison as the main window opens it: switching a plan's
// strategy from it does what the plan panel's box does, a custom order is not
// thrown away unasked, and a plan that never finishes says so.
#include "MainWindowFixture.h"

#include "ui/app/TfMain.h"
#include "ui/editing/TfPlan.h"
#include "ui/pages/TFigureTable.h"
#include "ui/pages/TfDebtReduction.h"
#include "ui/pages/TfPayoffComparison.h"
#include "reports/ChartPainter.h"
#include "ui/widgets/TdmImages.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

class TestComparison : public QObject, MainWindowFixture {
    Q_OBJECT


    QString storedStrategy() { return fx->db().scalar(QStringLiteral("SELECT Strategy FROM Plan")).toString(); }

    // Returns an empty string for a cell with no item, so a comparison against it fails instead of
    // dereferencing null.
    static QString text(QTableWidget *t, int row, int col) { return t->item(row, col) ? t->item(row, col)->text() : QString(); }

    // Finds a row by the strategy stored in column 0's UserRole data rather than by its label,
    // because the label of the plan's own row gains " (your plan)".
    static int rowNamed(QTableWidget *t, const QString &strategy)
    {
        // Assumes every row has an item in column 0.
        for (int r = 0; r < t->rowCount(); ++r) {
            if (t->item(r, 0)->data(Qt::UserRole).toString() == strategy)
                return r;
        }
        // Returns -1 when no row carries that strategy.
        return -1;
    }

private slots:
    void initTestCase()
    {
        // Prepares the run once for every test in the class.
        startRun();
    }

    void init()
    {
        // Each test gets a new main window, so no state carries over from the test before it.
        newWindow();
        w->show();
        w->activateWindow();
        // Later steps click, tab and read focus, and those need the window to be the active one.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    void cleanup()
    {
        // Closes the window after each test so the next test's init can build a new one.
        closeWindow();
    }

    // The row's figures are what the page shows once the plan uses it.
    void useThisStrategySwitchesThePlanAsTheBoxDoes()
    {
        // Saved plan 2 gives three rows: minimum payments at row 0, then the strategies, with the
        // plan's Avalanche at row 1.
        QVERIFY(w->OpenSavedPlan(2));
        // Opened from the page, which follows the plan while it is in front.
        w->tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
        // Opened while the Debt Reduction page is in front, so the page's labels are the ones
        // checked after the switch.
        const auto dlg = w->NewPayoffComparison();
        dlg->show();
        QTableWidget *t = dlg->sgStrategies;
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(text(t, 1, 0), QStringLiteral("Avalanche (your plan)"));
        // The dialog starts on the plan's own row, where switching would change nothing, so the
        // button starts disabled.
        QCOMPARE(t->currentRow(), 1);
        QVERIFY(!dlg->btnUseStrategy->isEnabled());
        t->selectRow(0);
        // Row 0 is minimum payments, which is a baseline and not a strategy, so the button stays
        // disabled there too.
        QVERIFY2(!dlg->btnUseStrategy->isEnabled(), "minimum payments is no strategy to switch to");

        const int snowball = rowNamed(t, QStringLiteral("Snowball"));
        t->selectRow(snowball);
        QVERIFY(dlg->btnUseStrategy->isEnabled());
        // The Snowball figures are taken from the analysis before the switch, so they can be
        // compared with what the page shows after it.
        const TStrategyResult expected = dlg->Analysis().Strategies[std::size_t(snowball)];
        // Proves the switch itself is what marks the session modified.
        QVERIFY(!w->Session().IsModified());
        QTest::mouseClick(dlg->btnUseStrategy, Qt::LeftButton);

        // The switch reaches the database, the plan panel and the session's sort order, just as
        // the plan panel's box would.
        QCOMPARE(storedStrategy(), QStringLiteral("Snowball"));
        QCOMPARE(w->fPlan->Strategy(), QStringLiteral("Snowball"));
        QCOMPARE(w->Session().SortClause(), QStringLiteral("Snowball DESC"));
        QVERIFY(w->Session().IsModified());
        // The page's months, total interest and interest saved must equal the Snowball row's
        // figures.
        QCOMPARE(w->fDebtReduction->lblR3C5->text(), QString::number(expected.Months));
        QCOMPARE(w->fDebtReduction->lblR3C4->text(), FormatThousands(expected.TotalInterest));
        QCOMPARE(w->fDebtReduction->lblR4C4->text(), FormatThousands(expected.InterestSaved));

        // The "(your plan)" label moves to the new row and leaves Avalanche, and the button turns
        // disabled again on the new plan row.
        QCOMPARE(text(t, snowball, 0), QStringLiteral("Snowball (your plan)"));
        QCOMPARE(text(t, 1, 0), QStringLiteral("Avalanche"));
        QVERIFY(!dlg->btnUseStrategy->isEnabled());
        // Switching between built-in strategies asks nothing, so no message box may appear.
        QVERIFY(fx->boxes.empty());
    }

    void aCustomOrderIsReplacedOnlyWhenConfirmed()
    {
        // Saved plan 3 has a custom order, which adds a fourth row, Custom, at the bottom.
        QVERIFY(w->OpenSavedPlan(3));
        const auto dlg = w->NewPayoffComparison();
        QTableWidget *t = dlg->sgStrategies;
        QCOMPARE(t->rowCount(), 4);
        QCOMPARE(text(t, 3, 0), QStringLiteral("Custom (your plan)"));

        t->selectRow(rowNamed(t, QStringLiteral("Avalanche")));
        // Queues the reply the fixture gives to the next message box.
        fx->answers = {mrNo};
        dlg->btnUseStrategy->click();
        // Exactly one box asks before anything changes.
        QCOMPARE(fx->boxes.size(), std::size_t(1));
        QVERIFY(fx->boxes.back().text.contains(QStringLiteral("replaces the order you gave your debts")));
        // Answering No leaves both the database and the session untouched.
        QCOMPARE(storedStrategy(), QStringLiteral("Custom"));
        QVERIFY(!w->Session().IsModified());

        // The same click answered Yes does switch the plan.
        fx->answers = {mrYes};
        dlg->btnUseStrategy->click();
        QCOMPARE(storedStrategy(), QStringLiteral("Avalanche"));
        // Once the plan is no longer custom, the Custom row is gone.
        QCOMPARE(t->rowCount(), 3);
    }

    // With one debt every strategy pays the same: each tied row is best, not
    // only the plan's own.
    void tiedStrategiesAreAllBest()
    {
        QVERIFY(w->OpenSavedPlan(2));
        // Keeps only the debt with the lowest rowid, so every strategy pays off the same single
        // debt.
        fx->db().execBatch(QStringLiteral("DELETE FROM Debts WHERE rowid <> (SELECT MIN(rowid) FROM Debts);"));
        // Tells the session the database changed under it, so the comparison is built from one
        // debt.
        w->Session().Reloaded();
        const auto dlg = w->NewPayoffComparison();
        QTableWidget *t = dlg->sgStrategies;
        QCOMPARE(t->rowCount(), 3);
        const auto best = [t](int row, int col) {
            return t->item(row, col)->toolTip() == QStringLiteral("Best of the strategies");
        };
        // Row 0, minimum payments, must never be marked best, while each strategy row must be best
        // in every figure column.
        for (int r = 0; r < t->rowCount(); ++r) {
            // Months, debt-free date, interest, interest saved.
            for (const int col : {1, 2, 3, 4})
                QVERIFY2(best(r, col) == (r > 0), qPrintable(QStringLiteral("row %1 column %2").arg(r).arg(col)));
        }
        // The two strategies really tie, since both show the same months.
        QCOMPARE(text(t, 1, 1), text(t, 2, 1));
    }

    // A loan whose payment does not cover its interest is never paid off.
    void aPlanThatNeverFinishesSaysWhatIsLeft()
    {
        // Saved plan 2 finishes, so the note starts hidden.
        QVERIFY(w->OpenSavedPlan(2));
        QVERIFY(w->fDebtReduction->lblNotPaidOff->isHidden());
        // At 12 % APR, 100,000 accrues 1,000 of interest a month against a payment of 100, so the
        // balance only grows.
        fx->db().execBatch(QStringLiteral("INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) "
                                          "VALUES (9, 'Loan', 'Forever', 12, 100000, 100);"));
        w->Session().Reloaded();
        // The page's labels are refreshed by hand after the reload.
        w->fDebtReduction->UpdateDataLabels();
        QLabel *note = w->fDebtReduction->lblNotPaidOff;
        QVERIFY(!note->isHidden());
        QVERIFY2(note->text().contains(QStringLiteral("Minimum payments do not pay off every debt within 500 payments")),
                 qPrintable(note->text()));
        QVERIFY2(note->text().contains(QStringLiteral("Your plan does not pay off every debt within 1,000 months")),
                 qPrintable(note->text()));
        // The months figure shows the 1,000-month cap that the note names.
        QCOMPARE(w->fDebtReduction->lblR3C5->text(), QStringLiteral("1000"));

        const auto dlg = w->NewPayoffComparison();
        QTableWidget *t = dlg->sgStrategies;
        // Every row, including minimum payments, shows "Not paid off" in place of a debt-free
        // date.
        for (int r = 0; r < t->rowCount(); ++r)
            QCOMPARE(text(t, r, 2), QStringLiteral("Not paid off"));
        QVERIFY(dlg->lblStrategiesNote->text().contains(QStringLiteral("is still owed")));
        QTableWidget *debts = dlg->sgDebts;
        // The never-finishing loan is the last row of the per-debt table.
        QCOMPARE(text(debts, debts->rowCount() - 1, 0), QStringLiteral("Forever"));
        QCOMPARE(text(debts, debts->rowCount() - 1, 2), QStringLiteral("Not paid off"));

        // Opening a plan that finishes hides the note again, so it does not linger from the plan
        // before.
        QVERIFY(w->OpenSavedPlan(1));
        w->tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
        QVERIFY(w->fDebtReduction->lblNotPaidOff->isHidden());
    }

    // Each Debt: the month a promotion's rate changes, and what a deferred
    // one charges, per debt; plans without promotions keep the table as it was.
    void promotionsInEachDebt()
    {
        QVERIFY(w->OpenSavedPlan(2));
        {
            const auto dlg = w->NewPayoffComparison();
            // Without promotions, column 6 stays hidden and the per-debt table looks as it did
            // before.
            QVERIFY(dlg->sgDebts->isColumnHidden(6));
            QVERIFY(dlg->saDebtsNote->isHidden());
            // A screen reader counts only the columns shown.
            QCOMPARE(QAccessible::queryAccessibleInterface(dlg->sgDebts)->tableInterface()->columnCount(), 6);
        }
        // A 12-month 0 % card neither schedule clears by its end, and a
        // deferred loan only minimum payments leave owing.
        fx->db().execBatch(QStringLiteral(
            "UPDATE Debts SET PromoAPR = 0, PromoEndDate = '2027-05-31' WHERE CreditorName = 'Discover';"
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, PromoDeferred) "
            "VALUES (9, 'Loan', 'Store Card', 24, 1200, 140, 0, '2026-11-01', 1);"));
        // Reloads so the session sees the promotion columns set by the batch above.
        w->Session().Reloaded();
        const auto dlg = w->NewPayoffComparison();
        dlg->show();
        // Tab 1 holds the per-debt table, and processEvents lets it lay out before columns are
        // read.
        dlg->tcComparison->setCurrentIndex(1);
        QApplication::processEvents();
        QTableWidget *t = dlg->sgDebts;
        QVERIFY(!t->isColumnHidden(6));
        QCOMPARE(t->horizontalHeaderItem(6)->text(), QStringLiteral("Rate Changes"));
        QCOMPARE(QAccessible::queryAccessibleInterface(t)->tableInterface()->columnDescription(6),
                 QStringLiteral("Rate Changes"));
        QMap<QString, QString> change;
        for (int r = 0; r < t->rowCount(); ++r)
            change[text(t, r, 0)] = text(t, r, 6);
        // The promotion ends on 2027-05-31, so the rate changes in the month after, June 2027.
        QCOMPARE(change.value(QStringLiteral("Discover")), QStringLiteral("June 2027"));
        // A deferred promotion ending 2026-11-01 charges in December, and only under minimum
        // payments.
        QCOMPARE(change.value(QStringLiteral("Store Card")), QStringLiteral("December 2026 (Min Pmt)"));
        // A debt without a promotion leaves the column empty.
        QCOMPARE(change.value(QStringLiteral("Visa")), QString());
        QVERIFY(dlg->lblDebtsNote->isVisible());
        QCOMPARE(dlg->lblDebtsNote->text(),
                 QStringLiteral("Store Card: 102.00 of deferred interest is charged in December 2026 under minimum "
                                "payments unless paid off by November 2026"));
        // The page says the same.
        w->fDebtReduction->UpdateDataLabels();
        // The page's promotions label must read word for word the same as the dialog's note.
        QCOMPARE(w->fDebtReduction->lblPromotions->text(), dlg->lblDebtsNote->text());

        // Tab from the table comes to the sentences, read whole and not
        // editable; the area holding them is no stop of its own.
        dlg->activateWindow();
        // Key clicks only move focus in the active window, so this waits for the dialog to become
        // active.
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        t->setFocus(Qt::TabFocusReason);
        // A single Tab must go from the table straight to the note, so nothing may sit between
        // them in the focus chain.
        QTest::keyClick(t, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dlg->lblDebtsNote);
        QAccessibleInterface *note = QAccessible::queryAccessibleInterface(dlg->lblDebtsNote);
        QVERIFY(note->state().focused);
        QVERIFY(!note->state().editable);
        QCOMPARE(note->text(QAccessible::Name), dlg->lblDebtsNote->text());
        // The scroll area wrapping the note takes no focus, yet it keeps an accessible name.
        QCOMPARE(dlg->saDebtsNote->focusPolicy(), Qt::NoFocus);
        QVERIFY(!QAccessible::queryAccessibleInterface(dlg->saDebtsNote)->text(QAccessible::Name).isEmpty());

        // In the window, Tab from the page's figures comes to its sentence.
        dlg->close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
        w->fDebtReduction->tblFigures->setFocus(Qt::TabFocusReason);
        // The main window was just reactivated, so focus is polled until it arrives rather than
        // checked once.
        QTRY_VERIFY(w->fDebtReduction->tblFigures->hasFocus());
        QTest::keyClick(w->fDebtReduction->tblFigures, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->fDebtReduction->lblPromotions);
    }

    // A long creditor name gives way, elided with the name in its tooltip,
    // so every column of the table lies in view.
    void longCreditorNamesLeaveEveryColumnInView()
    {
        // CTest runs this once more on a laptop screen.
        if (w->screen()->availableGeometry().width() < 1280)
            QSKIP("The figures' columns alone are wider than this screen");
        QVERIFY(w->OpenSavedPlan(2));
        // Fifty wide characters, so the name column would push the others out of view unless it
        // gives way.
        const QString name = QString(50, QLatin1Char('W'));
        addDebt(name, 12, 5000, 150);
        const auto dlg = w->NewPayoffComparison();
        dlg->show();
        dlg->tcComparison->setCurrentIndex(1);
        QApplication::processEvents();
        QTableWidget *t = dlg->sgDebts;
        const QHeaderView *h = t->horizontalHeader();
        // Each column must start at or after the viewport's left edge and end at or before its
        // right edge.
        for (int c = 0; c < t->columnCount(); ++c)
            QVERIFY2(h->sectionViewportPosition(c) >= 0 && h->sectionViewportPosition(c) + h->sectionSize(c) <= t->viewport()->width(),
                     qPrintable(QStringLiteral("column %1 ends at %2 of %3").arg(c).arg(h->sectionViewportPosition(c) + h->sectionSize(c))
                                    .arg(t->viewport()->width())));
        bool found = false;
        for (int r = 0; r < t->rowCount(); ++r) {
            // The tooltip holds the full name, and the cell text is left whole too, so only the
            // drawing is elided.
            QCOMPARE(t->item(r, 0)->toolTip(), t->item(r, 0)->text());
            found = found || t->item(r, 0)->text() == name;
        }
        // Proves the long name's row was actually reached, not just that the tooltips matched.
        QVERIFY(found);
    }

    // Print goes through the report preview, with the plan's own name.
    void printOpensThePreview()
    {
        QVERIFY(w->OpenSavedPlan(2));
        const auto dlg = w->NewPayoffComparison();
        dlg->show();
        QString title;
        int pages = 0;
        // Registers a handler for the next print preview, which runs while the modal dialog is
        // open.
        inNextDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog *d) {
            title = d->windowTitle();
            if (auto *view = d->findChild<QPrintPreviewWidget *>())
                pages = view->pageCount();
            // Rejecting closes the preview, so the click below returns.
            d->reject();
        });
        dlg->btnPrint->click();
        // Fails if no preview opened at all, since the handler alone would leave the title empty.
        QVERIFY(dialogSeen);
        QCOMPARE(title, QStringLiteral("Payoff Comparison"));
        // At least one page was laid out, so the preview did not open blank.
        QVERIFY(pages >= 1);
    }

    // From the page by keyboard alone, and never without debts.
    void opensFromThePageAndTheMenu()
    {
        QVERIFY(w->OpenSavedPlan(2));
        w->tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
        QPushButton *link = w->fDebtReduction->btnCompare;
        // With focus on the button, Space presses it, so the dialog opens by keyboard alone.
        link->setFocus();
        bool seen = false;
        inNextDialog<TfPayoffComparison>([&](TfPayoffComparison *d) {
            seen = d->sgStrategies->rowCount() == 3;
            // Escape closes the comparison, so the key click below returns.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::keyClick(link, Qt::Key_Space);
        QVERIFY(seen);

        // A new plan has no debts.
        w->Commands().New();
        // Clears earlier boxes, so only the one from the menu is counted.
        fx->boxes.clear();
        // Looks up the menu action by its object name and triggers it as the menu would.
        w->findChild<QAction *>(QStringLiteral("mbCompareStrategies"))->trigger();
        QCOMPARE(fx->boxes.size(), std::size_t(1));
        // Instead of opening an empty comparison, a single box explains why it cannot.
        QVERIFY(fx->boxes.back().text.startsWith(QStringLiteral("The comparison needs at least one debt.")));
    }
};

QTEST_MAIN(TestComparison)
#include "tst_comparison.moc"
