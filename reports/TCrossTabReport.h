#pragma once
// The three monthly reports: per calendar year, one line per creditor with
// twelve month columns and a line of monthly totals.

#include "reports/TReport.h"
#include "reports/TReportTitle.h"

#include "engine/PaymentPlan.h"

#include <array>
#include <vector>

struct TPlanResult;

enum class TCrossTabKind { Payment, Balance, Interest };

struct TCrossTabRow {
    QString Year;
    QString CreditorName;
    std::array<double, 12> Months{};
};

struct TCrossTabData {
    TReportTitleData title;
    std::vector<TCrossTabRow> rows;  // by year, then by each line's first payment
    double TotalBalance = 0;         // of the working debts, for the font rule
};

class TCrossTabReport {
public:
    // One line per calendar year and creditor name (debts of one name share
    // it), years ascending, a year's lines in the order of their first
    // payment. A month holds, summed over the line's payments in it:
    //   Payment, Balance: each amount up to the next whole unit, as
    //                     trunc(amount + 0.999999);
    //   Interest:         the amounts themselves, added in payment order.
    static std::vector<TCrossTabRow> Rows(const TKXPayments &payments, TCrossTabKind kind);
    static TCrossTabData Data(const TReportTitleData &title, const TPlanResult &result, TCrossTabKind kind);
    // Point size of the month numbers: 8 from a working balance of 1,000,000
    // on, else 10.
    static double MonthFontSize(double totalBalance);
    // `caption` is the button caption the title starts with.
    static TReport Build(const TCrossTabData &data, const QString &caption, const QDate &printDate);
};
