/*
 * Tests the Save As dialog for plans. The PlanName property fills the read-only old-name edit and
 * the new-name edit, and reading it returns the new name as typed. Clicking OK checks the new name
 * against the old and raises a box through the fixture's recorder. The static PositionOn helper
 * places the dialog relative to the main window's rectangle.
 */
#include "UiFixture.h"

#include "ui/plans/TfSaveAs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class Test_saveas : public QObject {
    Q_OBJECT
    std::unique_ptr<UiFixture> fx;

private slots:
    void init() { fx = std::make_unique<UiFixture>(); }
    void cleanup() { fx.reset(); }

    void planNameFillsBothEdits()
    {
        TfSaveAs dlg(*fx->session);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Plan Save As"));
        // setProperty returns true only for a declared property, so this also checks that PlanName
        // is one.
        QVERIFY(dlg.setProperty("PlanName", QStringLiteral("Sample 1")));
        QCOMPARE(dlg.Edit1->text(), QStringLiteral("Sample 1"));
        QCOMPARE(dlg.Edit2->text(), QStringLiteral("Sample 1"));
        QVERIFY(!dlg.Edit1->isEnabled() && dlg.Edit1->isReadOnly());
        dlg.Edit2->setText(QStringLiteral("  Holiday  "));
        // The property reads the new-name edit untrimmed, and the old name stays as it was set.
        QCOMPARE(dlg.property("PlanName").toString(), QStringLiteral("  Holiday  "));
        QCOMPARE(dlg.Edit1->text(), QStringLiteral("Sample 1"));
    }

    void validatesTheNewName_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("message"); // as the box shows it; empty: accepted
        const QString same = QStringLiteral("Sorry, the New Name matches the Old Name.\nPlease change the New Name and try again.");
        const QString blank = QStringLiteral("Sorry, we can't accept a blank value.\nPlease enter a value and try again.");
        // Names no saved plan has: a taken one asks to replace it.
        QTest::addRow("unchanged") << "Holiday" << "Holiday" << same;
        // Compared after trimming both sides, so blanks and tabs around an unchanged name are
        // still refused.
        QTest::addRow("surrounded by blanks") << "Holiday" << "  Holiday\t " << same;
        QTest::addRow("old name had blanks") << " Holiday " << "Holiday" << same;
        // The comparison is case-sensitive, so changing one letter's case counts as a new name.
        QTest::addRow("one letter's case") << "Holiday" << "holiday" << QString();
        QTest::addRow("new name") << "Holiday" << "Holiday b" << QString();
        QTest::addRow("empty") << "Holiday" << "" << blank;
        QTest::addRow("blanks only") << "Holiday" << "   " << blank;
    }
    void validatesTheNewName()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        QFETCH(QString, message);
        TfSaveAs dlg(*fx->session);
        dlg.SetPlanName(oldName);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Focus starts on Cancel, so a later focus on Edit2 shows that the refusal moved it there.
        dlg.btnCancel->setFocus();
        dlg.Edit2->setText(newName);
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        if (message.isEmpty()) {
            QVERIFY(fx->boxes.empty());
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QVERIFY(!dlg.isVisible());
            // The accepted name comes back untrimmed, as typed.
            QCOMPARE(dlg.GetPlanName(), newName);
        } else {
            QCOMPARE(fx->boxes.size(), size_t(1));
            QCOMPARE(fx->boxes[0].text, message);
            // A refusal is a box of kind 1 with only an OK button, and the dialog stays open with
            // the text unchanged.
            QCOMPARE(fx->boxes[0].kind, 1);
            QCOMPARE(fx->boxes[0].buttons, mbOK);
            QVERIFY(dlg.isVisible());
            QVERIFY(dlg.Edit2->hasFocus());
            QCOMPARE(dlg.Edit2->text(), newName);
        }
    }

    void positionOnTheMainWindow_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QPoint>("topLeft");
        // x is centred, with the half gap truncated: 100 + (1000 - 401) / 2 = 100 + 299 = 399; y
        // is 96 below the main window's top in all three rows.
        QTest::addRow("odd gap") << QRect(100, 50, 1000, 700) << QSize(401, 150) << QPoint(399, 146);
        // Even gap: (800 - 400) / 2 = 200 and 0 + 96 = 96.
        QTest::addRow("even gap") << QRect(0, 0, 800, 600) << QSize(400, 150) << QPoint(200, 96);
        // The whole part of a negative half is taken towards zero.
        QTest::addRow("dialog wider") << QRect(100, 20, 300, 200) << QSize(401, 150) << QPoint(50, 116);
    }
    void positionOnTheMainWindow()
    {
        QFETCH(QRect, main);
        QFETCH(QSize, dialog);
        QFETCH(QPoint, topLeft);
        QCOMPARE(TfSaveAs::PositionOn(main, dialog), topLeft);
    }
};

QTEST_MAIN(Test_saveas)
#include "tst_saveas.moc"
