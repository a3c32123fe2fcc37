// The main window under the keyboard and the wheel: a wheel turn changes a
// box only while it has the focus, Escape leaves an entry bar's edit mode,
// and every focusable button shows the focus in both themes.
#include "UiFixture.h"
#include "widgets/TNumberBox.h"

#include "widgets/TdmImages.h"
#include "app/TfMain.h"
#include "editing/TfDebts.h"
#include "editing/TfOneoffs.h"
#include "editing/TfPlan.h"
#include "reports/ui/TfReports.h"
#include "store/ui/TfSaveAs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace {

// Sends a vertical wheel event at the box's centre. sendEvent delivers it synchronously, so the
// result can be checked on the next line without running an event loop. The sign of delta sets the
// direction.
void turnWheel(QWidget *box, int delta)
{
    const QPointF pos = QRectF(box->rect()).center();
    QWheelEvent e(pos, box->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &e);
}

// Reads the text a box shows. The final cast gives null for any other kind of widget, so the data
// rows name only combo boxes, line edits and spin boxes.
QString shown(QWidget *box)
{
    if (auto *cb = qobject_cast<QComboBox *>(box))
        return cb->currentText();
    if (auto *le = qobject_cast<QLineEdit *>(box))
        return le->text();
    return qobject_cast<QAbstractSpinBox *>(box)->text();
}

} // namespace

// Builds a fresh fixture and main window for each test in init, and destroys them in cleanup,
// window first. The data folder and image list last for the whole run.
class TestKeyboard : public QObject {
    Q_OBJECT

    QTemporaryDir dataDir;
    // Created once in initTestCase, before any window exists.
    std::unique_ptr<TdmImages> images;
    std::unique_ptr<UiFixture> fx;
    std::unique_ptr<TfMain> w;

    // Inserts one credit card debt straight into the database, bypassing the entry bar. It then
    // refreshes the grid so the row is on screen.
    void addDebt(const QString &name)
    {
        fx->db().execBatch(QStringLiteral("INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) "
                                          "VALUES (1, 'Credit Card', :n, 18, 1000, 50);"),
                           {{QStringLiteral(":n"), name}});
        w->RefreshDebtGridWithData();
    }

    // Switches the theme through the same menu action a user would pick, then checks that the
    // stored style followed.
    void setTheme(const QString &theme)
    {
        w->findChild<QAction *>(theme == QLatin1String("dark") ? QStringLiteral("mbThemeDark")
                                                               : QStringLiteral("mbThemeLight"))
            ->trigger();
        QCOMPARE(TAppinfo::GetThemeStyle(), theme == QLatin1String("dark") ? tsDark : tsLight);
    }

private slots:
    void initTestCase()
    {
        // The data folder is set before TAppinfo::Initialize, so settings and database paths point
        // into the temporary directory.
        qputenv("ORVESSA_DATA_DIR", dataDir.path().toLocal8Bit());
        TAppinfo::Initialize();
        images = std::make_unique<TdmImages>();
    }

