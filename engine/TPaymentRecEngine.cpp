#include "engine/TPaymentRecEngine.h"

#include "engine/CalendarDate.h"
#include "engine/Money.h"
#include "engine/TEngineLog.h"

#include <QElapsedTimer>
#include <QLocale>

#include <cmath>

using std::chrono::year_month_day;

namespace {

constexpr int InitialKXCapacity = 250;

QString ShortDateText(const year_month_day& date)
{
    return QLocale().toString(ToQDate(date), QLocale::ShortFormat);
}

QString FloatText(double value)
{
    return QString::number(value, 'g', 15);
}

// Growth is due once the next index passes 90 % of the capacity.
bool NeedsGrowth(int nextIndex, int capacity)
{
    return nextIndex > static_cast<int>(std::trunc((capacity - 1) * 0.9));
}

// A month's interest for a debt with a promotion, from the two interests the schedule computes
// its own way. held is the deferred interest carried from month to month; once rounded, adding
// a zero held amount would leave the interest unchanged, so it needs no flag of its own.
double PromotionInterest(bool inPromotion, bool deferred, double balance, double standard, double promotional,
                         double& held)
{
    if (inPromotion) {
        if (deferred && balance > 0)
            held = RoundToCents(held + standard);
        return promotional;
    }
    if (held != 0 && balance > 0) {
        standard = RoundToCents(standard + held);
        held = 0;
    }
    return standard;
}

// The held amount a schedule starts from: TDebts::DeferredHeld to whole cents (100 % of it,
// rounded as every product is), when the promotion is deferred and in force in the start month.
double HeldAtStart(bool deferred, bool inForceAtStart, double deferredHeld)
{
    if (!deferred || !inForceAtStart || !(deferredHeld > 0))
        return 0;
    return MoneyTimesRate(deferredHeld, 100);
}

/// Constants of one debt for the accelerated run.
struct TKXDebts {
    int RecordNum = 0;
    int Priority = 0;
    QString CreditorName;
    year_month_day PmtDate{};
    double A = 0; ///< APR
    double B = 0; ///< starting balance
    double P = 0; ///< regular monthly payment
    double C = 0;
    double R = 0;
    double PromoA = 0; ///< PromoAPR
    year_month_day PromoEnd{}; ///< no promotion when not ok()
    bool PromoDeferred = false;
    double DeferredHeld = 0; ///< TDebts::DeferredHeld
};

/// One debt's state in the month being computed.
struct TKXPmtBal {
    int RecordNum = 0;
    int PaymentNumber = 0; ///< latest month in which the debt received a payment
    int Priority = 0;
    QString CreditorName;
    year_month_day PmtDate{};
    double PrevPmt = 0;
    double WorkPmt = 0;
    double PrevBal = 0;
    double WorkBal = 0;
    TCentsSum Interest; ///< TKorvoDebt::Interest so far
};

} // namespace

/// The work arrays of accelerated runs of one plan, same index as its arrDebts.
struct TPaymentRecEngine::TKorvoRun {
    explicit TKorvoRun(const TPaymentPlan& p) : plan(p), PledgeMoney(p.PledgeMoney) {}
    const TPaymentPlan& plan;
    double PledgeMoney; ///< the run's own pledge: the plan's, or a Date Finder trial amount
    std::vector<TKXDebts> TempKXDebts;
    std::vector<TKXPmtBal> TempKXPmtBal;
    TKXPayments KXPayments;
    int NumMonths = 0;
};

TPaymentRecEngine::TPaymentRecEngine(TEngineLog* log) noexcept : FLog(log) {}

void TPaymentRecEngine::SetLog(TEngineLog* log) noexcept
{
    FLog = log;
}

TEngineLog* TPaymentRecEngine::Log() const noexcept
{
    return FLog;
}

