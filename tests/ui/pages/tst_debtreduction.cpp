// The debt-reduction page over the template database: figures, charts,
// theme colours and the Date Finder link.
#include "AccessibleEvents.h"
#include "ui/widgets/Theme.h"
#include "UiFixture.h"

#include "ui/pages/TChartView.h"
#include "ui/pages/TFigureTable.h"
#include "ui/pages/TfDebtReduction.h"
#include "ui/pages/TfPaymentRec.h"
#include "ui/widgets/UrlOpener.h"
#include "base/Links.h"
#include "store/DebtOrder.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Expected link text colours in the light and dark themes, compared through textColour.
const QColor kLightLink(0x2F, 0x80, 0xC8), kDarkLink(0x64, 0x95, 0xED);
// Expected link colours while the mouse is over the link, per theme.
const QColor kLightHover(0xF5, 0x77, 0x07), kDarkHover(0xFF, 0xB8, 0x6B);

// ensurePolished applies the style and theme before the palette is read; a label paints its text
// in WindowText.
QColor textColour(QLabel *l)
{
    l->ensurePolished();
    return l->palette().color(QPalette::WindowText);
}

// Returns the chart series' item values in series order, so whole charts compare as vectors.
std::vector<double> values(TChartView *chart)
{
    std::vector<double> v;
    for (const auto &item : chart->Series()->Items())
        v.push_back(item.value);
    return v;
}

// Depth-first search of the accessibility tree for the first interface with the given role. A null
// interface, or a depth beyond 30, ends that branch with nullptr.
QAccessibleInterface *findRole(QAccessibleInterface *iface, QAccessible::Role role, int depth = 0)
{
    if (!iface || depth > 30)
        return nullptr;
    if (iface->role() == role)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface *found = findRole(iface->child(i), role, depth + 1))
            return found;
    return nullptr;
}

} // namespace

// The fixture and engine are made for each test. The page is made only by tests that call
// makePage, and cleanup puts the theme back to light because several tests switch it.
class Test_debtreduction : public QObject {
    Q_OBJECT

    std::unique_ptr<UiFixture> fx;
    // Made in init over the fixture's session, and reset before the fixture in cleanup.
    std::unique_ptr<TfPaymentRec> engine;
    std::unique_ptr<TfDebtReduction> page;

