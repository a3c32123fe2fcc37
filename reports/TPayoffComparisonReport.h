#pragma once
// The printed payoff comparison: the strategies side by side, each debt's
// payoff under minimum payments and under the plan, and the balance over
// time as a chart.

#include "engine/PayoffAnalysis.h"
#include "reports/TReport.h"
#include "reports/TReportDocument.h"

#include <QDate>
#include <QString>

class TPayoffComparisonReport {
public:
    // "Payoff Comparison": the title of the report and of its preview.
    static QString Caption();
    static TReport Build(const TPayoffAnalysis &analysis, const QString &planName, const QDate &printDate);
};

// The comparison laid out on pages, ready for TReportPreview or WritePdf.
TReportDocument ProducePayoffComparison(const TPayoffAnalysis &analysis, const QString &planName,
                                        const QDate &printDate);
