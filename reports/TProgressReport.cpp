/*
 * Builds the printed progress report as a TReport for the layout to paginate. The title band holds
 * the plan's status lines and a chart of the planned, recorded and forecast amounts owed. One
 * group follows with each check-in as a bold shaded row and each debt's balance as an indented row
 * beneath it. A plan that is not followed yet gets only a one-line notice and the page footer.
 * Every table row comes from line(), which places its cells in the four columns of kCols.
 */
#include "reports/TProgressReport.h"

#include "reports/ReportBands.h"
#include "reports/ReportFormat.h"

namespace {

// Height of one table row in millimetres, also used for the section header band.
constexpr double kLine = 5;

// The columns sit edge to edge, 0–60, 60–100, 100–140 and 140–180 mm, so they span 180 mm from the
// left margin.
const TReportColumn kCols[] = {
    {"Month", 0, 60, Qt::AlignLeft},
    {"Owed", 60, 40, Qt::AlignRight},
    {"Plan Expected", 100, 40, Qt::AlignRight},
    {"Difference", 140, 40, Qt::AlignRight},
};

// A line of the table; cells past the last given stay empty.
TReportBand line(const QStringList &cells, const char *const (&names)[4], bool bold, bool shaded, double width,
                 double indent = 0)
{
    TReportBand b;
    b.height = kLine;
    if (shaded) {
        // The background spans the full width W, not just the columns, and is added before the
        // cells so it is painted beneath them. Its fill is set directly, so every shaded row is
        // shaded whatever its line number.
        TReportObject &bg = b.add(ReportCell(QStringLiteral("mdBackground"), QRectF(0, 0, width, kLine), QString(), Qt::AlignLeft));
        bg.fill = QColor(0xF5, 0xF5, 0xF5);
    }
    // Debt rows pass only two cells, so only the creditor name and balance are placed and the
    // empty names in debtNames are never used.
    for (int i = 0; i < 4 && i < cells.size(); ++i) {
        // The indent moves only the first cell's left edge and narrows it by the same amount, so
        // its right edge stays put: an indent of 6 gives x 6 and width 54.
        const double in = i == 0 ? indent : 0;
        TReportObject &o = b.add(ReportCell(QString::fromLatin1(names[i]), QRectF(kCols[i].x + in, 0, kCols[i].w - in, kLine),
                                      cells[i], kCols[i].align));
        o.bold = bold;
        // Names give way with "…"; amounts never do.
        if (i == 0)
            o.fit = TTextFit::Elide;
    }
    return b;
}

} // namespace

QString TProgressReport::Caption()
{
    return QStringLiteral("Progress Report");
}

QString SignedMoneyText(long long cents)
{
    // Only a positive amount gets a sign added here; zero and negative amounts are passed through
    // FormatCents unchanged.
    return cents > 0 ? u'+' + FormatCents(cents) : FormatCents(cents);
}

// Copies the three series point for point: the baseline becomes the plan line, the recorded
// check-ins the recorded line, and the forecast the forecast line.
TProgressChartData ProgressChartData(const TProgressSummary &s, const QDate &today)
{
    TProgressChartData d;
    for (const TOwedMonth &m : s.Baseline)
        d.plan.push_back({m.Month, m.OwedCents});
    for (const TProgressRow &r : s.Rows)
        d.recorded.push_back({r.Month, r.OwedCents});
    for (const TOwedMonth &m : s.Forecast)
        d.forecast.push_back({m.Month, m.OwedCents});
    d.today = today;
    return d;
}

