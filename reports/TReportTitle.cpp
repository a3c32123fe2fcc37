/*
 * Holds a plan's header fields for the reports. ReportTitleData copies them from a plan, and
 * TReportTitle hands them back, giving the start date as month and year.
 */
#include "reports/TReportTitle.h"

#include "engine/CalendarDate.h"
#include "engine/PaymentPlan.h"
#include "reports/ReportFormat.h"

TReportTitle::TReportTitle(const TReportTitleData &data)
    : FPlanName(data.PlanName), FStartDate(data.StartDate), FStrategy(data.Strategy), FPledgeMoney(data.PledgeMoney)
{
}

QString TReportTitle::StartMonth() const
{
    return FormatMonthYear(FStartDate);
}

TReportTitleData ReportTitleData(const QString &planName, const TPaymentPlan &plan)
{
    TReportTitleData d;
    d.PlanName = planName;
    // An invalid start date leaves StartDate as a null QDate.
    if (plan.StartDate.ok())
        d.StartDate = ToQDate(plan.StartDate);
    d.Strategy = plan.Strategy;
    d.PledgeMoney = plan.PledgeMoney;
    return d;
}
