// The balance-over-time widget painted offscreen in both themes.
#include "AccessibleEvents.h"
#include "ui/pages/TLineChartView.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTest>

namespace {

// Returns months + 1 values stepping in a straight line from `from` to `to`, using integer
// division, so the steps are truncated. For example, ramp(1174200, 31, 0) gives 1174200 first,
// then 1174200 - 1174200/31 = 1136323, and exactly 0 at k = 31. std::max(1, months) avoids
// dividing by zero when months is 0, which yields the single value {from}.
std::vector<long long> ramp(long long from, int months, long long to)
{
    std::vector<long long> v;
    for (int k = 0; k <= months; ++k)
        v.push_back(from + (to - from) * k / std::max(1, months));
    return v;
}

// Counts the pixels whose summed red, green and blue distance from `want` is under 24, so edge
// pixels shaded slightly off the exact colour still count; alpha is ignored.
int near(const QImage &img, const QColor &want)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The comparison binds looser than the additions, so the whole sum is tested, and the
            // resulting bool adds 0 or 1 to the count.
            n += std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) + std::abs(c.blue() - want.blue())
                 < 24;
        }
    return n;
}

} // namespace

using Series = std::vector<long long>;
// Lets QTest data columns carry std::vector<long long> series through QFETCH.
Q_DECLARE_METATYPE(Series)

