// orvessa-cli: the engine and the saved plans without a window. It reads a
// file of the current layout where it is, read-only, and a saved plan as
// values; an older file is read through an upgraded copy in memory. It never
// changes the file.
#include "base/Clock.h"
#include "base/Folders.h"
#include "settings/TAppinfo.h"
#include "engine/CalendarDate.h"
#include "engine/MinPayment.h"
#include "store/TPlanSession.h"
#include "reports/TReportCatalog.h"
#include "reports/TReportPainter.h"
#include "reports/TReportTitle.h"
#include "store/DebtOrder.h"
#include "store/PlanFile.h"
#include "store/PlanLookup.h"
#include "store/TBackups.h"
#include "store/SavedPlanFigures.h"
#include "store/SavedPlanList.h"
#include "store/ScheduleExport.h"
#include "store/TdmSQLite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// Why `path` cannot be read as a database file, saying what is there instead;
// empty for a file.
QString notAFileReason(const QString &path)
{
    // stat follows symbolic links, so a link whose target is gone fails here just like an empty
    // path; DanglingLinkTarget then tells the two cases apart by returning a non-empty target only
    // for such a link.
    struct stat st {};
    // The path is converted to the file system's local encoding for the POSIX call and kept in a
    // named array, so constData stays valid while stat runs.
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0) {
        if (const QString target = DanglingLinkTarget(path); !target.isEmpty())
            return QStringLiteral("it is a link to %1, which does not exist.").arg(QDir::toNativeSeparators(target));
        return QStringLiteral("there is nothing there.");
    }
    // A regular file yields the empty string, which callers read as "nothing wrong", so the order
    // of these checks decides only the wording for non-files.
    if (S_ISREG(st.st_mode))
        return QString();
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a folder. Name the database file inside it.");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("it is a named pipe, not a file.");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("it is a device, not a file.");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("it is a socket, not a file.");
    // Any other file type falls through to this general wording.
    return QStringLiteral("it is not a file.");
}

// A separate type lets main tell mistakes in the command line (exit status 2) from failures while
// reading or computing (exit status 1); it derives from runtime_error, so main must catch it
// first.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QTextStream &out()
{
    // A function-local static is built on first use and shared by every command; it buffers, so
    // main flushes it once run returns.
    static QTextStream s(stdout);
    return s;
}

QString numberText(double v)
{
    // Numbers go through the schedule export's formatting, so the command line prints them exactly
    // as exported schedules do.
    return ScheduleExport::NumberText(v);
}

QString field(const QString &text, bool csv)
{
    // The flag picks CSV or tab quoting; every caller here passes false, so fields are quoted for
    // tab-separated output.
    return ScheduleExport::Field(text, csv ? ScheduleExport::Format::Csv : ScheduleExport::Format::Tabs);
}

int planIdFor(Database &db, const QString &plan)
{
    try {
        // The plan may be named by id or by exact name; a failed lookup becomes a UsageError with
        // the same message, so it ends with status 2 rather than 1.
        return SavedPlanId(db, plan);
    } catch (const EPlanLookup &e) {
        throw UsageError(e.what());
    }
}

// The plan as opening it in the program leaves it, in working tables: what
// the reports still read.
void loadPlan(TPlanSession &session, int planId, int minPmtAllowed)
{
    // The minimum payment allowed is set before Open, as the bench fixture also does, so the
    // session already holds the chosen amount when it opens the plan.
    session.SetMinPmtAllowed(minPmtAllowed);
    session.Open(planId);
}

std::runtime_error noDebts(const QString &plan)
{
    // The error is returned, not thrown, so the caller writes `throw noDebts(plan)`; being a plain
    // runtime_error it ends the program with status 1.
    return std::runtime_error(QStringLiteral("The plan \"%1\" has no debts, so there is no payoff to compute. "
                                             "Add its debts in Orvessa first.")
                                  .arg(plan)
                                  .toStdString());
}

