#pragma once
// The payoff schedules and the strategy comparison as text a spreadsheet or a
// script reads: CSV (RFC 4180), tab-separated lines and JSON, and the three
// files the window exports. orvessa-cli prints through the same functions, so
// a file and the command's output hold the same bytes apart from line ends.

#include "engine/PayoffAnalysis.h"
#include "engine/PlanFigures.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace ScheduleExport {

enum class Kind { Minimum, Accelerated };
/// CSV quotes a field with a comma, quote or line break in it; Tabs escapes
/// tabs, line breaks and backslashes, so every record stays one line.
enum class Format { Csv, Tabs };
/// Files end their lines with CR LF as RFC 4180 asks; standard output keeps LF.
enum class LineEnd { Lf, CrLf };
/// Cents: money with two decimals under the header words both schedules share.
/// Exact: the stored doubles, every digit, under the result table's own column names.
enum class Amounts { Cents, Exact };

/// The result table that holds a schedule.
QString ScheduleTable(Kind kind);

/// Shortest text that reads back as the same double.
QString NumberText(double v);
QString Field(QString text, Format format);

/// The header words of a schedule; the same thing has the same word in both.
QStringList ScheduleHeader(Kind kind);
/// Every row of a schedule in order, after its header, each value as the schedule's result
/// table holds it.
QString ScheduleText(const TPlanSchedules &schedules, Kind kind, Format format, LineEnd end,
                     Amounts amounts = Amounts::Cents);

QStringList ComparisonHeader();
/// One record per strategy row: Strategy, PlanStrategy 1/0, Months, DebtFreeDate yyyy-mm-dd,
/// TotalInterest, InterestSaved, MonthsSaved, FirstPayoffMonth, FirstPayoffDate (empty when no
/// debt is paid off), FirstPayoffCreditor, Finished 1/0, BalanceLeft with cents.
QString ComparisonText(const TPayoffAnalysis &analysis, Format format, LineEnd end);
/// The same rows as objects: figures as numbers, dates as "yyyy-mm-dd" (FirstPayoffDate null
/// when no debt is paid off), PlanStrategy and Finished as booleans.
QJsonArray ComparisonJson(const TPayoffAnalysis &analysis);

/// The file name a plan's name suggests: characters no file name can hold become "_";
/// "Payment Plan" for a blank name.
QString SuggestedStem(const QString &planName);

/// "<folder>/<stem> - Minimum Payments.csv", "... - Your Plan.csv", "... - Strategy Comparison.csv"
/// for the file a person chose; a ".csv" ending of the chosen name is not part of the stem.
QStringList ExportPaths(const QString &chosenPath);

struct Result {
    QStringList Written; ///< full paths, in the order of ExportPaths
    QString Error;       ///< what went wrong and with which file; empty on success
    bool Ok() const { return Error.isEmpty(); }
};

/// Writes both schedules and the comparison. Each file goes through a temporary file that is renamed only once all three
/// are complete, so a failure leaves every existing file as it was and no partial file.
Result ExportFiles(const TPlanSchedules &schedules, const TPayoffAnalysis &analysis, const QString &chosenPath);

} // namespace ScheduleExport
