/*
 * Builds the landscape savings report with every object in one page-header band. The band holds
 * the header fields and a five-column table with minimum-payment, plan and savings rows. Below the
 * table are a donut of debt, savings and interest, and two minimum-versus-plan bar charts, each
 * with a green figure box under it. The shared footer closes the page. Values turns the title data
 * into display strings, and Build places those strings as they are and formats the numeric figures
 * itself.
 */
#include "reports/TSavingsReport.h"

#include "engine/CalendarDate.h"
#include "engine/MonthTexts.h"
#include "reports/ReportBands.h"
#include "reports/ReportFormat.h"
#include "reports/TReportTitle.h"

namespace {

const QColor &kDarkGray = ChartColors::DarkGray, &kSteelBlue = ChartColors::SteelBlue,
             &kSeaGreen = ChartColors::SeaGreen, &kDarkGreen = ChartColors::DarkGreen;
// The light grey fill of the strategy strip.
const QColor kWhiteSmoke(0xF5, 0xF5, 0xF5);


// Makes a two-bar chart that compares the minimum-payment value with the plan's value, under the
// given title and in the given rectangle.
TReportObject barChart(const QString &name, const QRectF &rect, const QString &title, double minValue,
                       double planValue)
{
    TReportObject o;
    o.kind = TReportObject::BarChart;
    o.name = name;
    o.rect = rect;
    o.chart = {{QStringLiteral("Min Pmt"), minValue, kDarkGray},
               {QStringLiteral("Your Plan"), planValue, ChartColors::YourPlan}};
    o.barStyle.title = title;
    o.barStyle.titleFont = ReportChartFont(24, true);
    // 16 pt names overlap under two bars 55 mm wide; 12 pt fits them.
    o.barStyle.axisLabelFont = ReportChartFont(12, true);
    o.barStyle.valueFont = ReportChartFont(10, true);
    o.barStyle.axisColor = kDarkGray;
    return o;
}

} // namespace

TSavingsReportValues TSavingsReport::Values(const TReportTitleData &data, const TPlanFigures &figures)
{
    TSavingsReportValues v;
    const TReportTitle title(data);
    v.PlanName = title.PlanName();
    v.StartMonth = title.StartMonth();
    v.Strategy = title.Strategy();
    // The pledge becomes text here, so Build places it without formatting it again.
    v.PledgeMoney = FormatShortest(title.PledgeMoney());
    v.Figures = figures;
    return v;
}