int intOption(const QCommandLineParser &p, const QString &name, int fallback)
{
    // An absent option gives the fallback without parsing, so defaults need no valid text.
    if (!p.isSet(name))
        return fallback;
    bool ok = false;
    const int v = p.value(name).toInt(&ok);
    // Text that is not a whole number is refused; for example "--months 1.5" fails toInt and
    // reports `--months needs a whole number, not "1.5".` No range is checked here: callers do
    // that themselves.
    if (!ok)
        throw UsageError(QStringLiteral("--%1 needs a whole number, not \"%2\".").arg(name, p.value(name)).toStdString());
    return v;
}

void cmdPlans(Database &db)
{
    const QStringList header{QStringLiteral("PlanId"), QStringLiteral("Name"), QStringLiteral("StartDate"),
                             QStringLiteral("Balance"), QStringLiteral("Payment"), QStringLiteral("Strategy"),
                             QStringLiteral("CreditCards"), QStringLiteral("Loans"), QStringLiteral("OneOffs"),
                             QStringLiteral("PledgeMoney"), QStringLiteral("DateLastUpdated")};
    // The header is written unquoted; only the data cells pass through field.
    out() << header.join(u'\t') << '\n';
    // Amounts of money print with their cents, as the window shows them.
    const auto money = [](const QVariant &v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2); };
    const auto plain = [](const QVariant &v) {
        // Only doubles go through numberText; ids, names, dates and counts print as their own
        // text.
        return v.typeId() == QMetaType::Double ? numberText(v.toDouble()) : v.toString();
    };
    // ForEach hands over one row at a time, and each row is written as soon as it arrives.
    SavedPlanList(db, 0).ForEach([&](const SavedPlanRow &p) {
        const QStringList cells{plain(p.planId), plain(p.name), plain(p.startDate), money(p.balance),
                                money(p.payment), plain(p.strategy), plain(p.cards), plain(p.loans),
                                plain(p.oneOffs), money(p.pledge), plain(p.lastUpdated)};
        QStringList fields;
        for (const QString &c : cells)
            fields << field(c, false);
        out() << fields.join(u'\t') << '\n';
    });
}

// The saved plan's debts as stored, in priority order, with their promotions.
void cmdDebts(Database &db, int planId, bool json)
{
    // The header doubles as the JSON keys, so text columns and JSON members carry the same names.
    const QStringList header{QStringLiteral("Priority"), QStringLiteral("DebtType"), QStringLiteral("CreditorName"),
                             QStringLiteral("APR"), QStringLiteral("Balance"), QStringLiteral("Payment"),
                             QStringLiteral("PromoAPR"), QStringLiteral("PromoEndDate"), QStringLiteral("PromoDeferred")};
    QJsonArray rows;
    // JSON output gets no header line; the array alone is printed after the loop.
    if (!json)
        out() << header.join(u'\t') << '\n';
    for (const SavedDebtRow &d : SavedDebts(db, planId)) {
        // The promotion end is parsed and written again as an ISO date only for a promoted debt;
        // other debts get an empty end.
        const QString end = d.promoted ? ToIsoDate(ParseIsoDate(d.promoEnd)) : QString();
        if (json) {
            QJsonObject o;
            o.insert(header[0], d.priority);
            o.insert(header[1], d.debtType);
            o.insert(header[2], d.creditorName);
            o.insert(header[3], d.apr);
            o.insert(header[4], d.balance);
            o.insert(header[5], d.payment);
            // Without a promotion, the promotion rate and end become JSON null rather than zero or
            // an empty string.
            o.insert(header[6], d.promoted ? QJsonValue(d.promoApr) : QJsonValue());
            o.insert(header[7], d.promoted ? QJsonValue(end) : QJsonValue());
            o.insert(header[8], d.promoDeferred);
            rows.append(o);
            // The JSON row is complete here, so the text formatting below is skipped.
            continue;
        }
        const QStringList cells{numberText(d.priority), d.debtType, d.creditorName, numberText(d.apr),
                                numberText(d.balance), numberText(d.payment),
                                d.promoted ? numberText(d.promoApr) : QString(), end,
                                d.promoDeferred ? QStringLiteral("true") : QStringLiteral("false")};
        QStringList fields;
        for (const QString &c : cells)
            fields << field(c, false);
        out() << fields.join(u'\t') << '\n';
    }
    // One compact array is printed after the loop, so a plan with no debts prints "[]".
    if (json)
        out() << QJsonDocument(rows).toJson(QJsonDocument::Compact) << '\n';
}

