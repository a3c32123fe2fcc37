#pragma once
// The reports: their captions and how each is produced, shared by the
// Reports tab and orvessa-cli so both print the same pages.

#include "engine/Progress.h"
#include "reports/TReportDocument.h"
#include "reports/TSavingsReport.h"

#include <QDate>
#include <QString>

#include <optional>

class TPlanSession;
struct TPlanResult;

enum class TReportKind { Savings, Summary, Payments, Balances, Interest, Worksheet, Progress };

// What a report prints, all of it values: the plan's fields, and the figures
// and both schedules computed from them.
struct TReportValues {
    TReportTitleData Title;
    // The worksheet and the progress report do without.
    const TPlanResult *Result = nullptr;
    // The savings report's texts when a page gives them; else from Title and
    // the figures.
    std::optional<TSavingsReportValues> Savings;
    // The plan session's summary of a followed plan, for the progress report.
    const TProgressSummary *Progress = nullptr;
};

class TReportCatalog {
public:
    // The button caption, e.g. "Monthly Payment Report".
    static QString Caption(TReportKind kind);
    // The command-line name: savings, summary, payments, balances, interest,
    // worksheet, progress.
    static QString CliName(TReportKind kind);
    static std::optional<TReportKind> FromCliName(const QString &name);
    // The preview picture file, "Image1.png" ... "Image6.png".
    static QString PreviewFile(TReportKind kind);

    // What `kind` prints of the session's plan, its progress aside; computes
    // only what the report shows and writes nothing.
    static TReportValues Values(TPlanSession &session, TReportKind kind);
    // Lays out a report from its values; throws when one it prints is missing.
    static TReportDocument Produce(TReportKind kind, const TReportValues &values, const QDate &printDate);
};
