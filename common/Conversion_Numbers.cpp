/*
 * Turns variants, doubles, currency amounts and text into doubles, 16- and 32-bit whole numbers
 * and Currency, and tells which values count as numeric. Floating, integer and date variants reach
 * the whole-number conversions through CDbl, while currency and text stay decimal until one final
 * half-to-even rounding. Val stands apart, scanning as much leading text as it can use, whereas
 * the other text conversions raise TypeMismatch when the parser rejects the text. In the
 * conversions from a variant, an empty one becomes zero and Null raises InvalidUseOfNull.
 * NumberDecimal reports both as an empty optional instead, so its callers must test the result.
 */
#include "common/Conversion.h"
#include "common/Conversion_p.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"

#include <cmath>
#include <limits>

namespace Corbalt::detail {

// Currency is a custom metatype without a built-in QMetaType constant, so it is compared at run
// time and cannot be a case in the switches on typeId.
bool IsCurrency(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Currency>();
}

// Judges by stored type alone. Text is not counted even when it reads as a number, nor are dates,
// so callers test those separately.
bool IsNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return IsCurrency(value);
    }
}

// Gives the decimal form of a number or numeric text, or an empty optional when there is none. The
// significant argument affects floating-point input only.
std::optional<Decimal> NumberDecimal(const QVariant &value, int significant)
{
    if (Variant::IsEmpty(value) || Variant::IsNull(value))
        return std::nullopt;
    // Raw holds ten-thousandths, so a raw 12345 becomes 1.2345 exactly, without passing through a
    // double.
    if (IsCurrency(value))
        return Decimal::FromScaled(value.value<Currency>().Raw(), 4);
    switch (value.typeId()) {
    // True counts as -1, not 1; CDbl uses the same rule, and the two must agree.
    case QMetaType::Bool:
        return Decimal::FromInteger(value.toBool() ? -1 : 0);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Infinity and NaN have no decimal form.
        if (!std::isfinite(d))
            return std::nullopt;
        return Decimal::FromDouble(d, significant);
    }
    // These types can hold values above the signed 64-bit maximum, which the toLongLong path in
    // the default case could not represent.
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return Decimal::FromUnsigned(value.toULongLong(), false);
    case QMetaType::QString:
        return ParseNumericText(value.toString());
    case QMetaType::QByteArray:
        return ParseNumericText(QString::fromUtf8(value.toByteArray()));
    default:
        if (IsNumberType(value))
            return Decimal::FromInteger(value.toLongLong());
        return std::nullopt;
    }
}

} // namespace Corbalt::detail

namespace Corbalt::Conv {

using detail::ConvSource;
using detail::Decimal;

namespace {

using detail::raise;

bool isValBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

double decimalToDouble(const Decimal &value)
{
    const auto d = value.ToDouble();
    if (!d)
        raise(RuntimeError::Overflow);
    return *d;
}

// Rounds to a whole number and raises Overflow outside the range of Int: 2.5 gives 2, 3.5 gives 4,
// and 32767.5 rounds to 32768, which is too large for qint16.
template <typename Int>
Int wholeFromDouble(double value)
{
    // NaN compares false with both limits, so it would slip through the range test below and reach
    // an undefined cast. Infinity needs no such test because it exceeds a limit.
    if (std::isnan(value))
        raise(RuntimeError::Overflow);
    // nearbyint rounds halves to even under the default rounding mode.
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<Int>::min() || rounded > std::numeric_limits<Int>::max())
        raise(RuntimeError::Overflow);
    return static_cast<Int>(rounded);
}

// Decimal counterpart of wholeFromDouble with the same rounding. An empty result from ToScaled is
// treated as Overflow, like a value outside Int.
template <typename Int>
Int wholeFromDecimal(const Decimal &value)
{
    const auto whole = value.Rounded(0, Decimal::Rounding::HalfEven).ToScaled(0);
    if (!whole || *whole < std::numeric_limits<Int>::min() || *whole > std::numeric_limits<Int>::max())
        raise(RuntimeError::Overflow);
    return static_cast<Int>(*whole);
}

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

QString textOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                    : value.toString();
}

// Currency and text are handled before the CDbl fallback so that a decimal fraction is rounded
// from its exact digits, not from a nearby binary value. An empty variant falls through to CDbl
// and gives 0.
template <typename Int>
Int wholeFromVariant(const QVariant &value)
{
    if (Variant::IsNull(value))
        raise(RuntimeError::InvalidUseOfNull);
    if (detail::IsCurrency(value))
        return wholeFromDecimal<Int>(Decimal::FromScaled(value.value<Currency>().Raw(), 4));
    if (isText(value)) {
        const auto number = detail::ParseNumericText(textOf(value));
        if (!number)
            raise(RuntimeError::TypeMismatch);
        return wholeFromDecimal<Int>(*number);
    }
    return wholeFromDouble<Int>(CDbl(value));
}

} // namespace

