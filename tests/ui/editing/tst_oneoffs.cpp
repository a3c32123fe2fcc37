/*
 * Drives the one-off payments panel as a person would, with clicks and keys over a real fixture
 * database, and checks both the stored OneOffPayments rows and what the panel, grid, message boxes
 * and host log show afterwards. init builds a fresh fixture, recording host and panel for each
 * test, with Clock::Override pinning today to 10 June 2026. cleanup tears them down in reverse
 * order and clears the override. rows() reads the table directly by rowid, so results do not
 * depend on the grid's date order; enter() and clickCell() are the two ways tests act on the
 * panel.
 */
#include "GridCells.h"
#include "UiFixture.h"

#include "base/Clock.h"
#include "ui/widgets/TdmImages.h"
#include "ui/editing/TfOneoffs.h"
#include "ui/widgets/TNumberBox.h"

#include <QApplication>
#include <QDateEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// One stored row as rows() reads it back. Equality is exact, the double amount included, which
// holds here because every amount is a whole number.
struct Payment {
    int rowid;
    QString date;
    double amount;
    bool operator==(const Payment &o) const { return rowid == o.rowid && date == o.date && amount == o.amount; }
};

using Payments = std::vector<Payment>;

// The date every test sees as today, and so the date the panel resets its date field to.
const QDate Today(2026, 6, 10);

} // namespace

// Registers Payments so that gridClicks_data can use it as a column type.
Q_DECLARE_METATYPE(Payments)

namespace QTest {
// QTest calls this to print both sides when a Payments comparison fails, and takes ownership of
// the qstrdup buffer.
template <>
char *toString(const Payments &ps)
{
    QStringList parts;
    for (const Payment &p : ps)
        parts << QStringLiteral("(%1 %2 %3)").arg(p.rowid).arg(p.date).arg(p.amount);
    return qstrdup(qPrintable(parts.join(QLatin1Char(' '))));
}
} // namespace QTest

class Test_oneoffs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addKeepsSameDatesAndListsInDateOrder();
    void zeroAmountRefused();
    void typedAmounts_data();
    void typedAmounts();
    void failedWriteIsShownWhereItHappened();
    void placedPanelBelongsToTheWindow();
    void gridClicks_data();
    void gridClicks();
    void recomputeOnlyWithDebts_data();
    void recomputeOnlyWithDebts();
    void reloadAfterEditNeverUpdatesNewPlan();

private:
    Payments rows();
    void enter(const QDate &date, int amount);
    void clickCell(int row, int column);

    std::unique_ptr<UiFixture> fx;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<TdmImages> images;
    std::unique_ptr<TfOneoffs> panel;
};

void Test_oneoffs::init()
{
    // Set before the fixture and panel exist, so anything asking for today while they are built
    // already gets 10 June 2026.
    Clock::Override = [] { return Today; };
    fx = std::make_unique<UiFixture>();
    host = std::make_unique<RecordingHost>(*fx->session);
    // images survives cleanup, so it is built only on first use and shared by later tests.
    if (!images)
        images = std::make_unique<TdmImages>();
    panel = std::make_unique<TfOneoffs>(*fx->session, host.get());
    // Shown small and made the active window, so key clicks and focus checks reach the panel.
    panel->lytOneoffs->resize(230, 260);
    panel->lytOneoffs->show();
    QApplication::setActiveWindow(panel->lytOneoffs);
    QVERIFY(QTest::qWaitForWindowActive(panel->lytOneoffs));
}

// Panel first, then the host it points to, then the fixture whose session both use; the clock
// override is cleared last.
void Test_oneoffs::cleanup()
{
    panel.reset();
    host.reset();
    fx.reset();
    Clock::Override = nullptr;
}

Payments Test_oneoffs::rows()
{
    // Ordered by rowid, that is the insertion order, unlike the grid, which lists by date.
    Statement q(fx->db(), QStringLiteral("SELECT rowid, OneOffDate, OneOffPayment FROM OneOffPayments ORDER BY rowid;"));
    Payments ps;
    while (q.step())
        ps.push_back({q.getInt(0), q.getText(1), q.getDouble(2)});
    return ps;
}

