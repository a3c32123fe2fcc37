#pragma once
// What a debt's promotion does in each schedule, read from the schedules
// themselves: the month its rate changes and the deferred interest charged
// then, or that the debt is paid off before either happens.

#include "engine/PaymentPlan.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

/// One debt's promotion in one schedule.
struct TPromotionOutcome {
    /// First month after the promotion that starts with the debt still owed: the rate becomes
    /// the standard APR (and deferred interest is charged). Not ok() when it never comes.
    std::chrono::year_month_day RateChange{};
    /// Deferred interest charged in RateChange's month; 0 when none is.
    long long DeferredCents = 0;
    /// The debt reaches 0 in a promotion month: the rate never changes, nothing held is charged.
    bool PaidOffInPromotion = false;

    bool Charges() const { return DeferredCents > 0; }
    bool operator==(const TPromotionOutcome &) const = default;
};

/// A debt whose promotion covers at least the plan's start month.
struct TPromotionEvents {
    int Debt = 0; ///< index in the plan's debts
    QString CreditorName;
    double PromoAPR = 0;
    std::chrono::year_month_day PromoEnd{};
    bool PromoDeferred = false;
    TPromotionOutcome Minimum; ///< under minimum payments
    TPromotionOutcome Plan;    ///< the plan's accelerated schedule
};

/// Whether the promotion of `debt` runs in a schedule starting at `start`.
bool PromotionRuns(const TDebts &debt, std::chrono::year_month_day start);

/// The promotion of debt `index` in the minimum schedule `rows`. The deferred amount is the
/// charge month's interest less its interest at APR (DeferredHeld included):
///   S = Interest - MoneyTimesRate(b, APR, 12)
TPromotionOutcome MinimumPromotionOutcome(const TDebts &debt, int index, const TMinPmtArray &rows);
/// The same in an accelerated schedule whose records carry `priority` for this debt.
TPromotionOutcome PlanPromotionOutcome(const TDebts &debt, int priority, const TKXPayments &records);

/// One debt's events: `index` in the minimum schedule, `priority` in the accelerated one.
TPromotionEvents PromotionEventsOfDebt(const TDebts &debt, int index, int priority, const TMinPmtArray &rows,
                                       const TKXPayments &records);

/// Every debt of `debts` whose promotion runs from `start`, in the debts' order; empty when none.
/// `records` is the accelerated schedule of `debts` with their own priorities.
std::vector<TPromotionEvents> PromotionEventsOf(const std::vector<TDebts> &debts, std::chrono::year_month_day start,
                                                const TMinPmtArray &rows, const TKXPayments &records);

/// The sentences of deferred interest that will be charged, one per schedule when they differ:
/// "Store Card: 102.00 of deferred interest is charged in July 2027 unless paid off by June 2027".
QStringList DeferredInterestNotes(const TPromotionEvents &e);

/// The month the rate changes, "July 2027", with " (Min Pmt)" or " (Your Plan)" when only one
/// schedule reaches it; "Paid off before" when both pay the debt off in the promotion.
QString RateChangeText(const TPromotionEvents &e);

/// Compact promotion text for lists: "0.00 % to 12/2027", ", deferred" added when deferred.
QString PromotionShortText(double promoApr, std::chrono::year_month_day promoEnd, bool deferred);

/// "July 2027", in English whatever the locale.
QString PromotionMonthText(std::chrono::year_month_day date);
