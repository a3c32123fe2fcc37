// The Record Balances dialog given the debts a plan expects: what it shows,
// what it accepts, and that nothing is recorded until every balance is.
#include "ui/plans/TfRecordBalances.h"
#include "ui/widgets/MsgDialogs.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

// Serves as the dialog's own TCheckIns: init passes *this to TfRecordBalances, so each month asked
// about, each Record call and each box sent through the message hook lands in the fields below for
// the tests to inspect.
class TestRecordBalances : public QObject, public TCheckIns {
    Q_OBJECT

    std::vector<TMsgRequest> boxes;
    // Months passed to ExpectedFor, logged only outside deferred mode; after init it holds just 1
    // September 2026.
    std::vector<QDate> asked;
    // One entry per Record call: the month and the first Balances argument, with the third
    // argument dropped.
    std::vector<std::pair<QDate, TfRecordBalances::Balances>> recorded;
    // What Record returns; init resets it to a default EditResult, and the refusal tests set
    // accepted and message before clicking OK.
    EditResult answer;
    // A plan with a deferred promotion instead of the three debts.
    bool deferred = false;
    // Rebuilt by init for each test and each data row, so every test starts on September 2026 with
    // nothing typed.
    std::unique_ptr<TfRecordBalances> dlg;

    // With deferred set, returns a fixed pair whatever the month and logs nothing in asked;
    // otherwise logs the month and returns the plan's schedule.
    std::vector<TExpectedDebt> ExpectedFor(const QDate &month) override
    {
        if (deferred) {
            // Creditor id 5 with 1500 in both amounts, marked deferred and holding 19.53, which
            // the dialog shows in the held-interest edit.
            TExpectedDebt store{5, QStringLiteral("Store Card"), 1500, 1500};
            store.Deferred = true;
            store.Held = 19.53;
            return {store, {6, QStringLiteral("Car"), 900, 900}};
        }
        asked.push_back(month);
        return expected(month);
    }
    QString MonthRefusal(const QDate &month) override
    {
        // Any month before 1 June 2026 gets the refusal text; later months get a null QString,
        // which the tests treat as no refusal.
        return month < QDate(2026, 6, 1) ? QStringLiteral("Sorry, the plan starts in June 2026.") : QString();
    }
    // Records the call whatever answer says, so a refused answer still leaves one entry in
    // recorded.
    EditResult Record(const QDate &month, const Balances &b, const Balances &) override
    {
        recorded.emplace_back(month, b);
        return answer;
    }

    // The plan starts in June 2026; each month after it expects 100.00 less
    // of each debt but the one paid off.
    static std::vector<TExpectedDebt> expected(const QDate &month)
    {
        // Months since June 2026: September 2026 gives (0 * 12) + 9 - 6 = 3, so Visa expects 3415
        // - 300 = 3115 and Kohl's 394.5; November gives 5, so 2915 and 194.5.
        const int after = (month.year() - 2026) * 12 + month.month() - 6;
        return {{7, QStringLiteral("Visa"), 3415 - 100.0 * after, 3415},
                {3, QStringLiteral("Kohl's"), 694.5 - 100.0 * after, 694.5},
                {9, QStringLiteral("AT&T"), 0, 0}};
    }

    // Row index is cast to size_t with no bounds check; callers pass only 0 to 2.
    QLineEdit *edit(int row) const { return dlg->Rows()[std::size_t(row)].edBalance; }

private slots:
    void init()
    {
        boxes.clear();
        asked.clear();
        recorded.clear();
        answer = EditResult{};
        deferred = false;
        // Each box is logged and answered at once with mrOk, so no modal box blocks a test.
        SetMsgDialogHook([this](const TMsgRequest &r) {
            boxes.push_back(r);
            return mrOk;
        });
        dlg = std::make_unique<TfRecordBalances>(*this);
        // A mid-month date, which prefilledWithWhatThePlanExpects checks is read as the first of
        // the month.
        dlg->SetMonth(QDate(2026, 9, 14));
    }

    void cleanup()
    {
        // The dialog is destroyed while the hook is still set, and the hook is cleared only
        // afterwards.
        dlg.reset();
        SetMsgDialogHook(nullptr);
    }