void TPaymentRecEngine::InitializeWorkArrays(TKorvoRun& run, bool record)
{
    const TPaymentPlan& plan = run.plan;
    const int n = static_cast<int>(plan.arrDebts.size());
    run.TempKXDebts.resize(n);
    run.TempKXPmtBal.resize(n);
    for (int i = 0; i < n; ++i) {
        const TDebts& debt = plan.arrDebts[i];
        TKXDebts& k = run.TempKXDebts[i];
        k.RecordNum = i + 1;
        k.Priority = debt.Priority;
        k.CreditorName = debt.CreditorName;
        k.PmtDate = plan.StartDate;
        k.A = debt.APR;
        k.B = debt.Balance;
        k.P = debt.Payment;
        k.C = 0;
        k.R = 0;
        k.PromoA = debt.PromoAPR;
        k.PromoEnd = debt.PromoEnd;
        k.PromoDeferred = debt.PromoDeferred;
        k.DeferredHeld = debt.DeferredHeld;

        TKXPmtBal& s = run.TempKXPmtBal[i];
        s.RecordNum = i + 1;
        s.PaymentNumber = 0;
        s.Priority = debt.Priority;
        s.CreditorName = debt.CreditorName;
        s.PmtDate = plan.StartDate;
        s.PrevPmt = s.WorkPmt = debt.Payment;
        s.PrevBal = s.WorkBal = debt.Balance;
        s.Interest = {};
    }
    run.KXPayments.clear();
    if (record)
        run.KXPayments.reserve(InitialKXCapacity);
    run.NumMonths = 0;
}

void TPaymentRecEngine::GrowKXPayments(TKorvoRun& run)
{
    const auto capacity = run.KXPayments.capacity();
    run.KXPayments.reserve(capacity == 0 ? 100 : 2 * (capacity - 1));
}

TTotals TPaymentRecEngine::GetTotals(const TPaymentPlan& plan)
{
    TTotals totals;
    for (const TDebts& debt : plan.arrDebts) {
        totals.Balance = RoundToCents(totals.Balance + debt.Balance);
        totals.Payment = RoundToCents(totals.Payment + debt.Payment);
    }
    return totals;
}

TMinPmtArray TPaymentRecEngine::Minimum(const TPaymentPlan& plan, int minPmtAllowed) const
{
    return MinimumPaymentSchedule(plan.arrDebts, plan.StartDate, minPmtAllowed);
}

TMinPmtArray TPaymentRecEngine::MinimumPaymentSchedule(const std::vector<TDebts>& debts, year_month_day startDate,
                                                       int minPmtAllowed) const
{
    const double floorPayment = minPmtAllowed;
    TMinPmtArray rows;
    // The capacity is tracked by hand so that the log shows the same growth steps whatever
    // the vector does underneath.
    int capacity = 0;
    auto grow = [&] {
        capacity = capacity == 0 ? 500 : 2 * (capacity - 1);
        rows.reserve(capacity);
        if (FLog)
            FLog->AddLogLine(QStringLiteral("High = ") + QString::number(capacity - 1));
    };
    auto add = [&](int debt, int number, const year_month_day& date, const QString& creditor, double balance,
                   double payment, double interest, double principal, double newBalance) {
        rows.push_back({creditor, debt, number, date, balance, payment, interest, principal, newBalance});
        if (FLog)
            FLog->AddLogLine(QStringLiteral("PmtDate = ") + ShortDateText(date));
    };

    grow();
    for (int j = 0; j < static_cast<int>(debts.size()); ++j) {
        const TDebts& debt = debts[j];
        const bool isLoan = debt.DebtType == QLatin1String("Loan");
        const bool hasPromotion = debt.PromoEnd.ok();
        const int promotionEnd = hasPromotion ? MonthKey(debt.PromoEnd) : 0;
        double held = HeldAtStart(debt.PromoDeferred, hasPromotion && MonthKey(startDate) <= promotionEnd,
                                  debt.DeferredHeld);
        auto interestOf = [&](double b, const year_month_day& d) {
            const double standard = MoneyTimesRate(b, debt.APR, 12);
            if (!hasPromotion)
                return standard;
            return PromotionInterest(MonthKey(d) <= promotionEnd, debt.PromoDeferred, b, standard,
                                     MoneyTimesRate(b, debt.PromoAPR, 12), held);
        };
        double balance = debt.Balance;
        double payment = debt.Payment;
        year_month_day date = startDate;
        int number = 1;

        // The first payment is the entered one, without the floor.
        double interest = interestOf(balance, date);
        if (payment >= balance + interest)
            payment = balance + interest;
        double principal = payment - interest;
        double newBalance = balance - principal;
        add(j, number, date, debt.CreditorName, balance, payment, interest, principal, newBalance);

        while (newBalance > 0 && number < MaxMinimumPayments) {
            balance = newBalance;
            ++number;
            date = AddOneMonth(date);
            interest = interestOf(balance, date);
            payment = isLoan ? debt.Payment : MoneyTimesRate(balance, 1, 1, interest);
            if (payment < floorPayment)
                payment = floorPayment;
            if (payment >= balance + interest)
                payment = balance + interest;
            principal = payment - interest;
            newBalance = RoundToCents(balance - principal);
            if (NeedsGrowth(static_cast<int>(rows.size()), capacity))
                grow();
            add(j, number, date, debt.CreditorName, balance, payment, interest, principal, newBalance);
        }
    }
    return rows;
}

