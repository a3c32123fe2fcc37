/*
 * Qt Test suite that drives the plan panel (TfPlan) through its real widgets and checks four
 * places it writes to: the Plan table row, the session's modified flag and sort clause, the
 * recording host's log lines and call counters, and the message boxes the fixture records. Every
 * test gets a fresh fixture, host and panel from init(), built over a Plan row reset to known
 * values. Helpers read that row back, replay the main window's load sequence, and show and
 * activate the panel so focus and key events reach it. Data-driven tests pair a *_data table with
 * a body that fetches its columns.
 */
#include "UiFixture.h"

#include "ui/widgets/TdmImages.h"
#include "ui/editing/TfPlan.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <memory>

namespace {

// One read of the Plan row. Pledge stays a QVariant so tests can check the stored type as well as
// the amount.
struct PlanRow {
    QString name, start, strategy, planType;
    QVariant pledge;
};

} // namespace

// Qt runs each private slot as a test, calling init() before it and cleanup() after it. Each
// *_data slot feeds the rows of the test slot with the same name.
class Test_plan : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadingRunsNoHandlerAndTabbingChangesNothing();
    void planName_data();
    void planName();
    void planNameIsOneLineOfAtMostFiftyCharacters();
    void controlsToDatabaseWritesEveryValueUntrimmed();
    void strategy_data();
    void strategy();
    void strategyLogLines();
    void pledgeMoney_data();
    void pledgeMoney();
    void planTypeWritesOnce();
    void arrowsMoveWithinThePlanType_data();
    void arrowsMoveWithinThePlanType();
    void refusedThenOriginalIsNoChange_data();
    void refusedThenOriginalIsNoChange();
    void startMonth_data();
    void startMonth();
    void startMonthPopupDismissedWritesNothing();
    void anUnreadStartMonthIsSaidNotDropped();

private:
    PlanRow row();
    void setRow(const QString &name, const QString &start, const QString &strategy, double pledge,
                const QString &planType);
    void reload();
    void showPanel();
    int modifiedLines(const QString &sender) const;
    void openCalendar();
    QWidget *calendarView();

    // Built in init() in declaration order. The panel holds the session and the host; the host
    // holds the fixture's session.
    std::unique_ptr<UiFixture> fx;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<TdmImages> images;
    std::unique_ptr<TfPlan> plan;
};

void Test_plan::init()
{
    // A new fixture per test, so no test sees another's database rows, boxes or session state.
    fx = std::make_unique<UiFixture>();
    host = std::make_unique<RecordingHost>(*fx->session);
    // Made only on the first init(). cleanup() never resets it, so it lasts for the whole run.
    if (!images)
        images = std::make_unique<TdmImages>();
    // Baseline every test starts from: name "Start", start 2026-06-05, Avalanche, pledge 100,
    // Immediate. Later tests compare against these values, for example the dismissed calendar
    // keeping 2026-06-05.
    setRow(QStringLiteral("Start"), QStringLiteral("2026-06-05"), QStringLiteral("Avalanche"), 100,
           QStringLiteral("Immediate"));
    // Built after the row is set. A handler that fires during a test then compares against this
    // baseline.
    plan = std::make_unique<TfPlan>(*fx->session, host.get());
}

void Test_plan::cleanup()
{
    // Torn down in reverse order of construction, so nothing outlives the session or host it was
    // given.
    plan.reset();
    host.reset();
    fx.reset();
}

PlanRow Test_plan::row()
{
    // Only the first row is read. If the table is empty, the result keeps its default empty
    // strings and an invalid pledge.
    Statement q(fx->db(), QStringLiteral("SELECT PlanName, StartDate, Strategy, PledgeMoney, PlanType FROM Plan;"));
    PlanRow r;
    if (q.step())
        r = {q.getText(0), q.getText(1), q.getText(2), q.getText(4), q.getValue(3)};
    return r;
}

