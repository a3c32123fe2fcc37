/*
 * Builds the portrait payoff summary. Data walks the plan's debts in order, summing each debt's
 * interest and last payment number under the plan and under minimum payments, keyed by priority,
 * and totals them. Build lists one line per debt, with an optional promotion line, a totals footer
 * and a summary table that compares minimum payments with the plan. Data's rows and promotions are
 * parallel lists, one entry per debt.
 */
#include "reports/TPayoffSummaryReport.h"

#include "engine/MonthTexts.h"
#include "engine/PlanFigures.h"
#include "engine/PromotionEvents.h"
#include "reports/ReportBands.h"
#include "reports/ReportFormat.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const QColor kWhiteSmoke(0xF5, 0xF5, 0xF5), kDarkGray(0xA9, 0xA9, 0xA9);

// Every cell is centred vertically, whatever horizontal alignment it is given.
TReportObject text(const QString &name, double x, double y, double w, double h, const QString &t,
                   Qt::Alignment align = Qt::AlignLeft, bool bold = false, bool underline = false, double size = 10)
{
    TReportObject o = TReportObject::MakeText(name, QRectF(x, y, w, h), t, size, align | Qt::AlignVCenter);
    o.bold = bold;
    o.underline = underline;
    return o;
}

// Replaces any frames the object had with a grey double rule on the given edge.
void doubleLine(TReportObject &o, Qt::Edge edge)
{
    o.frames = edge;
    o.frameStyle = TFrameStyle::Double;
    o.frameColor = kDarkGray;
}

} // namespace

TPayoffSummaryData TPayoffSummaryReport::Data(const TReportTitleData &title, const TPlanResult &result)
{
    TPayoffSummaryData d;
    d.title = title;
    const TPaymentPlan &plan = result.Schedules.Plan;
    // Each schedule numbers a debt by its place in the plan's order, as the
    // debts' priorities do.
    struct Paid {
        double interest = 0;
        int months = 0;
    };
    // months is the highest payment number seen, the month the debt is last paid.
    const auto add = [](Paid &paid, double interest, int month) {
        // A NaN amount is stored as NULL, which a sum skips.
        if (!std::isnan(interest))
            paid.interest += interest;
        paid.months = std::max(paid.months, month);
    };
    std::map<int, Paid> plans, minimums;
    for (const TKXPayment &p : result.Schedules.Accelerated.KXPayments)
        add(plans[p.Priority], p.Interest, p.PaymentNumber);
    // Debt + 1 turns the minimum schedule's zero-based debt number into the one-based priority key
    // that the plan's payments use.
    for (const TMinimumPayments &m : result.Schedules.Minimum)
        add(minimums[m.Debt + 1], m.Interest, m.PmtNumber);
    // A debt with no payments in a schedule counts zero interest and zero months.
    const auto of = [](const std::map<int, Paid> &paid, int priority) {
        const auto it = paid.find(priority);
        return it == paid.end() ? Paid() : it->second;
    };

    for (const TDebts &debt : plan.arrDebts) {
        const Paid kx = of(plans, debt.Priority), minimum = of(minimums, debt.Priority);
        d.rows.push_back({double(debt.Priority), debt.CreditorName, debt.APR, debt.Balance, debt.Payment, kx.interest});
        // Exactly one promotion entry per row keeps the lists parallel; it stays empty when no
        // promotion runs.
        QString &promotion = d.promotions.emplace_back();
        // A promotion that ended before the plan starts changes nothing in it.
        if (PromotionRuns(debt, plan.StartDate))
            promotion = PromotionShortText(debt.PromoAPR, debt.PromoEnd, debt.PromoDeferred);
        // B is the balance owed, IM and IK the interest under minimum payments and under the plan,
        // and MM and MK the longest payoff in months of each.
        d.B += debt.Balance;
        d.IM += minimum.interest;
        d.IK += kx.interest;
        d.MM = std::max(d.MM, minimum.months);
        d.MK = std::max(d.MK, kx.months);
    }
    return d;
}