void cmdSummary(const TPlanFigures &r, bool json)
{
    // Figures that ran out of range are refused before anything is printed, so no partial summary
    // reaches standard output; the error ends with status 1.
    if (r.OutOfRangeKorvo() || r.OutOfRangeMinPmt())
        throw std::runtime_error("The plan's balances grow past any amount a person can owe (more than "
                                 "1,000,000,000,000,000): a payment does not cover its interest. Raise that payment; "
                                 "no figures are printed.");
    // One object serves both outputs: JSON prints it whole, and the text form reads its values
    // back.
    QJsonObject o;
    o.insert(QStringLiteral("DebtCount"), r.DebtCount());
    o.insert(QStringLiteral("TotalDebt"), r.TotalDebt());
    o.insert(QStringLiteral("InterestMinPmt"), r.InterestMinPmt());
    o.insert(QStringLiteral("InterestKorvo"), r.InterestKorvo());
    o.insert(QStringLiteral("InterestSaved"), r.InterestSaved());
    o.insert(QStringLiteral("MonthsMinPmt"), r.MonthsMinPmt());
    o.insert(QStringLiteral("MonthsKorvo"), r.MonthsKorvo());
    o.insert(QStringLiteral("MonthsSaved"), r.MonthsSaved());
    // No month to name for a plan that owes nothing, or one never paid off.
    const auto date = [](const std::chrono::year_month_day &d) { return d.ok() ? QJsonValue(ToIsoDate(d)) : QJsonValue(); };
    o.insert(QStringLiteral("DebtFreeDateMinPmt"), date(r.DebtFreeDateMinPmt()));
    o.insert(QStringLiteral("DebtFreeDateKorvo"), date(r.DebtFreeDateKorvo()));
    o.insert(QStringLiteral("YearsMonths"), r.YearsMonths());
    o.insert(QStringLiteral("YrMo"), r.YrMo());
    if (json) {
        out() << QJsonDocument(o).toJson(QJsonDocument::Compact) << '\n';
        return;
    }
    // QJsonObject keeps its keys in sorted order, so the text form walks this fixed list to print
    // the fields in the order they were inserted.
    const char *order[] = {"DebtCount", "TotalDebt", "InterestMinPmt", "InterestKorvo", "InterestSaved",
                           "MonthsMinPmt", "MonthsKorvo", "MonthsSaved", "DebtFreeDateMinPmt",
                           "DebtFreeDateKorvo", "YearsMonths", "YrMo"};
    for (const char *k : order) {
        const QJsonValue v = o.value(QLatin1String(k));
        // A null date prints as an empty value, since QJsonValue::toString gives an empty string
        // for anything that is not a string.
        out() << k << ": " << (v.isDouble() ? numberText(v.toDouble()) : v.toString()) << '\n';
    }
}

void cmdSchedule(SavedPlanFigures &plan, const QString &kind, bool csv, bool exact)
{
    // k is set only on the two accepted branches; any other kind throws first, so it is never read
    // unset. A missing --kind gives an empty value and lands in the error too.
    ScheduleExport::Kind k;
    if (kind == QLatin1String("minimum"))
        k = ScheduleExport::Kind::Minimum;
    else if (kind == QLatin1String("accelerated"))
        k = ScheduleExport::Kind::Accelerated;
    else
        throw UsageError("--kind must be minimum or accelerated.");
    // Standard output keeps LF line ends; the window's files use CR LF.
    out() << plan.ScheduleText(k, csv ? ScheduleExport::Format::Csv : ScheduleExport::Format::Tabs,
                               ScheduleExport::LineEnd::Lf,
                               exact ? ScheduleExport::Amounts::Exact : ScheduleExport::Amounts::Cents);
}

void cmdCompare(const TPayoffAnalysis &a, bool json)
{
    // JSON goes on one compact line; the text form is tab-separated with LF line ends, like the
    // schedule.
    if (json)
        out() << QJsonDocument(ScheduleExport::ComparisonJson(a)).toJson(QJsonDocument::Compact) << '\n';
    else
        out() << ScheduleExport::ComparisonText(a, ScheduleExport::Format::Tabs, ScheduleExport::LineEnd::Lf);
}