class Test_linechartview : public QObject {
    Q_OBJECT
private slots:
    // Index k of a series is month k-1 counted from the start month, and index 0 is the start. So
    // 194 minimum-payment months give June 2026 + 193 = Jul 2042, and 31 plan months give Dec
    // 2028; the rising ramp over 500 months ends at Jan 2068 still owing.
    void paintsThemeLinesAndDescription_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<Series>("minCents");
        QTest::addColumn<Series>("planCents");
        QTest::addColumn<QString>("description");
        QTest::addRow("light sample") << false << ramp(1174200, 194, 0) << ramp(1174200, 31, 0)
                                      << QStringLiteral("Minimum payments: Debt-free Jul 2042, Your plan: Debt-free Dec 2028");
        QTest::addRow("dark sample") << true << ramp(1174200, 194, 0) << ramp(1174200, 31, 0)
                                     << QStringLiteral("Minimum payments: Debt-free Jul 2042, Your plan: Debt-free Dec 2028");
        QTest::addRow("dark, minimum never ends")
            << true << ramp(1174200, 500, 4800000) << ramp(1174200, 40, 0)
            << QStringLiteral("Minimum payments: Not paid off by Jan 2068, Your plan: Debt-free Sep 2029");
        // With both series empty the view is expected to draw no lines and to give an empty
        // description.
        QTest::addRow("light, no debts") << false << Series{} << Series{} << QString();
    }
    void paintsThemeLinesAndDescription()
    {
        QFETCH(bool, dark);
        QFETCH(Series, minCents);
        QFETCH(Series, planCents);
        QFETCH(QString, description);
        TLineChartView view;
        // grab() renders at the widget's current size, so the view is sized before painting
        // offscreen.
        view.resize(view.sizeHint());
        view.SetTheme(dark);
        // In every data row both series are empty or both are filled, so the minimum series alone
        // decides whether lines are expected.
        const bool lines = !minCents.empty();
        view.SetData(QDate(2026, 6, 5), minCents, planCents);
        QCOMPARE(view.accessibleDescription(), description);

        const QImage img = view.grab().toImage();
        const QColor background = dark ? QColor(0x33, 0x33, 0x33) : QColor(Qt::white);
        QCOMPARE(view.Background(), background);
        // Pixels one in from opposite corners must show the theme background, so the margins are
        // painted in that colour.
        QCOMPARE(img.pixelColor(1, 1), background);
        QCOMPARE(img.pixelColor(img.width() - 2, img.height() - 2), background);
        // Labels in the theme's text colour, and both lines in theirs.
        QVERIFY(near(img, dark ? QColor(Qt::white) : QColor(Qt::black)) > 40);
        // Comparing each threshold test with `lines` also demands that, with no data, too few
        // pixels of either line colour appear.
        QCOMPARE(near(img, ChartColors::DarkGray) > 200, lines);
        QCOMPARE(near(img, ChartColors::YourPlan) > 100, lines);
        // Dark grid lines on a light page, or light ones on a dark page, would
        // be the wrong shade: the grid lies between background and text.
        const int grid = qGray(view.lineStyle.gridColor.rgb());
        // qGray gives a 0 to 255 brightness; the dark background 0x33 is 51, so a dark-theme grid
        // must fall between 51 and 128, and a light-theme grid between 128 and 255.
        QVERIFY(dark ? grid > qGray(background.rgb()) && grid < 128 : grid < 255 && grid > 128);
    }

    // The keys walk the balances month by month: each step is the chart's
    // accessible description, sent to a screen reader as it changes, and a
    // line marks the month. A schedule that has ended owes nothing after; one
    // stopped with money owed has no figure after its last month.
    void keysWalkTheMonths_data()
    {
        // In "paid", month 3 is August 2026 (June + 2). Keys that cannot move the month, such as
        // Right or PageDown at the end or Left at the start, raise no event and so add nothing to
        // `heard`.
        QTest::addColumn<Series>("minCents");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("heard");
        const Series paid{300000, 200000, 100000, 0};
        const Series owing{300000, 290000};
        QTest::addRow("right from the start")
            << paid << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
            << QStringList{"Start: 3,000.00 owed under minimum payments, 3,000.00 under your plan",
                           "June 2026: 2,000.00 owed under minimum payments, 1,500.00 under your plan",
                           "July 2026: 1,000.00 owed under minimum payments, 0.00 under your plan"};
        QTest::addRow("end, past it, home")
            << paid << QList<int>{Qt::Key_End, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Home}
            << QStringList{"August 2026: 0.00 owed under minimum payments, 0.00 under your plan",
                           "Start: 3,000.00 owed under minimum payments, 3,000.00 under your plan"};
        QTest::addRow("a year at a time")
            << paid << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Left}
            << QStringList{"Start: 3,000.00 owed under minimum payments, 3,000.00 under your plan",
                           "August 2026: 0.00 owed under minimum payments, 0.00 under your plan",
                           "Start: 3,000.00 owed under minimum payments, 3,000.00 under your plan"};
        QTest::addRow("stopped owing")
            << owing << QList<int>{Qt::Key_End, Qt::Key_Left, Qt::Key_Left}
            << QStringList{"July 2026: no figure owed under minimum payments, 0.00 under your plan",
                           "June 2026: 2,900.00 owed under minimum payments, 1,500.00 under your plan",
                           "Start: 3,000.00 owed under minimum payments, 3,000.00 under your plan"};
    }
    void keysWalkTheMonths()
    {
        QFETCH(Series, minCents);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, heard);
        // The expected text uses comma grouping and a decimal point even though the default locale
        // here is German, so the description must not follow the default locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TLineChartView view;
        view.setObjectName(QStringLiteral("BalanceChart"));
        view.setFocusPolicy(Qt::StrongFocus);
        view.resize(view.sizeHint());
        // The plan series ends at 0 in July, so August and later show 0.00 under your plan.
        view.SetData(QDate(2026, 6, 5), minCents, Series{300000, 150000, 0});
        // Kept to check that new data brings the description back to this summary.
        const QString summary = view.accessibleDescription();
        view.show();
        view.activateWindow();
        // Key clicks reach the view only once its window is active and it holds focus; StrongFocus
        // above lets it take keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(view.hasFocus());
        QVERIFY(AccessibleEventRecorder::Available());
        QStringList said;
        QList<QImage> drawn;
        {
            AccessibleEventRecorder recorder;
            for (const int key : keys) {
                // Only events that arrive after this key press are searched, so an announcement
                // from an earlier key cannot be counted twice.
                const int events = int(recorder.events.size());
                QTest::keyClick(&view, Qt::Key(key));
                bool told = false;
                // Events are matched by object name, which is why the view was given one.
                for (int i = events; i < recorder.events.size(); ++i)
                    told |= recorder.events[i].type == QAccessible::DescriptionChanged
                        && recorder.events[i].object == view.objectName();
                if (told) {
                    said << view.accessibleDescription();
                    drawn << view.grab().toImage();
                }
            }
        }
        // The locale is restored before the comparisons, because a failing QCOMPARE returns at
        // once and would otherwise leave German as the default for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(said, heard);
        QCOMPARE(QAccessible::queryAccessibleInterface(&view)->text(QAccessible::Description), heard.last());
        // Each announced step must also repaint differently, because the month marker moves.
        for (int i = 1; i < drawn.size(); ++i)
            QVERIFY(drawn[i] != drawn[i - 1]);
        // New figures start the walk again, from their summary.
        view.SetData(QDate(2026, 6, 5), minCents, Series{300000, 150000, 0});
        // A month of -1 means no month is selected.
        QCOMPARE(view.CurrentMonth(), -1);
        QCOMPARE(view.accessibleDescription(), summary);
    }

    // Doubling the widget font must enlarge the minimum size in both directions, and the axis
    // labels must take on the new point size.
    void growsWithItsFont()
    {
        TLineChartView view;
        const QSize small = view.minimumSizeHint();
        QFont f = view.font();
        f.setPointSizeF(f.pointSizeF() * 2);
        view.setFont(f);
        QVERIFY(view.minimumSizeHint().width() > small.width());
        QVERIFY(view.minimumSizeHint().height() > small.height());
        QCOMPARE(view.lineStyle.axisFont.pointSizeF(), f.pointSizeF());
    }
};

QTEST_MAIN(Test_linechartview)
#include "tst_linechartview.moc"
