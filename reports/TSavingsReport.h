#pragma once
// The payoff savings report: a printable picture of the debt-reduction page.

#include "engine/PlanFigures.h"
#include "reports/TReportTitle.h"
#include "reports/TReport.h"

#include <QDate>
#include <QString>

// The plan's stored values as the report shows them, and the page's figures as
// numbers; the report formats them as the page does.
struct TSavingsReportValues {
    QString PlanName, StartMonth, Strategy, PledgeMoney;
    TPlanFigures Figures;
};

class TSavingsReport {
public:
    // The plan's stored values and the figures the page shows.
    static TSavingsReportValues Values(const TReportTitleData &title, const TPlanFigures &figures);

    static TReport Build(const TSavingsReportValues &v, const QDate &printDate);
};
