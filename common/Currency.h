#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <concepts>
#include <limits>
#include <optional>

namespace Corbalt {

// The stored currency type: a 64-bit count of ten-thousandths, range
// -922,337,203,685,477.5808 to 922,337,203,685,477.5807. Amounts that are stored or summed
// stay in it so that sums are exact. Every operation that leaves the range throws
// CorbaltError 6 "Overflow"; a division by zero throws CorbaltError 11 "Division by zero".
class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency FromRaw(qint64 tenThousandths) { return Currency(tenThousandths); }
    static Currency FromUnits(qint64 units);
    // Rounds to the nearest ten-thousandth, halves to even, on the shortest decimal text of the
    // double (so 0.00015 gives 0.0002 and 0.00025 gives 0.0002).
    static Currency FromDouble(double value);
    // Text as Conv::IsNumeric accepts it ("-1234.5", "$1,234.50", "(12.00)"), converted exactly
    // and rounded half to even; nullopt for text that is not a number. Overflow still throws.
    static std::optional<Currency> FromText(const QString &text);

    static constexpr Currency Max() { return Currency(std::numeric_limits<qint64>::max()); }
    static constexpr Currency Min() { return Currency(std::numeric_limits<qint64>::min()); }

    constexpr qint64 Raw() const { return m_raw; }
    double ToDouble() const { return static_cast<double>(m_raw) / Scale; }
    constexpr bool IsZero() const { return m_raw == 0; }

    // A currency value as the book shows it: no trailing zeros ("12.5", "-3", "0.0001").
    QString ToString() const;
    // Conv::Format of this value, digits taken exactly.
    QString Format(const QString &pattern) const;

    Currency Abs() const;
    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }

    // Exact for whole multipliers.
    friend Currency operator*(Currency a, std::integral auto n) { return a.times(static_cast<qint64>(n)); }
    friend Currency operator*(std::integral auto n, Currency a) { return a.times(static_cast<qint64>(n)); }
    // The product in double, rounded back half to even: the rule by which payouts on a currency
    // amount times a double are computed.
    friend Currency operator*(Currency a, double factor) { return FromDouble(a.ToDouble() * factor); }
    friend Currency operator*(double factor, Currency a) { return FromDouble(a.ToDouble() * factor); }
    // Rounded half to even to the ten-thousandth; exact for whole divisors.
    friend Currency operator/(Currency a, std::integral auto n) { return a.dividedBy(static_cast<qint64>(n)); }
    friend Currency operator/(Currency a, double divisor) { return a.dividedBy(divisor); }
    // The ratio of two amounts.
    friend double operator/(Currency a, Currency b) { return a.ratio(b); }

    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(qint64 raw)
        : m_raw(raw)
    {
    }
    Currency times(qint64 n) const;
    Currency dividedBy(qint64 n) const;
    Currency dividedBy(double divisor) const;
    double ratio(Currency other) const;

    qint64 m_raw = 0;
};

} // namespace Corbalt

Q_DECLARE_METATYPE(Corbalt::Currency)
