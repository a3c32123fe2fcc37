// The window lands on a screen the user has, whatever the settings say, and
// the UI never ends up in a monospace face.
#include "ui/app/DesktopFit.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

class TestDesktopFit : public QObject {
    Q_OBJECT

private slots:
    void placement_data()
    {
        // Each row gives the saved rectangle, the window frame, the available screen areas, and
        // the expected geometry and minimum size.
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<QSize>("minimum");
        // The least window size, the same one passed to FitOnScreens below.
        const QSize least(926, 520);
        // Available areas without a panel, so 740 is 768 less 28, and 692 is 720 less 28.
        const QList<QRect> laptop{QRect(0, 0, 1366, 740)};
        const QList<QRect> small{QRect(0, 0, 1280, 692)};
        const QList<QRect> two{QRect(0, 0, 1920, 1050), QRect(1920, 0, 1366, 740)};
        // The shipped settings on a 1366x768 laptop with a 28-pixel panel.
        QTest::addRow("shipped on 1366x768") << QRect(418, 188, 1070, 601) << QMargins() << laptop
                                             << QRect(296, 139, 1070, 601) << least;
        // On 1280x692 the same settings give 1280 - 1070 = 210 and 692 - 601 = 91.
        QTest::addRow("shipped on 1280x720") << QRect(418, 188, 1070, 601) << QMargins() << small
                                             << QRect(210, 91, 1070, 601) << least;
        // A 30-pixel top frame at y = 0 would leave the title bar above the screen, so the window
        // moves down by 30.
        QTest::addRow("title bar kept on screen") << QRect(100, 0, 1070, 601) << QMargins(1, 30, 1, 1) << laptop
                                                  << QRect(100, 30, 1070, 601) << least;
        // A rectangle already inside the screen is left exactly as saved.
        QTest::addRow("fits already") << QRect(40, 40, 974, 547) << QMargins() << laptop << QRect(40, 40, 974, 547) << least;
        // A size larger than the screen is cut to the whole available area.
        QTest::addRow("giant") << QRect(0, 0, 40000, 40000) << QMargins() << laptop << QRect(0, 0, 1366, 740) << least;
        // x plus width reaches the largest int, so the sum sits right at the edge of overflow; the
        // result must still be the full screen.
        QTest::addRow("largest int") << QRect(418, 188, 2147483647 - 418, 2147483647 - 188) << QMargins() << laptop
                                     << QRect(0, 0, 1366, 740) << least;
        // x = 3500 lies past both screens, which end at 3286, so the window lands on the first
        // screen at 1920 - 1070 = 850, keeping y.
        QTest::addRow("screen no longer there") << QRect(3500, 200, 1070, 601) << QMargins() << two
                                                << QRect(850, 200, 1070, 601) << least;
        // A window that fits on the second screen stays there and is not pulled to the first.
        QTest::addRow("second screen kept") << QRect(2000, 100, 1070, 601) << QMargins() << two
                                            << QRect(2000, 100, 1070, 601) << least;
        // Far negative coordinates are clamped to the top-left corner of the screens.
        QTest::addRow("off to the top left") << QRect(-5000, -5000, 1070, 601) << QMargins() << two
                                             << QRect(0, 0, 1070, 601) << least;
        // An empty saved rectangle yields the least size at the origin.
        QTest::addRow("nothing saved") << QRect(0, 0, 0, 0) << QMargins() << laptop << QRect(0, 0, 926, 520) << least;
        // A screen smaller than the least size: the least size gives way.
        QTest::addRow("tiny screen") << QRect(50, 50, 1070, 601) << QMargins() << QList<QRect>{QRect(0, 0, 683, 356)}
                                     << QRect(0, 0, 683, 356) << QSize(683, 356);
    }
    void placement()
    {
        QFETCH(QRect, wanted);
        QFETCH(QMargins, frame);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, placed);
        QFETCH(QSize, minimum);
        // The least size here must match `least` in the data rows.
        const TWindowPlacement p = FitOnScreens(wanted, frame, QSize(926, 520), screens);
        QCOMPARE(p.Geometry, placed);
        QCOMPARE(p.MinimumSize, minimum);
    }

    void monospaceUiFontGivesWayToAProportionalOne()
    {
        // The test depends on Liberation Mono being installed.
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Liberation Mono")));
        // For a fixed-pitch UI font, a non-empty family that QFontInfo reports as not fixed pitch
        // is expected back.
        const QString family = ProportionalFamilyFor(QFont(QStringLiteral("Liberation Mono"), 10));
        QVERIFY(!family.isEmpty());
        QVERIFY(!QFontInfo(QFont(family, 10)).fixedPitch());
        // A font that is already proportional gets an empty result, meaning no replacement.
        QVERIFY(ProportionalFamilyFor(QFont(QStringLiteral("DejaVu Sans"), 10)).isEmpty());
    }
};

QTEST_MAIN(TestDesktopFit)
#include "tst_desktopfit.moc"
