// The chart painter drawn into images and checked pixel by pixel.
#include "reports/ChartPainter.h"

#include <QGuiApplication>
#include <QDate>
#include <QImage>
#include <QLocale>
#include <QFontMetrics>
#include <QPainter>
#include <QFontMetricsF>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Tests the chart module in two ways: layout functions are checked geometrically, and paint
// functions are drawn into QImages and probed at chosen pixels or counted by colour. The geometric
// checks measure each text's ink box with QFontMetricsF, which must stay inside its own rect and
// the chart area and clear of every other text. Parameterised suites cross data cases with areas
// and font families, so each combination runs as its own named test. main forces Qt's offscreen
// platform before anything is painted and may set the interface font, which familyFont's empty
// family picks up. The three colours below fill donut slices so pixels can be matched exactly.
const QColor kDebt(0xF5, 0x77, 0x07), kSavings(0x2E, 0x8B, 0x57), kInterest(0x46, 0x82, 0xB4);

// Paints slices with the default TDonutStyle into a 300 × 300 image whose centre is (150, 150).
QImage donut(const std::vector<TChartItem> &slices)
{
    QImage img(300, 300, QImage::Format_ARGB32);
    // Transparent rather than white, so pixels the painter leaves alone read alpha 0, which the
    // hole check relies on.
    img.fill(Qt::transparent);
    QPainter p(&img);
    PaintDonut(p, QRectF(0, 0, 300, 300), slices, TDonutStyle{});
    return img;
}

// The expected texts round half away from zero (0.5 to 1, -0.5 to -1, 1234567.5 to 1,234,568), put
// a comma every three digits, keep the minus sign in front, and print NaN as 0.
TEST(FormatThousands, Cases)
{
    const std::pair<double, const char *> cases[] = {
        {0, "0"},          {999, "999"},        {1000, "1,000"},     {13565, "13,565"}, {1234567.5, "1,234,568"},
        {-10761, "-10,761"}, {0.5, "1"},       {-0.5, "-1"},        {std::nan(""), "0"},
    };
    // Streaming v names the failing input in the message, since the loop hides which case it was.
    for (const auto &[v, text] : cases)
        EXPECT_EQ(FormatThousands(v), QString::fromLatin1(text)) << v;
}

TEST(NiceAxisStep, Cases)
{
    // These expectations match rounding the raw share up to 1, 2 or 5 times a power of ten: 13565
    // / 4 ≈ 3391 gives 5000 and 194 / 4 = 48.5 gives 50.
    EXPECT_EQ(NiceAxisStep(13565, 4), 5000);
    EXPECT_EQ(NiceAxisStep(194, 4), 50);
    // A zero or infinite maximum must still give a usable step of 1, never 0 or a non-finite step.
    EXPECT_EQ(NiceAxisStep(0, 4), 1);
    EXPECT_EQ(NiceAxisStep(std::numeric_limits<double>::infinity(), 4), 1);
}

TEST(Donut, FirstSliceStartsAtTheTopAndTheHoleStaysEmpty)
{
    // Debt 11742, savings 10761, interest 2804: the debt slice runs from 12
    // o'clock counter-clockwise, so just left of the top is debt and just
    // right of it is the last slice.
    const QImage img = donut({{QStringLiteral("Debt"), 11742, kDebt},
                              {QStringLiteral("Savings"), 10761, kSavings},
                              {QStringLiteral("Interest"), 2804, kInterest}});
    // Debt is 11742 / 25307 ≈ 46 %, about 167°, so counter-clockwise from the top (90°) it ends
    // near 257°, short of the bottom at 270°. Savings then runs about 153° on to roughly 50°, and
    // interest takes the last 40° back up to the top.
    EXPECT_EQ(img.pixelColor(130, 30), kDebt);
    // (170, 30) lies 20 right of and 120 above the centre, about 80° from the rightward axis,
    // inside interest's 50°–90°.
    EXPECT_EQ(img.pixelColor(170, 30), kInterest);
    EXPECT_EQ(img.pixelColor(150, 270), kSavings); // the bottom lies in the savings slice
    // The centre is in the hole, which must keep its transparent fill.
    EXPECT_EQ(img.pixelColor(150, 150).alpha(), 0);
}

TEST(Donut, NothingToShowDrawsAnEmptyRing)
{
    // Zero, negative and NaN values all count as nothing to show; each one must still draw the
    // ring, in a fixed grey.
    for (double v : {0.0, -5.0, std::nan("")}) {
        const QImage img = donut({{QStringLiteral("Debt"), v, kDebt}, {QStringLiteral("Savings"), v, kSavings}});
        // (150, 30) is on the ring's top, where a first slice would otherwise start.
        EXPECT_EQ(img.pixelColor(150, 30), QColor(0xD0, 0xD0, 0xD0)) << v;
    }
}

TEST(BarChart, TallerValueDrawsTallerBarAndOddValuesDoNotCrash)
{
    // Counts rows holding at least one pixel of exactly colour c. The break stops at the first
    // hit, so each row counts once and the result is the bar's height in pixels, as long as
    // nothing else uses that colour.
    auto height = [](const QImage &img, const QColor &c) {
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == c) {
                    ++rows;
                    break;
                }
        return rows;
    };
    const QColor minColor(0xA9, 0xA9, 0xA9), planColor(0x3E, 0x7A, 0xA7);
    QImage img(177, 220, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The painter lives in its own block so it has finished with the image before the pixels
        // are read.
        QPainter p(&img);
        TBarChartStyle style;
        style.title = QStringLiteral("Months");
        PaintBarChart(p, QRectF(0, 0, 177, 220), {{QStringLiteral("Min Pmt"), 194, minColor},
                                                  {QStringLiteral("Your Plan"), 31, planColor}}, style);
    }
    const int tall = height(img, minColor), shortBar = height(img, planColor);
    EXPECT_GT(tall, 0);
    // Both bars stand on one base and scale linearly: 31 / 194 ≈ 0.16, and 0.05 absorbs
    // whole-pixel rounding at the bars' ends.
    EXPECT_NEAR(double(shortBar) / tall, 31.0 / 194, 0.05);

    // Zero, negative, NaN and huge values only have to paint without crashing; these images are
    // neither filled nor checked.
    for (double v : {0.0, -100.0, std::nan(""), 1e300}) {
        QImage odd(177, 220, QImage::Format_ARGB32);
        QPainter p(&odd);
        PaintBarChart(p, QRectF(0, 0, 177, 220), {{QStringLiteral("A"), v, minColor}, {QStringLiteral("B"), 5, planColor}},
                      TBarChartStyle{});
    }
}