void cmdDateFinder(const TDateFinderResult &found)
{
    // An unreached target names both the largest pledge tried and the month target, so the user
    // can see what was searched.
    if (!found.Reached)
        throw std::runtime_error(QStringLiteral("No pledge money up to %1 pays off this plan within %2 months: "
                                                "the payments do not cover the interest first.")
                                     .arg(numberText(found.UpperAmount))
                                     .arg(found.TargetMonths)
                                     .toStdString());
    // Exactly two lines are printed, the pledge money and then the months it takes, which keeps
    // the output easy for scripts to read.
    out() << numberText(found.PledgeMoney) << '\n' << found.Months << '\n';
}

void cmdProgress(const TProgressSummary &s, const QString &plan, bool json)
{
    // A plan without recorded balances has no check-ins to compare, so the command stops with
    // status 1.
    if (!s.Followed)
        throw std::runtime_error(QStringLiteral("The plan \"%1\" is not followed yet: record its balances in Orvessa "
                                                "(Record Balances...) first.")
                                     .arg(plan)
                                     .toStdString());
    // An invalid month becomes JSON null, and an empty string in the text form.
    const auto month = [](const QDate &m) { return m.isValid() ? QJsonValue(m.toString(Qt::ISODate)) : QJsonValue(); };
    // Cents are stored as whole numbers and turned into money only for output: 123456 cents
    // becomes 1234.56.
    const auto amount = [](long long cents) { return double(cents) / 100; };
    // The check-in array is built before the branch but used only by the JSON form; the text form
    // formats the rows again below.
    QJsonArray checkIns;
    for (const TProgressRow &r : s.Rows)
        checkIns.append(QJsonObject{{QStringLiteral("Month"), month(r.Month)},
                                    {QStringLiteral("Owed"), amount(r.OwedCents)},
                                    {QStringLiteral("PlanExpected"), amount(r.ExpectedCents)},
                                    {QStringLiteral("Difference"), amount(r.DifferenceCents)},
                                    {QStringLiteral("OwedNotInPlan"), amount(r.OwedNotInPlanCents)}});
    if (json) {
        const QJsonObject o{{QStringLiteral("BaselineDebtFree"), month(s.BaselineDebtFree)},
                            {QStringLiteral("ForecastDebtFree"), month(s.ForecastDebtFree)},
                            {QStringLiteral("MonthsAhead"), s.MonthsAhead},
                            {QStringLiteral("PaidOff"), QJsonArray::fromStringList(s.PaidOff)},
                            {QStringLiteral("CheckIns"), checkIns}};
        out() << QJsonDocument(o).toJson(QJsonDocument::Compact) << '\n';
        return;
    }
    // Text output gives one "Key: value" line for each summary value, then a tab-separated table
    // with one row for each check-in.
    out() << "BaselineDebtFree: " << month(s.BaselineDebtFree).toString() << '\n'
          << "ForecastDebtFree: " << month(s.ForecastDebtFree).toString() << '\n'
          << "MonthsAhead: " << s.MonthsAhead << '\n'
          << "PaidOff: " << s.PaidOff.join(QStringLiteral(", ")) << '\n'
          << "Month\tOwed\tPlanExpected\tDifference\tOwedNotInPlan\n";
    // Amounts here are fixed to two decimals, unlike the JSON numbers, which carry whatever the
    // division gives.
    for (const TProgressRow &r : s.Rows)
        out() << r.Month.toString(Qt::ISODate) << '\t' << QString::number(amount(r.OwedCents), 'f', 2) << '\t'
              << QString::number(amount(r.ExpectedCents), 'f', 2) << '\t'
              << QString::number(amount(r.DifferenceCents), 'f', 2) << '\t'
              << QString::number(amount(r.OwedNotInPlanCents), 'f', 2) << '\n';
}

void cmdReport(const TReportValues &values, TReportKind kind, const QString &pdfPath)
{
    // Progress is dereferenced only for the progress report, which runCommand always fills; a
    // blank worksheet passes default values with no progress, and the kind test stops first.
    if (kind == TReportKind::Progress && !values.Progress->Followed)
        throw std::runtime_error(QStringLiteral("The plan \"%1\" is not followed yet, so it has no progress to "
                                                "print: record its balances in Orvessa first.")
                                     .arg(values.Title.PlanName)
                                     .toStdString());
    // The report is dated with today's date from Clock.
    const TReportDocument doc = TReportCatalog::Produce(kind, values, Clock::Today());
    QString why;
    // On failure WritePdf fills why, and the error names the target file alongside it.
    if (!TReportPainter::WritePdf(doc, pdfPath, TReportCatalog::Caption(kind), &why))
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(pdfPath, why).toStdString());
}

