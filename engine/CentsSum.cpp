/*
 * Merges another cent sum into this one, keeping the out-of-range flag sticky.
 */
#include "engine/CentsSum.h"

#include <cmath>

void TCentsSum::Add(const TCentsSum &other)
{
    AddCents(other.m_cents);
    m_outOfRange = m_outOfRange || other.m_outOfRange;
}
