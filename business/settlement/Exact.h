#pragma once

#include "common/Currency.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Corbalt::detail {
struct Decimal;
}

namespace Corbalt::Settlement {

namespace detail {

// A whole number of any size, zero or more. Only what exact odds arithmetic needs.
class BigUnsigned
{
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    bool IsZero() const { return m_limbs.empty(); }

    friend int Compare(const BigUnsigned &a, const BigUnsigned &b);
    friend BigUnsigned operator+(const BigUnsigned &a, const BigUnsigned &b);
    // a - b for a >= b.
    friend BigUnsigned operator-(const BigUnsigned &a, const BigUnsigned &b);
    friend BigUnsigned operator*(const BigUnsigned &a, const BigUnsigned &b);
    // Quotient and remainder of a / b, b not zero.
    static void DivMod(const BigUnsigned &a, const BigUnsigned &b, BigUnsigned &quotient, BigUnsigned &remainder);

    // The value when it fits 64 bits.
    bool ToUnsigned(std::uint64_t &value) const;

private:
    void trim();
    std::size_t bitLength() const;
    bool bit(std::size_t index) const;
    void shiftLeftOne();

    std::vector<std::uint32_t> m_limbs; // least significant first, no leading zero limbs
};

} // namespace detail

// An exact rational number. Odds, stakes and payouts are priced in it so that the rounding to
// cents decides on the true value: 100 x 2.5 x 21/11 - 100 is 377.2727..., never a double a hair
// off a half cent.
class Exact
{
public:
    Exact() = default;
    static Exact FromInteger(std::int64_t value);
    static Exact FromCurrency(Currency value);
    static Exact FromDecimal(const Corbalt::detail::Decimal &value);
    // The numeric value of an odds or amount text, as the conversion module's Val reads it
    // ("-110", "+150", "1.2", "5/2" is 5, "EVEN", "OFF" and "" are 0), taken as the decimal
    // number the text shows.
    static Exact Number(const QString &text);

    int Sign() const { return m_negative ? -1 : (m_numerator.IsZero() ? 0 : 1); }
    bool IsZero() const { return m_numerator.IsZero(); }
    Exact Abs() const;

    Exact operator-() const;
    friend Exact operator+(const Exact &a, const Exact &b);
    friend Exact operator-(const Exact &a, const Exact &b);
    friend Exact operator*(const Exact &a, const Exact &b);
    // Throws CorbaltError 11 "Division by zero" for a zero divisor.
    friend Exact operator/(const Exact &a, const Exact &b);
    friend bool operator==(const Exact &a, const Exact &b) { return (a - b).IsZero(); }
    friend bool operator<(const Exact &a, const Exact &b) { return (a - b).Sign() < 0; }

    // Rounded to `places` decimal places (0 to 4), a tie to the even last digit. Throws
    // CorbaltError 6 "Overflow" beyond the range of Currency.
    Currency ToCurrency(int places) const;

private:
    bool m_negative = false;
    detail::BigUnsigned m_numerator;
    detail::BigUnsigned m_denominator{1};
};

} // namespace Corbalt::Settlement