    void open(int planId) { fx->openSavedPlan(planId); }
    // Builds a page over the current session. Calling it again replaces, and so destroys, the
    // earlier page.
    void makePage() { page = std::make_unique<TfDebtReduction>(*fx->session); }
    QLabel *label(const char *name) { return page->lytDebtReduction->findChild<QLabel *>(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        // Month names in the dates are the user's; pin them for the test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void init()
    {
        fx = std::make_unique<UiFixture>();
        engine = std::make_unique<TfPaymentRec>(*fx->session);
    }
    void cleanup()
    {
        // The page and engine both refer to the fixture's session, so they are released before it.
        page.reset();
        engine.reset();
        fx.reset();
        Theme::Set(tsLight);
    }

    void sampleTwoFigures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Each pair is a label's object name and its expected text for plan 2, and each becomes a
        // data row named after the label. Savings is minimum minus plan: interest 13,565 - 2,804 =
        // 10,761 and months 194 - 31 = 163, which is 13 years 7 months.
        const std::pair<const char *, const char *> rows[] = {
            {"lblR1C2", "# Debts"}, {"lblR1C3", "Debt"}, {"lblR1C4", "Interest"}, {"lblR1C5", "Months"},
            {"lblDebtFreeDate", "Date Finder"},
            {"lblR2C1", "Minimum Payments"}, {"lblR3C1", "Your Payoff Plan"}, {"lblR4C1", "Savings"},
            {"lblR2C2", "5"}, {"lblR3C2", "5"},
            {"lblR2C3", "11,742"}, {"lblR3C3", "11,742"},
            {"lblR2C4", "13,565"}, {"lblR3C4", "2,804"}, {"lblR4C4", "10,761"},
            {"lblR2C5", "194"}, {"lblR3C5", "31"}, {"lblR4C5", "163"},
            {"lblR2C6", "July 2042"}, {"lblR3C6", "December 2028"}, {"lblR4C6", "13 Years 7 Months"},
            {"lblSavingsInterest", "10,761"}, {"lblSavingsMonths", "13 Yr 7 Mo"},
        };
        for (const auto &[name, text] : rows)
            QTest::addRow("%s", name) << QString::fromLatin1(name) << QString::fromLatin1(text);
    }
    void sampleTwoFigures()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        open(2);
        makePage();
        page->UpdateDataLabels();
        QLabel *l = page->lytDebtReduction->findChild<QLabel *>(name);
        QVERIFY(l);
        QCOMPARE(l->text(), text);
        // Shown whole: the text fits its cell at the main window's size.
        page->lytDebtReduction->resize(830, 480);
        page->lytDebtReduction->show();
        QVERIFY(QTest::qWaitForWindowExposed(page->lytDebtReduction));
        // Text whose advance fits the contents rectangle is drawn without clipping.
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(), qPrintable(l->text()));
    }

    void chartsFollowTheRefresh()
    {
        open(2);
        makePage();
        page->UpdateDataLabels();
        QCOMPARE(values(page->DonutChart), (std::vector<double>{11742, 10761, 2804}));
        QCOMPARE(values(page->BarChartInterest), (std::vector<double>{13565, 2804}));
        QCOMPARE(values(page->BarChart), (std::vector<double>{194, 31}));
        QCOMPARE(page->DonutChart->Series()->objectName(), QStringLiteral("DonutChartSeries"));
        QCOMPARE(page->BarChartInterest->Series()->objectName(), QStringLiteral("BarChartInterestSeries"));
        QCOMPARE(page->BarChart->Series()->objectName(), QStringLiteral("BarChartSeries"));
    }

    // A screen reader gets the charts' and savings boxes' figures, in both
    // themes, and the next refresh's figures once they change.
    void chartsSpeakTheirFigures_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addRow("light") << int(tsLight);
        QTest::addRow("dark") << int(tsDark);
    }
    void chartsSpeakTheirFigures()
    {
        QFETCH(int, theme);
        Theme::Set(TkxThemeStyle(theme));
        open(2);
        makePage();
        page->UpdateDataLabels();
        // Collects the five descriptions in a fixed order, so the two refreshes can be compared as
        // wholes.
        const auto spoken = [this] {
            return QStringList{page->DonutChart->accessibleDescription(),
                               page->BarChartInterest->accessibleDescription(),
                               page->BarChart->accessibleDescription(),
                               page->lblSavingsInterest->accessibleDescription(),
                               page->lblSavingsMonths->accessibleDescription()};
        };
        QCOMPARE(spoken(), (QStringList{"Debt 11,742, Savings 10,761, Interest 2,804",
                                        "Interest: minimum payments 13,565, your plan 2,804",
                                        "Months: minimum payments 194, your plan 31",
                                        "Interest saved: 10,761", "Time saved: 13 Yr 7 Mo"}));
        for (QWidget *w : std::initializer_list<QWidget *>{page->DonutChart, page->BarChartInterest, page->BarChart,
                                                           page->lblSavingsInterest, page->lblSavingsMonths})
            QVERIFY(!w->accessibleName().isEmpty());

        const QStringList before = spoken();
        open(1);
        page->UpdateDataLabels();
        // After plan 1 is loaded and refreshed, the descriptions are rebuilt from the labels'
        // current text, not kept from plan 2.
        QCOMPARE(page->BarChartInterest->accessibleDescription(),
                 QStringLiteral("Interest: minimum payments %1, your plan %2")
                     .arg(page->lblR2C4->text(), page->lblR3C4->text()));
        QCOMPARE(page->lblSavingsInterest->accessibleDescription(),
                 QStringLiteral("Interest saved: ") + page->lblSavingsInterest->text());
        QVERIFY(spoken() != before);
    }

    void aNewPageShowsNoFiguresUntilGivenSome()
    {
        // Figures of an earlier plan are in no table a page reads: a new page
        // starts empty, and shows the figures it is given.
        open(2);
        makePage();
        page->UpdateDataLabels();
        open(1);
        makePage();
        // A page built after plan 1 opens holds zeroed series and blank labels until it is given
        // figures.
        QCOMPARE(values(page->DonutChart), (std::vector<double>{0, 0, 0}));
        QCOMPARE(values(page->BarChartInterest), (std::vector<double>{0, 0}));
        QCOMPARE(values(page->BarChart), (std::vector<double>{0, 0}));
        QCOMPARE(page->lblR2C5->text(), QString());
        QCOMPARE(page->lblSavingsInterest->text(), QString());
        QCOMPARE(page->lblSavingsMonths->text(), QString());
        const TPlanFigures &f = fx->session->Figures();
        // ShowFigures fills the page straight from the given figures, with no call to
        // UpdateDataLabels.
        page->ShowFigures(f);
        QCOMPARE(page->lblR2C5->text(), QString::number(f.MonthsMinPmt()));
        QCOMPARE(values(page->BarChart), (std::vector<double>{double(f.MonthsMinPmt()), double(f.MonthsKorvo())}));
        QCOMPARE(values(page->DonutChart), (std::vector<double>{f.TotalDebt(), f.InterestSaved(), f.InterestKorvo()}));
    }

    void acceleratedPlanNotShorter()
    {
        // One fixed loan and no pledge money: both schedules take as long.
        fx->db().execBatch(QStringLiteral("UPDATE Plan SET StartDate = '2027-01-31', PledgeMoney = 0;"
                                          "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment)"
                                          " VALUES (1, 'Loan', 'Car', 6, 5000, 300);"));
        makePage();
        page->UpdateDataLabels();
        QCOMPARE(page->lblR2C5->text(), page->lblR3C5->text());
        // Equal months leave a saving of 0, and the date and time-saved cells stay blank rather
        // than showing zero years.
        QCOMPARE(page->lblR4C5->text(), QStringLiteral("0"));
        QCOMPARE(page->lblR4C6->text(), QString());
        QCOMPARE(page->lblSavingsMonths->text(), QString());
        QCOMPARE(values(page->BarChart)[0], values(page->BarChart)[1]);
    }

    // Behind another tab the page waits; it shows a change, computed once,
    // when its tab comes forward, and at once while it is in front.
    void refreshesWhenItsTabComesForward()
    {
        open(2);
        // The tab widget takes ownership of both pages, so p is destroyed with tabs at the end of
        // the test.
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("Debts"));
        auto *p = new TfDebtReduction(*fx->session);
        tabs.addTab(p, QStringLiteral("Debt Reduction"));
        // Bringing the page forward makes it show the session's current figures.
        tabs.setCurrentIndex(1);
        const QString months = p->lblR2C5->text();
        QCOMPARE(months, QString::number(fx->session->Figures().MinimumPayments.Months));

        tabs.setCurrentIndex(0);
        // The session's computation count shows whether a change was computed or deferred.
        const int computed = fx->session->Computations();
        fx->session->SetMinPmtAllowed(50);
        // With the page behind another tab, the change is neither computed nor shown.
        QCOMPARE(fx->session->Computations(), computed);
        QCOMPARE(p->lblR2C5->text(), months);
        tabs.setCurrentIndex(1);
        // Coming forward computes the pending change exactly once.
        QCOMPARE(fx->session->Computations(), computed + 1);
        QCOMPARE(p->lblR2C5->text(), QString::number(fx->session->Figures().MinimumPayments.Months));
        QVERIFY(p->lblR2C5->text() != months);
        tabs.setCurrentIndex(0);
        tabs.setCurrentIndex(1);
        // Switching away and back with no new change computes nothing.
        QCOMPARE(fx->session->Computations(), computed + 1);

        fx->session->SetMinPmtAllowed(25);
        // While the page is in front a change is computed at once. Here 25 brings back the months
        // shown at the start.
        QCOMPARE(p->lblR2C5->text(), months);
        QCOMPARE(fx->session->Computations(), computed + 2);
    }

    void themeSwitchChangesColoursNotFigures()
    {
        open(2);
        makePage();
        page->UpdateDataLabels();
        QStringList before;
        // The same labels are read, in the same order, before and after, so the two text lists
        // line up.
        const auto labels = page->lytDebtReduction->findChildren<QLabel *>();
        for (QLabel *l : labels)
            before << l->text();
        const auto donut = values(page->DonutChart), months = values(page->BarChart);
        // A refresh now would show other figures; the page is not in front.
        fx->session->SetMinPmtAllowed(50);

        Theme::Set(tsDark);
        // Setting the theme alone is not enough here; MakeThemeAdjustments applies it to the page.
        page->MakeThemeAdjustments();
        QStringList after;
        for (QLabel *l : labels)
            after << l->text();
        QCOMPARE(after, before);
        QCOMPARE(values(page->DonutChart), donut);
        QCOMPARE(values(page->BarChart), months);

        for (TChartView *chart : {page->DonutChart, page->BarChartInterest, page->BarChart}) {
            QCOMPARE(chart->Background(), QColor(0x33, 0x33, 0x33));
            // Painted, whatever the app-wide style sheet says.
            chart->resize(177, 240);
            // Pixel (1,1) sits inside the chart, so it shows the painted background.
            QCOMPARE(chart->grab().toImage().pixelColor(1, 1), QColor(0x33, 0x33, 0x33));
        }
        QCOMPARE(page->BarChart->barStyle.textColor, QColor(Qt::white));
        QCOMPARE(textColour(page->lblDebtFreeDate), kDarkLink);
        QCOMPARE(textColour(page->lblR2C4), QColor(Qt::white));

        Theme::Set(tsLight);
        page->MakeThemeAdjustments();
        QCOMPARE(page->BarChartInterest->Background(), QColor(Qt::white));
        QCOMPARE(page->BarChartInterest->barStyle.textColor, QColor(Qt::black));
        QCOMPARE(textColour(page->lblDebtFreeDate), kLightLink);
    }

    void dateFinderLink_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QColor>("normal");
        QTest::addColumn<QColor>("hover");
        QTest::addRow("light") << int(tsLight) << kLightLink << kLightHover;
        QTest::addRow("dark") << int(tsDark) << kDarkLink << kDarkHover;
    }
    void dateFinderLink()
    {
        QFETCH(int, theme);
        QFETCH(QColor, normal);
        QFETCH(QColor, hover);
        Theme::Set(TkxThemeStyle(theme));
        makePage();
        QLabel *link = page->lblDebtFreeDate;
        QCOMPARE(link->text(), QStringLiteral("Date Finder"));
        QCOMPARE(link->toolTip(), QStringLiteral("Click to use the Date Finder feature"));
        QCOMPARE(textColour(link), normal);

        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(link, &enter);
        // Entering the link shows a pointing hand, underlines it and switches it to the hover
        // colour.
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(link->font().underline());
        QCOMPARE(textColour(link), hover);

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(link, &leave);
        // Leaving unsets the cursor instead of setting a different one, so the widget's default
        // applies again.
        QVERIFY(!link->testAttribute(Qt::WA_SetCursor));
        QVERIFY(!link->font().underline());
        QCOMPARE(textColour(link), normal);

        // Only a label reacts.
        page->lblDebtFreeDateMouseEnter(page->DonutChart);
        QVERIFY(!page->DonutChart->testAttribute(Qt::WA_SetCursor));

        int opened = 0;
        QObject::connect(page.get(), &TfDebtReduction::dateFinderRequested, [&] { ++opened; });
        // The label is sized so that the click point (20,9) falls inside it.
        link->resize(153, 19);
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(20, 9));
        QCOMPARE(opened, 1);
        // A right click does not open the Date Finder; the count stays at 1.
        QTest::mouseClick(link, Qt::RightButton, {}, QPoint(20, 9));
        QCOMPARE(opened, 1);

        // By keyboard: Tab reaches it, the focus shows as the underline, and
        // Enter or Space opens the Date Finder; other keys do not.
        QVERIFY(link->focusPolicy() & Qt::TabFocus);
        page->lytDebtReduction->show();
        QVERIFY(QTest::qWaitForWindowActive(page->lytDebtReduction));
        link->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(link->hasFocus());
        QVERIFY(link->font().underline());
        // Return, Enter and Space each open it, taking the count from 1 to 4; A does not.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A})
            QTest::keyClick(link, key);
        QCOMPARE(opened, 4);
        // The donut is given a focus policy only so the focus has somewhere to move away from the
        // link.
        page->DonutChart->setFocusPolicy(Qt::StrongFocus);
        page->DonutChart->setFocus();
        QTRY_VERIFY(!link->hasFocus());
        QVERIFY(!link->font().underline());

        // A screen reader hears a link by its text and can press it.
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(spoken->role(), QAccessible::Link);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Date Finder"));
        QVERIFY(spoken->state().focusable);
        QVERIFY(spoken->actionInterface());
        QVERIFY(spoken->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // Pressing through the accessibility interface opens it as a click does, which makes 5.
        spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opened, 5);
    }

    // To a screen reader the figures are a table: rows under named columns,
    // each figure read with its row and column. Tab reaches it, the arrow keys
    // move from figure to figure and a frame shows where the focus is.
    void figuresAreATableToAssistiveTechnology()
    {
        open(2);
        makePage();
        page->UpdateDataLabels();
        page->lytDebtReduction->resize(830, 480);
        page->lytDebtReduction->show();
        QVERIFY(QTest::qWaitForWindowActive(page->lytDebtReduction));

        // The table is looked up by role under the page, not by widget name.
        QAccessibleInterface *table = findRole(QAccessible::queryAccessibleInterface(page->lytDebtReduction), QAccessible::Table);
        QVERIFY(table);
        QAccessibleTableInterface *t = table->tableInterface();
        QVERIFY(t);
        // Three plan rows by six columns; column 0 holds the row names.
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(t->columnCount(), 6);
        const QStringList headers{"Plan", "# Debts", "Debt", "Interest", "Months", "Debt-Free Date"};
        const QStringList rows{"Minimum Payments", "Your Payoff Plan", "Savings"};
        const QStringList figures{"5", "11,742", "2,804", "31", "December 2028"};
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(t->columnDescription(c), headers[c]);
            for (int r = 0; r < 3; ++r) {
                QAccessibleTableCellInterface *cell = t->cellAt(r, c)->tableCellInterface();
                QVERIFY(cell);
                QCOMPARE(cell->rowIndex(), r);
                QCOMPARE(cell->columnIndex(), c);
                QCOMPARE(cell->columnHeaderCells().value(0)->text(QAccessible::Name), headers[c]);
                // Column 0 cells are the row names themselves, so only columns 1 to 5 are checked
                // for a row header.
                if (c > 0)
                    QCOMPARE(cell->rowHeaderCells().value(0)->text(QAccessible::Name), rows[r]);
                QVERIFY(!t->cellAt(r, c)->text(QAccessible::Name).isEmpty());
                QVERIFY(!t->cellAt(r, c)->rect().isEmpty());
            }
        }
        for (int c = 1; c < 6; ++c)
            QCOMPARE(t->cellAt(1, c)->text(QAccessible::Name), figures[c - 1]);
        // The Savings row has no debt count, so that cell is read as "not applicable" rather than
        // left empty.
        QCOMPARE(t->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("not applicable"));
        QCOMPARE(t->cellAt(2, 4)->text(QAccessible::Name), QStringLiteral("163"));

        // Tab from the Date Finder link; the focus goes to the first cell and
        // is sent to assistive technology with it.
        QVERIFY(AccessibleEventRecorder::Available());
        auto recorder = std::make_unique<AccessibleEventRecorder>();
        page->lblDebtFreeDate->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(page->lblDebtFreeDate->hasFocus());
        QTest::keyClick(page->lblDebtFreeDate, Qt::Key_Tab);
        QCoreApplication::processEvents();
        TFigureTable *figuresTable = page->tblFigures;
        QVERIFY(figuresTable->hasFocus());
        QVERIFY(table->state().focused);
        QVERIFY(figuresTable->FocusFrame()->isVisible());
        // The frame starts over the first cell of the first row, Minimum Payments.
        QCOMPARE(figuresTable->FocusFrame()->geometry(), page->lytDebtReduction->findChild<QLabel *>(QStringLiteral("lblR2C1"))->geometry());
        QTest::keyClick(figuresTable, Qt::Key_Down);
        // Down moves to the Your Payoff Plan row and End to its last column, cell (1,5), whose
        // label is lblR3C6.
        QTest::keyClick(figuresTable, Qt::Key_End);
        QCOMPARE(figuresTable->FocusFrame()->geometry(), page->lblR3C6->geometry());
        QVERIFY(t->cellAt(1, 5)->state().focused);
        // The table, then each cell the focus comes to, is read out.
        const QStringList heard = recorder->names(QAccessible::Focus, QStringLiteral("tblFigures"));
        recorder.reset();
        QCOMPARE(heard, (QStringList{"Debt reduction figures", "Minimum Payments", "Your Payoff Plan", "December 2028"}));
        page->DonutChart->setFocusPolicy(Qt::StrongFocus);
        page->DonutChart->setFocus();
        QTRY_VERIFY(!figuresTable->hasFocus());
        QVERIFY(figuresTable->FocusFrame()->isHidden());
    }

    // A deferred promotion that minimum payments do not clear by its end is
    // named with what it charges; the plan (Avalanche puts the 24 % loan
    // first) pays it off in time, so the sentence names the schedule. Without
    // it the page is drawn exactly as before.
    void deferredPromotionNote()
    {
        open(2);
        makePage();
        // The page is shown and active before the first refresh, so the baseline grab is made
        // under the same conditions as the last.
        page->lytDebtReduction->resize(830, 520);
        page->lytDebtReduction->show();
        page->lytDebtReduction->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page->lytDebtReduction));
        page->UpdateDataLabels();
        // Lets the layout settle before checking visibility and grabbing.
        QApplication::processEvents();
        QVERIFY(page->lblPromotions->isHidden());
        // Compared without a focus frame anywhere.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        const QImage plain = page->lytDebtReduction->grab().toImage();

        // Adds a 1,200 balance at 24 % with a deferred 0 % promotion ending 2026-11-01, paid 140 a
        // month.
        fx->db().execBatch(QStringLiteral(
            "INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment, PromoAPR, PromoEndDate, PromoDeferred) "
            "VALUES (9, 'Loan', 'Store Card', 24, 1200, 140, 0, '2026-11-01', 1);"));
        // Reloaded makes the session read the new debt before the page refreshes.
        fx->session->Reloaded();
        page->UpdateDataLabels();
        QApplication::processEvents();
        QVERIFY(page->lblPromotions->isVisible());
        QCOMPARE(page->lblPromotions->text(),
                 QStringLiteral("Store Card: 102.00 of deferred interest is charged in December 2026 under minimum "
                                "payments unless paid off by November 2026"));
        // A screen reader reads the sentence itself, and Tab from the figures
        // comes to it.
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(page->lblPromotions);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), page->lblPromotions->text());
        page->tblFigures->setFocus(Qt::TabFocusReason);
        // Tab moves on from the figures table to the promotion sentence.
        QTest::keyClick(page->tblFigures, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->lblPromotions);
        QVERIFY(spoken->state().focused);
        QVERIFY(!spoken->state().editable);
        page->lblPromotions->clearFocus();
        // Whole, under the figures and above the charts.
        QVERIFY(page->lblPromotions->height() >= page->lblPromotions->heightForWidth(page->lblPromotions->width()));
        QVERIFY(page->lblPromotions->geometry().top() >= page->lytTop->geometry().bottom());
        QVERIFY(page->lblPromotions->geometry().bottom() <= page->lytBottom->geometry().top());

        fx->db().execBatch(QStringLiteral("DELETE FROM Debts WHERE CreditorName = 'Store Card';"));
        fx->session->Reloaded();
        page->UpdateDataLabels();
        QApplication::processEvents();
        QVERIFY(page->lblPromotions->isHidden());
        // With the debt gone, the page is pixel-for-pixel identical to the baseline, so the hidden
        // note leaves no gap.
        QCOMPARE(page->lytDebtReduction->grab().toImage(), plain);
    }

    void f1OpensTheGeneralHelpTopic()
    {
        makePage();
        QStringList opened;
        SetOpenUrlHook([&](const QString &url) {
            opened << url;
            return true;
        });
        // F1 pressed anywhere on the page opens the general help topic, recorded through the hook.
        QTest::keyClick(page->lytDebtReduction, Qt::Key_F1);
        SetOpenUrlHook(nullptr);
        QCOMPARE(opened, QStringList{HelpTopicUrl(QStringLiteral("general"))});
    }
};

QTEST_MAIN(Test_debtreduction)
#include "tst_debtreduction.moc"
