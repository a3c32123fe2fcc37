// Every text of the window and its dialogs is shown whole under the desktop
// fonts our users have (DejaVu Sans, Liberation Sans, GNOME's Cantarell) at
// the usual sizes. CTest runs this program at several QT_SCALE_FACTORs.
#include "FitCheck.h"
#include "ui/widgets/Theme.h"
#include "ProgressSample.h"
#include "UiFixture.h"

#include "ui/widgets/TdmImages.h"
#include "ui/app/TfAbout.h"
#include "ui/app/TfAboutNew.h"
#include "ui/app/TfMain.h"
#include "ui/editing/TfDebts.h"
#include "store/TPlanSession.h"
#include "ui/pages/TfDateFinder.h"
#include "ui/pages/TfDebtReduction.h"
#include "ui/pages/TfPayoffComparison.h"
#include "ui/pages/TfPaymentRec.h"
#include "ui/pages/TProgressChartView.h"
#include "ui/pages/TfProgress.h"
#include "ui/plans/TfChooser.h"
#include "ui/plans/TfRecordBalances.h"
#include "ui/plans/TfSaveAs.h"
#include "FixedCheckIns.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLocale>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

class TestFit : public QObject {
    Q_OBJECT

    QTemporaryDir dataDir;
    std::unique_ptr<TdmImages> images;
    QFont originalFont;

    static void useFont(const QString &family, int points)
    {
        QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family + QStringLiteral(" is not installed: run scripts/deps.sh")));
        QApplication::setFont(QFont(family, points));
        QCOMPARE(QFontInfo(QApplication::font()).family(), family);
    }

    // The Progress tab with three check-ins of two debts, as a followed plan
    // shows it.
    static void showProgress(TfMain &w)
    {
        w.fProgress->SetSummary(SampleProgress(), QDate(2027, 3, 20));
        w.tcRight->setTabEnabled(TfMain::tabIdxProgress, true);
    }

    static QSize w0() { return QGuiApplication::primaryScreen()->availableGeometry().size(); }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    }

    // The Progress tab on a screen smaller than the window: no sideways
    // scrolling, the button in view, the sentences wrapped whole and the
    // chart as tall as it needs to be read (the page scrolls down instead).
    static void progressInView(TfMain &w)
    {
        const auto *scroll = w.findChild<QScrollArea *>(QStringLiteral("scrMain"));
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        const QWidget *view = scroll->viewport();
        const QPushButton *button = w.fProgress->btnRecordBalances;
        const QRect b(button->mapTo(view, QPoint(0, 0)), button->size());
        QVERIFY2(b.right() < view->width(), "Record Balances lies beyond the window's right edge");
        for (const QLabel *l : {w.fProgress->lblHeadline, w.fProgress->lblOwed})
            QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->objectName() + QStringLiteral(" is cut")));
        const QWidget *chart = w.fProgress->chartProgress;
        QVERIFY2(chart->height() >= chart->minimumSizeHint().height(), qPrintable(QStringLiteral("chart %1 high, needs %2; view %3, content %4").arg(chart->height()).arg(chart->minimumSizeHint().height()).arg(view->height()).arg(scroll->widget()->height())));
        QVERIFY(chart->mapTo(view, QPoint(chart->width(), 0)).x() <= view->width());
    }

    static void expectWhole(const QWidget *root, const QString &what)
    {
        const QStringList f = fitcheck::faults(root);
        QVERIFY2(f.isEmpty(), qPrintable(what + QStringLiteral(":\n  ") + f.join(QStringLiteral("\n  "))));
    }

    // A deferred promotion on the first debt, loaded into the entry bar: its
    // longest texts ("September 2027", "12.99 % to 09/2027, deferred") show.
    static void withPromotion(TfMain &w, UiFixture &fx)
    {
        fx.db().execBatch(QStringLiteral("UPDATE Debts SET PromoAPR = 12.99, PromoEndDate = '2027-09-01', "
                                         "PromoDeferred = 1 WHERE Priority = 1;"));
        w.Session().Reloaded();
        w.fDebts->GridCellClick(TfDebts::colEdit, 0);
        QCOMPARE(w.fDebts->dtPromoEnd->text(), QStringLiteral("September 2027"));
    }