void Test_plan::setRow(const QString &name, const QString &start, const QString &strategy, double pledge,
                       const QString &planType)
{
    // The UPDATE has no WHERE, so every Plan row, PlanID included, gets these values.
    fx->db().execBatch(QStringLiteral("UPDATE Plan SET PlanID = 36, PlanName = :pn, StartDate = :sd, "
                                      "Strategy = :st, PledgeMoney = :pm, PlanType = :pt;"),
                       {{QStringLiteral(":pn"), name}, {QStringLiteral(":sd"), start},
                        {QStringLiteral(":st"), strategy}, {QStringLiteral(":pm"), pledge},
                        {QStringLiteral(":pt"), planType}});
}

// What the main window does when it loads a plan.
void Test_plan::reload()
{
    // Handlers are off while the controls are filled. Loading therefore logs nothing, calls no
    // host method and marks nothing modified, which loadingRunsNoHandlerAndTabbingChangesNothing
    // checks.
    plan->DisableOnChangeEvents();
    plan->SQLDataToControls();
    plan->EnableOnChangeEvents();
}

void Test_plan::showPanel()
{
    // Key clicks and focus changes only act on an active window. QVERIFY fails the test if
    // activation never comes.
    plan->lytPlan->resize(230, 236);
    plan->lytPlan->show();
    QApplication::setActiveWindow(plan->lytPlan);
    QVERIFY(QTest::qWaitForWindowActive(plan->lytPlan));
}

// A click on the drop-down arrow at the right end of the box.
void Test_plan::openCalendar()
{
    QDateEdit *d = plan->dtStartMonth;
    // The x position is taken from the box's current width, so the click lands at its right end at
    // any size.
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() - 6, d->height() / 2));
}

// The calendar's day table, which has the keyboard while the popup is open.
QWidget *Test_plan::calendarView()
{
    QCalendarWidget *cal = plan->dtStartMonth->calendarWidget();
    // Key events go to the focus proxy when the calendar has one. Otherwise they go to the
    // calendar itself.
    return cal->focusProxy() ? cal->focusProxy() : cal;
}

int Test_plan::modifiedLines(const QString &sender) const
{
    // Counts exact matches only. With sender "edPlanName" it counts lines equal to "fPlan -->
    // Inside SetModifiedToTrue --> edPlanName updated the database".
    return int(host->log.count(QStringLiteral("fPlan --> Inside SetModifiedToTrue --> %1 updated the database").arg(sender)));
}

void Test_plan::loadingRunsNoHandlerAndTabbingChangesNothing()
{
    // Spaces around the name check that loading shows the stored text untrimmed.
    setRow(QStringLiteral("  Trip  "), QStringLiteral("2027-03-05"), QStringLiteral("Snowball"), 250,
           QStringLiteral("Deferred"));
    host->debtReductionEnabled = true;
    reload();

    QCOMPARE(plan->edPlanName->text(), QStringLiteral("  Trip  "));
    QCOMPARE(plan->dtStartMonth->date(), QDate(2027, 3, 5));
    QCOMPARE(plan->cbPayoffStrategy->currentText(), QStringLiteral("Snowball"));
    QCOMPARE(plan->edPledgeMoney->text(), QStringLiteral("250"));
    QVERIFY(plan->rbDeferred->isChecked());
    // The sort clause is derived during loading even with handlers off: strategy "Snowball" gives
    // "Snowball DESC".
    QCOMPARE(fx->session->SortClause(), QStringLiteral("Snowball DESC"));
    QVERIFY(host->log.isEmpty());
    // A sum of zero means none of the three host callbacks ran.
    QCOMPARE(host->refreshDebtGridCalls + host->updateDataLabelsCalls + host->debtsTabActiveCalls, 0);
    QVERIFY(!fx->session->IsModified());
    QCOMPARE(row().name, QStringLiteral("  Trip  "));

    // Leaving every control without changing it writes nothing either.
    showPanel();
    plan->edPlanName->setFocus();
    // Eight Tab presses move focus on from the name box across the panel. Each focus-out happens
    // with nothing changed.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(host->log.isEmpty());
    QVERIFY(!fx->session->IsModified());
}

