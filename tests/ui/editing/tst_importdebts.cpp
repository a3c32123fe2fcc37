// The Import Debts dialog over a real file and a real plan: used with the
// keyboard alone, named for a screen reader, adding nothing until Import,
// and whole on a small laptop screen.
#include "FitCheck.h"
#include "UiFixture.h"

#include "store/CsvReader.h"
#include "ui/editing/TfImportDebts.h"
#include "ui/widgets/TAnnouncer.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

// Each test opens saved plan 2 in a fresh fixture. cleanup puts the application font back, so the
// font changes made by fitsTheScreen cannot reach later tests.
class TestImportDebts : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    QFont originalFont;

    // "Who" is no name the dialog knows: the creditor's column is chosen by hand.
    QString writeFile(const QByteArray &text)
    {
        // Every call writes the same debts.csv in the fixture's directory and truncates it, so a
        // test that writes twice reads only the second text.
        const QString path = fx->dir.filePath(QStringLiteral("debts.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    }
    // A header and three data rows, which are file rows 2 to 4. The first is a card written with
    // currency signs, a percent sign and a deferred promotion. The second is a loan with a grouped
    // balance. The third is a loan whose balance uses a comma as the decimal mark.
    static QByteArray sample()
    {
        return "Who,Type,APR,Balance,Minimum,Promo APR,Promo ends,Deferred\r\n"
               "Store Card,Credit Card,24.99%,\"$1,234.56\",$60,0,11/2026,yes\r\n"
               "Car,Loan,3.5,\"12,000\",250,,,\r\n"
               "Boat,Loan,3.5,\"1.234,56\",250,,,\r\n";
    }
    // Reads the file through CsvReader and aborts the whole run on a read error. It then shows the
    // dialog and waits until it is active, so key clicks and focusWidget reach it.
    std::unique_ptr<TfImportDebts> open(const QByteArray &text)
    {
        const CsvTable t = CsvReader::ReadFile(writeFile(text));
        if (!t.error.isEmpty())
            qFatal("%s", qPrintable(t.error));
        auto dlg = std::make_unique<TfImportDebts>(*fx->session, t, QStringLiteral("debts.csv"));
        dlg->show();
        dlg->activateWindow();
        if (!QTest::qWaitForWindowActive(dlg.get()))
            qFatal("the dialog never became active");
        return dlg;
    }
    // Counted through the session's plan, so it sees whatever the dialog stored. Tests compare it
    // with the count taken before the dialog opened, never with a fixed number.
    int debtCount() { return int(fx->session->Plan().Debts(QStringLiteral("Priority")).size()); }
    static QWidget *focus() { return QApplication::focusWidget(); }

private slots:
    void init()
    {
        fx = std::make_unique<UiFixture>();
        fx->openSavedPlan(2);
        originalFont = QApplication::font();
    }
    void cleanup()
    {
        QApplication::setFont(originalFont);
        fx.reset();
    }

    // Tab runs mapping, table, buttons; the arrows choose a column; Enter
    // imports once something can be added, and the plan takes exactly that.
    void keyboardOnly()
    {
        const int before = debtCount();
        auto dlg = open(sample());
        // Focus starts on cbColumns[0], the Type combo per the names test. Import stays disabled
        // until Creditor has a column.
        QCOMPARE(focus(), dlg->cbColumns[0]);
        QVERIFY(!dlg->btnImport->isEnabled());
        QCOMPARE(dlg->CountText(), QStringLiteral("Choose the file's column for Creditor."));
        // Enter with nothing to add does nothing.
        QTest::keyClick(focus(), Qt::Key_Return);
        QVERIFY(dlg->isVisible());

        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), dlg->cbColumns[1]);
        // One Down on cbColumns[1], the Creditor combo, selects Who, the file's first column.
        QTest::keyClick(focus(), Qt::Key_Down);
        QCOMPARE(dlg->cbColumns[1]->currentText(), QStringLiteral("Who"));
        // Rows 2 and 3 parse, but row 4's balance 1.234,56 does not. The same sentence must appear
        // in CountText, in the label and in the announcer, whether it is still pending or already
        // said.
        const QString count = QStringLiteral("2 debts will be added; 1 row is refused.");
        QCOMPARE(dlg->CountText(), count);
        QCOMPARE(dlg->lblCount->text(), count);
        QCOMPARE(dlg->announcer->Pending() + dlg->announcer->Said(), count);
        QVERIFY(dlg->btnImport->isEnabled());

        // Tab walks the remaining combo boxes in field order, through to ImportFieldCount.
        for (int f = 2; f < ImportFieldCount; ++f) {
            QTest::keyClick(focus(), Qt::Key_Tab);
            QCOMPARE(focus(), dlg->cbColumns[std::size_t(f)]);
        }
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), dlg->sgPreview);
        // Starting at row 0, two Down presses reach row 2, file row 4, whose refusal appears in
        // lblDetail.
        dlg->sgPreview->setCurrentIndex(dlg->sgPreview->model()->index(0, 0));
        QTest::keyClick(focus(), Qt::Key_Down);
        QTest::keyClick(focus(), Qt::Key_Down);
        QCOMPARE(dlg->lblDetail->text(),
                 QStringLiteral("Row 4: Refused: Balance \"1.234,56\": Sorry, the Balance must be a number more than 0 "
                                "and at most 1,000,000,000.00, typed in digits such as 3,415.25. Please correct it and "
                                "try again."));
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), dlg->btnImport);
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), dlg->btnCancel);
        // Two Backtabs from Cancel pass Import and return to the table, so Return is pressed from
        // the table and still imports.
        QTest::keyClick(focus(), Qt::Key_Backtab);
        QTest::keyClick(focus(), Qt::Key_Backtab);
        QCOMPARE(focus(), dlg->sgPreview);

        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // Added reports exactly the two accepted rows, the plan grows by two, and the session can
        // undo the import.
        QCOMPARE(dlg->Added(), 2);
        QCOMPARE(debtCount(), before + 2);
        QVERIFY(fx->session->CanUndoImport());
    }

    // The preview shows what will be stored, and each refusal marked.
    void previewShowsStoredValuesAndRefusals()
    {
        auto dlg = open(sample());
        // Index 1 is Who, the entry one Down reaches in keyboardOnly.
        dlg->cbColumns[std::size_t(ImportField::Creditor)]->setCurrentIndex(1);
        const QAbstractItemModel *m = dlg->sgPreview->model();
        QCOMPARE(m->rowCount(), 3);
        // Joins every preview column of one row with | so that a whole row is compared at once.
        const auto row = [m](int r) {
            QStringList cells;
            for (int c = 0; c < TfImportDebts::ColumnCount; ++c)
                cells << m->index(r, c).data().toString();
            return cells.join(u'|');
        };
        // Accepted rows show values as they will be stored: 24.99% becomes 24.99, $1,234.56
        // becomes 1,234.56, $60 becomes 60.00, and the promotion is compacted. The first column is
        // the file row, with the header counted as row 1.
        QCOMPARE(row(0), QStringLiteral("2|Will be added|Credit Card|Store Card|24.99|1,234.56|60.00|0.00 % to 11/2026, deferred"));
        QCOMPARE(row(1), QStringLiteral("3|Will be added|Loan|Car|3.5|12,000.00|250.00|"));
        QVERIFY(row(2).startsWith(QStringLiteral("4|Refused: Balance \"1.234,56\": Sorry, the Balance must be")));
        // A refused row keeps the file's raw text, so 1.234,56 and 250 stay unformatted.
        QVERIFY(row(2).endsWith(QStringLiteral("|Loan|Boat|3.5|1.234,56|250|")));
        // Only the refused row carries an icon in the result column.
        QVERIFY(!m->index(2, TfImportDebts::colResult).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(m->index(0, TfImportDebts::colResult).data(Qt::DecorationRole).isNull());
    }

    void cancelAddsNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addRow("Cancel") << false;
        QTest::addRow("Escape") << true;
    }
    // Both routes must reject the dialog and leave the debt count, the modified flag and the undo
    // state untouched.
    void cancelAddsNothing()
    {
        QFETCH(bool, escape);
        const int before = debtCount();
        auto dlg = open(sample());
        dlg->cbColumns[std::size_t(ImportField::Creditor)]->setCurrentIndex(1);
        if (escape) {
            QTest::keyClick(focus(), Qt::Key_Escape);
        } else {
            // Space activates the focused button.
            dlg->btnCancel->setFocus();
            QTest::keyClick(focus(), Qt::Key_Space);
        }
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(dlg->Added(), 0);
        QCOMPARE(debtCount(), before);
        QVERIFY(!fx->session->IsModified());
        QVERIFY(!fx->session->CanUndoImport());
    }

    // Each combo box by its field; the table's cells by column and row.
    void namedForScreenReaders()
    {
        auto dlg = open(sample());
        dlg->cbColumns[std::size_t(ImportField::Creditor)]->setCurrentIndex(1);
        QStringList names;
        for (QComboBox *c : dlg->cbColumns)
            names << c->accessibleName();
        QCOMPARE(names, (QStringList{"Type column", "Creditor column", "APR column", "Balance column", "Payment column",
                                     "Promotion through column", "Promo APR column", "Deferred interest column"}));
        // Each label's buddy is its combo box, so the label's mnemonic moves focus to the right
        // field.
        for (std::size_t f = 0; f < dlg->cbColumns.size(); ++f)
            QCOMPARE(dlg->lblColumns[f]->buddy(), dlg->cbColumns[f]);
        // The accessible table over sgPreview: row 2 is file row 4, and its result cell names its
        // column header Result and its row header Row 4.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(dlg->sgPreview);
        QAccessibleTableInterface *table = iface ? iface->tableInterface() : nullptr;
        QVERIFY(table);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Debts in the file"));
        QCOMPARE(table->rowCount(), 3);
        QAccessibleInterface *cell = table->cellAt(2, TfImportDebts::colResult);
        QVERIFY(cell && cell->tableCellInterface());
        QVERIFY(cell->text(QAccessible::Name).startsWith(QStringLiteral("Refused: Balance")));
        QCOMPARE(cell->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("Result"));
        QCOMPARE(cell->tableCellInterface()->rowHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("Row 4"));
    }

    // A file that cannot be read is refused with its reason, without a
    // preview; one that can is imported by Run with Enter.
    void runReadsTheFileOrSaysWhyNot()
    {
        const int before = debtCount();
        // Run returns the number of debts added: 0 here, with one message box naming the file and
        // the reason.
        QCOMPARE(TfImportDebts::Run(*fx->session, writeFile("Name;Balance, USD\nVisa;100\n"), nullptr), 0);
        QCOMPARE(fx->boxes.size(), 1u);
        QVERIFY2(fx->boxes[0].text.startsWith(QStringLiteral("No debts were imported from debts.csv.\nThe first row has "
                                                            "both commas and semicolons")), qPrintable(fx->boxes[0].text));
        // Run shows the dialog modally and blocks, so Return is queued on the event loop and
        // reaches whichever modal widget is active once the dialog is up. The header Creditor lets
        // the dialog pick that column itself.
        QTimer::singleShot(0, [] {
            if (QWidget *dlg = QApplication::activeModalWidget())
                QTest::keyClick(dlg, Qt::Key_Return);
        });
        QCOMPARE(TfImportDebts::Run(*fx->session,
                                    writeFile("Creditor,Type,APR,Balance,Payment\nVisa,Credit Card,18,100,25\n"), nullptr),
                 1);
        QCOMPARE(debtCount(), before + 1);
    }

    // Whole under the fonts our users have; CTest runs it again on a
    // 1366x768 laptop at 200 %.
    void fitsTheScreen_data()
    {
        // Three families at 9 and 12 points give six cases.
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        for (const char *family : {"DejaVu Sans", "Liberation Sans", "Cantarell"})
            for (int points : {9, 12})
                QTest::addRow("%s %d pt", family, points) << QString::fromLatin1(family) << points;
    }
    void fitsTheScreen()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        // A missing family fails rather than skips, and the QFontInfo check catches a silent
        // substitution.
        QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family + QStringLiteral(" is not installed")));
        QApplication::setFont(QFont(family, points));
        QCOMPARE(QFontInfo(QApplication::font()).family(), family);
        auto dlg = open(sample());
        dlg->cbColumns[std::size_t(ImportField::Creditor)]->setCurrentIndex(1);
        // Row 2 is the refused one; making it current puts the long refusal text into lblDetail
        // before sizes are measured.
        dlg->sgPreview->setCurrentIndex(dlg->sgPreview->model()->index(2, 0));
        // Lets pending layout settle before the size is read.
        QApplication::processEvents();
        const QRect room = dlg->screen()->availableGeometry();
        QVERIFY2(dlg->width() <= room.width() && dlg->height() <= room.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(dlg->width()).arg(dlg->height()).arg(room.width()).arg(room.height())));
        // Any description fitcheck::faults returns fails the case, with all of them shown one per
        // line.
        const QStringList faults = fitcheck::faults(dlg.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // The table keeps room for a few rows.
        QVERIFY(dlg->sgPreview->viewport()->height() >= 3 * dlg->sgPreview->verticalHeader()->defaultSectionSize());
    }
};

QTEST_MAIN(TestImportDebts)
#include "tst_importdebts.moc"
