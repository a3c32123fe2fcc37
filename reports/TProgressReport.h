#pragma once
// The printed progress of a followed plan: where it stands in words, the
// chart of the plan against the recorded balances, and every check-in with
// each debt's balance.

#include "engine/Progress.h"
#include "reports/ChartPainter.h"
#include "reports/TReport.h"

#include <QDate>
#include <QString>

class TProgressReport {
public:
    // "Progress Report": the button caption and the preview's title.
    static QString Caption();
    static TReport Build(const TProgressSummary &summary, const QString &planName, const QDate &printDate);
};

// The chart's values from a summary; `today` marks this month.
TProgressChartData ProgressChartData(const TProgressSummary &summary, const QDate &today);

// "-760.00" below the plan, "+240.00" above it, "0.00" on it.
QString SignedMoneyText(long long cents);