// The automatic backups beside the database's data folder, newest first,
// with what each holds; a copy that cannot be used says why.
void cmdBackups(const QString &databasePath, bool json)
{
    // The backup folder is derived from the database path alone, so this command works even when
    // the database itself will not open.
    const QString folder = TBackups::FolderFor(databasePath);
    const QStringList header{QStringLiteral("Made"), QStringLiteral("Kind"), QStringLiteral("SavedPlans"),
                             QStringLiteral("NewestPlan"), QStringLiteral("Problem"), QStringLiteral("Path")};
    QJsonArray rows;
    if (!json)
        out() << header.join(u'\t') << '\n';
    for (const TBackupInfo &b : TBackups(folder).List()) {
        // Each backup is opened on its own; one that cannot be read sets Readable false and
        // describes itself in Problem instead of stopping the listing.
        const TBackupContents c = TBackups::Contents(b.Path);
        const QString made = b.Made.toString(Qt::ISODate);
        if (json) {
            QJsonObject o;
            o.insert(header[0], made);
            o.insert(header[1], TBackups::KindName(b.Kind));
            // An unreadable copy gives null plan counts and a Problem; a readable one gives counts
            // and a null Problem.
            o.insert(header[2], c.Readable ? QJsonValue(c.SavedPlans) : QJsonValue());
            o.insert(header[3], c.Readable ? QJsonValue(c.NewestPlan) : QJsonValue());
            o.insert(header[4], c.Readable ? QJsonValue() : QJsonValue(c.Problem));
            o.insert(header[5], QDir::toNativeSeparators(b.Path));
            rows.append(o);
            continue;
        }
        // In text form an unreadable copy gets an empty count cell rather than a zero.
        const QStringList cells{made, TBackups::KindName(b.Kind), c.Readable ? QString::number(c.SavedPlans) : QString(),
                                c.NewestPlan, c.Problem, QDir::toNativeSeparators(b.Path)};
        QStringList fields;
        for (const QString &cell : cells)
            fields << field(cell, false);
        out() << fields.join(u'\t') << '\n';
    }
    if (json)
        out() << QJsonDocument(rows).toJson(QJsonDocument::Compact) << '\n';
}

