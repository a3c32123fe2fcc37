#pragma once
// The plan figures in the header of the reports.

#include <QDate>
#include <QString>

struct TPaymentPlan;

struct TReportTitleData {
    QString PlanName;
    QDate StartDate;
    QString Strategy;
    double PledgeMoney = 0;
};

class TReportTitle {
public:
    explicit TReportTitle(const TReportTitleData &data);

    QString PlanName() const { return FPlanName; }
    QString StartMonth() const;  // "mmmm yyyy"
    QString Strategy() const { return FStrategy; }
    double PledgeMoney() const { return FPledgeMoney; }

private:
    QString FPlanName;
    QDate FStartDate;
    QString FStrategy;
    double FPledgeMoney;
};

// The header's fields of the plan the schedules were computed from; the name
// comes apart because renaming a plan computes nothing again.
TReportTitleData ReportTitleData(const QString &planName, const TPaymentPlan &plan);
