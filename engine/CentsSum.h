#pragma once
// Sums of cent amounts that cannot overflow.
// Inline: the accelerated schedule adds every debt's interest every month.

#include "engine/Money.h"

#include <cmath>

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
