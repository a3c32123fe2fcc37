// The Reports tab and the preview window, headless.
#include "UiFixture.h"
#include "ui/widgets/Theme.h"

#include "base/Clock.h"
#include "engine/MonthTexts.h"
#include "store/TPaymentRec.h"
#include "ui/reports/TReportPreview.h"
#include "ui/reports/TfReports.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>

// Drives the Reports panel with a fresh fixture and a temporary pictures folder per test; previews
// the panel would open are captured in shown, and the preview's file seams are saved and restored
// around the tests that replace them.
class Test_reportsui : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx = std::make_unique<UiFixture>();
        pictures = std::make_unique<QTemporaryDir>();
        // Set before GetImagePath is called below; the pictures are written to whatever path it
        // then returns, and cleanup unsets it.
        qputenv("ORVESSA_DATA_DIR", pictures->path().toLocal8Bit());
        QDir().mkpath(TAppinfo::GetImagePath());
        // Pictures of different sizes tell which file is shown.
        for (int i = 1; i <= 6; ++i) {
            // Picture i is 100i by 50i pixels, so Image2 is 200 by 100 and Image6 is 600 by 300,
            // and a shown size tells which file was loaded.
            QImage img(100 * i, 50 * i, QImage::Format_RGB32);
            img.fill(Qt::white);
            img.save(QDir(TAppinfo::GetImagePath()).filePath(QStringLiteral("Image%1.png").arg(i)));
        }
        panel = std::make_unique<TfReports>(*fx->session, &host);
        // The geometry checks in the hover test rely on this 400 by 400 preview area.
        panel->lytReports->resize(800, 400);
        panel->PreviewArea->setFixedSize(400, 400);
        panel->lytReports->show();
        shown.clear();
        // Replaces the preview window, so each report is stored with its title instead of opened.
        panel->OnShowPreview = [this](const TReportDocument &doc, const QString &title) { shown.push_back({doc, title}); };
    }
    void cleanup()
    {
        panel.reset();
        fx.reset();
        qunsetenv("ORVESSA_DATA_DIR");
        // Puts back the seams that previewExportsPdfOnly replaced; saved also holds the defaults
        // when no test replaced them.
        TReportPreview::DefaultSeams() = saved;
    }

    void buttonsInOrderWithTags()
    {
        const QList<QPushButton *> buttons = panel->lytReports->findChildren<QPushButton *>();
        QStringList captions;
        QList<int> tags;
        for (QPushButton *b : buttons) {
            captions << b->text();
            tags << b->property("Tag").toInt();
        }
        QCOMPARE(captions, (QStringList{"Payoff Savings Report", "Payoff Summary Report", "Monthly Payment Report",
                                        "Monthly Balance Report", "Monthly Interest Report", "Data Entry Worksheet",
                                        "Progress Report"}));
        // The tags pair with the captions in order, so Payoff Savings carries 2 and Payoff Summary
        // 1.
        QCOMPARE(tags, (QList<int>{2, 1, 3, 4, 5, 6, 7}));
        // A plan not followed has no progress to print, and the button says why.
        QVERIFY(!panel->btnProgressReport->isEnabled());
        QVERIFY(panel->btnProgressReport->toolTip().contains(QStringLiteral("Record Balances")));
    }

    void hoverShowsThePictureOfTheTagFittedAndFramed()
    {
        enter(panel->btnPayoffSummaryReport);  // tag 1: Image2.png, 200 x 100
        QVERIFY(panel->txtInstructions->isHidden());
        // The picture is a fixed sample, and a line above it says so; the
        // picture is centred in the rest of the area.
        QLabel *sample = panel->lblSample;
        QVERIFY(sample->isVisible());
        QVERIFY(sample->text().startsWith(QStringLiteral("Sample picture.")));
        const int caption = sample->height();
        QVERIFY(caption > 0);
        // The picture is fitted to the 400-pixel width as 400 by 200 and centred below the
        // caption; with a 20-pixel caption, it would start at 20 + (400 - 20 - 200) / 2 = 110.
        const QRect picture(0, caption + (400 - caption - 200) / 2, 400, 200);
        QCOMPARE(panel->Image1->geometry(), picture);
        QCOMPARE(sample->geometry().bottom(), picture.top() - 1);
        QCOMPARE(panel->Image1->pixmap().size(), QSize(400, 200));
        QVERIFY(panel->FImageBorder);
        // The border lies one pixel outside the picture on every side.
        QCOMPARE(panel->FImageBorder->geometry(), picture.adjusted(-1, -1, 1, 1));

        // Straight to another button: Image1.png, 100 x 50, replaces it.
        leave(panel->btnPayoffSummaryReport);
        QVERIFY(sample->isHidden());
        enter(panel->btnPayoffSavingsReport);
        // The 100 by 50 picture has the same 2:1 shape, so it is scaled up to the same rectangle.
        QCOMPARE(panel->Image1->geometry(), picture);
        QVERIFY(sample->isVisible());
        enter(panel->btnDataEntryWorksheet);  // Image6.png 600 x 300
        // The 600 by 300 picture is scaled down to the same 400 by 200.
        QCOMPARE(panel->Image1->size(), QSize(400, 200));

        leave(panel->btnDataEntryWorksheet);
        QVERIFY(!panel->txtInstructions->isHidden());
        QVERIFY(sample->isHidden());
        // Leaving shrinks the picture and its border to zero size, and the instructions return.
        QCOMPARE(panel->Image1->size(), QSize(0, 0));
        QCOMPARE(panel->FImageBorder->size(), QSize(0, 0));

        // A missing picture leaves the area empty, with no caption.
        QFile::remove(QDir(TAppinfo::GetImagePath()).filePath(QStringLiteral("Image3.png")));
        // This button's picture was just removed, so nothing is loaded and no caption shows.
        enter(panel->btnMonthlyPaymentReport);
        QVERIFY(panel->Image1->pixmap().isNull());
        QVERIFY(sample->isHidden());
    }

    void instructionTextFollowsTheTheme()
    {
        QVERIFY(panel->txtInstructions->text().startsWith(QStringLiteral("\U0001F5B1 Hover to preview.")));
        QCOMPARE(panel->txtInstructions->palette().color(QPalette::WindowText), QColor(Qt::black));
        Theme::Set(tsDark);
        // The colour changes only after UpdateInstructionTextAppearance is called, so it is called
        // after Theme::Set.
        panel->UpdateInstructionTextAppearance();
        QCOMPARE(panel->txtInstructions->palette().color(QPalette::WindowText), QColor(Qt::white));
        // Set back to the light theme so later tests start from black text.
        Theme::Set(tsLight);
    }

    void reportsAreProducedFromTheWorkingPlan()
    {
        loadSample2();
        // Reloaded makes the session take the changed value, which the report then prints as "0".
        fx->db().execBatch(QStringLiteral("UPDATE Plan SET PledgeMoney = 0"));
        fx->session->Reloaded();
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblKXPaymentsFromArray")).toInt(), 0);
        panel->btnPayoffSummaryReport->click();
        // The report prints the session's values and leaves the result tables alone.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblKXPaymentsFromArray")).toInt(), 0);
        QCOMPARE(int(shown.size()), 1);
        QCOMPARE(panel->ReportName(), QStringLiteral("  Payoff Summary Report: "));
        const TReportDocument &doc = shown[0].first;
        QCOMPARE(doc.find(QStringLiteral("rtTitle"))->text, QStringLiteral("  Payoff Summary Report: Sample 2"));
        QCOMPARE(doc.find(QStringLiteral("rtPledgeMoney"))->text, QStringLiteral("0"));
        QCOMPARE(doc.find(QStringLiteral("rsKXTime"))->text, FormatYearsMonths(fx->session->Figures().MonthsKorvo()));

        // The savings report prints the session's figures, as the page shows them.
        panel->btnPayoffSavingsReport->click();
        QCOMPARE(shown.back().first.find(QStringLiteral("rtTitle"))->text, QStringLiteral("  Payoff Savings Report: Sample 2"));
        QCOMPARE(shown.back().first.find(QStringLiteral("SavingsMonths"))->text, fx->session->Figures().YrMo());

        // A failure to get the values ends in the error box, not in a crash.
        fx->db().execBatch(QStringLiteral("ALTER TABLE Plan RENAME TO PlanGone;"));
        const std::size_t before = shown.size();
        panel->btnPayoffSavingsReport->click();
        // The failure ends in a box of kind 1 and adds no preview.
        QCOMPARE(shown.size(), before);
        QCOMPARE(fx->boxes.back().kind, 1);
    }

    void worksheetRunsWithoutDebts()
    {
        fx->db().execBatch(QStringLiteral("DELETE FROM Debts"));
        panel->btnDataEntryWorksheetClick();
        QCOMPARE(int(shown.size()), 1);
        // With no debts at all, the worksheet is still one page.
        QCOMPARE(shown[0].first.pageCount(), 1);
        QCOMPARE(shown[0].second, QStringLiteral("Data Entry Worksheet"));
    }

    void previewExportsPdfOnly()
    {
        loadSample2();
        panel->btnPayoffSummaryReport->click();
        TReportPreview preview(shown[0].first, shown[0].second);
        QVERIFY(preview.dialog()->findChild<QToolBar *>()->actions().contains(preview.exportAction()));
        QCOMPARE(preview.printer()->pageLayout().orientation(), QPageLayout::Portrait);

        const QString path = fx->dir.filePath(QStringLiteral("summary.pdf"));
        QString filter;
        QStringList opened;
        int asked = 0;
        bool overwrite = false;
        // Saved before replacing, so cleanup can restore them.
        saved = TReportPreview::DefaultSeams();
        // The three seams, in order: ask for a file name, ask whether to overwrite, open the
        // written file.
        TReportPreview::DefaultSeams() = {
            [&](QWidget *, const QString &suggested) {
                filter = suggested;
                return fx->dir.filePath(QStringLiteral("summary"));  // no suffix typed
            },
            [&](const QString &) { ++asked; return overwrite; },
            [&](const QString &p) { opened << p; return true; },
        };
        // The name comes back without a suffix, and ".pdf" is added to give summary.pdf.
        QCOMPARE(preview.ExportPdf(), path);
        QCOMPARE(filter, QStringLiteral("Payoff Summary Report.pdf"));
        QCOMPARE(opened, QStringList{path});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(8).startsWith("%PDF-1.7"));
        f.close();

        // Declining the overwrite leaves the file alone and opens nothing.
        QFile::resize(path, 3);
        QCOMPARE(preview.ExportPdf(), QString());
        // One question in all: the first export made a new file and asked nothing.
        QCOMPARE(asked, 1);
        QCOMPARE(QFileInfo(path).size(), 3);
        QCOMPARE(opened.size(), 1);
        overwrite = true;
        QCOMPARE(preview.ExportPdf(), path);
        // More than 1000 bytes shows the file was written again after the overwrite was allowed.
        QVERIFY(QFileInfo(path).size() > 1000);

        // A file that cannot be written is reported, not opened.
        TReportPreview::DefaultSeams().GetSaveFileName = [&](QWidget *, const QString &) {
            return fx->dir.filePath(QStringLiteral("no/such/folder/x.pdf"));
        };
        QCOMPARE(preview.ExportPdf(), QString());
        QCOMPARE(fx->boxes.back().kind, 1);
        // opened stays at 2, from the first and third exports, since the failed write opens
        // nothing.
        QCOMPARE(opened.size(), 2);

        // Written but nothing to open it with: the person is told where it is.
        TReportPreview::DefaultSeams().GetSaveFileName = [&](QWidget *, const QString &) { return path; };
        TReportPreview::DefaultSeams().OpenFile = [](const QString &) { return false; };
        QCOMPARE(preview.ExportPdf(), path);
        // The file is written but cannot be opened, so the box is of kind 2 and names the native
        // path.
        QCOMPARE(fx->boxes.back().kind, 2);
        QVERIFY(fx->boxes.back().text.contains(QDir::toNativeSeparators(path)));
        QVERIFY(fx->boxes.back().text.contains(QStringLiteral("no program is set up to open PDF files")));
    }

    // Outline and Close are there; turning the paper is not offered, and a
    // page set-up that turns it anyway still previews the pages uncut.
    void previewKeepsTheReportsOrientation_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("orientation");
        QTest::addRow("landscape payments") << 3 << int(QPageLayout::Landscape);
        QTest::addRow("portrait summary") << 2 << int(QPageLayout::Portrait);
    }
    void previewKeepsTheReportsOrientation()
    {
        QFETCH(int, button);
        QFETCH(int, orientation);
        loadSample2();
        // Index 0 is unused, so the data rows' numbers index the buttons directly.
        const QList<QPushButton *> buttons = {nullptr, panel->btnPayoffSavingsReport, panel->btnPayoffSummaryReport,
                                              panel->btnMonthlyPaymentReport};
        buttons[button]->click();
        TReportPreview preview(shown.back().first, shown.back().second);
        const QList<QAction *> actions = preview.dialog()->findChild<QToolBar *>()->actions();
        QVERIFY(actions.contains(preview.outlineAction()));
        QVERIFY(actions.contains(preview.closeAction()));
        for (QAction *a : actions) {
            const QString text = a->text().remove(u'&');
            if (text == QLatin1String("Portrait") || text == QLatin1String("Landscape"))
                QVERIFY2(!a->isVisible(), qPrintable(text));
        }
        auto *outline = preview.dialog()->findChild<QListWidget *>(QStringLiteral("lstOutline"));
        QVERIFY(outline);
        QCOMPARE(outline->count(), shown.back().first.pageCount());
        QVERIFY(!outline->isVisibleTo(preview.dialog()));
        preview.outlineAction()->trigger();
        QVERIFY(outline->isVisibleTo(preview.dialog()));

        // The printer is turned to the opposite of what the report wants.
        preview.printer()->setPageOrientation(orientation == QPageLayout::Landscape ? QPageLayout::Portrait : QPageLayout::Landscape);
        // Queued so it runs inside exec's event loop: the preview redraws with the turned page,
        // then closes.
        QTimer::singleShot(0, preview.dialog(), [&preview] {
            auto *view = preview.dialog()->findChild<QPrintPreviewWidget *>();
            view->updatePreview();
            preview.closeAction()->trigger();
        });
        QCOMPARE(preview.exec(), int(QDialog::Rejected));
        // After the dialog closes, the printer is back in the report's own orientation.
        QCOMPARE(int(preview.printer()->pageLayout().orientation()), orientation);
    }

private:
    // Sends a synthetic event straight to the button, so no real mouse or cursor position is
    // involved.
    void enter(QPushButton *b)
    {
        QEvent e(QEvent::Enter);
        QCoreApplication::sendEvent(b, &e);
    }
    void leave(QPushButton *b)
    {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(b, &e);
    }
    // Opened as the window opens it; the result tables are written by the
    // first report that reads them.
    void loadSample2() { fx->openSavedPlan(2); }

    std::unique_ptr<UiFixture> fx;
    // Holds the pictures folder, which init replaces for each test.
    std::unique_ptr<QTemporaryDir> pictures;
    RecordingHost host;
    std::unique_ptr<TfReports> panel;
    std::vector<std::pair<TReportDocument, QString>> shown;
    // Starts as the defaults taken when the test object is built, before any test changes them.
    TReportPreview::Seams saved = TReportPreview::DefaultSeams();
};

QTEST_MAIN(Test_reportsui)
#include "tst_reportsui.moc"
