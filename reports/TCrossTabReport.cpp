/*
 * Builds the three monthly reports. Rows sums the accelerated schedule's payments into one line
 * per year and creditor name with twelve month values. Data adds the title and the working
 * balance. Build makes a landscape report with one group per run of rows of equal year: a header
 * of month captions, a shaded line per creditor and a footer of month totals. Build relies on rows
 * sorted by year, as Rows returns them; a year spread over non-adjacent rows would form two
 * groups.
 */
#include "reports/TCrossTabReport.h"

#include "reports/ReportBands.h"
#include "reports/ReportFormat.h"
#include "engine/PlanFigures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

const char *const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QRectF monthCell(int k, double y, double h)
{
    // Twelve 17 mm columns from 55.4 mm: December, k = 11, spans 242.4 to 259.4. April's narrower
    // cell, 108.4 to 123.4, ends where the 17 mm cell would.
    const double x = 55.4 + 17 * k;
    // April is narrower but ends where its caption ends.
    return k == 3 ? QRectF(x + 2, y, 15, h) : QRectF(x, y, 17, h);
}

QString monthText(double v)
{
    return v == 0 ? QString() : FormatNumber(v, 0);
}

// trunc(amount + 0.999999) held within the 64-bit range, as SQLite casts it;
// a NaN amount is stored as NULL and counts 0.
long long unitsUp(double amount)
{
    // For example, 12.3 gives 13.299999 and 13; exactly 12.0 gives 12.999999 and 12; -5.5 gives
    // -4.500001, which truncates to -4.
    const double x = amount + 0.999999;
    if (std::isnan(x))
        return 0;
    // Values beyond the 64-bit range clamp to its ends instead of converting out of range.
    if (x <= -9223372036854775808.0)
        return std::numeric_limits<long long>::min();
    if (x >= 9223372036854775807.0)
        return std::numeric_limits<long long>::max();
    return static_cast<long long>(x);
}

long long addHeld(long long a, long long b)
{
    long long sum;
    // Overflow needs a and b of the same sign, so b's sign alone tells which end to saturate at.
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
}

} // namespace

std::vector<TCrossTabRow> TCrossTabReport::Rows(const TKXPayments &payments, TCrossTabKind kind)
{
    // A line collects one year and creditor name. firstRecord is the RecordNum of its first
    // payment and orders the year's lines. units holds the exact whole-unit sums for Payment and
    // Balance.
    struct Line {
        TCrossTabRow row;
        int firstRecord;
        std::array<long long, 12> units{};
    };
    std::vector<Line> lines;
    std::map<std::pair<QString, QString>, std::size_t> lineOf;
    // In the order the payments were written, so interest adds up as it did
    // when the result table summed it.
    for (const TKXPayment &p : payments) {
        // The year is zero-padded to four digits, so the string comparison in the sort orders
        // years 0 to 9999 numerically: 987 becomes "0987".
        const QString year = QStringLiteral("%1").arg(int(p.PaymentDate.year()), 4, 10, QLatin1Char('0'));
        // An existing key keeps its line; a new key gets the next index, so lines stay in
        // first-seen order.
        const auto [at, added] = lineOf.try_emplace({year, p.CreditorName}, lines.size());
        if (added)
            lines.push_back({{year, p.CreditorName, {}}, p.RecordNum, {}});
        Line &line = lines[at->second];
        // An invalid date's month is 0, which wraps to a huge unsigned value and is skipped. The
        // line made for it above stays, with zeros.
        const unsigned m = unsigned(p.PaymentDate.month()) - 1;
        if (m >= 12)
            continue;
        if (kind == TCrossTabKind::Interest) {
            if (!std::isnan(p.Interest))
                line.row.Months[m] += p.Interest;
        } else {
            // Each payment rounds up on its own before adding: two payments of 10.2 give 11 + 11 =
            // 22, not 21.
            const long long up = unitsUp(kind == TCrossTabKind::Payment ? p.PaymentAmount : p.StartBalance);
            line.units[m] = addHeld(line.units[m], up);
        }
    }
    // The sort is stable and orders by year, then by the line's first RecordNum.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        return a.row.Year != b.row.Year ? a.row.Year < b.row.Year : a.firstRecord < b.firstRecord;
    });
    std::vector<TCrossTabRow> rows;
    rows.reserve(lines.size());
    for (Line &line : lines) {
        // Integer sums become doubles only now, so whole units add exactly however many payments
        // there are.
        if (kind != TCrossTabKind::Interest)
            for (int k = 0; k < 12; ++k)
                line.row.Months[k] = double(line.units[k]);
        rows.push_back(std::move(line.row));
    }
    return rows;
}

