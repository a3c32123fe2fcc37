#pragma once
// Money in whole cents: the exact cents of an amount and sums of them that cannot overflow.
// Inline: the accelerated schedule adds every debt's interest every month.

#include <cmath>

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

/// A sum of cent amounts that cannot overflow. Each amount and the running total are held
/// within ±MaxMeaningfulCents; an amount or total beyond it (or NaN) pins the sum at the
/// limit and marks it out of range for good.
class TCentsSum
{
public:
    /// Adds an amount already rounded to cents.
    void Add(double amount)
    {
        if (IsMeaningfulAmount(amount)) {
            AddCents(ToCents(amount));
            return;
        }
        m_outOfRange = true;
        AddCents(std::isnan(amount) ? MaxMeaningfulCents : ToCents(amount));
    }
    void AddCents(long long cents)
    {
        // Both within ±10¹⁷ before the addition, so it cannot overflow.
        if (cents > MaxMeaningfulCents || cents < -MaxMeaningfulCents) {
            m_outOfRange = true;
            cents = cents > 0 ? MaxMeaningfulCents : -MaxMeaningfulCents;
        }
        m_cents += cents;
        if (m_cents > MaxMeaningfulCents || m_cents < -MaxMeaningfulCents) {
            m_outOfRange = true;
            m_cents = m_cents > 0 ? MaxMeaningfulCents : -MaxMeaningfulCents;
        }
    }
    /// Adds another sum; out of range when either is.
    void Add(const TCentsSum &other);

    long long Cents() const { return m_cents; }
    bool OutOfRange() const { return m_outOfRange; }

private:
    long long m_cents = 0;
    bool m_outOfRange = false;
};