// Whole amounts in any usual form are stored as typed; cents, signs and
// words are refused with the reason and left in the box to be corrected.
void Test_oneoffs::typedAmounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored"); // -1: nothing stored
    QTest::addColumn<QString>("message");
    QTest::addRow("plain") << "1500" << 1500.0 << QString();
    QTest::addRow("grouped") << "1,500" << 1500.0 << QString();
    QTest::addRow("zero cents") << "1500.00" << 1500.0 << QString();
    // 1500.00 is taken as 1500, but 250.5 is refused. Signs and exponents fail the digits rule,
    // and the limit is 1,000,000, so 1000001 is one over.
    QTest::addRow("cents") << "250.5" << -1.0 << "whole amounts only";
    QTest::addRow("negative") << "-100" << -1.0 << "typed in digits";
    QTest::addRow("exponent") << "1e9" << -1.0 << "typed in digits";
    QTest::addRow("too large") << "1000001" << -1.0 << "more than 0 and at most 1,000,000";
}

void Test_oneoffs::typedAmounts()
{
    QFETCH(QString, text);
    QFETCH(double, stored);
    QFETCH(QString, message);
    panel->dtOneOffDate->setDate(QDate(2027, 1, 15));
    panel->nbOneOffAmount->setFocus();
    panel->nbOneOffAmount->selectAll();
    QTest::keyClicks(panel->nbOneOffAmount, text);
    // The box must hold exactly the typed text before Return, because refused cases are checked
    // against that raw text afterwards.
    QCOMPARE(panel->nbOneOffAmount->text(), text);
    QTest::keyClick(panel->nbOneOffAmount, Qt::Key_Return);
    // Accepted: one row stored, no message, and the box reset to 0. Refused: nothing stored, one
    // message containing the reason, and the text left in place for correcting.
    if (stored >= 0) {
        QCOMPARE(int(rows().size()), 1);
        QCOMPARE(rows()[0].amount, stored);
        QVERIFY(fx->boxes.empty());
        QCOMPARE(panel->nbOneOffAmount->text(), QStringLiteral("0"));
    } else {
        QVERIFY(rows().empty());
        QCOMPARE(fx->boxes.size(), size_t(1));
        QVERIFY2(fx->boxes[0].text.contains(message), qPrintable(fx->boxes[0].text));
        QCOMPARE(panel->nbOneOffAmount->text(), text);
    }
}

// As a person does it: pick the date, type the amount, press Enter.
void Test_oneoffs::enter(const QDate &date, int amount)
{
    panel->dtOneOffDate->setDate(date);
    // selectAll makes the typing replace what the box held, such as the 0 after a reset or the old
    // amount while editing.
    panel->nbOneOffAmount->setFocus();
    panel->nbOneOffAmount->selectAll();
    QTest::keyClicks(panel->nbOneOffAmount, QString::number(amount));
    QTest::keyClick(panel->nbOneOffAmount, Qt::Key_Return);
}

void Test_oneoffs::clickCell(int row, int column)
{
    QTableView *g = panel->sgPayments;
    // Clicks the centre of the cell as the view currently lays it out, so the row and column must
    // be visible.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, column)).center());
}