void Test_plan::planName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");

    // A blank or all-space name is refused, and the placeholder "Plan Name goes here" is stored
    // and shown instead.
    QTest::addRow("blank") << QString() << "Plan Name goes here" << "Plan Name goes here" << true;
    QTest::addRow("blanks only") << "   " << "Plan Name goes here" << "Plan Name goes here" << true;
    // Spaces are trimmed only in the stored copy. The box keeps exactly what was typed.
    QTest::addRow("trimmed when stored") << "  Car loan  " << "Car loan" << "  Car loan  " << false;
}

// A pasted line break becomes a space; a name too long is refused whole
// and left in the box to be shortened.
void Test_plan::planNameIsOneLineOfAtMostFiftyCharacters()
{
    showPanel();
    const QString before = row().name;
    plan->edPlanName->setFocus();
    plan->edPlanName->selectAll();
    // Fifty-one characters, one over the limit.
    QTest::keyClicks(plan->edPlanName, QString(51, u'x'));
    QTest::keyClick(plan->edPlanName, Qt::Key_Tab);
    QCOMPARE(row().name, before);
    QCOMPARE(plan->GetPlanName(), QString(51, u'x'));
    // Exactly one box, for the length refusal. The row keeps its old name.
    QCOMPARE(fx->boxes.size(), std::size_t(1));
    QVERIFY2(fx->boxes[0].text.contains(QStringLiteral("at most 50 characters; this one has 51")), qPrintable(fx->boxes[0].text));

    plan->edPlanName->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("Trip\nto Rome"));
    // Ctrl+V pastes the clipboard text, which holds a line break.
    QTest::keyClick(plan->edPlanName, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(plan->edPlanName, Qt::Key_Tab);
    QCOMPARE(row().name, QStringLiteral("Trip to Rome"));
    QCOMPARE(plan->GetPlanName(), QStringLiteral("Trip to Rome"));
}

void Test_plan::planName()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, refused);

    host->debtReductionEnabled = true;
    showPanel();
    plan->edPlanName->setFocus();
    plan->edPlanName->selectAll();
    // Backspace clears the selection first, so the blank case really leaves an empty box before
    // Tab.
    QTest::keyClick(plan->edPlanName, Qt::Key_Backspace);
    QTest::keyClicks(plan->edPlanName, typed);
    QTest::keyClick(plan->edPlanName, Qt::Key_Tab);

    QCOMPARE(row().name, stored);
    QCOMPARE(plan->GetPlanName(), shown);
    // A refused blank still counts as one write and marks the session modified, because the
    // placeholder name is stored.
    QVERIFY(fx->session->IsModified());
    QCOMPARE(modifiedLines(QStringLiteral("edPlanName")), 1);
    QCOMPARE(host->updateDataLabelsCalls, 0); // a name changes no figure
    QCOMPARE(fx->boxes.size(), std::size_t(refused ? 1 : 0));
    if (refused) {
        QCOMPARE(fx->boxes[0].text, QStringLiteral("Sorry, we can't accept a blank value.\nPlease enter a value and try again."));
        QCOMPARE(fx->boxes[0].kind, 1);
        // After a refusal, focus returns to the name box with its whole text selected, ready to be
        // typed over.
        QCOMPARE(QApplication::focusWidget(), plan->edPlanName);
        QCOMPARE(plan->edPlanName->selectedText(), shown);
    }
}

