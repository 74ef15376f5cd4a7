/*
 * Holds a number as a sign, a digit string and a power of ten, so rounding and scaling work on
 * decimal digits instead of binary fractions. Doubles, integers and user text are turned into that
 * form, and the results leave as digit strings, a double or a scaled 64-bit integer. The factories
 * and Rounded finish with normalize, directly or through one another, because zero tests, tie
 * detection and length checks rely on digits without outer zeros. Callers round before they ask
 * for FractionDigits or ToScaled, as neither rounds.
 */
#include "common/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace Corbalt::detail {

namespace {

// Far beyond any double or amount; keeps exponent arithmetic well inside int.
constexpr int ExponentCap = 200000;

// Restores the digit rule without changing the value: "00120" with exponent 0 becomes "12" with
// exponent 1. A zero loses its digits and exponent but keeps its sign, so negative zero survives.
void normalize(Decimal &d)
{
    const auto first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    d.digits.erase(0, first);
    const auto last = d.digits.find_last_not_of('0');
    d.exponent += static_cast<int>(d.digits.size() - 1 - last);
    d.digits.erase(last + 1);
}

// [-]digits[.digits][e[+-]digits], as std::to_chars writes it.
Decimal parseCharsText(const char *begin, const char *end)
{
    Decimal d;
    const char *p = begin;
    if (p < end && *p == '-') {
        d.negative = true;
        ++p;
    }
    int fraction = 0;
    bool afterPoint = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        d.digits.push_back(*p);
        if (afterPoint)
            ++fraction;
    }
    int exponent = 0;
    if (p < end && *p == 'e')
        exponent = std::atoi(std::string(p + 1, end).c_str());
    // Each digit after the point lowers the exponent by one: "1.25e-3" gives digits 125 and
    // exponent -5.
    d.exponent = exponent - fraction;
    normalize(d);
    return d;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n') || c == QChar(0xA0);
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

int RadixDigit(QChar c, int radix)
{
    int value = -1;
    if (isDigit(c))
        value = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        value = c.unicode() - 'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        value = c.unicode() - 'A' + 10;
    // Rejects digits too large for the radix, such as 8 in octal; the -1 of an unknown character
    // passes through.
    return value < radix ? value : -1;
}

Decimal Decimal::FromDigits(bool negative, std::string digits, long exponent)
{
    Decimal d;
    d.negative = negative;
    d.digits = std::move(digits);
    d.exponent = static_cast<int>(std::clamp<long>(exponent, -ExponentCap, ExponentCap));
    normalize(d);
    return d;
}

Decimal Decimal::FromDouble(double value, int significant)
{
    char buffer[64];
    // In scientific form the precision counts only digits after the point, hence one less than the
    // significant digits wanted.
    const auto result = significant > 0
        ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                        significant - 1)
        : std::to_chars(buffer, buffer + sizeof buffer, value);
    return parseCharsText(buffer, result.ptr);
}

Decimal Decimal::FromUnsigned(quint64 value, bool negative)
{
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(value);
    normalize(d);
    return d;
}

Decimal Decimal::FromInteger(qint64 value)
{
    // Negating as unsigned also gives the right magnitude for the smallest qint64.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    return FromUnsigned(magnitude, value < 0);
}

Decimal Decimal::FromScaled(qint64 raw, int scale)
{
    return FromInteger(raw).Shifted(-scale);
}

Decimal Decimal::Shifted(int powerOfTen) const
{
    Decimal d = *this;
    // Zero keeps exponent 0, whatever the shift.
    if (!d.IsZero())
        d.exponent = std::clamp(d.exponent + powerOfTen, -ExponentCap, ExponentCap);
    return d;
}

Decimal Decimal::Rounded(int places, Rounding mode) const
{
    // 1.25 is 125 with exponent -2, so rounding to one place drops one digit. Zero or less means
    // the value has no digits beyond that place.
    const int cut = -places - exponent; // digits to drop on the right
    if (IsZero() || cut <= 0)
        return *this;
    Decimal r;
    r.negative = negative;
    const int n = static_cast<int>(digits.size());
    if (cut > n)
        return r; // below a tenth of the last place kept: rounds to zero
    std::string kept = digits.substr(0, n - cut);
    const std::string dropped = digits.substr(n - cut);
    bool up;
    if (dropped[0] != '5')
        up = dropped[0] > '5';
    else if (dropped.size() > 1) // digits carry no trailing zeros: anything after the 5 is above half
        up = true;
    else if (mode == Rounding::HalfAwayFromZero)
        up = true;
    else
        up = !kept.empty() && ((kept.back() - '0') % 2 == 1);
    if (up) {
        // Carries through trailing nines and adds a digit if all were nines: 9.96 to one place
        // keeps "99", which becomes "100" with exponent -1, normalized to 1 with exponent 1.
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[i] == '9'; --i)
            kept[i] = '0';
        if (i >= 0)
            ++kept[i];
        else
            kept.insert(kept.begin(), '1');
    }
    r.digits = kept;
    r.exponent = -places;
    normalize(r);
    return r;
}

std::string Decimal::IntegerDigits() const
{
    if (IsZero())
        return {};
    if (exponent >= 0)
        return digits + std::string(exponent, '0');
    const int integerLength = static_cast<int>(digits.size()) + exponent;
    return integerLength > 0 ? digits.substr(0, integerLength) : std::string();
}

