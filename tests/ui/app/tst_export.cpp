// File > Export Schedules as CSV on the real window and database: the three
// files hold what orvessa-cli prints for the same plan, an existing file is
// replaced only when the person agrees, and a failure writes nothing.
#include "MainWindowFixture.h"

#include "ui/app/TfMain.h"
#include "ui/editing/TfPlan.h"
#include "ui/widgets/TdmImages.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <memory>

// Installs the export seams once for the whole run, so no real file dialog or overwrite prompt
// ever appears; the fields below record what those seams were asked and decide what they answer.
class TestExport : public QObject, MainWindowFixture {
    Q_OBJECT

    QTemporaryDir out;
    // What the seams were asked and answer.
    QString chosen, suggested;
    // Counts calls to the file-name seam; zero means the export stopped before asking where to
    // save.
    int asked = 0;
    // Paths the overwrite seam was shown; stays empty when none of the three targets already
    // existed.
    QStringList existing;
    // Default answer is to replace, so tests that never pre-create a file are not stopped by the
    // prompt.
    bool replace = true;

    void exportNow()
    {
        // Goes through the menu action by its object name, the same path a person's click takes.
        w->findChild<QAction *>(QStringLiteral("mbExportSchedulesCsv"))->trigger();
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        // An unopenable or missing file reads as empty bytes, so it compares unequal to any
        // expected non-empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QByteArray cli(const QStringList &args)
    {
        QProcess p;
        // Points the command-line program at the window's own database file, so both read the same
        // saved plan.
        p.start(QStringLiteral(ORVESSA_CLI), args + QStringList{QStringLiteral("--db"), fx->path});
        // A timeout or non-zero exit is only logged; the captured output is still returned, and
        // the byte comparison then fails with the difference.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            qWarning() << p.readAllStandardError();
        return p.readAllStandardOutput();
    }

    QStringList files(const QString &stem)
    {
        // Order matters: indices 0 and 1 are checked against schedule kinds minimum and
        // accelerated, 2 against compare. For the stem "Sample 2" the first is "Sample 2 - Minimum
        // Payments.csv".
        return {out.filePath(stem + QStringLiteral(" - Minimum Payments.csv")), out.filePath(stem + QStringLiteral(" - Your Plan.csv")),
                out.filePath(stem + QStringLiteral(" - Strategy Comparison.csv"))};
    }

private slots:
    void initTestCase()
    {
        startRun();
        // The seams are held by reference and outlive each window, so assigning them here affects
        // every window the later tests create.
        TfMain::ExportSeams &s = TfMain::DefaultExportSeams();
        s.GetSaveFileName = [this](QWidget *, const QString &proposed) {
            ++asked;
            suggested = proposed;
            // Each test steers the target through chosen; an empty string behaves as a cancelled
            // dialog and produces no message.
            return chosen;
        };
        s.ConfirmOverwrite = [this](const QStringList &paths) {
            existing = paths;
            return replace;
        };
    }

    void init()
    {
        newWindow();
        w->show();
        // Counters are reset per test because the seams persist across windows.
        asked = 0;
        existing.clear();
        replace = true;
        chosen = out.filePath(QStringLiteral("Sample 2.csv"));
    }

    void cleanup()
    {
        closeWindow();
        // Hidden files are removed too, so a temporary left by a failed write cannot leak into the
        // next test's empty-folder check.
        for (const QString &f : QDir(out.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(out.filePath(f));
    }

    void itemFollowsSaveAs()
    {
        auto *file = w->findChild<QMenu *>(QStringLiteral("mbFile"));
        const QList<QAction *> items = file->actions();
        const auto at = std::find_if(items.begin(), items.end(),
                                     [](QAction *a) { return a->objectName() == QLatin1String("mbPaymentPlanSaveAs"); });
        // Checks that a following item exists before dereferencing it.
        QVERIFY(at != items.end() && at + 1 != items.end());
        QCOMPARE((*(at + 1))->objectName(), QStringLiteral("mbExportSchedulesCsv"));
        QCOMPARE((*(at + 1))->text(), QStringLiteral("&Export Schedules as CSV..."));
    }

    // Opened and exported straight from the Debts tab: the files still hold
    // this plan's schedules, the very bytes orvessa-cli prints.
    void filesMatchTheCommandLine()
    {
        QVERIFY(w->OpenSavedPlan(2));
        QCOMPARE(w->tcRight->currentIndex(), int(TfMain::tabIdxDebts));
        exportNow();
        QCOMPARE(asked, 1);
        QCOMPARE(suggested, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                .filePath(QStringLiteral("Sample 2.csv")));
        QVERIFY(existing.isEmpty());
        // All three file names are reported in one message of kind 2.
        QCOMPARE(fx->boxes.size(), size_t(1));
        QCOMPARE(fx->boxes[0].kind, 2);
        const QStringList written = files(QStringLiteral("Sample 2"));
        for (const QString &f : written)
            QVERIFY2(fx->boxes[0].text.contains(QFileInfo(f).fileName()), qPrintable(fx->boxes[0].text));

        const char *kinds[] = {"minimum", "accelerated"};
        for (int i = 0; i < 2; ++i) {
            const QByteArray file = readAll(written[i]);
            QVERIFY(file.endsWith("\r\n"));
            // Equal counts mean every line feed belongs to a CRLF pair, with no bare LF.
            QCOMPARE(file.count('\n'), file.count("\r\n"));
            QCOMPARE(QByteArray(file).replace("\r\n", "\n"),
                     cli({QStringLiteral("schedule"), QStringLiteral("--plan"), QStringLiteral("2"), QStringLiteral("--kind"),
                          QLatin1String(kinds[i]), QStringLiteral("--csv")}));
        }
        // No name in Sample 2 needs quoting, so the table and the CSV differ only in separators.
        QCOMPARE(readAll(written[2]),
                 cli({QStringLiteral("compare"), QStringLiteral("--plan"), QStringLiteral("2")}).replace('\t', ',').replace("\n", "\r\n"));
    }

    void replacesOnlyWhenAsked()
    {
        QVERIFY(w->OpenSavedPlan(2));
        const QStringList paths = files(QStringLiteral("Sample 2"));
        {
            QFile f(paths[1]);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        replace = false;
        exportNow();
        // Only the pre-existing file is put to the person.
        QCOMPARE(existing, QStringList{paths[1]});
        QCOMPARE(readAll(paths[1]), QByteArray("mine"));
        // Declining cancels the whole export: neither other file is written and no message
        // appears.
        QVERIFY(!QFileInfo::exists(paths[0]) && !QFileInfo::exists(paths[2]));
        QVERIFY(fx->boxes.empty());

        replace = true;
        exportNow();
        // After agreeing, the file is overwritten and begins with the CSV header.
        QVERIFY(readAll(paths[1]).startsWith("RecordNum,"));
        QVERIFY(QFileInfo::exists(paths[0]) && QFileInfo::exists(paths[2]));
    }

    void nothingWrittenWithoutDebtsOrOnFailure()
    {
        // The new, empty plan the window starts with.
        exportNow();
        // With no debts the export stops before any file dialog.
        QCOMPARE(asked, 0);
        QCOMPARE(fx->boxes.size(), size_t(1));
        QVERIFY(fx->boxes[0].text.startsWith(QStringLiteral("There is nothing to export yet")));

        QVERIFY(w->OpenSavedPlan(2));
        chosen = QString();
        exportNow();
        // A cancelled dialog adds no message to the earlier one.
        QCOMPARE(fx->boxes.size(), size_t(1));

        chosen = out.filePath(QStringLiteral("gone/Sample 2.csv"));
        exportNow();
        QCOMPARE(fx->boxes.size(), size_t(2));
        QCOMPARE(fx->boxes[1].kind, 1);
        // The missing folder is reported with native separators, as kind 1.
        QCOMPARE(fx->boxes[1].text, QStringLiteral("The folder %1 does not exist.\n\nNo file was written.")
                                        .arg(QDir::toNativeSeparators(out.filePath(QStringLiteral("gone")))));
        QVERIFY(QDir(out.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // A plan name with a slash still gives a file name in the suggested folder.
    // The name is the stored one: text left in the box is not the plan's yet.
    void planNameMadeAFileName()
    {
        QVERIFY(w->OpenSavedPlan(2));
        // The stored name "Cards 1/2" and the edit box's "Cards 1/3" differ; the suggestion must
        // use the stored one, with the slash made an underscore.
        w->fPlan->SetPlanName(QStringLiteral("Cards 1/2"));
        w->findChild<QLineEdit *>(QStringLiteral("edPlanName"))->setText(QStringLiteral("Cards 1/3"));
        // Cancelling keeps this test from writing any file.
        chosen = QString();
        exportNow();
        QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Cards 1_2.csv"));
    }
};

// Creates the application and runs the private slots in declaration order, with init and cleanup
// around each test slot.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