void Test_oneoffs::addKeepsSameDatesAndListsInDateOrder()
{
    // Two payments on the same date are both kept, and a date in the past is accepted.
    enter(QDate(2026, 9, 1), 1500);
    enter(QDate(2026, 9, 1), 250);
    enter(QDate(2025, 1, 31), 1000000); // before the start month and the past are fine

    // Rowids follow the order of entry, but the grid lists by date, so rowid 3 (2025-01-31) is row
    // 0.
    const Payments expected{{1, "2026-09-01", 1500}, {2, "2026-09-01", 250}, {3, "2025-01-31", 1000000}};
    QCOMPARE(rows(), expected);
    QTableView *g = panel->sgPayments;
    QCOMPARE(grid::rowCount(g), 3);
    // The hidden row id column still carries the rowid in UserRole.
    QCOMPARE(grid::at(g, 0, TfOneoffs::colRowID).data(Qt::UserRole).toInt(), 3);
    QCOMPARE(grid::text(g, 0, TfOneoffs::colStartDate), QStringLiteral("01/31/2025"));
    QCOMPARE(grid::text(g, 0, TfOneoffs::colAmount), QStringLiteral("1,000,000"));
    QCOMPARE(grid::text(g, 1, TfOneoffs::colAmount), QStringLiteral("1,500"));
    QVERIFY(g->isColumnHidden(TfOneoffs::colRowID));
    // No row stays selected after an add.
    QVERIFY(!g->selectionModel()->hasSelection());

    // Back in add mode with today's date after every add.
    QCOMPARE(panel->RowID(), 0);
    QCOMPARE(panel->dtOneOffDate->date(), Today);
    QCOMPARE(panel->nbOneOffAmount->value(), 0);
    QCOMPARE(panel->btnAddUpdate->toolTip(), QStringLiteral("Add"));
    QVERIFY(fx->session->IsModified());
    // One log line for each successful add: three.
    QCOMPARE(host->log.count(QStringLiteral("fOneOffs --> Inside SetModifiedToTrue --> btnAddUpdate updated the database")), 3);
    const QStringList resetLines{
        QStringLiteral("fOneOffs --> FRowID set to 0"),
        QStringLiteral("fOneOffs --> DateEdit1.Date set to ") + Today.toString(QStringLiteral("MM/dd/yyyy")),
        QStringLiteral("fOneOffs --> NumberBox1.Value set to 0"),
    };
    // The three reset lines must be the entries just before the final log entry.
    QCOMPARE(host->log.mid(host->log.size() - 4, 3), resetLines);

    // "Today" is asked again at every reset.
    Clock::Override = [] { return QDate(2031, 1, 15); };
    panel->btnCancel->click();
    QCOMPARE(panel->dtOneOffDate->date(), QDate(2031, 1, 15));
}

void Test_oneoffs::zeroAmountRefused()
{
    // Return with the amount still 0 from the reset writes nothing: one message of kind 1, focus
    // moved to the amount box, and the session left unmodified.
    panel->dtOneOffDate->setFocus();
    QTest::keyClick(panel->dtOneOffDate, Qt::Key_Return);
    QVERIFY(rows().empty());
    QCOMPARE(fx->boxes.size(), std::size_t(1));
    QCOMPARE(fx->boxes[0].text, QStringLiteral("Sorry, we can't accept a value of 0 (zero).\n"
                                               "Please enter a value greater than 0 (zero) and try again."));
    QCOMPARE(fx->boxes[0].kind, 1);
    QCOMPARE(QApplication::focusWidget(), panel->nbOneOffAmount);
    QVERIFY(!fx->session->IsModified());
}

void Test_oneoffs::failedWriteIsShownWhereItHappened()
{
    // A trigger that aborts every insert makes the add fail inside the database with the text disk
    // trouble.
    fx->db().execBatch(QStringLiteral("CREATE TRIGGER fail_oneoffs BEFORE INSERT ON OneOffPayments "
                                      "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"));
    // The error is the panel's to show: nothing may leave the slot into the
    // event loop, and the panel stays usable.
    enter(QDate(2026, 9, 1), 1500);
    QVERIFY(rows().empty());
    QCOMPARE(fx->boxes.size(), std::size_t(1));
    QCOMPARE(fx->boxes[0].text, QStringLiteral("disk trouble"));
    QCOMPARE(fx->boxes[0].kind, 1);
    QVERIFY(!fx->session->IsModified());
    QCOMPARE(panel->nbOneOffAmount->value(), 1500); // the typed amount is not lost

    // With the trigger gone, clicking Add again uses the fields still filled in, and the row is
    // written.
    fx->db().execBatch(QStringLiteral("DROP TRIGGER fail_oneoffs;"));
    panel->btnAddUpdate->click();
    QCOMPARE(rows(), (Payments{{1, "2026-09-01", 1500}}));
    QVERIFY(fx->session->IsModified());
}

