#pragma once

#include "engine/PaymentPlan.h"
#include "engine/TEngineLog.h"

#include <QStringList>

#include <chrono>
#include <vector>

std::chrono::year_month_day Ymd(int y, unsigned m, unsigned d);

TDebts Debt(int priority, const char* type, const char* creditor, double apr, double balance, double payment,
            double omi = 0);

/// The shipped sample plan "Sample 2": five debts in priority order, two one-offs,
/// filled the way a caller loads a snapshot.
TPaymentPlan MakeSample2();

/// The same debt with a 0 % promotion through `promoEnd` whose interest is deferred.
TDebts DeferredPromotion(TDebts debt, std::chrono::year_month_day promoEnd);

/// One month of a schedule, whichever schedule produced it.
struct ScheduleMonth {
    double startBalance = 0;
    double payment = 0;
    double interest = 0;
    double newBalance = 0;
};

/// The months of one debt alone under minimum payments.
std::vector<ScheduleMonth> MinimumMonths(const TDebts& debt, std::chrono::year_month_day start, int minPmtAllowed);

/// The months of one debt alone in an Immediate plan without pledge money;
/// `numMonths`, when given, receives the plan's month count.
std::vector<ScheduleMonth> AcceleratedMonths(const TDebts& debt, std::chrono::year_month_day start,
                                             int* numMonths = nullptr);

/// Collects the developer log.
class TLogLines : public TEngineLog
{
public:
    void AddLogLine(const QString& line) override { Lines << line; }
    QStringList Lines;
};
