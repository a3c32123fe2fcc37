// The balance-over-time widget painted offscreen in both themes.
#include "ui/pages/TLineChartView.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

std::vector<long long> ramp(long long from, int months, long long to)
{
    std::vector<long long> v;
    for (int k = 0; k <= months; ++k)
        v.push_back(from + (to - from) * k / std::max(1, months));
    return v;
}

int near(const QImage &img, const QColor &want)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) + std::abs(c.blue() - want.blue())
                 < 24;
        }
    return n;
}

} // namespace

using Series = std::vector<long long>;
Q_DECLARE_METATYPE(Series)

class Test_linechartview : public QObject {
    Q_OBJECT
private slots:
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
        QTest::addRow("light, no debts") << false << Series{} << Series{} << QString();
    }
    void paintsThemeLinesAndDescription()
    {
        QFETCH(bool, dark);
        QFETCH(Series, minCents);
        QFETCH(Series, planCents);
        QFETCH(QString, description);
        TLineChartView view;
        view.resize(view.sizeHint());
        view.SetTheme(dark);
        const bool lines = !minCents.empty();
        view.SetData(QDate(2026, 6, 5), minCents, planCents);
        QCOMPARE(view.accessibleDescription(), description);

        const QImage img = view.grab().toImage();
        const QColor background = dark ? QColor(0x33, 0x33, 0x33) : QColor(Qt::white);
        QCOMPARE(view.Background(), background);
        QCOMPARE(img.pixelColor(1, 1), background);
        QCOMPARE(img.pixelColor(img.width() - 2, img.height() - 2), background);
        // Labels in the theme's text colour, and both lines in theirs.
        QVERIFY(near(img, dark ? QColor(Qt::white) : QColor(Qt::black)) > 40);
        QCOMPARE(near(img, ChartColors::DarkGray) > 200, lines);
        QCOMPARE(near(img, ChartColors::YourPlan) > 100, lines);
        // Dark grid lines on a light page, or light ones on a dark page, would
        // be the wrong shade: the grid lies between background and text.
        const int grid = qGray(view.lineStyle.gridColor.rgb());
        QVERIFY(dark ? grid > qGray(background.rgb()) && grid < 128 : grid < 255 && grid > 128);
    }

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
