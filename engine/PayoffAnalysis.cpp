/*
 * Builds the strategy comparison and each debt's payoff figures for one plan from engine runs kept
 * in memory. AnalysePayoff runs the minimum-payment schedule once, then one accelerated run per
 * debt order through RunPlan. RunPlan renumbers the debts 1..n so that a record's Priority indexes
 * back into the list it was given. PlanRow and MinimumPaymentsRow reduce each run to a
 * TStrategyResult, summing money as cents in TCentsSum. Rank runs only after every row is in
 * place, because it measures savings against row 0. BestRow and TiesBestRow then read the finished
 * Strategies vector and skip row 0.
 */
#include "engine/PayoffAnalysis.h"

#include "engine/StrategyOrder.h"
#include "engine/TPaymentRecEngine.h"

#include <algorithm>
#include <cmath>

using std::chrono::year_month_day;

namespace {

// Row name for any strategy other than Avalanche or Snowball; AnalysePayoff also compares against
// it to decide whether the plan's row is appended or inserted.
const QString kCustom = QStringLiteral("Custom");

// One accelerated run of `debts` with the plan's pledge, one-offs and type.
// Priorities become places 1..n so records map back to debts.
TKorvoSchedule RunPlan(const TPaymentRecEngine &engine, const TPaymentPlan &plan, std::vector<TDebts> debts)
{
    // `debts` is taken by value, so renumbering changes only this copy. A record with Priority k
    // is then debt k-1 of the list passed in, whatever priorities the plan stored.
    for (std::size_t i = 0; i < debts.size(); ++i)
        debts[i].Priority = static_cast<int>(i) + 1;
    // Only the start date, pledge, type and one-offs carry over; the strategy, id and name stay
    // default.
    TPaymentPlan ordered;
    ordered.StartDate = plan.StartDate;
    ordered.PledgeMoney = plan.PledgeMoney;
    ordered.PlanType = plan.PlanType;
    ordered.arrOneOffs = plan.arrOneOffs;
    ordered.arrDebts = std::move(debts);
    return engine.Accelerated(ordered);
}

// Total of the debts' starting balances; out of range when it or one of them is.
TCentsSum StartingBalances(const std::vector<TDebts> &debts)
{
    TCentsSum total;
    for (const TDebts &debt : debts)
        total.Add(debt.Balance);
    return total;
}

TStrategyResult PlanRow(const std::vector<TDebts> &debts, const TKorvoSchedule &run, const QString &strategy)
{
    TStrategyResult r;
    r.Name = r.Strategy = strategy;
    bool outOfRange = StartingBalances(debts).OutOfRange();
    // Months is the highest payment number seen and DebtFreeDate the latest date, so record order
    // does not matter for these two.
    for (const TKXPayment &p : run.KXPayments) {
        r.Months = std::max(r.Months, p.PaymentNumber);
        if (p.PaymentDate > r.DebtFreeDate)
            r.DebtFreeDate = p.PaymentDate;
        outOfRange = outOfRange || !IsMeaningfulAmount(p.StartBalance) || !IsMeaningfulAmount(p.PaymentAmount)
            || !IsMeaningfulAmount(p.NewBalance);
        // The first record, in record order, whose new balance rounds to 0 cents gives the first
        // payoff. It stays 0 when no record reaches zero.
        if (r.FirstPayoffMonth == 0 && ToCents(p.NewBalance) == 0) {
            r.FirstPayoffMonth = p.PaymentNumber;
            r.FirstPayoffDate = p.PaymentDate;
            r.FirstPayoffCreditor = p.CreditorName;
        }
    }
    // The run's own interest totals: the records leave out the months a debt got no payment.
    TCentsSum interest, left;
    for (const TKorvoDebt &d : run.Debts) {
        interest.Add(d.Interest);
        outOfRange = outOfRange || !IsMeaningfulAmount(d.Balance);
        // A negative balance left adds nothing, so BalanceLeftCents is never below 0 and Finished
        // means no positive balance remains.
        left.AddCents(std::max(0LL, ToCents(d.Balance)));
    }
    r.InterestCents = interest.Cents();
    r.BalanceLeftCents = left.Cents();
    r.Finished = r.BalanceLeftCents == 0;
    r.OutOfRange = outOfRange || interest.OutOfRange() || left.OutOfRange();
    return r;
}

// Anything but the two named strategies keeps the debts in the plan's own
// order, as the page does.
QString PlanStrategy(const TPaymentPlan &plan)
{
    if (plan.Strategy == QLatin1String("Avalanche") || plan.Strategy == QLatin1String("Snowball"))
        return plan.Strategy;
    return kCustom;
}

// Needs a non-empty `rows` whose front is the minimum-payments row, which therefore saves 0.
// Example: minimum payments at 12,345.67 interest over 120 months against 4,000.49 over 60 gives
// TotalInterest 4,000, InterestSaved 12,346 − 4,000 = 8,346 and MonthsSaved 60. The saving is the
// difference of the rounded figures.
void Rank(std::vector<TStrategyResult> &rows)
{
    const TStrategyResult &min = rows.front();
    for (TStrategyResult &r : rows) {
        r.TotalInterest = WholeUnits(r.InterestCents);
        r.InterestSaved = WholeUnits(min.InterestCents) - r.TotalInterest;
        r.MonthsSaved = min.Months - r.Months;
    }
}

} // namespace

