/*
 * Builds the portrait payoff comparison report. The title band holds the plan name, start month,
 * strategy and print date. One group lists the strategies, with notes for any schedule that stops
 * unfinished, and a second group, which may break across pages, lists each debt with its
 * promotions. A summary band draws the minimum and plan balances as a line chart.
 * ProducePayoffComparison passes the built report to TReportLayout to lay it out on pages.
 */
#include "reports/TPayoffComparisonReport.h"

#include "base/DisplayLocale.h"
#include "engine/CalendarDate.h"
#include "engine/PromotionEvents.h"
#include "engine/TPaymentRecEngine.h"
#include "reports/ReportBands.h"
#include "reports/ReportFormat.h"
#include "reports/TReportLayout.h"

namespace {

const QColor kWhiteSmoke(0xF5, 0xF5, 0xF5);
// Height in mm of each section line, data line and note line.
constexpr double kLine = 5;

// Strategy, Months, Debt-free, Total Interest, Interest Saved, First Debt Paid Off.
const TReportColumn kStrategyCols[] = {
    {"Strategy", 0, 48, Qt::AlignLeft},          {"Months", 48, 16, Qt::AlignRight},
    {"Debt-free", 66, 26, Qt::AlignHCenter},     {"Total Interest", 92, 29, Qt::AlignRight},
    {"Interest Saved", 121, 29, Qt::AlignRight}, {"First Debt Paid Off", 152, 43.9, Qt::AlignLeft},
};

const TReportColumn kDebtCols[] = {
    {"Creditor", 0, 48, Qt::AlignLeft},          {"Min Pmt Payoff", 48, 28, Qt::AlignHCenter},
    {"Plan Payoff", 76, 26, Qt::AlignHCenter},   {"Months Saved", 102, 26, Qt::AlignRight},
    {"Interest Min Pmt", 128, 34, Qt::AlignRight}, {"Interest Plan", 162, 33.9, Qt::AlignRight},
};

// The month as a short name and year in the display locale.
QString monthText(const std::chrono::year_month_day &date)
{
    return DisplayLocale().toString(ToQDate(date), QStringLiteral("MMM yyyy"));
}

TReportBand sectionHeader(const QString &heading, std::span<const TReportColumn> cols)
{
    return SectionHeaderBand(heading, cols, kLine);
}

// N ties the column and name arrays to one size; cells must hold at least N entries. A white-smoke
// background flagged oddLineFill spans the full width under the cells.
template <std::size_t N>
TReportBand dataLine(const TReportColumn (&cols)[N], const QStringList &cells, const char *const (&names)[N], double width)
{
    TReportBand b;
    b.height = kLine;
    TReportObject &bg = b.add(ReportCell(QStringLiteral("mdBackground"), QRectF(0, 0, width, kLine), QString(), Qt::AlignLeft));
    bg.fill = kWhiteSmoke;
    bg.oddLineFill = true;
    for (std::size_t i = 0; i < N; ++i) {
        TReportObject &o = b.add(ReportCell(QString::fromLatin1(names[i]), QRectF(cols[i].x, 0, cols[i].w, kLine),
                                      cells[qsizetype(i)], cols[i].align));
        // Names give way with "…"; amounts and months never do.
        if (cols[i].align == Qt::AlignLeft)
            o.fit = TTextFit::Elide;
    }
    return b;
}


} // namespace

QString TPayoffComparisonReport::Caption()
{
    return QStringLiteral("Payoff Comparison");
}

