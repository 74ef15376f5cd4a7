/*
 * Keeps amounts as whole ten-thousandths and raises Overflow rather than let an amount wrap.
 * Doubles and text pass through Decimal and share one rounding step, fromDecimal; work with whole
 * numbers stays in integers, guarded by checked builtins or a 128-bit quotient. The operators
 * declared in the header end up in the members here, so their range and zero checks sit in one
 * place.
 */
#include "common/Currency.h"

#include "common/Conversion.h"
#include "common/Decimal.h"
#include "common/RuntimeErrors.h"

#include <QVariant>

#include <cmath>

namespace Corbalt {

namespace {

const QString Source = QStringLiteral("Currency");

[[noreturn]] void overflow() { RuntimeError::Raise(RuntimeError::Overflow, Source); }

Currency fromDecimal(const detail::Decimal &value)
{
    // Once rounded, no digit is left below the fourth place, so an empty ToScaled can only mean
    // the amount is too large. 0.00025 rounds to 0.0002 and gives raw 2.
    const auto raw = value.Rounded(4, detail::Decimal::Rounding::HalfEven).ToScaled(4);
    if (!raw)
        overflow();
    return Currency::FromRaw(*raw);
}

// QVariant::toDouble() and toString() of a held amount work as for the built-in numbers.
[[maybe_unused]] const bool g_convertersRegistered = [] {
    QMetaType::registerConverter<Currency, double>(&Currency::ToDouble);
    QMetaType::registerConverter<Currency, QString>(&Currency::ToString);
    return true;
}();

} // namespace

Currency Currency::FromUnits(qint64 units)
{
    qint64 raw;
    if (__builtin_mul_overflow(units, Scale, &raw))
        overflow();
    return Currency(raw);
}

Currency Currency::FromDouble(double value)
{
    if (!std::isfinite(value))
        overflow();
    return fromDecimal(detail::Decimal::FromDouble(value));
}

std::optional<Currency> Currency::FromText(const QString &text)
{
    const auto value = detail::ParseNumericText(text);
    if (!value)
        return std::nullopt;
    return fromDecimal(*value);
}

QString Currency::ToString() const
{
    // The magnitude is negated as unsigned because the minimum has no positive qint64.
    const quint64 magnitude = m_raw < 0 ? 0 - static_cast<quint64>(m_raw) : static_cast<quint64>(m_raw);
    QString text = QString::number(magnitude / Scale);
    quint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        // Dropping a zero also narrows the field, which keeps the leading zeros: raw 125000 leaves
        // fraction 5 in one place, "12.5", while raw 1 keeps four places, "0.0001".
        int places = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, places, 10, QLatin1Char('0'));
    }
    return m_raw < 0 ? QLatin1Char('-') + text : text;
}

QString Currency::Format(const QString &pattern) const
{
    return Conv::Format(QVariant::fromValue(*this), pattern);
}

Currency Currency::Abs() const
{
    return m_raw < 0 ? -*this : *this;
}

Currency Currency::operator-() const
{
    // The minimum has no positive counterpart in 64 bits; Abs relies on this check too.
    if (m_raw == std::numeric_limits<qint64>::min())
        overflow();
    return Currency(-m_raw);
}

// The builtins store the wrapped result even when they report an overflow, so the amount is
// only changed once the result is known to fit.
Currency &Currency::operator+=(Currency other)
{
    qint64 raw;
    if (__builtin_add_overflow(m_raw, other.m_raw, &raw))
        overflow();
    m_raw = raw;
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    qint64 raw;
    if (__builtin_sub_overflow(m_raw, other.m_raw, &raw))
        overflow();
    m_raw = raw;
    return *this;
}

Currency Currency::times(qint64 n) const
{
    qint64 raw;
    if (__builtin_mul_overflow(m_raw, n, &raw))
        overflow();
    return Currency(raw);
}

Currency Currency::dividedBy(qint64 n) const
{
    if (n == 0)
        RuntimeError::Raise(RuntimeError::DivisionByZero, Source);
    // In 128 bits neither the minimum divided by -1 nor twice the remainder can overflow.
    const __int128 dividend = m_raw;
    const __int128 divisor = n;
    __int128 quotient = dividend / divisor;
    const __int128 remainder = dividend % divisor;
    if (remainder != 0) {
        const __int128 twice = 2 * (remainder < 0 ? -remainder : remainder);
        const __int128 absDivisor = divisor < 0 ? -divisor : divisor;
        // Division truncates, so a remainder above half, or a half beside an odd quotient, moves
        // it away from zero: 5 / 2 stays 2, 7 / 2 becomes 4. The direction comes from the operands
        // because the quotient may be 0, as in -3 / 4, which gives -1.
        if (twice > absDivisor || (twice == absDivisor && quotient % 2 != 0))
            quotient += ((dividend < 0) != (divisor < 0)) ? -1 : 1;
    }
    if (quotient > std::numeric_limits<qint64>::max() || quotient < std::numeric_limits<qint64>::min())
        overflow();
    return Currency(static_cast<qint64>(quotient));
}

Currency Currency::dividedBy(double divisor) const
{
    if (divisor == 0)
        RuntimeError::Raise(RuntimeError::DivisionByZero, Source);
    return FromDouble(ToDouble() / divisor);
}

double Currency::ratio(Currency other) const
{
    if (other.m_raw == 0)
        RuntimeError::Raise(RuntimeError::DivisionByZero, Source);
    return static_cast<double>(m_raw) / static_cast<double>(other.m_raw);
}

} // namespace Corbalt
