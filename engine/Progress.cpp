/*
 * Builds the frozen plan's month-by-month owed amounts from a recorded accelerated run, compares
 * each check-in with them, and turns the result into sentences. OwedByDebtAndMonth replays the
 * run's payment records to carry every debt's balance forward one month at a time, and OwedByMonth
 * adds those rows up per month. SummarizeProgress drops debts removed since the start from both
 * sides, sums the rest into one line of totals, and looks up each check-in's expected amount in it
 * through ExpectedCents. It then sets the debt-free months, MonthsAhead and the paid-off, added
 * and removed lists. The Line and Headline methods only format fields SummarizeProgress has
 * filled.
 */
#include "engine/Progress.h"

#include "base/NumberText.h"
#include "engine/CalendarDate.h"
#include "engine/Money.h"

#include <QLocale>

#include <cstdlib>
#include <map>
#include <set>

namespace {

QString money(long long cents)
{
    // Cents become units with two decimals before formatting, e.g. 12345 gives 123.45.
    return FormatTypedNumber(double(cents) / 100, 2, true);
}

QString monthsText(int n)
{
    return n == 1 ? QStringLiteral("1 month") : QStringLiteral("%1 months").arg(n);
}

// The last month with payments; invalid when the series never reaches 0.
QDate lastPaymentMonth(const std::vector<TOwedMonth> &series)
{
    // Only the last row is checked, so a series ending above 0 has no debt-free month.
    if (series.empty() || series.back().OwedCents != 0)
        return {};
    // The zero row is owed before that month's payments, so the payments that cleared it fell a
    // month earlier: rows January 500, February 200, March 0 give February.
    return series.back().Month.addMonths(-1);
}

} // namespace

QDate FirstOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

int MonthsBetween(const QDate &from, const QDate &to)
{
    // Days are ignored: January 31 to February 1 gives 1, and March 2028 to January 2027 gives
    // -14.
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

QString MonthText(const QDate &month)
{
    // The C locale keeps month names in English whatever the system locale is.
    return QLocale::c().toString(month, QStringLiteral("MMMM yyyy"));
}

long long TCheckIn::OwedCents() const
{
    // Every recorded debt is summed, including debts added or removed since the plan started.
    TCentsSum total;
    for (const TCheckInDebt &d : Debts)
        total.Add(d.Balance);
    return total.Cents();
}

std::vector<TOwedMonth> OwedByMonth(const TPaymentPlan &plan, const TKorvoSchedule &run)
{
    // The debts' lines, month by month, added up.
    std::vector<int> places(plan.arrDebts.size());
    // Ids 1…n satisfy OwedByDebtAndMonth's size check; they are discarded again when the rows are
    // summed.
    for (std::size_t i = 0; i < places.size(); ++i)
        places[i] = int(i) + 1;
    std::vector<TOwedMonth> out;
    TCentsSum total;
    const std::vector<TBaselineRow> rows = OwedByDebtAndMonth(plan, run, places);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        total.AddCents(rows[r].OwedCents);
        // Rows come in blocks of one month each, so a change of month, or the end, closes that
        // month's total.
        if (r + 1 == rows.size() || rows[r + 1].Month != rows[r].Month) {
            out.push_back({rows[r].Month, total.Cents()});
            total = TCentsSum();
        }
    }
    return out;
}

long long ExpectedCents(const std::vector<TOwedMonth> &baseline, const QDate &month)
{
    if (baseline.empty())
        return 0;
    // Worked example: a baseline of 4 rows from January 2027. March 15 2027 gives k 2 and row 2.
    // December 2026 gives k -1 and row 0. May 2027 gives k 4 and so 0.
    const int k = MonthsBetween(baseline.front().Month, FirstOfMonth(month));
    if (k <= 0)
        return baseline.front().OwedCents;
    if (std::size_t(k) >= baseline.size())
        return 0;
    return baseline[std::size_t(k)].OwedCents;
}

