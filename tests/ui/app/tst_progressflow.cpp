// Following Sample 2 through the window on the real template database:
// balances recorded through the dialog, the Progress tab and report, undo
// and start over, and a plan never saved asked to be saved first.
#include "MainWindowFixture.h"

#include "base/Clock.h"
#include "reports/TReportDocument.h"
#include "ui/editing/TfPlan.h"
#include "ui/pages/TfProgress.h"
#include "ui/plans/TfRecordBalances.h"
#include "ui/plans/TfSaveAs.h"
#include "ui/reports/TfReports.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

class TestProgressFlow : public QObject, MainWindowFixture {
    Q_OBJECT

    std::vector<DebtRow> debts() { return w->Session().Plan().Debts(w->Session().SortClause()); }
    QString startDate() { return w->Session().Plan().Plan()->startDate; }
    bool progressTabOn() { return w->tcRight->isTabEnabled(TfMain::tabIdxProgress); }
    QAction *action(const char *name) { return w->findChild<QAction *>(QLatin1String(name)); }

    // Ctrl+R, and in the dialog the first balance 500.00 below what the plan
    // expects, then OK.
    void recordByKeyboard(QDate *month = nullptr, double *typed = nullptr)
    {
        inNextDialog<TfRecordBalances>([month, typed](TfRecordBalances *d) {
            if (month)
                *month = d->Month();
            QLineEdit *first = d->Rows().front().edBalance;
            const double value = d->Rows().front().debt.Expected - 500;
            if (typed)
                *typed = value;
            first->setText(QString::number(value, 'f', 2));
            QTest::keyClick(first, Qt::Key_Return);
        });
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_R, Qt::ControlModifier);
    }

