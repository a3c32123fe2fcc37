#include "engine/Money.h"

#include <cstdint>

namespace {

using Int128 = __int128;

// n / d rounded half away from zero; d > 0.
template <class Int>
Int DivideHalfAway(Int n, Int d)
{
    Int q = n / d;
    const Int r = n % d; // same sign as n
    if (2 * (r < 0 ? -r : r) >= d)
        q += n < 0 ? -1 : 1;
    return q;
}

} // namespace

double MoneyTimesRate(double amount, double percent, int periods, double plus)
{
    // The amounts and the rate in ten-thousandths, as written to 4 decimals.
    const double a = std::round(amount * 10000);
    const double r = std::round(percent * 10000);
    const double p = plus == 0 ? 0.0 : std::round(plus * 10000); // most calls add nothing
    double cents = 0;
    if (std::fabs(a) < 0x1p40 && std::fabs(r) < 0x1p22 && std::fabs(p) < 0x1p32 && periods >= 1 && periods <= 1000) {
        // Everyday amounts and rates: |a × r| < 2^62 and |p × 10⁶ × periods| < 2^62.
        const std::int64_t numerator =
            std::int64_t(a) * std::int64_t(r) + std::int64_t(p) * 1'000'000 * std::int64_t(periods);
        cents = double(DivideHalfAway<std::int64_t>(numerator, std::int64_t(100'000'000) * periods));
    } else if (std::fabs(a) < 0x1p64 && std::fabs(r) < 0x1p62 && std::fabs(p) < 0x1p64 && periods >= 1
               && periods <= 1000) {
        // |a × r| < 2^126 and |p × 10⁶ × periods| < 2^94: below 2^127. (NaN fails every test.)
        const Int128 numerator = Int128(a) * Int128(r) + Int128(p) * 1'000'000 * periods;
        cents = double(DivideHalfAway<Int128>(numerator, Int128(100'000'000) * periods));
    } else {
        return RoundToCents(amount * percent / (100.0 * periods) + plus);
    }
    // The double RoundToCents returns for this many cents.
    return cents * (1.0 / (10 * 10));
}

double InterestPlusOnePercent(double apr, double balance)
{
    return MoneyTimesRate(balance, apr + 12, 12);
}

double InterestPlusFive(double apr, double balance)
{
    if (apr == 0)
        return 5.00;
    return MoneyTimesRate(balance, apr, 12, 5);
}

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
