#include "engine/CentsSum.h"

#include <cmath>

double WholeUnits(long long cents)
{
    // Quotient and remainder, so no cents value can overflow.
    long long whole = cents / 100;
    const long long rest = cents % 100;
    if (rest >= 50)
        ++whole;
    else if (rest <= -50)
        --whole;
    return static_cast<double>(whole);
}

void TCentsSum::Add(const TCentsSum &other)
{
    AddCents(other.m_cents);
    m_outOfRange = m_outOfRange || other.m_outOfRange;
}
