/*
 * Maps each report kind to its caption, command-line name and preview picture through one table,
 * and turns a plan session into the values each report prints. Values reads only what a kind
 * needs. Produce hands those values to the matching report builder and lays the result out into
 * pages, throwing std::invalid_argument when a kind's required input is absent.
 */
#include "reports/TReportCatalog.h"

#include "reports/TCrossTabReport.h"
#include "reports/TPayoffSummaryReport.h"
#include "reports/TProgressReport.h"
#include "reports/TReportLayout.h"
#include "reports/TWorksheetReport.h"
#include "store/TPlanSession.h"

#include <stdexcept>

namespace {

struct Entry {
    TReportKind kind;
    const char *caption, *cli, *picture;
};

// entry() indexes this table by the enum's integer value, so the rows must stay in TReportKind
// order; for example, Savings is 0 and gets Image1.png.
const Entry kEntries[] = {
    {TReportKind::Savings, "Payoff Savings Report", "savings", "Image1.png"},
    {TReportKind::Summary, "Payoff Summary Report", "summary", "Image2.png"},
    {TReportKind::Payments, "Monthly Payment Report", "payments", "Image3.png"},
    {TReportKind::Balances, "Monthly Balance Report", "balances", "Image4.png"},
    {TReportKind::Interest, "Monthly Interest Report", "interest", "Image5.png"},
    {TReportKind::Worksheet, "Data Entry Worksheet", "worksheet", "Image6.png"},
    {TReportKind::Progress, "Progress Report", "progress", "Image7.png"},
};

const Entry &entry(TReportKind kind)
{
    return kEntries[int(kind)];
}

} // namespace

QString TReportCatalog::Caption(TReportKind kind)
{
    return QString::fromLatin1(entry(kind).caption);
}

QString TReportCatalog::CliName(TReportKind kind)
{
    return QString::fromLatin1(entry(kind).cli);
}

std::optional<TReportKind> TReportCatalog::FromCliName(const QString &name)
{
    // Linear search for an exact, case-sensitive match; an unknown name yields std::nullopt.
    for (const Entry &e : kEntries)
        if (name == QLatin1String(e.cli))
            return e.kind;
    return std::nullopt;
}

QString TReportCatalog::PreviewFile(TReportKind kind)
{
    return QString::fromLatin1(entry(kind).picture);
}

TReportValues TReportCatalog::Values(TPlanSession &session, TReportKind kind)
{
    TReportValues v;
    // The worksheet prints no plan data, so it returns empty values without reading the session.
    if (kind == TReportKind::Worksheet)
        return v;
    v.Title.PlanName = session.PlanName();
    // Progress gets only the plan name here; Result stays null, and the caller has to set Progress
    // before calling Produce.
    if (kind == TReportKind::Progress)
        return v;
    v.Result = &session.Result();
    // Replaces the name-only title with one built from the plan name and the plan schedule.
    v.Title = ReportTitleData(v.Title.PlanName, v.Result->Schedules.Plan);
    return v;
}

TReportDocument TReportCatalog::Produce(TReportKind kind, const TReportValues &values, const QDate &printDate)
{
    // Only the kinds that print figures call this, so a missing Result throws for them but not for
    // the worksheet or the progress report.
    const auto result = [&]() -> const TPlanResult & {
        if (!values.Result)
            throw std::invalid_argument("The report needs the plan's figures and schedules.");
        return *values.Result;
    };
    const auto crossTab = [&](TCrossTabKind k) {
        return TCrossTabReport::Build(TCrossTabReport::Data(values.Title, result(), k), Caption(kind), printDate);
    };
    TReport r;
    switch (kind) {
    case TReportKind::Savings:
        // Texts already given by a page take precedence; otherwise they are derived from the title
        // and the plan's figures.
        r = TSavingsReport::Build(values.Savings ? *values.Savings
                                                 : TSavingsReport::Values(values.Title, result().Figures),
                                  printDate);
        break;
    case TReportKind::Summary:
        r = TPayoffSummaryReport::Build(TPayoffSummaryReport::Data(values.Title, result()), printDate);
        break;
    case TReportKind::Payments:
        r = crossTab(TCrossTabKind::Payment);
        break;
    case TReportKind::Balances:
        r = crossTab(TCrossTabKind::Balance);
        break;
    case TReportKind::Interest:
        r = crossTab(TCrossTabKind::Interest);
        break;
    case TReportKind::Worksheet:
        r = TWorksheetReport::Build(printDate);
        break;
    case TReportKind::Progress:
        // Check-ins live with the plan session; a report without them would
        // say a followed plan is not followed.
        if (!values.Progress)
            throw std::invalid_argument("The progress report needs the plan's check-ins.");
        r = TProgressReport::Build(*values.Progress, values.Title.PlanName, printDate);
        break;
    }
    // Every kind goes through the same layout, which decides the page breaks.
    return TReportLayout::Layout(r);
}