TStrategyResult MinimumPaymentsRow(const TMinPmtArray &rows, const std::vector<TDebts> &debts)
{
    TStrategyResult r;
    r.Name = QStringLiteral("Minimum payments");
    const std::size_t n = debts.size();
    std::vector<int> months(n, 0);
    std::vector<long long> last(n, 0);
    bool outOfRange = StartingBalances(debts).OutOfRange();
    TCentsSum interest, left;
    for (const TMinimumPayments &row : rows) {
        const std::size_t i = static_cast<std::size_t>(row.Debt);
        // Each debt's last row in vector order sets its month count and final balance.
        months[i] = row.PmtNumber;
        last[i] = ToCents(row.NewBalance);
        r.Months = std::max(r.Months, row.PmtNumber);
        if (row.PmtDate > r.DebtFreeDate)
            r.DebtFreeDate = row.PmtDate;
        interest.Add(row.Interest);
        outOfRange = outOfRange || !IsMeaningfulAmount(row.Balance) || !IsMeaningfulAmount(row.Payment)
            || !IsMeaningfulAmount(row.NewBalance);
    }
    // This second pass is needed because a debt's last payment number is known only after the
    // first pass; that row's date becomes the debt's payoff date.
    std::vector<year_month_day> payoff(n);
    for (const TMinimumPayments &row : rows)
        if (row.PmtNumber == months[static_cast<std::size_t>(row.Debt)])
            payoff[static_cast<std::size_t>(row.Debt)] = row.PmtDate;
    for (std::size_t i = 0; i < n; ++i) {
        // A debt whose last balance is above 0 cents is still owed; any other is paid off. The
        // earliest payoff month wins, and the strict test sends ties to the earlier debt. Example:
        // payoffs in months 14, 9 and 9 give month 9 and the second debt's creditor.
        if (last[i] > 0) {
            left.AddCents(last[i]);
        } else if (r.FirstPayoffMonth == 0 || months[i] < r.FirstPayoffMonth) {
            r.FirstPayoffMonth = months[i];
            r.FirstPayoffDate = payoff[i];
            r.FirstPayoffCreditor = debts[i].CreditorName;
        }
    }
    r.InterestCents = interest.Cents();
    r.BalanceLeftCents = left.Cents();
    r.Finished = r.BalanceLeftCents == 0;
    r.OutOfRange = outOfRange || interest.OutOfRange() || left.OutOfRange();
    // Only TotalInterest is filled here; InterestSaved and MonthsSaved stay 0 unless Rank runs
    // over a vector holding this row.
    r.TotalInterest = WholeUnits(r.InterestCents);
    return r;
}

// Built from the plan's own debts and a run the caller supplies. It is not ranked, so its savings
// fields stay 0.
TStrategyResult ScheduleRow(const TPaymentPlan &plan, const TKorvoSchedule &run)
{
    TStrategyResult r = PlanRow(plan.arrDebts, run, PlanStrategy(plan));
    r.IsPlanStrategy = true;
    r.TotalInterest = WholeUnits(r.InterestCents);
    return r;
}

// Gives a default row with Months 0 for a plan without debts; otherwise the result of one run in
// the plan's order.
TStrategyResult PlanOutcome(const TPaymentRecEngine &engine, const TPaymentPlan &plan)
{
    TStrategyResult r;
    if (plan.arrDebts.empty())
        return r;
    const TKorvoSchedule run = RunPlan(engine, plan, plan.arrDebts);
    return ScheduleRow(plan, run);
}

// AnalysePayoff flags exactly one row, the plan's own, when there are debts.
int TPayoffAnalysis::PlanRow() const
{
    for (std::size_t i = 0; i < Strategies.size(); ++i) {
        if (Strategies[i].IsPlanStrategy)
            return static_cast<int>(i);
    }
    return -1;
}