TEST(BarChart, BoldBarNamesKeepAGapOnANarrowChart)
{
    // The page's bar charts are 177 wide with bold 12-point names; neighbouring
    // names must neither touch nor be cut at the edges.
    // Names without blanks, so the widest gap in the row of names is the one
    // between them.
    const std::pair<int, QStringList> cases[] = {
        {177, {QStringLiteral("MinPmt"), QStringLiteral("YourPlan")}},
        {140, {QStringLiteral("MinPmt"), QStringLiteral("YourPlan")}},
        {300, {QStringLiteral("MinimumPayment"), QStringLiteral("YourPayoffPlan")}},
    };
    for (const auto &[width, names] : cases) {
        QImage img(width, 220, QImage::Format_ARGB32);
        img.fill(Qt::white);
        // Bold 16-point title and bold 12-point names, as the existing comment describes for the
        // page.
        TBarChartStyle style;
        style.title = QStringLiteral("Months");
        style.titleFont.setBold(true);
        style.titleFont.setPointSize(16);
        style.axisLabelFont.setBold(true);
        style.axisLabelFont.setPointSize(12);
        {
            QPainter p(&img);
            PaintBarChart(p, QRectF(0, 0, width, 220), {{names[0], 194, QColor(0xA9, 0xA9, 0xA9)},
                                                        {names[1], 31, QColor(0x3E, 0x7A, 0xA7)}},
                          style);
        }
        // The names sit under the bars; start below the value axis's "0",
        // which is centred on the bars' foot (the last row with a stretch of
        // bar colour; grey text pixels come singly).
        int foot = 0;
        // The ternary counts consecutive bar-grey pixels and resets the count to 0 on any other
        // colour; the reset yields 0, so the condition is false. Only a run of five or more marks
        // a bar row, so the lone grey pixels of text never do, and foot ends as the bar's last
        // row.
        for (int y = 0; y < 220; ++y)
            for (int x = 0, run = 0; x < width; ++x)
                if (img.pixelColor(x, y) == QColor(0xA9, 0xA9, 0xA9) ? ++run >= 5 : (run = 0))
                    foot = y;
        // A column counts as inked if any pixel below the foot, past half the value font's height
        // plus one row, has grey level under 128. Starting there skips the centred "0" and leaves
        // only the names.
        std::vector<bool> ink(std::size_t(width), false);
        for (int x = 0; x < width; ++x)
            for (int y = foot + QFontMetrics(style.valueFont).height() / 2 + 1; y < 220; ++y)
                if (qGray(img.pixel(x, y)) < 128)
                    ink[std::size_t(x)] = true;
        // One pass over the columns: first and last hold the outermost inked columns and run
        // counts blanks since the last ink. widestGap is only updated when ink follows a blank
        // run, so the margins before the first name and after the last are never counted.
        int first = -1, last = -1, widestGap = 0, run = 0;
        for (int x = 0; x < width; ++x) {
            if (ink[std::size_t(x)]) {
                if (first >= 0)
                    widestGap = std::max(widestGap, run);
                if (first < 0)
                    first = x;
                last = x;
                run = 0;
            } else {
                ++run;
            }
        }
        // Without any ink there is nothing to measure, so the case stops here.
        ASSERT_GE(first, 0) << width;
        // Ink in column 0 or in the last column would mean a name reaches the chart's edge and may
        // be cut there.
        EXPECT_GT(first, 0) << width;
        EXPECT_LT(last, width - 1) << width;
        // Names without blanks have no gaps of their own, so the widest gap is the one between the
        // two names, and it must be at least 6 pixels.
        EXPECT_GE(widestGap, 6) << width;
    }
}

