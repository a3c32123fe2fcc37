#include "engine/StrategyOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// SQL arithmetic on REAL values: a result that is not a number is NULL.
std::optional<double> Real(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    return value;
}

// The digits SQLite's printf writes for "%!.*f": at most 16 significant ones, the rest zeros,
// each taken from a long double that is multiplied by ten after every digit.
class PrintfDigits
{
public:
    PrintfDigits(double x, int decimals)
    {
        m_value = std::fabs(static_cast<long double>(x));
        // Half a unit of the last digit, from a table of doubles scaled by 1e-10 steps.
        static constexpr double halfUnits[] = {5.0e-01, 5.0e-02, 5.0e-03, 5.0e-04, 5.0e-05,
                                               5.0e-06, 5.0e-07, 5.0e-08, 5.0e-09, 5.0e-10};
        long double rounder = halfUnits[decimals % 10];
        for (int i = decimals; i >= 10; i -= 10)
            rounder *= 1.0e-10;
        // Exponent of the double, unbiased; with few decimals for its size the value is nudged up.
        const double asDouble = static_cast<double>(m_value);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &asDouble, sizeof bits);
        const int binaryExponent = -1023 + static_cast<int>((bits >> 52) & 0x7ff);
        if (decimals + binaryExponent / 3 < 15)
            rounder += m_value * 3e-16;
        m_value += rounder;
        // To 1 <= value < 10, counting the decimal exponent; the value is above 0 now.
        long double scale = 1.0;
        while (m_value >= 1e100 * scale && m_exponent <= 350) {
            scale *= 1e100;
            m_exponent += 100;
        }
        while (m_value >= 1e10 * scale && m_exponent <= 350) {
            scale *= 1e10;
            m_exponent += 10;
        }
        while (m_value >= 10.0 * scale && m_exponent <= 350) {
            scale *= 10.0;
            ++m_exponent;
        }
        m_value /= scale;
        while (m_value < 1e-8) {
            m_value *= 1e8;
            m_exponent -= 8;
        }
        while (m_value < 1.0) {
            m_value *= 10.0;
            --m_exponent;
        }
    }
    int Exponent() const { return m_exponent; }
    int Next()
    {
        if (m_significant <= 0)
            return 0;
        --m_significant;
        const int digit = static_cast<int>(m_value);
        m_value = (m_value - digit) * 10.0;
        return digit;
    }

private:
    long double m_value = 0;
    int m_exponent = 0;
    int m_significant = 16;
};

// SQLite's reading of a decimal text: up to 18 digits in a 64-bit significand, digits past
// it dropped, then divided by a long double power of ten.
class AtofReader
{
public:
    void IntegerDigit(int digit)
    {
        if (m_full) {
            ++m_exponent;
            return;
        }
        m_significand = m_significand * 10 + digit;
        m_full = m_significand >= Limit;
    }
    void FractionDigit(int digit)
    {
        if (m_significand < Limit) {
            m_significand = m_significand * 10 + digit;
            --m_exponent;
        }
    }
    double Value(bool negative) const
    {
        std::int64_t s = m_significand;
        int e = m_exponent;
        if (s == 0)
            return negative ? -0.0 : 0.0;
        while (e > 0 && s < std::numeric_limits<std::int64_t>::max() / 10) {
            s *= 10;
            --e;
        }
        while (e < 0 && s % 10 == 0) {
            s /= 10;
            ++e;
        }
        if (negative)
            s = -s;
        if (e == 0)
            return static_cast<double>(s);
        int left = std::abs(e);
        long double scale = 1.0;
        while (left % 22 != 0) {
            scale *= 1.0e+1;
            --left;
        }
        for (; left > 0; left -= 22)
            scale *= 1.0e+22;
        return static_cast<double>(e < 0 ? s / scale : s * scale);
    }

private:
    static constexpr std::int64_t Limit = (std::numeric_limits<std::int64_t>::max() - 9) / 10;
    std::int64_t m_significand = 0;
    int m_exponent = 0;
    bool m_full = false;
};

// A strategy's sort key of one debt; no value sorts last.
std::optional<double> StrategyKey(const TOrderKeys &keys, bool avalanche)
{
    return avalanche ? keys.Avalanche : keys.Snowball;
}

} // namespace

double SqlRound(double x, int digits)
{
    digits = std::clamp(digits, 0, 30);
    // Nothing after the point to round (or no number at all).
    if (!(x >= -4503599627370496.0 && x <= 4503599627370496.0))
        return x;
    if (digits == 0)
        return static_cast<double>(static_cast<std::int64_t>(x + (x < 0 ? -0.5 : 0.5)));
    PrintfDigits printed(x, digits);
    AtofReader reader;
    int e = printed.Exponent();
    if (e >= 0) {
        for (; e >= 0; --e)
            reader.IntegerDigit(printed.Next());
    }
    int decimals = digits;
    // Zeros between the point and the first significant digit.
    for (++e; e < 0 && decimals > 0; --decimals, ++e)
        reader.FractionDigit(0);
    while (decimals-- > 0)
        reader.FractionDigit(printed.Next());
    return reader.Value(x < 0);
}

TOrderKeys OrderKeys(const TDebts &debt)
{
    TOrderKeys keys;
    if (const auto interest = Real(debt.Balance * debt.APR); interest && Real(*interest / 1200.0))
        keys.OMI = SqlRound(*interest / 1200.0, 2);
    if (!keys.OMI)
        return keys;
    const std::optional<double> divisor = Real(debt.Balance + *keys.OMI);
    const std::optional<double> whole = divisor ? Real(*divisor + 0.01) : std::nullopt;
    if (!whole || *whole == 0)
        return keys;
    if (const auto ratio = Real(debt.Payment / *whole))
        keys.Snowball = SqlRound(*ratio, 12);
    if (keys.Snowball)
        if (const auto sum = Real(debt.APR + *keys.Snowball))
            keys.Avalanche = SqlRound(*sum, 12);
    return keys;
}

std::vector<std::size_t> OrderOf(const std::vector<TDebts> &debts, const QString &strategy)
{
    const bool avalanche = strategy == QLatin1String("Avalanche");
    const bool snowball = strategy == QLatin1String("Snowball");
    std::vector<std::size_t> order(debts.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (avalanche || snowball) {
        std::vector<std::optional<double>> key(debts.size());
        for (std::size_t i = 0; i < debts.size(); ++i)
            key[i] = StrategyKey(OrderKeys(debts[i]), avalanche);
        std::stable_sort(order.begin(), order.end(), [&key](std::size_t a, std::size_t b) {
            return key[a] && (!key[b] || *key[a] > *key[b]);
        });
    } else {
        std::stable_sort(order.begin(), order.end(),
                         [&debts](std::size_t a, std::size_t b) { return debts[a].Priority < debts[b].Priority; });
    }
    return order;
}

std::vector<TDebts> InOrder(const std::vector<TDebts> &debts, const QString &strategy)
{
    std::vector<TDebts> out;
    out.reserve(debts.size());
    for (std::size_t i : OrderOf(debts, strategy))
        out.push_back(debts[i]);
    return out;
}