// Dispatches every command that reads the database; run has already checked the command name,
// report kind, --exact and the minimum payment.
void runCommand(const QCommandLineParser &p, const QString &command, std::optional<TReportKind> reportKind, int minPmt,
                TdmSQLite &dm, const QString &dbPath)
{
    Database &db = dm.conSQLite();

    // Listing plans is the only database command here that needs no --plan.
    if (command == QLatin1String("plans")) {
        cmdPlans(db);
        return;
    }
    // Only a file another program wrote, with debts that lack an id, is
    // opened as the program opens it: on a private copy.
    std::unique_ptr<TdmSQLite> copy;
    // The private copy is made on first need and reused by later calls; a database not read in
    // place is used directly, and no copy is made at all unless progress needs one.
    const auto tables = [&]() -> TdmSQLite & {
        if (dm.InPlace() && !copy)
            copy = std::make_unique<TdmSQLite>(dbPath, TdmSQLite::PrivateCopy{});
        return copy ? *copy : dm;
    };
    // The worksheet is blank, so it needs no plan.
    if (reportKind == TReportKind::Worksheet && !p.isSet(QStringLiteral("plan"))) {
        cmdReport(TReportValues{}, *reportKind, p.value(QStringLiteral("pdf")));
        return;
    }
    if (!p.isSet(QStringLiteral("plan")))
        throw UsageError("This command needs --plan.");
    const QString plan = p.value(QStringLiteral("plan"));
    // The plan is resolved once, so every command below fails the same way for an unknown id or
    // name.
    const int planId = planIdFor(db, plan);
    if (command == QLatin1String("debts")) {
        cmdDebts(db, planId, p.isSet(QStringLiteral("json")));
        return;
    }
    if (command == QLatin1String("export-plan")) {
        out() << QString::fromUtf8(PlanFile::Export(db, planId));
        return;
    }
    SavedPlanFigures figures(db, planId, minPmt);
    // Without debts there is no payoff to sum up, search or print; a
    // schedule is simply empty.
    if (command != QLatin1String("schedule") && !figures.HasDebts())
        throw noDebts(plan);
    // Opening numbers debts without an id; the check-ins follow those numbers.
    const auto progress = [&] {
        // When ids are stored as the program would number them, figures from the saved values
        // suffice; otherwise the plan is opened in a session on the private copy, as the window
        // opens it.
        if (figures.IdsAsStored())
            return figures.Progress();
        TPlanSession session(tables());
        loadPlan(session, planId, minPmt);
        return session.Progress();
    };
    if (command == QLatin1String("summary")) {
        cmdSummary(figures.Result().Figures, p.isSet(QStringLiteral("json")));
    } else if (command == QLatin1String("progress")) {
        cmdProgress(progress(), plan, p.isSet(QStringLiteral("json")));
    } else if (command == QLatin1String("compare")) {
        cmdCompare(figures.Analysis(), p.isSet(QStringLiteral("json")));
    } else if (reportKind) {
        TReportValues values;
        values.Title = ReportTitleData(figures.Plan().PlanName, figures.Result().Schedules.Plan);
        values.Result = &figures.Result();
        // The optional lives in this scope, so the pointer in values stays valid until cmdReport
        // returns.
        std::optional<TProgressSummary> followed;
        if (*reportKind == TReportKind::Progress) {
            followed = progress();
            values.Progress = &*followed;
        }
        cmdReport(values, *reportKind, p.value(QStringLiteral("pdf")));
    } else if (command == QLatin1String("schedule")) {
        cmdSchedule(figures, p.value(QStringLiteral("kind")), p.isSet(QStringLiteral("csv")), p.isSet(QStringLiteral("exact")));
    } else {
        // This is checked apart from intOption, whose fallback 0 would otherwise say "must be 1 or
        // more" to a user who left the option out.
        if (!p.isSet(QStringLiteral("months")))
            throw UsageError("date-finder needs --months.");
        const int months = intOption(p, QStringLiteral("months"), 0);
        if (months < 1)
            throw UsageError("--months must be 1 or more.");
        // Only date-finder can reach this branch, since run accepts no other command name.
        cmdDateFinder(figures.DateFinder(months));
    }
}