    void init()
    {
        // Each test starts without the settings file of the test before it, and with freshly
        // extracted resources.
        QFile::remove(TAppinfo::GetIniFilePath());
        TAppinfo::ExtractResources();
        fx = std::make_unique<UiFixture>();
        w = std::make_unique<TfMain>(*fx->dm);
        w->show();
        w->activateWindow();
        // The focus checks need an active window. Until the window is active, setFocus does not
        // make hasFocus true.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    void cleanup()
    {
        // Clears the shared modified flag, so the next test starts with an unmodified plan.
        TAppinfo::SetPlanModified(false);
        w.reset();
        fx.reset();
    }

    // A wheel turn over a box without focus changes nothing (no re-sort, no
    // recompute, no modified plan); once the box has the focus it steps.
    void wheelChangesOnlyTheFocusedBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("steps"); // amount boxes take typed text only
        QTest::addRow("payoff strategy") << "cbPayoffStrategy" << -120 << true;
        QTest::addRow("start month") << "dtStartMonth" << 120 << true;
        QTest::addRow("one-off date") << "dtOneOffDate" << 120 << true;
        QTest::addRow("one-off amount") << "nbOneOffAmount" << 120 << false;
        QTest::addRow("debt type") << "edDebtType" << -120 << true;
        QTest::addRow("APR") << "edAPR" << 120 << false;
        QTest::addRow("balance") << "edBalance" << 120 << false;
        QTest::addRow("payment") << "edPayment" << 120 << false;
    }
    void wheelChangesOnlyTheFocusedBox()
    {
        QFETCH(QString, box);
        QFETCH(int, delta);
        QFETCH(bool, steps);
        addDebt(QStringLiteral("Card"));
        // Cleared after the insert, so any later modification can only come from the wheel.
        TAppinfo::SetPlanModified(false);
        auto *target = w->findChild<QWidget *>(box);
        QVERIFY(target);
        // A box expected to step must take focus from both Tab and the mouse.
        QVERIFY(target->focusPolicy() == Qt::StrongFocus || !steps);
        QVERIFY(!target->hasFocus());
        // Mid-year: a month section does not step past December.
        if (auto *date = qobject_cast<QDateEdit *>(target))
            date->setDate(QDate(2027, 6, 15));
        const QString before = shown(target);

        turnWheel(target, delta);
        // Without focus, the wheel must leave the text, the focus and the modified flag unchanged.
        QCOMPARE(shown(target), before);
        QVERIFY(!target->hasFocus());
        QVERIFY(!TAppinfo::GetPlanModified());

        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        turnWheel(target, delta);
        // For amount boxes steps is false, so even with focus their text must not change.
        QCOMPARE(shown(target) != before, steps);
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
        fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2027-12-15', 1500);"));
        w->fOneoffs->SQLDataToGrid();
        TAppinfo::SetPlanModified(false);
        // Only debt-bar fields have names starting with "ed". That prefix decides which bar the
        // row tests.
        const bool debts = field.startsWith(QLatin1String("ed"));
        QToolButton *addUpdate = debts ? w->fDebts->btnAddUpdate : w->fOneoffs->btnAddUpdate;
        if (debts) {
            // Opens the first debt in edit mode, then changes two fields so Escape has edits to
            // throw away.
            w->fDebts->GridCellClick(TfDebts::colEdit, 0);
            QVERIFY(w->fDebts->RowID() != 0);
            w->fDebts->edCreditorName->setText(QStringLiteral("Changed"));
            w->fDebts->edBalance->setValue(2000);
        } else {
            // Emits cellClicked directly, as a click in the one-off edit column would.
            w->fOneoffs->sgPayments->cellClicked(0, TfOneoffs::colEdit);
            QVERIFY(w->fOneoffs->RowID() != 0);
            w->fOneoffs->nbOneOffAmount->setValue(999);
        }
        // The add/update button's tooltip reads "Update" in edit mode and "Add" in add mode.
        QCOMPARE(addUpdate->toolTip(), QStringLiteral("Update"));

        auto *target = w->findChild<QWidget *>(field);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Escape);

        QCOMPARE(addUpdate->toolTip(), QStringLiteral("Add"));
        QCOMPARE(debts ? w->fDebts->RowID() : w->fOneoffs->RowID(), 0);
        if (debts) {
            QCOMPARE(w->fDebts->CreditorName(), QString());
            QCOMPARE(w->fDebts->Balance(), 0.0);
        } else {
            QCOMPARE(w->fOneoffs->OneOffAmount(), 0);
        }
        // The stored debt, found by its unchanged balance of 1000, and the stored one-off keep
        // their values. This shows the edits were thrown away, not saved.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT CreditorName FROM Debts WHERE Balance = 1000")).toString(),
                 QStringLiteral("Card"));
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT OneOffPayment FROM OneOffPayments")).toInt(), 1500);
        // No message box was raised along the way.
        QVERIFY(fx->boxes.empty());
        QVERIFY(!TAppinfo::GetPlanModified());
    }

    // A button with the keyboard focus looks different from the same button
    // without it, in both themes.
    void focusedButtonsShowIt_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("button");
        // Six buttons in two themes give twelve rows.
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
            // The dialog is a separate top-level window, so it must be active before focus can
            // move inside it.
            dialog = std::make_unique<TfSaveAs>(w.get());
            dialog->show();
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
            target = dialog->btnCancel;
        }
        QVERIFY(target->focusPolicy() & Qt::TabFocus);
        // Focus goes somewhere else first. In the dialog case OK takes it inside that window, so
        // the target starts without focus.
        w->fPlan->edPlanName->setFocus(); // somewhere else first
        if (dialog)
            dialog->btnOk->setFocus();
        QTRY_VERIFY(!target->hasFocus());
        const QImage plain = target->grab().toImage();
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        const QImage focused = target->grab().toImage();
        // Equal sizes show that the two grabs differ because of the focus, not because of a
        // resize.
        QCOMPARE(focused.size(), plain.size());
        QVERIFY(focused != plain);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