// Reads the longest numeric prefix and ignores the rest, so "12abc" gives 12 and text without a
// number gives 0 instead of an error. Blanks are removed first, even between digits, so "1 2 3"
// gives 123.
double Val(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (!isValBlank(c))
            s.append(c);
    }
    // Past the end this yields a null character, which equals no sign, marker or exponent letter,
    // so the lookahead below needs no bounds checks.
    const auto at = [&](qsizetype i) { return i < s.size() ? s[i] : QChar(); };

    if (at(0) == QLatin1Char('&')) {
        const QChar kind = at(1).toUpper();
        const int radix = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (radix == 0)
            return 0;
        quint64 value = 0;
        for (qsizetype i = 2; i < s.size(); ++i) {
            // A character that is not a digit in this radix ends the number, so "&O178" reads only
            // 17, octal for 15.
            const int digit = detail::RadixDigit(s[i], radix);
            if (digit < 0)
                break;
            value = value * radix + digit;
            // Testing after each digit keeps value within 32 bits before the next multiplication,
            // so the 64-bit accumulator cannot wrap however long the text is.
            if (value > 0xFFFFFFFFu)
                raise(RuntimeError::Overflow);
        }
        return static_cast<double>(detail::FoldRadixValue(value));
    }

    bool negative = false;
    std::string digits;
    qsizetype i = 0;
    if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-')) {
        negative = at(i) == QLatin1Char('-');
        ++i;
    }
    bool anyDigit = false;
    bool point = false;
    int fraction = 0;
    for (; i < s.size(); ++i) {
        // The point is left out of digits and only the places after it are counted. A second point
        // ends the number, so "1.2.3" reads as 1.2.
        if (isDigit(s[i])) {
            digits.push_back(static_cast<char>(s[i].unicode()));
            anyDigit = true;
            if (point)
                ++fraction;
        } else if (s[i] == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0;
    long exponent = 0;
    const QChar e = at(i).toUpper();
    // D marks an exponent just as E does. With no digits after the marker the exponent stays 0, so
    // "5E" gives 5.
    if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
        qsizetype j = i + 1;
        int sign = 1;
        if (at(j) == QLatin1Char('+') || at(j) == QLatin1Char('-')) {
            sign = at(j) == QLatin1Char('-') ? -1 : 1;
            ++j;
        }
        for (; j < s.size() && isDigit(s[j]); ++j)
            exponent = std::min<long>(exponent * 10 + (s[j].unicode() - '0'), 100000);
        exponent *= sign;
    }
    // Each fractional place lowers the exponent by one: "1.5E3" has digits 15, fraction 1 and
    // exponent 3, giving 15 times 10 to the power 2, or 1500.
    return decimalToDouble(Decimal::FromDigits(negative, std::move(digits), exponent - fraction));
}

bool IsNumeric(const QString &text)
{
    return detail::ParseNumericText(text).has_value();
}

// An empty variant is numeric and Null is not. Dates answer false even though CDbl accepts them.
bool IsNumeric(const QVariant &value)
{
    if (Variant::IsEmpty(value))
        return true;
    if (Variant::IsNull(value))
        return false;
    if (detail::IsNumberType(value))
        return true;
    if (isText(value))
        return IsNumeric(textOf(value));
    return false;
}

qint16 CInt(double value) { return wholeFromDouble<qint16>(value); }
qint16 CInt(Currency value) { return wholeFromDecimal<qint16>(Decimal::FromScaled(value.Raw(), 4)); }
qint16 CInt(const QVariant &value) { return wholeFromVariant<qint16>(value); }
qint32 CLng(double value) { return wholeFromDouble<qint32>(value); }
qint32 CLng(Currency value) { return wholeFromDecimal<qint32>(Decimal::FromScaled(value.Raw(), 4)); }
qint32 CLng(const QVariant &value) { return wholeFromVariant<qint32>(value); }

// Every supported type has its own route to a double, and a type matching none raises
// TypeMismatch. Boolean and the unsigned 64-bit types must come before the general integer route,
// which would turn True into 1 and cannot hold the largest unsigned values.
double CDbl(const QVariant &value)
{
    if (Variant::IsEmpty(value))
        return 0;
    if (Variant::IsNull(value))
        raise(RuntimeError::InvalidUseOfNull);
    if (detail::IsCurrency(value))
        return value.value<Currency>().ToDouble();
    if (detail::IsDateType(value))
        return DateToSerial(detail::DateOfType(value));
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return static_cast<double>(value.toULongLong());
    default:
        break;
    }
    if (detail::IsNumberType(value))
        return static_cast<double>(value.toLongLong());
    if (isText(value)) {
        const auto number = detail::ParseNumericText(textOf(value));
        if (!number)
            raise(RuntimeError::TypeMismatch);
        return decimalToDouble(*number);
    }
    raise(RuntimeError::TypeMismatch);
}

Currency CCur(double value) { return Currency::FromDouble(value); }

// Text goes to Currency's own parser, and integers are scaled as decimals so that large ones are
// not first rounded to a double.
Currency CCur(const QVariant &value)
{
    if (Variant::IsEmpty(value))
        return Currency();
    if (Variant::IsNull(value))
        raise(RuntimeError::InvalidUseOfNull);
    if (detail::IsCurrency(value))
        return value.value<Currency>();
    if (isText(value)) {
        const auto amount = Currency::FromText(textOf(value));
        if (!amount)
            raise(RuntimeError::TypeMismatch);
        return *amount;
    }
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float || detail::IsDateType(value))
        return Currency::FromDouble(CDbl(value));
    if (detail::IsNumberType(value)) {
        // The significant argument of 0 has no effect, since floating-point values were dealt with
        // above. True becomes -1 and then raw -10000.
        const auto number = detail::NumberDecimal(value, 0);
        const auto raw = number ? number->ToScaled(4) : std::nullopt;
        if (!raw)
            raise(RuntimeError::Overflow);
        return Currency::FromRaw(*raw);
    }
    raise(RuntimeError::TypeMismatch);
}

} // namespace Corbalt::Conv