double TPaymentRecEngine::GetOneOffsForMonth(const TPaymentPlan& plan, year_month_day date)
{
    double sum = 0;
    for (const TOneOffs& oneOff : plan.arrOneOffs) {
        if (oneOff.OneOffDate.year() == date.year() && oneOff.OneOffDate.month() == date.month())
            sum += oneOff.OneoffPayment;
    }
    return sum;
}

double TPaymentRecEngine::GetRemainingBalance(const TKorvoRun& run)
{
    double remaining = 0;
    for (const TKXPmtBal& state : run.TempKXPmtBal)
        remaining = RoundToCents(remaining + state.WorkBal);
    return remaining;
}

void TPaymentRecEngine::NumberPayments(TKorvoRun& run, int month)
{
    for (TKXPmtBal& state : run.TempKXPmtBal) {
        if (state.WorkPmt > 0)
            state.PaymentNumber = month;
    }
}

void TPaymentRecEngine::RecordKXPayments(int& recordCount, TKorvoRun& run, int month) const
{
    const int n = static_cast<int>(run.TempKXPmtBal.size());
    for (int i = 0; i < n; ++i) {
        const TKXPmtBal& s = run.TempKXPmtBal[i];
        if (!(s.WorkPmt > 0))
            continue;
        ++recordCount;
        TKXPayment record;
        record.RecordNum = recordCount;
        record.PaymentNumber = month;
        record.PaymentDate = s.PmtDate;
        record.Priority = s.Priority;
        record.CreditorName = s.CreditorName;
        record.StartBalance = s.PrevBal;
        record.PaymentAmount = s.WorkPmt;
        record.Interest = RoundToCents(s.WorkBal + s.WorkPmt - s.PrevBal);
        record.Principal = RoundToCents(s.PrevBal - s.WorkBal);
        record.NewBalance = s.WorkBal;
        run.KXPayments.push_back(record);

        if (FLog) {
            FLog->AddLogLine(QStringLiteral("RecordNum: ") + QString::number(record.RecordNum));
            FLog->AddLogLine(QStringLiteral("PaymentNumber: ") + QString::number(record.PaymentNumber));
            FLog->AddLogLine(QStringLiteral("PaymentDate: ") + ShortDateText(record.PaymentDate));
            FLog->AddLogLine(QStringLiteral("Priority: ") + QString::number(record.Priority));
            FLog->AddLogLine(QStringLiteral("CreditorName: ") + record.CreditorName);
            FLog->AddLogLine(QStringLiteral("StartBalance: ") + FloatText(record.StartBalance));
            FLog->AddLogLine(QStringLiteral("PaymentAmount: ") + FloatText(record.PaymentAmount));
            FLog->AddLogLine(QStringLiteral("Interest: ") + FloatText(record.Interest));
            FLog->AddLogLine(QStringLiteral("Principal: ") + FloatText(record.Principal));
            FLog->AddLogLine(QStringLiteral("NewBalance: ") + FloatText(record.NewBalance));
            FLog->AddLogLine(QStringLiteral(" "));
        }
    }
}