TEST(BarChart, WideValueMarksStayWholeWithinTheirBar)
{
    // Millions on a 177-wide chart: the mark above the tall bar must not be
    // cut to the bar's slot.
    QImage img(177, 240, QImage::Format_ARGB32);
    img.fill(Qt::white);
    const QColor minColor(0xA9, 0xA9, 0xA9);
    {
        QPainter p(&img);
        PaintBarChart(p, QRectF(0, 0, 177, 240), {{QStringLiteral("Min Pmt"), 3191325, minColor},
                                                  {QStringLiteral("Your Plan"), 857418, QColor(0x3E, 0x7A, 0xA7)}},
                      TBarChartStyle{});
    }
    // The tall bar: its width at mid-height gives the slot (bars fill 70 % of it).
    int top = -1, left = -1, right = -1;
    // The top is the first row where bar grey appears both at x and 4 pixels to its right, so an
    // isolated grey pixel from text is not taken for the bar.
    for (int y = 0; y < 240 && top < 0; ++y)
        for (int x = 0; x < 177; ++x)
            if (img.pixelColor(x, y) == minColor && img.pixelColor(x + 4, y) == minColor) {
                top = y;
                break;
            }
    ASSERT_GE(top, 0);
    // Twenty rows below the top is clear of the bar's edge; left and right are its outermost
    // bar-grey columns there.
    for (int x = 0; x < 177; ++x)
        if (img.pixelColor(x, top + 20) == minColor) {
            if (left < 0)
                left = x;
            right = x;
        }
    // If the bar fills 70 % of its slot, a 42-pixel-wide bar gives a slot of 60 pixels centred on
    // the bar.
    const double slot = (right - left + 1) / 0.7, centre = (left + right) / 2.0;
    int inkLeft = 177, inkRight = -1;
    const int markHeight = QFontMetrics(TBarChartStyle{}.valueFont).height();
    // Searches the band from a value-font line plus 4 above the bar's top to two rows above it,
    // and 3 pixels beyond each side of the slot, for dark pixels.
    for (int y = std::max(0, top - markHeight - 4); y < top - 1; ++y)
        for (int x = int(centre - slot / 2 - 3); x <= int(centre + slot / 2 + 3); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    ASSERT_GE(inkRight, 0) << "no mark above the bar";
    // The mark's ink must be at least 4 pixels narrower than the slot, so it is not filling the
    // slot edge to edge.
    EXPECT_LE(inkRight - inkLeft + 1, slot - 4);
}


// Axis ticks over maxima from nothing to billions: whole, distinct labels in
// steps of 1, 2 or 5 times a power of ten, the top above the maximum.
class AxisTicks : public ::testing::TestWithParam<double> {};

// For the axis over 0 to hi: 2 to 7 ticks starting at 0, a top strictly above hi, a step of 1, 2
// or 5 times a power of ten, and labels that stay distinct after rounding to whole units.
TEST_P(AxisTicks, AreDistinctRoundNumbers)
{
    const double hi = GetParam();
    const TValueAxis axis = ValueAxis(0, hi);
    const std::vector<double> ticks = axis.ticks();
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_LE(ticks.size(), 7u);
    EXPECT_EQ(ticks.front(), 0);
    EXPECT_GT(ticks.back(), hi);
    // Divides the step by its power of ten: 5000 has log10 ≈ 3.699, floor 3, mantissa 5. The 1e-9
    // keeps an exact power such as 1000, whose log10 can come out just under 3, from dropping a
    // decade and giving mantissa 10.
    const double mantissa = axis.step / std::pow(10.0, std::floor(std::log10(axis.step) + 1e-9));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
        << axis.step;
    QStringList labels;
    for (double v : ticks)
        labels << FormatThousands(v);
    // removeDuplicates returns how many it dropped, so two ticks rounding to the same whole number
    // (as close ticks under a small maximum such as 0.003 would) fail here.
    EXPECT_EQ(labels.removeDuplicates(), 0) << qPrintable(labels.join(u' '));
}

// Maxima run from zero through values below one and the sample figures up to 1e15.
INSTANTIATE_TEST_SUITE_P(Maxima, AxisTicks,
                         ::testing::Values(0.0, 1e-9, 0.003, 0.4, 1.0, 2.0, 3.0, 10.0, 31.0, 194.0, 13565.0, 857418.0,
                                           3191325.0, 1e9, 1067147523.0, 1.2e12, 1e15));

// The text as drawn: its box within `rect` after alignment and wrapping.
QRectF ink(const TChartText &t)
{
    // Given the rect and flags, QFontMetricsF returns the box the text takes there after alignment
    // and wrapping, which may reach past the rect when the text does not fit; the fit checks
    // compare the two.
    return QFontMetricsF(t.font).boundingRect(t.rect, t.flags, t.text);
}

void expectNoOverlap(const std::vector<const TChartText *> &texts)
{
    // Compares each pair once. An intersection under half a square pixel passes, so boxes that
    // only touch along an edge or share a rounding sliver are not counted as overlapping.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const QRectF both = ink(*texts[i]).intersected(ink(*texts[j]));
            EXPECT_TRUE(both.isEmpty() || both.width() * both.height() < 0.5)
                << qPrintable(texts[i]->text) << " over " << qPrintable(texts[j]->text);
        }
}

struct BarCase {
    const char *name;
    bool report;  // the savings report's pixel fonts and size, else the page's
    // Bar values in whole units, passed straight to the bar items.
    double minPmt, yourPlan;
};