TReport TSavingsReport::Build(const TSavingsReportValues &v, const QDate &printDate)
{
    // Formatted as the page formats them.
    const TPlanFigures &f = v.Figures;
    // The minimum row and the plan row both show the debt count and total, so these are formatted
    // once.
    const QString debts = QString::number(f.DebtCount()), total = FormatThousands(f.TotalDebt());
    const QString saved = FormatThousands(f.InterestSaved());

    TReport r;
    r.orientation = QPageLayout::Landscape;
    TReportBand &b = r.pageHeader;
    // All of the page's content sits in this one band; 177.7 reaches just past the savings boxes,
    // which end at 162.3 + 15 = 177.3.
    b.height = 177.7;

    AddLogoAndTitle(b, QStringLiteral("  Payoff Savings Report: ") + v.PlanName, 250);
    b.add(TReportObject::MakeText(QString(), QRectF(0, 10, 28, 5), QStringLiteral("Start Month:")));
    b.add(TReportObject::MakeText(QStringLiteral("rtStartMonth"), QRectF(30, 10, 30, 5), v.StartMonth));
    // Added before the label and value that share its row, as a grey strip 60 wide under both.
    b.add(TReportObject::MakeText(QStringLiteral("bgStrategy"), QRectF(0, 15, 60, 5), QString())).fill = kWhiteSmoke;
    b.add(TReportObject::MakeText(QString(), QRectF(0, 15, 28, 5), QStringLiteral("Payoff Strategy:")));
    b.add(TReportObject::MakeText(QStringLiteral("rtStrategy"), QRectF(30, 15, 30, 5), v.Strategy));
    b.add(TReportObject::MakeText(QString(), QRectF(0, 20.5, 28, 5), QStringLiteral("Pledge Money:")));
    b.add(TReportObject::MakeText(QStringLiteral("rtPledgeMoney"), QRectF(30, 20, 30, 5), v.PledgeMoney));
    AddPrintDate(b, printDate, QRectF(206.4, 10.8, 30, 5), QRectF(236.4, 10.8, 23, 5));

    // The savings table.
    const double rowY[4] = {29.7, 34.5, 39.7, 45.0};
    // Each column's x and width are shared by its caption and by the cell in every row; rowY[0] is
    // the caption row and rowY[1] to rowY[3] are the three coloured rows.
    const struct {
        double x, w;
        const char *caption;
        Qt::Alignment align;
    } cols[5] = {
        {79.4, 17, "# Debts", Qt::AlignHCenter},
        {97.1, 38.2, "Debt", Qt::AlignRight},
        {135.7, 37, "Interest", Qt::AlignRight},
        {173.9, 26, "Months", Qt::AlignRight},
        {200.8, 54, "Debt Free Date", Qt::AlignHCenter},
    };
    for (const auto &c : cols)
        b.add(TReportObject::MakeText(QString(), QRectF(c.x, rowY[0], c.w, 5), QString::fromLatin1(c.caption), 10,
                                      c.align | Qt::AlignVCenter))
            .bold = true;
    // Cells are indexed by column; the savings row leaves its first two empty, and the loop below
    // skips them.
    const struct {
        const char *title;
        QColor color;
        QString cells[5];
    } rows[3] = {
        {"Minimum Payments", kDarkGray, {debts, total, FormatThousands(f.InterestMinPmt()), QString::number(f.MonthsMinPmt()),
                                          FormatMonthYear(ToQDate(f.DebtFreeDateMinPmt()))}},
        {"Your Payoff Plan", kSteelBlue, {debts, total, FormatThousands(f.InterestKorvo()), QString::number(f.MonthsKorvo()),
                                          FormatMonthYear(ToQDate(f.DebtFreeDateKorvo()))}},
        {"Savings", kSeaGreen, {QString(), QString(), saved, FormatThousands(f.MonthsSaved()), f.YearsMonths()}},
    };
    for (int i = 0; i < 3; ++i) {
        const double y = rowY[i + 1];
        // Each row is a coloured strip from x 5.4 to 256 with a white bottom edge against the next
        // row; names count from 2, so row i = 0 is bar2.
        TReportObject &bar = b.add(TReportObject::MakeText(QStringLiteral("bar%1").arg(i + 2),
                                                           QRectF(5.4, y, 250.6, 5), QString()));
        bar.fill = rows[i].color;
        bar.frames = Qt::BottomEdge;
        bar.frameColor = Qt::white;
        // The row's title ends where the first column begins.
        TReportObject &caption = b.add(TReportObject::MakeText(QStringLiteral("bar%1Title").arg(i + 2),
                                                               QRectF(5.4, y, cols[0].x - 5.4, 5),
                                                               QString::fromLatin1(rows[i].title), 10,
                                                               Qt::AlignLeft | Qt::AlignVCenter));
        caption.textColor = Qt::white;
        caption.bold = true;
        for (int c = 0; c < 5; ++c) {
            // The savings row has no debt count or total.
            if (i == 2 && c < 2)
                continue;
            // Cell names count rows and columns from 2: the plan row's interest cell (i = 1, c =
            // 2) is R3C4, and the savings row has no R4C2 or R4C3.
            TReportObject &cell = b.add(TReportObject::MakeText(QStringLiteral("R%1C%2").arg(i + 2).arg(c + 2),
                                                                QRectF(cols[c].x, y, cols[c].w, 5), rows[i].cells[c],
                                                                10, cols[c].align | Qt::AlignVCenter));
            cell.textColor = Qt::white;
            // A white left edge alone, which draws the column dividers across the coloured strip.
            cell.frames = Qt::LeftEdge;
            cell.frameColor = Qt::white;
        }
    }

    TReportObject donut;
    donut.kind = TReportObject::Donut;
    donut.name = QStringLiteral("Chart1");
    // A 120-unit square at the left; the slices are total debt, interest saved and the plan's
    // interest, starting at 90 degrees around a 40 % hole.
    donut.rect = QRectF(1, 57.7, 120, 120);
    donut.chart = {{QStringLiteral("Debt"), f.TotalDebt(), ChartColors::Orange},
                   {QStringLiteral("Savings"), f.InterestSaved(), kSeaGreen},
                   {QStringLiteral("Interest"), f.InterestKorvo(), ChartColors::YourPlan}};
    donut.donutStyle.holeRatio = 0.4;
    donut.donutStyle.startAngle = 90;
    donut.donutStyle.labelFont = ReportChartFont(12, true);
    b.add(donut);
    // The two charts sit side by side, each 55 wide, and each has a savings box of the same width
    // beneath it.
    b.add(barChart(QStringLiteral("Chart2"), QRectF(123.5, 51.6, 55, 108), QStringLiteral("Interest"), f.InterestMinPmt(), f.InterestKorvo()));
    b.add(barChart(QStringLiteral("Chart3"), QRectF(195, 51.6, 55, 108), QStringLiteral("Months"), f.MonthsMinPmt(), f.MonthsKorvo()));

    const struct {
        double x;
        const char *name;
        QString text;
    } boxes[2] = {{124.5, "SavingsInterest", saved}, {196, "SavingsMonths", f.YrMo()}};
    // Each box is a rounded green rectangle; its text object starts 0.9 below the box's top and is
    // 2 shorter, so the text stays inside the frame.
    for (const auto &bx : boxes) {
        TReportObject box;
        box.kind = TReportObject::RoundRect;
        box.rect = QRectF(bx.x, 162.3, 55, 15);
        box.fill = kSeaGreen;
        box.frames = Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge;
        box.frameColor = kDarkGreen;
        // Two pixels at 96 dpi in millimetres: 2 × 25.4 / 96 ≈ 0.53.
        box.frameWidth = 2 * 25.4 / 96;
        box.radius = 3;
        b.add(box);
        TReportObject &t = b.add(TReportObject::MakeText(QString::fromLatin1(bx.name), QRectF(bx.x, 163.2, 55, 13),
                                                         bx.text, 24, Qt::AlignCenter));
        t.bold = true;
        t.textColor = Qt::white;
    }

    // The footer spans the usable width of the landscape page.
    r.pageFooter = SharedPageFooterBand(printDate, r.usableWidth());
    return r;
}