void TPaymentRecEngine::DoKorvoCalculations(TKorvoRun& run, double overrideAmount, bool useOverride,
                                            bool record) const
{
    const TPaymentPlan& plan = run.plan;
    const std::size_t n = plan.arrDebts.size();
    run.KXPayments.clear();

    // Scratch for the month loop, allocated once per run.
    // due: balance plus the month's interest; both passes need the same value.
    // paidRegular: the first pass left the debt owing after its regular payment.
    // exactPayment: the regular payment is a whole number of cents.
    // finiteRate: a zero balance then accrues zero interest.
    std::vector<double> due(n);
    std::vector<char> paidRegular(n);
    std::vector<char> exactPayment(n);
    std::vector<char> finiteRate(n);
    // promotionEnd: MonthKey of the promotion's last month. held: deferred interest not charged yet.
    std::vector<char> hasPromotion(n);
    std::vector<int> promotionEnd(n);
    std::vector<double> held(n);
    const int startKey = MonthKey(plan.StartDate);
    for (std::size_t i = 0; i < n; ++i) {
        const TKXDebts& k = run.TempKXDebts[i];
        exactPayment[i] = RoundToCents(k.P) == k.P;
        finiteRate[i] = std::isfinite(k.A);
        hasPromotion[i] = k.PromoEnd.ok();
        promotionEnd[i] = hasPromotion[i] ? MonthKey(k.PromoEnd) : 0;
        held[i] = HeldAtStart(k.PromoDeferred, hasPromotion[i] && startKey <= promotionEnd[i], k.DeferredHeld);
        run.TempKXPmtBal[i].Interest = {};
    }

    const bool deferred = plan.PlanType == QLatin1String("Deferred");
    double remaining = GetTotals(plan).Balance;
    year_month_day date = plan.StartDate;
    int month = 0;
    int recordCount = 0;

    while (remaining > 0) {
        ++month;
        double extra = (month == 1 && deferred) ? 0.0 : run.PledgeMoney;
        if (useOverride)
            extra = overrideAmount;
        extra += GetOneOffsForMonth(plan, date);

        // Regular payments; whatever a cleared or paid-off debt does not need goes to the pool.
        // due = b + MoneyTimesRate(b, A, 12), at the rate in force under a promotion. The
        // interest counts in the debt's total whether or not the debt gets a payment.
        const int monthKey = MonthKey(date);
        double pool = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const TKXDebts& k = run.TempKXDebts[i];
            TKXPmtBal& s = run.TempKXPmtBal[i];
            const double b = s.WorkBal;
            const bool inPromotion = hasPromotion[i] && monthKey <= promotionEnd[i];
            const bool finite = hasPromotion[i] ? std::isfinite(inPromotion ? k.PromoA : k.A) : finiteRate[i];
            if (b == 0 && finite) {
                due[i] = 0.0; // nothing held is charged on a zero balance either
            } else {
                const double interest = hasPromotion[i]
                    ? PromotionInterest(inPromotion, k.PromoDeferred, b, MoneyTimesRate(b, k.A, 12),
                                        MoneyTimesRate(b, k.PromoA, 12), held[i])
                    : MoneyTimesRate(b, k.A, 12);
                due[i] = b + interest;
                s.Interest.Add(interest);
            }
            paidRegular[i] = false;
            double payment = 0;
            double newBalance = 0;
            if (b > 0) {
                if (due[i] > k.P) {
                    payment = k.P;
                    newBalance = RoundToCents(due[i] - k.P);
                    paidRegular[i] = true;
                } else {
                    payment = due[i];
                    pool = RoundToCents(pool + k.P - due[i]);
                }
            } else {
                pool = RoundToCents(pool + k.P);
            }
            s.PrevPmt = k.P;
            s.WorkPmt = payment;
            s.PrevBal = b;
            s.WorkBal = newBalance;
        }

        pool += extra;

        // Hand the pool to the debts in order; the first one it does not clear takes the rest.
        bool anyOwing = false;
        bool noneNegative = true;
        for (std::size_t i = 0; i < n; ++i) {
            TKXPmtBal& s = run.TempKXPmtBal[i];
            s.PmtDate = date;
            const double d = due[i];
            // An empty pool offers a debt that paid its regular payment exactly that payment
            // again, which the first pass already settled.
            const bool settled = pool == 0 && paidRegular[i] && exactPayment[i] && d > 0;
            if (!settled) {
                double payment = s.WorkPmt;
                double newBalance = d;
                if (d > 0) {
                    const double offer = RoundToCents(pool + payment);
                    if (d > offer) {
                        payment = offer;
                        pool = 0;
                        newBalance = RoundToCents(d - offer);
                    } else {
                        payment = d;
                        pool = RoundToCents(offer - d);
                        newBalance = 0;
                    }
                }
                s.WorkPmt = payment;
                s.WorkBal = newBalance;
            }
            anyOwing = anyOwing || s.WorkBal > 0;
            noneNegative = noneNegative && s.WorkBal >= 0;
        }

        date = AddOneMonth(date);
        NumberPayments(run, month);
        if (record)
            RecordKXPayments(recordCount, run, month);

        // Every positive balance is a whole number of cents, so without negative balances the
        // rounded total is positive exactly when some balance is.
        remaining = noneNegative ? (anyOwing ? 1.0 : 0.0) : GetRemainingBalance(run);
        if (month >= MaxKorvoMonths)
            remaining = 0;
    }
    run.KXPayments.resize(recordCount);
    run.NumMonths = month;
}

TKorvoSchedule TPaymentRecEngine::Result(TKorvoRun& run)
{
    TKorvoSchedule r;
    r.NumMonths = run.NumMonths;
    r.KXPayments = std::move(run.KXPayments);
    r.Debts.reserve(run.TempKXPmtBal.size());
    for (const TKXPmtBal& s : run.TempKXPmtBal)
        r.Debts.push_back({s.Interest, s.WorkBal});
    return r;
}