void Test_plan::controlsToDatabaseWritesEveryValueUntrimmed()
{
    // With handlers off while the controls are set, only SQLControlsToDatabase writes to the row.
    plan->DisableOnChangeEvents();
    plan->edPlanName->setText(QStringLiteral("  Holiday  "));
    plan->dtStartMonth->setDate(QDate(2028, 1, 20));
    plan->cbPayoffStrategy->setCurrentText(QStringLiteral("Custom"));
    plan->edPledgeMoney->setText(QStringLiteral("75"));
    plan->rbDeferred->setChecked(true);
    plan->EnableOnChangeEvents();

    plan->SQLControlsToDatabase();
    const PlanRow r = row();
    QCOMPARE(r.name, QStringLiteral("  Holiday  "));
    QCOMPARE(r.start, QStringLiteral("2028-01-20"));
    QCOMPARE(r.strategy, QStringLiteral("Custom"));
    QCOMPARE(r.pledge.toDouble(), 75.0);
    QCOMPARE(r.planType, QStringLiteral("Deferred"));
    // Writing every control this way does not mark the session modified.
    QVERIFY(!fx->session->IsModified());

    // An amount typed but never confirmed that cannot be stored leaves the
    // stored one in place instead of writing infinity.
    plan->DisableOnChangeEvents();
    // Four hundred nines, far past the largest accepted amount.
    plan->edPledgeMoney->setText(QString(400, QLatin1Char('9')));
    plan->EnableOnChangeEvents();
    plan->SQLControlsToDatabase();
    QCOMPARE(row().pledge.toDouble(), 75.0);
    QCOMPARE(plan->edPledgeMoney->text(), QStringLiteral("75"));

    // A grouped amount stored this way, then a blank box: the stored amount
    // stays a number, never the text the box showed.
    for (const char *typed : {"1,500", ""}) {
        plan->DisableOnChangeEvents();
        plan->edPledgeMoney->setText(QString::fromLatin1(typed));
        plan->EnableOnChangeEvents();
        plan->SQLControlsToDatabase();
        // The amount must stay an integer (LongLong), never the box's text or a real number.
        QCOMPARE(row().pledge.typeId(), int(QMetaType::LongLong));
        QCOMPARE(row().pledge.toDouble(), 1500.0);
    }
    // The session's in-memory plan agrees with the row.
    QCOMPARE(fx->session->Plan().Plan()->pledgeMoney.toDouble(), 1500.0);
}

void Test_plan::strategy_data()
{
    QTest::addColumn<QString>("from");
    // "SetStrategyToCustom" calls the panel method instead of picking an item from the combo box.
    QTest::addColumn<QString>("choose"); // an item text, or "SetStrategyToCustom"
    QTest::addColumn<bool>("tabEnabled");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<int>("recomputes");
    QTest::addColumn<int>("debtsTab");

    // Column order: from, choose, tabEnabled, stored, sort, refreshes, recomputes, debtsTab.
    // Recomputes are 1 only where debt reduction is enabled and the strategy changes.
    QTest::addRow("snowball with debts") << "Avalanche" << "Snowball" << true << "Snowball" << "Snowball DESC" << 1 << 1 << 0;
    QTest::addRow("snowball without debts") << "Avalanche" << "Snowball" << false << "Snowball" << "Snowball DESC" << 1 << 0 << 0;
    // Choosing Custom sorts by "Priority" and also activates the debts tab once.
    QTest::addRow("custom brings debts tab") << "Snowball" << "Custom" << true << "Custom" << "Priority" << 1 << 1 << 1;
    QTest::addRow("avalanche from custom") << "Custom" << "Avalanche" << false << "Avalanche" << "Avalanche DESC" << 1 << 0 << 0;
    // Re-choosing the current strategy calls nothing and leaves the session unmodified.
    QTest::addRow("same strategy again") << "Snowball" << "Snowball" << true << "Snowball" << "Snowball DESC" << 0 << 0 << 0;
    QTest::addRow("debt move selects custom") << "Avalanche" << "SetStrategyToCustom" << true << "Custom" << "Priority" << 1 << 1 << 1;
    // SetStrategyToCustom when Custom is already set does nothing.
    QTest::addRow("debt move under custom") << "Custom" << "SetStrategyToCustom" << true << "Custom" << "Priority" << 0 << 0 << 0;
}