int run(QCoreApplication &app)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Orvessa without a window. Commands:\n"
        "  plans                                   the saved plans\n"
        "  debts --plan P [--json]                 a saved plan's debts with their promotions\n"
        "  summary --plan P [--json]               the savings figures of a plan\n"
        "  schedule --plan P --kind minimum|accelerated [--csv] [--exact]\n"
        "                                          the rows of a payoff schedule, money with\n"
        "                                          two decimals (--exact: the stored numbers)\n"
        "  compare --plan P [--json]               every payoff strategy side by side\n"
        "  date-finder --plan P --months T         the pledge money that pays off within T months,\n"
        "                                          then the months of that plan (a Deferred plan's\n"
        "                                          pledge starts in its second month)\n"
        "  progress --plan P [--json]              a followed plan: the debt-free month planned and\n"
        "                                          forecast, months ahead, and each check-in\n"
        "  report NAME --plan P --pdf FILE         a report as PDF; NAME is savings, summary, payments,\n"
        "                                          balances, interest, progress or worksheet\n"
        "  export-plan --plan P                    a saved plan as a plan file (JSON), for File >\n"
        "                                          Import Plan... on another computer\n"
        "  backups [--json]                        the automatic backups of the database, newest first\n"
                "The database file is only read, never changed."));
    p.addHelpOption();
    p.addVersionOption();
    p.addPositionalArgument(QStringLiteral("command"),
                            QStringLiteral("plans, debts, summary, schedule, compare, date-finder, progress, report, "
                                           "export-plan or backups"));
    p.addOptions({
        {QStringLiteral("db"), QStringLiteral("The database file (default: the user's Data/Orvessa.db)."), QStringLiteral("file")},
        {QStringLiteral("plan"), QStringLiteral("A saved plan's id or exact name."), QStringLiteral("plan")},
        {QStringLiteral("min-payment-allowed"), QStringLiteral("15, 20, 25, 30 or 35 (default 25)."), QStringLiteral("n")},
        {QStringLiteral("kind"), QStringLiteral("minimum or accelerated."), QStringLiteral("kind")},
        {QStringLiteral("months"), QStringLiteral("Target number of months for date-finder."), QStringLiteral("n")},
        {QStringLiteral("json"), QStringLiteral("summary and progress as one JSON object, compare, debts and backups "
                                                "as one JSON array.")},
        {QStringLiteral("csv"), QStringLiteral("schedule as CSV.")},
        {QStringLiteral("exact"), QStringLiteral("schedule with every digit of the stored numbers and the result "
                                                 "table's own column names.")},
        {QStringLiteral("pdf"), QStringLiteral("The PDF file report writes."), QStringLiteral("file")},
    });
    // process prints help or the version and exits on its own, and it also exits on an unknown
    // option, before any of the checks below.
    p.process(app);

    const QStringList args = p.positionalArguments();
    if (args.isEmpty())
        throw UsageError("Give exactly one command; see --help.");
    const QString command = args.first();
    if (command != QLatin1String("plans") && command != QLatin1String("debts") && command != QLatin1String("summary")
        && command != QLatin1String("schedule") && command != QLatin1String("compare")
        && command != QLatin1String("date-finder") && command != QLatin1String("progress")
        && command != QLatin1String("report") && command != QLatin1String("export-plan")
        && command != QLatin1String("backups"))
        throw UsageError(QStringLiteral("Unknown command \"%1\"; see --help.").arg(command).toStdString());
    std::optional<TReportKind> reportKind;
    if (command == QLatin1String("report")) {
        // A report takes its name as a second word, so it is the only command allowed two
        // positional arguments.
        if (args.size() != 2)
            throw UsageError("report needs a report name: savings, summary, payments, balances, interest, progress or "
                             "worksheet.");
        // FromCliName gives no value for an unknown name, which is reported with the accepted
        // list.
        reportKind = TReportCatalog::FromCliName(args[1]);
        if (!reportKind)
            throw UsageError(QStringLiteral("Unknown report \"%1\"; use savings, summary, payments, balances, "
                                            "interest, progress or worksheet.")
                                 .arg(args[1])
                                 .toStdString());
        // An empty value catches both a missing --pdf and an empty "--pdf ''".
        if (p.value(QStringLiteral("pdf")).isEmpty())
            throw UsageError("report needs --pdf FILE.");
    } else if (args.size() != 1) {
        throw UsageError("Give exactly one command; see --help.");
    }

    if (p.isSet(QStringLiteral("exact")) && command != QLatin1String("schedule"))
        throw UsageError("--exact applies to schedule only.");

    // Without the option the program default is used; any whole number given is then checked
    // against the five accepted amounts.
    const int minPmt = intOption(p, QStringLiteral("min-payment-allowed"), DefaultMinPmtAllowed);
    if (!IsMinPmtAllowedAmount(minPmt))
        throw UsageError("--min-payment-allowed must be 15, 20, 25, 30 or 35.");

    QString dbPath = p.value(QStringLiteral("db"));
    // The temporary folder is declared outside the branch so that an extracted sample file lives
    // until run returns, while the database is still reading it.
    QTemporaryDir shipped;
    if (dbPath.isEmpty()) {
        const QString folder = TAppinfo::AppDataFolderPath();
        // A relative folder means the home folder could not be found; reading a path relative to
        // the current directory would pick up an unrelated file.
        if (folder.isEmpty() || QDir::isRelativePath(folder))
            throw std::runtime_error("Cannot find your data folder: HOME is not set. Set HOME (or ORVESSA_DATA_DIR), "
                                     "or name the database with --db FILE.");
        dbPath = folder + QStringLiteral("/Data/Orvessa.db");
        // Before the program's first start the user has no folder yet: read
        // the file that start would copy in, without creating anything. Any
        // other reason the file cannot be reached is said, never covered up
        // with the samples.
        errno = 0;
        struct stat st {};
        // lstat does not follow links, so a dangling link in place of the folder still counts as
        // present; only a folder with no entry at all (ENOENT) and no other problem counts as
        // never started.
        const bool neverStarted = ::lstat(QFile::encodeName(folder).constData(), &st) != 0 && errno == ENOENT
                                  && FolderProblem(folder).isEmpty();
        // If the temporary folder could not be created, the samples are skipped and the missing
        // file is reported below instead.
        if (neverStarted && shipped.isValid()) {
            dbPath = shipped.filePath(QStringLiteral("Orvessa.db"));
            TAppinfo::ExtractResourceFile(QStringLiteral("STARTUP_DB"), dbPath, true);
            // The notice goes to standard error so that standard output carries only the command's
            // own output.
            std::fprintf(stderr, "orvessa-cli: No database at %s yet; reading the sample database Orvessa starts with.\n",
                         qPrintable(QDir::toNativeSeparators(folder + QStringLiteral("/Data/Orvessa.db"))));
        } else if (::stat(QFile::encodeName(dbPath).constData(), &st) != 0) {
            // errno is saved at once, since the calls that follow may change it.
            const int err = errno;
            // A problem with the parent folder is reported first, then a dangling link, and only
            // then the system's own error text.
            QString why = FolderProblem(QFileInfo(dbPath).path());
            if (why.isEmpty())
                why = DanglingLinkTarget(dbPath).isEmpty()
                          ? QString::fromLocal8Bit(std::strerror(err)) + u'.'
                          : QStringLiteral("It is a link to %1, which does not exist. Is the drive connected?")
                                .arg(DanglingLinkTarget(dbPath));
            throw std::runtime_error(QStringLiteral("Cannot read the database %1: %2")
                                         .arg(QDir::toNativeSeparators(dbPath), why)
                                         .toStdString());
        }
    }
    // This also covers a path given with --db, so a folder, pipe or device is refused before any
    // database code opens it; the refusal ends with status 2.
    if (const QString why = notAFileReason(dbPath); !why.isEmpty())
        throw UsageError(
            QStringLiteral("No database file at %1: %2").arg(QDir::toNativeSeparators(dbPath), why).toStdString());
    // The copies are files of their own: the database need not open.
    if (command == QLatin1String("backups")) {
        cmdBackups(dbPath, p.isSet(QStringLiteral("json")));
        return 0;
    }
    // The file is opened to be read where it is; runCommand makes a private copy only when
    // progress needs one.
    TdmSQLite dm(dbPath, TdmSQLite::ReadInPlace{});
    try {
        runCommand(p, command, reportKind, minPmt, dm, dbPath);
    } catch (const DbError &e) {
        // Only what a command reads is checked: damage met on the way is said
        // as it is for a file refused at once.
        if (TdmSQLite::IsDamage(e))
            throw std::runtime_error(TdmSQLite::DamagedDatabaseMessage(dbPath, QString::fromUtf8(e.what())).toStdString());
        throw;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Reports need fonts and painting, so that command runs a GUI application
    // without a display; the others stay console-only.
    bool report = false;
    // Any argument equal to "report" counts, whatever position it is in, since Qt has not parsed
    // the command line yet.
    for (int i = 1; i < argc; ++i)
        report = report || std::strcmp(argv[i], "report") == 0;
    // An existing platform choice is kept, so a display can still be used when one is set.
    if (report && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application type must be chosen before any Qt object needs it; only reports get a GUI
    // application, because they need fonts and painting.
    std::unique_ptr<QCoreApplication> appPtr =
        report ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *appPtr;
    QCoreApplication::setApplicationName(QStringLiteral("orvessa-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVESSA_VERSION));
    try {
        const int rc = run(app);
        // Standard output is flushed before returning, as the shared stream buffers what the
        // commands write.
        out().flush();
        return rc;
    } catch (const UsageError &e) {
        std::fprintf(stderr, "orvessa-cli: %s\n", e.what());
        return 2;
    } catch (const std::exception &e) {
        // Every other failure, including damage found in the database, prints its message and ends
        // with status 1.
        std::fprintf(stderr, "orvessa-cli: %s\n", e.what());
        return 1;
    }
}
