// File > Export Plan, Import Plan and Restore from Backup as a person meets
// them: the boxes they answer and what is stored.
#include "UiFixture.h"

#include "store/PlanFile.h"
#include "store/TBackups.h"
#include "ui/app/PlanFileActions.h"

#include <QFile>
#include <QTest>

class Test_planfiles : public QObject {
    Q_OBJECT
    std::unique_ptr<UiFixture> fx;
    PlanFileActions::Seams saved;
    // Each export and import in these tests goes through this one path in the fixture's folder, so
    // what an export writes is what the next import reads.
    QString file() { return fx->dir.filePath(QStringLiteral("moved.orvessa")); }
    QStringList planNames()
    {
        QStringList out;
        // Ordering by PlanID puts a plan added by import last, so the list can be compared whole.
        Statement q(fx->db(), QStringLiteral("SELECT PlanName FROM hist_Plan ORDER BY PlanID"));
        while (q.step())
            out << q.getText(0);
        return out;
    }

private slots:
    void init()
    {
        fx = std::make_unique<UiFixture>();
        // DefaultSeams() is assigned to in cleanup, so it is shared, modifiable state; copying it
        // first lets cleanup undo every seam a test replaces.
        saved = PlanFileActions::DefaultSeams();
        // Both file dialogs answer with file() at once, so no real dialog opens.
        PlanFileActions::DefaultSeams().GetSaveFileName = [this](QWidget *, const QString &) { return file(); };
        PlanFileActions::DefaultSeams().GetOpenFileName = [this](QWidget *) { return file(); };
    }
    void cleanup()
    {
        // Restoring before the fixture goes keeps seams set inside a test, such as AskPlanName or
        // ChooseBackup, from reaching the next test.
        PlanFileActions::DefaultSeams() = saved;
        fx.reset();
    }

    void exportThenImportUnderAnotherNameOrInPlaceOfTheOld()
    {
        fx->openSavedPlan(2);
        PlanFileActions::ExportPlan(*fx->session, nullptr);
        QVERIFY(QFile::exists(file()));
        QVERIFY(fx->boxes.back().text.contains(QStringLiteral("was exported to")));
        // The name is taken: No asks for another one.
        QString asked;
        PlanFileActions::DefaultSeams().AskPlanName = [&](QWidget *, const QString &taken, TPlanSession &) {
            asked = taken;
            return std::pair<QString, int>{QStringLiteral("Sample 2 moved"), 0};
        };
        // No answers the question whether to replace the plan with the taken name, which leads to
        // AskPlanName.
        fx->answers = {mrNo};
        const int id = PlanFileActions::ImportPlan(*fx->session, nullptr);
        QCOMPARE(asked, QStringLiteral("Sample 2"));
        // An id above 3 shows a new row was added rather than one of the three samples reused.
        QVERIFY(id > 3);
        QCOMPARE(planNames(), (QStringList{"Sample 1", "Sample 2", "Sample 3", "Sample 2 moved"}));
        // Yes replaces a saved plan that is not open, keeping its id.
        fx->openSavedPlan(1);
        fx->answers = {mrYes};
        // With plan 1 open, Yes replaces the saved Sample 2, and the import returns its existing
        // id 2.
        QCOMPARE(PlanFileActions::ImportPlan(*fx->session, nullptr), 2);
        // The open plan is never replaced underneath the person.
        fx->openSavedPlan(2);
        fx->answers = {mrYes};
        // A return of 0 means nothing was imported; the plan count stays at 4 below.
        QCOMPARE(PlanFileActions::ImportPlan(*fx->session, nullptr), 0);
        QVERIFY(fx->boxes.back().text.contains(QStringLiteral("is the plan that is open")));
        QCOMPARE(planNames().size(), 4);
    }

    void aBrokenFileIsRefusedNamingWhatIsWrong_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        QTest::addRow("spreadsheet") << QByteArray("Creditor,Balance\nVisa,100\n") << "cannot be read as JSON";
        QTest::addRow("newer") << QByteArray(R"({"Format": "Orvessa plan", "Version": 7})") << "newer version of Orvessa";
        // An empty file fails the same JSON read as the spreadsheet text.
        QTest::addRow("empty") << QByteArray() << "cannot be read as JSON";
    }
    void aBrokenFileIsRefusedNamingWhatIsWrong()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QCOMPARE(PlanFileActions::ImportPlan(*fx->session, nullptr), 0);
        QVERIFY2(fx->boxes.back().text.contains(says), qPrintable(fx->boxes.back().text));
        QVERIFY(fx->boxes.back().text.endsWith(QStringLiteral("Nothing was stored.")));
        // The three sample plans are untouched after any refused file.
        QCOMPARE(planNames().size(), 3);
    }

    void aNewPlanIsSavedBeforeItCanBeExported()
    {
        fx->session->New(QDate(2026, 12, 13));
        PlanFileActions::ExportPlan(*fx->session, nullptr);
        QVERIFY(!QFile::exists(file()));
        QVERIFY(fx->boxes.back().text.startsWith(QStringLiteral("Only a saved plan can be exported")));
    }

    // A saved plan deleted by mistake comes back; the session starts afresh.
    void restoreBringsBackADeletedPlan()
    {
        fx->session->DeleteSaved(3);
        QCOMPARE(planNames().size(), 2);
        // The first listed backup is taken as the copy that still holds the deleted plan.
        const QString copy = TBackups(fx->session->BackupFolder()).List().front().Path;
        PlanFileActions::DefaultSeams().ChooseBackup = [&](QWidget *, const QString &) { return copy; };
        fx->openSavedPlan(2);
        QVERIFY(PlanFileActions::RestoreBackup(*fx->session, nullptr));
        QCOMPARE(planNames(), (QStringList{"Sample 1", "Sample 2", "Sample 3"}));
        // Restoring leaves no plan open, so PlanId() reads 0 even though plan 2 was open before.
        QCOMPARE(fx->session->PlanId(), 0);
        QVERIFY(fx->boxes.back().text.startsWith(QStringLiteral("Your plans are back as they were")));
        // The restore itself leaves a backup of kind Restore at the front of the list.
        QCOMPARE(TBackups(fx->session->BackupFolder()).List().front().Kind, TBackupKind::Restore);
    }
};

// QTEST_MAIN runs each private slot as a test, with init before and cleanup after every test
// function.
QTEST_MAIN(Test_planfiles)
#include "tst_planfiles.moc"