private slots:
    void initTestCase()
    {
        qputenv("ORVESSA_DATA_DIR", dataDir.path().toLocal8Bit());
        TAppinfo::ExtractResources();
        images = std::make_unique<TdmImages>();
        originalFont = QApplication::font();
        // Dates as the program shows them whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void cleanup()
    {
        QApplication::setFont(originalFont);
        qApp->setStyleSheet(QString());
        Theme::Set(tsLight);
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        for (const char *family : {"DejaVu Sans", "Liberation Sans", "Cantarell"})
            for (int points : {9, 10, 11, 12})
                QTest::addRow("%s %d pt", family, points) << QString::fromLatin1(family) << points;
    }

    void mainWindowTabsAndThemes_data() { fonts_data(); }
    void mainWindowTabsAndThemes()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        useFont(family, points);
        UiFixture fx;
        TfMain w(*fx.dm);
        w.resize(1070, 601);
        w.show();
        w.OpenSavedPlan(2);
        withPromotion(w, fx);
        showProgress(w);
        for (const char *theme : {"mbThemeLight", "mbThemeDark"}) {
            w.findChild<QAction *>(QLatin1String(theme))->trigger();
            for (int tab : {TfMain::tabIdxDebts, TfMain::tabIdxDebtReduction, TfMain::tabIdxReports, TfMain::tabIdxProgress}) {
                w.tcRight->setCurrentIndex(tab);
                QApplication::processEvents();
                expectWhole(&w, QStringLiteral("%1, tab %2").arg(QLatin1String(theme), w.tcRight->tabText(tab)));
            }
        }
        // The smallest window the user can make still shows every text.
        w.resize(w.minimumSize());
        QApplication::processEvents();
        for (int tab : {TfMain::tabIdxDebts, TfMain::tabIdxDebtReduction, TfMain::tabIdxProgress}) {
            w.tcRight->setCurrentIndex(tab);
            // Coming from the Progress tab the page widens the content again.
            settle();
            expectWhole(&w, QStringLiteral("smallest window, tab %1").arg(w.tcRight->tabText(tab)));
        }
    }

    // The window placed as at start on the screen this run has: CTest runs it
    // on a 1366x768 laptop at 1.75 and 2, where the logical screen is smaller
    // than the window's least size. The frame stays on the screen and the
    // content scrolls rather than lying over itself.
    void mainWindowOnTheScreen_data() { fonts_data(); }
    void mainWindowOnTheScreen()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        useFont(family, points);
        UiFixture fx;
        TfMain w(*fx.dm);
        w.OpenSavedPlan(2);
        withPromotion(w, fx);
        showProgress(w);
        w.KeepOnScreen();
        w.show();
        QApplication::processEvents();
        w.KeepOnScreen();
        const QRect room = w.screen()->availableGeometry();
        QVERIFY2(room.contains(w.frameGeometry()), qPrintable(QStringLiteral("window %1,%2 %3x%4 on a screen of %5x%6")
                                                               .arg(w.frameGeometry().x()).arg(w.frameGeometry().y())
                                                               .arg(w.frameGeometry().width()).arg(w.frameGeometry().height())
                                                               .arg(room.width()).arg(room.height())));
        for (const char *theme : {"mbThemeLight", "mbThemeDark"}) {
            w.findChild<QAction *>(QLatin1String(theme))->trigger();
            for (int tab : {TfMain::tabIdxDebts, TfMain::tabIdxDebtReduction, TfMain::tabIdxReports, TfMain::tabIdxProgress}) {
                w.tcRight->setCurrentIndex(tab);
                for (int i = 0; i < 5; ++i) {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    QApplication::processEvents();
                }
                // Narrower than any laptop at its scale (the 800x600 test
                // screen at 150 %), the left panel alone fills the width.
                if (tab == TfMain::tabIdxProgress && room.width() >= 640)
                    progressInView(w);
                expectWhole(&w, QStringLiteral("%1 on %2x%3, tab %4").arg(QLatin1String(theme)).arg(room.width())
                                    .arg(room.height()).arg(w.tcRight->tabText(tab)));
            }
        }
    }

    // The promotion sentences of the page and of the comparison's Each Debt
    // tab wrap whole, and the debts table keeps every column in view.
    void promotionNotes_data() { fonts_data(); }
    void promotionNotes()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        useFont(family, points);
        UiFixture fx;
        TfMain w(*fx.dm);
        w.OpenSavedPlan(2);
        // Two deferred promotions, one charged in both schedules with different
        // amounts: three sentences.
        fx.db().execBatch(QStringLiteral(
            "UPDATE Debts SET PromoAPR = 0, PromoEndDate = '2027-05-31', PromoDeferred = 1 WHERE CreditorName = 'Visa';"
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, PromoDeferred) "
            "VALUES (9, 'Loan', 'Home Furnishings Store Card', 24, 1200, 140, 0, '2026-11-01', 1);"));
        w.Session().Reloaded();
        const auto wrappedWhole = [](const QLabel *l, const QString &what) {
            QVERIFY2(l->isVisible(), qPrintable(what));
            QVERIFY2(l->height() >= l->heightForWidth(l->width()),
                     qPrintable(QStringLiteral("%1: %2 px high, needs %3").arg(what).arg(l->height()).arg(l->heightForWidth(l->width()))));
        };
        w.show();
        for (const QSize size : {QSize(1070, 601), w.minimumSize()}) {
            w.resize(size);
            w.tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
            for (int i = 0; i < 5; ++i) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QApplication::processEvents();
            }
            QCOMPARE(w.fDebtReduction->lblPromotions->text().count(u'\n'), 2);
            wrappedWhole(w.fDebtReduction->lblPromotions, QStringLiteral("page note"));
            expectWhole(&w, QStringLiteral("Debt Reduction with promotions at %1x%2").arg(size.width()).arg(size.height()));
        }
        const auto compare = w.NewPayoffComparison();
        compare->show();
        compare->tcComparison->setCurrentIndex(1);
        QApplication::processEvents();
        wrappedWhole(compare->lblDebtsNote, QStringLiteral("comparison note"));
        expectWhole(compare.get(), QStringLiteral("comparison, Each Debt with promotions"));
        const QTableWidget *t = compare->sgDebts;
        const QHeaderView *h = t->horizontalHeader();
        const int last = t->columnCount() - 1;
        QVERIFY(!t->isColumnHidden(last));
        if (w.screen()->availableGeometry().width() >= 1280)
            QVERIFY2(h->sectionViewportPosition(last) + h->sectionSize(last) <= t->viewport()->width(),
                     "the Rate Changes column lies beyond the table's view");
    }

    // At first start, before any plan is opened, the window's default size
    // holds the Debts tab without scrolling sideways, and at the usual desktop
    // sizes the debts grid shows its last column's header whole; larger fonts
    // scroll the grid alone.
    void firstStartDebtsGrid_data() { fonts_data(); }
    void firstStartDebtsGrid()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        if (w0().width() < 1200)
            QSKIP("needs a screen that holds the window's default size");
        useFont(family, points);
        UiFixture fx;
        TfMain w(*fx.dm);
        w.resize(1070, 601);
        w.show();
        w.tcRight->setCurrentIndex(TfMain::tabIdxDebts);
        settle();
        const auto *scroll = w.findChild<QScrollArea *>(QStringLiteral("scrMain"));
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        if (points <= 10) {
            const QTableView *grid = w.fDebts->sgDebts;
            const QHeaderView *h = grid->horizontalHeader();
            int last = h->count() - 1;
            while (last > 0 && h->isSectionHidden(last))
                --last;
            const int end = h->sectionViewportPosition(last) + h->sectionSize(last);
            QVERIFY2(end <= grid->viewport()->width(),
                     qPrintable(QStringLiteral("the last column ends at %1 in a view %2 wide").arg(end).arg(grid->viewport()->width())));
        }
        expectWhole(&w, QStringLiteral("first start, Debts"));
    }

    void dialogs_data() { fonts_data(); }
    void dialogs()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        useFont(family, points);
        UiFixture fx;
        TfMain w(*fx.dm);
        w.OpenSavedPlan(2);
        auto check = [](QWidget *d, const QString &what) {
            d->show();
            QApplication::processEvents();
            expectWhole(d, what);
        };
        TfDateFinder finder(w.Session().Engine(), &w);
        check(&finder, QStringLiteral("Date Finder"));
        TfChooser chooser(w.Session(), &w);
        check(&chooser, QStringLiteral("chooser"));
        TfSaveAs saveAs(w.Session(), &w);
        check(&saveAs, QStringLiteral("save as"));
        FixedCheckIns fourteen;
        for (int i = 1; i <= 14; ++i)
            fourteen.debts.push_back({i, i == 1 ? QStringLiteral("Creditor With A Very Long Name Of Fifty Characters")
                                                : QStringLiteral("Card %1").arg(i),
                                      i == 2 ? 999999999.99 : 3415.0 * i, 0});
        TfRecordBalances record(fourteen, &w);
        record.SetMonth(QDate(2026, 9, 1));
        check(&record, QStringLiteral("record balances"));
        TfAboutNew about(&w);
        check(&about, QStringLiteral("about"));
        TfAbout compact(&w);
        check(&compact, QStringLiteral("compact about"));
        const auto compare = w.NewPayoffComparison();
        for (int tab = 0; tab < compare->tcComparison->count(); ++tab) {
            compare->tcComparison->setCurrentIndex(tab);
            check(compare.get(), QStringLiteral("comparison, tab %1").arg(compare->tcComparison->tabText(tab)));
        }
    }
};

QTEST_MAIN(TestFit)
#include "tst_fit.moc"
