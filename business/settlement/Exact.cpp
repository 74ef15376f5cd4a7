/*
 * Does payout arithmetic on exact fractions, so that no rounding creeps in between steps. An Exact
 * is a sign with a numerator and denominator held as BigUnsigned, a number of any length stored in
 * 32-bit limbs, lowest first. The operators cross-multiply and do not reduce to lowest terms, so
 * the numbers grow with each step. ToCurrency ends the chain by dividing once and rounding. Two
 * rules hold throughout: a BigUnsigned result has no zero limb at its top, and zero is not
 * negative.
 */
#include "business/settlement/Exact.h"

#include "common/Conversion.h"
#include "common/Decimal.h"
#include "common/RuntimeErrors.h"

#include <algorithm>
#include <limits>

namespace Corbalt::Settlement {

namespace detail {

BigUnsigned::BigUnsigned(std::uint64_t value)
{
    // Zero ends up with no limbs at all, which is its one form. 2^32 + 5 becomes the limbs {5, 1}.
    while (value != 0) {
        m_limbs.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

// Compare decides by limb count first, and bitLength counts the leading zeros of the top limb,
// which is undefined for zero. Both need this called after any step that may leave zeros on top.
void BigUnsigned::trim()
{
    while (!m_limbs.empty() && m_limbs.back() == 0)
        m_limbs.pop_back();
}

std::size_t BigUnsigned::bitLength() const
{
    if (m_limbs.empty())
        return 0;
    // Full limbs below the top one plus the used bits of the top: {5, 1} gives 32 + (32 - 31) =
    // 33.
    return (m_limbs.size() - 1) * 32 + (32 - static_cast<std::size_t>(__builtin_clz(m_limbs.back())));
}

bool BigUnsigned::bit(std::size_t index) const
{
    const std::size_t limb = index / 32;
    // Bits past the top limb read as zero.
    return limb < m_limbs.size() && ((m_limbs[limb] >> (index % 32)) & 1u) != 0;
}

void BigUnsigned::shiftLeftOne()
{
    std::uint32_t carry = 0;
    for (std::uint32_t &limb : m_limbs) {
        const std::uint32_t next = limb >> 31;
        limb = (limb << 1) | carry;
        carry = next;
    }
    // The bit pushed out of the top limb needs a new one: {0x80000000} becomes {0, 1}.
    if (carry != 0)
        m_limbs.push_back(carry);
}

int Compare(const BigUnsigned &a, const BigUnsigned &b)
{
    if (a.m_limbs.size() != b.m_limbs.size())
        return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
    for (std::size_t i = a.m_limbs.size(); i-- > 0;) {
        if (a.m_limbs[i] != b.m_limbs[i])
            return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
    }
    return 0;
}

BigUnsigned operator+(const BigUnsigned &a, const BigUnsigned &b)
{
    BigUnsigned r;
    const std::size_t n = std::max(a.m_limbs.size(), b.m_limbs.size());
    // One spare limb takes the last carry; trim removes it when it stays zero.
    r.m_limbs.resize(n + 1);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t sum = carry + (i < a.m_limbs.size() ? a.m_limbs[i] : 0u)
            + (i < b.m_limbs.size() ? b.m_limbs[i] : 0u);
        r.m_limbs[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    r.m_limbs[n] = static_cast<std::uint32_t>(carry);
    r.trim();
    return r;
}

// Needs a >= b. Otherwise the last borrow is lost and the result is wrong, so addSigned and DivMod
// compare before they subtract.
BigUnsigned operator-(const BigUnsigned &a, const BigUnsigned &b)
{
    BigUnsigned r;
    r.m_limbs.resize(a.m_limbs.size());
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.m_limbs.size(); ++i) {
        std::int64_t diff = static_cast<std::int64_t>(a.m_limbs[i]) - borrow
            - (i < b.m_limbs.size() ? static_cast<std::int64_t>(b.m_limbs[i]) : 0);
        // A negative digit borrows 2^32 from the next limb. For {0, 1} - {1} the low limb becomes
        // 4294967295, the borrow clears the upper one, and trim drops it.
        borrow = diff < 0 ? 1 : 0;
        if (diff < 0)
            diff += std::int64_t(1) << 32;
        r.m_limbs[i] = static_cast<std::uint32_t>(diff);
    }
    r.trim();
    return r;
}

BigUnsigned operator*(const BigUnsigned &a, const BigUnsigned &b)
{
    BigUnsigned r;
    if (a.IsZero() || b.IsZero())
        return r;
    r.m_limbs.assign(a.m_limbs.size() + b.m_limbs.size(), 0);
    for (std::size_t i = 0; i < a.m_limbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.m_limbs.size(); ++j) {
            // This cannot overflow: the largest case, (2^32 - 1)^2 plus twice (2^32 - 1), is
            // exactly 2^64 - 1.
            const std::uint64_t cell = static_cast<std::uint64_t>(a.m_limbs[i]) * b.m_limbs[j] + r.m_limbs[i + j] + carry;
            r.m_limbs[i + j] = static_cast<std::uint32_t>(cell);
            carry = cell >> 32;
        }
        std::size_t k = i + b.m_limbs.size();
        while (carry != 0) {
            const std::uint64_t cell = static_cast<std::uint64_t>(r.m_limbs[k]) + carry;
            r.m_limbs[k] = static_cast<std::uint32_t>(cell);
            carry = cell >> 32;
            ++k;
        }
    }
    r.trim();
    return r;
}

// Long division in base two. b must not be zero, and the outputs must not be the same objects as
// the inputs, since they are cleared first. For 7 / 2 the remainder runs 1, 3, 3 before
// subtraction, which sets the two low quotient bits and leaves 3 remainder 1.
void BigUnsigned::DivMod(const BigUnsigned &a, const BigUnsigned &b, BigUnsigned &quotient, BigUnsigned &remainder)
{
    // Bit by bit: the numbers of a payout are a few hundred bits at most.
    quotient = BigUnsigned();
    remainder = BigUnsigned();
    const std::size_t bits = a.bitLength();
    quotient.m_limbs.assign((bits + 31) / 32, 0);
    for (std::size_t i = bits; i-- > 0;) {
        remainder.shiftLeftOne();
        if (a.bit(i)) {
            // A zero remainder has no limb to set the bit in.
            if (remainder.m_limbs.empty())
                remainder.m_limbs.push_back(0);
            remainder.m_limbs[0] |= 1u;
        }
        if (Compare(remainder, b) >= 0) {
            // The remainder was below b before the shift, so it is now below 2b and one
            // subtraction is enough.
            remainder = remainder - b;
            quotient.m_limbs[i / 32] |= 1u << (i % 32);
        }
    }
    quotient.trim();
}

bool BigUnsigned::ToUnsigned(std::uint64_t &value) const
{
    // More than two limbs means more than 64 bits; value is then left unchanged.
    if (m_limbs.size() > 2)
        return false;
    value = 0;
    for (std::size_t i = m_limbs.size(); i-- > 0;)
        value = (value << 32) | m_limbs[i];
    return true;
}

} // namespace detail

namespace {

using detail::BigUnsigned;

const QString Source = QStringLiteral("Compute Payout");

BigUnsigned powerOfTen(int exponent)
{
    BigUnsigned result(1);
    const BigUnsigned ten(10);
    for (int i = 0; i < exponent; ++i)
        result = result * ten;
    return result;
}

// Signed sum of two magnitudes.
void addSigned(bool aNegative, const BigUnsigned &a, bool bNegative, const BigUnsigned &b, bool &negative,
               BigUnsigned &magnitude)
{
    if (aNegative == bNegative) {
        negative = aNegative;
        magnitude = a + b;
        return;
    }
    // With opposite signs the smaller magnitude is taken from the larger, whose sign wins: -3 and
    // 5 give 2, positive. Equal magnitudes give zero with the sign of a, which operator+ then
    // clears.
    const int order = Compare(a, b);
    if (order >= 0) {
        negative = aNegative;
        magnitude = a - b;
    } else {
        negative = bNegative;
        magnitude = b - a;
    }
}

} // namespace

Exact Exact::FromInteger(std::int64_t value)
{
    Exact r;
    r.m_negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest 64-bit value valid, where -value would
    // overflow.
    r.m_numerator = BigUnsigned(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
    return r;
}

Exact Exact::FromCurrency(Currency value)
{
    Exact r = FromInteger(value.Raw());
    r.m_denominator = BigUnsigned(Currency::Scale);
    return r;
}

Exact Exact::FromDecimal(const Corbalt::detail::Decimal &value)
{
    Exact r;
    BigUnsigned digits;
    const BigUnsigned ten(10);
    for (const char c : value.digits)
        digits = digits * ten + BigUnsigned(static_cast<std::uint64_t>(c - '0'));
    // The value is digits times ten to the exponent: digits 125 with exponent -2 become 125/100.
    if (value.exponent >= 0) {
        r.m_numerator = digits * powerOfTen(value.exponent);
    } else {
        r.m_numerator = digits;
        r.m_denominator = powerOfTen(-value.exponent);
    }
    r.m_negative = value.negative && !r.m_numerator.IsZero();
    return r;
}

Exact Exact::Number(const QString &text)
{
    // Val gives a double; its shortest decimal text is the number the text showed.
    return FromDecimal(Corbalt::detail::Decimal::FromDouble(Conv::Val(text)));
}

Exact Exact::Abs() const
{
    Exact r = *this;
    r.m_negative = false;
    return r;
}

Exact Exact::operator-() const
{
    Exact r = *this;
    r.m_negative = !m_negative && !m_numerator.IsZero();
    return r;
}

Exact operator+(const Exact &a, const Exact &b)
{
    Exact r;
    // Cross-multiplying puts both over one denominator: 1/2 + 1/3 is 3 + 2 over 6.
    addSigned(a.m_negative, a.m_numerator * b.m_denominator, b.m_negative, b.m_numerator * a.m_denominator,
              r.m_negative, r.m_numerator);
    r.m_denominator = a.m_denominator * b.m_denominator;
    r.m_negative = r.m_negative && !r.m_numerator.IsZero();
    return r;
}

Exact operator-(const Exact &a, const Exact &b) { return a + (-b); }

Exact operator*(const Exact &a, const Exact &b)
{
    Exact r;
    r.m_numerator = a.m_numerator * b.m_numerator;
    r.m_denominator = a.m_denominator * b.m_denominator;
    r.m_negative = (a.m_negative != b.m_negative) && !r.m_numerator.IsZero();
    return r;
}

Exact operator/(const Exact &a, const Exact &b)
{
    // The numerator of b becomes part of the new denominator, so a zero must be stopped here to
    // keep denominators nonzero for DivMod.
    if (b.IsZero())
        RuntimeError::Raise(RuntimeError::DivisionByZero, Source);
    Exact r;
    r.m_numerator = a.m_numerator * b.m_denominator;
    r.m_denominator = a.m_denominator * b.m_numerator;
    r.m_negative = (a.m_negative != b.m_negative) && !r.m_numerator.IsZero();
    return r;
}

Currency Exact::ToCurrency(int places) const
{
    places = std::clamp(places, 0, 4);
    BigUnsigned quotient;
    BigUnsigned remainder;
    BigUnsigned::DivMod(m_numerator * powerOfTen(places), m_denominator, quotient, remainder);
    // A tie goes to the even last digit.
    const int half = Compare(remainder + remainder, m_denominator);
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
    std::uint64_t kept = 0;
    // Checked before the increment below, so adding one cannot wrap the 64-bit value.
    if (!quotient.ToUnsigned(kept) || kept > limit)
        RuntimeError::Raise(RuntimeError::Overflow, Source);
    if (half > 0 || (half == 0 && (kept & 1u) != 0))
        ++kept;
    // Raw currency counts ten-thousandths, so the places not asked for are filled with zeros: 1234
    // at two places is multiplied by 100 to give 123400.
    std::uint64_t scale = 1;
    for (int i = places; i < 4; ++i)
        scale *= 10;
    // Dividing the limit avoids the overflow that multiplying first could cause. It also catches a
    // value that the rounding step pushed past the limit.
    if (kept > limit / scale)
        RuntimeError::Raise(RuntimeError::Overflow, Source);
    const qint64 raw = static_cast<qint64>(kept * scale);
    return Currency::FromRaw(m_negative ? -raw : raw);
}

} // namespace Corbalt::Settlement