TCrossTabData TCrossTabReport::Data(const TReportTitleData &title, const TPlanResult &result, TCrossTabKind kind)
{
    TCrossTabData d;
    d.title = title;
    d.rows = Rows(result.Schedules.Accelerated.KXPayments, kind);
    // Whole currency units from cents: 123456789 cents is 1,234,567.89, which selects the 8-point
    // month font.
    d.TotalBalance = double(result.Figures.TotalBalanceCents) / 100;
    return d;
}

double TCrossTabReport::MonthFontSize(double totalBalance)
{
    return totalBalance >= 1000000 ? 8 : 10;
}

TReport TCrossTabReport::Build(const TCrossTabData &d, const QString &caption, const QDate &printDate)
{
    TReport r;
    r.orientation = QPageLayout::Landscape;
    const double W = r.usableWidth();
    // Labels start at 0.5 mm and values at 29 mm in the shared header.
    r.reportTitle = SharedHeaderBand(ReportTitlePrefix(caption), TReportTitle(d.title), printDate, W, 0.5, 29);
    const double monthSize = MonthFontSize(d.TotalBalance);

    // No increment here: the inner loop advances i past every row of the current year.
    for (std::size_t i = 0; i < d.rows.size();) {
        const QString year = d.rows[i].Year;
        TReportGroup g;
        TReportBand &h = g.header;
        h.height = 12;
        TReportObject &y = h.add(TReportObject::MakeText(QStringLiteral("ghYear"), QRectF(0, 0.1, 106, 6), year, 12,
                                                         Qt::AlignLeft | Qt::AlignBottom));
        y.bold = true;
        TReportObject &cn = h.add(TReportObject::MakeText(QString(), QRectF(0, 7, 50, 5), QStringLiteral("Creditor Name"),
                                                          10, Qt::AlignLeft | Qt::AlignBottom));
        cn.bold = cn.underline = true;
        for (int k = 0; k < 12; ++k) {
            TReportObject &c = h.add(TReportObject::MakeText(QString(), QRectF(55.4 + 17 * k, 7, 17, 5),
                                                             QString::fromLatin1(kMonths[k]), 10,
                                                             Qt::AlignRight | Qt::AlignBottom));
            c.bold = c.underline = true;
        }

        // Footer totals add the month values as shown, so Payment and Balance totals are sums of
        // rounded-up units.
        std::array<double, 12> sums{};
        for (; i < d.rows.size() && d.rows[i].Year == year; ++i) {
            const TCrossTabRow &row = d.rows[i];
            TReportBand line;
            line.height = 5.5;
            // The shade is 5 mm high in a 5.5 mm line, takes the report's odd-line colour and is
            // flagged oddLineFill.
            TReportObject &shade = line.add(TReportObject::MakeText(QStringLiteral("lnShade"), QRectF(0, 0, W, 5),
                                                                    QString()));
            shade.fill = r.oddLineFill;
            shade.oddLineFill = true;
            // A long name is cut short before January's column.
            line.add(TReportObject::MakeText(QStringLiteral("mdCreditorName"), QRectF(0, 0, monthCell(0, 0, 5).left(), 5),
                                             row.CreditorName, 10, Qt::AlignLeft | Qt::AlignBottom))
                .fit = TTextFit::Elide;
            for (int k = 0; k < 12; ++k) {
                line.add(TReportObject::MakeText(QStringLiteral("md") + QLatin1String(kMonths[k]), monthCell(k, 0, 5),
                                                 monthText(row.Months[k]), monthSize,
                                                 Qt::AlignRight | Qt::AlignBottom));
                sums[k] += row.Months[k];
            }
            g.lines.push_back(std::move(line));
        }

        TReportBand &f = g.footer;
        f.height = 11;
        // Totals sit under the same columns as the month captions, under a grey double rule; a
        // zero total shows as blank, like a zero month.
        for (int k = 0; k < 12; ++k) {
            TReportObject &t = f.add(TReportObject::MakeText(QStringLiteral("gf") + QLatin1String(kMonths[k]),
                                                             QRectF(55.4 + 17 * k, 0, 17, 5), monthText(sums[k]),
                                                             monthSize, Qt::AlignRight | Qt::AlignBottom));
            t.bold = true;
            t.frames = Qt::TopEdge;
            t.frameStyle = TFrameStyle::Double;
            t.frameColor = QColor(0xA9, 0xA9, 0xA9);
        }
        r.groups.push_back(std::move(g));
    }

    r.pageFooter = SharedPageFooterBand(printDate, W);
    return r;
}