TReport TPayoffComparisonReport::Build(const TPayoffAnalysis &a, const QString &planName, const QDate &printDate)
{
    TReport r;
    r.orientation = QPageLayout::Portrait;
    const double W = r.usableWidth();

    // Title, start month, the plan's strategy and the print date.
    TReportBand &t = r.reportTitle;
    t.height = 25;
    AddLogoAndTitle(t, ReportTitlePrefix(Caption()) + planName, W - 8.5);
    // With no strategy marked as the plan's, the strategy value prints empty.
    const auto planRow = std::find_if(a.Strategies.begin(), a.Strategies.end(),
                                      [](const TStrategyResult &s) { return s.IsPlanStrategy; });
    const struct {
        const char *label, *name;
        QString value;
        double y;
    } rows[] = {
        {"Start Month:", "rtStartMonth", FormatMonthYear(ToQDate(a.StartDate)), 11},
        {"Payoff Strategy:", "rtStrategy", planRow == a.Strategies.end() ? QString() : planRow->Name, 16},
    };
    for (const auto &row : rows) {
        t.add(TReportObject::MakeText(QString(), QRectF(0, row.y, 32, 5), QString::fromLatin1(row.label)));
        t.add(TReportObject::MakeText(QString::fromLatin1(row.name), QRectF(33, row.y, 60, 5), row.value));
    }
    // The print date's 21 mm value cell ends at the right margin, with its 31 mm label just before
    // it.
    AddPrintDate(t, printDate, QRectF(W - 21 - 31, 11, 31, 5), QRectF(W - 21, 11, 21, 5));

    // The strategies, the plan's own marked; a schedule that stops at its cap
    // says so under the table with the balance it leaves.
    TReportGroup strategies;
    strategies.header = sectionHeader(QStringLiteral("Strategies"), kStrategyCols);
    QStringList notes;
    const char *const strategyNames[] = {"mdStrategy", "mdMonths", "mdDebtFree", "mdInterest", "mdSaved", "mdFirst"};
    for (std::size_t i = 0; i < a.Strategies.size(); ++i) {
        const TStrategyResult &s = a.Strategies[i];
        QStringList cells;
        // An unfinished schedule shows its months with "+" and "Not paid off". The first row's
        // Interest Saved stays blank, and the first payoff is shown only when FirstPayoffMonth is
        // above 0.
        cells << (s.IsPlanStrategy ? s.Name + QStringLiteral(" (your plan)") : s.Name)
              << (s.Finished ? QString::number(s.Months) : QString::number(s.Months) + u'+')
              << (s.Finished ? monthText(s.DebtFreeDate) : QStringLiteral("Not paid off"))
              << FormatNumber(s.TotalInterest, 0) << (i == 0 ? QString() : FormatNumber(s.InterestSaved, 0))
              << (s.FirstPayoffMonth > 0 ? monthText(s.FirstPayoffDate) + QStringLiteral(" (%1)").arg(s.FirstPayoffCreditor)
                                         : QString());
        TReportBand line = dataLine(kStrategyCols, cells, strategyNames, W);
        // Every object of the plan's line turns bold, the background included.
        if (s.IsPlanStrategy)
            for (TReportObject &o : line.objects)
                o.bold = true;
        strategies.lines.push_back(std::move(line));
        if (!s.Finished) {
            // An empty Strategy marks the minimum-payments schedule, whose cap is a count of
            // payments; other strategies stop at MaxKorvoMonths months.
            const bool minimum = s.Strategy.isEmpty();
            const QString within = minimum ? QStringLiteral("%1 payments").arg(TPaymentRecEngine::MaxMinimumPayments)
                                           : QStringLiteral("%1 months").arg(FormatNumber(TPaymentRecEngine::MaxKorvoMonths, 0));
            notes << QStringLiteral("%1 does not pay off every debt within %2: %3 is still owed in %4.")
                         .arg(minimum ? s.Name : s.Name + QStringLiteral(" order"), within,
                              FormatCents(s.BalanceLeftCents), monthText(s.DebtFreeDate));
        }
    }
    if (a.Strategies.empty())
        notes << QStringLiteral("Enter at least one debt to compare payoff strategies.");
    // 3 mm above and below the notes, 5 mm each: two notes give 16 mm, none 6 mm. Notes start 2 mm
    // down.
    strategies.footer.height = 3 + kLine * notes.size() + 3;
    for (qsizetype i = 0; i < notes.size(); ++i)
        strategies.footer.add(ReportCell(QStringLiteral("ftNote"), QRectF(0, 2 + kLine * i, W, kLine), notes[i], Qt::AlignLeft, 9));
    r.groups.push_back(std::move(strategies));

    // Each debt in the order the plan pays them off; a long list goes on to
    // further pages under its captions again.
    if (!a.Debts.empty()) {
        TReportGroup debts;
        // A long debt list may split across pages, each continued page starting with the
        // "(continued)" captions.
        debts.keepTogether = false;
        debts.header = sectionHeader(QStringLiteral("Each Debt"), kDebtCols);
        debts.continuedHeader = sectionHeader(QStringLiteral("Each Debt (continued)"), kDebtCols);
        QStringList promotions;
        const char *const debtNames[] = {"mdCreditorName", "mdMinPayoff", "mdPlanPayoff",
                                         "mdMonthsSaved", "mdMinInterest", "mdPlanInterest"};
        for (const TDebtPayoff &d : a.Debts) {
            QStringList cells;
            cells << d.CreditorName << (d.MinFinished ? monthText(d.MinPayoffDate) : QStringLiteral("Not paid off"))
                  << (d.PlanFinished ? monthText(d.PlanPayoffDate) : QStringLiteral("Not paid off"))
                  << (d.MinFinished && d.PlanFinished ? QString::number(d.MonthsSaved()) : QString())
                  << FormatCents(d.MinInterestCents) << FormatCents(d.PlanInterestCents);
            debts.lines.push_back(dataLine(kDebtCols, cells, debtNames, W));
            // Each promotion adds its summary line, followed by any deferred-interest lines, all
            // in the footer.
            if (d.HasPromotion) {
                const TPromotionEvents &e = d.Promotion;
                QString line = QStringLiteral("%1: %2").arg(d.CreditorName,
                                                            PromotionShortText(e.PromoAPR, e.PromoEnd, e.PromoDeferred));
                if (const QString change = RateChangeText(e); !change.isEmpty())
                    line += QStringLiteral("; rate changes: ") + change;
                promotions << line << DeferredInterestNotes(e);
            }
        }
        // Plans without promotions print no footer.
        if (!promotions.isEmpty()) {
            // Sized like the strategy notes: 3 mm margins around 5 mm per line.
            debts.footer.height = 3 + kLine * promotions.size() + 3;
            for (qsizetype i = 0; i < promotions.size(); ++i)
                debts.footer.add(ReportCell(QStringLiteral("ftPromotion"), QRectF(0, 2 + kLine * i, W, kLine), promotions[i],
                                      Qt::AlignLeft, 9));
        }
        r.groups.push_back(std::move(debts));
    }

    // The balance over time, drawn by the same painter as on screen.
    if (!a.MinBalanceCents.empty() || !a.PlanBalanceCents.empty()) {
        // 126 mm holds the heading, the 110 mm chart starting at 13 mm, and 3 mm below it.
        TReportBand &s = r.summary;
        s.height = 126;
        s.add(ReportCell(QStringLiteral("smHeading"), QRectF(0, 4, 120, 7), QStringLiteral("Balance Over Time"), Qt::AlignLeft, 12))
            .bold = true;
        TReportObject chart;
        chart.kind = TReportObject::LineChart;
        chart.name = QStringLiteral("BalanceChart");
        chart.rect = QRectF(0, 13, W, 110);
        chart.lineChart = {ToQDate(a.StartDate), a.MinBalanceCents, a.PlanBalanceCents};
        chart.lineStyle.axisFont = ReportChartFont(9);
        chart.lineStyle.legendFont = ReportChartFont(10);
        chart.lineStyle.gridColor = QColor(0xE4, 0xE4, 0xE4);
        s.add(chart);
    }

    r.pageFooter = SharedPageFooterBand(printDate, W);
    return r;
}

TReportDocument ProducePayoffComparison(const TPayoffAnalysis &analysis, const QString &planName,
                                        const QDate &printDate)
{
    // Build gives the report's bands; Layout places them on pages.
    return TReportLayout::Layout(TPayoffComparisonReport::Build(analysis, planName, printDate));
}
