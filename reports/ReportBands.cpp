/*
 * Builds the pieces that the printed reports share: a cleaned title prefix, the logo image, a
 * header band, a page footer band, and helpers for chart fonts, text cells and section headers.
 * Each band builder makes a TReportBand, sets its height and adds text, picture or frame objects
 * placed in the band's coordinates. SharedHeaderBand relies on AddLogoAndTitle and AddPrintDate.
 * AddLogoAndTitle hands back the title object it added, so callers can restyle it.
 */
#include "reports/ReportBands.h"

#include "base/Product.h"
#include "reports/ReportFormat.h"

#include <QPainter>
#include <QSvgRenderer>

// Drops non-characters and control characters, trims what is left, then puts two spaces before it
// and ": " after it; "Plan\t" becomes "  Plan: ".
QString ReportTitlePrefix(const QString &caption)
{
    QString s;
    for (QChar c : caption)
        if (!c.isNonCharacter() && c.category() != QChar::Other_Control)
            s += c;
    return QStringLiteral("  ") + s.trimmed() + QStringLiteral(": ");
}

QImage ReportLogo()
{
    // The SVG is rendered only on the first call, into a 256 by 256 image cleared to transparent;
    // later calls reuse that image.
    static const QImage logo = [] {
        QSvgRenderer svg(QStringLiteral(":/reports/logo.svg"));
        QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        svg.render(&p);
        return img;
    }();
    return logo;
}

void AddPrintDate(TReportBand &band, const QDate &printDate, const QRectF &label, const QRectF &value)
{
    band.add(TReportObject::MakeText(QStringLiteral("lblDatePrinted"), label, QStringLiteral("Date Printed:"), 10,
                                     Qt::AlignRight | Qt::AlignTop));
    band.add(TReportObject::MakeText(QStringLiteral("rtDatePrinted"), value, FormatDateMDY(printDate), 10,
                                     Qt::AlignRight | Qt::AlignTop));
}

TReportObject &AddLogoAndTitle(TReportBand &band, const QString &title, double titleWidth)
{
    TReportObject logo;
    logo.kind = TReportObject::Picture;
    logo.name = QStringLiteral("picLogo");
    logo.rect = QRectF(0, 0, 8.5, 8.5);
    logo.picture = ReportLogo();
    band.add(logo);
    // The title starts at x 8.5, just right of the 8.5-wide logo, and is centred within its 9-high
    // box.
    TReportObject &t = band.add(TReportObject::MakeText(QStringLiteral("rtTitle"), QRectF(8.5, 0, titleWidth, 9), title, 16,
                                                        Qt::AlignLeft | Qt::AlignVCenter));
    t.bold = true;
    // A long plan name: a smaller title, then cut short before the edge.
    t.minFontSize = 12;
    return t;
}

TReportBand SharedHeaderBand(const QString &titlePrefix, const TReportTitle &title, const QDate &printDate,
                             double width, double labelX, double valueX)
{
    TReportBand b;
    b.height = 32;
    // Passing width - 8.5 gives the title the rest of the band beside the logo.
    AddLogoAndTitle(b, titlePrefix + title.PlanName(), width - 8.5);
    // The rows sit 5 apart at y 11, 16 and 21, matching their 5-high cells; the label objects get
    // an empty name.
    const struct {
        const char *label, *name;
        QString value;
        double y;
    } rows[] = {
        {"Start Month:", "rtStartMonth", title.StartMonth(), 11},
        {"Payoff Strategy:", "rtStrategy", title.Strategy(), 16},
        {"Pledge Money:", "rtPledgeMoney", FormatShortest(title.PledgeMoney()), 21},
    };
    for (const auto &r : rows) {
        b.add(TReportObject::MakeText(QString(), QRectF(labelX, r.y, 28, 5), QString::fromLatin1(r.label)));
        b.add(TReportObject::MakeText(QString::fromLatin1(r.name), QRectF(valueX, r.y, 36, 5), r.value));
    }
    // The value takes the last 21 units and its label the 31 before it; with width 190 the label
    // spans 138 to 169 and the value 169 to 190.
    AddPrintDate(b, printDate, QRectF(width - 21 - 31, 10, 31, 5), QRectF(width - 21, 10, 21, 5));
    return b;
}

TReportBand SharedPageFooterBand(const QDate &printDate, double width)
{
    TReportBand b;
    b.height = 6;
    TReportObject rule;
    rule.name = QStringLiteral("pfRule");
    rule.rect = QRectF(0, 0, width, 6);
    rule.frames = Qt::TopEdge;
    rule.frameWidth = 0.1;
    b.add(rule);
    // The year range in the notice ends at the print date's year.
    b.add(TReportObject::MakeText(QStringLiteral("pfNotice"), QRectF(0, 0, width / 2, 6),
                                  QStringLiteral("Copyright \u00A9 2019-%1 Talmaro. All rights reserved.")
                                      .arg(printDate.year()),
                                  8, Qt::AlignLeft | Qt::AlignBottom));
    // Only the scheme and one trailing slash are removed, so the host and any path remain.
    QString site = QString::fromLatin1(Product::WebSiteUrl);
    site.remove(QStringLiteral("https://"));
    if (site.endsWith(u'/'))
        site.chop(1);
    TReportObject &link = b.add(TReportObject::MakeText(QStringLiteral("pfWebSite"), QRectF(width / 2, 0, width / 2, 6),
                                                        site, 8, Qt::AlignRight | Qt::AlignBottom));
    link.underline = true;
    link.textColor = QColor(0x00, 0x00, 0x80);
    return b;
}

QFont ReportChartFont(double points, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    // Points become pixels at 96 per inch: 12 points gives 16 pixels, and 10.5 points gives 14.
    f.setPixelSize(qRound(points * 96 / 72));
    f.setBold(bold);
    return f;
}

TReportObject ReportCell(const QString &name, const QRectF &rect, const QString &text, Qt::Alignment align, double size)
{
    // Vertical centring is always added to the horizontal alignment the caller gives.
    return TReportObject::MakeText(name, rect, text, size, align | Qt::AlignVCenter);
}

TReportBand SectionHeaderBand(const QString &heading, std::span<const TReportColumn> cols, double lineHeight)
{
    TReportBand b;
    b.height = 14;
    b.add(ReportCell(QStringLiteral("shHeading"), QRectF(0, 1, 120, 7), heading, Qt::AlignLeft, 12)).bold = true;
    // Each caption uses its column's x, width and alignment at y 8.5, below the 7-high heading,
    // and is bold and underlined.
    for (const TReportColumn &c : cols) {
        TReportObject &o =
            b.add(ReportCell(QString(), QRectF(c.x, 8.5, c.w, lineHeight), QString::fromLatin1(c.caption), c.align));
        o.bold = o.underline = true;
    }
    return b;
}