private slots:
    void initTestCase()
    {
        startRun();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Clock::Override = [] { return QDate(2026, 9, 10); };
    }
    void cleanupTestCase() { Clock::Override = nullptr; }

    void init()
    {
        newWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QVERIFY(w->OpenSavedPlan(2));
    }
    void cleanup() { closeWindow(); }

    void recordThenUndo()
    {
        QVERIFY(!progressTabOn());
        QVERIFY(!w->tcRight->tabToolTip(TfMain::tabIdxProgress).isEmpty());
        QVERIFY(!w->fReports->btnProgressReport->isEnabled());
        const std::vector<DebtRow> before = debts();
        const QString startBefore = startDate();
        const QDate expectedMonth = w->Session().NextCheckInMonth(Clock::Today());

        QDate month;
        double typed = 0;
        recordByKeyboard(&month, &typed);
        QVERIFY(dialogSeen);
        QCOMPARE(month, expectedMonth);
        QVERIFY(fx->boxes.empty());

        // The tab comes forward with the headline of the check-in.
        QVERIFY(progressTabOn());
        QCOMPARE(w->tcRight->currentIndex(), int(TfMain::tabIdxProgress));
        QVERIFY(!w->fProgress->lblHeadline->text().isEmpty());
        QCOMPARE(w->fProgress->lblHeadline->text(), w->Session().Progress().Headline());
        QCOMPARE(w->fProgress->sgCheckIns->rowCount(), 1);
        QCOMPARE(w->fProgress->sgCheckIns->item(0, TfProgress::colMonth)->data(Qt::UserRole).toDate(), month);
        QVERIFY(w->fReports->btnProgressReport->isEnabled());
        // The plan now starts from the recorded balances.
        QCOMPARE(debts().front().entry.balance, typed);
        QCOMPARE(startDate().left(7), month.toString(QStringLiteral("yyyy-MM")));

        // The Progress report shows the chart and the check-in.
        QString title;
        int charts = 0;
        w->fReports->OnShowPreview = [&](const TReportDocument &doc, const QString &t) {
            title = t;
            charts = int(doc.findAll(QStringLiteral("ProgressChart")).size());
        };
        w->fReports->btnProgressReport->click();
        QCOMPARE(title, QStringLiteral("Progress Report"));
        QCOMPARE(charts, 1);

        fx->answers = {mrYes};
        action("mbUndoCheckIn")->trigger();
        QCOMPARE(startDate(), startBefore);
        const std::vector<DebtRow> after = debts();
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            QCOMPARE(after[i].entry.balance, before[i].entry.balance);
        QVERIFY(!w->Session().HasCheckIns());
        // Undoing the only check-in leaves the plan as it was before it was followed.
        QVERIFY(!progressTabOn());
        QVERIFY(!w->fReports->btnProgressReport->isEnabled());
    }

    // Tab leaves the month box at once: a balance typed next goes into the
    // first balance box and is what is recorded.
    void tabFromTheMonthThenABalanceIsRecorded()
    {
        QString afterTab;
        inNextDialog<TfRecordBalances>([&afterTab](TfRecordBalances *d) {
            // The window under a modal dialog counts as active with it;
            // keys go to the dialog once it has the focus itself.
            d->activateWindow();
            if (!QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }))
                return d->reject();
            d->dtMonth->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d->dtMonth, Qt::Key_Tab);
            QWidget *at = QApplication::focusWidget();
            if (!at)
                return d->reject();
            afterTab = at->objectName();
            QTest::keyClicks(at, QStringLiteral("1234.56"));
            QTest::keyClick(at, Qt::Key_Return);
            if (d->isVisible())
                d->reject();
        });
        QTest::keyClick(w.get(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(dialogSeen);
        QCOMPARE(afterTab, QStringLiteral("edBalance1"));
        QVERIFY2(fx->boxes.empty(), fx->boxes.empty() ? "" : qPrintable(fx->boxes.front().text));
        QCOMPARE(debts().front().entry.balance, 1234.56);
    }

    // The dialog opens on a month it takes, or not at all with a message
    // that says from when a check-in can be recorded. Today is September 10, 2026.
    void opensOnAMonthItTakes_data()
    {
        QTest::addColumn<QDate>("recordedBefore");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("opensOn"); // invalid: no dialog
        QTest::addColumn<QString>("message");
        QTest::addRow("nothing recorded") << QDate() << QDate() << QDate(2026, 10, 1) << "";
        QTest::addRow("this month recorded") << QDate(2026, 9, 1) << QDate() << QDate(2026, 10, 1) << "";
        QTest::addRow("next month recorded")
            << QDate(2026, 10, 1) << QDate() << QDate()
            << "Balances before the payments of October 2026 are recorded already.\n"
               "The next check-in, for the payments of November 2026, can be recorded from October 1, 2026.";
        QTest::addRow("plan starts after next month")
            << QDate() << QDate(2027, 3, 1) << QDate()
            << "The plan starts in March 2027.\n"
               "Its first check-in, for the payments of March 2027, can be recorded from February 1, 2027.";
    }
    void opensOnAMonthItTakes()
    {
        QFETCH(QDate, recordedBefore);
        QFETCH(QDate, start);
        QFETCH(QDate, opensOn);
        QFETCH(QString, message);
        if (recordedBefore.isValid()) {
            TfRecordBalances::Balances balances;
            for (const DebtRow &d : debts())
                balances.emplace_back(d.rowId, d.entry.balance);
            const EditResult r = w->Session().RecordBalances(recordedBefore, balances, Clock::Today());
            QVERIFY2(r.accepted, qPrintable(r.message));
        }
        if (start.isValid()) {
            const auto plan = w->Session().Plan().Plan();
            QVERIFY(w->Session().SetStartMonth(plan->rowId, start).accepted);
            QVERIFY(w->Session().Save(Clock::Today()).accepted);
        }
        fx->boxes.clear();
        QDate shown;
        inNextDialog<TfRecordBalances>([&shown](TfRecordBalances *d) {
            shown = d->Month();
            d->reject();
        });
        action("mbRecordBalances")->trigger();
        QCOMPARE(dialogSeen, opensOn.isValid());
        QCOMPARE(shown, opensOn);
        if (message.isEmpty()) {
            QVERIFY2(fx->boxes.empty(), fx->boxes.empty() ? "" : qPrintable(fx->boxes.front().text));
        } else {
            QCOMPARE(fx->boxes.size(), 1u);
            QCOMPARE(fx->boxes[0].text, message);
        }
    }

    // Behind another tab the summary waits for the tab, and is current then.
    void aChangeMadeElsewhereShowsWhenTheTabComesForward()
    {
        recordByKeyboard();
        QCOMPARE(w->tcRight->currentIndex(), int(TfMain::tabIdxProgress));
        const QString before = w->fProgress->lblHeadline->text();
        w->tcRight->setCurrentIndex(TfMain::tabIdxDebts);
        const auto plan = w->Session().Plan().Plan();
        QVERIFY(w->Session().SetPledgeMoney(plan->rowId, 3000).accepted);
        QCOMPARE(w->fProgress->lblHeadline->text(), before);
        w->tcRight->setCurrentIndex(TfMain::tabIdxProgress);
        QCOMPARE(w->fProgress->lblHeadline->text(), w->Session().Progress().Headline());
        QVERIFY(w->fProgress->lblHeadline->text() != before);
    }

    void startOverAfterAConfirmation()
    {
        recordByKeyboard();
        QVERIFY(progressTabOn());
        fx->answers = {mrNo};
        action("mbStartOver")->trigger();
        QVERIFY(progressTabOn());
        fx->answers = {mrYes};
        action("mbStartOver")->trigger();
        QVERIFY(!progressTabOn());
        QVERIFY(!w->Session().IsFollowed());
        QCOMPARE(w->tcRight->currentIndex(), int(TfMain::tabIdxDebts));
    }

    // A plan never saved is saved first, through Save As, or not followed.
    void aPlanNeverSavedIsSavedFirst()
    {
        w->findChild<QAction *>(QStringLiteral("mbNewPaymentPlan"))->trigger();
        addDebt(QStringLiteral("Visa"), 18, 2500, 75);
        fx->boxes.clear();
        fx->answers = {mrNo};
        inNextDialog<TfRecordBalances>([](TfRecordBalances *d) { d->reject(); });
        action("mbRecordBalances")->trigger();
        QCOMPARE(fx->boxes.size(), 1u);
        QVERIFY(fx->boxes[0].text.startsWith(QStringLiteral("Only a saved plan can be followed")));
        QVERIFY(!dialogSeen);
        delete watcher;

        // Yes: Save As asks for the name, then the dialog opens on the saved plan.
        fx->answers = {mrYes};
        bool savedAs = false, recordOpened = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *s = qobject_cast<TfSaveAs *>(modal)) {
                savedAs = true;
                s->Edit2->setText(QStringLiteral("Followed Plan"));
                s->btnOkClick();
            } else if (auto *d = qobject_cast<TfRecordBalances *>(modal)) {
                recordOpened = true;
                poll.stop();
                d->reject();
            }
        });
        poll.start();
        action("mbRecordBalances")->trigger();
        QVERIFY(savedAs);
        QVERIFY(recordOpened);
        QVERIFY(w->Session().CanFollow());
        QVERIFY(!w->Session().IsFollowed());
        recordByKeyboard();
        QVERIFY(dialogSeen);
        QVERIFY(progressTabOn());
    }

    // Ctrl+S on a new plan makes it a saved plan the window follows at once:
    // Ctrl+R opens the dialog without asking for another save.
    void aNewPlanSavedWithCtrlSCanBeFollowed()
    {
        action("mbNewPaymentPlan")->trigger();
        addDebt(QStringLiteral("Visa"), 18, 2500, 75);
        w->fPlan->SetPlanName(QStringLiteral("Saved by keyboard"));
        fx->boxes.clear();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(fx->boxes.empty(), fx->boxes.empty() ? "" : qPrintable(fx->boxes.front().text));
        QVERIFY(w->Session().PlanId() != 0);
        QVERIFY(!w->Session().IsModified());
        QVERIFY(!w->isWindowModified());
        recordByKeyboard();
        QVERIFY(dialogSeen);
        QVERIFY2(fx->boxes.empty(), fx->boxes.empty() ? "" : qPrintable(fx->boxes.front().text));
        QVERIFY(w->Session().IsFollowed());
        QVERIFY(progressTabOn());
    }
};

QTEST_MAIN(TestProgressFlow)
#include "tst_progressflow.moc"