std::vector<TBaselineRow> OwedByDebtAndMonth(const TPaymentPlan &plan, const TKorvoSchedule &run,
                                             const std::vector<int> &debtIds)
{
    std::vector<TBaselineRow> out;
    const std::size_t n = plan.arrDebts.size();
    // A mismatched id list gives no rows, as an empty plan does.
    if (n == 0 || debtIds.size() != n)
        return out;
    std::vector<long long> balance(n);
    for (std::size_t i = 0; i < n; ++i)
        balance[i] = ToCents(plan.arrDebts[i].Balance);
    const QDate start = FirstOfMonth(ToQDate(plan.StartDate));
    const auto pushMonth = [&](const QDate &month) {
        for (std::size_t i = 0; i < n; ++i)
            out.push_back({month, debtIds[i], balance[i]});
    };
    // Row 0 is the start month, holding each debt's balance before any payment.
    pushMonth(start);
    std::size_t next = 0;
    const TKXPayments &records = run.KXPayments;
    for (int m = 1; m <= run.NumMonths; ++m) {
        // Records must come in ascending PaymentNumber order. The scan for month m stops at the
        // first record with a different number, and that record is never reached again.
        for (; next < records.size() && records[next].PaymentNumber == m; ++next) {
            // Priorities are 1-based indexes into arrDebts. A priority of 0 wraps to a huge index
            // and is skipped. A debt with no record in a month keeps its earlier balance.
            const std::size_t i = std::size_t(records[next].Priority - 1);
            if (i < n)
                balance[i] = ToCents(records[next].NewBalance);
        }
        // Run month m's payments bring the row for start + m. NumMonths 3 gives four months of n
        // rows each.
        pushMonth(start.addMonths(m));
    }
    return out;
}

