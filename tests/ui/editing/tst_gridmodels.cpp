// The debts and one-off grids' models over a real working plan: what each
// cell shows and stores, and a model that stays consistent while rows come
// and go.
#include "UiFixture.h"

#include "store/WorkingPlan.h"
#include "ui/editing/TDebtsModel.h"
#include "ui/editing/TOneOffsModel.h"
#include "ui/widgets/TdmImages.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using D = TDebtsModel;
using O = TOneOffsModel;

// Each test gets a fresh UiFixture from init, and cleanup drops it, so no test sees another's
// rows. images is built once for the whole run because its icons are compared by identity.
class Test_gridmodels : public QObject {
    Q_OBJECT

    std::optional<TdmImages> images;
    std::unique_ptr<UiFixture> fx;

    // Builds a new WorkingPlan over the current fixture's database on every call. It therefore
    // always reaches the running test's fixture, and the rows are re-read after each change
    // instead of being held across tests.
    WorkingPlan plan() { return WorkingPlan(fx->db()); }

    // Collects one role's horizontal header for every column, in column order, so a whole header
    // row is compared in one QCOMPARE. A column with nothing for that role yields an empty string,
    // because an invalid QVariant converts to one.
    static QStringList headers(const QAbstractItemModel &m, int role)
    {
        QStringList out;
        for (int c = 0; c < m.columnCount(); ++c)
            out << m.headerData(c, Qt::Horizontal, role).toString();
        return out;
    }

private slots:
    // Created once, before the first test, and kept for all of them; glyphsAreTheImagesIcons
    // compares the models' icons against this instance.
    void initTestCase() { images.emplace(); }
    // A fresh fixture per test, so every test starts from the same database and message-box
    // record.
    void init() { fx = std::make_unique<UiFixture>(); }
    void cleanup() { fx.reset(); }

    // The model changes only through SetRows: after each store change the rows are read again and
    // handed over whole.
    void debtsModelFollowsTheStore()
    {
        D model;
        // Attached before the first SetRows so that it checks every reset the model reports and
        // fails the test through QtTest on any inconsistency.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString sort = QStringLiteral("Priority");
        model.SetRows(plan().Debts(sort));
        QCOMPARE(model.rowCount(), 0);
        // Glyph columns have an empty display header and carry their name only in the accessible
        // role, as the next comparison shows; text columns are the reverse.
        QCOMPARE(headers(model, Qt::DisplayRole),
                 (QStringList{"", "RowID", "Priority", "Type", "Creditor Name", "APR", "Balance", "Payment", "", "", "",
                              "Promotion"}));
        QCOMPARE(headers(model, Qt::AccessibleTextRole),
                 (QStringList{"Delete", "", "", "", "", "", "", "", "Move up", "Move down", "Edit", ""}));

        // Each save passes a row id of 0, and three rows appear afterwards, so 0 adds a new debt
        // rather than updating one.
        for (const char *name : {"Visa", "Car", "Store"})
            QVERIFY(plan().SaveDebt(0, {WorkingPlan::Loan, QString::fromLatin1(name), 5, 1000, 100}, 25).accepted);
        model.SetRows(plan().Debts(sort));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(2, D::colCreditorName).data().toString(), QStringLiteral("Store"));

