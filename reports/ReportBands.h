#pragma once
// Bands shared by the report layouts: the plan header and the page footer.

#include "reports/TReportBand.h"
#include "reports/TReportTitle.h"

#include <QDate>
#include <QFont>
#include <QImage>

#include <span>

// "  Payoff Summary Report: " from "Payoff Summary Report": two blanks, the
// trimmed caption without control characters, a colon and a blank.
QString ReportTitlePrefix(const QString &caption);

// The application's logo for the top left corner of a report.
QImage ReportLogo();

// The logo in the top left corner and the bold title beside it, `titleWidth`
// wide. Returns the title.
TReportObject &AddLogoAndTitle(TReportBand &band, const QString &title, double titleWidth);

// The header of the summary and monthly reports: title, start month,
// strategy, pledge money and the print date. 32 mm high.
TReportBand SharedHeaderBand(const QString &titlePrefix, const TReportTitle &title, const QDate &printDate,
                             double width, double labelX, double valueX);

// The page footer: notice line at the left, web address at the right, a thin
// rule on top. 6 mm high.
TReportBand SharedPageFooterBand(const QDate &printDate, double width);

// The "Date Printed:" label and the print date in the given cells.
void AddPrintDate(TReportBand &band, const QDate &printDate, const QRectF &label, const QRectF &value);

// A column of a report table: caption, left edge and width in mm, alignment.
struct TReportColumn {
    const char *caption;
    double x, w;
    Qt::Alignment align;
};

// One text cell, centred vertically, `size` points.
TReportObject ReportCell(const QString &name, const QRectF &rect, const QString &text, Qt::Alignment align,
                         double size = 10);

// A table section's heading over its column captions (bold, underlined),
// lines of `lineHeight` mm: 14 mm high.
TReportBand SectionHeaderBand(const QString &heading, std::span<const TReportColumn> cols, double lineHeight);

// A chart's font: Arial of `points`, in the 96-dpi pixels charts are drawn in.
QFont ReportChartFont(double points, bool bold = false);