void Test_plan::strategy()
{
    QFETCH(QString, from);
    QFETCH(QString, choose);
    QFETCH(bool, tabEnabled);
    QFETCH(QString, stored);
    QFETCH(QString, sort);
    QFETCH(int, refreshes);
    QFETCH(int, recomputes);
    QFETCH(int, debtsTab);

    // The starting strategy is set and loaded with handlers off, so only the choice below is
    // counted.
    setRow(QStringLiteral("P"), QStringLiteral("2026-06-05"), from, 100, QStringLiteral("Immediate"));
    reload();
    // Set after reload() so the flag applies only to the change under test.
    host->debtReductionEnabled = tabEnabled;
    // The debts list reads the sort clause when it refreshes.
    QString sortSeenByDebts;
    // Captures the sort clause when the grid refreshes, to show the clause is set before the
    // refresh.
    host->onRefreshDebtGrid = [&] { sortSeenByDebts = fx->session->SortClause(); };

    if (choose == QLatin1String("SetStrategyToCustom"))
        plan->SetStrategyToCustom();
    else
        plan->cbPayoffStrategy->setCurrentIndex(plan->cbPayoffStrategy->findText(choose));

    QCOMPARE(row().strategy, stored);
    QCOMPARE(fx->session->SortClause(), sort);
    QCOMPARE(host->refreshDebtGridCalls, refreshes);
    if (refreshes)
        QCOMPARE(sortSeenByDebts, sort);
    QCOMPARE(host->updateDataLabelsCalls, recomputes);
    QCOMPARE(host->debtsTabActiveCalls, debtsTab);
    // The session is modified exactly when a refresh happened, which is exactly when the strategy
    // changed.
    QCOMPARE(fx->session->IsModified(), refreshes > 0);
}

void Test_plan::strategyLogLines()
{
    // Changes Avalanche, from init(), to Snowball with no reload(). The handler already runs on a
    // freshly built panel.
    plan->cbPayoffStrategy->setCurrentText(QStringLiteral("Snowball"));
    const QStringList expected{
        QStringLiteral("fPlan --> "),
        QStringLiteral("fPlan --> Begin PayoffStrategyChange( Sender: TObject )"),
        QStringLiteral("fPlan --> Inside SetModifiedToTrue --> cbPayoffStrategy updated the database"),
        QStringLiteral("fPlan --> SQL ORDER BY = Snowball DESC"),
        QStringLiteral("fPlan --> End PayoffStrategyChange( Sender: TObject )"),
        QStringLiteral("fPlan --> "),
    };
    // An exact compare, so order counts: the blank framing lines, begin, the write, the ORDER BY,
    // end.
    QCOMPARE(host->log, expected);
}