TProgressSummary SummarizeProgress(const std::vector<TBaselineRow> &baseline, const std::vector<TCheckIn> &checkIns,
                                   std::vector<TOwedMonth> forecast, const std::vector<TDebtNow> &now)
{
    std::set<int> started; // the debts the frozen plan has, by id
    for (const TBaselineRow &r : baseline)
        if (r.DebtID != 0)
            started.insert(r.DebtID);
    // Only a baseline with real ids compares debt by debt; with whole-plan rows nothing counts as
    // removed.
    const bool perDebt = !started.empty();
    std::map<int, const TDebtNow *> current;
    for (const TDebtNow &d : now)
        current[d.DebtID] = &d;
    const auto removed = [&](int id) { return perDebt && id != 0 && started.count(id) && !current.count(id); };
    // A debt the plan started with; one recorded before ids cannot be told apart and counts.
    const auto inPlan = [&](int id) { return !perDebt || id == 0 || started.count(id); };

    // The map orders months ascending and merges each month's debts into one total, leaving out
    // removed debts so that the expected side matches the owed side.
    std::map<QDate, long long> totals;
    for (const TBaselineRow &r : baseline)
        if (!removed(r.DebtID))
            totals[r.Month] += r.OwedCents;
    std::vector<TOwedMonth> line;
    for (const auto &[month, cents] : totals)
        line.push_back({month, cents});

    TProgressSummary s;
    s.Followed = !baseline.empty();
    for (const TCheckIn &c : checkIns) {
        TProgressRow row;
        row.Month = c.Month;
        for (const TCheckInDebt &d : c.Debts) {
            if (removed(d.DebtID))
                continue;
            (inPlan(d.DebtID) ? row.OwedCents : row.OwedNotInPlanCents) += ToCents(d.Balance);
        }
        row.ExpectedCents = ExpectedCents(line, c.Month);
        // Negative means less is owed than expected, which is ahead of the plan.
        row.DifferenceCents = row.OwedCents - row.ExpectedCents;
        row.Debts = c.Debts;
        s.Rows.push_back(std::move(row));
    }
    // This is taken from the filtered line, so removing a debt can move the planned debt-free
    // month.
    s.BaselineDebtFree = lastPaymentMonth(line);
    s.ForecastDebtFree = lastPaymentMonth(forecast);
    long long latestOwed = 0;
    if (!checkIns.empty())
        latestOwed = checkIns.back().OwedCents();
    // Nothing left to pay: debt-free with the payments of the month before
    // at the latest. The debts were last owed in the check-in before (or the
    // plan's first month); a plan expected to be paid off between the two may
    // well have been on schedule, so it is neither ahead nor behind.
    if (!checkIns.empty() && latestOwed == 0) {
        // A forecast that never reaches 0 takes the month before the zero check-in as the latest
        // month the debts could have been paid off.
        if (!s.ForecastDebtFree.isValid())
            s.ForecastDebtFree = checkIns.back().Month.addMonths(-1);
        QDate lastOwing = line.empty() ? QDate() : line.front().Month;
        // The scan runs from the second-to-last check-in backwards. If no earlier check-in owed
        // anything, the baseline's first month stands as the last owing month.
        for (std::size_t i = checkIns.size() - 1; i-- > 0;)
            if (checkIns[i].OwedCents() != 0) {
                lastOwing = checkIns[i].Month;
                break;
            }
        // Example: March owing, June at 0, no forecast, so ForecastDebtFree is May. A baseline of
        // April gives PaidOffBy. A baseline of February does not, and MonthsBetween(May, February)
        // gives -3, so behind.
        s.PaidOffBy = s.BaselineDebtFree.isValid() && lastOwing.isValid() && s.BaselineDebtFree >= lastOwing
                      && s.BaselineDebtFree <= s.ForecastDebtFree;
    }
    if (s.BaselineDebtFree.isValid() && s.ForecastDebtFree.isValid() && !s.PaidOffBy)
        s.MonthsAhead = MonthsBetween(s.ForecastDebtFree, s.BaselineDebtFree);

    if (perDebt) {
        const QDate first = line.empty() ? QDate() : line.front().Month;
        for (int id : started) {
            long long atStart = 0;
            // A debt with no row in the first month counts as owing 0 at the start, and so can
            // never be listed as paid off.
            for (const TBaselineRow &r : baseline)
                if (r.DebtID == id && r.Month == first)
                    atStart = r.OwedCents;
            QString lastName;
            QDate lastMonth;
            long long lastRecorded = -1;
            // Check-ins run oldest first, so the latest one to mention the debt wins; -1 marks a
            // debt never recorded.
            for (const TCheckIn &c : checkIns)
                for (const TCheckInDebt &d : c.Debts)
                    if (d.DebtID == id) {
                        lastName = d.CreditorName;
                        lastMonth = c.Month;
                        lastRecorded = ToCents(d.Balance);
                    }
            const auto it = current.find(id);
            // A started debt missing from `now` is listed as removed, with an empty name and an
            // invalid month when no check-in ever had it.
            if (it == current.end()) {
                s.Removed.push_back({lastName, lastMonth});
                continue;
            }
            // Either the current balance or the latest recorded balance being 0 is enough.
            const bool zeroNow = it->second->BalanceCents == 0 || lastRecorded == 0;
            if (atStart > 0 && zeroNow)
                s.PaidOff << it->second->Name;
        }
        // Any current debt whose id the baseline lacks is listed as added, including one with id
        // 0.
        for (const TDebtNow &d : now)
            if (!started.count(d.DebtID))
                s.NotInPlan.push_back(d);
    } else if (!checkIns.empty()) {
        // Without ids, debts are matched by creditor name between the first and latest check-ins.
        // A first-check-in PriorBalance above 0 means the debt was owed at the start.
        const TCheckIn &first = checkIns.front(), &latest = checkIns.back();
        for (const TCheckInDebt &was : first.Debts) {
            if (ToCents(was.PriorBalance) <= 0)
                continue;
            for (const TCheckInDebt &then : latest.Debts)
                if (then.CreditorName == was.CreditorName && ToCents(then.Balance) == 0) {
                    s.PaidOff << was.CreditorName;
                    break;
                }
        }
    }
    // Baseline holds the filtered line, not the rows passed in.
    s.Baseline = std::move(line);
    s.Forecast = std::move(forecast);
    return s;
}