std::string Decimal::FractionDigits(int places) const
{
    std::string fraction;
    if (!IsZero() && exponent < 0) {
        // A negative length counts the zeros between the point and the first digit: 5 with
        // exponent -2 gives -1, so the fraction is "05".
        const int integerLength = static_cast<int>(digits.size()) + exponent;
        fraction = integerLength >= 0 ? digits.substr(integerLength)
                                      : std::string(-integerLength, '0') + digits;
    }
    // Pads short fractions, but cuts longer ones without rounding.
    fraction.resize(std::max(places, 0), '0');
    return fraction;
}

std::optional<double> Decimal::ToDouble() const
{
    if (IsZero())
        return negative ? -0.0 : 0.0;
    const std::string text = (negative ? "-" : "") + digits + 'e' + std::to_string(exponent);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // The range error covers both ends. A value of at least one must have been too large; a
        // smaller one was too close to zero and becomes a signed zero.
        if (static_cast<int>(digits.size()) + exponent > 0)
            return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    return value;
}

std::optional<qint64> Decimal::ToScaled(int scale) const
{
    if (IsZero())
        return 0;
    const int zeros = exponent + scale;
    // Negative zeros would mean digits left below the scale. The largest qint64 has 19 digits, so
    // the limit of 19 loses no valid value and keeps the product below well inside 128 bits.
    if (zeros < 0 || static_cast<int>(digits.size()) + zeros > 19)
        return std::nullopt;
    unsigned __int128 magnitude = 0;
    for (char c : digits)
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    for (int i = 0; i < zeros; ++i)
        magnitude *= 10;
    // The negative side reaches one further, to 2^63.
    const unsigned __int128 limit = static_cast<unsigned __int128>(std::numeric_limits<qint64>::max())
        + (negative ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    if (negative)
        return static_cast<qint64>(0 - static_cast<quint64>(magnitude));
    return static_cast<qint64>(magnitude);
}

// The width follows from the value, not from the digits typed: 0xFFFF gives -1, 0x10000 gives
// 65536, and 0xFFFFFFFF gives -1 again.
qint64 FoldRadixValue(quint64 value)
{
    if (value <= 0xFFFFu)
        return static_cast<qint16>(static_cast<quint16>(value));
    if (value <= 0xFFFFFFFFu)
        return static_cast<qint32>(static_cast<quint32>(value));
    return static_cast<qint64>(value);
}

std::optional<Decimal> ParseNumericText(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    if (begin == end)
        return std::nullopt;

    // Past the end this yields a null character, which matches none of the characters tested
    // below, so look-ahead needs no bounds checks.
    const auto at = [&](qsizetype i) { return i < end ? text[i] : QChar(); };
    qsizetype i = begin;

    if (text[i] == QLatin1Char('&')) {
        const QChar kind = at(i + 1).toUpper();
        const int radix = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (radix == 0 || i + 2 >= end)
            return std::nullopt;
        quint64 value = 0;
        for (i += 2; i < end; ++i) {
            const int digit = RadixDigit(text[i], radix);
            if (digit < 0)
                return std::nullopt;
            value = value * radix + digit;
            // Checked after each digit, so the 64-bit value cannot wrap however long the text is.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        return Decimal::FromInteger(FoldRadixValue(value));
    }

    const auto skipBlanks = [&] {
        while (i < end && isBlank(text[i]))
            ++i;
    };
    bool paren = false;
    bool currency = false;
    int sign = 0;
    if (at(i) == QLatin1Char('(')) {
        paren = true;
        ++i;
        skipBlanks();
    }
    // Two passes accept "$" and the sign in either order, "-$5" or "$-5", and each at most once.
    // Inside parentheses a sign is not taken.
    for (int pass = 0; pass < 2; ++pass) {
        if (!currency && at(i) == QLatin1Char('$')) {
            currency = true;
            ++i;
            skipBlanks();
        }
        if (!paren && sign == 0 && (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))) {
            sign = at(i) == QLatin1Char('-') ? -1 : 1;
            ++i;
            skipBlanks();
        }
    }

    std::string digits;
    int fraction = 0;
    bool point = false;
    bool anyDigit = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            digits.push_back(static_cast<char>(c.unicode()));
            anyDigit = true;
            if (point)
                ++fraction;
        } else if (c == QLatin1Char(',') && anyDigit && !point) {
            // Group lengths are not checked: "1,23" reads as 123.
            continue;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;

    long exponent = 0;
    const QChar e = at(i).toUpper();
    if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
        ++i;
        int expSign = 1;
        if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-')) {
            expSign = at(i) == QLatin1Char('-') ? -1 : 1;
            ++i;
        }
        // An exponent letter needs a digit after it, so "1E" is not a number.
        if (!isDigit(at(i)))
            return std::nullopt;
        // The cap keeps a long run of exponent digits from overflowing.
        for (; i < end && isDigit(text[i]); ++i)
            exponent = std::min<long>(exponent * 10 + (text[i].unicode() - '0'), ExponentCap);
        exponent *= expSign;
    }

    skipBlanks();
    // A trailing sign counts only if none came before; in "-5-" the last one stays unread and
    // fails the end check.
    if (!paren && sign == 0 && (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))) {
        sign = at(i) == QLatin1Char('-') ? -1 : 1;
        ++i;
        skipBlanks();
    }
    if (paren) {
        if (at(i) != QLatin1Char(')'))
            return std::nullopt;
        ++i;
        skipBlanks();
    }
    if (i != end)
        return std::nullopt;

    // "(1,234.50)" arrives as 123450 with fraction 2 and becomes negative 12345 with exponent -1.
    return Decimal::FromDigits(paren || sign < 0, std::move(digits), exponent - fraction);
}

} // namespace Corbalt::detail