void Test_plan::pledgeMoney_data()
{
    // True types the value and presses Return; false passes it to SetPledgeMoney.
    QTest::addColumn<bool>("typed");     // typed and left, or written by the Date Finder
    QTest::addColumn<QString>("value");
    // For example, "leading zeros" types 00042, stores 42 and shows "42".
    QTest::addColumn<double>("stored");  // the row's amount afterwards (100 before)
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("box");    // start of the message, empty for none
    QTest::addColumn<int>("writes");

    // Boxes are matched by how their text starts, so these are prefixes of the full messages.
    const QString blank = QStringLiteral("Sorry, we can't accept a blank value.");
    const QString tooBig = QStringLiteral("Sorry, the Pledge Money must be from 0 to 999,999,999,999.");
    const QString notDigits = QStringLiteral("Sorry, the Pledge Money must be a number from 0 to 999,999,999,999, typed in digits");
    const QString whole = QStringLiteral("Sorry, the Pledge Money takes whole amounts only");
    // What is typed is stored and shown as stored, or refused and left as
    // typed to be corrected: never scaled or cut.
    QTest::addRow("typed amount") << true << "250" << 250.0 << "250" << QString() << 1;
    QTest::addRow("leading zeros") << true << "00042" << 42.0 << "42" << QString() << 1;
    QTest::addRow("grouped") << true << "1,500" << 1500.0 << "1500" << QString() << 1;
    QTest::addRow("zero cents") << true << "1500.00" << 1500.0 << "1500" << QString() << 1;
    // A refused amount leaves the row at 100 and the typed text in the box, with no write logged.
    QTest::addRow("cents") << true << "250.5" << 100.0 << "250.5" << whole << 0;
    QTest::addRow("negative") << true << "-100" << 100.0 << "-100" << notDigits << 0;
    QTest::addRow("exponent") << true << "1e9" << 100.0 << "1e9" << notDigits << 0;
    QTest::addRow("letters") << true << "12a" << 100.0 << "12a" << notDigits << 0;
    QTest::addRow("other digits") << false << QStringLiteral("\u0665") << 100.0 << QStringLiteral("\u0665") << notDigits << 0;
    QTest::addRow("leading blank") << true << " 5" << 5.0 << "5" << QString() << 1;
    // A blank is stored as 0 and shown as "0", yet still raises the blank-value box. That counts
    // as one write.
    QTest::addRow("blank becomes 0") << true << QString() << 0.0 << "0" << blank << 1;
    // 999999999999 is the largest amount stored; one more, in the next row, is refused as too big.
    QTest::addRow("largest accepted") << true << "999999999999" << 999999999999.0 << "999999999999" << QString() << 1;
    QTest::addRow("one above largest") << true << "1000000000000" << 100.0 << "1000000000000" << tooBig << 0;
    QTest::addRow("date finder amount") << false << "300" << 300.0 << "300" << QString() << 1;
    // 100 equals the stored amount, so nothing is written and the session stays unmodified.
    QTest::addRow("date finder same amount") << false << "100" << 100.0 << "100" << QString() << 0;
    QTest::addRow("400 digits") << false << QString(400, QLatin1Char('9')) << 100.0 << QString(400, QLatin1Char('9')) << tooBig << 0;
    QTest::addRow("not digits") << false << "12.5" << 100.0 << "12.5" << whole << 0;
}

void Test_plan::pledgeMoney()
{
    QFETCH(bool, typed);
    QFETCH(QString, value);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(QString, box);
    QFETCH(int, writes);

    host->debtReductionEnabled = true;
    // Return, not Tab, confirms the typed amount here.
    if (typed) {
        showPanel();
        plan->edPledgeMoney->setFocus();
        plan->edPledgeMoney->selectAll();
        QTest::keyClick(plan->edPledgeMoney, Qt::Key_Backspace);
        QTest::keyClicks(plan->edPledgeMoney, value);
        QTest::keyClick(plan->edPledgeMoney, Qt::Key_Return);
    } else {
        plan->SetPledgeMoney(value);
    }

    const QVariant v = row().pledge;
    QCOMPARE(v.typeId(), int(QMetaType::LongLong)); // a number, never text or a real
    QCOMPARE(v.toDouble(), stored);
    QCOMPARE(plan->edPledgeMoney->text(), shown);
    QCOMPARE(fx->boxes.size(), std::size_t(box.isEmpty() ? 0 : 1));
    if (!box.isEmpty()) {
        QVERIFY2(fx->boxes[0].text.startsWith(box), qPrintable(fx->boxes[0].text));
        QCOMPARE(fx->boxes[0].kind, 1);
    }
    QCOMPARE(modifiedLines(QStringLiteral("edPledgeMoney")), writes);
    // With debt reduction enabled, every stored amount recomputes the figures exactly once.
    QCOMPARE(host->updateDataLabelsCalls, writes);
    if (!typed)
        QCOMPARE(fx->session->IsModified(), writes > 0);
}

void Test_plan::planTypeWritesOnce()
{
    host->debtReductionEnabled = true;
    showPanel();
    // A click on Deferred writes once, under the sender name "rbImmediate".
    plan->rbDeferred->click();
    QCOMPARE(row().planType, QStringLiteral("Deferred"));
    QCOMPARE(modifiedLines(QStringLiteral("rbImmediate")), 1);
    QCOMPARE(host->updateDataLabelsCalls, 1);
    QVERIFY(fx->session->IsModified());

    // With debt reduction off, the next click still writes and logs, but nothing is recomputed, so
    // the count stays 1.
    host->debtReductionEnabled = false;
    plan->rbImmediate->click();
    QCOMPARE(row().planType, QStringLiteral("Immediate"));
    QCOMPARE(modifiedLines(QStringLiteral("rbImmediate")), 2);
    QCOMPARE(host->updateDataLabelsCalls, 1);
}

