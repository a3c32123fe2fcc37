// What the main window shows, whatever the theme and the system's language:
// a checked radio button that stands out, row glyphs that stay visible on
// the selected row, and figures and dates in the program's one convention.
#include "GridCells.h"
#include "MainWindowFixture.h"
#include "ui/widgets/TNumberBox.h"

#include "ui/widgets/TdmImages.h"
#include "ui/app/TfMain.h"
#include "ui/editing/TfDebts.h"
#include "ui/editing/TfOneoffs.h"
#include "ui/editing/TfPlan.h"
#include "ui/pages/TfDebtReduction.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// WCAG relative luminance and contrast.
double luminance(QColor c)
{
    // Linearizes an sRGB channel from 0 to 1: values up to 0.04045 scale linearly, and brighter
    // values follow the 2.4 power curve.
    auto lin = [](double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    // Yields a ratio from 1 to 21: white against black gives (1 + 0.05) / (0 + 0.05) = 21, and a
    // colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of the picture has against `background`.
double bestContrast(const QImage &img, QColor background)
{
    // Starts at 1, the lowest ratio possible, so an empty image returns 1.
    double best = 1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            best = std::max(best, contrast(img.pixelColor(x, y), background));
    return best;
}

} // namespace

class TestDisplay : public QObject, MainWindowFixture {
    Q_OBJECT


    void openWindow()
    {
        // Destroys the old window before building the next one, so two windows never share the
        // fixture.
        w.reset();
        w = std::make_unique<TfMain>(*fx->dm);
        // The size matches the shipped settings used by the placement tests.
        w->resize(1070, 601);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void setTheme(const QString &theme)
    {
        // Switches theme through the menu actions, so the same path runs as when the user picks
        // one.
        w->findChild<QAction *>(theme == QLatin1String("dark") ? QStringLiteral("mbThemeDark")
                                                               : QStringLiteral("mbThemeLight"))
            ->trigger();
    }

private slots:
    void initTestCase()
    {
        startRun();
    }

    void init()
    {
        // Each test starts under US English, and the locale test changes it only for its own row.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Removing the ini file makes every test start from default settings.
        QFile::remove(TAppinfo::GetIniFilePath());
        TAppinfo::ExtractResources();
        fx = std::make_unique<UiFixture>();
        openWindow();
    }

    void cleanup()
    {
        closeWindow();
        // Restores the default after the locale test, so its choice cannot leak into the next
        // test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // In the dark theme the palette's dot was grey on grey: most of a
    // checked indicator must stand out (3:1) from the unchecked one.
    void darkCheckedRadioStandsOut()
    {
        setTheme(QStringLiteral("dark"));
        // The two radio buttons of one group in the plan panel, with rbImmediate checked by
        // default.
        QRadioButton *checked = w->fPlan->rbImmediate;
        QRadioButton *unchecked = w->fPlan->rbDeferred;
        QVERIFY(checked->isChecked() && !unchecked->isChecked());
        QStyleOptionButton opt;
        opt.initFrom(checked);
        const QRect r = checked->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, checked);
        // Both indicators occupy the same rectangle, so their pixels line up one for one.
        QCOMPARE(unchecked->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, unchecked), r);
        const QImage on = checked->grab(r).toImage(), off = unchecked->grab(r).toImage();
        int standsOut = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                standsOut += contrast(on.pixelColor(x, y), off.pixelColor(x, y)) >= 3.0;
        // At least half the indicator must differ by 3:1, for example 128 of 256 pixels in a 16x16
        // indicator.
        QVERIFY2(standsOut * 2 >= r.width() * r.height(),
                 qPrintable(QStringLiteral("%1 of %2 pixels").arg(standsOut).arg(r.width() * r.height())));
    }

    // The move and edit glyphs of a selected row keep reading on the
    // selection colour.
    void selectedRowGlyphsStayVisible_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("column");
        // Five cells per theme, ten rows in all.
        for (const char *theme : {"light", "dark"}) {
            QTest::addRow("%s: debts delete", theme) << QString(theme) << "sgDebts" << int(TfDebts::colDelete);
            QTest::addRow("%s: debts move up", theme) << QString(theme) << "sgDebts" << int(TfDebts::colMoveUp);
            QTest::addRow("%s: debts move down", theme) << QString(theme) << "sgDebts" << int(TfDebts::colMoveDown);
            QTest::addRow("%s: debts edit", theme) << QString(theme) << "sgDebts" << int(TfDebts::colEdit);
            QTest::addRow("%s: one-offs edit", theme) << QString(theme) << "sgPayments" << int(TfOneoffs::colEdit);
        }
    }
    void selectedRowGlyphsStayVisible()
    {
        QFETCH(QString, theme);
        QFETCH(QString, grid);
        QFETCH(int, column);
        setTheme(theme);
        addDebt(QStringLiteral("Card"), 18, 1000, 50);
        addDebt(QStringLiteral("Loan"), 5, 2000, 60);
        // Gives the one-offs grid a row to select.
        fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2027-12-15', 1500);"));
        w->fOneoffs->SQLDataToGrid();
        auto *table = w->findChild<QTableView *>(grid);
        // Focusing the view first makes the selection draw in its active colour.
        table->setFocus();
        table->selectRow(0);
        QVERIFY(grid::isSelected(table, 0, column));
        const QImage cell = table->viewport()->grab(table->visualRect(grid::at(table, 0, column))).toImage();
        // The cell's corner shows the selection colour, the glyph sits in the middle.
        const QColor selection = cell.pixelColor(2, 2);
        // Some pixel of the glyph must reach 3:1 against the selection colour.
        QVERIFY2(bestContrast(cell, selection) >= 3.0, qPrintable(selection.name()));
    }

    // Grids, summary, boxes and the result page write 3,415.00, 12/15/2027
    // and December 2027 whatever language the system runs in.
    void figuresAndDatesIgnoreTheSystemLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addRow("German") << "de_DE";
        QTest::addRow("French") << "fr_FR";
        QTest::addRow("British") << "en_GB";
        QTest::addRow("Egyptian Arabic") << "ar_EG";
        QTest::addRow("C") << "C";
        QTest::addRow("the system's") << "system";
    }
    void figuresAndDatesIgnoreTheSystemLanguage()
    {
        QFETCH(QString, locale);
        // The "system" row uses whatever locale the machine runs under.
        QLocale::setDefault(locale == QLatin1String("system") ? QLocale::system() : QLocale(locale));
        // Reopens the window so its widgets are built under the new default locale.
        openWindow();
        addDebt(QStringLiteral("Card"), 15.69, 3415, 94);
        fx->db().execBatch(QStringLiteral("INSERT INTO OneOffPayments (OneOffDate, OneOffPayment) VALUES ('2027-12-15', 1500);"));
        w->fOneoffs->SQLDataToGrid();

        QTableView *debts = w->fDebts->sgDebts;
        // The APR keeps its two decimals, the balance gets a comma and two decimals, and the
        // summary label shows whole units.
        QCOMPARE(grid::text(debts, 0, TfDebts::colAPR), QStringLiteral("15.69"));
        QCOMPARE(grid::text(debts, 0, TfDebts::colBalance), QStringLiteral("3,415.00"));
        QCOMPARE(grid::text(debts, 0, TfDebts::colPayment), QStringLiteral("94.00"));
        QCOMPARE(w->fDebts->lblBalanceValue->text(), QStringLiteral("3,415"));
        QTableView *payments = w->fOneoffs->sgPayments;
        QCOMPARE(grid::text(payments, 0, TfOneoffs::colStartDate), QStringLiteral("12/15/2027"));
        QCOMPARE(grid::text(payments, 0, TfOneoffs::colAmount), QStringLiteral("1,500"));

        w->fOneoffs->dtOneOffDate->setDate(QDate(2027, 12, 15));
        QCOMPARE(w->fOneoffs->dtOneOffDate->text(), QStringLiteral("12/15/2027"));
        w->fPlan->dtStartMonth->setDate(QDate(2027, 12, 1));
        QCOMPARE(w->fPlan->dtStartMonth->text(), QStringLiteral("December 2027"));
        w->fDebts->edBalance->setValue(3415);
        QCOMPARE(w->fDebts->edBalance->text(), QStringLiteral("3,415.00"));
        // Clicking the edit cell loads row 0 into the editor fields, so edAPR shows the debt's
        // rate.
        w->fDebts->GridCellClick(TfDebts::colEdit, 0);
        QCOMPARE(w->fDebts->edAPR->text(), QStringLiteral("15.69"));

        w->tcRight->setCurrentIndex(TfMain::tabIdxDebtReduction);
        QCOMPARE(w->fDebtReduction->lblR2C3->text(), QStringLiteral("3,415"));
        const QRegularExpression monthYear(
            QStringLiteral("^(January|February|March|April|May|June|July|August|September|October|November|December) "
                           "\\d{4}$"));
        // Both debt-free dates must be an English month name and a four-digit year, whatever the
        // locale.
        for (QLabel *l : {w->fDebtReduction->lblR2C6, w->fDebtReduction->lblR3C6})
            QVERIFY2(monthYear.match(l->text()).hasMatch(), qPrintable(l->text()));
    }
};

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