TProgressSummary SummarizeProgress(std::vector<TOwedMonth> baseline, const std::vector<TCheckIn> &checkIns,
                                   std::vector<TOwedMonth> forecast)
{
    std::vector<TBaselineRow> rows;
    rows.reserve(baseline.size());
    for (const TOwedMonth &m : baseline)
        rows.push_back({m.Month, 0, m.OwedCents});
    return SummarizeProgress(rows, checkIns, std::move(forecast), {});
}

QString TProgressSummary::Headline() const
{
    if (!Followed)
        return {};
    if (!BaselineDebtFree.isValid() || !ForecastDebtFree.isValid())
        return QStringLiteral("The plan does not pay everything off, so there is no debt-free month to compare.");
    const QString when = MonthText(ForecastDebtFree), planned = MonthText(BaselineDebtFree);
    if (PaidOffBy)
        return QStringLiteral("Debt-free: everything was paid off by %1; the plan expected %2.").arg(when, planned);
    // The forecast pays the added debts too; the plan as started never had them.
    const QString added = NotInPlan.empty() ? QString()
                                            : QStringLiteral(" This counts the debts added since you started.");
    if (MonthsAhead == 0)
        return QStringLiteral("On schedule: debt-free in %1.").arg(when) + added;
    // The sign chooses the word and its absolute value gives the count: -1 reads "1 month behind
    // your plan".
    return QStringLiteral("%1 %2 your plan: debt-free in %3 instead of %4.")
               .arg(monthsText(std::abs(MonthsAhead)), MonthsAhead > 0 ? QStringLiteral("ahead of") : QStringLiteral("behind"),
                    when, planned)
           + added;
}

QString TProgressSummary::OwedLine() const
{
    if (Rows.empty())
        return {};
    // Only the latest check-in is reported.
    const TProgressRow &r = Rows.back();
    const QString head = QStringLiteral("Owed before the payments of %1: %2").arg(MonthText(r.Month), money(r.OwedCents));
    if (r.DifferenceCents == 0)
        return head + QStringLiteral(" \u2014 as the plan expected.");
    // Example: owed 12,340.00 against 13,100.00 expected is a difference of -76000 cents, which
    // reads "760.00 less".
    return head + QStringLiteral(" \u2014 the plan expected %1 (%2 %3).")
                      .arg(money(r.ExpectedCents), money(std::llabs(r.DifferenceCents)),
                           r.DifferenceCents < 0 ? QStringLiteral("less") : QStringLiteral("more"));
}

QString TProgressSummary::NotInPlanLine() const
{
    if (NotInPlan.empty())
        return {};
    QStringList items;
    // Each added debt is shown with its current balance.
    for (const TDebtNow &d : NotInPlan)
        items << QStringLiteral("%1 %2").arg(d.Name, money(d.BalanceCents));
    return QStringLiteral("Not in the plan you started with: %1.").arg(items.join(QStringLiteral(", ")));
}

QString TProgressSummary::RemovedLine() const
{
    if (Removed.empty())
        return {};
    QStringList items;
    // The month is added only when some check-in recorded the debt.
    for (const TRemovedDebt &d : Removed)
        items << (d.LastRecorded.isValid()
                      ? QStringLiteral("%1 (last recorded before the payments of %2)").arg(d.Name, MonthText(d.LastRecorded))
                      : d.Name);
    return QStringLiteral("Removed from the plan you started with: %1.").arg(items.join(QStringLiteral(", ")));
}

QString TProgressSummary::PaidOffLine() const
{
    if (PaidOff.isEmpty())
        return {};
    return QStringLiteral("Paid off since you started: %1.").arg(PaidOff.join(QStringLiteral(", ")));
}
