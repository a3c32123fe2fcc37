#pragma once

#include "engine/PaymentPlan.h"

#include <chrono>
#include <optional>
#include <vector>

class TEngineLog;

struct TTotals {
    double Balance = 0;
    double Payment = 0;
};

struct TDateFinderResult {
    double PledgeMoney = 0; ///< smallest whole amount that pays off within TargetMonths
    int TargetMonths = 0;   ///< the target after clamping to 1 .. months without pledge money
    int LoopCount = 0;      ///< simulation runs of the search, the final recorded run excluded
    int LastTrialMonths = 0;
    /// False when even the search's upper amount does not pay off within TargetMonths
    /// (payments below interest); PledgeMoney is then 0 and nothing is to be stored.
    bool Reached = true;
    double UpperAmount = 0; ///< the search's upper amount, trunc(GetOneMonthPledge) + 1
    int Months = 0;         ///< months of the plan with the amount found (when Reached)
    TKorvoSchedule Schedule; ///< the recorded run the search ends with
};

/// The payoff engine: pure functions of a TPaymentPlan snapshot. Each call takes the plan as it
/// is and returns its result; the work arrays of a run live inside the call. It touches neither
/// the database nor the user interface; the only side channel is the optional developer log.
class TPaymentRecEngine
{
public:
    /// Most payments a debt gets in the minimum-payment schedule.
    static constexpr int MaxMinimumPayments = 500;
    /// Most months an accelerated run simulates.
    static constexpr int MaxKorvoMonths = 1000;

    explicit TPaymentRecEngine(TEngineLog* log = nullptr) noexcept;
    void SetLog(TEngineLog* log) noexcept;
    TEngineLog* Log() const noexcept;

    /// Totals of Balance and Payment over arrDebts, each rounded after every addition.
    static TTotals GetTotals(const TPaymentPlan& plan);

    /// The minimum-payment schedule of the plan's debts (MinimumPaymentSchedule).
    TMinPmtArray Minimum(const TPaymentPlan& plan, int minPmtAllowed) const;

    /// Every debt paid on its own with its minimum payment, all starting at startDate.
    /// Per debt: interest = MoneyTimesRate(balance, rate in force, 12); after the first payment a
    /// "Loan" pays its entered payment, any other type MoneyTimesRate(balance, 1, 1, interest)
    /// (1 % of the balance plus the interest, rounded once);
    /// from the second payment on at least minPmtAllowed; never more than balance + interest;
    /// at most MaxMinimumPayments payments.
    /// The rate in force is PromoAPR through the calendar month of PromoEnd, else APR. With
    /// PromoDeferred the APR interest of each promotion month (balance > 0) is held back, on
    /// top of DeferredHeld when the promotion is in force in the start month, and added to the
    /// interest of the first month after the promotion that starts above 0; a debt paid off by
    /// the promotion's last month never pays it.
    TMinPmtArray MinimumPaymentSchedule(const std::vector<TDebts>& debts, std::chrono::year_month_day startDate,
                                        int minPmtAllowed) const;

    /// The accelerated schedule (DoKorvoCalculations): every debt pays its regular payment; the
    /// month's extra money (pledge, one-offs, payments freed by paid-off debts) goes to the first
    /// unpaid debt in arrDebts' order, and what it does not need to the next. Stops after
    /// MaxKorvoMonths months. Interest = MoneyTimesRate(balance, rate in force, 12) and follows
    /// the promotions (and DeferredHeld) as in MinimumPaymentSchedule, dated by the month's
    /// payment date.
    /// Without `pledge` the plan's own PledgeMoney is the pledge, held back in month 1 of a
    /// "Deferred" plan; a `pledge` given replaces it in every month, month 1 included.
    /// Without `record` the result has no KXPayments (months and totals only).
    TKorvoSchedule Accelerated(const TPaymentPlan& plan, std::optional<double> pledge = std::nullopt,
                               bool record = true) const;

    /// Plain sum of the one-offs dated in the calendar month of date.
    static double GetOneOffsForMonth(const TPaymentPlan& plan, std::chrono::year_month_day date);

    /// Extra money that pays off every debt in the first month:
    ///   sum(Balance) + sum(interest) - sum(Payment), where a debt's interest is its OMI, or MoneyTimesRate(Balance, PromoAPR, 12) when its
    /// promotion is in force in the start month (as the schedule charges it; deferred interest
    /// is waived for a debt paid off then).
    static double GetOneMonthPledge(const TPaymentPlan& plan);

    /// Months of the accelerated plan without any pledge money (one-offs still count).
    int KorvoMonthsNoPledgeMoney(const TPaymentPlan& plan) const;

    /// First month a pledge can end the plan in: 2 for a "Deferred" plan, which holds its
    /// pledge back in month 1, else 1.
    static int DateFinderFirstMonth(const TPaymentPlan& plan);

    /// Date Finder: the smallest whole pledge money whose plan ends within targetMonths
    /// (clamped to DateFinderFirstMonth .. months without pledge money). Each trial run uses
    /// the amount as the plan's own pledge, so a "Deferred" plan holds it back in month 1;
    /// one-offs count as usual. For one month it is trunc(GetOneMonthPledge) + 1, which is
    /// also the search's upper amount. The result's Schedule is the recorded run with the
    /// amount found, or with the plan's own pledge when it is not Reached.
    TDateFinderResult DateFinderSearch(const TPaymentPlan& plan, int targetMonths) const;

private:
    struct TKorvoRun;

    /// Builds the run's TempKXDebts and TempKXPmtBal from arrDebts (interest totals at 0) and
    /// empties its KXPayments, with room for 250 records when the run records. Needed before
    /// every accelerated run.
    static void InitializeWorkArrays(TKorvoRun& run, bool record);
    /// Reserves room for more payment records: 100 when empty, else 2 * (capacity - 1).
    static void GrowKXPayments(TKorvoRun& run);
    /// One accelerated run on freshly initialised work arrays; sets NumMonths, and with record
    /// fills KXPayments. The extra money is overrideAmount with useOverride, else the run's pledge.
    void DoKorvoCalculations(TKorvoRun& run, double overrideAmount, bool useOverride, bool record) const;
    /// Sum of WorkBal over the debts, rounded after every addition.
    static double GetRemainingBalance(const TKorvoRun& run);
    /// Stamps month as PaymentNumber on every debt that paid something this month.
    static void NumberPayments(TKorvoRun& run, int month);
    /// Appends this month's payment records (one per debt with WorkPmt > 0).
    void RecordKXPayments(int& recordCount, TKorvoRun& run, int month) const;
    /// The run as a value: its months, records and each debt's interest and balance left.
    static TKorvoSchedule Result(TKorvoRun& run);

    TEngineLog* FLog;
};
