// The main window with its real panels on a private database copy: structure,
// tabs following the debts, the menus' own actions, the theme switch and
// closing.
#include "GridCells.h"
#include "ui/widgets/Theme.h"
#include "MainWindowFixture.h"

#include "ui/widgets/TdmImages.h"
#include "ui/app/TfAboutNew.h"
#include "ui/app/TfMain.h"
#include "ui/pages/TfDebtReduction.h"
#include "ui/widgets/GridHelpers.h"
#include "ui/widgets/UrlOpener.h"
#include "ui/widgets/TSGToolTip.h"
#include "ui/editing/TfDebts.h"
#include "ui/editing/TfOneoffs.h"
#include "ui/editing/TfPlan.h"
#include "ui/pages/TChartView.h"
#include "ui/pages/TfDateFinder.h"
#include "ui/pages/TfDebtReduction.h"
#include "ui/pages/TfPaymentRec.h"
#include "ui/pages/TfPayoffComparison.h"
#include "reports/TSavingsReport.h"
#include "ui/reports/TfReports.h"
#include "ui/plans/TfChooser.h"
#include "ui/plans/TfSaveAs.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Draws the icon at 16 by 16 pixels and returns the image, so icons can be compared by their
// pixels. QIcon has no value equality, so this is how an action's or button's icon is matched
// against a TdmImages entry. Icons that differ only at larger sizes compare equal here.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

} // namespace

// One Qt Test case run over the main window. The fixture is a private base that supplies w, fx,
// startRun, newWindow, closeWindow, addDebt, touchPlan, inNextDialog and dialogSeen. QObject must
// come first among the bases for moc to handle Q_OBJECT.
class TestMain : public QObject, MainWindowFixture {
    Q_OBJECT


    QAction *item(const char *name) { return w->findChild<QAction *>(QLatin1String(name)); }

    // Runs a single-value SQL query on the fixture's database and returns it as an int. If the
    // result does not convert to a number, QVariant::toInt gives 0.
    int count(const char *sql) { return fx->db().scalar(QLatin1String(sql)).toInt(); }
    // The pledge money the open plan holds.
    double pledge() { return w->Session().Plan().Plan()->pledgeMoney.toDouble(); }


private slots:
    // Runs once, before the first test function.
    void initTestCase()
    {
        startRun();
    }

    // Runs before every test function and every data row, so each case starts on a newly built
    // window. Showing it matters for the geometry, focus and grab checks further down.
    void init()
    {
        newWindow();
        w->show();
    }

    // Pairs with init: the window built for a case is closed after it, whatever the case did to
    // it.
    void cleanup()
    {
        closeWindow();
    }

    // Plans kept and moved are reached from the File menu; Undo Import is
    // offered only while the debts an import added can be taken back.
    void fileMenuKeepsAndMovesPlans()
    {
        // The File menu is found by its object name.
        auto *file = w->findChild<QMenu *>(QStringLiteral("mbFile"));
        // QAction::text keeps the & mnemonic markers, so the expected texts below include them.
        QStringList texts;
        for (QAction *a : file->actions())
            texts << a->text();
        for (const char *text : {"Export &Plan...", "&Import Plan...", "Import &Debts...", "&Undo Import",
                                 "&Restore from Backup..."})
            QVERIFY2(texts.contains(QLatin1String(text)), text);
        // Before any import there is nothing to take back, so the item starts disabled.
        QVERIFY(!item("mbUndoImport")->isEnabled());
        // An accepted import of one Loan named Car is what enables Undo Import.
        QVERIFY(w->Session().ImportDebts({{WorkingPlan::Loan, QStringLiteral("Car"), 5, 4000, 120}}).accepted);
        QVERIFY(item("mbUndoImport")->isEnabled());
        // trigger() fires the action as a menu click would, so the undo has already run by the
        // next line.
        item("mbUndoImport")->trigger();
        QVERIFY(!item("mbUndoImport")->isEnabled());
        // The imported row is gone from the Debts table itself, not only from the grid.
        QCOMPARE(count("SELECT COUNT(*) FROM Debts WHERE CreditorName = 'Car'"), 0);
    }

    // The window owns its panels and their helpers: they go with it, and the
    // settings stop calling it, also when building it failed part-way.
    void panelsGoWithTheWindow_data()
    {
        // One row checks an ordinary close; the other checks a constructor that throws part-way.
        QTest::addColumn<bool>("failedBuild");
        QTest::addRow("closed") << false;
        QTest::addRow("failed while building") << true;
    }
    void panelsGoWithTheWindow()
    {
        // Both rows compare ownership: either every listed object dies with the window, or no
        // widget outlives a failed build.
        QFETCH(bool, failedBuild);
        if (failedBuild) {
            // The fixture's window is closed first, so its widgets are not part of the count taken
            // next.
            closeWindow();
            const int widgetsBefore = int(QApplication::allWidgets().size());
            // A new UiFixture gives a new database copy, which the next step can break without
            // touching other cases.
            fx = std::make_unique<UiFixture>();
            // The debts panel fails to load, after the plan and one-off panels were built.
            fx->db().execBatch(QStringLiteral("DROP TABLE Debts;"));
            // The TfMain constructor must throw DbError. Because the object never finishes
            // construction, whatever it had already built must be freed through ownership.
            QVERIFY_THROWS_EXCEPTION(DbError, std::make_unique<TfMain>(*fx->dm));
            // An unchanged widget count shows that the plan and one-off panels built before the
            // failure were destroyed too.
            QCOMPARE(int(QApplication::allWidgets().size()), widgetsBefore);
        } else {
            // QPointer turns null when its object is destroyed. The loop after reset can therefore
            // check deletion without touching freed memory.
            const QList<QPointer<QObject>> owned{
                w->fPlan, w->fOneoffs, w->fDebts, w->fPaymentRec, w->fDebtReduction, w->fReports,
                w->FDebtsGridToolTip, w->FOneOffsGridToolTip, w->FDebtsGridToolTip->ToolTipBox(),
                w->fDebts->FGridHeaderPopupMenu->FGridHeaderPopupMenu};
            for (QObject *o : owned)
                QVERIFY(o);
            // The panels are widgets inside the window, so Qt's parent-child deletion takes them
            // down with it.
            QVERIFY(w->isAncestorOf(w->fDebts) && w->isAncestorOf(w->fDebtReduction));
            // Destroying the window must null every guarded pointer in the list.
            w.reset();
            for (const QPointer<QObject> &o : owned)
                QVERIFY(!o);
        }
    }

