#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>

// Exact decimal digits behind the conversion module and Currency. Binary doubles are turned into
// decimal text once, here, so that rounding decides on the decimal value a user sees.
namespace Corbalt::detail {

struct Decimal
{
    bool negative = false;
    std::string digits; // significant digits, no leading or trailing zeros; empty for zero
    int exponent = 0;   // value = digits x 10^exponent

    bool IsZero() const { return digits.empty(); }

    // Shortest text that reads back as the same double (significant == 0), or that many
    // significant digits. Not for NaN or infinities.
    static Decimal FromDouble(double value, int significant = 0);
    static Decimal FromInteger(qint64 value);
    static Decimal FromUnsigned(quint64 value, bool negative);
    // raw x 10^-scale
    static Decimal FromScaled(qint64 raw, int scale);
    // digits x 10^exponent; digits may carry leading or trailing zeros.
    static Decimal FromDigits(bool negative, std::string digits, long exponent);

    enum class Rounding { HalfEven, HalfAwayFromZero };
    Decimal Rounded(int places, Rounding mode) const;

    // The digits before the point ("" when the value is below one) and exactly `places` digits
    // after it, padded with zeros; the value must already be rounded to `places`.
    std::string IntegerDigits() const;
    std::string FractionDigits(int places) const;

    Decimal Shifted(int powerOfTen) const; // value x 10^powerOfTen

    // The value as a double; nullopt when beyond the range of a double.
    std::optional<double> ToDouble() const;
    // value x 10^scale when that is a whole number within 64 bits (after rounding by the caller).
    std::optional<qint64> ToScaled(int scale) const;
};

// Reads the number text Conv::IsNumeric accepts (US conventions): blanks around it,
// a sign before or after, "$", "," between integer digits, one '.', an exponent with E or D,
// parentheses for a negative amount, and "&H" hex / "&O" octal integers.
std::optional<Decimal> ParseNumericText(QStringView text);

// The integer reading of "&H"/"&O" digits: values that fit 16 bits are 16-bit
// two's complement, those that fit 32 bits are 32-bit (so "&HFFFF" is -1).
qint64 FoldRadixValue(quint64 value);
// The value of a digit in radix 8, 10 or 16, or -1.
int RadixDigit(QChar c, int radix);

} // namespace Corbalt::detail
