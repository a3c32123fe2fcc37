#pragma once
// The payoff summary report: every debt with its interest under the user's
// plan, then minimum payments against the user's plan.

#include "reports/TReport.h"
#include "reports/TReportTitle.h"

#include <vector>

struct TPlanResult;

struct TPayoffSummaryRow {
    double Priority = 0;
    QString CreditorName;
    double APR = 0, Balance = 0, Payment = 0, kxInterestPaid = 0;
};

struct TPayoffSummaryData {
    TReportTitleData title;
    std::vector<TPayoffSummaryRow> rows;  // in priority order
    // Per row, "0.00 % to 12/2027, deferred" for a promotion that runs in the
    // plan; empty, or missing at the end, for a debt without one.
    std::vector<QString> promotions;
    // The aggregate row: total balance, interest of both plans, their months.
    double B = 0, IM = 0, IK = 0;
    int MM = 0, MK = 0;
};

class TPayoffSummaryReport {
public:
    // Every debt of the plan in its order with its interest under the plan;
    // the totals are sums of the same amounts in the same order, months the
    // last payment number of either schedule.
    static TPayoffSummaryData Data(const TReportTitleData &title, const TPlanResult &result);
    static TReport Build(const TPayoffSummaryData &data, const QDate &printDate);
};
