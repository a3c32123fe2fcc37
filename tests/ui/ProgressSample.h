/*
 * Builds a TProgressSummary by hand, with no database or engine run. It has a straight-line
 * baseline, three check-ins every three months with two debts each, a forecast from the last
 * check-in, and the debt-free dates four months apart.
 */
#pragma once
// A followed plan's progress made by hand: June 2026, 31 months from
// 11,742.00, three check-ins (ahead, behind, then Visa paid off).

#include "engine/Progress.h"

inline TProgressSummary SampleProgress()
{
    TProgressSummary s;
    s.Followed = true;
    const QDate start(2026, 6, 1);
    for (int k = 0; k <= 31; ++k)
        s.Baseline.push_back({start.addMonths(k), 1174200 - 1174200LL * k / 31});
    const long long owed[3] = {1010000, 1000000, 700000};
    const char *names[2] = {"Visa", "Kohl's"};
    for (int c = 0; c < 3; ++c) {
        TProgressRow row;
        row.Month = start.addMonths(3 * (c + 1));
        row.OwedCents = owed[c];
        row.ExpectedCents = ExpectedCents(s.Baseline, row.Month);
        row.DifferenceCents = row.OwedCents - row.ExpectedCents;
        for (int d = 0; d < 2; ++d)
            row.Debts.push_back({QString::fromLatin1(names[d]), c == 2 && d == 0 ? 0.0 : owed[c] / 200.0, 0, QString()});
        s.Rows.push_back(row);
    }
    for (int k = 0; k <= 18; ++k)
        s.Forecast.push_back({start.addMonths(9 + k), 700000 - 700000LL * k / 18});
    s.BaselineDebtFree = start.addMonths(30);
    s.ForecastDebtFree = start.addMonths(26);
    s.MonthsAhead = 4;
    s.PaidOff = {QStringLiteral("Visa")};
    return s;
}
