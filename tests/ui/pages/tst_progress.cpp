// The Progress tab given a summary: the words, the chart's values, the table
// of check-ins, and the headline said to a screen reader when it changes.
#include "AccessibleEvents.h"
#include "ProgressSample.h"

#include "ui/pages/TProgressChartView.h"
#include "ui/pages/TfProgress.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

// Each test gets a fresh TfProgress from init and drops it in cleanup, so summaries set by one
// test never reach the next. All tests pass the same fixed `today`.
class TestProgress : public QObject {
    Q_OBJECT

    std::unique_ptr<TfProgress> page;
    // Passed to each SetSummary call and expected back unchanged as the chart's `today`.
    const QDate today{2027, 3, 20};

private slots:
    void init()
    {
        page = std::make_unique<TfProgress>();
        page->resize(820, 480);
    }
    void cleanup() { page.reset(); }

    void showsTheSummary()
    {
        // The literal figures checked below (700000 cents, 10,100.00, the differences) are those
        // of SampleProgress's three check-ins.
        const TProgressSummary s = SampleProgress();
        page->SetSummary(s, today);
        QCOMPARE(page->lblHeadline->text(), s.Headline());
        QVERIFY(!s.Headline().isEmpty());
        QCOMPARE(page->lblHeadline->accessibleName(), s.Headline());
        QCOMPARE(page->lblOwed->text(), s.OwedLine());
        QCOMPARE(page->lblPaidOff->text(), s.PaidOffLine());
        QVERIFY(!page->lblPaidOff->isHidden());

        // The chart takes its plan line from Baseline and its forecast from Forecast, and gets one
        // recorded point per check-in row.
        const TProgressChartData &chart = page->chartProgress->Progress();
        QCOMPARE(chart.plan.size(), s.Baseline.size());
        QCOMPARE(chart.recorded.size(), 3u);
        QCOMPARE(chart.recorded[2].cents, 700000);
        QCOMPARE(chart.forecast.size(), s.Forecast.size());
        QCOMPARE(chart.today, today);
        QVERIFY(page->chartProgress->accessibleDescription().contains(s.Headline()));

        QTableWidget *t = page->sgCheckIns;
        QStringList headers;
        for (int c = 0; c < t->columnCount(); ++c)
            headers << t->horizontalHeaderItem(c)->text();
        // Four fixed columns come first, then one column per debt, starting at colFirstDebt.
        QCOMPARE(headers, (QStringList{"Month", "Owed", "Plan Expected", "Difference", "Visa", "Kohl's"}));
        QCOMPARE(t->rowCount(), 3);
        // UserRole holds the raw date or cents, and the visible text holds the formatted form, so
        // each cell is checked both ways.
        for (int r = 0; r < 3; ++r) {
            const TProgressRow &row = s.Rows[std::size_t(r)];
            QCOMPARE(t->item(r, TfProgress::colMonth)->data(Qt::UserRole).toDate(), row.Month);
            QCOMPARE(t->item(r, TfProgress::colOwed)->data(Qt::UserRole).toLongLong(), row.OwedCents);
            QCOMPARE(t->item(r, TfProgress::colExpected)->data(Qt::UserRole).toLongLong(), row.ExpectedCents);
            QCOMPARE(t->item(r, TfProgress::colDifference)->data(Qt::UserRole).toLongLong(), row.DifferenceCents);
        }
        QCOMPARE(t->item(0, TfProgress::colMonth)->text(), QStringLiteral("September 2026"));
        QCOMPARE(t->item(0, TfProgress::colOwed)->text(), QStringLiteral("10,100.00"));
        QCOMPARE(t->item(2, TfProgress::colFirstDebt)->text(), QStringLiteral("0.00"));
        QCOMPARE(t->item(2, TfProgress::colFirstDebt + 1)->text(), QStringLiteral("3,500.00"));
        // Ahead, behind (owing more than planned), ahead again.
        QCOMPARE(t->item(0, TfProgress::colDifference)->text(), QStringLiteral("-505.68"));
        QCOMPARE(t->item(1, TfProgress::colDifference)->text(), QStringLiteral("+530.64"));
        QCOMPARE(t->item(2, TfProgress::colDifference)->text(), QStringLiteral("-1,333.04"));
    }

    void aPlanNotFollowedShowsNothing()
    {
        page->SetSummary(SampleProgress(), today);
        // An empty summary after a full one must clear every part, not just leave the earlier
        // figures in place.
        page->SetSummary(TProgressSummary{}, today);
        QCOMPARE(page->lblHeadline->text(), QString());
        QVERIFY(page->lblOwed->isHidden());
        QVERIFY(page->lblPaidOff->isHidden());
        QCOMPARE(page->sgCheckIns->rowCount(), 0);
        QVERIFY(page->chartProgress->Progress().plan.empty());
    }

    // A new headline is sent once as the label's name; the same again is not.
    void aChangedHeadlineIsSaidOnce()
    {
        QVERIFY(AccessibleEventRecorder::Available());
        page->show();
        // Recording starts before the first SetSummary, so the first headline's announcement is
        // captured too.
        auto recorder = std::make_unique<AccessibleEventRecorder>();
        TProgressSummary s = SampleProgress();
        page->SetSummary(s, today);
        // Setting an identical summary again must not produce a second NameChanged event.
        page->SetSummary(s, today);
        // Dropping a check-in, going one month behind, and moving the forecast a month past the
        // baseline all change the headline text, so it must be announced again.
        s.Rows.pop_back();
        s.MonthsAhead = -1;
        s.ForecastDebtFree = s.BaselineDebtFree.addMonths(1);
        page->SetSummary(s, today);
        // Only NameChanged events from the object named lblHeadline are collected, in the order
        // they arrived.
        const QStringList said = recorder->names(QAccessible::NameChanged, QStringLiteral("lblHeadline"));
        QCOMPARE(said, (QStringList{SampleProgress().Headline(), s.Headline()}));
    }

    void keyboardReachesEverything()
    {
        page->SetSummary(SampleProgress(), today);
        page->show();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->btnRecordBalances->setFocus();
        // Records the focus chain: the button, then two Tab presses.
        QList<QWidget *> order{QApplication::focusWidget()};
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        QCOMPARE(order, (QList<QWidget *>{page->btnRecordBalances, page->chartProgress, page->sgCheckIns}));
        QSignalSpy asked(page.get(), &TfProgress::recordBalancesClicked);
        page->btnRecordBalances->setFocus();
        // Space on the focused button must emit recordBalancesClicked exactly once.
        QTest::keyClick(page->btnRecordBalances, Qt::Key_Space);
        QCOMPARE(asked.count(), 1);
    }
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
