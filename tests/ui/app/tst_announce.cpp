// What a screen reader hears after a change: the status line says the plan's
// new outcome, and its change is sent to assistive technology once; every
// command's outcome is said by the announcer, a notification that becomes
// showing; the window's title changes reach assistive technology.
#include "AccessibleEvents.h"
#include "GridCells.h"
#include "MainWindowFixture.h"

#include "base/Clock.h"
#include "ui/app/TfMain.h"
#include "ui/editing/TfDebts.h"
#include "ui/editing/TfOneoffs.h"
#include "ui/editing/TfPlan.h"
#include "ui/pages/TfDateFinder.h"
#include "ui/pages/TfDebtReduction.h"
#include "ui/plans/TfChooser.h"
#include "ui/plans/TfRecordBalances.h"
#include "ui/plans/TfSaveAs.h"
#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/TAnnouncer.h"
#include "ui/widgets/TDateBox.h"
#include "ui/widgets/TNumberBox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// Each test starts in init() with a shown, active main window that has the saved plan 2 ("Sample
// 2") open. The global locale and clock are pinned once for the whole run.
class TestAnnounce : public QObject, MainWindowFixture {
    Q_OBJECT

    QAction *action(const char *name) { return w->findChild<QAction *>(QLatin1String(name)); }

    // Progress > Record Balances with what the plan expects, less 500.00 on
    // the first debt.
    void recordBalances()
    {
        // The handler is registered for the next TfRecordBalances dialog before the action opens
        // it, and dialogSeen confirms that it ran.
        inNextDialog<TfRecordBalances>([](TfRecordBalances *d) {
            QLineEdit *first = d->Rows().front().edBalance;
            // The first debt's expected balance, less 500, is written with two decimals. For
            // example, an Expected of 1000 becomes "500.00". Return then commits the dialog.
            first->setText(QString::number(d->Rows().front().debt.Expected - 500, 'f', 2));
            QTest::keyClick(first, Qt::Key_Return);
        });
        action("mbRecordBalances")->trigger();
        QVERIFY(dialogSeen);
    }
    void addOneOff(int amount)
    {
        // The date is fixed. Selecting all first makes the typed amount replace the box's old
        // value, and Return commits the payment.
        TfOneoffs *o = w->fOneoffs;
        o->dtOneOffDate->setDate(QDate(2026, 12, 1));
        o->nbOneOffAmount->setFocus();
        o->nbOneOffAmount->selectAll();
        QTest::keyClicks(o->nbOneOffAmount, QString::number(amount));
        QTest::keyClick(o->nbOneOffAmount, Qt::Key_Return);
    }
    // What the announcer said while `recorder` listened.
    static QStringList said(const AccessibleEventRecorder &recorder)
    {
        // Each utterance of the announcer appears as one ObjectShow event from the object named
        // "announcer". The list holds the names in the order they were shown.
        return recorder.names(QAccessible::ObjectShow, QStringLiteral("announcer"));
    }

private slots:
    void initTestCase()
    {
        startRun();
        // The US English locale makes numbers and dates come out as in the expected strings, such
        // as "3,505.00" and "October 2026".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Today is pinned to 2026-09-10, so the check-in month in the expected strings does not
        // depend on the real date. cleanupTestCase clears the override.
        Clock::Override = [] { return QDate(2026, 9, 10); };
        QVERIFY(AccessibleEventRecorder::Available());
    }
    void cleanupTestCase() { Clock::Override = nullptr; }

    void init()
    {
        newWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // processEvents flushes anything still pending from opening the plan, so a recorder
        // created in a test does not pick it up.
        QVERIFY(w->OpenSavedPlan(2));
        QCoreApplication::processEvents();
    }

    void cleanup() { closeWindow(); }