// The finished strategy row (minimum payments excluded) with the least of
// `figure`; ties go to the earlier row.
template <class Figure>
static int BestRow(const std::vector<TStrategyResult> &rows, Figure figure)
{
    // Starting at index 1 keeps the minimum-payments row out. An unfinished row never wins, so -1
    // also comes back when every strategy row stopped at its cap. Strict < keeps the earlier row
    // on a tie: Avalanche and Snowball both at 48 months give Avalanche's index.
    int best = -1;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].Finished && (best < 0 || figure(rows[i]) < figure(rows[std::size_t(best)])))
            best = static_cast<int>(i);
    }
    return best;
}

int TPayoffAnalysis::FewestMonthsRow() const
{
    return BestRow(Strategies, [](const TStrategyResult &r) { return r.Months; });
}

int TPayoffAnalysis::LeastInterestRow() const
{
    return BestRow(Strategies, [](const TStrategyResult &r) { return r.InterestCents; });
}

// Whether `row` is a finished strategy row whose `figure` equals the best one's.
template <class Figure>
static bool TiesBestRow(const std::vector<TStrategyResult> &rows, int row, Figure figure)
{
    const int best = BestRow(rows, figure);
    // best < 1 covers the case of no finished row. Row 0 and indexes outside the vector are
    // rejected before any indexing.
    if (best < 1 || row < 1 || row >= static_cast<int>(rows.size()) || !rows[std::size_t(row)].Finished)
        return false;
    return figure(rows[std::size_t(row)]) == figure(rows[std::size_t(best)]);
}

bool TPayoffAnalysis::HasFewestMonths(int row) const
{
    return TiesBestRow(Strategies, row, [](const TStrategyResult &r) { return r.Months; });
}

bool TPayoffAnalysis::HasLeastInterest(int row) const
{
    return TiesBestRow(Strategies, row, [](const TStrategyResult &r) { return r.InterestCents; });
}

TStrategyOrders StrategyOrders(const std::vector<TDebts> &debts)
{
    return {InOrder(debts, QStringLiteral("Avalanche")), InOrder(debts, QStringLiteral("Snowball"))};
}