TReport TProgressReport::Build(const TProgressSummary &s, const QString &planName, const QDate &printDate)
{
    TReport r;
    r.orientation = QPageLayout::Portrait;
    const double W = r.usableWidth();

    TReportBand &t = r.reportTitle;
    AddLogoAndTitle(t, ReportTitlePrefix(Caption()) + planName, W - 8.5);
    // A 31 mm label sits directly left of a 21 mm date that ends at the right edge, both 11 mm
    // from the top.
    AddPrintDate(t, printDate, QRectF(W - 21 - 31, 11, 31, 5), QRectF(W - 21, 11, 21, 5));
    double y = 18;
    // The title band ends 10 mm below the notice, at 28 mm, and no chart or check-in group is
    // built.
    if (!s.Followed) {
        t.add(ReportCell(QStringLiteral("rtHeadline"), QRectF(0, y, W, 7),
                   QStringLiteral("This plan is not followed yet: record your balances to start following it."),
                   Qt::AlignLeft, 11));
        t.height = y + 10;
        r.pageFooter = SharedPageFooterBand(printDate, W);
        return r;
    }
    const struct {
        const char *name;
        QString text;
        bool bold;
    } lines[] = {{"rtHeadline", s.Headline(), true}, {"rtOwed", s.OwedLine(), false}, {"rtPaidOff", s.PaidOffLine(), false}};
    // Empty lines are skipped and y advances only for lines printed; with all three present, y
    // goes from 18 to 37.5.
    for (const auto &l : lines) {
        if (l.text.isEmpty())
            continue;
        t.add(ReportCell(QString::fromLatin1(l.name), QRectF(0, y, W, 6.5), l.text, Qt::AlignLeft, l.bold ? 11 : 10)).bold = l.bold;
        y += 6.5;
    }
    TReportObject chart;
    chart.kind = TReportObject::ProgressChart;
    chart.name = QStringLiteral("ProgressChart");
    // The chart starts 3 mm below the last text line; from y 37.5 it spans 40.5 to 132.5, and the
    // title band ends 4 mm lower at 136.5.
    chart.rect = QRectF(0, y + 3, W, 92);
    chart.progressChart = ProgressChartData(s, printDate);
    chart.progressStyle.axisFont = ReportChartFont(9);
    chart.progressStyle.legendFont = ReportChartFont(10);
    t.add(chart);
    t.height = chart.rect.bottom() + 4;

    // Each check-in, then what each debt owed at it.
    TReportGroup checkIns;
    // Not kept together, so a long list starts right after the title rather than moving whole to a
    // fresh page, and it repeats continuedHeader at the top of each further page.
    checkIns.keepTogether = false;
    const auto header = [](const QString &heading) { return SectionHeaderBand(heading, kCols, kLine); };
    checkIns.header = header(QStringLiteral("Check-ins"));
    checkIns.continuedHeader = header(QStringLiteral("Check-ins (continued)"));
    const char *const rowNames[4] = {"mdMonth", "mdOwed", "mdExpected", "mdDifference"};
    const char *const debtNames[4] = {"mdCreditorName", "mdBalance", "", ""};
    for (const TProgressRow &row : s.Rows) {
        checkIns.lines.push_back(line({FormatMonthYear(row.Month), FormatCents(row.OwedCents), FormatCents(row.ExpectedCents),
                                       SignedMoneyText(row.DifferenceCents)},
                                      rowNames, true, true, W));
        // Debt rows are indented 6 mm, and their balance is a plain number with two decimals
        // rather than a cents amount.
        for (const TCheckInDebt &d : row.Debts)
            checkIns.lines.push_back(line({d.CreditorName, FormatNumber(d.Balance, 2)}, debtNames, false, false, W, 6));
    }
    if (s.Rows.empty())
        checkIns.footer.add(ReportCell(QStringLiteral("ftNote"), QRectF(0, 1, W, kLine), QStringLiteral("No balances recorded yet."),
                                 Qt::AlignLeft, 9));
    // The footer is 8 mm tall when it carries the note and 3 mm otherwise, leaving a small gap
    // after the table.
    checkIns.footer.height = s.Rows.empty() ? 8 : 3;
    r.groups.push_back(std::move(checkIns));

    r.pageFooter = SharedPageFooterBand(printDate, W);
    return r;
}