    // A deferred promotion's held interest, filled in with what the plan holds
    // back, is recorded as typed or refused with nothing recorded.
    void heldInterestOfADeferredPromotion_data()
    {
        QTest::addColumn<QString>("typed"); // empty: left as filled in
        QTest::addColumn<double>("held");   // < 0: refused
        QTest::addRow("as the plan holds") << QString() << 19.53;
        QTest::addRow("from the statement") << "25.10" << 25.10;
        QTest::addRow("nothing held") << "0" << 0.0;
        QTest::addRow("blank refused") << " " << -1.0;
        QTest::addRow("three decimals refused") << "1.234" << -1.0;
    }
    void heldInterestOfADeferredPromotion()
    {
        QFETCH(QString, typed);
        QFETCH(double, held);
        deferred = true;
        // Setting the month after deferred is set makes the dialog ask again and rebuild its rows
        // from the deferred pair.
        dlg->SetMonth(QDate(2026, 10, 1));
        // Only the deferred row has a held-interest edit; the Car row has none.
        QVERIFY(dlg->Rows()[0].edHeld);
        QVERIFY(!dlg->Rows()[1].edHeld);
        QCOMPARE(dlg->Rows()[0].edHeld->text(), QStringLiteral("19.53"));
        if (!typed.isNull())
            dlg->Rows()[0].edHeld->setText(typed);
        // Called directly, without showing the dialog, so no focus or window checks apply here.
        dlg->btnOkClick();
        if (held < 0) {
            QVERIFY(recorded.empty());
            QCOMPARE(boxes.size(), 1u);
            QVERIFY(boxes[0].text.startsWith(QStringLiteral("Nothing was recorded: the deferred interest so far of Store Card")));
            return;
        }
        QCOMPARE(recorded.size(), 1u);
        // Held returns the held interest keyed by creditor id, here 5.
        QCOMPARE(dlg->Held(), (TfRecordBalances::Balances{{5, held}}));
    }

    void prefilledWithWhatThePlanExpects()
    {
        QCOMPARE(dlg->Month(), QDate(2026, 9, 1));
        QCOMPARE(dlg->dtMonth->text(), QStringLiteral("September 2026"));
        QCOMPARE(asked, std::vector<QDate>{QDate(2026, 9, 1)});
        QCOMPARE(dlg->Rows().size(), 3u);
        const char *names[3] = {"Visa", "Kohl's", "AT&T"};
        // Amounts use grouping and two decimals: 3115 becomes "3,115.00" and 0 becomes "0.00".
        const char *amounts[3] = {"3,115.00", "394.50", "0.00"};
        for (int i = 0; i < 3; ++i) {
            const TfRecordBalances::Row &r = dlg->Rows()[std::size_t(i)];
            QCOMPARE(r.lblCreditor->text(), QString::fromLatin1(names[i]));
            QCOMPARE(r.lblExpected->text(), QString::fromLatin1(amounts[i]));
            QCOMPARE(r.edBalance->text(), QString::fromLatin1(amounts[i]));
            QCOMPARE(r.edBalance->accessibleName(), QStringLiteral("Balance now of ") + QString::fromLatin1(names[i]));
            QCOMPARE(r.lblExpected->accessibleName(),
                     QString::fromLatin1(names[i]) + QStringLiteral(": the plan expects ") + QString::fromLatin1(amounts[i]));
        }
    }

    // Another month asks the plan again: what it expects follows, what the
    // person typed stays.
    void anotherMonthFollowsThePlanAndKeepsWhatWasTyped()
    {
        // Select all and then type, so "250" replaces "394.50" instead of being added to it.
        edit(1)->setFocus();
        edit(1)->selectAll();
        QTest::keyClicks(edit(1), QStringLiteral("250"));
        // Moving to November asks the plan again, with 5 months since June.
        dlg->dtMonth->setDate(QDate(2026, 11, 1));
        QCOMPARE(asked.back(), QDate(2026, 11, 1));
        QCOMPARE(dlg->Rows()[0].lblExpected->text(), QStringLiteral("2,915.00"));
        QCOMPARE(edit(0)->text(), QStringLiteral("2,915.00"));
        QCOMPARE(dlg->Rows()[1].lblExpected->text(), QStringLiteral("194.50"));
        // The untouched Visa edit follows the new 2,915.00, while the typed Kohl's edit keeps
        // "250".
        QCOMPARE(edit(1)->text(), QStringLiteral("250"));
    }

