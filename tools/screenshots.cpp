// Renders the main window with "Sample 2" open on each visible tab in both
// themes, as a newcomer would see it.
// Usage: screenshots OUTPUT_FOLDER [FONT_FAMILY POINT_SIZE]
// The font stands in for another desktop's UI font (KDE, GNOME).
#include "ui/widgets/TdmImages.h"
#include "settings/TAppinfo.h"
#include "ui/app/TfMain.h"
#include "ui/editing/TfImportDebts.h"
#include "ui/pages/TfPayoffComparison.h"
#include "ui/plans/TSessionCheckIns.h"
#include "ui/plans/TfRestoreBackup.h"
#include "ui/plans/TfSaveAs.h"
#include "store/TBackups.h"
#include "base/Clock.h"
#include "store/CsvReader.h"
#include "store/PlanLookup.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    // A platform the caller has set, such as a real display, is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Either two arguments or four: the folder alone, or the folder with a font family and a point
    // size.
    if (argc != 2 && argc != 4) {
        std::fputs("usage: screenshots OUTPUT_FOLDER [FONT_FAMILY POINT_SIZE]\n", stderr);
        return 2;
    }
    if (argc == 4)
        QApplication::setFont(QFont(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt()));
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    // A throw-away data folder: the person's own plans are never touched.
    QTemporaryDir data;
    // Set before anything reads the data path, so the extracted resources, the database and its
    // backups all go under the temporary folder.
    qputenv("ORVESSA_DATA_DIR", data.path().toLocal8Bit());
    // A fixed locale makes amounts and dates look the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TAppinfo::ExtractResources();
    TdmImages images;
    TdmSQLite db(TAppinfo::GetDatabasePath());
    TfMain w(db);
    // A fixed size gives every run screenshots of the same dimensions.
    w.resize(1070, 601);
    w.show();
    // Looks up the sample plan by name in the database that was just extracted.
    w.OpenSavedPlan(SavedPlanId(db.conSQLite(), QStringLiteral("Sample 2")));

    // Kept in the same order as tcRight's tabs: index i names the shot of tab i.
    const char *tabs[] = {"debts", "debt-reduction", "reports"};
    for (const char *theme : {"light", "dark"}) {
        // The theme is changed the way a person changes it: the menu action is found by its object
        // name and triggered.
        w.findChild<QAction *>(QString::fromLatin1(theme) == QLatin1String("light") ? QStringLiteral("mbThemeLight")
                                                                                    : QStringLiteral("mbThemeDark"))
            ->trigger();
        for (int i = 0; i < 3; ++i) {
            w.tcRight->setCurrentIndex(i);
            // Lets the tab switch and the new theme repaint before the grab.
            QApplication::processEvents();
            // For example "dark-reports.png".
            const QString file = out.filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(theme), QLatin1String(tabs[i])));
            if (!w.grab().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
        // Made again for each theme so it is built in that theme. The window is destroyed at the
        // end of the pass.
        const std::unique_ptr<TfPayoffComparison> compare = w.NewPayoffComparison();
        compare->show();
        const char *compareTabs[] = {"compare-strategies", "compare-debts", "compare-balance"};
        for (int i = 0; i < 3; ++i) {
            compare->tcComparison->setCurrentIndex(i);
            QApplication::processEvents();
            const QString file =
                out.filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(theme), QLatin1String(compareTabs[i])));
            if (!compare->grab().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }

    // Promotions: a deferred store card and a 0 % balance transfer, in light.
    w.findChild<QAction *>(QStringLiteral("mbThemeLight"))->trigger();
    // Writes to the tables directly. Session().Reloaded() below makes the window read the changed
    // debts again.
    db.conSQLite().execBatch(QStringLiteral(
        "UPDATE Debts SET PromoAPR = 0, PromoEndDate = '2027-05-31', PromoDeferred = 0 WHERE CreditorName = 'Discover';"
        "UPDATE Debts SET PromoAPR = 0, PromoEndDate = '2027-06-30', PromoDeferred = 1 WHERE CreditorName = 'Visa';"
        "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, PromoDeferred) "
        "VALUES (9, 'Loan', 'Store Card', 24, 1200, 140, 0, '2026-11-30', 1);"));
    w.Session().Reloaded();
    // Index 1 is the debt-reduction tab, as in the tabs list above.
    w.tcRight->setCurrentIndex(1);
    QApplication::processEvents();
    if (!w.grab().save(out.filePath(QStringLiteral("light-promotions-debt-reduction.png"))))
        return 1;
    {
        // Kept in its own block so this comparison window is gone before the import dialog opens.
        const std::unique_ptr<TfPayoffComparison> compare = w.NewPayoffComparison();
        compare->show();
        compare->tcComparison->setCurrentIndex(1);
        QApplication::processEvents();
        if (!compare->grab().save(out.filePath(QStringLiteral("light-promotions-compare-debts.png"))))
            return 1;
    }
    // Debts read from a spreadsheet, two of its rows refused.
    {
        QTemporaryDir files;
        QFile csv(files.filePath(QStringLiteral("debts.csv")));
        if (!csv.open(QIODevice::WriteOnly))
            return 1;
        // Balances are quoted because they contain commas. The rows mix types and promotion fields
        // for the preview to show.
        csv.write("Creditor,Type,APR,Balance,Minimum Payment,Promo APR,Promo Ends,Deferred\r\n"
                  "Visa Platinum,Credit Card,18.99%,\"$3,415.25\",$94.50,,,\r\n"
                  "Store Card,Credit Card,26.99%,\"$1,200.00\",$45.00,0%,11/30/2026,Yes\r\n"
                  "Auto Loan,Loan,5.9%,\"$14,250.00\",$325.00,,,\r\n"
                  "Kohl's,Credit Card,21%,\"1.234,56\",$35.00,,,\r\n"
                  "Student Loan,Loan,4.5%,\"$22,800.00\",$240.00,,,\r\n"
                  "Medical Bill,Medical,0%,$850.00,$50.00,,,\r\n");
        // Closed so that every byte is on disk before CsvReader opens the file by name.
        csv.close();
        TfImportDebts dlg(w.Session(), CsvReader::ReadFile(csv.fileName()), QStringLiteral("debts.csv"), &w);
        dlg.show();
        dlg.sgPreview->setFocus();
        // Makes row 3 of the preview the current row, so it is highlighted in the shot.
        dlg.sgPreview->setCurrentIndex(dlg.sgPreview->model()->index(3, 0));
        QApplication::processEvents();
        if (!dlg.grab().save(out.filePath(QStringLiteral("light-import-debts.png"))))
            return 1;
    }
    {
        // Two dated backups, one before a saved plan was deleted.
        const TBackups backups(w.Session().BackupFolder());
        // Fixed times make the list of backups identical on every run.
        backups.Make(db.conSQLite(), TBackupKind::Daily, QDateTime(QDate(2026, 6, 3), QTime(8, 12)));
        backups.Make(db.conSQLite(), TBackupKind::DeleteSavedPlan, QDateTime(QDate(2026, 6, 4), QTime(19, 40)));
        TfRestoreBackup restore(backups.Folder(), &w);
        restore.show();
        QApplication::processEvents();
        if (!restore.grab().save(out.filePath(QStringLiteral("light-restore-backup.png"))))
            return 1;
        // A plan file whose name is taken asks for another one, as Save As does.
        TfSaveAs importAs(w.Session(), &w);
        importAs.setWindowTitle(QStringLiteral("Import Plan As"));
        // The name is already taken by a saved plan, so the dialog shows how it handles a name in
        // use.
        importAs.SetPlanName(QStringLiteral("Sample 2"));
        importAs.show();
        QApplication::processEvents();
        if (!importAs.grab().save(out.filePath(QStringLiteral("light-import-plan.png"))))
            return 1;
    }
    // Back to the plan as saved, for the check-ins below.
    db.conSQLite().execBatch(QStringLiteral(
        "UPDATE Debts SET PromoAPR = NULL, PromoEndDate = NULL, PromoDeferred = 0;"
        "DELETE FROM Debts WHERE CreditorName = 'Store Card';"));
    w.Session().Reloaded();
    // Sample 2 followed for three check-ins: a little ahead, then behind,
    // then ahead with the smallest debt paid off.
    TPlanSession &session = w.Session();
    // A balance at 0.97 of expected is 3% below the plan, which counts as ahead; 1.04 is 4% above,
    // which counts as behind.
    const double factors[3] = {0.97, 1.04, 0.92};
    const QDate months[3] = {QDate(2026, 9, 1), QDate(2026, 12, 1), QDate(2027, 3, 1)};
    for (int c = 0; c < 3; ++c) {
        const QDate month = months[c];
        // Each check-in is recorded three days before its month begins.
        const QDate when = month.addDays(-3);
        std::vector<std::pair<int, double>> balances;
        const std::vector<TExpectedDebt> expected = session.ExpectedBalances(month);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // On the third check-in the last expected debt is recorded as 0. Any other balance is
            // scaled and rounded to cents: expected 512.35 × 1.04 = 532.844, which is stored as
            // 532.84.
            const double v = i + 1 == expected.size() && c == 2 ? 0 : expected[i].Expected * factors[c];
            balances.emplace_back(expected[i].RowId, std::round(v * 100) / 100);
        }
        // A refused check-in stops the run with its message, because later shots depend on all
        // three being stored.
        const EditResult r = session.RecordBalances(month, balances, when);
        if (!r.accepted) {
            std::fprintf(stderr, "check-in %d refused: %s\n", c + 1, qPrintable(r.message));
            return 1;
        }
    }
    // Today is pinned after the last check-in, so the progress tab and the next check-in month
    // come out the same on every run.
    Clock::Override = [] { return QDate(2027, 3, 20); };
    // Reloaded after the clock is pinned, so what the window shows is worked out for that date.
    w.ReloadWorkingPlan();
    for (const char *theme : {"light", "dark"}) {
        w.findChild<QAction *>(QString::fromLatin1(theme) == QLatin1String("light") ? QStringLiteral("mbThemeLight")
                                                                                    : QStringLiteral("mbThemeDark"))
            ->trigger();
        w.tcRight->setCurrentIndex(TfMain::tabIdxProgress);
        QApplication::processEvents();
        // Both objects are built inside the loop so the dialog takes the current theme.
        TSessionCheckIns checkIns(session);
        TfRecordBalances dlg(checkIns, &w);
        // The month is computed from the pinned date, not from the real one.
        dlg.SetMonth(session.NextCheckInMonth(Clock::Today()));
        dlg.show();
        QApplication::processEvents();
        // Each theme gives two files, for example "light-progress.png" and
        // "light-record-balances.png".
        const std::pair<QWidget *, const char *> shots[] = {{&w, "progress"}, {&dlg, "record-balances"}};
        for (const auto &[widget, name] : shots) {
            const QString file = out.filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(theme), QLatin1String(name)));
            if (!widget->grab().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    // Leaves the first tab selected.
    w.tcRight->setCurrentIndex(0);
    return 0;
}