void Test_oneoffs::placedPanelBelongsToTheWindow()
{
    // A panel placed in a window goes with the window, and only once; one
    // deleted before its window leaves the window's layout.
    QPointer<TfOneoffs> placed = panel.release();
    {
        // Through the layout the window becomes the panel's parent. When the window leaves scope
        // it deletes the panel, the QPointer turns null, and the released unique_ptr no longer
        // owns it.
        QWidget window;
        (new QVBoxLayout(&window))->addWidget(placed);
        QCOMPARE(placed->parentWidget(), &window);
    }
    QVERIFY(!placed);

    panel = std::make_unique<TfOneoffs>(*fx->session, host.get());
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(panel.get());
        // Deleting the panel while the window lives must remove it from the layout and leave the
        // window with no child widgets.
        panel.reset();
        QCOMPARE(layout->count(), 0);
        QVERIFY(window.findChildren<QWidget *>().isEmpty());
    }
}

void Test_oneoffs::gridClicks_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Payments>("after");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("key"); // 0: by mouse; else the key on the grid's current row

    // Row 0 of the grid is rowid 2 (the earlier date).
    const Payment a{1, "2026-09-01", 300}, b{2, "2026-07-01", 100};
    // Mouse cases click the cell in row 0. Key cases make row 0's amount the current cell and
    // press the key: F2 or Return edits, and Delete asks to delete.
    QTest::addRow("edit and update") << "update" << Payments{a, {2, "2027-02-03", 450}} << true << 0;
    QTest::addRow("edit and cancel") << "cancel" << Payments{a, b} << false << 0;
    QTest::addRow("delete, yes") << "delete yes" << Payments{a} << true << 0;
    QTest::addRow("delete, no") << "delete no" << Payments{a, b} << false << 0;
    QTest::addRow("click on the date") << "date" << Payments{a, b} << false << 0;
    QTest::addRow("F2 and update") << "update" << Payments{a, {2, "2027-02-03", 450}} << true << int(Qt::Key_F2);
    QTest::addRow("Enter and Escape") << "cancel" << Payments{a, b} << false << int(Qt::Key_Return);
    QTest::addRow("Delete key, yes") << "delete yes" << Payments{a} << true << int(Qt::Key_Delete);
    QTest::addRow("Delete key, no") << "delete no" << Payments{a, b} << false << int(Qt::Key_Delete);
}