TKorvoSchedule TPaymentRecEngine::Accelerated(const TPaymentPlan& plan, std::optional<double> pledge,
                                              bool record) const
{
    TKorvoRun run(plan);
    InitializeWorkArrays(run, record);
    if (record)
        GrowKXPayments(run);
    DoKorvoCalculations(run, pledge.value_or(0), pledge.has_value(), record);
    return Result(run);
}

double TPaymentRecEngine::GetOneMonthPledge(const TPaymentPlan& plan)
{
    double balances = 0;
    double interest = 0;
    double payments = 0;
    const int startKey = MonthKey(plan.StartDate);
    for (const TDebts& debt : plan.arrDebts) {
        balances += debt.Balance;
        // A promotion in force charges its own rate; deferred interest is waived when the debt
        // is paid off in the month, as it is here.
        const bool promotion = debt.PromoEnd.ok() && startKey <= MonthKey(debt.PromoEnd);
        interest += promotion ? MoneyTimesRate(debt.Balance, debt.PromoAPR, 12) : debt.OMI;
        payments += debt.Payment;
    }
    return balances + interest - payments;
}

int TPaymentRecEngine::KorvoMonthsNoPledgeMoney(const TPaymentPlan& plan) const
{
    return Accelerated(plan, 0, false).NumMonths;
}

int TPaymentRecEngine::DateFinderFirstMonth(const TPaymentPlan& plan)
{
    return plan.PlanType == QLatin1String("Deferred") ? 2 : 1;
}

TDateFinderResult TPaymentRecEngine::DateFinderSearch(const TPaymentPlan& plan, int targetMonths) const
{
    QElapsedTimer stopwatch;
    stopwatch.start();

    // Trials run the candidate as the plan's own pledge, not as an override: the amount
    // found must give the same months once it is stored, and a Deferred plan defers it.
    TKorvoRun trial(plan);
    auto run = [&](double amount, bool record) {
        trial.PledgeMoney = amount;
        InitializeWorkArrays(trial, record);
        DoKorvoCalculations(trial, 0, false, record);
        return trial.NumMonths;
    };
    TDateFinderResult result;
    auto months = [&](double amount) {
        ++result.LoopCount;
        result.LastTrialMonths = run(amount, false);
        return result.LastTrialMonths;
    };

    // No pledge ends a plan before its first pledged month; a lower target would never be met.
    int target = std::max(targetMonths, DateFinderFirstMonth(plan));
    const int monthsNoPledge = months(0);
    if (target > monthsNoPledge)
        target = monthsNoPledge;
    const double onePayoff = std::trunc(GetOneMonthPledge(plan)) + 1;

    double found = 0;
    if (target == 1) {
        found = onePayoff;
    } else if (monthsNoPledge > target) {
        // months(lo) > target, months(hi) <= target unless even hi cannot reach it, which the
        // recorded run below tells; a larger pledge never lengthens the plan.
        double lo = 0;
        double hi = onePayoff;
        while (hi - lo > 9) {
            const double mid = std::trunc((lo + hi) / 2);
            if (!(mid > lo && mid < hi))
                break; // no whole amount left between them (huge or non-finite amounts)
            if (months(mid) > target)
                lo = mid;
            else
                hi = mid;
        }
        found = hi;
        for (int step = 1; step <= 9 && lo + step <= hi; ++step) {
            if (months(lo + step) <= target) {
                found = lo + step;
                break;
            }
        }
    }
    result.TargetMonths = target;
    result.PledgeMoney = found;
    result.UpperAmount = onePayoff;

    result.Months = run(found, true);
    if (result.Months > target) {
        result.Reached = false;
        result.PledgeMoney = 0;
        run(plan.PledgeMoney, true);
    }
    result.Schedule = Result(trial);

    if (FLog) {
        if (target != 1) {
            FLog->AddLogLine(QStringLiteral("LoopCount: ") + QString::number(result.LoopCount));
            FLog->AddLogLine(QStringLiteral("Pledge Money: ") + FloatText(result.PledgeMoney));
            FLog->AddLogLine(QStringLiteral("Number of Months: ") + QString::number(result.LastTrialMonths));
        }
        FLog->AddLogLine(QStringLiteral("sw.ElapsedMilliseconds = ") + QString::number(stopwatch.elapsed()));
    }
    return result;
}