        // The row id comes from colRowID's UserRole, the stored value. Row 1 is Car, so saving
        // with that id turns Car into Truck in place.
        const int car = model.index(1, D::colRowID).data(Qt::UserRole).toInt();
        QVERIFY(plan().SaveDebt(car, {WorkingPlan::Loan, QStringLiteral("Truck"), 5, 1000, 100}, 25).accepted);
        // Row(0) is Visa; once it is deleted, Truck moves up to row 0 and Store follows it.
        plan().DeleteDebt(model.Row(0)->rowId);
        model.SetRows(plan().Debts(sort));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, D::colCreditorName).data().toString(), QStringLiteral("Truck"));
        // Past the last row, Row gives nullptr and data gives an invalid QVariant instead of
        // failing.
        QCOMPARE(model.Row(2), nullptr);
        QVERIFY(!model.index(2, D::colCreditorName).data().isValid());
    }

    // Each case names one cell by row, column and role, with the exact QVariant expected. Row 0 is
    // Visa (priority 1) and row 1 is Car (priority 2.5), as debtsCells inserts them.
    void debtsCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        const int show = Qt::DisplayRole, store = Qt::UserRole, align = Qt::TextAlignmentRole;
        // The displayed rate drops trailing zeros, so 19.8 shows as 19.8 and 18 as 18, while
        // UserRole keeps the raw double.
        QTest::addRow("rate to two places") << 0 << int(D::colAPR) << show << QVariant(QStringLiteral("19.8"));
        QTest::addRow("whole rate") << 1 << int(D::colAPR) << show << QVariant(QStringLiteral("18"));
        QTest::addRow("rate stored") << 0 << int(D::colAPR) << store << QVariant(19.8);
        // Money shows rounded to cents with grouping, 1234.567 as 1,234.57, yet UserRole keeps
        // 1234.567 unrounded.
        QTest::addRow("balance in cents") << 0 << int(D::colBalance) << show << QVariant(QStringLiteral("1,234.57"));
        QTest::addRow("balance stored whole") << 0 << int(D::colBalance) << store << QVariant(1234.567);
        QTest::addRow("grouped payment") << 1 << int(D::colPayment) << show << QVariant(QStringLiteral("2,000,000.00"));
        // Priority may be fractional: 2.5 shows as 2.5 and is stored as 2.5.
        QTest::addRow("half-step priority") << 1 << int(D::colPriority) << show << QVariant(QStringLiteral("2.5"));
        QTest::addRow("priority stored") << 1 << int(D::colPriority) << store << QVariant(2.5);
        // Car is the second insert into an empty table, so its rowid is 2.
        QTest::addRow("row id") << 1 << int(D::colRowID) << store << QVariant(2);
        QTest::addRow("type stored") << 1 << int(D::colDebtType) << store << QVariant(QStringLiteral("Loan"));
        QTest::addRow("amount right") << 0 << int(D::colBalance) << align
                                      << QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        QTest::addRow("priority centred") << 0 << int(D::colPriority) << align
                                          << QVariant::fromValue(Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter));
        // Glyph columns show no text. In AccessibleTextRole they join the action to the creditor,
        // as in Move down Car, while text columns give none and leave the view to read the shown
        // value.
        QTest::addRow("glyph has no text") << 0 << int(D::colEdit) << show << QVariant(QString());
        QTest::addRow("glyph names its row") << 1 << int(D::colMoveDown) << int(Qt::AccessibleTextRole)
                                             << QVariant(QStringLiteral("Move down Car"));
        QTest::addRow("text cell speaks as shown") << 1 << int(D::colCreditorName) << int(Qt::AccessibleTextRole)
                                                   << QVariant();
    }
    void debtsCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(QVariant, value);
        // Rows go straight into the table with SQL, so values such as a three-decimal balance
        // reach the model exactly as stored.
        fx->db().execBatch(QStringLiteral(
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES (1, 'Credit Card', 'Visa', 19.8, 1234.567, 100.005);"
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES (2.5, 'Loan', 'Car', 18, 90000, 2000000);"));
        D model;
        // Sorted by Priority, so Visa at 1 is row 0 and Car at 2.5 is row 1.
        model.SetRows(plan().Debts(QStringLiteral("Priority")));
        QCOMPARE(model.index(row, column).data(role), value);
    }

    // The promotion column: compact text, the words in its tooltip, "ended"
    // once the last month lies before the plan's start.
    void promotionCells_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QDate>("last"); // invalid: no promotion
        QTest::addColumn<bool>("deferred");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        // An invalid last month means no promotion: text and tooltip stay empty whatever deferred
        // says.
        QTest::addRow("none") << 0.0 << QDate() << true << "" << "";
        // The rate quoted after the promotion, 24.00 %, is the entry's APR set in promotionCells.
        QTest::addRow("zero percent") << 0.0 << QDate(2027, 12, 1) << false << "0.00 % to 12/2027"
                                      << "0.00 % through December 2027, then 24.00 %";
        // Deferral names the month after the last one as the month the interest is charged:
        // December 2027 gives January 2028.
        QTest::addRow("deferred") << 0.0 << QDate(2027, 12, 1) << true << "0.00 % to 12/2027, deferred"
                                  << "0.00 % through December 2027, then 24.00 %; interest deferred: if not paid off "
                                     "by then, the interest waived is charged in January 2028";
        // A last month equal to the start month, January 2027 against a start of 15 January 2027,
        // still counts as running; only a month before the start counts as ended.
        QTest::addRow("ends in the start month") << 2.9 << QDate(2027, 1, 1) << false << "2.90 % to 01/2027"
                                                 << "2.90 % through January 2027, then 24.00 %";
        // December 2026 lies before the January 2027 start, so the text reads ended and the
        // tooltip says the full APR applies throughout; deferral goes unmentioned.
        QTest::addRow("ended before the start") << 2.9 << QDate(2026, 12, 1) << true << "ended 12/2026"
                                                << "2.90 % through December 2026, before the plan starts in January 2027: "
                                                   "24.00 % applies throughout";
    }
    void promotionCells()
    {
        QFETCH(double, rate);
        QFETCH(QDate, last);
        QFETCH(bool, deferred);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        // An APR of 24 is the rate the expected tooltips quote once the promotion is over.
        DebtEntry e{WorkingPlan::CreditCard, QStringLiteral("Store"), 24, 1000, 50};
        e.promoApr = rate;
        e.promoEnd = last;
        e.promoDeferred = deferred;
        D model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Only the month matters: a start on the 15th treats January 2027 as the start month.
        model.SetStartMonth(QDate(2027, 1, 15));
        model.SetRows({DebtRow{1, 1, e}});
        const QModelIndex cell = model.index(0, D::colPromotion);
        QCOMPARE(cell.data().toString(), text);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), tip);
        // UserRole holds the last month as a QDate, or an invalid QVariant when there is no
        // promotion.
        QCOMPARE(cell.data(Qt::UserRole), last.isValid() ? QVariant(last) : QVariant());

        // A later start month ends every promotion, and says so.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // February 2028 follows every last month in the data, so each promotion now reads ended
        // MM/yyyy. Exactly one dataChanged is expected, even for the row without a promotion.
        model.SetStartMonth(QDate(2028, 2, 1));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(cell.data().toString(), last.isValid() ? QStringLiteral("ended %1").arg(last.toString(QStringLiteral("MM/yyyy")))
                                                        : QString());
        // Another day of the same month must not signal again, so the count stays at 1.
        model.SetStartMonth(QDate(2028, 2, 20));
        QCOMPARE(changed.size(), 1); // the same month again
    }

    // For each glyph column, the index of the TdmImages icon it must show; the debt and one-off
    // models share the delete and edit indices.
    void glyphsAreTheImagesIcons_data()
    {
        QTest::addColumn<bool>("debts");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("image");
        QTest::addRow("debt delete") << true << int(D::colDelete) << 32;
        QTest::addRow("move up") << true << int(D::colMoveUp) << 13;
        QTest::addRow("move down") << true << int(D::colMoveDown) << 14;
        QTest::addRow("debt edit") << true << int(D::colEdit) << 15;
        QTest::addRow("one-off delete") << false << int(O::colDelete) << 32;
        QTest::addRow("one-off edit") << false << int(O::colEdit) << 15;
    }
    // Both models are built with one row each time; the flag only picks which one is checked.
    void glyphsAreTheImagesIcons()
    {
        QFETCH(bool, debts);
        QFETCH(int, column);
        QFETCH(int, image);
        D debtModel;
        debtModel.SetRows({DebtRow{1, 1, {WorkingPlan::Loan, QStringLiteral("Car"), 0, 100, 50}}});
        O oneOffModel;
        oneOffModel.SetRows({OneOffRow{1, QStringLiteral("2027-12-15"), 1500}});
        // The static_cast gives the conditional a common type, and the one-off model then converts
        // to the same base reference.
        const QAbstractItemModel &m = debts ? static_cast<QAbstractItemModel &>(debtModel) : oneOffModel;
        // Comparing cacheKey requires the very icon held by images, not an equal one drawn again.
        QCOMPARE(m.index(0, column).data(Qt::DecorationRole).value<QIcon>().cacheKey(), images->icon32(image).cacheKey());
        // Text columns show none.
        QVERIFY(!m.index(0, debts ? int(D::colBalance) : int(O::colAmount)).data(Qt::DecorationRole).isValid());
    }

    void oneOffsModelFollowsTheStore()
    {
        O model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetRows(plan().OneOffs());
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(headers(model, Qt::DisplayRole), (QStringList{"", "RowId", "Date", "Amount", ""}));
        QCOMPARE(headers(model, Qt::AccessibleTextRole), (QStringList{"Delete", "", "", "", "Edit"}));

        // The later date is saved first, yet row 0 must hold the earlier date.
        QVERIFY(plan().SaveOneOff(0, QDate(2027, 12, 15), 1500).accepted);
        QVERIFY(plan().SaveOneOff(0, QDate(2026, 3, 1), 200).accepted);
        model.SetRows(plan().OneOffs());
        QCOMPARE(model.rowCount(), 2);
        // In date order.
        QCOMPARE(model.index(0, O::colStartDate).data(Qt::UserRole).toDate(), QDate(2026, 3, 1));

        plan().DeleteOneOff(model.Row(0)->rowId);
        model.SetRows(plan().OneOffs());
        QCOMPARE(model.rowCount(), 1);
        // One-off amounts show whole with grouping and no cents, unlike debt amounts.
        QCOMPARE(model.index(0, O::colAmount).data().toString(), QStringLiteral("1,500"));
        QCOMPARE(model.Row(1), nullptr);
    }

    void oneOffsCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        const int show = Qt::DisplayRole, store = Qt::UserRole, align = Qt::TextAlignmentRole;
        // Row 0 is the 2027-12-15 payment and row 1 the one whose date text is soon. A parsable
        // date shows as MM/dd/yyyy and is stored as a QDate; other text is shown as written.
        QTest::addRow("date shown") << 0 << int(O::colStartDate) << show << QVariant(QStringLiteral("12/15/2027"));
        QTest::addRow("date stored as a date") << 0 << int(O::colStartDate) << store << QVariant(QDate(2027, 12, 15));
        QTest::addRow("text that is no date") << 1 << int(O::colStartDate) << show << QVariant(QStringLiteral("soon"));
        QTest::addRow("grouped whole amount") << 0 << int(O::colAmount) << show << QVariant(QStringLiteral("1,500"));
        QTest::addRow("amount stored") << 0 << int(O::colAmount) << store << QVariant(1500.0);
        QTest::addRow("row id") << 0 << int(O::colRowID) << store << QVariant(1);
        // Dates are centred, while glyph columns return no alignment and leave it to the view.
        QTest::addRow("date centred") << 0 << int(O::colStartDate) << align << QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        QTest::addRow("glyph left to the view") << 0 << int(O::colEdit) << align << QVariant();
        // Accessible text joins the action to the date as shown, or to the raw text when that text
        // is no date.
        QTest::addRow("delete names the date") << 0 << int(O::colDelete) << int(Qt::AccessibleTextRole)
                                               << QVariant(QStringLiteral("Delete 12/15/2027"));
        QTest::addRow("edit names the text") << 1 << int(O::colEdit) << int(Qt::AccessibleTextRole)
                                             << QVariant(QStringLiteral("Edit soon"));
    }
    void oneOffsCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(QVariant, value);
        // Inserted directly, so a date string that does not parse can reach the model.
        fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2027-12-15', 1500);"
                                          "INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('soon', 20);"));
        O model;
        model.SetRows(plan().OneOffs());
        QCOMPARE(model.index(row, column).data(role), value);
    }
};

QTEST_MAIN(Test_gridmodels)
#include "tst_gridmodels.moc"