void Test_oneoffs::gridClicks()
{
    QFETCH(QString, action);
    QFETCH(Payments, after);
    QFETCH(bool, modified);
    QFETCH(int, key);

    // Values are inserted without rowids, so 2026-09-01 gets rowid 1 and 2026-07-01 gets rowid 2.
    // SQLDataToGrid reloads the grid because these rows were written behind the panel.
    fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments VALUES ('2026-09-01', 300), ('2026-07-01', 100);"));
    panel->SQLDataToGrid();
    const auto act = [&](int column) {
        if (key == 0) {
            clickCell(0, column);
            return;
        }
        panel->sgPayments->setFocus();
        grid::setCurrentCell(panel->sgPayments, 0, TfOneoffs::colAmount);
        QTest::keyClick(panel->sgPayments, Qt::Key(key));
    };

    if (action == QLatin1String("update") || action == QLatin1String("cancel")) {
        act(TfOneoffs::colEdit);
        // Editing loads rowid 2's date and amount into the fields and turns the button into
        // Update.
        QCOMPARE(panel->RowID(), 2);
        QCOMPARE(panel->dtOneOffDate->date(), QDate(2026, 7, 1));
        QCOMPARE(panel->nbOneOffAmount->value(), 100);
        QCOMPARE(panel->btnAddUpdate->toolTip(), QStringLiteral("Update"));
        QVERIFY(host->log.contains(QStringLiteral("fOneOffs --> FRowID set to 2")));
        QVERIFY(host->log.contains(QStringLiteral("fOneOffs --> NumberBox1.Value set to 100")));
        // An update re-enters new values, which replace rowid 2 in place. A cancel uses Escape on
        // the grid in key cases and the Cancel button otherwise. Either way the panel returns to
        // add mode.
        if (action == QLatin1String("update"))
            enter(QDate(2027, 2, 3), 450);
        else if (key)
            QTest::keyClick(panel->sgPayments, Qt::Key_Escape);
        else
            panel->btnCancel->click();
        QCOMPARE(panel->RowID(), 0);
        QCOMPARE(panel->btnAddUpdate->toolTip(), QStringLiteral("Add"));
    } else if (action.startsWith(QLatin1String("delete"))) {
        // The fixture answers the next message box with the reply queued here.
        fx->answers.push_back(action.endsWith(QLatin1String("yes")) ? mrYes : mrNo);
        act(TfOneoffs::colDelete);
        QCOMPARE(fx->boxes.size(), std::size_t(1));
        // The question names the amount and date as shown, offers Yes and No, and defaults to No.
        QCOMPARE(fx->boxes[0].text, QStringLiteral("Are you sure you want to permanently delete the one-off payment "
                                                   "of 100 on 07/01/2026?\n( Warning, this action cannot be undone. )"));
        QCOMPARE(fx->boxes[0].buttons, mbYesNo);
        QVERIFY(fx->boxes[0].noByDefault);
        QCOMPARE(fx->boxes[0].kind, 0);
    } else {
        // A click on the date column neither edits nor deletes.
        clickCell(0, TfOneoffs::colStartDate);
        QCOMPARE(panel->RowID(), 0);
    }

    QCOMPARE(rows(), after);
    QCOMPARE(grid::rowCount(panel->sgPayments), int(after.size()));
    // Only an update or a confirmed delete marks the session modified.
    QCOMPARE(fx->session->IsModified(), modified);
    if (action == QLatin1String("delete yes"))
        QVERIFY(host->log.contains(QStringLiteral("fOneOffs --> Inside SetModifiedToTrue --> colDelete updated the database")));
}

void Test_oneoffs::recomputeOnlyWithDebts_data()
{
    QTest::addColumn<bool>("tabEnabled");
    QTest::addRow("with debts") << true;
    QTest::addRow("without debts") << false;
}

void Test_oneoffs::recomputeOnlyWithDebts()
{
    QFETCH(bool, tabEnabled);
    // With debtReductionEnabled, each of the add, the update and the delete calls the host's
    // update once, three in all; without it, none do.
    host->debtReductionEnabled = tabEnabled;
    enter(QDate(2026, 8, 1), 500);
    clickCell(0, TfOneoffs::colEdit);
    enter(QDate(2026, 8, 1), 600);
    clickCell(0, TfOneoffs::colDelete);
    QVERIFY(rows().empty());
    QCOMPARE(host->updateDataLabelsCalls, tabEnabled ? 3 : 0);
}

void Test_oneoffs::reloadAfterEditNeverUpdatesNewPlan()
{
    fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments VALUES ('2026-09-01', 300);"));
    panel->SQLDataToGrid();
    // Puts the panel into edit mode on rowid 1 of the first plan.
    clickCell(0, TfOneoffs::colEdit);
    QCOMPARE(panel->RowID(), 1);

    // Another plan is opened: what the main window does on reload.
    fx->dm->CopyPlanFromHist(2);
    panel->ResetEntryFields(1);
    panel->SQLDataToGrid();
    const Payments plan2 = rows();
    QCOMPARE(plan2.size(), std::size_t(2));

    // This add must insert a new row, rowid 3, instead of updating rowid 1 left from the earlier
    // edit, so the reload must have cleared the row id.
    enter(QDate(2026, 12, 24), 777);
    Payments expected = plan2;
    expected.push_back({3, "2026-12-24", 777});
    QCOMPARE(rows(), expected);
    QCOMPARE(grid::rowCount(panel->sgPayments), 3);
}

QTEST_MAIN(Test_oneoffs)
#include "tst_oneoffs.moc"
