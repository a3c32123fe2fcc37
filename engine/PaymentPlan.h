#pragma once

#include "engine/CentsSum.h"

#include <QString>

#include <chrono>
#include <vector>

// The engine's values: a plan snapshot goes in (TPaymentPlan: the plan fields, arrOneOffs and
// arrDebts, as a reader filled them) and is never changed; each schedule comes out as a value
// of its own (TMinPmtArray, TKorvoSchedule). The simulations never see the database.

struct TOneOffs {
    std::chrono::year_month_day OneOffDate{};
    double OneoffPayment = 0;
};

struct TDebts {
    int Priority = 0;
    QString DebtType;
    QString CreditorName;
    double APR = 0; ///< percent: 21 means 21 %
    double Balance = 0;
    double Payment = 0; ///< the minimum monthly payment the user entered
    /// The Debts table's generated columns as read; OrderKeys computes the same from the debt.
    double OMI = 0; ///< one month's interest as the database rounds it
    double Snowball = 0;
    double Avalanche = 0;
    /// A promotion: PromoAPR is the rate through the calendar month of PromoEnd; APR after it.
    /// No promotion when PromoEnd is not ok().
    double PromoAPR = 0;
    std::chrono::year_month_day PromoEnd{};
    /// Deferred interest: the standard-rate interest waived during the promotion is charged in
    /// the first month after it when the debt is not paid off by then.
    bool PromoDeferred = false;
    /// Deferred interest held back before the plan's start month. It counts only when the
    /// promotion is deferred and in force in the start month: both schedules start their held
    /// amount from it (to whole cents, halves away from zero), and it is charged or waived with
    /// what they hold back themselves. Ignored otherwise, and when not above 0.
    double DeferredHeld = 0;
};

/// One row of the minimum-payment schedule.
struct TMinimumPayments {
    QString CreditorName;
    int Debt = 0;      ///< 0-based position of the debt in priority order
    int PmtNumber = 0; ///< 1-based payment number of that debt
    std::chrono::year_month_day PmtDate{};
    double Balance = 0; ///< before the payment
    double Payment = 0;
    double Interest = 0;
    double Principal = 0;
    double NewBalance = 0;
};
using TMinPmtArray = std::vector<TMinimumPayments>;

/// One payment of the accelerated schedule.
struct TKXPayment {
    int RecordNum = 0;     ///< 1-based, runs over the whole schedule
    int PaymentNumber = 0; ///< month number
    std::chrono::year_month_day PaymentDate{};
    int Priority = 0;
    QString CreditorName;
    double StartBalance = 0;
    double PaymentAmount = 0;
    double Interest = 0;
    double Principal = 0;
    double NewBalance = 0;
};
using TKXPayments = std::vector<TKXPayment>;

/// One debt when an accelerated run stopped.
struct TKorvoDebt {
    /// Interest charged in the run, every month with a balance, paid or not (a month without
    /// a payment has no record but its balance still grows).
    TCentsSum Interest;
    double Balance = 0; ///< owed when the run stopped: 0 unless it stopped at its cap
};

/// The accelerated schedule of a plan (TPaymentRecEngine::Accelerated).
struct TKorvoSchedule {
    int NumMonths = 0;      ///< months simulated
    TKXPayments KXPayments; ///< the payments in order; empty when the run was not recorded
    std::vector<TKorvoDebt> Debts; ///< same index as the plan's arrDebts
};

/// The plan as the engine reads it; an input only.
struct TPaymentPlan {
    int PlanId = 0;
    QString PlanName;
    std::chrono::year_month_day StartDate{}; ///< date of payment 1 of both schedules
    QString Strategy;
    double PledgeMoney = 0;
    QString PlanType; ///< "Immediate" or "Deferred"
    std::vector<TOneOffs> arrOneOffs; ///< ascending date
    std::vector<TDebts> arrDebts;     ///< ascending Priority
};
