/*
 * Tests the Date Finder dialog, which lists the months in which a plan could be debt-free and
 * hands back the number of months the user picks. Before each test, saved plan 2 is loaded into a
 * fresh UiFixture and a TfPaymentRec is built over its session. Each TfDateFinder is built from
 * that engine's Engine() and fills its month list in its constructor, so any database change has
 * to come before the dialog is built. A chosen month count goes back through btnDateFinderClick.
 * The resulting schedule is then read from tblKXPaymentsFromArray, whose highest PaymentNumber is
 * the month the plan ends.
 */
#include "UiFixture.h"

#include "ui/widgets/TdmImages.h"
#include "ui/pages/TfDateFinder.h"
#include "ui/pages/TfPaymentRec.h"
#include "ui/widgets/UrlOpener.h"
#include "base/Links.h"
#include "settings/TAppinfo.h"
#include "store/DebtOrder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

// Each test gets its own fixture, engine and saved plan from init. Only the images object lives
// for the whole run.
class Test_datefinder : public QObject {
    Q_OBJECT
    std::unique_ptr<TdmImages> images;
    std::unique_ptr<UiFixture> fx;
    // Built over *fx->session, so it must not outlive fx; cleanup resets it first.
    std::unique_ptr<TfPaymentRec> engine;

    void openSavedPlan(int planId) { fx->openSavedPlan(planId); }

private slots:
    void initTestCase()
    {
        // Pins month names and number formatting so item texts such as "Jun 2026" and amounts such
        // as "10,151.00" compare as fixed strings. monthNamesIgnoreTheSystemLanguage restores this
        // same locale after changing it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        images = std::make_unique<TdmImages>();
    }
    void init()
    {
        fx = std::make_unique<UiFixture>();
        engine = std::make_unique<TfPaymentRec>(*fx->session);
        // The expected figures below depend on plan 2: it takes 43 months without pledge money,
        // and its list starts in June 2026.
        openSavedPlan(2);
    }
    void cleanup()
    {
        // The engine is reset before the fixture because it holds the fixture's session.
        engine.reset();
        fx.reset();
    }

    void offersTheMonthsBeforeTheNoPledgePayoff()
    {
        // With 43 months needed without pledge money, only months 1 to 42 are earlier, so the
        // dialog offers 42 entries. Entry i is the start month plus i months, labelled i+1 months.
        // For example, index 7 is Jun 2026 plus 7, which is Jan 2027 (8 months), and index 41 is
        // Nov 2029 (42 months).
        QCOMPARE(engine->Engine().KorvoMonthsNoPledgeMoney(), 43);
        TfDateFinder dlg(engine->Engine());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Date Finder™"));
        QCOMPARE(dlg.size(), QSize(584, 314));
        QCOMPARE(dlg.FDateFinderMaxMonths, 42);
        QCOMPARE(dlg.FDateFinderStartMonth, QDate(2026, 6, 5));
        QComboBox *cb = dlg.cbDebtFreeDate;
        QCOMPARE(cb->count(), 42);
        QCOMPARE(cb->currentIndex(), 0);
        QCOMPARE(cb->itemText(0), QStringLiteral("Jun 2026 (1 month)"));
        QCOMPARE(cb->itemText(1), QStringLiteral("Jul 2026 (2 months)"));
        QCOMPARE(cb->itemText(7), QStringLiteral("Jan 2027 (8 months)"));
        QCOMPARE(cb->itemText(41), QStringLiteral("Nov 2029 (42 months)"));
        QVERIFY(dlg.btnOk->isEnabled());
        QVERIFY(!dlg.lblNoDates->isVisibleTo(&dlg));
        // ChosenMonths only changes when OK accepts, so before that it reads 0.
        QCOMPARE(dlg.ChosenMonths(), 0); // nothing chosen yet
    }