TPayoffAnalysis AnalysePayoff(const TPaymentRecEngine &engine, const TPaymentPlan &plan, const TStrategyOrders &orders,
                              int minPmtAllowed)
{
    TPayoffAnalysis a;
    a.StartDate = plan.StartDate;
    const std::vector<TDebts> &own = plan.arrDebts;
    const std::size_t n = own.size();
    if (n == 0)
        return a;

    // Minimum payments: one schedule per debt, independent of the order.
    const TMinPmtArray minRows = engine.MinimumPaymentSchedule(own, plan.StartDate, minPmtAllowed);
    a.Debts.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        TDebtPayoff &d = a.Debts[i];
        // Priority is the 1-based place in the plan's order. a.Debts stays in this order, matching
        // row.Debt and the run's indexes, until the sort at the end.
        d.Priority = static_cast<int>(i) + 1;
        d.DebtType = own[i].DebtType;
        d.CreditorName = own[i].CreditorName;
    }
    TStrategyResult minRow = MinimumPaymentsRow(minRows, own);
    std::vector<long long> lastMinBalance(n, 0);
    std::vector<TCentsSum> minInterest(n);
    // The last row seen for a debt sets MinMonths, its payoff date and its final balance.
    for (const TMinimumPayments &row : minRows) {
        TDebtPayoff &d = a.Debts[static_cast<std::size_t>(row.Debt)];
        d.MinMonths = row.PmtNumber;
        d.MinPayoffDate = row.PmtDate;
        minInterest[static_cast<std::size_t>(row.Debt)].Add(row.Interest);
        lastMinBalance[static_cast<std::size_t>(row.Debt)] = ToCents(row.NewBalance);
    }
    for (std::size_t i = 0; i < n; ++i) {
        a.Debts[i].MinFinished = lastMinBalance[i] <= 0;
        a.Debts[i].MinInterestCents = minInterest[i].Cents();
        minRow.OutOfRange = minRow.OutOfRange || minInterest[i].OutOfRange();
    }

    // Total owed month by month: each debt's balance after its payment, held
    // at what is left once its schedule stops.
    std::vector<TCentsSum> minOwed(static_cast<std::size_t>(minRow.Months) + 1);
    // Month 0 holds the starting balances, and month m adds the new balance of every row paid in
    // month m. The vector is sized by the highest payment number of any debt.
    for (const TDebts &debt : own)
        minOwed[0].Add(debt.Balance);
    for (const TMinimumPayments &row : minRows)
        minOwed[static_cast<std::size_t>(row.PmtNumber)].Add(row.NewBalance);
    // A debt whose schedule ends early still counts in each later month at its final balance,
    // floored at 0. Example: a debt stopped at its cap in month 3 with 250.00 left adds 25,000
    // cents to months 4 and 5 when another debt runs to month 5.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t m = static_cast<std::size_t>(a.Debts[i].MinMonths) + 1; m < minOwed.size(); ++m)
            minOwed[m].AddCents(std::max(0LL, lastMinBalance[i]));
    }
    a.MinBalanceCents.reserve(minOwed.size());
    for (const TCentsSum &owed : minOwed) {
        a.MinBalanceCents.push_back(owed.Cents());
        minRow.OutOfRange = minRow.OutOfRange || owed.OutOfRange();
    }

    const QString planStrategy = PlanStrategy(plan);
    const bool avalanche = planStrategy == QLatin1String("Avalanche");

    // Minimum payments must be first: Rank, BestRow and TiesBestRow all treat index 0 as that row.
    a.Strategies.push_back(minRow);
    const struct {
        QString strategy;
        const std::vector<TDebts> *debts;
    } strategies[] = {{QStringLiteral("Avalanche"), &orders.Avalanche}, {QStringLiteral("Snowball"), &orders.Snowball}};
    // The plan's own strategy is skipped here; its row comes below from the plan's order, not from
    // `orders`.
    for (const auto &s : strategies) {
        if (s.strategy != planStrategy)
            a.Strategies.push_back(PlanRow(*s.debts, RunPlan(engine, plan, *s.debts), s.strategy));
    }

    // The plan's own order: its run also gives the per-debt figures and the balance line.
    const TKorvoSchedule run = RunPlan(engine, plan, own);
    TStrategyResult mine = PlanRow(own, run, planStrategy);
    mine.IsPlanStrategy = true;

    // Each debt starts at its starting balance in cents. Its entry is replaced only in months that
    // have a record for it, so a month without a payment keeps its last recorded balance.
    std::vector<long long> balance(n);
    for (std::size_t i = 0; i < n; ++i)
        balance[i] = ToCents(own[i].Balance);
    // owedNow also marks mine out of range, which is why the balance line is built before mine is
    // copied into Strategies.
    const auto owedNow = [&balance, &mine] {
        TCentsSum total;
        for (long long b : balance)
            total.AddCents(b);
        mine.OutOfRange = mine.OutOfRange || total.OutOfRange();
        return total.Cents();
    };
    a.PlanBalanceCents.assign(static_cast<std::size_t>(mine.Months) + 1, 0);
    a.PlanBalanceCents[0] = owedNow();
    std::size_t next = 0;
    const TKXPayments &records = run.KXPayments;
    for (int m = 1; m <= mine.Months; ++m) {
        // One sweep over the records, so this relies on records sorted by PaymentNumber. Priority
        // − 1 is the debt's position in `own`.
        for (; next < records.size() && records[next].PaymentNumber == m; ++next) {
            const TKXPayment &p = records[next];
            const std::size_t i = static_cast<std::size_t>(p.Priority - 1);
            TDebtPayoff &d = a.Debts[i];
            d.PlanMonths = m;
            d.PlanPayoffDate = p.PaymentDate;
            balance[i] = ToCents(p.NewBalance);
        }
        a.PlanBalanceCents[static_cast<std::size_t>(m)] = owedNow();
    }
    // The plan's row goes into its own strategy's slot, so the order is min, Avalanche, Snowball.
    // A Snowball plan has [min, Avalanche] so far and goes in at 2, an Avalanche plan has [min,
    // Snowball] and goes in at 1, and Custom is appended after both.
    if (planStrategy == kCustom)
        a.Strategies.push_back(mine);
    else
        a.Strategies.insert(a.Strategies.begin() + (avalanche ? 1 : 2), mine);
    Rank(a.Strategies);

    for (std::size_t i = 0; i < n; ++i) {
        TDebtPayoff &d = a.Debts[i];
        // The run's own total: also the months the debt got no payment.
        d.PlanInterestCents = run.Debts[i].Interest.Cents();
        // Finished when the run left 0 cents or less.
        d.PlanFinished = ToCents(run.Debts[i].Balance) <= 0;
        // RunPlan numbered the debts 1..n.
        d.HasPromotion = PromotionRuns(own[i], plan.StartDate);
        // The debt's index i matches the minimum rows' Debt numbering, and i+1 matches its
        // Priority in the run's records.
        if (d.HasPromotion)
            d.Promotion = PromotionEventsOfDebt(own[i], static_cast<int>(i), static_cast<int>(i) + 1, minRows, records);
    }

    // The sort must come last, because every step above indexes a.Debts by plan position. Finished
    // debts come first, ordered by the month of their last payment. The stable sort keeps plan
    // order on ties.
    std::stable_sort(a.Debts.begin(), a.Debts.end(), [](const TDebtPayoff &x, const TDebtPayoff &y) {
        if (x.PlanFinished != y.PlanFinished)
            return x.PlanFinished;
        return x.PlanMonths < y.PlanMonths;
    });
    return a;
}
