/*
 * Drives the debts panel through its real widgets. For each test, init builds a fresh UiFixture,
 * RecordingHost and TfDebts, and cleanup destroys them in reverse. Tests type, click grid cells
 * and headers or press keys, then check both the grid and the Debts table. Debts are often written
 * straight into the table and announced through the session's Reloaded, as the window does, so the
 * panel reloads from it. Message boxes land in fx->boxes and replies to questions come from
 * fx->answers, so texts, kinds and buttons are compared directly. verifyNumbering is the shared
 * check that rowids, priorities and grid rows run 1..n in the order shown.
 */
#include "GridCells.h"
#include "UiFixture.h"

#include "ui/widgets/TdmImages.h"
#include "ui/editing/TfDebts.h"
#include "ui/widgets/TNumberBox.h"
#include "store/DebtOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTableView>
#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

// These are the exact refusal texts, compared whole; kLow's %1 takes the payment floor as the
// panel formats it, with grouping and two decimals, such as 5,000.00.
const QString kBlank = QStringLiteral("Sorry, we can't accept a blank value.\nPlease enter a value and try again.");
const QString kZero = QStringLiteral("Sorry, we can't accept a value of 0 (zero).\n"
                                     "Please enter a value greater than 0 (zero) and try again.");
const QString kLow = QStringLiteral("Sorry, that Payment is too low and cannot be used.\n"
                                    "Please enter a value greater than or equal to %1.");

} // namespace

// A Qt Test object whose private slots are the tests; init rebuilds the fixture, host and panel
// for each one, while images lives for the whole run.
class Test_debts : public QObject {
    Q_OBJECT

    std::optional<TdmImages> images;
    // cleanup resets these in the order panel, host, fixture, so the panel and host go before the
    // session they were given.
    std::unique_ptr<UiFixture> fx;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<TfDebts> d;

    // Appends straight to the table with Priority set to the row count plus one, so three calls
    // give priorities 1, 2 and 3; the panel sees nothing until debtsChanged is called.
    void addDebtSql(const QString &type, const QString &name, double apr, double balance, double payment)
    {
        Database &db = fx->db();
        const int next = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Debts")).toInt() + 1;
        Statement st(db, QStringLiteral("INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) "
                                        "VALUES (:p, :t, :n, :a, :b, :m)"));
        st.bind(":p", next).bind(":t", type).bind(":n", name).bind(":a", apr).bind(":b", balance).bind(":m", payment);
        st.exec();
    }

    // Fills the entry bar through its setters, not by typing, so no keystrokes are involved and
    // the number boxes hold exactly these values.
    void enter(const QString &type, const QString &name, double apr, double balance, double payment)
    {
        d->edDebtType->setCurrentText(type);
        d->edCreditorName->setText(name);
        d->edAPR->setValue(apr);
        d->edBalance->setValue(balance);
        d->edPayment->setValue(payment);
    }

    // Counts through the session's plan with its current sort clause, so it sees what the panel's
    // session sees, not the raw table.
    int debtCount() { return int(fx->session->Plan().Debts(fx->session->SortClause()).size()); }

    // Returns the table's physical order; compared with gridNames, it shows whether the table was
    // rewritten in the order the grid shows.
    QStringList namesByRowid()
    {
        QStringList out;
        Statement st(fx->db(), QStringLiteral("SELECT CreditorName FROM Debts ORDER BY rowid"));
        while (st.step())
            out << st.getText(0);
        return out;
    }

    QStringList gridNames()
    {
        QStringList out;
        for (int r = 0; r < grid::rowCount(d->sgDebts); ++r)
            out << d->GridCreditorName(r);
        return out;
    }

    // Rowids and priorities are 1..n and the grid shows the table in that order.
    void verifyNumbering()
    {
        // For example, after B is deleted from A, B, C, debt C must have become rowid 2 with
        // priority 2 and sit in grid row 1, showing "2" in the priority column.
        Statement st(fx->db(), QStringLiteral("SELECT rowid, Priority, CreditorName FROM Debts ORDER BY rowid"));
        int n = 0;
        while (st.step()) {
            ++n;
            QCOMPARE(st.getInt(0), n);
            QCOMPARE(st.getDouble(1), double(n));
            // This is checked before the grid row is read, so a table longer than the grid fails
            // here instead of reading past the last row.
            QVERIFY(n <= grid::rowCount(d->sgDebts));
            QCOMPARE(d->GridRowID(n - 1), n);
            QCOMPARE(d->GridPriority(n - 1), double(n));
            QCOMPARE(grid::text(d->sgDebts, n - 1, TfDebts::colPriority), QString::number(n));
            QCOMPARE(d->GridCreditorName(n - 1), st.getText(2));
        }
        // Equal counts at the end also catch a grid that is longer than the table.
        QCOMPARE(grid::rowCount(d->sgDebts), n);
    }

    QPoint cellCenter(int row, int column)
    {
        // visualRect is in viewport coordinates, which is why clickCell sends its click to the
        // viewport and not to the view.
        return d->sgDebts->visualRect(grid::at(d->sgDebts, row, column)).center();
    }

    void clickCell(int row, int column)
    {
        QTest::mouseClick(d->sgDebts->viewport(), Qt::LeftButton, {}, cellCenter(row, column));
    }

    void clickHeader(int column)
    {
        QHeaderView *h = d->sgDebts->horizontalHeader();
        // Aims at the middle of the section, measured in the header's own viewport, so the click
        // lands on that column's header whatever its width.
        const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    }

    // Stands in for the plan panel: the order shown follows the strategy the
    // session stores.

    // The plan's stored strategy, and the order the settings show with it.
    void useStrategy(const QString &strategy)
    {
        // Writes straight to the Plan row; the panel's order follows it only after the next
        // debtsChanged.
        fx->db().execBatch(QStringLiteral("UPDATE Plan SET Strategy = :s;"), {{QStringLiteral(":s"), strategy}});
    }

    // Debts written behind the panel's back, announced as the window does.
    void debtsChanged() { fx->session->Reloaded(); }