// Every arrow key moves to the other plan type and chooses it, as in any
// radio group; the choice is stored as a click's would be.
void Test_plan::arrowsMoveWithinThePlanType_data()
{
    QTest::addColumn<bool>("fromDeferred");
    QTest::addColumn<int>("key");
    QTest::addRow("Immediate, Down") << false << int(Qt::Key_Down);
    QTest::addRow("Immediate, Right") << false << int(Qt::Key_Right);
    QTest::addRow("Immediate, Up") << false << int(Qt::Key_Up);
    QTest::addRow("Deferred, Up") << true << int(Qt::Key_Up);
    QTest::addRow("Deferred, Left") << true << int(Qt::Key_Left);
    QTest::addRow("Deferred, Down") << true << int(Qt::Key_Down);
}

void Test_plan::arrowsMoveWithinThePlanType()
{
    QFETCH(bool, fromDeferred);
    QFETCH(int, key);
    showPanel();
    // The test starts from one type and expects the arrow key to choose the other.
    QRadioButton *from = fromDeferred ? plan->rbDeferred : plan->rbImmediate;
    QRadioButton *to = fromDeferred ? plan->rbImmediate : plan->rbDeferred;
    from->click();
    from->setFocus(Qt::TabFocusReason);
    // Focus may arrive through the event loop, so the check waits for it.
    QTRY_VERIFY(from->hasFocus());
    QTest::keyClick(from, Qt::Key(key));
    QVERIFY(to->hasFocus());
    QVERIFY(to->isChecked());
    QVERIFY(!from->isChecked());
    // The stored plan type is the chosen button's text, for example "Deferred".
    QCOMPARE(row().planType, to->text());
}

// A refused text stores nothing; the stored value typed back (in any form
// the box shows as that value) changes nothing either, so nothing is marked.
void Test_plan::refusedThenOriginalIsNoChange_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("back");
    // 1e3 is refused, then 100 is typed back; 100 already is the stored amount.
    QTest::addRow("pledge exponent, then 100") << "edPledgeMoney" << "1e3" << "100";
    QTest::addRow("pledge cents, then 0100") << "edPledgeMoney" << "99.5" << "0100";
    QTest::addRow("name too long, then the name") << "edPlanName" << QString(51, u'x') << "Start";
    // " Start  " trims to the stored "Start", so it counts as no change.
    QTest::addRow("name too long, then blanks around it") << "edPlanName" << QString(60, u'y') << " Start  ";
}

void Test_plan::refusedThenOriginalIsNoChange()
{
    QFETCH(QString, field);
    QFETCH(QString, refused);
    QFETCH(QString, back);
    host->debtReductionEnabled = true;
    showPanel();
    // Found by object name, so each "field" value must match a line edit's objectName.
    auto *box = plan->lytPlan->findChild<QLineEdit *>(field);
    const PlanRow before = row();
    // The refused text first, then the value typed back. selectAll makes each one replace the
    // last.
    for (const QString &text : {refused, back}) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Exactly one box, for the refusal. The typed-back value is accepted silently.
    QCOMPARE(fx->boxes.size(), std::size_t(1)); // the refusal
    QCOMPARE(row().name, before.name);
    QCOMPARE(row().pledge.toDouble(), before.pledge.toDouble());
    QVERIFY(!fx->session->IsModified());
    QCOMPARE(modifiedLines(field), 0);
    QCOMPARE(host->updateDataLabelsCalls, 0);
}

void Test_plan::startMonth_data()
{
    // True picks the date in the calendar popup; false uses the keyboard.
    QTest::addColumn<bool>("viaPopup");
    QTest::addColumn<bool>("tabEnabled");
    QTest::addRow("calendar popup") << true << true;
    QTest::addRow("keyboard") << false << true;
    QTest::addRow("keyboard without debts") << false << false;
}