TReport TPayoffSummaryReport::Build(const TPayoffSummaryData &d, const QDate &printDate)
{
    TReport r;
    r.orientation = QPageLayout::Portrait;
    const double W = r.usableWidth();
    r.reportTitle = SharedHeaderBand(ReportTitlePrefix(QStringLiteral("Payoff Summary Report")),
                                     TReportTitle(d.title), printDate, W, 0, 28);

    TReportBand &ch = r.columnHeader;
    ch.height = 5;
    ch.add(text(QString(), 0, 0, 16, 5, QStringLiteral("Priority"), Qt::AlignHCenter, true, true));
    ch.add(text(QString(), 16, 0, 50, 5, QStringLiteral("Creditor Name"), Qt::AlignLeft, true, true));
    ch.add(text(QString(), 66, 0, 12, 5, QStringLiteral("APR"), Qt::AlignRight, true, true));
    ch.add(text(QString(), 78, 0, 43, 5, QStringLiteral("Balance"), Qt::AlignRight, true, true));
    ch.add(text(QString(), 121, 0, 37, 5, QStringLiteral("Payment"), Qt::AlignRight, true, true));
    ch.add(text(QString(), 159.9, 0, 36, 5, QStringLiteral("Interest"), Qt::AlignRight, true, true));

    TReportGroup g;
    g.keepTogether = false;
    double sumBalance = 0, sumPayment = 0, sumInterest = 0;
    for (std::size_t i = 0; i < d.rows.size(); ++i) {
        const TPayoffSummaryRow &row = d.rows[i];
        // A missing promotion entry is treated as no promotion.
        const QString promotion = i < d.promotions.size() ? d.promotions[i] : QString();
        TReportBand line;
        // A promotion takes a smaller second line under the creditor's name.
        line.height = promotion.isEmpty() ? 5 : 9;
        // The background spans the whole line, 9 mm high when a promotion line sits under it.
        TReportObject &bg = line.add(text(QStringLiteral("mdBackground"), 0, 0, W, line.height, QString()));
        bg.fill = kWhiteSmoke;
        bg.oddLineFill = true;
        line.add(text(QStringLiteral("mdPriority"), 0, 0, 16, 5, FormatShortest(row.Priority), Qt::AlignHCenter));
        line.add(text(QStringLiteral("mdCreditorName"), 16, 0, 50, 5, row.CreditorName)).fit = TTextFit::Elide;
        line.add(text(QStringLiteral("mdAPR"), 66, 0, 12, 5, FormatNumber(row.APR, 2), Qt::AlignRight));
        line.add(text(QStringLiteral("mdBalance"), 78, 0, 43, 5, FormatNumber(row.Balance, 2), Qt::AlignRight));
        line.add(text(QStringLiteral("mdPayment"), 121, 0, 37, 5, FormatNumber(row.Payment, 2), Qt::AlignRight));
        // Starts 2 mm left of its caption and is 2 mm wider, so both end at 195.9 mm.
        line.add(text(QStringLiteral("mdInterest"), 157.9, 0, 38, 5, FormatNumber(row.kxInterestPaid, 2),
                      Qt::AlignRight));
        if (!promotion.isEmpty())
            line.add(text(QStringLiteral("mdPromotion"), 20, 4.5, 58, 4, QStringLiteral("Promotion: ") + promotion,
                          Qt::AlignLeft, false, false, 8));
        g.lines.push_back(std::move(line));
        // Footer totals add the rows as listed, independent of Data's B.
        sumBalance += row.Balance;
        sumPayment += row.Payment;
        sumInterest += row.kxInterestPaid;
    }
    r.groups.push_back(std::move(g));

    TReportBand &f = r.footer;
    f.height = 6;
    // "Totals" spans the priority, name and APR columns; each amount sits under its column.
    const struct {
        const char *name;
        double x, w;
        QString t;
        Qt::Alignment a;
    } totals[] = {
        {"ftTotals", 16, 62, QStringLiteral("Totals"), Qt::AlignLeft},
        {"ftBalance", 78, 43, FormatNumber(sumBalance, 2), Qt::AlignRight},
        {"ftPayment", 121, 37, FormatNumber(sumPayment, 2), Qt::AlignRight},
        {"ftInterest", 157.9, 38, FormatNumber(sumInterest, 2), Qt::AlignRight},
    };
    for (const auto &t : totals)
        doubleLine(f.add(text(QString::fromLatin1(t.name), t.x, 0, t.w, 6, t.t, t.a, true)), Qt::TopEdge);

    TReportBand &s = r.summary;
    s.height = 88;
    s.add(text(QStringLiteral("smTitle"), 0, 17.8, W, 9, QStringLiteral("Minimum Payments vs. Your Payoff Plan"),
               Qt::AlignLeft, true, false, 12));
    // An underlined blank heads the column of row titles.
    s.add(text(QString(), 0, 32, 40, 5, QStringLiteral(" "), Qt::AlignLeft, false, true));
    s.add(text(QString(), 49.6, 32, 45, 5, QStringLiteral("Minimum Payments"), Qt::AlignRight, true, true));
    s.add(text(QString(), 106.4, 32, 45, 5, QStringLiteral("Your Payoff Plan"), Qt::AlignRight, true, true));
    s.add(text(QString(), 154.6, 32, 40, 5, QStringLiteral("You Save"), Qt::AlignRight, true, true));

    const auto money = [](double v) { return FormatNumber(v, 2); };
    struct Row {
        double y, h;
        const char *title;
        bool shaded, bold, lineUnder;
        const char *mp, *kx, *ys;
        QString mpText, kxText, ysText;
        bool ysBold;
    };
    // With B 10,000, IM 3,000 and IK 1,200, Total Paid reads 13,000.00 against 11,200.00 and both
    // savings rows read 1,800.00; MM 60 and MK 36 save FormatYearsMonths(24).
    const Row rows[] = {
        {38.2, 5, "Total Money Owed", true, false, false, "rsMPMoney", "rsKXMoney", "", money(d.B),
         money(d.B), QString(), false},
        {44.1, 5, "Total Interest Paid", false, false, false, "rsMPInterest", "rsKXInterest", nullptr, money(d.IM),
         money(d.IK), QString(), false},
        {50, 5, "Total Paid", true, false, true, "rsTotalPaidMP", "rsTotalPaidKX", "rsYSInterest",
         money(d.B + d.IM), money(d.B + d.IK), money(d.IM - d.IK), false},
        {55.8, 6, "Total Money Saved", false, true, false, "", "", "rsYSMoney", QString(), QString(),
         money(d.IM - d.IK), true},
        {62.2, 6, "Time to Pay Off", true, true, false, "rsMPTime", "rsKXTime", "rsYSTime",
         FormatYearsMonths(d.MM), FormatYearsMonths(d.MK), FormatYearsMonths(d.MM - d.MK), true},
    };
    for (const Row &row : rows) {
        // Only shaded or underlined rows get a full-width background.
        if (row.shaded || row.lineUnder) {
            TReportObject &bg = s.add(text(QString(), 0, row.y, W, row.h, QString()));
            if (row.shaded)
                bg.fill = kWhiteSmoke;
            if (row.lineUnder)
                doubleLine(bg, Qt::BottomEdge);
        }
        // The row's title ends where the first amount's column begins.
        s.add(text(QString(), 0, row.y, 49.6, row.h, QString::fromLatin1(row.title), Qt::AlignLeft, row.bold));
        s.add(text(QString::fromLatin1(row.mp), 49.6, row.y, 45, row.h, row.mpText, Qt::AlignRight));
        s.add(text(QString::fromLatin1(row.kx), 106.4, row.y, 45, row.h, row.kxText, Qt::AlignRight));
        // A null name leaves out the You Save cell; an empty name still adds an empty cell.
        if (row.ys)
            s.add(text(QString::fromLatin1(row.ys), 154.6, row.y, 40, row.h, row.ysText, Qt::AlignRight, row.ysBold));
    }

    r.pageFooter = SharedPageFooterBand(printDate, W);
    return r;
}