    void windowStructure()
    {
        // "[*]" is Qt's modified-mark placeholder, and windowTitle() returns it unprocessed. The
        // plan name shown is the default for a new plan.
        QCOMPARE(w->windowTitle(), QStringLiteral("Plan Name Goes Here[*] \u2014 Orvessa"));
        // windowSize depends on this minimum when it shrinks the window.
        QCOMPARE(w->minimumSize(), QSize(926, 520));
        QTabWidget *tabs = w->tcRight;
        // There are six tabs. Payment Rec and Log start hidden, and developerToggles shows them.
        QCOMPARE(tabs->count(), 6);
        const QStringList texts = {"Debts", "Debt Reduction", "Reports", "Progress", "Payment Rec", "Log"};
        const QList<bool> visible = {true, true, true, true, false, false};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(tabs->tabText(i), texts[i]);
            QCOMPARE(tabs->isTabVisible(i), visible[i]);
        }
        // A new window opens on the Debts tab.
        QCOMPARE(tabs->currentIndex(), int(TfMain::tabIdxDebts));
        // Each panel's content sits inside the window.
        // A plan not followed has no progress to show, and the tab says why.
        QVERIFY(!tabs->isTabEnabled(TfMain::tabIdxProgress));
        // The disabled Progress tab's tooltip names the Record Balances step that would enable it.
        QVERIFY(tabs->tabToolTip(TfMain::tabIdxProgress).contains(QStringLiteral("Record Balances")));
        // Some of these names belong to widgets and some to layouts, so both lookups are tried.
        for (const char *name : {"lytPlan", "lytOneoffs", "lytDebts", "lytPaymentRec", "lytDebtReduction", "lytReports",
                                 "lytProgress"})
            QVERIFY2(w->findChild<QWidget *>(QLatin1String(name)) || w->findChild<QLayout *>(QLatin1String(name)), name);
        // Exact widths hold only for the shown window at its initial size.
        QCOMPARE(w->findChild<QWidget *>(QStringLiteral("lytLeft"))->width(), 230);
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblNotice"))->width(), 813);
        // The log records the sort clause used for a new plan's default order.
        QVERIFY(w->Memo1->toPlainText().contains(QStringLiteral("\nSQL ORDER BY = Avalanche DESC\n")));
    }

    void menuItems_data()
    {
        // Data columns: the action's object name, its text, an icon index (-1 means no icon), its
        // visible flag and its shortcut.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QKeySequence>("keys");
        // k defaults to an empty string, which gives an empty QKeySequence, so items without a
        // shortcut must have none. PortableText parses "Ctrl+N" the same way on every platform.
        auto row = [](const char *n, const char *t, int i, bool v = true, const char *k = "") {
            QTest::addRow("%s", n) << QString::fromLatin1(n) << QString::fromLatin1(t) << i << v
                                   << QKeySequence(QString::fromLatin1(k), QKeySequence::PortableText);
        };
        // Each row name is the action's object name, so a failure names the item.
        row("mbNewPaymentPlan", "New Payment Plan", 5, true, "Ctrl+N");
        row("mbOpenExistingPlan", "Open Existing Plan...", 6, true, "Ctrl+O");
        row("mbSavePaymentPlan", "Save Payment Plan", 7, true, "Ctrl+S");
        row("mbPaymentPlanSaveAs", "Payment Plan Save As...", 8, true, "Ctrl+Shift+S");
        row("mbExportSchedulesCsv", "&Export Schedules as CSV...", -1);
        row("mbPrintWorksheet", "Print Data Entry Worksheet...", 21);
        row("mbExit", "Exit", 4, true, "Ctrl+Q");
        row("mbDateFinderUse", "Use Date Finder...", 33);
        row("mbDateFinderLearn", "Learn About Date Finder", 22);
        row("mbDateFinderVideo", "Watch Date Finder Video", 1);
        row("mbDefaultScreenSize", "Reset Screen to Original Size", 3);
        row("mbOnlineHelp", "Quick Start Guide", 22);
        row("mbYouTubeVideos", "YouTube Videos", 1);
        // The trailing space is part of the expected text.
        row("mnuSendFeedback", "Contact Support ", 24);
        // mbAbout exists but is hidden; mnuAboutNew is the visible About item.
        row("mbAbout", "About", 0, false);
        // The developer toggles exist but are hidden from the menu.
        row("mbTogglePlan", "Toggle Plan", -1, false);
        row("mbToggleOneOffs", "Toggle One Offs", -1, false);
        row("mbToggleDebts", "Toggle Debts", -1, false);
        row("mbToggleLog", "Toggle Log", -1, false);
        row("mnuAboutNew", "About", 34);
    }
    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(bool, visible);
        QFETCH(QKeySequence, keys);
        // findChild searches every descendant of the window by object name, including actions held
        // by menus.
        auto *a = w->findChild<QAction *>(name);
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        // QAction::isVisible is the action's own flag, not whether a menu is currently open.
        QCOMPARE(a->isVisible(), visible);
        QCOMPARE(a->shortcut(), keys);
        // A non-negative index names an icon32 entry, compared pixel for pixel.
        if (icon >= 0)
            QCOMPARE(iconImage(a->icon()), iconImage(TdmImages::Instance().icon32(icon)));
        else
            QVERIFY(a->icon().isNull());
    }

    // With no debts, all four result tabs are disabled.
    void tabsFollowTheDebts()
    {
        QTabWidget *tabs = w->tcRight;
        for (int i : {TfMain::tabIdxDebtReduction, TfMain::tabIdxReports, TfMain::tabIdxProgress, TfMain::tabIdxPaymentRec})
            QVERIFY(!tabs->isTabEnabled(i));
        // Use Date Finder with no debts: a message, the tab stays.
        item("mbDateFinderUse")->trigger();
        // Date Finder with no debts shows exactly one box, of the kind recorded as 2, and opens no
        // dialog.
        QCOMPARE(fx->boxes.size(), size_t(1));
        QCOMPARE(fx->boxes[0].kind, 2);
        QVERIFY(fx->boxes[0].text.startsWith(QStringLiteral("Date Finder needs at least one debt")));
        // Each sentence ends with its full stop.
        for (const QString &line : fx->boxes[0].text.split(u'\n', Qt::SkipEmptyParts))
            QVERIFY2(line.trimmed().endsWith(u'.'), qPrintable(line));
        // The tab in front stays at index 0.
        QCOMPARE(tabs->currentIndex(), 0);

        // One debt is enough to enable the three result tabs checked next.
        addDebt(QStringLiteral("Card"), 18, 1000, 50);
        for (int i : {TfMain::tabIdxDebtReduction, TfMain::tabIdxReports, TfMain::tabIdxPaymentRec})
            QVERIFY(tabs->isTabEnabled(i));
        // Debts alone do not make a followed plan.
        QVERIFY(!tabs->isTabEnabled(TfMain::tabIdxProgress));
        // The result tables are written only for a reader: a tab change writes nothing.
        tabs->setCurrentIndex(TfMain::tabIdxReports);
        // Switching to Reports leaves the result table empty. Only the explicit WriteResultTables
        // call below fills both tables.
        QCOMPARE(count("SELECT COUNT(*) FROM tblKXPaymentsFromArray"), 0);
        w->Session().WriteResultTables();
        QVERIFY(count("SELECT COUNT(*) FROM tblKXPaymentsFromArray") > 0);
        QVERIFY(count("SELECT COUNT(*) FROM tblMinPaymentsFromArray") > 0);

        // The Debts tab is put in front before the rows are deleted.
        w->SetDebtsTabActive();
        // Deleting directly in SQL bypasses the panels. Reloaded makes the session read the tables
        // again, which turns the result tabs off.
        fx->db().execBatch(QStringLiteral("DELETE FROM Debts;"));
        w->Session().Reloaded();
        for (int i : {TfMain::tabIdxDebtReduction, TfMain::tabIdxReports, TfMain::tabIdxProgress, TfMain::tabIdxPaymentRec})
            QVERIFY(!tabs->isTabEnabled(i));
    }

    void aboutBoxesAndLinks()
    {
        // The handler rejects the About dialog when it appears; dialogSeen confirms that it did
        // appear.
        inNextDialog<TfAboutNew>([](TfAboutNew *d) { d->reject(); });
        item("mnuAboutNew")->trigger();
        QVERIFY(dialogSeen);
        QStringList opened;
        // The hook replaces the real launcher. It records each URL and reports success, so no
        // browser or mail program starts.
        SetOpenUrlHook([&opened](const QString &url) { opened << url; return true; });
        item("mbOnlineHelp")->trigger();
        item("mnuSendFeedback")->trigger();
        // The hook is cleared before the checks, since a failing QCOMPARE returns early and would
        // leave it set for later cases.
        SetOpenUrlHook(nullptr);
        // Quick Start Guide and Contact Support each open exactly one URL, in that order.
        QCOMPARE(opened.size(), 2);
        QVERIFY(opened[0].endsWith(QStringLiteral("quick-start-guide.php?utm_source=orvessa_retail&utm_medium=software"
                                                  "&utm_campaign=app_links&utm_content=menu_help_quick_start_guide")));
        // Contact Support opens a mailto: link rather than a web page.
        QVERIFY(opened[1].startsWith(QStringLiteral("mailto:")));

        // With no browser or mail program the person is told, with the
        // address to use by hand.
        SetOpenUrlHook([](const QString &) { return false; });
        item("mbOnlineHelp")->trigger();
        item("mnuSendFeedback")->trigger();
        SetOpenUrlHook(nullptr);
        // Two boxes, one for each item.
        QCOMPARE(fx->boxes.size(), size_t(2));
        QVERIFY(fx->boxes[0].text.contains(QStringLiteral("no program is set up to open web pages")));
        QVERIFY(fx->boxes[0].text.contains(QStringLiteral("quick-start-guide.php")));
        QVERIFY(fx->boxes[1].text.contains(QStringLiteral("no program is set up to send e-mail")));
        QVERIFY(fx->boxes[1].text.contains(u'@'));
    }

    void shortcutReachesItsItemFromAnEntryField()
    {
        // Shortcuts in the default window context fire only in the active window, so the window is
        // activated and the test waits for it.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto *field = w->findChild<QLineEdit *>(QStringLiteral("edPlanName"));
        QVERIFY(field);
        // The spy shows that Ctrl+N typed into an entry field reaches New Payment Plan exactly
        // once, rather than being kept by the field.
        field->setFocus();
        QSignalSpy spy(item("mbNewPaymentPlan"), &QAction::triggered);
        QTest::keyClick(field, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(spy.count(), 1);
        // Each key belongs to one item, and none takes F1 from the fields' help.
        QList<QKeySequence> seen;
        // Every shortcut of every action in the window is collected. A key shared by two actions
        // would make Qt report it as ambiguous and trigger neither.
        for (QAction *a : w->findChildren<QAction *>()) {
            for (const QKeySequence &k : a->shortcuts()) {
                // F1 is reserved for the controls' help pages, which f1OpensTheControlsHelpPage
                // checks.
                QVERIFY2(!seen.contains(k) && k != QKeySequence(Qt::Key_F1), qPrintable(a->objectName()));
                seen << k;
            }
        }
    }

    void f1OpensTheControlsHelpPage()
    {
        QStringList opened;
        // The recording hook keeps the help browser from opening.
        SetOpenUrlHook([&opened](const QString &url) { opened << url; return true; });
        // Each pair is a control's object name and the help topic F1 must open. Both radio buttons
        // share the pledge-money topic, and the page container gives "general".
        const std::pair<const char *, const char *> cases[] = {
            {"edPledgeMoney", "pledge-money"}, {"rbDeferred", "pledge-money"}, {"rbImmediate", "pledge-money"},
            {"edAPR", "apr"}, {"sgPayments", "one-offs"}, {"lytDebtReduction", "general"}};
        for (const auto &[name, topic] : cases) {
            // The list is cleared for each control, so the comparison proves exactly one URL per
            // key press.
            opened.clear();
            QWidget *control = w->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(control, name);
            QTest::keyClick(control, Qt::Key_F1);
            // The URL is TAppinfo::HelpBaseUrl, then "help.php?topic=", then the topic.
            QCOMPARE(opened, QStringList{QLatin1String(TAppinfo::HelpBaseUrl) + QStringLiteral("help.php?topic=") + QLatin1String(topic)});
        }
        // The recording hook is removed once every control has been checked.
        SetOpenUrlHook(nullptr);
    }

    void windowSize()
    {
        // The window is given a known position and a size larger than the original.
        w->setGeometry(70, 90, 1200, 800);
        item("mbDefaultScreenSize")->trigger();
        // Reset restores 1070 by 601 and keeps the top-left corner at 70, 90: only the size
        // changes.
        QCOMPARE(w->size(), QSize(1070, 601));
        QCOMPARE(w->geometry().topLeft(), QPoint(70, 90));
        w->resize(500, 300);
        // Resizing to 500 by 300 is clamped to the minimum size of 926 by 520.
        QVERIFY(w->width() >= 926 && w->height() >= 520);
    }

    void minimumPaymentItems()
    {
        // The 25 item is checked by default.
        QVERIFY(item("mbMPA25")->isChecked());
        // Picking 15 sets the session's allowance and moves the check mark to the new item.
        item("mbMPA15")->trigger();
        QCOMPARE(w->Session().MinPmtAllowed(), 15);
        QVERIFY(item("mbMPA15")->isChecked());
        QVERIFY(!item("mbMPA25")->isChecked());
        // This is a setting rather than plan data, so the plan is not marked modified.
        QVERIFY(!w->Session().IsModified());
    }

    void themeSwitch()
    {
        // Both entry rows in update mode: their check marks follow the theme.
        addDebt(QStringLiteral("Card"), 18, 1000, 50);
        // Clicking the edit column of row 0 puts the debt entry row into update mode.
        w->fDebts->GridCellClick(TfDebts::colEdit, 0);
        // The one-off is inserted in SQL, so SQLDataToGrid must reload the grid before the row can
        // be clicked.
        fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2027-01-01', 100);"));
        w->fOneoffs->SQLDataToGrid();
        // Clicking column 4 of row 0 loads that one-off for updating; a non-zero RowID confirms
        // it.
        grid::click(w->fOneoffs->sgPayments, 0, 4);
        QVERIFY(w->fOneoffs->RowID() != 0);
        // Both Add/Update buttons are in update mode, so each must show icon32(31) under the dark
        // theme.
        item("mbThemeDark")->trigger();
        QCOMPARE(iconImage(w->fOneoffs->btnAddUpdate->icon()), iconImage(TdmImages::Instance().icon32(31)));
        QCOMPARE(iconImage(w->fDebts->btnAddUpdate->icon()), iconImage(TdmImages::Instance().icon32(31)));
        QCOMPARE(Theme::Current(), tsDark);
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("Dark theme")));
        // Both tab backgrounds get the dark colour.
        QVERIFY(w->tabDebtReductionBG->styleSheet().contains(QStringLiteral("#333333")));
        QVERIFY(w->tabReportsBG->styleSheet().contains(QStringLiteral("#333333")));
        QCOMPARE(iconImage(w->fDebts->btnCancel->icon()), iconImage(TdmImages::Instance().icon32(29)));
        // Tooltip shadows are off in the dark theme and back on in the light one.
        QVERIFY(!w->FDebtsGridToolTip->ShadowEnabled() && !w->FOneOffsGridToolTip->ShadowEnabled());
        // A pixel 5 in from the left edge, at mid-height of the grabbed window, must be the dark
        // background colour.
        QCOMPARE(w->grab().toImage().pixelColor(5, w->height() / 2), QColor(0x2B, 0x2B, 0x2B));

        item("mbThemeLight")->trigger();
        QCOMPARE(Theme::Current(), tsLight);
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("Light theme")));
        QVERIFY(w->tabDebtReductionBG->styleSheet().contains(QStringLiteral("#FFFFFF")));
        QCOMPARE(iconImage(w->fDebts->btnCancel->icon()), iconImage(TdmImages::Instance().icon32(11)));
        QVERIFY(w->FDebtsGridToolTip->ShadowEnabled() && w->FOneOffsGridToolTip->ShadowEnabled());
        // Switching theme does not count as a change to the plan.
        QVERIFY(!w->Session().IsModified());
    }

    void developerToggles()
    {
        // Toggle Log shows both the Log and Payment Rec tabs and turns Payment Rec logging on.
        item("mbToggleLog")->trigger();
        QVERIFY(w->tcRight->isTabVisible(TfMain::tabIdxLog));
        QVERIFY(w->tcRight->isTabVisible(TfMain::tabIdxPaymentRec));
        QVERIFY(w->fPaymentRec->Logging());
        // The second trigger hides Log again and stops logging.
        item("mbToggleLog")->trigger();
        QVERIFY(!w->tcRight->isTabVisible(TfMain::tabIdxLog));
        QVERIFY(!w->fPaymentRec->Logging());
        // Toggle Debts hides and shows the whole right-hand tab widget.
        item("mbToggleDebts")->trigger();
        QVERIFY(!w->tcRight->isVisible());
        item("mbToggleDebts")->trigger();
        QVERIFY(w->tcRight->isVisible());
    }

    void closingUnmodifiedAsksNothingAndWritesSettings()
    {
        // The settings file is removed first, so finding it afterwards proves that closing wrote
        // it.
        QFile::remove(TAppinfo::GetIniFilePath());
        w->setGeometry(60, 70, 1000, 600);
        // close() returns true when the close is accepted. An unmodified plan asks nothing, so no
        // box is recorded.
        QVERIFY(w->close());
        QVERIFY(fx->boxes.empty());
        QVERIFY(QFile::exists(TAppinfo::GetIniFilePath()));
    }

    void closingModified_data()
    {
        // Each row gives the answer to the save question, whether the window closes and how many
        // plans are added to hist_Plan.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("savedPlans");
        QTest::addRow("Cancel keeps the window") << int(mrCancel) << false << 0;
        QTest::addRow("No closes without saving") << int(mrNo) << true << 0;
        QTest::addRow("Yes saves, then closes") << int(mrYes) << true << 1;
    }
    void closingModified()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, savedPlans);
        // The count is taken first because the sample plans are already stored.
        const int before = count("SELECT COUNT(*) FROM hist_Plan");
        addDebt(QStringLiteral("Card"), 18, 1000, 50);
        // touchPlan ensures there are unsaved changes, so the save question is sure to come.
        touchPlan();
        // This is the answer the save question receives.
        fx->answers.push_back(answer);
        // close() returns false when the close event is ignored, as it is after Cancel.
        QCOMPARE(w->close(), closed);
        QCOMPARE(fx->boxes.size(), size_t(1));
        // The save question offers Yes, No and Cancel.
        QCOMPARE(fx->boxes[0].buttons, mbYesNoCancel);
        // Only Yes adds a row to hist_Plan.
        QCOMPARE(count("SELECT COUNT(*) FROM hist_Plan") - before, savedPlans);
    }

    void newPlanAndSave()
    {
        addDebt(QStringLiteral("Card"), 18, 1000, 50);
        // The first Save of a new plan stores it and gives it a positive id.
        item("mbSavePaymentPlan")->trigger();
        const int id = w->Session().PlanId();
        QVERIFY(id > 0);
        const int plans = count("SELECT COUNT(*) FROM hist_Plan");
        // Saving again keeps the same id and adds no row, so the stored plan is updated in place.
        item("mbSavePaymentPlan")->trigger();
        QCOMPARE(w->Session().PlanId(), id);
        QCOMPARE(count("SELECT COUNT(*) FROM hist_Plan"), plans);

        touchPlan();
        // Cancel at the save question stops New, and the debt is kept.
        fx->answers.push_back(mrCancel);
        item("mbNewPaymentPlan")->trigger();
        QCOMPARE(count("SELECT COUNT(*) FROM Debts"), 1);
        // No discards the changes: the Debts table is emptied, the id returns to 0, the plan is
        // unmodified and the result tabs turn off.
        fx->answers.push_back(mrNo);
        item("mbNewPaymentPlan")->trigger();
        QCOMPARE(count("SELECT COUNT(*) FROM Debts"), 0);
        QCOMPARE(w->Session().PlanId(), 0);
        QVERIFY(!w->Session().IsModified());
        QVERIFY(!w->tcRight->isTabEnabled(TfMain::tabIdxDebtReduction));
    }

    void openThroughTheChooser()
    {
        touchPlan();
        // Cancel at the save question ends the command before the chooser opens. dialogSeen stays
        // false and the changes are kept.
        fx->answers.push_back(mrCancel);
        inNextDialog<TfChooser>([](TfChooser *c) { c->reject(); });
        item("mbOpenExistingPlan")->trigger();
        QVERIFY(!dialogSeen);
        QVERIFY(w->Session().IsModified());

        fx->answers.push_back(mrNo);
        // The handler selects the row named Sample 2 and opens it with Button2Click. If no row had
        // that name, nothing would be selected.
        inNextDialog<TfChooser>([](TfChooser *c) {
            for (int r = 0; r < c->RowCount(); ++r)
                if (c->CellText(r, TfChooser::colName) == QLatin1String("Sample 2"))
                    c->sgChooser->selectRow(r);
            c->Button2Click();
        });
        item("mbOpenExistingPlan")->trigger();
        QVERIFY(dialogSeen);
        // The session and the plan panel both take the opened plan's name.
        QCOMPARE(w->Session().PlanName(), QStringLiteral("Sample 2"));
        QCOMPARE(w->fPlan->GetPlanName(), QStringLiteral("Sample 2"));
        QVERIFY(!w->Session().IsModified());
        QVERIFY(grid::rowCount(w->fDebts->sgDebts) > 0);
    }

    void saveAsKeepsTheOldPlan()
    {
        // OpenSavedPlan returns true when the id exists. Ids 1 to 3 are the sample plans.
        QVERIFY(w->OpenSavedPlan(2));
        const int plans = count("SELECT COUNT(*) FROM hist_Plan");
        // The handler enters a new name and confirms the dialog.
        inNextDialog<TfSaveAs>([](TfSaveAs *d) {
            d->Edit2->setText(QStringLiteral("Sample 2 copy"));
            d->btnOkClick();
        });
        item("mbPaymentPlanSaveAs")->trigger();
        QVERIFY(dialogSeen);
        const int id = w->Session().PlanId();
        // Save As gives the copy a new id and leaves plan 2 as it was, under its own name.
        QVERIFY(id != 2);
        QCOMPARE(count("SELECT COUNT(*) FROM hist_Plan"), plans + 1);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT PlanName FROM hist_Plan WHERE PlanID = 2")).toString(), QStringLiteral("Sample 2"));
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT PlanName FROM hist_Plan WHERE PlanID = :p"), {{QStringLiteral(":p"), id}}).toString(),
                 QStringLiteral("Sample 2 copy"));
        // The copy holds as many saved debts as plan 2.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Debts WHERE PlanID = :p"), {{QStringLiteral(":p"), id}}).toInt(),
                 count("SELECT COUNT(*) FROM hist_Debts WHERE PlanID = 2"));
        // After Save As, the plan is unmodified.
        QVERIFY(!w->Session().IsModified());
    }

    void dateFinderStoresThePledgeMoney()
    {
        // Sample plan 2 gives the finder debts to work with.
        QVERIFY(w->OpenSavedPlan(2));
        // The handler picks the third entry of the debt-free date list and applies it.
        inNextDialog<TfDateFinder>([](TfDateFinder *d) {
            d->cbDebtFreeDate->setCurrentIndex(2);
            d->Button1Click();
        });
        item("mbDateFinderUse")->trigger();
        QVERIFY(dialogSeen);
        // Applying the found amount moves the window to the Debt Reduction tab.
        QCOMPARE(w->tcRight->currentIndex(), int(TfMain::tabIdxDebtReduction));
        // For plan 2 and this choice, the finder gives 3505. That value is stored in the plan and
        // shown in the field with no decimals, and the plan is marked modified.
        QCOMPARE(pledge(), 3505.0);
        QCOMPARE(w->fPlan->edPledgeMoney->text(), QStringLiteral("3505"));
        QVERIFY(w->Session().IsModified());
    }

    // Stored as the pledge of a Deferred plan, the amount found gives the
    // month chosen on the page; a month no amount reaches changes nothing.
    void dateFinderOnADeferredPlan()
    {
        QVERIFY(w->OpenSavedPlan(2));
        // Clicking the Deferred button changes the stored plan type at once.
        w->fPlan->rbDeferred->click();
        QCOMPARE(w->Session().Plan().Plan()->planType, QStringLiteral("Deferred"));
        inNextDialog<TfDateFinder>([](TfDateFinder *d) {
            d->cbDebtFreeDate->setCurrentIndex(3);
            d->Button1Click();
        });
        item("mbDateFinderUse")->trigger();
        QVERIFY(dialogSeen);
        // With the fourth date chosen, the pledge stored is 2512. The computed months of 5 match
        // the page's label.
        QCOMPARE(pledge(), 2512.0);
        QCOMPARE(w->Session().Figures().MonthsKorvo(), 5);
        QCOMPARE(w->fDebtReduction->lblR3C5->text(), QStringLiteral("5"));

        // Only the priority-1 debt is kept, with a large balance and a small payment, and the
        // pledge is 100. At the earliest month, the finder then cannot find an amount that pays
        // off the plan.
        fx->db().execBatch(QStringLiteral("DELETE FROM Debts WHERE Priority <> 1;"
                                          "UPDATE Debts SET APR = 24, Balance = 100000, Payment = 50;"));
        w->Session().Reloaded();
        w->fPlan->SetPledgeMoney(QStringLiteral("100"));
        // This snapshot of the result table lets the test confirm that the failed search writes
        // nothing.
        const QString kx = fx->db().scalar(QStringLiteral("SELECT group_concat(PaymentAmount) FROM tblKXPaymentsFromArray")).toString();
        // Earlier boxes are cleared, so only the finder's message is counted.
        fx->boxes.clear();
        inNextDialog<TfDateFinder>([](TfDateFinder *d) {
            d->cbDebtFreeDate->setCurrentIndex(0);
            d->Button1Click();
        });
        item("mbDateFinderUse")->trigger();
        QVERIFY(dialogSeen);
        QCOMPARE(fx->boxes.size(), size_t(1));
        QVERIFY(fx->boxes[0].text.startsWith(QStringLiteral("Date Finder cannot pay off this plan by Jul 2026 (2 months).")));
        // The message quotes an amount, set off by spaces.
        QVERIFY(fx->boxes[0].text.contains(QStringLiteral(" 101,951.00 ")));
        // The pledge, its field and the result table all stay as they were.
        QCOMPARE(pledge(), 100.0);
        QCOMPARE(w->fPlan->edPledgeMoney->text(), QStringLiteral("100"));
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT group_concat(PaymentAmount) FROM tblKXPaymentsFromArray")).toString(), kx);
    }

    // The panels reach each other through the window: a move switches the
    // plan to "Custom", which re-sorts the list and recomputes the page.
    void moveTurnsThePlanCustom()
    {
        // Plan 2 is opened with the Debt Reduction page in front, so moving a debt must also
        // recompute that page.
        QVERIFY(w->OpenSavedPlan(2));
        w->tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
        // The creditor in row 2, the third row, is remembered before the move.
        const QString third = grid::text(w->fDebts->sgDebts, 2, TfDebts::colCreditorName);
        w->SetDebtsTabActive();
        // Clicking Move Up on row 2 moves that debt to row 1.
        w->fDebts->GridCellClick(TfDebts::colMoveUp, 2);
        // The strategy becomes Custom in both the plan and the strategy box, and the order follows
        // Priority.
        QCOMPARE(w->Session().Plan().Plan()->strategy, QStringLiteral("Custom"));
        QCOMPARE(w->fPlan->Strategy(), QStringLiteral("Custom"));
        QCOMPARE(w->Session().SortClause(), QStringLiteral("Priority"));
        QCOMPARE(grid::text(w->fDebts->sgDebts, 1, TfDebts::colCreditorName), third);
        // After renumbering, RowID equals Priority for every row. Each comparison gives 1, so the
        // five debts give "1,1,1,1,1".
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT group_concat(RowID = Priority) FROM Debts")).toString(),
                 QStringLiteral("1,1,1,1,1"));
        // The Debts tab stays in front, and the plan is modified.
        QCOMPARE(w->tcRight->currentIndex(), int(TfMain::tabIdxDebts));
        QVERIFY(w->Session().IsModified());
    }

    // A stored strategy that is none of the three keeps the stored order, like
    // "Custom", and leaves the strategy box without a choice.
    void unknownStoredStrategyKeepsTheStoredOrder()
    {
        // The stored strategy "Balanced" is none of the known three. The two debts are stored with
        // the low-APR one first.
        fx->db().execBatch(QStringLiteral(
            "UPDATE Plan SET Strategy = 'Balanced';"
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) VALUES"
            " (1, 'Loan', 'Low', 3, 900, 60), (2, 'Credit Card', 'High', 24, 900, 60);"));
        w->Session().Reloaded();
        // ReloadWorkingPlan refreshes the panels from the reloaded session.
        w->ReloadWorkingPlan();
        // An index of -1 means the box shows no choice.
        QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("cbPayoffStrategy"))->currentIndex(), -1);
        QCOMPARE(w->Session().SortClause(), QStringLiteral("Priority"));
        // Low stays first, so the stored Priority order is used rather than a sort by APR.
        QCOMPARE(grid::text(w->fDebts->sgDebts, 0, TfDebts::colCreditorName), QStringLiteral("Low"));
        // Loading an unknown strategy does not mark the plan modified.
        QVERIFY(!w->Session().IsModified());
    }

    void openPlanByName()
    {
        addDebt(QStringLiteral("Card"), 18, 1000, 50);
        touchPlan();
        // Cancel at the save question keeps the current plan and its one debt.
        fx->answers.push_back(mrCancel);
        w->OpenPlanByName(QStringLiteral("Sample 2"));
        QCOMPARE(count("SELECT COUNT(*) FROM Debts"), 1);
        // An unknown plan is said at once: no save question for nothing.
        const size_t before = fx->boxes.size();
        // An unknown name brings a box of kind 1 at once, with no save question first.
        w->OpenPlanByName(QStringLiteral("No Such Plan"));
        QCOMPARE(fx->boxes.size(), before + 1);
        QCOMPARE(fx->boxes.back().kind, 1);
        QVERIFY(fx->boxes.back().text.startsWith(QStringLiteral("No saved plan has the id or name \"No Such Plan\".")));
        // The current plan's debt is still there.
        QCOMPARE(count("SELECT COUNT(*) FROM Debts"), 1);
        // With No, the named plan opens and the unsaved one is dropped.
        fx->answers.push_back(mrNo);
        w->OpenPlanByName(QStringLiteral("Sample 2"));
        QCOMPARE(w->fPlan->GetPlanName(), QStringLiteral("Sample 2"));
    }

    // New, from whichever tab, leaves the window as a fresh plan has it: the
    // Debts tab in front, the result tabs off, and no error.
    void newFromEachTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("answer");
        // Three tabs times two answers gives six data rows.
        for (int tab : {int(TfMain::tabIdxDebts), int(TfMain::tabIdxDebtReduction), int(TfMain::tabIdxReports)})
            for (int answer : {int(mrNo), int(mrYes)})
                QTest::addRow("tab %d, %s", tab, answer == mrNo ? "no save" : "save") << tab << answer;
    }
    void newFromEachTab()
    {
        QFETCH(int, tab);
        QFETCH(int, answer);
        // Plan 2 fills the result tabs, so New has something to turn off.
        QVERIFY(w->OpenSavedPlan(2));
        w->tcRight->setCurrentIndex(tab);
        touchPlan();
        fx->answers.push_back(answer);
        item("mbNewPaymentPlan")->trigger();
        // Only the save question appears, of the kind recorded as 3. Yes saves plan 2 under its
        // own name, which raises nothing further.
        QCOMPARE(fx->boxes.size(), size_t(1)); // the save question only
        QCOMPARE(fx->boxes[0].kind, 3);
        // The Debts tab comes to the front, the result tabs turn off and the debts are emptied.
        QCOMPARE(w->tcRight->currentIndex(), int(TfMain::tabIdxDebts));
        for (int i : {TfMain::tabIdxDebtReduction, TfMain::tabIdxReports})
            QVERIFY(!w->tcRight->isTabEnabled(i));
        QCOMPARE(count("SELECT COUNT(*) FROM Debts"), 0);
    }

    // A refresh that fails leaves a blank page, never the figures of the
    // plan shown before.
    void failedRefreshClearsThePage()
    {
        // Plan 2 is opened with its Debt Reduction page in front.
        QVERIFY(w->OpenSavedPlan(2));
        w->tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
        auto *months = w->findChild<QLabel *>(QStringLiteral("lblR2C5"));
        // Plan 2's page shows 194 in this label before the failure.
        QCOMPARE(months->text(), QStringLiteral("194"));
        // The figures cannot be computed: the plan's one-offs cannot be read.
        fx->db().execBatch(QStringLiteral("ALTER TABLE OneOffPayments RENAME TO OneOffPaymentsGone;"));
        QLineEdit *pledge = w->fPlan->edPledgeMoney;
        pledge->setFocus();
        pledge->selectAll();
        // Typing 300 and pressing Return in the pledge field starts the refresh that fails.
        QTest::keyClicks(pledge, QStringLiteral("300"));
        QTest::keyClick(pledge, Qt::Key_Return);
        QVERIFY(!fx->boxes.empty());
        // The error box names the table that could not be read.
        QVERIFY2(fx->boxes.back().text.contains(QStringLiteral("OneOffPayments")), qPrintable(fx->boxes.back().text));
        // Every listed label is emptied, rather than left showing plan 2's earlier figures.
        for (const char *name : {"lblR2C5", "lblR3C5", "lblR2C4", "lblR3C6", "lblSavingsInterest", "lblSavingsMonths"})
            QVERIFY2(w->findChild<QLabel *>(QLatin1String(name))->text().isEmpty(), name);
        auto *donut = w->findChild<TChartView *>(QStringLiteral("DonutChart"));
        // All three donut values are reset to zero.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(donut->Series()->Value(i), 0.0);
    }

    // Rows as "a|b", one a line.
    QString hist(const char *sql)
    {
        // Steps through the statement's rows. Each row's cells are joined with "|" and the rows
        // with newlines, so a query with no rows gives an empty string.
        QStringList out;
        Statement q(fx->db(), QLatin1String(sql));
        while (q.step()) {
            QStringList cells;
            for (int c = 0; c < q.columnCount(); ++c)
                cells << q.getValue(c).toString();
            out << cells.join(u'|');
        }
        return out.join(u'\n');
    }

    // A refused text reaches no report, title or save: Save says which box
    // and stores nothing, and closing asks (Yes then keeps the window open).
    void refusedEntriesReachNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("entry");
        // "1e3" is refused even though it is a number written in exponent notation. A name of 51
        // characters is over the limit.
        QTest::addRow("pledge") << "edPledgeMoney" << "1e3" << "Pledge Money";
        QTest::addRow("name") << "edPlanName" << QString(51, u'x') << "Plan Name";
    }
    void refusedEntriesReachNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, entry);
        // The window must be active so that focus moves into the entry box and the focus check
        // after each refusal means something.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QVERIFY(w->OpenSavedPlan(2));
        const char *const saved = "SELECT * FROM hist_Plan ORDER BY PlanID";
        // A snapshot of every stored plan row, compared after each attempt to prove nothing was
        // saved.
        const QString savedBefore = hist(saved);
        auto *box = w->findChild<QLineEdit *>(field);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        // The refused text stays in the box rather than being reverted, and exactly one refusal
        // box is shown.
        QCOMPARE(box->text(), typed);
        QCOMPARE(fx->boxes.size(), size_t(1)); // the refusal

        w->tcRight->setCurrentIndex(TfMain::tabIdxReports);
        std::vector<TReportDocument> shown;
        // The preview is caught, so the report document can be inspected instead of shown.
        w->fReports->OnShowPreview = [&shown](const TReportDocument &doc, const QString &) { shown.push_back(doc); };
        w->fReports->btnPayoffSavingsReport->click();
        QCOMPARE(int(shown.size()), 1);
        // The report uses the plan's last accepted values: plan 2's name and a pledge of 100, not
        // the refused text. The window title keeps the accepted name too.
        QCOMPARE(shown[0].find(QStringLiteral("rtTitle"))->text, QStringLiteral("  Payoff Savings Report: Sample 2"));
        QCOMPARE(shown[0].find(QStringLiteral("rtPledgeMoney"))->text, QStringLiteral("100"));
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Sample 2[*]")));

        // Save and Save As are each refused before any dialog opens. The box of kind 1 names the
        // entry, hist_Plan is unchanged and focus returns to the refused box.
        for (const char *command : {"mbSavePaymentPlan", "mbPaymentPlanSaveAs"}) {
            fx->boxes.clear();
            inNextDialog<TfSaveAs>([](TfSaveAs *d) { d->reject(); });
            item(command)->trigger();
            QVERIFY2(!dialogSeen, command);
            QCOMPARE(fx->boxes.size(), size_t(1));
            QCOMPARE(fx->boxes[0].kind, 1);
            QVERIFY2(fx->boxes[0].text.startsWith(QStringLiteral("Nothing was saved: the %1").arg(entry)), qPrintable(fx->boxes[0].text));
            QCOMPARE(hist(saved), savedBefore);
            QCOMPARE(QApplication::focusWidget(), box);
        }

        fx->boxes.clear();
        // Assigning the list replaces any answers still queued.
        fx->answers = {mrYes};
        // Yes to the save question meets the refusal, so the window stays open. There are two
        // boxes: the question, then the refusal naming the entry.
        QVERIFY(!w->close());
        QCOMPARE(fx->boxes.size(), size_t(2));
        QCOMPARE(fx->boxes[0].buttons, mbYesNoCancel);
        QVERIFY(fx->boxes[1].text.contains(entry));
        QCOMPARE(hist(saved), savedBefore);
        // No closes the window without saving.
        fx->answers = {mrNo};
        QVERIFY(w->close());
    }

    // A Custom order is the person's work: the strategy box asks before a
    // strategy replaces it, in the comparison window's words.
    void leavingCustomAsksFirst()
    {
        // Sample plan 3 is stored with the Custom strategy.
        QVERIFY(w->OpenSavedPlan(3));
        // Lists the creditors in Priority order, so any change to the custom order shows up as a
        // different string.
        const char *const order = "SELECT group_concat(CreditorName) FROM (SELECT CreditorName FROM Debts ORDER BY Priority)";
        const QString custom = hist(order);
        QComboBox *strategy = w->fPlan->cbPayoffStrategy;
        QCOMPARE(strategy->currentText(), QStringLiteral("Custom"));
        // No to the question keeps Custom. The box reverts, and the stored strategy, the order and
        // the modified flag are all unchanged.
        fx->answers = {mrNo};
        strategy->setCurrentText(QStringLiteral("Snowball"));
        QCOMPARE(fx->boxes.size(), size_t(1));
        QCOMPARE(fx->boxes[0].kind, 3);
        QCOMPARE(strategy->currentText(), QStringLiteral("Custom"));
        QCOMPARE(hist("SELECT Strategy FROM Plan"), QStringLiteral("Custom"));
        QCOMPARE(hist(order), custom);
        QVERIFY(!w->Session().IsModified());

        // Choosing a strategy in the comparison dialog raises the same question.
        const auto dlg = w->NewPayoffComparison();
        for (int r = 0; r < dlg->sgStrategies->rowCount(); ++r)
            if (dlg->sgStrategies->item(r, 0)->text() == QLatin1String("Snowball"))
                dlg->sgStrategies->selectRow(r);
        fx->answers = {mrNo};
        dlg->btnUseStrategy->click();
        QCOMPARE(fx->boxes.size(), size_t(2));
        // The same wording is used in both places.
        QCOMPARE(fx->boxes[1].text, fx->boxes[0].text);

        // Yes replaces the custom order: the stored strategy becomes Snowball and the plan is
        // modified.
        fx->answers = {mrYes};
        strategy->setCurrentText(QStringLiteral("Snowball"));
        QCOMPARE(fx->boxes.size(), size_t(3));
        QCOMPARE(hist("SELECT Strategy FROM Plan"), QStringLiteral("Snowball"));
        QVERIFY(w->Session().IsModified());
    }

    // Save As onto a saved plan's name, in any letter case, asks to replace
    // it: No goes back to the name, Yes replaces that plan under its id.
    void saveAsATakenNameAsksToReplace()
    {
        QVERIFY(w->OpenSavedPlan(2));
        const int plans = count("SELECT COUNT(*) FROM hist_Plan");
        // stayedOpen is read before the handler rejects, so it shows whether No left the dialog
        // open.
        bool stayedOpen = false;
        fx->answers = {mrNo};
        inNextDialog<TfSaveAs>([&stayedOpen](TfSaveAs *d) {
            // "sample 1" matches "Sample 1" regardless of letter case.
            d->Edit2->setText(QStringLiteral("sample 1"));
            d->btnOkClick();
            stayedOpen = d->isVisible();
            d->reject();
        });
        item("mbPaymentPlanSaveAs")->trigger();
        QVERIFY(dialogSeen && stayedOpen);
        QCOMPARE(fx->boxes.size(), size_t(1));
        // The question quotes the stored name with its own capitals.
        QCOMPARE(fx->boxes[0].text, QStringLiteral("A saved plan is already named \"Sample 1\".\nDo you want to replace it with this plan?"));
        // After No, plan 2 is still the current plan and no plan is added.
        QCOMPARE(w->Session().PlanId(), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM hist_Plan"), plans);

        fx->answers = {mrYes};
        inNextDialog<TfSaveAs>([](TfSaveAs *d) {
            // Yes replaces plan 1 under its own id. The row count stays the same, and the current
            // id becomes 1.
            d->Edit2->setText(QStringLiteral("SAMPLE 1"));
            d->btnOkClick();
        });
        item("mbPaymentPlanSaveAs")->trigger();
        QCOMPARE(count("SELECT COUNT(*) FROM hist_Plan"), plans);
        QCOMPARE(w->Session().PlanId(), 1);
        // SQLite's LIKE ignores ASCII case, so "sample%" matches all three sample plans. Plan 1
        // now has the new capitals.
        QCOMPARE(hist("SELECT PlanID, PlanName FROM hist_Plan WHERE PlanName LIKE 'sample%' ORDER BY PlanID"),
                 QStringLiteral("1|SAMPLE 1\n2|Sample 2\n3|Sample 3"));
        // Plan 1 now holds plan 2's debts.
        QCOMPARE(count("SELECT COUNT(*) FROM hist_Debts WHERE PlanID = 1"), count("SELECT COUNT(*) FROM hist_Debts WHERE PlanID = 2"));
        QCOMPARE(w->fPlan->GetPlanName(), QStringLiteral("SAMPLE 1"));
        QVERIFY(!w->Session().IsModified());
    }

    // Save under another saved plan's name (any case) stores nothing and
    // says so; the plan's own name saves as before.
    void saveRefusesAnotherPlansName()
    {
        addDebt(QStringLiteral("Card"), 18, 1000, 50);
        // A new plan given another saved plan's name, in different capitals.
        w->fPlan->SetPlanName(QStringLiteral("sample 2"));
        const int plans = count("SELECT COUNT(*) FROM hist_Plan");
        item("mbSavePaymentPlan")->trigger();
        // Save is refused with one box that quotes the stored name. Nothing is stored, the id
        // stays 0 and the plan stays modified.
        QCOMPARE(fx->boxes.size(), size_t(1));
        QVERIFY2(fx->boxes[0].text.startsWith(QStringLiteral("Nothing was saved: a saved plan is already named \"Sample 2\".")),
                 qPrintable(fx->boxes[0].text));
        QCOMPARE(count("SELECT COUNT(*) FROM hist_Plan"), plans);
        QCOMPARE(w->Session().PlanId(), 0);
        QVERIFY(w->Session().IsModified());

        QVERIFY(w->OpenSavedPlan(2));
        // Changing only the capitals of the plan's own name is allowed.
        w->fPlan->SetPlanName(QStringLiteral("SAMPLE 2"));
        item("mbSavePaymentPlan")->trigger();
        // The count stays at one from the refusal, so neither opening plan 2 nor this save showed
        // a box.
        QCOMPARE(fx->boxes.size(), size_t(1));
        QCOMPARE(hist("SELECT PlanName FROM hist_Plan WHERE PlanID = 2"), QStringLiteral("SAMPLE 2"));
    }

    // A plan never saved has no copy to keep changes in: Save As saves it
    // once, under the name given, and asks nothing first.
    void saveAsOfANewPlanSavesItOnce()
    {
        addDebt(QStringLiteral("Card"), 18, 1000, 50);
        // Setting the pledge marks the new plan modified.
        w->fPlan->SetPledgeMoney(QStringLiteral("150"));
        QVERIFY(w->Session().IsModified());
        const int plans = count("SELECT COUNT(*) FROM hist_Plan");
        inNextDialog<TfSaveAs>([](TfSaveAs *d) {
            d->Edit2->setText(QStringLiteral("Trip"));
            d->btnOkClick();
        });
        item("mbPaymentPlanSaveAs")->trigger();
        QVERIFY(dialogSeen);
        // A plan never saved is stored directly, with no question first.
        QVERIFY(fx->boxes.empty());
        QCOMPARE(count("SELECT COUNT(*) FROM hist_Plan"), plans + 1);
        // The sample plans have ids 1 to 3, so PlanID > 3 selects only the new row.
        QCOMPARE(hist("SELECT PlanName, PledgeMoney FROM hist_Plan WHERE PlanID > 3"), QStringLiteral("Trip|150"));
        QVERIFY(!w->Session().IsModified());
    }

    // The title names the stored plan and carries the desktop's modified
    // mark while the plan has unsaved changes.
    void titleShowsThePlanAndTheModifiedMark()
    {
        // A new window starts without the modified mark.
        QVERIFY(!w->isWindowModified());
        QVERIFY(w->OpenSavedPlan(2));
        QCOMPARE(w->windowTitle(), QStringLiteral("Sample 2[*] \u2014 Orvessa"));
        QVERIFY(!w->isWindowModified());
        // Changing the pledge sets the mark.
        w->fPlan->SetPledgeMoney(QStringLiteral("150"));
        QVERIFY(w->isWindowModified());
        w->fPlan->SetPlanName(QStringLiteral("Trip [*] 2"));
        // The "[*]" inside the typed name is doubled, which Qt shows as a literal "[*]". Only the
        // final placeholder shows the modified mark.
        QCOMPARE(w->windowTitle(), QStringLiteral("Trip [*][*] 2[*] \u2014 Orvessa"));
        // Saving clears the mark. New then asks nothing and restores the default title.
        item("mbSavePaymentPlan")->trigger();
        QVERIFY(!w->isWindowModified());
        item("mbNewPaymentPlan")->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("Plan Name Goes Here[*] \u2014 Orvessa"));
    }

    void openSavedPlan()
    {
        // An unknown id returns false.
        QVERIFY(!w->OpenSavedPlan(9999));
        QVERIFY(w->OpenSavedPlan(2));
        // The grid shows as many rows as plan 2 has saved debts.
        QCOMPARE(grid::rowCount(w->fDebts->sgDebts), count("SELECT COUNT(*) FROM hist_Debts WHERE PlanID = 2"));
        QVERIFY(w->tcRight->isTabEnabled(TfMain::tabIdxDebtReduction));
        // The result tabs are on, the first tab is in front and the plan is unmodified.
        QCOMPARE(w->tcRight->currentIndex(), 0);
        QVERIFY(!w->Session().IsModified());
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMain)
#include "tst_main.moc"