    // Adding through the entry bar must have stored nothing and shown one box.
    void expectRefused(const QString &message)
    {
        // Requires exactly one box with this exact text and kind 1, nothing in Debts, and the
        // session not marked modified.
        QCOMPARE(int(fx->boxes.size()), 1);
        QCOMPARE(fx->boxes[0].text, message);
        QCOMPARE(fx->boxes[0].kind, 1);
        QCOMPARE(debtCount(), 0);
        QVERIFY(!fx->session->IsModified());
    }

private slots:
    void initTestCase()
    {
        // The image list is created once for the whole run. US English makes the numbers in the
        // expected texts use commas for grouping and a period for decimals.
        images.emplace();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // What is typed or pasted in a number box is what is stored, or nothing
    // is stored and a box says why while the text stays to be corrected.
    void typedAmounts_data()
    {
        // Each row types or pastes text into one number box, named by its object name, and then
        // presses Return there.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<double>("stored"); // -1: nothing stored
        // For a refusal, this is a piece of text the box must contain; the whole text need not
        // match.
        QTest::addColumn<QString>("message");
        QTest::addRow("apr typed") << "edAPR" << "18.99" << false << 18.99 << QString();
        // The APR limit is 60.00, so 75, 100 and 99.9 are all refused with the range named in the
        // message.
        QTest::addRow("apr 75") << "edAPR" << "75" << false << -1.0 << "from 0 to 60.00";
        QTest::addRow("apr 100") << "edAPR" << "100" << false << -1.0 << "from 0 to 60.00";
        QTest::addRow("apr 99.9") << "edAPR" << "99.9" << false << -1.0 << "from 0 to 60.00";
        QTest::addRow("balance grouped") << "edBalance" << "3,415.25" << false << 3415.25 << QString();
        QTest::addRow("balance pasted") << "edBalance" << "12345.67" << true << 12345.67 << QString();
        // The balance may be at most 1,000,000,000.00, shown with grouping; the payment's range
        // starts at 25.00 instead.
        QTest::addRow("balance too large") << "edBalance" << "1000000001" << false << -1.0 << "more than 0 and at most 1,000,000,000.00";
        QTest::addRow("payment too large") << "edPayment" << "1000000001" << false << -1.0 << "from 25.00 to 1,000,000,000.00";
        // A third decimal and a second decimal point are both refused, each with its own reason.
        QTest::addRow("balance 3 decimals") << "edBalance" << "12.345" << false << -1.0 << "at most two decimals";
        QTest::addRow("balance two points") << "edBalance" << "5.5.5" << false << -1.0 << "typed in digits";
        QTest::addRow("payment pasted words") << "edPayment" << "about 90" << true << -1.0 << "typed in digits";
    }
    void typedAmounts()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, paste);
        QFETCH(double, stored);
        QFETCH(QString, message);
        // Starts from a valid entry, so only the box under test can cause a refusal.
        enter(QStringLiteral("Credit Card"), QStringLiteral("Typed"), 10, 5000, 500);
        // Found by object name, so the data rows must use the widgets' object names.
        auto *edit = d->lytDebts->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        d->lytDebts->show();
        edit->setFocus();
        edit->selectAll();
        if (paste) {
            QGuiApplication::clipboard()->setText(text);
            // Ctrl+V replaces the selected text with what was just put on the clipboard.
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(edit, text);
        }
        QCOMPARE(edit->text(), text); // every keystroke is kept
        // Return in a number box saves the whole entry.
        QTest::keyClick(edit, Qt::Key_Return);
        // Picks the Debts column that the box under test fills.
        const QString column = box == QLatin1String("edAPR") ? QStringLiteral("APR")
                               : box == QLatin1String("edBalance") ? QStringLiteral("Balance") : QStringLiteral("Payment");
        if (stored >= 0) {
            QCOMPARE(debtCount(), 1);
            QCOMPARE(fx->db().scalar(QStringLiteral("SELECT %1 FROM Debts").arg(column)).toDouble(), stored);
            QVERIFY(fx->boxes.empty());
        } else {
            QCOMPARE(debtCount(), 0);
            QCOMPARE(fx->boxes.size(), size_t(1));
            QVERIFY2(fx->boxes[0].text.contains(message), qPrintable(fx->boxes[0].text));
            // On a refusal the typed text and the focus both stay in the box, so the value can be
            // corrected in place.
            QCOMPARE(edit->text(), text);
            QCOMPARE(d->lytDebts->focusWidget(), edit);
        }
    }

    void init()
    {
        // The locale is reset here because addValidation sets a different default locale in some
        // rows.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Built in this order because the host needs the session and the panel needs both.
        fx = std::make_unique<UiFixture>();
        host = std::make_unique<RecordingHost>(*fx->session);
        d = std::make_unique<TfDebts>(*fx->session, host.get());
        // At 800 × 400 the grid has room to lay out the columns that tests click on.
        d->lytDebts->resize(800, 400);
        // Shown so that clicks land on laid-out cells; a minimum size on a
        // top-level window only draws a warning from the offscreen platform.
        d->lytDebts->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        d->lytDebts->show();
    }

    void cleanup()
    {
        d.reset();
        host.reset();
        fx.reset();
    }

    // An empty plan shows no rows and 0 in every total, with add mode, the first debt type, a
    // hidden rowid column, fixed column order and a 150-pixel name column.
    void emptyPlan()
    {
        QCOMPARE(grid::rowCount(d->sgDebts), 0);
        QVERIFY(!fx->session->Plan().HasDebts());
        for (QLabel *l : {d->lblBalanceValue, d->lblPaymentValue, d->lblCardsValue, d->lblLoansValue})
            QCOMPARE(l->text(), QStringLiteral("0"));
        QCOMPARE(d->btnAddUpdate->toolTip(), QStringLiteral("Add"));
        QCOMPARE(d->edCreditorName->placeholderText(), QStringLiteral("Creditor Name goes here"));
        QCOMPARE(d->DebtType(), QStringLiteral("Credit Card"));
        QVERIFY(d->sgDebts->isColumnHidden(TfDebts::colRowID));
        QVERIFY(!d->sgDebts->horizontalHeader()->sectionsMovable());
        QCOMPARE(d->sgDebts->columnWidth(TfDebts::colCreditorName), 150);
    }

    void addValidation_data()
    {
        QTest::addColumn<QString>("locale");
        // minPmt is passed to SetMinPmtAllowed before the entry is made.
        QTest::addColumn<int>("minPmt");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("apr");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("payment");
        QTest::addColumn<QString>("message");    // empty: accepted
        QTest::addColumn<double>("paymentAfter"); // payment box after a refusal
        // This is the object name of the widget that holds focus after the click.
        QTest::addColumn<QString>("focus");

        const QString us = QStringLiteral("en_US");
        const QString card = QStringLiteral("Credit Card"), loan = QStringLiteral("Loan");
        // A name of only blanks is refused with the same text as an empty one.
        QTest::addRow("blank name") << us << 25 << card << "" << 18.0 << 1000.0 << 100.0
                                    << kBlank << 100.0 << "edCreditorName";
        QTest::addRow("blanks-only name") << us << 25 << card << "   " << 18.0 << 1000.0 << 100.0
                                          << kBlank << 100.0 << "edCreditorName";
        QTest::addRow("balance 0") << us << 25 << card << "Visa" << 18.0 << 0.0 << 100.0
                                   << kZero << 100.0 << "edBalance";
        // With the setting at 15, a card's payment below 25.00 is still refused, and the payment
        // box is raised to 25.
        QTest::addRow("card below floor") << us << 15 << card << "Visa" << 18.0 << 1000.0 << 24.99
                                          << kLow.arg("25.00") << 25.0 << "edPayment";
        // With the same setting, 25.00 is accepted for a card.
        QTest::addRow("card at floor") << us << 15 << card << "Visa" << 18.0 << 1000.0 << 25.0
                                       << "" << 0.0 << "edDebtType";
        // A loan with a balance of 20 still needs 25.00 when the setting is 25, and its payment
        // box is raised to that amount.
        QTest::addRow("loan raised to minimum") << us << 25 << loan << "Car" << 0.0 << 20.0 << 24.99
                                                << kLow.arg("25.00") << 25.0 << "edPayment";
        QTest::addRow("loan at minimum") << us << 25 << loan << "Car" << 0.0 << 20.0 << 25.0
                                         << "" << 0.0 << "edDebtType";
        // A 200,000 balance with a payment of 10 is refused with a floor of 5,000.00, grouped as
        // in en_US.
        QTest::addRow("thousands separator in message") << us << 25 << card << "Visa" << 18.0 << 200000.0 << 10.0
                                                           << kLow.arg("5,000.00") << 5000.0 << "edPayment";
        // A German system still reads the program's one form.
        QTest::addRow("german system, same form") << QStringLiteral("de_DE") << 15 << card << "Visa" << 18.0 << 1000.0
                                                  << 24.99 << kLow.arg("25.00") << 25.0 << "edPayment";
        // The upper limits are inclusive: APR 60 and 1e9 for both balance and payment are accepted
        // with the setting at 35.
        QTest::addRow("largest values") << us << 35 << card << "Big" << 60.0 << 1e9 << 1e9
                                        << "" << 0.0 << "edDebtType";
    }

    void addValidation()
    {
        QFETCH(QString, locale);
        QFETCH(int, minPmt);
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(double, apr);
        QFETCH(double, balance);
        QFETCH(double, payment);
        QFETCH(QString, message);
        QFETCH(double, paymentAfter);
        QFETCH(QString, focus);

        // The row's locale becomes the default before the entry is made, so the German row formats
        // under de_DE.
        QLocale::setDefault(QLocale(locale));
        fx->session->SetMinPmtAllowed(minPmt);
        enter(type, name, apr, balance, payment);
        QTest::mouseClick(d->btnAddUpdate, Qt::LeftButton);
        // Focus lands on the field a refusal names, or on the type box after a save, ready for the
        // next entry.
        QVERIFY(d->lytDebts->focusWidget());
        QCOMPARE(d->lytDebts->focusWidget()->objectName(), focus);

        if (!message.isEmpty()) {
            expectRefused(message);
            QCOMPARE(d->edPayment->value(), paymentAfter);
            // Compared with the trimmed name, so a name of blanks reads back as empty.
            QCOMPARE(d->CreditorName(), name.trimmed()); // the entry is kept for correction
            return;
        }
        QVERIFY(fx->boxes.empty());
        // Exactly one row must be stored, with priority 1 and the values as entered.
        Statement st(fx->db(), QStringLiteral("SELECT Priority, DebtType, CreditorName, APR, Balance, Payment FROM Debts"));
        QVERIFY(st.step());
        QCOMPARE(st.getDouble(0), 1.0);
        QCOMPARE(st.getText(1), type);
        QCOMPARE(st.getText(2), name);
        QCOMPARE(st.getDouble(3), apr);
        QCOMPARE(st.getDouble(4), balance);
        QCOMPARE(st.getDouble(5), payment);
        QVERIFY(!st.step());
        QVERIFY(fx->session->IsModified());
        // The host's log records the Add/Update button as the source of the change.
        QCOMPARE(host->log.last(),
                 QStringLiteral("fDebts --> Inside SetModifiedToTrue --> btnAddUpdate updated the database"));
        // Back in add mode with cleared fields.
        QCOMPARE(d->RowID(), 0);
        QCOMPARE(d->CreditorName(), QString());
        QCOMPARE(d->Payment(), 0.0);
    }

    void storedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addRow("surrounding blanks") << "  Visa Gold  " << "Visa Gold";
        // The quotes and the semicolon must come back verbatim, and the Debts table must still be
        // there for the queries that follow.
        QTest::addRow("quotes and semicolon") << "O'Neil \"Bank\"; DROP TABLE Debts" << "O'Neil \"Bank\"; DROP TABLE Debts";
        // Accented and CJK text must round-trip unchanged through the table and the grid.
        QTest::addRow("unicode") << QStringLiteral("Crédit Äpfel 銀行") << QStringLiteral("Crédit Äpfel 銀行");
    }

    void storedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Only the surrounding blanks are removed; everything inside the name is kept.
        enter(QStringLiteral("Loan"), typed, 5, 1000, 100);
        d->btnAddUpdate->click();
        QCOMPARE(namesByRowid(), QStringList{stored});
        QCOMPARE(grid::text(d->sgDebts, 0, TfDebts::colCreditorName), stored);
    }

    void enterKeyAddsFromEveryField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // One row per entry-bar field, each pressing plain Return there; keypad Enter is sent with
        // the keypad modifier, as a keypad sends it.
        for (const char *f : {"edDebtType", "edCreditorName", "edAPR", "edBalance", "edPayment"})
            QTest::addRow("%s", f) << QString::fromLatin1(f) << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::addRow("keypad Enter") << "edBalance" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void enterKeyAddsFromEveryField()
    {
        QFETCH(QString, field);
        enter(QStringLiteral("Loan"), QStringLiteral("Car"), 4, 1000, 0);
        // Typed, not set: the number box must take the text before the save.
        d->edPayment->setFocus();
        d->edPayment->selectAll();
        QTest::keyClicks(d->edPayment, QStringLiteral("80"));
        auto *w = d->lytDebts->findChild<QWidget *>(field);
        QVERIFY(w);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Whichever field gets the key, the save must use the typed 80; a payment of 0 in the grid
        // would mean the typed text was never taken.
        QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(fx->boxes.empty());
        QCOMPARE(debtCount(), 1);
        QCOMPARE(d->GridPayment(0), 80.0);
    }

    void editKeepsUntouchedValuesExact()
    {
        // Three-decimal values go in by SQL because the entry bar refuses them, so the edit must
        // save values that the boxes cannot show exactly.
        addDebtSql(QStringLiteral("Credit Card"), QStringLiteral("Visa"), 19.99, 1234.565, 100.005);
        addDebtSql(QStringLiteral("Loan"), QStringLiteral("Car"), 3.5, 9000, 300);
        debtsChanged();
        // Found by name, since the grid's order need not be the order of insertion.
        const int row = gridNames().indexOf(QStringLiteral("Visa"));
        QVERIFY(row >= 0);

        // The Edit glyph loads the row into the bar and switches the button to Update.
        clickCell(row, TfDebts::colEdit);
        QCOMPARE(d->RowID(), d->GridRowID(row));
        QCOMPARE(d->btnAddUpdate->toolTip(), QStringLiteral("Update"));
        QCOMPARE(d->CreditorName(), QStringLiteral("Visa"));
        QCOMPARE(d->edBalance->text(), QStringLiteral("1,234.57")); // the box shows cents...

        d->edCreditorName->setText(QStringLiteral("Visa Platinum"));
        d->btnAddUpdate->click();
        QVERIFY(fx->boxes.empty());
        QCOMPARE(debtCount(), 2);
        Statement st(fx->db(), QStringLiteral("SELECT APR, Balance, Payment, DebtType FROM Debts WHERE CreditorName = 'Visa Platinum'"));
        QVERIFY(st.step());
        // ...but saves the stored values bit for bit (QCOMPARE on doubles is fuzzy).
        QVERIFY(st.getDouble(0) == 19.99);
        QVERIFY(st.getDouble(1) == 1234.565);
        QVERIFY(st.getDouble(2) == 100.005);
        QCOMPARE(st.getText(3), QStringLiteral("Credit Card"));
        // The save returns the bar to add mode.
        QCOMPARE(d->RowID(), 0);
        QCOMPARE(d->btnAddUpdate->toolTip(), QStringLiteral("Add"));
        verifyNumbering();

        // A changed field is saved as typed.
        const int again = gridNames().indexOf(QStringLiteral("Visa Platinum"));
        // GridCellClick takes the column first and then the row.
        d->GridCellClick(TfDebts::colEdit, again);
        // Only the balance changes, and it is saved exactly as set.
        d->edBalance->setValue(2000);
        d->btnAddUpdate->click();
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT Balance FROM Debts WHERE CreditorName = 'Visa Platinum'")).toDouble(),
                 2000.0);
        verifyNumbering();
    }

    // A promotion typed in the entry bar is stored as typed and shown in the
    // grid, or refused with the range while nothing is stored.
    void promotionTyped_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QDate>("month"); // invalid: None
        QTest::addColumn<bool>("deferred");
        QTest::addColumn<QString>("stored"); // PromoAPR|PromoEndDate|PromoDeferred; empty: refused
        QTest::addColumn<QString>("shown");  // the grid's text, or the refusal's
        // In this test the plan starts on 2027-01-01; the grid shows the rate with two decimals
        // and the end as month/year.
        QTest::addRow("zero through December") << "0" << QDate(2027, 12, 1) << false << "0|2027-12-01|0"
                                               << "0.00 % to 12/2027";
        // A promotion without its rate is refused, not taken as 0 %.
        QTest::addRow("blank rate, deferred") << "" << QDate(2027, 12, 1) << true << ""
                                              << "Sorry, the Promo APR must be from 0 to 60.00.";
        QTest::addRow("zero, deferred") << "0" << QDate(2027, 12, 1) << true << "0|2027-12-01|1"
                                        << "0.00 % to 12/2027, deferred";
        QTest::addRow("two decimals") << "2.99" << QDate(2027, 6, 1) << false << "2.99|2027-06-01|0"
                                      << "2.99 % to 06/2027";
        // A promotion that ends in the plan's start month is still shown as running.
        QTest::addRow("ends in the start month") << "0" << QDate(2027, 1, 1) << false << "0|2027-01-01|0"
                                                 << "0.00 % to 01/2027";
        // A promotion that ended before the start is stored anyway and shown as ended.
        QTest::addRow("ended before the start") << "1.5" << QDate(2026, 12, 1) << true << "1.5|2026-12-01|1"
                                                << "ended 12/2026";
        // Without a month, the typed 7 and the click are lost, so both promotion columns stay NULL
        // and PromoDeferred is 0.
        QTest::addRow("no month, no promotion") << "7" << QDate() << true << "||0" << "";
        // Rates above 60 and rates with a third decimal are each refused with their own text.
        QTest::addRow("over sixty") << "60.01" << QDate(2027, 12, 1) << false << ""
                                    << "Sorry, the Promo APR must be from 0 to 60.00.";
        QTest::addRow("three decimals") << "2.999" << QDate(2027, 12, 1) << false << ""
                                        << "Sorry, the Promo APR takes at most two decimals, such as 2.99.";
    }
    void promotionTyped()
    {
        QFETCH(QString, rate);
        QFETCH(QDate, month);
        QFETCH(bool, deferred);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        fx->session->SetMinPmtAllowed(25);
        // The start date is set and announced, so promotion months are judged against January
        // 2027.
        fx->db().execBatch(QStringLiteral("UPDATE Plan SET StartDate = '2027-01-01';"));
        debtsChanged();
        // At 24 % the floor is 60.00; the payment meets it whatever the promotion.
        enter(QStringLiteral("Credit Card"), QStringLiteral("Store"), 24, 2000, 60);
        // An invalid QDate leaves the month at None.
        d->SetPromoEnd(month);
        QCOMPARE(d->edPromoAPR->isEnabled(), month.isValid());
        QCOMPARE(d->ckPromoDeferred->isEnabled(), month.isValid());
        // Without a month the rate and check box take no input.
        d->edPromoAPR->setFocus();
        d->edPromoAPR->selectAll();
        // Select all and then Backspace empty the rate box, so a blank rate really reaches the
        // save empty.
        QTest::keyClick(d->edPromoAPR, Qt::Key_Backspace);
        QTest::keyClicks(d->edPromoAPR, rate);
        if (deferred)
            QTest::mouseClick(d->ckPromoDeferred, Qt::LeftButton);
        // The key goes to the rate box only when it is enabled; without a month it goes to the
        // payment box.
        QTest::keyClick(month.isValid() ? static_cast<QWidget *>(d->edPromoAPR) : d->edPayment, Qt::Key_Return);

        if (stored.isEmpty()) {
            // The refusal adds a second line to the text given in the row.
            expectRefused(shown + QStringLiteral("\nPlease correct it and try again."));
            QCOMPARE(d->lytDebts->focusWidget(), d->edPromoAPR);
            // The typed rate stays in its box to be corrected.
            QCOMPARE(d->edPromoAPR->text(), rate);
            return;
        }
        QVERIFY(fx->boxes.empty());
        QCOMPARE(grid::rowCount(d->sgDebts), 1);
        // In SQLite, concatenating NULL gives NULL, so the first branch prints the three values
        // when a month is stored, and the second prints a debt with no promotion as two empty
        // fields and the flag.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT PromoAPR || '|' || PromoEndDate || '|' || PromoDeferred FROM Debts "
                                                "WHERE PromoEndDate IS NOT NULL "
                                                "UNION ALL SELECT '||' || PromoDeferred FROM Debts "
                                                "WHERE PromoEndDate IS NULL AND PromoAPR IS NULL")).toString(),
                 stored);
        QCOMPARE(grid::text(d->sgDebts, 0, TfDebts::colPromotion), shown);
        // Back in add mode: no promotion, the rate and check box off.
        QVERIFY(!d->PromoEnd().isValid());
        // After the save the bar is cleared: no month, the rate box disabled and the check box
        // unticked.
        QVERIFY(!d->edPromoAPR->isEnabled() && !d->ckPromoDeferred->isChecked());
    }

    // A payment the 0 % promotion lets through but that will not cover the
    // interest after it: the loan is stored as typed and the person is told.
    void aPaymentThatWillNotCoverTheInterestIsStoredWithAWarning()
    {
        fx->session->SetMinPmtAllowed(25);
        fx->db().execBatch(QStringLiteral("UPDATE Plan SET StartDate = '2027-01-01';"));
        debtsChanged();
        enter(QStringLiteral("Loan"), QStringLiteral("Car"), 24, 3000, 25);
        d->SetPromoEnd(QDate(2027, 3, 1));
        d->edPromoAPR->setValue(0);
        // January to March at 0 % take 3 × 25 = 75 off the 3,000, leaving 2,925.00 in April. At 24
        // % a year, 2 % a month on that is 58.50, more than the 25 paid.
        QTest::keyClick(d->edPayment, Qt::Key_Return);
        QCOMPARE(fx->boxes.size(), std::size_t(1));
        // The warning has kind 0, unlike the refusals' 1, and it does not stop the save.
        QCOMPARE(fx->boxes[0].kind, 0);
        QVERIFY2(fx->boxes[0].text.contains(QStringLiteral("from April 2027 a month's interest at 24.00 % on the "
                                                           "2,925.00 still owed is 58.50")),
                 qPrintable(fx->boxes[0].text));
        // Stored as typed: a payment of 25 and a promotion rate of 0.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT Payment || '|' || PromoAPR FROM Debts")).toString(),
                 QStringLiteral("25|0"));
    }

    // A promotion month typed that the box cannot read stores nothing: the
    // debt would otherwise get the month the box still shows.
    void anUnreadPromotionMonthStoresNothing()
    {
        fx->db().execBatch(QStringLiteral("UPDATE Plan SET StartDate = '2027-01-01';"));
        debtsChanged();
        enter(QStringLiteral("Credit Card"), QStringLiteral("Store"), 24, 2000, 60);
        d->SetPromoEnd(QDate(2027, 6, 1));
        d->lytDebts->show();
        // The window is made active so the typed keys reach the date box.
        d->lytDebts->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d->lytDebts));
        d->dtPromoEnd->setFocus();
        // The text is typed, not set by code, so the box still holds text it has not accepted when
        // focus moves on.
        QTest::keyClicks(d->dtPromoEnd, QStringLiteral("06/20"));
        d->edPromoAPR->setFocus();
        d->edPromoAPR->setValue(0);
        // The rate is set and focus moved away first, then Add is clicked directly.
        d->btnAddUpdate->click();
        QCOMPARE(fx->boxes.size(), std::size_t(1));
        QVERIFY2(fx->boxes[0].text.startsWith(QStringLiteral("Nothing was stored: the promotion month typed")),
                 qPrintable(fx->boxes[0].text));
        // The box explains the refusal, and no row reaches the grid.
        QCOMPARE(grid::rowCount(d->sgDebts), 0);
    }

    // A card entered part-way through a deferred promotion brings the interest
    // held so far; the box takes it only with a deferred promotion.
    void deferredInterestSoFar_data()
    {
        QTest::addColumn<bool>("deferred");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // DeferredHeld; empty: refused
        // 32.61 typed in the held box is stored as 32.61; a blank held box, or no deferral at all,
        // stores 0.
        QTest::addRow("held amount kept") << true << "32.61" << "32.61";
        QTest::addRow("none held") << true << "" << "0";
        QTest::addRow("not deferred: nothing held") << false << "" << "0";
        // A third decimal is refused, and focus goes back to the held box.
        QTest::addRow("three decimals refused") << true << "32.615" << "";
    }
    void deferredInterestSoFar()
    {
        QFETCH(bool, deferred);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        fx->db().execBatch(QStringLiteral("UPDATE Plan SET StartDate = '2027-01-01';"));
        debtsChanged();
        enter(QStringLiteral("Credit Card"), QStringLiteral("Store"), 24, 2000, 60);
        d->SetPromoEnd(QDate(2027, 6, 1));
        d->edPromoAPR->setValue(0);
        // With a month and a rate but no deferral the held box is disabled; ticking deferred
        // enables it.
        QVERIFY(!d->edDeferredHeld->isEnabled());
        d->ckPromoDeferred->setChecked(deferred);
        QCOMPARE(d->edDeferredHeld->isEnabled(), deferred);
        if (deferred) {
            d->edDeferredHeld->setFocus();
            d->edDeferredHeld->selectAll();
            QTest::keyClick(d->edDeferredHeld, Qt::Key_Backspace);
            QTest::keyClicks(d->edDeferredHeld, typed);
        }
        d->btnAddUpdate->click();
        if (stored.isEmpty()) {
            QCOMPARE(fx->boxes.size(), std::size_t(1));
            QCOMPARE(grid::rowCount(d->sgDebts), 0);
            QCOMPARE(d->lytDebts->focusWidget(), d->edDeferredHeld);
            return;
        }
        QVERIFY(fx->boxes.empty());
        // Read back as text, so 0 and 32.61 compare as SQLite prints them.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT DeferredHeld FROM Debts")).toString(), stored);
        // Editing the debt shows the amount again.
        clickCell(0, TfDebts::colEdit);
        // Editing the debt loads the stored amount back into the box.
        QCOMPARE(d->edDeferredHeld->value(), stored.toDouble());
    }

    // The edit glyph fills the promotion; Delete on the month clears it, the
    // first arrow key from None starts at the plan's start month; the grid
    // follows the start month; a save of unchanged values is no change.
    void promotionEditAndClear()
    {
        // The stored end date falls mid-month, on 15 December, the promotion is deferred, and the
        // plan starts in January 2027.
        fx->db().execBatch(QStringLiteral(
            "UPDATE Plan SET StartDate = '2027-01-01';"
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, "
            "PromoDeferred) VALUES (1, 'Credit Card', 'Store', 24, 2000, 60, 2.99, '2027-12-15', 1);"));
        debtsChanged();
        // The tooltip adds the rate that follows the promotion and the month the waived interest
        // is charged, the one after the end.
        QCOMPARE(grid::text(d->sgDebts, 0, TfDebts::colPromotion), QStringLiteral("2.99 % to 12/2027, deferred"));
        const QModelIndex cell = grid::at(d->sgDebts, 0, TfDebts::colPromotion);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("2.99 % through December 2027, then 24.00 %; interest deferred: if not paid off by then, "
                                "the interest waived is charged in January 2028"));

        // A start month after the end shows the promotion as ended; moving the start back to
        // December shows it running again.
        fx->session->SetStartMonth(1, QDate(2028, 1, 1));
        QCOMPARE(grid::text(d->sgDebts, 0, TfDebts::colPromotion), QStringLiteral("ended 12/2027"));
        fx->session->SetStartMonth(1, QDate(2027, 12, 1));
        QCOMPARE(grid::text(d->sgDebts, 0, TfDebts::colPromotion), QStringLiteral("2.99 % to 12/2027, deferred"));

        clickCell(0, TfDebts::colEdit);
        // The edit loads the month as its first day, 2027-12-01, although 15 December is stored.
        QCOMPARE(d->PromoEnd(), QDate(2027, 12, 1));
        QCOMPARE(d->dtPromoEnd->text(), QStringLiteral("December 2027"));
        QCOMPARE(d->edPromoAPR->text(), QStringLiteral("2.99"));
        QVERIFY(d->ckPromoDeferred->isChecked() && d->edPromoAPR->isEnabled());
        // Marks the session saved, so the next check shows that an unchanged save counts as no
        // change.
        fx->markSaved();
        d->btnAddUpdate->click();
        QVERIFY(fx->boxes.empty());
        QVERIFY(!fx->session->IsModified());
        // Saving unchanged values keeps the stored 15th, not the first of the month that the box
        // shows.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT PromoEndDate FROM Debts")).toString(), QStringLiteral("2027-12-15"));

        // With a month, Tab runs from the payment through the promotion to the buttons.
        clickCell(0, TfDebts::colEdit);
        d->lytDebts->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d->lytDebts));
        d->edPayment->setFocus();
        QStringList order;
        // Presses Tab at most 8 times, stopping once the Add/Update button has focus.
        for (int i = 0; i < 8 && !d->btnAddUpdate->hasFocus(); ++i) {
            QWidget *at = QApplication::focusWidget();
            QVERIFY(at);
            // A widget with a focus proxy is recorded under the proxy's name, and repeats in a row
            // are collapsed into one entry.
            const QString name = (at->focusProxy() ? at->focusProxy() : at)->objectName();
            if (order.isEmpty() || order.last() != name)
                order << name;
            QTest::keyClick(at, Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"edPayment", "dtPromoEnd", "edPromoAPR", "ckPromoDeferred", "edDeferredHeld"}));

        d->dtPromoEnd->setFocus();
        // Delete clears the month to None and switches off the rate box and the check box.
        QTest::keyClick(d->dtPromoEnd, Qt::Key_Delete);
        QCOMPARE(d->dtPromoEnd->text(), QStringLiteral("None"));
        QVERIFY(!d->edPromoAPR->isEnabled() && !d->ckPromoDeferred->isEnabled());
        // From None, the first Up gives the plan's start month, which was moved to December 2027
        // above, so 2027-12-01.
        QTest::keyClick(d->dtPromoEnd, Qt::Key_Up);
        QCOMPARE(d->PromoEnd(), QDate(2027, 12, 1));
        QVERIFY(d->edPromoAPR->isEnabled());
        QTest::keyClick(d->dtPromoEnd, Qt::Key_Delete);
        // Clearing the month and pressing Return saves the debt without a promotion, which counts
        // as a change.
        QTest::keyClick(d->dtPromoEnd, Qt::Key_Return);
        QVERIFY(fx->boxes.empty());
        QVERIFY(fx->session->IsModified());
        QCOMPARE(grid::rowCount(d->sgDebts), 1);
        QCOMPARE(grid::text(d->sgDebts, 0, TfDebts::colPromotion), QString());
        // Both promotion columns must be NULL and the deferred flag 0.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT PromoAPR IS NULL AND PromoEndDate IS NULL AND PromoDeferred = 0 "
                                                "FROM Debts")).toInt(), 1);
    }

    // A reload during an edit drops it, so the next Add makes a new debt instead of overwriting
    // Car.
    void refreshLeavesUpdateMode()
    {
        addDebtSql(QStringLiteral("Loan"), QStringLiteral("Car"), 3.5, 9000, 300);
        debtsChanged();
        d->GridCellClick(TfDebts::colEdit, 0);
        QCOMPARE(d->RowID(), 1);
        // A strategy change elsewhere refreshes the list.
        useStrategy(QStringLiteral("Snowball"));
        debtsChanged();
        QCOMPARE(d->RowID(), 0);
        QCOMPARE(d->btnAddUpdate->toolTip(), QStringLiteral("Add"));
        enter(QStringLiteral("Loan"), QStringLiteral("Boat"), 1, 500, 100);
        d->btnAddUpdate->click();
        QCOMPARE(debtCount(), 2);
        QCOMPARE(namesByRowid().count(QStringLiteral("Car")), 1);
    }

    void cancelLeavesUpdateMode()
    {
        addDebtSql(QStringLiteral("Loan"), QStringLiteral("Car"), 3.5, 9000, 300);
        debtsChanged();
        d->GridCellClick(TfDebts::colEdit, 0);
        // Cancel drops the edit and clears the bar without marking anything modified.
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        QCOMPARE(d->RowID(), 0);
        QCOMPARE(d->CreditorName(), QString());
        QCOMPARE(d->btnAddUpdate->toolTip(), QStringLiteral("Add"));
        QVERIFY(!fx->session->IsModified());
    }

    void unknownDebtTypeIsKept()
    {
        // "Mortgage" is not among the types the box lists; editing the debt adds it as an item, so
        // the save keeps it.
        addDebtSql(QStringLiteral("Mortgage"), QStringLiteral("House"), 0, 100000, 900);
        debtsChanged();
        d->GridCellClick(TfDebts::colEdit, 0);
        QCOMPARE(d->DebtType(), QStringLiteral("Mortgage"));
        d->edCreditorName->setText(QStringLiteral("Home"));
        d->btnAddUpdate->click();
        QVERIFY(fx->boxes.empty());
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT DebtType FROM Debts")).toString(), QStringLiteral("Mortgage"));
        // The extra item lives only while that debt is edited.
        QCOMPARE(d->edDebtType->count(), 2);
        // After the save, the type box is back at Credit Card.
        QCOMPARE(d->DebtType(), QStringLiteral("Credit Card"));
    }

    void deleteAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<bool>("byKey"); // the Delete key on the selected row
        // mrYes and mrNo are the replies queued for the question; only Yes removes B.
        QTest::addRow("yes") << mrYes << QStringList{"A", "C"} << false;
        QTest::addRow("no") << mrNo << QStringList{"A", "B", "C"} << false;
        QTest::addRow("Delete key, yes") << mrYes << QStringList{"A", "C"} << true;
        QTest::addRow("Delete key, no") << mrNo << QStringList{"A", "B", "C"} << true;
    }

    void deleteAsks()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, remaining);
        QFETCH(bool, byKey);
        // Custom keeps the order of insertion, so B sits in grid row 1.
        useStrategy(QStringLiteral("Custom"));
        for (const char *n : {"A", "B", "C"})
            addDebtSql(QStringLiteral("Loan"), QString::fromLatin1(n), 5, 1000, 100);
        debtsChanged();
        const int tabsBefore = host->planChangedCalls;
        // This is the reply the fixture gives to the next question.
        fx->answers.push_back(answer);

        if (byKey) {
            // The Delete key acts on the current row wherever the current cell is; here the cell
            // is in the Balance column.
            grid::setCurrentCell(d->sgDebts, 1, TfDebts::colBalance);
            QTest::keyClick(d->sgDebts, Qt::Key_Delete);
        } else {
            clickCell(1, TfDebts::colDelete);
        }

        QCOMPARE(int(fx->boxes.size()), 1);
        // The question names the debt, and only Yes deletes it.
        QCOMPARE(fx->boxes[0].text, QStringLiteral("Are you sure you want to permanently delete the debt \"B\"?\n"
                                                   "( Warning, this action cannot be undone. )"));
        QCOMPARE(fx->boxes[0].kind, 0);
        QCOMPARE(fx->boxes[0].buttons, mbYesNo);
        // No is the default button, so Enter alone keeps the debt.
        QVERIFY(fx->boxes[0].noByDefault);
        QCOMPARE(namesByRowid(), remaining);
        QCOMPARE(gridNames(), remaining);
        verifyNumbering();
        // Only Yes marks the session modified, and only then is the host told of a plan change.
        QCOMPARE(fx->session->IsModified(), answer == mrYes);
        if (answer == mrYes) {
            QVERIFY(host->planChangedCalls > tabsBefore);
            QCOMPARE(host->log.last(),
                     QStringLiteral("fDebts --> Inside SetModifiedToTrue --> colDelete updated the database"));
        }
    }

    void deleteLastDebtEmptiesSummary()
    {
        addDebtSql(QStringLiteral("Loan"), QStringLiteral("Car"), 3.5, 9000, 300);
        debtsChanged();
        QCOMPARE(d->lblLoansValue->text(), QStringLiteral("1"));
        // Removing the only debt drops every total back to 0.
        d->GridCellClick(TfDebts::colDelete, 0);
        QCOMPARE(grid::rowCount(d->sgDebts), 0);
        for (QLabel *l : {d->lblBalanceValue, d->lblPaymentValue, d->lblCardsValue, d->lblLoansValue})
            QCOMPARE(l->text(), QStringLiteral("0"));
    }

    void newDebtPlacement_data()
    {
        QTest::addColumn<QString>("strategy");
        QTest::addColumn<QStringList>("order");
        // Keys: Avalanche A 21.03, B 19.82, C 12.95, N 20.89; Snowball A .030, B .025, C .049, N .885.
        QTest::addRow("Avalanche") << "Avalanche" << QStringList{"A", "N", "B", "C"};
        QTest::addRow("Snowball") << "Snowball" << QStringList{"N", "C", "A", "B"};
        // Under Custom, a new debt goes after all the others.
        QTest::addRow("Custom keeps new last") << "Custom" << QStringList{"A", "B", "C", "N"};
    }

    void newDebtPlacement()
    {
        QFETCH(QString, strategy);
        QFETCH(QStringList, order);
        useStrategy(strategy);
        addDebtSql(QStringLiteral("Credit Card"), QStringLiteral("A"), 21, 1000, 30);
        addDebtSql(QStringLiteral("Credit Card"), QStringLiteral("B"), 19.8, 2000, 50);
        addDebtSql(QStringLiteral("Loan"), QStringLiteral("C"), 12.9, 500, 25);
        debtsChanged();
        enter(QStringLiteral("Credit Card"), QStringLiteral("N"), 20, 100, 90);
        d->btnAddUpdate->click();
        QVERIFY(fx->boxes.empty());
        QCOMPARE(gridNames(), order);
        // The table is rewritten in the shown order, so the rowids follow it too.
        QCOMPARE(namesByRowid(), order);
        verifyNumbering();
    }

    void avalancheKeyIsASum_data()
    {
        QTest::addColumn<QList<double>>("debts"); // APR, balance, payment per debt
        QTest::addColumn<QStringList>("order");
        // Keys come to about 12.93, 21.03 and 19.82 for d1, d2 and d3, so the larger-key-first
        // order is d2, d3, d1. In the second row, 17.5 is 21 % of 1,000 over twelve and 16.5 is
        // 19.8 % of 1,000 over twelve, so each payment is its ratio times the balance plus that
        // amount plus 0.01.
        QTest::addRow("rates with small payments") << QList<double>{12.9, 800, 25, 21, 1000, 30, 19.8, 2000, 50}
                                                   << QStringList{"d2", "d3", "d1"};
        // 19.8 + 1.3 = 21.1 beats 21 + 0.05 = 21.05.
        QTest::addRow("payment ratio lifts a lower rate")
            << QList<double>{21, 1000, 0.05 * (1000 + 17.5 + 0.01), 19.8, 1000, 1.3 * (1000 + 16.5 + 0.01)}
            << QStringList{"d2", "d1"};
    }

    void avalancheKeyIsASum()
    {
        QFETCH(QList<double>, debts);
        QFETCH(QStringList, order);
        // Steps through the list three values at a time, naming the debts d1, d2 and so on in
        // order.
        for (int i = 0; i + 2 < debts.size(); i += 3)
            addDebtSql(QStringLiteral("Credit Card"), QStringLiteral("d%1").arg(i / 3 + 1), debts[i], debts[i + 1],
                       debts[i + 2]);
        debtsChanged();
        QCOMPARE(gridNames(), order);
        verifyNumbering();
    }

    void customKeepsStoredOrder()
    {
        useStrategy(QStringLiteral("Custom"));
        // Priorities out of rowid order, as a saved manual order may be.
        fx->db().execBatch(QStringLiteral(
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES (3, 'Loan', 'x', 30, 100, 50);"
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES (1, 'Loan', 'y', 1, 100, 50);"
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES (2, 'Loan', 'z', 9, 100, 50);"));
        debtsChanged();
        // The grid follows the stored priorities 1, 2, 3, giving y, z, x, and verifyNumbering
        // shows the table renumbered to rowids 1..3 in that order.
        QCOMPARE(gridNames(), (QStringList{"y", "z", "x"}));
        verifyNumbering();
    }

    void gridAndSummaryTexts()
    {
        addDebtSql(QStringLiteral("Credit Card"), QStringLiteral("a"), 15.69, 2000000, 60000.4);
        addDebtSql(QStringLiteral("Credit Card"), QStringLiteral("b"), 19.8, 1234.5, 50);
        addDebtSql(QStringLiteral("Loan"), QStringLiteral("c"), 18, 0.49, 25);
        debtsChanged();
        // c comes first because its payment of 25 against a 0.49 balance gives it by far the
        // largest key.
        QCOMPARE(gridNames(), (QStringList{"c", "b", "a"}));
        // The APR shows without trailing zeros, and the balance with grouping and two decimals.
        const QStringList apr{"18", "19.8", "15.69"}, bal{"0.49", "1,234.50", "2,000,000.00"};
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(grid::text(d->sgDebts, r, TfDebts::colAPR), apr[r]);
            QCOMPARE(grid::text(d->sgDebts, r, TfDebts::colBalance), bal[r]);
            QCOMPARE(grid::alignment(d->sgDebts, r, TfDebts::colPriority) & Qt::AlignHorizontal_Mask,
                     int(Qt::AlignHCenter));
            QCOMPARE(grid::alignment(d->sgDebts, r, TfDebts::colBalance) & Qt::AlignHorizontal_Mask,
                     int(Qt::AlignRight));
            QCOMPARE(grid::icon(d->sgDebts, r, TfDebts::colEdit).cacheKey(), images->icon32(15).cacheKey());
        }
        // A reload leaves no row selected.
        QVERIFY(d->sgDebts->selectionModel()->selectedRows().isEmpty());
        // Totals are rounded to whole units: 2,000,000 + 1,234.5 + 0.49 = 2,001,234.99 shows as
        // 2,001,235, and 60,000.4 + 50 + 25 = 60,075.4 shows as 60,075.
        QCOMPARE(d->lblBalanceValue->text(), QStringLiteral("2,001,235"));
        QCOMPARE(d->lblPaymentValue->text(), QStringLiteral("60,075"));
        QCOMPARE(d->lblCardsValue->text(), QStringLiteral("2"));
        QCOMPARE(d->lblLoansValue->text(), QStringLiteral("1"));
    }

    void move_data()
    {
        QTest::addColumn<QString>("strategy");
        QTest::addColumn<int>("row");           // row to click or to select; -1 selects none
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("via"); // "cell", "header" or "keys" (Ctrl+Up/Down)
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selected");      // -1: nothing moved

        // same is the starting order, expected whenever nothing moves.
        const QStringList same{"d1", "d2", "d3", "d4"};
        const int up = TfDebts::colMoveUp, down = TfDebts::colMoveDown;
        // Moving d3 up swaps it with d2, and it stays selected in row 1.
        QTest::addRow("third up under Snowball") << "Snowball" << 2 << up << "cell"
                                                 << QStringList{"d1", "d3", "d2", "d4"} << 1;
        QTest::addRow("second down under Custom") << "Custom" << 1 << down << "cell"
                                                  << QStringList{"d1", "d3", "d2", "d4"} << 2;
        // A click on a move header acts on the selected row, so d4 in row 3 goes up to row 2.
        QTest::addRow("header up with a row selected") << "Avalanche" << 3 << up << "header"
                                                       << QStringList{"d1", "d2", "d4", "d3"} << 2;
        QTest::addRow("header down with a row selected") << "Custom" << 0 << down << "header"
                                                         << QStringList{"d2", "d1", "d3", "d4"} << 1;
        QTest::addRow("first row up") << "Snowball" << 0 << up << "cell" << same << -1;
        QTest::addRow("last row down") << "Snowball" << 3 << down << "cell" << same << -1;
        QTest::addRow("header up on first row") << "Custom" << 0 << up << "header" << same << -1;
        QTest::addRow("header down on last row") << "Custom" << 3 << down << "header" << same << -1;
        // With no row selected, or on a header other than the move columns, nothing happens.
        QTest::addRow("header with no row selected") << "Custom" << -1 << up << "header" << same << -1;
        QTest::addRow("header of another column") << "Custom" << 2 << int(TfDebts::colBalance) << "header" << same << -1;
        QTest::addRow("Ctrl+Up under Snowball") << "Snowball" << 2 << up << "keys"
                                                << QStringList{"d1", "d3", "d2", "d4"} << 1;
        QTest::addRow("Ctrl+Down under Custom") << "Custom" << 1 << down << "keys"
                                                << QStringList{"d1", "d3", "d2", "d4"} << 2;
        QTest::addRow("Ctrl+Up on first row") << "Custom" << 0 << up << "keys" << same << -1;
        QTest::addRow("Ctrl+Down on last row") << "Avalanche" << 3 << down << "keys" << same << -1;
    }

    void move()
    {
        QFETCH(QString, strategy);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, via);
        QFETCH(QStringList, order);
        QFETCH(int, selected);

        useStrategy(strategy);
        // Same order under every strategy: APR 0, payment shares falling.
        for (int i = 1; i <= 4; ++i)
            addDebtSql(QStringLiteral("Loan"), QStringLiteral("d%1").arg(i), 0, 1000, 500 - 100 * i);
        // Payments of 400, 300, 200 and 100 on balances of 1,000 give d1 the largest share and d4
        // the smallest.
        debtsChanged();
        QCOMPARE(gridNames(), (QStringList{"d1", "d2", "d3", "d4"}));

        const int changesBefore = host->planChangedCalls;
        const int strategyChangesBefore = host->strategyChangedCalls;

        int keptColumn = column;
        if (via == QLatin1String("header")) {
            if (row >= 0)
                d->sgDebts->selectRow(row);
            // The current column is recorded before the header click, because the move must not
            // change it.
            keptColumn = grid::currentColumn(d->sgDebts);
            clickHeader(column);
        } else if (via == QLatin1String("keys")) {
            // The current cell sets which row Ctrl+Up or Ctrl+Down moves.
            grid::setCurrentCell(d->sgDebts, row, TfDebts::colCreditorName);
            keptColumn = TfDebts::colCreditorName;
            QTest::keyClick(d->sgDebts, column == TfDebts::colMoveUp ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
        } else {
            clickCell(row, column);
        }

        QCOMPARE(gridNames(), order);
        QCOMPARE(namesByRowid(), order);
        verifyNumbering();
        if (selected < 0) {
            // When nothing moves, nothing is announced or modified, and the sort clause still
            // matches the strategy.
            QCOMPARE(host->planChangedCalls, changesBefore);
            QVERIFY(!fx->session->IsModified());
            QCOMPARE(fx->session->SortClause(), SortClauseForStrategy(strategy));
            return;
        }
        // One change announced: the order, and the strategy when it was not custom yet.
        QCOMPARE(host->planChangedCalls, changesBefore + 1);
        QCOMPARE(host->strategyChangedCalls - strategyChangesBefore, strategy == QLatin1String("Custom") ? 0 : 1);
        // A move turns the strategy into Custom, after which the order is sorted by Priority.
        QCOMPARE(fx->session->Plan().Plan()->strategy, QStringLiteral("Custom"));
        QCOMPARE(fx->session->SortClause(), QStringLiteral("Priority"));
        const QModelIndexList sel = d->sgDebts->selectionModel()->selectedRows();
        QCOMPARE(sel.size(), 1);
        QCOMPARE(sel[0].row(), selected);
        // The moved row stays selected, and the current column is kept.
        QCOMPARE(grid::currentColumn(d->sgDebts), keptColumn);
        QVERIFY(fx->session->IsModified());
        // The log names the move column, whichever way the move was made.
        QCOMPARE(host->log.last(), QStringLiteral("fDebts --> Inside SetModifiedToTrue --> %1 updated the database")
                                       .arg(TfDebts::ColumnName(column)));
        // A move leaves the bar in add mode.
        QCOMPARE(d->RowID(), 0);
    }

    // Enter or F2 on the grid loads the selected debt into the entry bar as
    // the Edit glyph does; Escape on the grid leaves it without saving.
    void editKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Return") << int(Qt::Key_Return);
        QTest::addRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::addRow("F2") << int(Qt::Key_F2);
    }
    void editKeys()
    {
        QFETCH(int, key);
        useStrategy(QStringLiteral("Custom"));
        for (const char *n : {"A", "B", "C"})
            addDebtSql(QStringLiteral("Loan"), QString::fromLatin1(n), 5, 1000, 100);
        debtsChanged();
        grid::setCurrentCell(d->sgDebts, 1, TfDebts::colBalance);
        // Keypad Enter is sent with the keypad modifier, as a real keypad sends it.
        QTest::keyClick(d->sgDebts, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(d->RowID(), d->GridRowID(1));
        QCOMPARE(d->CreditorName(), QStringLiteral("B"));
        QCOMPARE(d->btnAddUpdate->toolTip(), QStringLiteral("Update"));
        QCOMPARE(d->btnAddUpdate->accessibleName(), QStringLiteral("Update debt"));

        d->edCreditorName->setText(QStringLiteral("Changed"));
        // Escape drops the edit: the typed name is lost, nothing is stored and no box is shown.
        QTest::keyClick(d->sgDebts, Qt::Key_Escape);
        QCOMPARE(d->RowID(), 0);
        QCOMPARE(d->btnAddUpdate->accessibleName(), QStringLiteral("Add debt"));
        QCOMPARE(namesByRowid(), (QStringList{"A", "B", "C"}));
        QVERIFY(fx->boxes.empty());
        QVERIFY(!fx->session->IsModified());
    }

    void themeAdjustments()
    {
        addDebtSql(QStringLiteral("Loan"), QStringLiteral("Car"), 3.5, 9000, 300);
        debtsChanged();
        // In the light theme the labels use #696969; after a switch to dark, all five use #a9a9a9.
        QVERIFY(d->Label1->styleSheet().contains(QStringLiteral("#696969")));
        d->GridCellClick(TfDebts::colEdit, 0);
        // The update button's image depends on both the theme and whether a debt is being edited.
        QCOMPARE(d->btnAddUpdate->icon().cacheKey(), images->icon32(10).cacheKey());

        // The panel learns of the new theme only through the call to MakeThemeAdjustments.
        Theme::Set(tsDark);
        d->MakeThemeAdjustments();
        for (QLabel *l : {d->Label1, d->Label2, d->Label3, d->Label4, d->Label5})
            QVERIFY(l->styleSheet().contains(QStringLiteral("#a9a9a9")));
        QCOMPARE(d->btnAddUpdate->icon().cacheKey(), images->icon32(31).cacheKey());
        QCOMPARE(d->RowID(), 1); // still editing

        // Cancel returns the bar to add mode, and the button gets the add image for the dark
        // theme.
        d->btnCancelClick();
        QCOMPARE(d->btnAddUpdate->icon().cacheKey(), images->icon32(9).cacheKey());
    }
};

// QTEST_MAIN makes a QApplication here because widgets are in use, and the panel's widgets need
// one.
QTEST_MAIN(Test_debts)
#include "tst_debts.moc"
#include "ui/widgets/Theme.h"
