// What a screen reader hears after a change: the status line says the plan's
// new outcome, and its change is sent to assistive technology once.
#include "AccessibleEvents.h"
#include "GridCells.h"
#include "MainWindowFixture.h"

#include "ui/app/TfMain.h"
#include "ui/editing/TfDebts.h"
#include "ui/editing/TfPlan.h"
#include "ui/pages/TfDebtReduction.h"
#include "ui/widgets/TNumberBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

class TestAnnounce : public QObject, MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startRun();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(AccessibleEventRecorder::Available());
    }

    void init()
    {
        newWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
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
            QCOMPARE(grid::rowCount(d->sgDebts), 6);
        } else {
            w->fDebts->GridCellClick(TfDebts::colMoveUp, 2);
        }
        QCoreApplication::processEvents();
        const QStringList heard = recorder->names(QAccessible::NameChanged, QStringLiteral("lblPlanStatus"));
        recorder.reset();
        QCOMPARE(heard.size(), 1);

        // It says what the Debt Reduction page shows for the plan now.
        w->tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
        const TfDebtReduction *page = w->fDebtReduction;
        const QString expected = QStringLiteral("%1: debt-free %2, %3 months, interest %4")
                                     .arg(strategy, page->lblR3C6->text(), page->lblR3C5->text(), page->lblR3C4->text());
        QCOMPARE(heard.first(), expected);
        QCOMPARE(w->lblPlanStatus->accessibleName(), expected);
    }

    // A change that leaves the outcome as it was says nothing again.
    void anUnchangedOutcomeIsNotRepeated()
    {
        auto recorder = std::make_unique<AccessibleEventRecorder>();
        w->fDebtReduction->UpdateDataLabels();
        w->Session().Reloaded();
        QCoreApplication::processEvents();
        QVERIFY(recorder->names(QAccessible::NameChanged, QStringLiteral("lblPlanStatus")).isEmpty());
    }
};

QTEST_MAIN(TestAnnounce)
#include "tst_announce.moc"