    void okChecksEveryBalance_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        // -1 marks a refusal; why is a fragment the box text must contain.
        QTest::addColumn<double>("stored");  // -1: refused
        QTest::addColumn<QString>("why");
        QTest::addRow("0 is paid off") << 1 << "0" << 0.0 << "";
        QTest::addRow("grouped, with cents") << 0 << "3,415.25" << 3415.25 << "";
        QTest::addRow("blanks around") << 0 << " 12 " << 12.0 << "";
        // The upper bound is inclusive: 1,000,000,000 is accepted, while one cent more is refused.
        QTest::addRow("the largest balance") << 2 << "1,000,000,000" << 1e9 << "";
        QTest::addRow("three decimals") << 0 << "12.345" << -1.0 << "at most two decimals";
        QTest::addRow("letters") << 1 << "abc" << -1.0 << "from 0 to 1,000,000,000";
        QTest::addRow("negative") << 2 << "-5" << -1.0 << "from 0 to 1,000,000,000";
        QTest::addRow("a cent too much") << 0 << "1,000,000,000.01" << -1.0 << "from 0 to 1,000,000,000";
        // A blank balance is refused rather than read as 0.
        QTest::addRow("blank is not paid off") << 1 << "  " << -1.0 << "0 when it is paid off";
    }
    void okChecksEveryBalance()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, why);
        // Shown and active so that the mouse click and the focus checks act on a real window.
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        edit(row)->setText(typed);
        QTest::mouseClick(dlg->btnOk, Qt::LeftButton);
        if (stored >= 0) {
            QVERIFY(boxes.empty());
            QCOMPARE(recorded.size(), 1u);
            QCOMPARE(recorded[0].first, QDate(2026, 9, 1));
            const TfRecordBalances::Balances &b = recorded[0].second;
            QCOMPARE(b.size(), 3u);
            const int ids[3] = {7, 3, 9};
            const double values[3] = {3115, 394.5, 0};
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(b[std::size_t(i)].first, ids[i]);
                // Only the tested row takes the stored value; e.g. "0 is paid off" on row 1 gives
                // 3115, 0, 0.
                QCOMPARE(b[std::size_t(i)].second, i == row ? stored : values[i]);
            }
            QCOMPARE(dlg->result(), int(QDialog::Accepted));
        } else {
            // Nothing recorded, the dialog open, the row named and focused.
            QVERIFY(recorded.empty());
            QVERIFY(dlg->isVisible());
            QCOMPARE(boxes.size(), 1u);
            QVERIFY2(boxes[0].text.contains(why), qPrintable(boxes[0].text));
            QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Nothing was recorded: the balance of %1 is not accepted.")
                                                  .arg(dlg->Rows()[std::size_t(row)].debt.CreditorName)),
                     qPrintable(boxes[0].text));
            // After a refusal, focus goes to the refused edit, and its text is left exactly as
            // typed.
            QCOMPARE(QApplication::focusWidget(), edit(row));
            QCOMPARE(edit(row)->text(), typed);
        }
    }

    void theFirstRefusedRowIsNamed()
    {
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        // Row 2 is edited before row 1, so the named row shows that order follows the rows, not
        // the edits.
        edit(2)->setText(QStringLiteral("x"));
        edit(1)->setText(QStringLiteral("y"));
        QTest::mouseClick(dlg->btnOk, Qt::LeftButton);
        QCOMPARE(boxes.size(), 1u);
        QVERIFY(boxes[0].text.contains(QStringLiteral("Kohl's")));
        QCOMPARE(QApplication::focusWidget(), edit(1));
    }

    void refusalsKeepTheDialogOpen_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("records");
        // A refused month stops OK before Record is called, so accepted is never reached and no
        // records are kept; in the other rows Record runs once and returns a refusal.
        QTest::addRow("month before the plan") << QDate(2026, 3, 1) << true << "Sorry, the plan starts in June 2026." << 0;
        QTest::addRow("refused when stored") << QDate(2026, 9, 1) << false << "Sorry, that month is recorded." << 1;
        // A database failure has shown its own box already.
        QTest::addRow("database failure") << QDate(2026, 9, 1) << false << "" << 1;
    }
    void refusalsKeepTheDialogOpen()
    {
        QFETCH(QDate, month);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        QFETCH(int, records);
        answer.accepted = accepted;
        // A message is set only when Record refuses.
        answer.message = accepted ? QString() : message;
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        dlg->dtMonth->setDate(month);
        QTest::mouseClick(dlg->btnOk, Qt::LeftButton);
        QVERIFY(dlg->isVisible());
        QCOMPARE(int(recorded.size()), records);
        QCOMPARE(boxes.size(), message.isEmpty() ? 0u : 1u);
        if (!message.isEmpty())
            QCOMPARE(boxes[0].text, message);
        // Only a refusal by month moves the focus back to the month box.
        if (records == 0)
            QCOMPARE(QApplication::focusWidget(), dlg->dtMonth);
    }

    // A month typed into the box is recorded when the box reads it; text it
    // cannot read stops OK, by Enter or by a click, with a message that
    // quotes it, and nothing is recorded.
    void aTypedMonthIsReadOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter"); // else a click on OK
        QTest::addColumn<QDate>("month"); // invalid: refused
        QTest::addRow("month/year, Enter") << "11/2026" << true << QDate(2026, 11, 1);
        QTest::addRow("name and year, OK") << "november 2026" << false << QDate(2026, 11, 1);
        QTest::addRow("short name, Enter") << "Nov 2026" << true << QDate(2026, 11, 1);
        // A two-digit year is not read as a year, whether by Enter or by OK.
        QTest::addRow("year cut short, Enter") << "06/20" << true << QDate();
        QTest::addRow("year cut short, OK") << "06/20" << false << QDate();
        QTest::addRow("name only, OK") << "June" << false << QDate();
        // A balance typed into the month box: only what can start a month is taken.
        QTest::addRow("a balance, Enter") << "250" << true << QDate();
    }
    void aTypedMonthIsReadOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QDate, month);
        answer.accepted = true;
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        // Focused as by Tab, so the keys typed replace the month the box shows.
        dlg->dtMonth->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(dlg->dtMonth, typed);
        if (enter)
            QTest::keyClick(dlg->dtMonth, Qt::Key_Return);
        else
            QTest::mouseClick(dlg->btnOk, Qt::LeftButton);
        if (month.isValid()) {
            QVERIFY2(boxes.empty(), boxes.empty() ? "" : qPrintable(boxes[0].text));
            QCOMPARE(recorded.size(), 1u);
            QCOMPARE(recorded[0].first, month);
            return;
        }
        QVERIFY(recorded.empty());
        QCOMPARE(boxes.size(), 1u);
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Nothing was recorded: the month typed, \"")), qPrintable(boxes[0].text));
        // The month box still shows the month set in init, since the text could not be read.
        QVERIFY(boxes[0].text.contains(QStringLiteral("still shows September 2026")));
        QCOMPARE(QApplication::focusWidget(), dlg->dtMonth);
        QVERIFY(dlg->isVisible());
    }

    // Tab runs from the month through every balance to the buttons; Enter
    // in a balance is OK; Alt+M goes back to the month.
    void keyboardReachesEverything()
    {
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        dlg->dtMonth->setFocus();
        // One Tab per control: the month box is a single stop.
        QList<QWidget *> order{QApplication::focusWidget()};
        // Five Tabs from the month give six focus stops, which want lists in order.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        const QList<QWidget *> want{dlg->dtMonth, edit(0), edit(1), edit(2), dlg->btnOk, dlg->btnCancel};
        QCOMPARE(order, want);
        // Alt+M is sent to the dialog, not to a control, so it must bring the focus back to the
        // month box from the Cancel button.
        QTest::keyClick(dlg.get(), Qt::Key_M, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), dlg->dtMonth);
        // Up steps the month by one: September 2026 becomes 1 October 2026.
        QTest::keyClick(dlg->dtMonth, Qt::Key_Up);
        QCOMPARE(dlg->Month(), QDate(2026, 10, 1));
        edit(2)->setFocus();
        // Enter in a balance acts as OK, and the default answer still leaves one record, for
        // October.
        QTest::keyClick(edit(2), Qt::Key_Return);
        QCOMPARE(recorded.size(), 1u);
        QCOMPARE(recorded[0].first, QDate(2026, 10, 1));
    }
};

// Builds the application and runs each private slot, with init and cleanup around every test and
// data row.
QTEST_MAIN(TestRecordBalances)
#include "tst_recordbalances.moc"
