/*
 * Tests the Restore Backup dialog against a Backups folder inside the fixture's directory.
 * TBackups::Make writes real copies of the fixture database, a file of zeros named like a copy
 * stands for one that cannot be used, and TfRestoreBackup lists what it finds. The table is
 * checked by its cell texts, by keyboard choice and through QAccessible. A fresh UiFixture is
 * built for each test, so the folder starts with no copies.
 */
#include "UiFixture.h"

#include "store/TBackups.h"
#include "ui/plans/TfRestoreBackup.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

class Test_restorebackup : public QObject {
    Q_OBJECT
    std::unique_ptr<UiFixture> fx;
    // Recomputed from the current fixture each time, so it always points into that test's
    // directory.
    QString folder() { return fx->dir.filePath(QStringLiteral("Backups")); }

private slots:
    void init() { fx = std::make_unique<UiFixture>(); }
    void cleanup() { fx.reset(); }

    // Newest first with what each holds; a copy that cannot be used is shown
    // and cannot be chosen; the keyboard alone picks one.
    void listsTheCopiesAndChoosesByKeyboard()
    {
        const TBackups backups(folder());
        QVERIFY(backups.Make(fx->db(), TBackupKind::Daily, QDateTime(QDate(2026, 12, 1), QTime(9, 5))).ok());
        // The plan row changes between the two copies, so the copies differ in what they hold.
        fx->db().execBatch(QStringLiteral("UPDATE hist_Plan SET DateLastUpdated = '2026-12-02' WHERE PlanID = 1;"));
        const TBackupResult second =
            backups.Make(fx->db(), TBackupKind::DeleteSavedPlan, QDateTime(QDate(2026, 12, 2), QTime(14, 30)));
        QVERIFY(second.ok());
        {
            // Named as a daily copy at 08:00 on 3 December, newer than both real copies, so it is
            // listed first even though it holds only 4096 zero bytes.
            QFile broken(folder() + QStringLiteral("/Orvessa-2026-12-03-080000-daily.db"));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write(QByteArray(4096, '\0'));
        }

        TfRestoreBackup dlg(folder());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTableWidget *t = dlg.Backups();
        QCOMPARE(t->rowCount(), 3);
        const auto row = [&](int r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c)
                cells << t->item(r, c)->text();
            return cells.join(QStringLiteral(" | "));
        };
        // The unusable copy has an empty third cell and a reason in the last one.
        QVERIFY2(row(0).startsWith(QStringLiteral("12/03/2026 08:00 | Daily |  | Cannot be used: ")), qPrintable(row(0)));
        QCOMPARE(row(1), QStringLiteral("12/02/2026 14:30 | Before a saved plan was deleted | 3 | Sample 1"));
        QCOMPARE(row(2), QStringLiteral("12/01/2026 09:05 | Daily | 3 | Sample 3"));
        // The newest usable copy is chosen; the unusable one cannot be.
        QCOMPARE(dlg.ChosenPath(), second.Path);
        QVERIFY(t->hasFocus());
        // Up from row 1 would land on the unusable row, so the choice stays put.
        QTest::keyClick(t, Qt::Key_Up);
        QCOMPARE(dlg.ChosenPath(), second.Path);
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(t->currentRow(), 2);
        // Return accepts the dialog with the oldest copy, in row 2, chosen.
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(dlg.ChosenPath().endsWith(QStringLiteral("Orvessa-2026-12-01-090500-daily.db")));
        // A screen reader meets a named table whose columns say what they hold.
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(t);
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Backups"));
        QCOMPARE(table->tableInterface()->columnCount(), 4);
        QCOMPARE(table->tableInterface()->cellAt(0, 1)->tableCellInterface()->columnHeaderCells().first()->text(QAccessible::Name),
                 QStringLiteral("Why"));
        QCOMPARE(table->tableInterface()->cellAt(1, 3)->text(QAccessible::Name), QStringLiteral("Sample 1"));
    }

    // No copy was made here, so the table is empty and Restore stays disabled.
    void withoutCopiesNothingCanBeRestored()
    {
        TfRestoreBackup dlg(folder());
        QCOMPARE(dlg.Backups()->rowCount(), 0);
        QVERIFY(!dlg.RestoreButton()->isEnabled());
        QVERIFY(dlg.findChild<QLabel *>(QStringLiteral("lblIntro"))->text().startsWith(QStringLiteral("There are no backups yet")));
    }
};

QTEST_MAIN(Test_restorebackup)
#include "tst_restorebackup.moc"