QFont familyFont(const char *family, double points, bool bold)
{
    // Starts from the application font, so an empty family keeps the interface font, including one
    // set by --ui-font in main; only the size and weight change.
    QFont f = QGuiApplication::font();
    if (*family)
        f.setFamily(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont pixelFont(const char *family, int pixels, bool bold)
{
    // Sized in pixels rather than points; here an empty family falls back to Arial instead of the
    // application font.
    QFont f(QString::fromLatin1(*family ? family : "Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// gtest prints the parameter through this in failure messages, naming the case instead of dumping
// its bytes.
void PrintTo(const BarCase &c, std::ostream *os)
{
    *os << c.name;
}

class BarChartFit : public ::testing::TestWithParam<std::tuple<BarCase, const char *>> {};

TEST_P(BarChartFit, EveryTextWholeInsideTheChartAndClearOfTheOthers)
{
    const auto &[c, family] = GetParam();
    TBarChartStyle style;
    style.title = QStringLiteral("Interest");
    QRectF area;
    if (c.report) {
        // 55 × 108 mm at 96 pixels per 25.4 mm, about 208 × 408 pixels; 55 * 96 is integer maths,
        // and the division by 25.4 makes it a double.
        area = QRectF(0, 0, 55 * 96 / 25.4, 108 * 96 / 25.4);
        style.titleFont = pixelFont(family, 32, true);
        style.axisLabelFont = pixelFont(family, 16, true);
        style.valueFont = pixelFont(family, 13, true);
    } else {
        // A 177 × 240 frame less 4 pixels on every side.
        area = QRectF(4, 4, 169, 232);
        style.titleFont = familyFont(family, 16, true);
        style.axisLabelFont = familyFont(family, 12, true);
        style.valueFont = familyFont(family, 10, false);
    }
    const std::vector<TChartItem> bars = {{QStringLiteral("Min Pmt"), c.minPmt, Qt::gray},
                                          {QStringLiteral("Your Plan"), c.yourPlan, Qt::blue}};
    // Only the layout is computed; nothing is painted in this test.
    const TBarChartLayout L = LayoutBarChart(area, bars, style);
    ASSERT_EQ(L.marks.size(), 2u);
    ASSERT_EQ(L.names.size(), 2u);

    // Pointers into L's title and lists, which stay valid because L is not changed while they are
    // used.
    std::vector<const TChartText *> texts{&L.title};
    for (const auto *list : {&L.tickLabels, &L.marks, &L.names})
        for (const TChartText &t : *list)
            texts.push_back(&t);
    for (const TChartText *t : texts) {
        const QRectF r = ink(*t);
        // Half a pixel of slack lets ink that lands on a rect's edge through rounding pass.
        EXPECT_TRUE(t->rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) << "cut: " << qPrintable(t->text);
        EXPECT_TRUE(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) << "outside: " << qPrintable(t->text);
    }
    expectNoOverlap(texts);
    // Each bar's mark is its whole value and covers no bar.
    EXPECT_EQ(L.marks[0].text, FormatThousands(c.minPmt));
    EXPECT_EQ(L.marks[1].text, FormatThousands(c.yourPlan));
    // Each bar shrinks by a pixel on every side, so a mark sitting flush on a bar's top does not
    // count as covering it.
    for (const TChartText &m : L.marks)
        for (const QRectF &b : L.bars)
            EXPECT_FALSE(ink(m).intersects(b.adjusted(1, 1, -1, -1))) << qPrintable(m.text);
    QStringList ticks;
    for (const TChartText &t : L.tickLabels)
        ticks << t.text;
    // Two ticks printing the same whole number fail here.
    EXPECT_EQ(ticks.removeDuplicates(), 0) << qPrintable(ticks.join(u' '));
}

// Page cases use point fonts and report cases pixel fonts. Values run from nothing and fractions
// up to trillions, and BillionAgainstFive puts a ten-digit mark beside a bar that is nearly
// nothing.
const BarCase kBarCases[] = {
    {"SampleMonths", false, 194, 31},
    {"SampleInterest", false, 13565, 2804},
    {"OneTinyDebt", false, 1, 1},
    {"Fractions", false, 0.3, 0.004},
    {"Nothing", false, 0, 0},
    {"Millions", false, 3191325, 857418},
    {"Billion", false, 1067147523, 903706012},
    {"BillionAgainstFive", false, 1067147523, 5},
    {"Trillions", false, 1.2e12, 9.9e11},
    {"ReportSample", true, 13565, 2804},
    {"ReportEightDigits", true, 77274001, 58849423},
    {"ReportBillion", true, 1067147523, 903706012},
};

// Every bar case runs with every family. The empty family is named Default and blanks are removed,
// because gtest parameter names take only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Charts, BarChartFit,
                         ::testing::Combine(::testing::ValuesIn(kBarCases),
                                            ::testing::Values("", "Liberation Sans", "DejaVu Sans", "Cantarell",
                                                              "Liberation Mono")),
                         [](const auto &info) {
                             QString family = QString::fromLatin1(std::get<1>(info.param));
                             family.remove(u' ');
                             return std::string(std::get<0>(info.param).name) + "_"
                                    + (family.isEmpty() ? std::string("Default") : family.toStdString());
                         });

struct DonutCase {
    const char *name;
    double width, height;
    std::vector<double> values;
    // AllInside requires every slice's label inside its slice, AllPlaced every slice labelled
    // inside or beside the ring, and SomePlaced only the shared checks, so some slices may go
    // unlabelled.
    enum { AllInside, AllPlaced, SomePlaced } expect;
};

void PrintTo(const DonutCase &c, std::ostream *os)
{
    *os << c.name;
}

class DonutLabels : public ::testing::TestWithParam<DonutCase> {};

TEST_P(DonutLabels, SitWithinTheirSliceOrBesideTheRing)
{
    const DonutCase &c = GetParam();
    const QRectF area(0, 0, c.width, c.height);
    TDonutStyle style;
    // A fixed bold 9-point family makes the fit the same whatever the interface font.
    style.labelFont = QFont(QStringLiteral("Liberation Sans"));
    style.labelFont.setPointSize(9);
    style.labelFont.setBold(true);
    const QString names[3] = {QStringLiteral("Debt"), QStringLiteral("Savings"), QStringLiteral("Interest")};
    std::vector<TChartItem> slices;
    double total = 0;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        // All slices share one colour; only geometry is checked here.
        slices.push_back({names[i], c.values[i], kDebt});
        total += c.values[i];
    }
    const TDonutLayout L = LayoutDonut(area, slices, style);
    // A ring of radius zero would leave nothing to place labels against.
    ASSERT_GT(L.outer, 0);
    std::vector<const TChartText *> texts;
    int inside = 0;
    for (const TDonutLabel &l : L.labels) {
        texts.push_back(&l.text);
        EXPECT_EQ(l.text.text, names[l.slice]);
        const QRectF r = ink(l.text);
        EXPECT_TRUE(l.text.rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) << qPrintable(l.text.text);
        // The slice from the values, independently of the layout.
        double start = style.startAngle;
        for (int k = 0; k < l.slice; ++k)
            start += 360 * c.values[std::size_t(k)] / total;
        const double span = 360 * c.values[std::size_t(l.slice)] / total;
        // Samples an 11 × 11 grid over the label's ink box, corners and edges included.
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                const QPointF q(r.left() + r.width() * i / 10, r.top() + r.height() * j / 10);
                const double radius = std::hypot(q.x() - L.centre.x(), q.y() - L.centre.y());
                if (l.outside) {
                    // An outside label must lie wholly beyond the ring's outer radius and still
                    // within the area.
                    EXPECT_GT(radius, L.outer) << qPrintable(l.text.text);
                    EXPECT_TRUE(area.contains(q)) << qPrintable(l.text.text);
                } else {
                    EXPECT_GT(radius, L.inner) << qPrintable(l.text.text);
                    EXPECT_LT(radius, L.outer) << qPrintable(l.text.text);
                    // Flipping y turns screen coordinates, where y grows downward, into the usual
                    // counter-clockwise angle. fmod keeps a negative sign, so the second fmod
                    // after adding 360 brings any angle into [0, 360): -30 becomes 330.
                    double a = std::atan2(L.centre.y() - q.y(), q.x() - L.centre.x()) * 180 / M_PI - start;
                    a = std::fmod(std::fmod(a, 360) + 360, 360);
                    // The point must lie no further round from the slice's start than its span,
                    // with 1e-6 for rounding.
                    EXPECT_LE(a, span + 1e-6) << qPrintable(l.text.text);
                }
            }
        inside += l.outside ? 0 : 1;
    }
    expectNoOverlap(texts);
    // Only SomePlaced may leave slices without a label.
    if (c.expect != DonutCase::SomePlaced) {
        EXPECT_EQ(L.labels.size(), L.slices.size());
    }
    if (c.expect == DonutCase::AllInside) {
        EXPECT_EQ(inside, int(L.slices.size()));
    }
}

// WholeRing has one slice of the full circle. SmallInterest has a shorter area, and TinyInterest
// and TwoTinySlices have slices that may be too thin for their names, so labels may go beside the
// ring. NarrowArea may leave some unlabelled.
INSTANTIATE_TEST_SUITE_P(
    Slices, DonutLabels,
    ::testing::Values(DonutCase{"PageSample", 304, 230, {11742, 10761, 2804}, DonutCase::AllInside},
                      DonutCase{"SquareSample", 300, 300, {11242, 9445, 2141}, DonutCase::AllInside},
                      DonutCase{"WholeRing", 300, 300, {500, 0, 0}, DonutCase::AllInside},
                      DonutCase{"SmallInterest", 304, 188, {11742, 10761, 2804}, DonutCase::AllPlaced},
                      DonutCase{"TinyInterest", 304, 230, {1e9, 4e8, 3e6}, DonutCase::AllPlaced},
                      DonutCase{"TwoTinySlices", 304, 230, {1e6, 2e3, 1e3}, DonutCase::AllPlaced},
                      DonutCase{"NarrowArea", 160, 120, {1000, 30, 20}, DonutCase::SomePlaced}),
    [](const auto &info) { return std::string(info.param.name); });

// Balances from `from` to `to` cents in `months` even payments: months + 1 values.
std::vector<long long> ramp(long long from, int months, long long to)
{
    // The integer division truncates toward zero, yet the last value is exactly to: from 1174200
    // to 0 over 194 months drops about 6052 cents a month. With months 0 the loop still yields one
    // value, and max(1, months) avoids dividing by zero.
    std::vector<long long> v;
    for (int k = 0; k <= months; ++k)
        v.push_back(from + (to - from) * k / std::max(1, months));
    return v;
}

std::vector<long long> padded(std::vector<long long> v, std::size_t size)
{
    // The added months are zero balances, so the series stays paid off to the longer length.
    v.resize(size, 0);
    return v;
}

struct LineCase {
    const char *name;
    std::vector<long long> minCents, planCents;
    // Expected mark texts for the minimum and the plan series.
    const char *minMark, *planMark;  // "" when the series is empty
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

// Start June 2026: the first payment is June's, so 31 payments end in December 2028.
const LineCase kLineCases[] = {
    {"Sample", ramp(1174200, 194, 0), ramp(1174200, 31, 0), "Debt-free Jul 2042", "Debt-free Dec 2028"},
    {"PlanPaddedWithZeros", ramp(1174200, 194, 0), padded(ramp(1174200, 31, 0), 195), "Debt-free Jul 2042",
     "Debt-free Dec 2028"},
    {"OneMonth", {50000, 0}, {50000, 0}, "Debt-free Jun 2026", "Debt-free Jun 2026"},
    {"Equal", ramp(1174200, 60, 0), ramp(1174200, 60, 0), "Debt-free May 2031", "Debt-free May 2031"},
    {"NothingOwed", {0}, {0}, "Debt-free Jun 2026", "Debt-free Jun 2026"},
    {"NeitherFinishes", ramp(1174200, 500, 4800000), ramp(1174200, 1000, 50000), "Not paid off by Jan 2068",
     "Not paid off by Sep 2109"},
    {"MinimumNeverEnds", ramp(1174200, 500, 1174200), ramp(1174200, 40, 0), "Not paid off by Jan 2068",
     "Debt-free Sep 2029"},
    {"Billion", ramp(100000000000, 480, 0), ramp(100000000000, 300, 0), "Debt-free May 2066", "Debt-free May 2051"},
    {"OnlyMinimum", ramp(1174200, 194, 0), {}, "Debt-free Jul 2042", ""},
};

struct LineArea {
    const char *name;
    QRectF area;
    // Pixel fonts for reports and point fonts for the page, as lineStyle picks them.
    bool pixels;  // the reports' pixel fonts, else the page's points
};

// Report is 190 × 95 mm at 96 pixels per 25.4 mm, about 718 × 359 pixels; Narrow squeezes
// everything into 300 × 220.
const LineArea kLineAreas[] = {
    {"Page", QRectF(4, 4, 692, 372), false},
    {"Report", QRectF(0, 0, 190 * 96 / 25.4, 95 * 96 / 25.4), true},
    {"Narrow", QRectF(0, 0, 300, 220), false},
};

void PrintTo(const LineArea &a, std::ostream *os)
{
    *os << a.name;
}

TLineChartStyle lineStyle(const LineArea &a, const char *family)
{
    TLineChartStyle style;
    style.title = QStringLiteral("Balance Over Time");
    // Title, axis and legend fonts follow the area's kind, and the family passes through to
    // pixelFont or familyFont.
    style.titleFont = a.pixels ? pixelFont(family, 16, true) : familyFont(family, 14, true);
    style.axisFont = a.pixels ? pixelFont(family, 12, false) : familyFont(family, 9, false);
    style.legendFont = a.pixels ? pixelFont(family, 12, false) : familyFont(family, 9, false);
    return style;
}

class LineChartFit : public ::testing::TestWithParam<std::tuple<LineCase, LineArea, const char *>> {};

TEST_P(LineChartFit, TextsWholeApartAndBothEndsMarked)
{
    const auto &[c, a, family] = GetParam();
    // The chart starts on 5 June 2026, and the two series come from the case unchanged.
    const TLineChartData data{QDate(2026, 6, 5), c.minCents, c.planCents};
    const TLineChartLayout L = LayoutLineChart(a.area, data, lineStyle(a, family));

    std::vector<const TChartText *> texts{&L.title};
    for (const auto *list : {&L.legend, &L.valueLabels, &L.timeLabels})
        for (const TChartText &t : *list)
            texts.push_back(&t);
    for (const TLineChartMark &m : L.marks) {
        // Every mark must show its label, and each label then joins the fit and overlap checks.
        EXPECT_TRUE(m.labelShown) << qPrintable(m.label.text);
        texts.push_back(&m.label);
    }
    for (const TChartText *t : texts) {
        const QRectF r = ink(*t);
        EXPECT_TRUE(t->rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) << "cut: " << qPrintable(t->text);
        EXPECT_TRUE(a.area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) << "outside: " << qPrintable(t->text);
    }
    expectNoOverlap(texts);

    ASSERT_EQ(L.legend.size(), 2u);
    EXPECT_EQ(L.legend[0].text, QStringLiteral("Minimum Payments"));
    EXPECT_EQ(L.legend[1].text, QStringLiteral("Your Plan"));

    // Value labels: whole units, distinct, rising; time labels: distinct
    // months left to right, at least the two ends' worth.
    ASSERT_GE(L.valueLabels.size(), 2u);
    QStringList values;
    for (std::size_t i = 0; i < L.valueLabels.size(); ++i) {
        values << L.valueLabels[i].text;
        // Each label is FormatThousands of its tick, which also makes it whole units.
        EXPECT_EQ(L.valueLabels[i].text, FormatThousands(L.valueTicks[i]));
        if (i > 0) {
            // Screen y grows downward, so rising values need each centre above the previous one.
            EXPECT_LT(L.valueLabels[i].rect.center().y(), L.valueLabels[i - 1].rect.center().y());
        }
    }
    EXPECT_EQ(values.removeDuplicates(), 0) << qPrintable(values.join(u' '));
    ASSERT_EQ(L.timeTicks.size(), L.timeLabels.size());
    EXPECT_GE(L.timeLabels.size(), 2u);
    QStringList times;
    for (std::size_t i = 0; i < L.timeTicks.size(); ++i) {
        times << L.timeLabels[i].text;
        EXPECT_GE(L.timeTicks[i], 0);
        // Time ticks are month counts within 0 to L.months and strictly increasing, so labels go
        // left to right.
        EXPECT_LE(L.timeTicks[i], L.months);
        if (i > 0) {
            EXPECT_GT(L.timeTicks[i], L.timeTicks[i - 1]);
        }
    }
    EXPECT_EQ(times.removeDuplicates(), 0) << qPrintable(times.join(u' '));
    // The axis's top lies above every balance.
    double hi = 0;
    // Cents become whole units, the unit the axis works in.
    for (const auto *s : {&c.minCents, &c.planCents})
        for (long long v : *s)
            hi = std::max(hi, v / 100.0);
    EXPECT_GT(L.axis.top, hi);

    // One point per month inside the plot; one mark per series with values,
    // on its line's end, saying when it ends.
    const std::vector<long long> *series[2] = {&c.minCents, &c.planCents};
    const char *expected[2] = {c.minMark, c.planMark};
    std::size_t withValues = 0;
    for (int s = 0; s < 2; ++s) {
        // One point per value, padded zeros included; an empty series gives an empty line and no
        // mark.
        ASSERT_EQ(std::size_t(L.lines[s].size()), series[s]->size());
        for (const QPointF &q : L.lines[s])
            EXPECT_TRUE(L.plot.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(q)) << s;
        if (series[s]->empty())
            continue;
        ++withValues;
        const auto m = std::find_if(L.marks.begin(), L.marks.end(), [&](const TLineChartMark &m) { return m.series == s; });
        ASSERT_NE(m, L.marks.end()) << s;
        // The expected texts count from June 2026 as the month of payment 1: the sample's last
        // value, index 194, falls 193 months later, in July 2042.
        EXPECT_EQ(m->label.text, QString::fromLatin1(expected[s]));
        // A mark counts as finished exactly when its series ends at or below zero.
        EXPECT_EQ(m->finished, series[s]->back() <= 0);
        // The mark sits on its line's point at its month, and the value there is at or below zero
        // only for a finished series.
        EXPECT_EQ(m->point, L.lines[s][m->month]);
        EXPECT_EQ((*series[s])[std::size_t(m->month)] <= 0, m->finished);
    }
    // Only series with values get a mark, so OnlyMinimum has one.
    EXPECT_EQ(L.marks.size(), withValues);
}

// Every line case runs on every area with every family, named case_area_family.
INSTANTIATE_TEST_SUITE_P(Charts, LineChartFit,
                         ::testing::Combine(::testing::ValuesIn(kLineCases), ::testing::ValuesIn(kLineAreas),
                                            ::testing::Values("", "Liberation Sans", "DejaVu Sans", "Liberation Mono")),
                         [](const auto &info) {
                             QString family = QString::fromLatin1(std::get<2>(info.param));
                             family.remove(u' ');
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_"
                                    + (family.isEmpty() ? std::string("Default") : family.toStdString());
                         });

TEST(LineChart, MonthsInEnglishWhateverTheDefaultLocale)
{
    const QLocale before;
    // Under a German default, month names from locale-dependent formatting would be German; the
    // texts must still read as these.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Ten payments from June 2026 end in March 2027, June plus nine months.
    EXPECT_EQ(LineChartMarkText(QDate(2026, 6, 5), ramp(1000, 10, 0)), QStringLiteral("Debt-free Mar 2027"));
    // A series that ends at 5 cents is not paid off; its text names the same last month.
    EXPECT_EQ(LineChartMarkText(QDate(2026, 6, 5), ramp(1000, 10, 5)), QStringLiteral("Not paid off by Mar 2027"));
    const TLineChartLayout L = LayoutLineChart(QRectF(0, 0, 600, 300), {QDate(2026, 6, 5), ramp(1000, 10, 0), {}},
                                               TLineChartStyle{});
    ASSERT_FALSE(L.timeLabels.empty());
    for (std::size_t i = 0; i < L.timeLabels.size(); ++i)
        EXPECT_EQ(L.timeLabels[i].text,
                  QLocale::c().toString(QDate(2026, 6, 1).addMonths(L.timeTicks[i]), QStringLiteral("MMM yyyy")));
    // Restores the default locale before the last check; an empty series must give an empty text.
    QLocale::setDefault(before);
    EXPECT_EQ(LineChartMarkText(QDate(2026, 6, 5), {}), QString());
}

TEST(LineChart, BothLinesShowEvenWhenEqual)
{
    // Equal balances put the plan's line on the other: the minimum payments'
    // colour still shows beside it along the way.
    for (bool equal : {false, true}) {
        const QRectF area(0, 0, 500, 300);
        // The plan ends after 20 months in one pass and matches the minimum's 60 in the other, so
        // the lines coincide.
        const TLineChartData data{QDate(2026, 6, 5), ramp(1174200, 60, 0), ramp(1174200, equal ? 60 : 20, 0)};
        QImage img(area.size().toSize(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            PaintLineChart(p, area, data, TLineChartStyle{});
        }
        // Away from the legend and the marks.
        const QRect middle = LayoutLineChart(area, data, TLineChartStyle{}).plot.adjusted(30, 30, -80, -30).toRect();
        int minPixels = 0, planPixels = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // A summed channel difference under 24 counts, which lets antialiased pixels near
                // a line's colour match.
                auto near = [&](const QColor &want) {
                    return std::abs(c.red() - want.red()) + std::abs(c.green() - want.green())
                               + std::abs(c.blue() - want.blue()) < 24;
                };
                minPixels += near(ChartColors::DarkGray);
                planPixels += near(ChartColors::YourPlan);
            }
        EXPECT_GT(planPixels, 100) << equal;
        // The minimum's colour must show in at least a third as many pixels as the plan's, even
        // when the plan's line lies on top of it.
        EXPECT_GT(minPixels, planPixels / 3) << equal;
    }
}

// Month by month from `first`: the values of ramp().
std::vector<TMonthCents> monthly(const QDate &first, std::vector<long long> cents)
{
    // Value k goes to the month k after first.
    std::vector<TMonthCents> v;
    for (std::size_t k = 0; k < cents.size(); ++k)
        v.push_back({first.addMonths(int(k)), cents[k]});
    return v;
}

struct ProgressCase {
    const char *name;
    TProgressChartData data;
    // The series the legend must name, in order.
    std::vector<TProgressChartLayout::Series> legend;
};

void PrintTo(const ProgressCase &c, std::ostream *os)
{
    *os << c.name;
}

// The first month of every plan below, and the month the layout must start from.
const QDate kJune(2026, 6, 1);

// In BehindOnALongPlan the forecast starts at month 12 and lasts 220 months, ending at month 232,
// past the plan's 194; TodayOffTheAxis has no Today entry in its expected legend.
const ProgressCase kProgressCases[] = {
    // Three check-ins, the latest in March 2027, this month among them.
    {"ThreeCheckIns",
     {monthly(kJune, ramp(1174200, 31, 0)),
      {{QDate(2026, 9, 1), 1010000}, {QDate(2026, 12, 1), 905000}, {QDate(2027, 3, 1), 700000}},
      monthly(QDate(2027, 3, 1), ramp(700000, 16, 0)),
      QDate(2027, 3, 14)},
     {TProgressChartLayout::Plan, TProgressChartLayout::Recorded, TProgressChartLayout::Forecast,
      TProgressChartLayout::Today}},
    // Behind: the forecast runs past the plan's end, which the axis follows.
    {"BehindOnALongPlan",
     {monthly(kJune, ramp(1174200, 194, 0)), {{QDate(2027, 6, 1), 1150000}}, monthly(QDate(2027, 6, 1), ramp(1150000, 220, 0)),
      QDate(2027, 6, 2)},
     {TProgressChartLayout::Plan, TProgressChartLayout::Recorded, TProgressChartLayout::Forecast,
      TProgressChartLayout::Today}},
    // This month lies before the plan starts: nothing marks it.
    {"TodayOffTheAxis",
     {monthly(kJune, ramp(300000, 12, 0)), {{QDate(2026, 8, 1), 250000}}, monthly(QDate(2026, 8, 1), ramp(250000, 9, 0)),
      QDate(2025, 1, 1)},
     {TProgressChartLayout::Plan, TProgressChartLayout::Recorded, TProgressChartLayout::Forecast}},
    // Paid off at a check-in: the forecast is one month of nothing owed.
    {"PaidOff",
     {monthly(kJune, ramp(300000, 12, 0)), {{QDate(2026, 8, 1), 0}}, {{QDate(2026, 8, 1), 0}}, QDate(2026, 8, 9)},
     {TProgressChartLayout::Plan, TProgressChartLayout::Recorded, TProgressChartLayout::Forecast,
      TProgressChartLayout::Today}},
    {"Billions",
     {monthly(kJune, ramp(100000000000, 300, 0)), {{QDate(2027, 6, 1), 95000000000}},
      monthly(QDate(2027, 6, 1), ramp(95000000000, 250, 0)), QDate(2027, 6, 1)},
     {TProgressChartLayout::Plan, TProgressChartLayout::Recorded, TProgressChartLayout::Forecast,
      TProgressChartLayout::Today}},
};

class ProgressChartFit : public ::testing::TestWithParam<std::tuple<ProgressCase, LineArea, const char *>> {};

TEST_P(ProgressChartFit, TextsWholeApartAndEverySeriesInThePlot)
{
    const auto &[c, a, family] = GetParam();
    // The line chart's fonts for this area and family are reused for the progress chart.
    const TLineChartStyle fonts = lineStyle(a, family);
    TProgressChartStyle style;
    style.title = QStringLiteral("Your Progress");
    style.titleFont = fonts.titleFont;
    style.axisFont = fonts.axisFont;
    style.legendFont = fonts.legendFont;
    const TProgressChartLayout L = LayoutProgressChart(a.area, c.data, style);

    std::vector<const TChartText *> texts{&L.title};
    for (const auto *list : {&L.legend, &L.valueLabels, &L.timeLabels})
        for (const TChartText &t : *list)
            texts.push_back(&t);
    for (const TChartText *t : texts) {
        const QRectF r = ink(*t);
        EXPECT_TRUE(t->rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) << "cut: " << qPrintable(t->text);
        EXPECT_TRUE(a.area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) << "outside: " << qPrintable(t->text);
    }
    expectNoOverlap(texts);

    // The legend names what is drawn, each key beside its text.
    EXPECT_EQ(L.legendSeries, c.legend);
    ASSERT_EQ(L.legend.size(), c.legend.size());
    ASSERT_EQ(L.legendKeys.size(), c.legend.size());
    for (std::size_t i = 0; i < c.legend.size(); ++i) {
        EXPECT_EQ(L.legend[i].text, ProgressLegendText(c.legend[i]));
        // The key's rightmost end must not pass its text's left edge; both ends are compared
        // because the key may run either way.
        EXPECT_LE(std::max(L.legendKeys[i].x1(), L.legendKeys[i].x2()), L.legend[i].rect.left());
        // The legend sits wholly above the plot.
        EXPECT_LT(L.legend[i].rect.bottom(), L.plot.top());
    }

    // One point per value, on its month; the forecast starts at the latest check-in.
    const std::vector<TMonthCents> *series[3] = {&c.data.plan, &c.data.recorded, &c.data.forecast};
    const QPolygonF *lines[3] = {&L.plan, &L.recorded, &L.forecast};
    double hi = 0;
    for (int s = 0; s < 3; ++s) {
        ASSERT_EQ(std::size_t(lines[s]->size()), series[s]->size()) << s;
        for (std::size_t k = 0; k < series[s]->size(); ++k) {
            const QPointF q = (*lines[s])[qsizetype(k)];
            EXPECT_TRUE(L.plot.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(q)) << s;
            // x depends only on the month, through monthOf then xOf, so the three series line up
            // by date.
            EXPECT_DOUBLE_EQ(q.x(), L.xOf(L.monthOf((*series[s])[k].month)));
            hi = std::max(hi, (*series[s])[k].cents / 100.0);
        }
    }
    EXPECT_GT(L.axis.top, hi);
    // Each case starts its forecast at the latest check-in with the same balance, so the
    // forecast's first point equals the last recorded one.
    EXPECT_EQ(L.forecast.first(), L.recorded.last());
    // The axis starts at the plan's first month, June 2026.
    EXPECT_EQ(L.first, kJune);

    // This month: an upright line across the plot at its month, or nothing.
    const int today = L.monthOf(c.data.today);
    // A month outside 0 to months, such as TodayOffTheAxis's January 2025, before the plan starts,
    // must leave todayMonth at -1 and no line.
    if (today >= 0 && today <= L.months) {
        EXPECT_EQ(L.todayMonth, today);
        EXPECT_DOUBLE_EQ(L.todayLine.x1(), L.xOf(today));
        EXPECT_DOUBLE_EQ(L.todayLine.x2(), L.xOf(today));
        // The line spans the plot's full height at today's x.
        EXPECT_DOUBLE_EQ(L.todayLine.y1(), L.plot.top());
        EXPECT_DOUBLE_EQ(L.todayLine.y2(), L.plot.bottom());
    } else {
        EXPECT_EQ(L.todayMonth, -1);
    }

    ASSERT_GE(L.timeLabels.size(), 2u);
    QStringList times;
    for (const TChartText &t : L.timeLabels)
        times << t.text;
    EXPECT_EQ(times.removeDuplicates(), 0) << qPrintable(times.join(u' '));
}

// Every progress case runs on every area with every family, named as the line chart's are.
INSTANTIATE_TEST_SUITE_P(Charts, ProgressChartFit,
                         ::testing::Combine(::testing::ValuesIn(kProgressCases), ::testing::ValuesIn(kLineAreas),
                                            ::testing::Values("", "Liberation Sans", "DejaVu Sans", "Liberation Mono")),
                         [](const auto &info) {
                             QString family = QString::fromLatin1(std::get<2>(info.param));
                             family.remove(u' ');
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_"
                                    + (family.isEmpty() ? std::string("Default") : family.toStdString());
                         });

TEST(ProgressChart, EmptyDataDrawsAnEmptyFrame)
{
    const TProgressChartData data{{}, {}, {}, QDate(2026, 6, 5)};
    // With no series the layout is expected to have an empty plan and a todayMonth of 0.
    const TProgressChartLayout L = LayoutProgressChart(QRectF(0, 0, 400, 250), data, TProgressChartStyle{});
    EXPECT_TRUE(L.plan.isEmpty());
    EXPECT_EQ(L.todayMonth, 0);
    QImage img(400, 250, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Painting empty data only has to finish; the image is not checked.
    PaintProgressChart(p, QRectF(0, 0, 400, 250), data, TProgressChartStyle{});
}

TEST(ProgressChart, PlanLineRecordedPointsAndThisMonthAreDrawnInTheirColours)
{
    const QRectF area(0, 0, 600, 320);
    // ThreeCheckIns, whose check-ins fall in September, December and March.
    const ProgressCase &c = kProgressCases[0];
    QImage img(area.size().toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        PaintProgressChart(p, area, c.data, TProgressChartStyle{});
    }
    const TProgressChartLayout L = LayoutProgressChart(area, c.data, TProgressChartStyle{});
    // Looks in the 3 × 3 block around a point for a colour within a summed channel difference of
    // 40; truncating to int picks the pixel the point falls in.
    auto near = [&](const QPointF &at, const QColor &want) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor got = img.pixelColor(int(at.x()) + dx, int(at.y()) + dy);
                if (std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                        + std::abs(got.blue() - want.blue()) < 40)
                    return true;
            }
        return false;
    };
    // plan[3] is September 2026 on the plan line; recorded[1] is the December check-in.
    EXPECT_TRUE(near(L.plan[3], ChartColors::DarkGray));
    EXPECT_TRUE(near(L.recorded[1], ChartColors::YourPlan));
    int dots = 0;
    // Steps down today's line every 3 pixels, 2 in from each end of the plot; needing more than 10
    // hits means the colour runs along much of the line, not just one spot.
    for (double y = L.plot.top() + 2; y < L.plot.bottom() - 2; y += 3)
        dots += near(QPointF(L.todayLine.x1(), y), ChartColors::Orange);
    EXPECT_GT(dots, 10);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QGuiApplication is built, so Qt paints into images with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // --ui-font=FAMILY draws with that interface font, as a desktop set to it would.
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--ui-font="))
            QGuiApplication::setFont(QFont(QString::fromLocal8Bit(argv[i] + 10)));
    ::testing::InitGoogleTest(&argc, argv);
    // Flags gtest recognises were removed by InitGoogleTest; others such as --ui-font stay in argv
    // but only the loop above reads them.
    return RUN_ALL_TESTS();
}