    void changesAreAnnounced_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("strategy");
        QTest::addRow("pledge") << "pledge" << "Avalanche";
        QTest::addRow("added debt") << "debt" << "Avalanche";
        QTest::addRow("move that turns the plan Custom") << "move" << "Custom";
    }
    void changesAreAnnounced()
    {
        QFETCH(QString, change);
        QFETCH(QString, strategy);
        // The recorder is created before the change, so it catches the status line's name change
        // that the change causes.
        auto recorder = std::make_unique<AccessibleEventRecorder>();
        if (change == QLatin1String("pledge")) {
            QLineEdit *pledge = w->fPlan->edPledgeMoney;
            pledge->setFocus();
            pledge->selectAll();
            QTest::keyClicks(pledge, QStringLiteral("250"));
            QTest::keyClick(pledge, Qt::Key_Return);
        } else if (change == QLatin1String("debt")) {
            TfDebts *d = w->fDebts;
            d->edCreditorName->setText(QStringLiteral("Store card"));
            d->edAPR->setValue(24);
            d->edBalance->setValue(1500);
            d->edPayment->setValue(60);
            d->btnAddUpdate->click();
            // After the add there must be six rows, one more than the five that plan 2 is loaded
            // with.
            QCOMPARE(grid::rowCount(d->sgDebts), 6);
        } else {
            // Moving row 2 up leaves the order no standard strategy gives, so the expected
            // strategy is Custom.
            w->fDebts->GridCellClick(TfDebts::colMoveUp, 2);
        }
        QCoreApplication::processEvents();
        // The status line must change its name exactly once, even though the change may recompute
        // the plan more than once.
        const QStringList heard = recorder->names(QAccessible::NameChanged, QStringLiteral("lblPlanStatus"));
        recorder.reset();
        QCOMPARE(heard.size(), 1);

        // It says what the Debt Reduction page shows for the plan now.
        w->tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
        const TfDebtReduction *page = w->fDebtReduction;
        // The expected text is built from what the Debt Reduction page shows: the strategy, then
        // lblR3C6, lblR3C5 and lblR3C4, in that order.
        const QString expected = QStringLiteral("%1: debt-free %2, %3 months, interest %4")
                                     .arg(strategy, page->lblR3C6->text(), page->lblR3C5->text(), page->lblR3C4->text());
        QCOMPARE(heard.first(), expected);
        QCOMPARE(w->lblPlanStatus->accessibleName(), expected);
    }

    // A change that leaves the outcome as it was says nothing again, and a
    // plan loaded is no command of the person's.
    void anUnchangedOutcomeIsNotRepeated()
    {
        auto recorder = std::make_unique<AccessibleEventRecorder>();
        // Recomputing the labels and reloading leave the outcome as it was. Neither the status
        // line nor the announcer may send anything.
        w->fDebtReduction->UpdateDataLabels();
        w->Session().Reloaded();
        QCoreApplication::processEvents();
        QVERIFY(recorder->names(QAccessible::NameChanged, QStringLiteral("lblPlanStatus")).isEmpty());
        QVERIFY(said(*recorder).isEmpty());
    }

    // Each command's outcome, said once by a notification that becomes
    // showing, wherever the focus is. "{status}" is the status line after the
    // command, "{headline}" the Progress page's headline.
    void outcomesAreSpoken_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        QTest::addRow("save") << "save" << "Saved Sample 2";
        QTest::addRow("save as") << "save as" << "Saved Sample 2 copy";
        // {headline} and {status} are filled in after the command runs, from the state it left
        // behind.
        QTest::addRow("record balances") << "record" << "Balances recorded for October 2026. {headline}";
        // The save it asks for on the way is not said over the check-in.
        QTest::addRow("record balances of a changed plan")
            << "save and record" << "Balances recorded for October 2026. {headline}";
        QTest::addRow("undo the only check-in")
            << "undo" << "The balances recorded for October 2026 are undone. The plan is not followed any more.";
        QTest::addRow("start over") << "start over"
                                    << "Started over: every check-in is deleted and the plan is not followed any more.";
        QTest::addRow("date finder") << "date finder" << "Pledge money set to 3,505.00. {status}";
        QTest::addRow("pledge") << "pledge" << "{status}";
        QTest::addRow("strategy") << "strategy" << "{status}";
        QTest::addRow("add debt") << "add debt" << "{status}";
        QTest::addRow("update debt") << "update debt" << "{status}";
        QTest::addRow("debt stored as it was") << "store debt unchanged" << "{status}";
        QTest::addRow("delete debt") << "delete debt" << "{status}";
        QTest::addRow("add one-off") << "add one-off" << "{status}";
        QTest::addRow("delete one-off") << "delete one-off" << "{status}";
        QTest::addRow("minimum payment allowed") << "minimum payment" << "{status}";
        QTest::addRow("new plan") << "new" << "Started a new plan";
        QTest::addRow("open") << "open" << "Opened Sample 1";
        QTest::addRow("plan handed over by a second start") << "open by name" << "Opened Sample 1";
    }
    void outcomesAreSpoken()
    {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        TfDebts *d = w->fDebts;
        // What the command needs already there.
        if (command == QLatin1String("undo") || command == QLatin1String("start over"))
            recordBalances();
        if (command == QLatin1String("delete one-off"))
            addOneOff(700);
        // Dialogs opened during the setup may have taken the activation. The window must be active
        // again before the command.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCoreApplication::processEvents();

        auto recorder = std::make_unique<AccessibleEventRecorder>();
        if (command == QLatin1String("save")) {
            touchPlan();
            action("mbSavePaymentPlan")->trigger();
        } else if (command == QLatin1String("save as")) {
            inNextDialog<TfSaveAs>([](TfSaveAs *dlg) {
                dlg->Edit2->setText(QStringLiteral("Sample 2 copy"));
                dlg->btnOkClick();
            });
            action("mbPaymentPlanSaveAs")->trigger();
            QVERIFY(dialogSeen);
        } else if (command == QLatin1String("record")) {
            recordBalances();
        } else if (command == QLatin1String("save and record")) {
            touchPlan();
            // fx->answers supplies the replies to message boxes in order. With one Yes and one box
            // seen, the save prompt was asked and accepted, and only the check-in may be spoken.
            fx->answers = {mrYes};
            recordBalances();
            QCOMPARE(fx->boxes.size(), std::size_t(1));
        } else if (command == QLatin1String("undo")) {
            fx->answers = {mrYes};
            action("mbUndoCheckIn")->trigger();
        } else if (command == QLatin1String("start over")) {
            fx->answers = {mrYes};
            action("mbStartOver")->trigger();
        } else if (command == QLatin1String("date finder")) {
            inNextDialog<TfDateFinder>([](TfDateFinder *dlg) {
                dlg->cbDebtFreeDate->setCurrentIndex(2);
                dlg->Button1Click();
            });
            action("mbDateFinderUse")->trigger();
            QVERIFY(dialogSeen);
        } else if (command == QLatin1String("pledge")) {
            QLineEdit *pledge = w->fPlan->edPledgeMoney;
            pledge->setFocus();
            pledge->selectAll();
            QTest::keyClicks(pledge, QStringLiteral("250"));
            QTest::keyClick(pledge, Qt::Key_Return);
        } else if (command == QLatin1String("strategy")) {
            w->fPlan->ChooseStrategy(QStringLiteral("Snowball"));
        } else if (command == QLatin1String("add debt")) {
            d->edCreditorName->setText(QStringLiteral("Store card"));
            d->edAPR->setValue(24);
            d->edBalance->setValue(1500);
            d->edPayment->setValue(60);
            d->btnAddUpdate->click();
        } else if (command == QLatin1String("update debt") || command == QLatin1String("store debt unchanged")) {
            // GridCellClick on the edit column loads row 0 into the fields. "update debt" lowers
            // the balance by 100 first, while "store debt unchanged" stores it exactly as it was.
            d->GridCellClick(TfDebts::colEdit, 0);
            if (command == QLatin1String("update debt"))
                d->edBalance->setValue(d->edBalance->value() - 100);
            d->btnAddUpdate->click();
        } else if (command == QLatin1String("delete debt")) {
            fx->answers = {mrYes};
            d->GridCellClick(TfDebts::colDelete, 0);
        } else if (command == QLatin1String("add one-off")) {
            addOneOff(900);
        } else if (command == QLatin1String("delete one-off")) {
            fx->answers = {mrYes};
            grid::click(w->fOneoffs->sgPayments, 0, TfOneoffs::colDelete);
        } else if (command == QLatin1String("minimum payment")) {
            action("mbMPA15")->trigger();
        } else if (command == QLatin1String("new")) {
            action("mbNewPaymentPlan")->trigger();
        } else if (command == QLatin1String("open")) {
            inNextDialog<TfChooser>([](TfChooser *c) {
                // The row whose name cell reads "Sample 1" is selected, then the dialog is
                // confirmed.
                for (int r = 0; r < c->RowCount(); ++r)
                    if (c->CellText(r, TfChooser::colName) == QLatin1String("Sample 1"))
                        c->sgChooser->selectRow(r);
                c->Button2Click();
            });
            action("mbOpenExistingPlan")->trigger();
            QVERIFY(dialogSeen);
        } else if (command == QLatin1String("open by name")) {
            w->OpenPlanByName(QStringLiteral("Sample 1"));
        }
        // QTRY waits until the first utterance arrives. The extra processEvents before reading
        // again lets any later utterance show up too, so a second one fails the single-item
        // comparison.
        QTRY_VERIFY(!said(*recorder).isEmpty());
        QCoreApplication::processEvents();
        const QStringList heard = said(*recorder);
        recorder.reset();

        expected.replace(QStringLiteral("{status}"), w->lblPlanStatus->accessibleName());
        expected.replace(QStringLiteral("{headline}"), w->Session().Progress().Headline());
        QVERIFY(!expected.contains(QStringLiteral("{}")));
        QCOMPARE(heard, QStringList{expected});
        // The announcer's own record of what it said must match the event. It must be a
        // Notification and must not take the focus.
        QCOMPARE(w->announcer->Said(), expected);
        QCOMPARE(QAccessible::queryAccessibleInterface(w->announcer)->role(), QAccessible::Notification);
        QVERIFY(!w->announcer->hasFocus());
    }

    // The title names the plan and marks changes; each change of it reaches
    // assistive technology as the window's new name.
    void titleChangesAreSent_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        // A "*" after the plan name marks unsaved changes, and the name is followed by an em dash
        // and the application's name.
        QTest::addRow("changed") << "change" << "Sample 2* \u2014 Orvessa";
        QTest::addRow("saved") << "save" << "Sample 2 \u2014 Orvessa";
        QTest::addRow("saved as") << "save as" << "Sample 2 copy \u2014 Orvessa";
        QTest::addRow("new") << "new" << "Plan Name Goes Here \u2014 Orvessa";
        QTest::addRow("opened") << "open" << "Sample 1 \u2014 Orvessa";
    }
    void titleChangesAreSent()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        // For "save", the plan is changed before the recorder starts, so the only title change
        // recorded is the one that drops the "*".
        if (command == QLatin1String("save"))
            touchPlan();
        auto recorder = std::make_unique<AccessibleEventRecorder>();
        if (command == QLatin1String("change")) {
            touchPlan();
        } else if (command == QLatin1String("save")) {
            action("mbSavePaymentPlan")->trigger();
        } else if (command == QLatin1String("save as")) {
            inNextDialog<TfSaveAs>([](TfSaveAs *dlg) {
                dlg->Edit2->setText(QStringLiteral("Sample 2 copy"));
                dlg->btnOkClick();
            });
            action("mbPaymentPlanSaveAs")->trigger();
        } else if (command == QLatin1String("new")) {
            action("mbNewPaymentPlan")->trigger();
        } else {
            QVERIFY(w->OpenSavedPlan(1));
        }
        QCoreApplication::processEvents();
        // The window's name changes are read under its object name "fMain". Exactly one must
        // arrive, and it must equal the title the window now reports.
        const QStringList names = recorder->names(QAccessible::NameChanged, QStringLiteral("fMain"));
        recorder.reset();
        QCOMPARE(QAccessible::queryAccessibleInterface(w.get())->text(QAccessible::Name), title);
        QCOMPARE(names, QStringList{title});
    }
};

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestAnnounce)
#include "tst_announce.moc"