// "06/20" is no month: the box keeps the one it had, and the person hears
// why once instead of finding the typed month gone.
void Test_plan::anUnreadStartMonthIsSaidNotDropped()
{
    showPanel();
    const QString before = row().start;
    plan->dtStartMonth->setFocus();
    // Ctrl+A selects the box's whole text, so "06/20" replaces it.
    QTest::keyClick(plan->dtStartMonth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(plan->dtStartMonth, QStringLiteral("06/20"));
    QTest::keyClick(plan->dtStartMonth, Qt::Key_Tab);
    // The box may appear only after the focus change has been handled, so the check waits.
    QTRY_COMPARE(fx->boxes.size(), std::size_t(1));
    QVERIFY2(fx->boxes[0].text.startsWith(QStringLiteral("The start month typed, \"06/20\", is not a month")),
             qPrintable(fx->boxes[0].text));
    QCOMPARE(row().start, before);
    QVERIFY(!fx->session->IsModified());
    // Told once: leaving the box again goes on quietly.
    plan->edPlanName->setFocus();
    plan->dtStartMonth->setFocus();
    plan->edPlanName->setFocus();
    QCOMPARE(fx->boxes.size(), std::size_t(1));
}

void Test_plan::startMonth()
{
    QFETCH(bool, viaPopup);
    QFETCH(bool, tabEnabled);

    host->debtReductionEnabled = tabEnabled;
    showPanel();
    plan->dtStartMonth->setFocus();
    if (viaPopup) {
        openCalendar();
        QCalendarWidget *cal = plan->dtStartMonth->calendarWidget();
        QTRY_VERIFY(cal->isVisible());
        // One month after the baseline 2026-06-05, same day.
        cal->setSelectedDate(QDate(2026, 7, 5));
        QTest::keyClick(calendarView(), Qt::Key_Return); // picks the date and closes
        QTRY_VERIFY(!cal->isVisible());
    } else {
        QTest::keyClick(plan->dtStartMonth, Qt::Key_Home);
        QTest::keyClick(plan->dtStartMonth, Qt::Key_Up); // month section: June -> July
        QCOMPARE(host->log.size(), 0); // nothing until the edit is finished
        QTest::keyClick(plan->dtStartMonth, Qt::Key_Return);
    }

    // The write may come only after the popup closes, so the check retries until the row shows the
    // new date.
    QTRY_COMPARE(row().start, QStringLiteral("2026-07-05"));
    QCOMPARE(modifiedLines(QStringLiteral("dtStartMonth")), 1);
    QVERIFY(fx->session->IsModified());
    // Figures are recomputed only when debt reduction is enabled.
    QCOMPARE(host->updateDataLabelsCalls, tabEnabled ? 1 : 0);
    if (viaPopup)
        QVERIFY(!plan->dtStartMonth->hasFocus());

    // Leaving the box afterwards stores nothing more.
    plan->edPlanName->setFocus();
    // Lets the focus-out be handled before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(modifiedLines(QStringLiteral("dtStartMonth")), 1);
}

void Test_plan::startMonthPopupDismissedWritesNothing()
{
    showPanel();
    plan->dtStartMonth->setFocus();
    openCalendar();
    QCalendarWidget *cal = plan->dtStartMonth->calendarWidget();
    QTRY_VERIFY(cal->isVisible());
    // Escape closes the popup without picking a date.
    QTest::keyClick(calendarView(), Qt::Key_Escape);
    QTRY_VERIFY(!cal->isVisible());
    // Gives any late events a chance to run before the checks.
    QTest::qWait(20);
    QCOMPARE(plan->dtStartMonth->date(), QDate(2026, 6, 5));
    QCOMPARE(row().start, QStringLiteral("2026-06-05"));
    QVERIFY(host->log.isEmpty());
    QVERIFY(!fx->session->IsModified());
}

// Generates main(), which creates the QApplication and runs every test slot.
QTEST_MAIN(Test_plan)
#include "tst_plan.moc"