    void chosenMonthGivesTheSmallestPledge_data()
    {
        // Each row holds a 1-based list entry and the pledge btnDateFinderClick must find for that
        // many months. The later the month, the smaller the pledge.
        QTest::addColumn<int>("entry");
        QTest::addColumn<double>("pledge");
        QTest::addRow("1 month") << 1 << 11563.0;
        QTest::addRow("2 months") << 2 << 5395.0;
        QTest::addRow("3 months") << 3 << 3505.0;
        QTest::addRow("4 months") << 4 << 2560.0;
        QTest::addRow("5 months") << 5 << 1993.0;
    }
    void chosenMonthGivesTheSmallestPledge()
    {
        QFETCH(int, entry);
        QFETCH(double, pledge);
        TfDateFinder dlg(engine->Engine());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // For a plan that is not Deferred the list starts at 1 month, so entry n sits at index
        // n-1.
        dlg.cbDebtFreeDate->setCurrentIndex(entry - 1);
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.ChosenMonths(), entry);

        // The pledge found for the chosen months, once its schedule is written, ends the schedule
        // in exactly that month.
        QCOMPARE(engine->btnDateFinderClick(dlg.ChosenMonths()).PledgeMoney, pledge);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT MAX(PaymentNumber) FROM tblKXPaymentsFromArray")).toInt(), entry);
    }

    void cancelChangesNothing()
    {
        TfDateFinder dlg(engine->Engine());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Index 4 would mean 5 months, but Cancel rejects the dialog, so nothing is chosen.
        dlg.cbDebtFreeDate->setCurrentIndex(4);
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.ChosenMonths(), 0);
    }

    void helpOpensTheDateFinderPage()
    {
        TfDateFinder dlg(engine->Engine());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QStringList opened;
        // Records each URL the dialog asks to open, so no browser is started.
        SetOpenUrlHook([&](const QString &url) {
            opened << url;
            return true;
        });
        dlg.btnHelp->setFocus();
        QTest::mouseClick(dlg.btnHelp, Qt::LeftButton);
        // The hook is cleared before the comparisons, because a failing QCOMPARE returns at once
        // and would otherwise leave the hook set for later tests.
        SetOpenUrlHook(nullptr);
        QCOMPARE(opened, QStringList{BuildTrackedUrl(QLatin1String(TAppinfo::HelpBaseUrl)
                                                         + QStringLiteral("quick-start-guide.php?goto=drt-debtfreedate"),
                                                     QStringLiteral("menu_date_finder_learn_about"))});
        QVERIFY(!dlg.btnHelp->hasFocus());
        QVERIFY(dlg.isVisible());
    }

    // A plan paid off at once without pledge money has no earlier month to offer.
    void shortPlans_data()
    {
        // Each row holds SQL that adds the only debts, the expected list texts, and a phrase the
        // no-dates label must contain when the list is empty.
        QTest::addColumn<QString>("debts");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("says"); // part of the sentence shown when nothing is offered
        // A balance of 50 with a payment of 60 is cleared by the first payment, so no month comes
        // before the payoff.
        QTest::addRow("paid off in the first month")
            << "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES (1, 'Loan', 'A', 0, 50, 60);"
            << QStringList{} << "paid off within its first month";
        QTest::addRow("no debts") << "" << QStringList{} << "Nothing is owed";
        // Every balance recorded as 0 at a check-in.
        QTest::addRow("owing nothing")
            << "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES (1, 'Loan', 'A', 9, 0, 60);"
            << QStringList{} << "Nothing is owed";
        // At 0 % a balance of 100 takes 60 and then 40, so it is paid off in month 2 and only
        // month 1 is offered.
        QTest::addRow("paid off in two months")
            << "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES (1, 'Loan', 'A', 0, 100, 60);"
            << QStringList{"Jun 2026 (1 month)"} << "";
    }
    void shortPlans()
    {
        QFETCH(QString, debts);
        QFETCH(QStringList, entries);
        QFETCH(QString, says);
        // Both tables are emptied first, so only the row's own debt, or none at all, shapes the
        // plan.
        fx->db().execBatch(QStringLiteral("DELETE FROM Debts; DELETE FROM OneOffPayments;") + debts);
        TfDateFinder dlg(engine->Engine());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.cbDebtFreeDate->count(), int(entries.size()));
        for (int i = 0; i < entries.size(); ++i)
            QCOMPARE(dlg.cbDebtFreeDate->itemText(i), entries[i]);
        const bool empty = entries.isEmpty();
        QCOMPARE(dlg.btnOk->isEnabled(), !empty);
        QCOMPARE(dlg.lblNoDates->isVisible(), empty);
        if (empty)
            QVERIFY2(dlg.lblNoDates->text().contains(says), qPrintable(dlg.lblNoDates->text()));
        // Button1Click acts as OK. With an empty list the dialog stays open and nothing is chosen;
        // otherwise it closes with the single month offered.
        dlg.Button1Click();
        QCOMPARE(dlg.isVisible(), empty);
        QCOMPARE(dlg.ChosenMonths(), empty ? 0 : 1);
    }

    // A Deferred plan's pledge starts in the second month, so its list does
    // too; the amount found, once stored, gives exactly the month chosen.
    void deferredPlanStartsAtTheSecondMonth()
    {
        // The plan type changes before the dialog is built, because the dialog reads the plan when
        // it is constructed.
        fx->db().execBatch(QStringLiteral("UPDATE Plan SET PlanType = 'Deferred';"));
        TfDateFinder dlg(engine->Engine());
        // Starting at month 2 leaves months 2 to 42, which is 41 entries. Index i means i+2
        // months, so index 3 gives 5.
        QCOMPARE(dlg.FDateFinderFirstMonth, 2);
        QComboBox *cb = dlg.cbDebtFreeDate;
        QCOMPARE(cb->count(), 41);
        QCOMPARE(cb->itemText(0), QStringLiteral("Jul 2026 (2 months)"));
        QCOMPARE(cb->itemText(40), QStringLiteral("Nov 2029 (42 months)"));
        cb->setCurrentIndex(3);
        dlg.Button1Click();
        QCOMPARE(dlg.ChosenMonths(), 5);

        const TDateFinderResult found = engine->btnDateFinderClick(dlg.ChosenMonths());
        QVERIFY(found.Reached);
        QCOMPARE(found.PledgeMoney, 2512.0);
        fx->db().execBatch(QStringLiteral("UPDATE Plan SET PledgeMoney = 2512;"));
        engine->btnKorvoPaymentsClick();
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT MAX(PaymentNumber) FROM tblKXPaymentsFromArray")).toInt(), 5);
        // One unit below the found amount ends a month later, which shows that 2512 is the
        // smallest whole pledge that reaches month 5.
        fx->db().execBatch(QStringLiteral("UPDATE Plan SET PledgeMoney = 2511;"));
        engine->btnKorvoPaymentsClick();
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT MAX(PaymentNumber) FROM tblKXPaymentsFromArray")).toInt(), 6);
    }

    void deferredPlanPaidOffInTwoMonthsOffersNothing()
    {
        // At 0 % the balance of 100 is paid off in month 2, the first month a Deferred pledge can
        // count, so no earlier month exists.
        fx->db().execBatch(QStringLiteral(
            "UPDATE Plan SET PlanType = 'Deferred'; DELETE FROM Debts; DELETE FROM OneOffPayments;"
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES (1, 'Loan', 'A', 0, 100, 60);"));
        TfDateFinder dlg(engine->Engine());
        QCOMPARE(dlg.cbDebtFreeDate->count(), 0);
        QVERIFY(!dlg.btnOk->isEnabled());
        QVERIFY(dlg.lblNoDates->text().contains(QStringLiteral("second month")));
    }

    // Payments below interest: not even the search's upper amount reaches the
    // month, so nothing is stored and the message says so.
    void unreachableMonthChangesNothing()
    {
        // At 24 % a year, 10,000 accrues 2 % a month, which is 200. That is four times the 50
        // payment.
        fx->db().execBatch(QStringLiteral(
            "UPDATE Plan SET PlanType = 'Deferred'; DELETE FROM Debts; DELETE FROM OneOffPayments;"
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES (1, 'Loan', 'A', 24, 10000, 50);"));
        // Computes a schedule first, so there is stored data to compare before and after the
        // search.
        engine->btnKorvoPaymentsClick();
        // Snapshots every stored payment amount as a single string, so any change to the schedule
        // shows up.
        const QVariant before = fx->db().scalar(QStringLiteral("SELECT group_concat(PaymentAmount) FROM tblKXPaymentsFromArray"));
        const TDateFinderResult r = engine->btnDateFinderClick(2);
        QVERIFY(!r.Reached);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT group_concat(PaymentAmount) FROM tblKXPaymentsFromArray")), before);
        TfDateFinder dlg(engine->Engine());
        // The message is built from the result's target months and the highest amount tried. Here
        // that amount is formatted with a thousands separator and two decimals, and the paragraphs
        // are split by \r\n\r\n.
        QCOMPARE(dlg.NotReachedMessage(r.TargetMonths, r.UpperAmount),
                 QStringLiteral("Date Finder cannot pay off this plan by Jul 2026 (2 months).\r\n\r\n"
                                "Even Pledge Money of 10,151.00 a month does not reach that month, because the payments "
                                "do not cover the interest first. The plan was not changed."));
    }

    // Tab goes through the window in reading order: the month, then the
    // bottom row from the left (Help, OK, Cancel), and back to the month.
    void tabFollowsTheLayout()
    {
        TfDateFinder dlg(engine->Engine());
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // The focus is set and then waited for, because focus changes arrive through the event
        // loop.
        dlg.cbDebtFreeDate->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(dlg.cbDebtFreeDate->hasFocus());
        QList<QWidget *> order{dlg.cbDebtFreeDate};
        // At most 10 Tab presses, so a cycle that never returns to the month list still ends. The
        // loop stops when the focus comes back to the list.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == dlg.cbDebtFreeDate)
                break;
            order << QApplication::focusWidget();
        }
        QCOMPARE(order, (QList<QWidget *>{dlg.cbDebtFreeDate, dlg.btnHelp, dlg.btnOk, dlg.btnCancel}));
        // Each next stop lies below the one before, or beside it to the right.
        const auto where = [&dlg](QWidget *w) { return QRect(w->mapTo(&dlg, QPoint(0, 0)), w->size()); };
        for (int i = 1; i < order.size(); ++i) {
            const QRect a = where(order[i - 1]), b = where(order[i]);
            // A stop counts as below when its top edge is at or under the previous stop's bottom
            // edge.
            const bool below = b.top() >= a.bottom();
            // A stop counts as to the right when it overlaps the previous stop vertically and its
            // left edge is further right, as OK is beside Help in the bottom row.
            const bool right = b.top() < a.bottom() && a.top() < b.bottom() && b.left() > a.left();
            QVERIFY2(below || right, qPrintable(order[i]->objectName()));
        }
    }

    // A wheel turn over the list only picks another month once the list has
    // the focus.
    void wheelNeedsTheFocus()
    {
        TfDateFinder dlg(engine->Engine());
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QComboBox *cb = dlg.cbDebtFreeDate;
        dlg.btnCancel->setFocus();
        // StrongFocus leaves out the wheel, so turning the wheel over the list does not give it
        // the focus.
        QCOMPARE(cb->focusPolicy(), Qt::StrongFocus);
        auto turn = [cb] {
            const QPointF pos = QRectF(cb->rect()).center();
            // A y angle delta of -120 is one wheel notch toward the user, which moves a combo box
            // to its next item: index 0 becomes 1.
            QWheelEvent e(pos, cb->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(cb, &e);
        };
        turn();
        QCOMPARE(cb->currentIndex(), 0);
        cb->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(cb->hasFocus());
        turn();
        QCOMPARE(cb->currentIndex(), 1);
    }

    // Month names are English whatever the system's language.
    void monthNamesIgnoreTheSystemLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addRow("German") << "de_DE";
        QTest::addRow("French") << "fr_FR";
    }
    void monthNamesIgnoreTheSystemLanguage()
    {
        QFETCH(QString, locale);
        // The foreign default is set only while the dialog is built, then restored at once, so
        // later tests, and a failing comparison here, run under English.
        QLocale::setDefault(QLocale(locale));
        TfDateFinder dlg(engine->Engine());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(dlg.cbDebtFreeDate->itemText(0), QStringLiteral("Jun 2026 (1 month)"));
        QCOMPARE(dlg.cbDebtFreeDate->itemText(6), QStringLiteral("Dec 2026 (7 months)"));
    }
};

QTEST_MAIN(Test_datefinder)
#include "tst_datefinder.moc"
