#pragma once

#include <cmath>

// Money is held in doubles; these helpers are the only rounding the engine does.

/// Rounds half away from zero to 0.01 in double arithmetic:
///   f = 1 / (10 * 10);  x < 0 ? trunc(x / f - 0.5) * f : trunc(x / f + 0.5) * f
/// The result is a double, not an exact decimal (3380.76 - 33.81 gives 3346.9500000000003).
/// Inline: the accelerated schedule calls it several times per debt and month.
inline double RoundToCents(double x)
{
    const double f = 1.0 / (10 * 10);
    if (x < 0)
        return std::trunc(x / f - 0.5) * f;
    return std::trunc(x / f + 0.5) * f;
}

/// Money times a rate, exact to the cent at the half. Every product of money and a rate in the
/// engine (a month's interest in both schedules, held deferred interest, the 1 % of a card's
/// minimum, the payment floors) is this one function. Amount and rate are read as the decimals
/// they are written as, to 4 places as stored (whole cents are read exactly):
///   a = round(amount × 10⁴),  r = round(percent × 10⁴),  p = round(plus × 10⁴)
///   cents = round½((a × r + p × 10⁶ × periods) / (10⁸ × periods))     in exact integers
/// where round½ rounds half away from zero. For a month's interest on c whole cents that is
///   interest = MoneyTimesRate(balance, APR, 12) = round½(c × r / (1200 × 10⁴)) cents,
/// so 4,078.50 at 12 % is 40.785 → 40.79 and 1,952.50 at 12 % is 19.525 → 19.53 in both
/// schedules. The result is the double RoundToCents gives for those cents (cents × 0.01).
/// Amounts beyond ±1.8e15 or rates beyond ±4.6e14 %, and NaN or infinite input, have no exact
/// reading: they give RoundToCents(amount × percent / (100 × periods) + plus).
double MoneyTimesRate(double amount, double percent, int periods = 1, double plus = 0);

/// Lowest card payment accepted on entry: a month's interest plus 1 % of the balance, rounded
/// once (1 % a month is 12 % a year):  MoneyTimesRate(balance, apr + 12, 12)
double InterestPlusOnePercent(double apr, double balance);

/// Lowest payment accepted on entry for other debt types:
///   MoneyTimesRate(balance, apr, 12, 5), or 5.00 at 0 %.
double InterestPlusFive(double apr, double balance);

/// The most money a figure can mean: 10¹⁵ currency units. A balance or total beyond it is no
/// amount a person owes or pays; a schedule that reaches it has run away (payments below
/// interest over hundreds of months) and says so instead of showing the figure.
inline constexpr double MaxMeaningfulAmount = 1e15;
inline constexpr long long MaxMeaningfulCents = 100'000'000'000'000'000LL; // 10¹⁷

/// Whether `amount` is within ±MaxMeaningfulAmount (NaN is not).
inline bool IsMeaningfulAmount(double amount)
{
    return std::fabs(amount) <= MaxMeaningfulAmount;
}

/// Exact cents of an amount the engine has already rounded to cents, held within
/// ±MaxMeaningfulCents (beyond it the limit, NaN gives 0), so two of them add or subtract
/// without overflow; longer sums go through TCentsSum.
inline long long ToCents(double amount)
{
    const double cents = amount * 100;
    if (std::isnan(cents))
        return 0;
    if (cents >= double(MaxMeaningfulCents))
        return MaxMeaningfulCents;
    if (cents <= -double(MaxMeaningfulCents))
        return -MaxMeaningfulCents;
    return std::llround(cents);
}

/// Whole currency units from cents, halves away from zero.
double WholeUnits(long long cents);
