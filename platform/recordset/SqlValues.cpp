/*
 * Converts single values in both directions between the database drivers and the forms the
 * recordset works with, driven by a column kind. Reading goes from ColumnReader::Read through Raw
 * and Adjust to Convert, which calls ReadValue; a value that does not suit its kind is handed back
 * as it came. Writing goes through ConvertForColumn, which throws for such a value instead. Both
 * rest on the same helpers, which read a value as a number, a date or a text. The two flag
 * functions at the end turn values into on or off, one raising an error for what it cannot read,
 * the other leaving that case to its caller.
 */
#include "platform/recordset/SqlValues.h"

#include "platform/recordset/Recordset.h"
#include "platform/recordset/Recordset_p.h"

#include "common/CorbaltError.h"
#include "common/Currency.h"
#include "common/Decimal.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlField>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace Corbalt::Platform::detail {

namespace {

// Rounds before building the money value, so a double with more places settles on four first:
// 1.23456 becomes 1.2346.
QVariant currencyValue(double value)
{
    return QVariant::fromValue(Currency::FromDouble(RoundTo4(value)));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Values

double RoundTo4(double value)
{
    // Infinity and NaN pass through unchanged, so callers that need a finite number must still
    // test for one.
    if (!std::isfinite(value))
        return value;
    // std::round takes halves away from zero. For 1.23456 the product is about 12345.6, which
    // rounds to 12346 and gives 1.2346.
    return std::round(value * 10000.0) / 10000.0;
}

// Bool is left out on purpose of the switch's list: NumberOf and decimalOf give flags their own
// branch, and KindOfValue reports them as Unknown rather than Integer. Number texts do not count
// either.
bool IsNumber(const QVariant &value)
{
    if (isCurrency(value))
        return true;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool IsDateValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

bool SameValue(const QVariant &a, const QVariant &b)
{
    const bool aNull = Variant::IsNull(a) || Variant::IsEmpty(a);
    const bool bNull = Variant::IsNull(b) || Variant::IsEmpty(b);
    if (aNull || bNull)
        return aNull == bNull;
    // The type test matters because QVariant compares numbers across types: without it an int 1
    // and a double 1.0 would count as the same value.
    return a.metaType() == b.metaType() && a == b;
}

QDateTime WallClock(const QDateTime &value)
{
    if (!value.isValid())
        return value;
    // A UTC value from the driver is a wall time it read without a zone; one with an offset is
    // an instant, shown in this computer's zone.
    const QDateTime shown = value.timeSpec() == Qt::UTC || value.timeSpec() == Qt::LocalTime ? value
                                                                                            : value.toLocalTime();
    // Rebuilding from date and time drops the zone but keeps the clock reading: 10:00 UTC becomes
    // 10:00 local, while 10:00 at offset +02:00 has already been moved to this computer's zone
    // above.
    return QDateTime(shown.date(), shown.time());
}


std::optional<double> NumberFromText(const QString &text)
{
    bool ok = false;
    // The C locale keeps the decimal point a point whatever the user's regional settings are.
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok)
        return d;
    // Texts the plain reading turns down get a second chance as money. An error thrown there only
    // means that the text is no number, so it ends as nullopt and not as an exception.
    try {
        if (const auto amount = Currency::FromText(text))
            return amount->ToDouble();
    } catch (const CorbaltError &) {
    }
    return std::nullopt;
}

std::optional<double> NumberOf(const QVariant &v)
{
    if (isCurrency(v))
        return v.value<Currency>().ToDouble();
    // Flags must be caught before IsNumber, which does not count them and would let them fall
    // through to nullopt.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (IsNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return NumberFromText(v.toString());
    return std::nullopt;
}

// hasTime follows the type for date values: a QDate reports no time, a QDateTime reports one even
// at midnight. For texts it depends on whether a time was written.
std::optional<QDateTime> DateTimeOf(const QVariant &v, bool *hasTime)
{
    if (hasTime)
        *hasTime = false;
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime) {
        if (hasTime)
            *hasTime = true;
        return WallClock(v.toDateTime());
    }
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return ParseDateTimeText(v.toString(), hasTime);
    return std::nullopt;
}

QString TextOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        // A null QString is replaced by an empty one that is not null, so an empty text cannot be
        // mistaken later for a missing value.
        return s.isNull() ? QStringLiteral("") : s;
    }
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return Variant::Text(v);
}

// Tries the ISO form first, then the month-first form with slashes. A zone suffix on an ISO text
// is accepted but does not shift the result, which keeps the clock time as written. On failure
// hasTime stays false.
std::optional<QDateTime> ParseDateTimeText(const QString &text, bool *hasTime)
{
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?)?"
        "(?:Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    static const QRegularExpression us(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?$"));
    if (hasTime)
        *hasTime = false;
    const QString s = text.trimmed();
    int year, month, day, hour = 0, minute = 0, second = 0, msec = 0;
    bool timed = false;
    if (const auto m = iso.match(s); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
        if (m.hasCaptured(4)) {
            timed = true;
            hour = m.captured(4).toInt();
            minute = m.captured(5).toInt();
            second = m.captured(6).toInt();
            // Padding and cutting to three digits turns any fraction into milliseconds: "5"
            // becomes "5000" and then 500, "123456" becomes 123, and no fraction gives 0.
            msec = (m.captured(7) + QStringLiteral("000")).left(3).toInt();
        }
    } else if (const auto u = us.match(s); u.hasMatch()) {
        month = u.captured(1).toInt();
        day = u.captured(2).toInt();
        year = u.captured(3).toInt();
        // Years 00 to 29 fall in the 2000s and 30 to 99 in the 1900s: "29" is 2029, "30" is 1930.
        // Four-digit years are taken as they stand.
        if (u.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900; // the window for two-digit years
        if (u.hasCaptured(4)) {
            timed = true;
            hour = u.captured(4).toInt();
            minute = u.captured(5).toInt();
            second = u.captured(6).toInt();
            const QString ampm = u.captured(7).toUpper();
            if (!ampm.isEmpty()) {
                // With AM or PM only the hours 1 to 12 make sense, so "13:05 PM" is refused. Then
                // "1:05 PM" becomes 13:05, "12:30 AM" becomes 0:30 and "12:30 PM" stays.
                if (hour < 1 || hour > 12)
                    return std::nullopt;
                if (ampm == QLatin1String("PM") && hour != 12)
                    hour += 12;
                else if (ampm == QLatin1String("AM") && hour == 12)
                    hour = 0;
            }
        }
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    // The patterns only check the number of digits. The calendar and clock are checked here, so
    // 2024-02-30 or 25:00 gives nullopt.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (hasTime)
        *hasTime = timed;
    return QDateTime(date, time);
}

// Stricter than ParseDateTimeText, because it decides whether a text in an untyped column is a
// date at all. It wants two-digit fields, seconds whenever there is a time, and no surrounding
// blanks or zone, so "2024-3-5" and "3/5/2024" remain texts.
std::optional<QDateTime> StoredDateText(const QString &text, bool *hasTime)
{
    static const QRegularExpression stored(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(?:[ T]\\d{2}:\\d{2}:\\d{2}(?:\\.\\d{1,9})?)?$"));
    if (hasTime)
        *hasTime = false;
    if (!stored.match(text).hasMatch())
        return std::nullopt;
    return ParseDateTimeText(text, hasTime);
}

QVariant ReadValue(const QVariant &raw, bool isNull, ColumnKind kind)
{
    if (isNull || !raw.isValid() || raw.isNull())
        return Variant::Null();
    switch (kind) {
    case ColumnKind::Integer: {
        if (raw.typeId() == QMetaType::Int)
            return raw; // already in its form
        bool ok = false;
        const qlonglong n = raw.toLongLong(&ok);
        // A whole number keeps all its digits this way, which a detour through double would lose
        // above 2^53. Doubles skip this line and are rounded below, halves away from zero, so 2.5
        // reads as 3.
        if (ok && raw.typeId() != QMetaType::Double)
            return integerValue(n);
        if (const auto d = NumberOf(raw); d && std::isfinite(*d))
            return integerValue(static_cast<qint64>(std::llround(*d)));
        return raw;
    }
    case ColumnKind::Double:
        if (const auto d = NumberOf(raw))
            return *d;
        return raw;
    case ColumnKind::Numeric:
        if (const auto d = NumberOf(raw))
            return RoundTo4(*d);
        return raw;
    case ColumnKind::Currency:
        if (isCurrency(raw))
            return raw;
        // SQLite hands money back as the whole ten-thousandths it stores.
        if (raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Int)
            return QVariant::fromValue(Currency::FromRaw(raw.toLongLong()));
        // PostgreSQL's NUMERIC comes as its exact digits.
        if (raw.typeId() == QMetaType::QString) {
            const QString text = raw.toString();
            // The inner raw is the parsed count and hides the driver's value only within this if;
            // the return at the end of the block gives back the driver's value. Texts the exact
            // reading turns down, such as "1.23456", go on to Currency::FromText.
            if (const auto raw = MoneyFromDecimalText(text))
                return QVariant::fromValue(Currency::FromRaw(*raw));
            try {
                if (const auto amount = Currency::FromText(text))
                    return QVariant::fromValue(*amount);
            } catch (const CorbaltError &) {
            }
            return raw;
        }
        if (const auto d = NumberOf(raw))
            return currencyValue(*d);
        return raw;
    case ColumnKind::Date:
    case ColumnKind::DateTime: {
        // The forms the drivers give, read without a zone lookup of their own.
        const bool dateOnly = kind == ColumnKind::Date;
        // Only the fixed ISO form is handled here. A text in another form, for instance with a
        // zone suffix, drops out of this chain to DateTimeOf below, as does a QDate in a DateTime
        // column, which becomes midnight.
        if (raw.typeId() == QMetaType::QString) {
            qint64 day = 0;
            int msec = 0;
            bool timed = false;
            if (ParseIsoDateTime(raw.toString(), &day, &msec, &timed))
                return dateOnly ? QVariant(QDate::fromJulianDay(day)) : QVariant(LocalDateTime(day, msec));
        } else if (raw.typeId() == QMetaType::QDate && dateOnly) {
            return raw;
        } else if (raw.typeId() == QMetaType::QDateTime && raw.toDateTime().timeSpec() == Qt::LocalTime) {
            return dateOnly ? QVariant(raw.toDateTime().date()) : raw;
        }
        if (const auto dt = DateTimeOf(raw, nullptr))
            return dateOnly ? QVariant(dt->date()) : QVariant(*dt);
        return raw;
    }
    case ColumnKind::Text:
    case ColumnKind::LongText:
        // Looks at the stored string in place, without copying it. A null string must not leave
        // this way, so it goes to TextOf and comes back as an empty text.
        if (raw.typeId() == QMetaType::QString && !static_cast<const QString *>(raw.constData())->isNull())
            return raw; // already in its form
        return TextOf(raw);
    case ColumnKind::Unknown:
        break;
    }
    // Without a kind only the form is evened out: integers of every listed width go through
    // integerValue, and date-times lose their zone. Other types, doubles and plain dates among
    // them, stay as they are.
    switch (raw.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return integerValue(raw.toLongLong());
    case QMetaType::QString:
        return TextOf(raw);
    case QMetaType::QDateTime:
        return WallClock(raw.toDateTime());
    default:
        return raw;
    }
}

ColumnKind KindOfValue(const QVariant &value)
{
    // Money is tested first because it is a type of its own that the switch below does not list,
    // and it would end as Unknown.
    if (isCurrency(value))
        return ColumnKind::Currency;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnKind::Double;
    case QMetaType::QDate:
        return ColumnKind::Date;
    case QMetaType::QDateTime:
        return ColumnKind::DateTime;
    case QMetaType::QString:
        return ColumnKind::LongText;
    default:
        // Whatever counts as a number and was not caught above as floating point is an integer
        // here. Flags and byte arrays end as Unknown.
        return IsNumber(value) ? ColumnKind::Integer : ColumnKind::Unknown;
    }
}

int TypeCodeOfValue(const QVariant &value)
{
    return TypeCode(KindOfValue(value));
}

namespace {

// The exact decimal value of a number or number text.
std::optional<Corbalt::detail::Decimal> decimalOf(const QVariant &value)
{
    using Corbalt::detail::Decimal;
    // Money already is a count of ten-thousandths, so it needs no rounding: a raw 12345 with scale
    // 4 is 1.2345.
    if (isCurrency(value))
        return Decimal::FromScaled(value.value<Currency>().Raw(), 4);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Decimal::FromInteger(value.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        return Decimal::FromDouble(d);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Corbalt::detail::ParseNumericText(value.toString());
    default:
        // Unsigned 64-bit values need their own way in, as those above 9223372036854775807 do not
        // fit the signed conversion below.
        if (value.typeId() == QMetaType::ULongLong)
            return Decimal::FromUnsigned(value.toULongLong(), false);
        if (IsNumber(value))
            return Decimal::FromInteger(value.toLongLong());
        return std::nullopt;
    }
}

// Digits before the point beyond what NUMERIC(precision, scale) holds.
bool exceedsPrecision(const Corbalt::detail::Decimal &value, int precision, int scale)
{
    // NUMERIC(5,2) leaves 5 - 2 = 3 digits before the point, so 999.99 fits and 1000 does not. A
    // precision of 0 or less means no limit, and a negative scale takes no digits away.
    return precision > 0 &&
           static_cast<int>(value.IntegerDigits().size()) > precision - std::max(scale, 0);
}

} // namespace

// For callers without a catalogue entry: only name, kind and size are filled in. Flag, range,
// precision and scale keep what a fresh CatalogueColumn has.
QVariant ConvertForColumn(const QVariant &value, ColumnKind kind, int definedSize, const QString &column)
{
    CatalogueColumn rule;
    rule.name = column;
    rule.kind = kind;
    rule.definedSize = definedSize;
    return ConvertForColumn(value, rule);
}

QVariant ConvertForColumn(const QVariant &value, const CatalogueColumn &column)
{
    using Corbalt::detail::Decimal;
    // Comes before the flag test, so a missing value stays a database null even in a flag column,
    // where FlagValue would turn it into 0.
    if (Variant::IsEmpty(value) || Variant::IsNull(value))
        return Variant::Null();
    // Does not return: it throws. The QVariant return type only lets the branches below write
    // "return refuse(...)" in one statement.
    auto refuse = [&](const QString &what) -> QVariant {
        throw CorbaltError(kValueNotAccepted, QStringLiteral("Recordset"),
                           QStringLiteral("The value \"%1\" cannot be stored in the %2 column \"%3\".")
                               .arg(Variant::Text(value), what, column.name));
    };
    if (column.flag) {
        try {
            return FlagValue(value);
        } catch (const CorbaltError &) {
            return refuse(QStringLiteral("flag (True or False)"));
        }
    }
    switch (column.kind) {
    case ColumnKind::Integer: {
        const auto d = NumberOf(value);
        // The bound lies just below the largest qint64, about 9.223e18, so the cast from double
        // further down cannot overflow.
        if (!d || !std::isfinite(*d) || std::fabs(*d) > 9.2e18)
            return refuse(QStringLiteral("integer"));
        qint64 n = 0;
        // Signed integers are taken directly, because the double in d is exact only up to 2^53.
        // Other values are rounded from d: 2.5 becomes 2 and 3.5 becomes 4.
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            n = value.toLongLong();
        else
            n = static_cast<qint64>(std::nearbyint(*d)); // halves to even
        // Limits apply only when the minimum is below the maximum; equal limits mean that no range
        // is known. With -32768 and 32767, a value of 40000 is refused.
        if (column.minValue < column.maxValue && (n < column.minValue || n > column.maxValue))
            return refuse(QStringLiteral("integer (%1 to %2)").arg(column.minValue).arg(column.maxValue));
        return integerValue(n);
    }
    case ColumnKind::Double: {
        const auto d = NumberOf(value);
        if (!d || !std::isfinite(*d))
            return refuse(QStringLiteral("numeric"));
        return *d;
    }
    case ColumnKind::Numeric: {
        // A column declared without precision and scale has nothing to round to or to check, so a
        // finite double is enough.
        if (column.scale < 0 && column.precision <= 0) {
            const auto d = NumberOf(value);
            if (!d || !std::isfinite(*d))
                return refuse(QStringLiteral("numeric"));
            return *d;
        }
        const QString what = column.scale >= 0
            ? QStringLiteral("numeric (%1 digits, %2 after the point)").arg(column.precision).arg(column.scale)
            : QStringLiteral("numeric (%1 digits)").arg(column.precision);
        // Works in decimal rather than double, so that rounding and digit counting see the digits
        // of a text as written: "2.345" at scale 2 becomes 2.35.
        std::optional<Decimal> number = decimalOf(value);
        if (!number)
            return refuse(what);
        if (column.scale >= 0)
            number = number->Rounded(column.scale, Decimal::Rounding::HalfAwayFromZero);
        const std::optional<double> d = number->ToDouble();
        // Must follow the rounding, which can add a digit: for NUMERIC(5,2), "999.995" becomes
        // 1000.00, whose four whole digits no longer fit.
        if (exceedsPrecision(*number, column.precision, column.scale) || !d)
            return refuse(what);
        return *d;
    }
    case ColumnKind::Currency: {
        Currency amount;
        try {
            if (isCurrency(value)) {
                // Money and texts avoid the double, which could disturb their last places. Only
                // the remaining types go through NumberOf.
                amount = value.value<Currency>();
            } else if (value.typeId() == QMetaType::QString) {
                const auto parsed = Currency::FromText(value.toString());
                if (!parsed)
                    return refuse(QStringLiteral("money"));
                amount = *parsed;
            } else {
                const auto d = NumberOf(value);
                if (!d)
                    return refuse(QStringLiteral("money"));
                amount = Currency::FromDouble(*d);
            }
        } catch (const CorbaltError &) {
            // Also catches what refuse() throws inside the try, and raises it again with the same
            // text.
            return refuse(QStringLiteral("money"));
        }
        // Money carries four places, so only a smaller scale needs rounding. At scale 2, 1.2350 is
        // raw 12350, rounds to 1.24 and goes back as raw 12400.
        if (column.scale >= 0 && column.scale < 4) {
            const Decimal rounded =
                Decimal::FromScaled(amount.Raw(), 4).Rounded(column.scale, Decimal::Rounding::HalfAwayFromZero);
            amount = Currency::FromRaw(rounded.ToScaled(4).value_or(amount.Raw()));
        }
        // Without a known scale all four money places are counted, so a precision of 10 leaves six
        // digits before the point.
        if (exceedsPrecision(Decimal::FromScaled(amount.Raw(), 4), column.precision,
                             column.scale >= 0 ? column.scale : 4))
            return refuse(QStringLiteral("money (%1 digits)").arg(column.precision));
        return QVariant::fromValue(amount);
    }
    case ColumnKind::Date:
    case ColumnKind::DateTime: {
        // A date-time being written is an instant and is moved to local time first. DateTimeOf
        // alone would keep the clock reading of a UTC value: in a zone two hours ahead, 10:00 UTC
        // is written as 12:00.
        const auto dt = DateTimeOf(value.typeId() == QMetaType::QDateTime
                                       ? QVariant(value.toDateTime().toLocalTime())
                                       : value,
                                   nullptr);
        if (!dt)
            return refuse(QStringLiteral("date"));
        return column.kind == ColumnKind::Date ? QVariant(dt->date()) : QVariant(*dt);
    }
    case ColumnKind::Text:
    case ColumnKind::LongText: {
        const QString text = TextOf(value);
        // Too long a text is refused, never cut. A size of 0 or less means that the column has no
        // limit.
        if (column.definedSize > 0 && text.size() > column.definedSize)
            return refuse(QStringLiteral("text (at most %1 characters)").arg(column.definedSize));
        return text;
    }
    case ColumnKind::Unknown:
        break;
    }
    return value;
}

// ---------------------------------------------------------------------------------------------
// Reading

std::optional<qint64> MoneyFromDecimalText(QStringView text)
{
    // The magnitude is built as a positive number and negated at the end, so the lowest qint64
    // cannot be reached: its text overflows and gives nullopt, as does any larger amount.
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 raw = 0;
    int whole = 0, places = 0;
    auto addDigit = [&raw](int digit) {
        return !__builtin_mul_overflow(raw, qint64(10), &raw) && !__builtin_add_overflow(raw, qint64(digit), &raw);
    };
    for (; i < n && text[i].isDigit(); ++i, ++whole)
        if (!addDigit(text[i].unicode() - u'0'))
            return std::nullopt;
    if (i < n && text[i] == u'.') {
        for (++i; i < n && text[i].isDigit(); ++i) {
            const int digit = text[i].unicode() - u'0';
            // Zeros after the fourth place change nothing and are skipped, so "1.500000" is read
            // as 15000.
            if (places == 4) {
                if (digit != 0)
                    return std::nullopt; // a fifth place must be rounded: not this exact reading
                continue;
            }
            if (!addDigit(digit))
                return std::nullopt;
            ++places;
        }
    }
    // Refuses anything left over, such as an exponent or a blank, and texts without a digit, such
    // as "-" or ".". Both "5." and ".5" are accepted.
    if (i != n || whole + places == 0)
        return std::nullopt;
    for (; places < 4; ++places)
        if (__builtin_mul_overflow(raw, qint64(10), &raw))
            return std::nullopt;
    return negative ? -raw : raw;
}

// Reads by fixed positions instead of a pattern, as it runs for each date text that is read. The
// three results are written only on success, so callers must look at the return value first.
bool ParseIsoDateTime(QStringView text, qint64 *julianDay, int *msecOfDay, bool *hasTime)
{
    const qsizetype n = text.size();
    // Does not check the length itself: each call must come after a test that the text reaches
    // that far.
    auto digits = [&](qsizetype at, int count, int *out) {
        int v = 0;
        for (int k = 0; k < count; ++k) {
            const char16_t c = text[at + k].unicode();
            if (c < u'0' || c > u'9')
                return false;
            v = v * 10 + (c - u'0');
        }
        *out = v;
        return true;
    };
    int year, month, day;
    // The order counts: the length test comes first and shields the index accesses after it, and
    // the calendar check comes last, once year, month and day are filled.
    if (n < 10 || text[4] != u'-' || text[7] != u'-' || !digits(0, 4, &year) || !digits(5, 2, &month) ||
        !digits(8, 2, &day) || !QDate::isValid(year, month, day))
        return false;
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (n > 10) {
        if (n < 19 || (text[10] != u' ' && text[10] != u'T') || text[13] != u':' || text[16] != u':' ||
            !digits(11, 2, &hour) || !digits(14, 2, &minute) || !digits(17, 2, &second) || hour > 23 ||
            minute > 59 || second > 59)
            return false;
        if (n > 19) {
            // Fractions as the stored texts carry them: the first three digits are the milliseconds.
            if (text[19] != u'.' || n == 20 || n > 29)
                return false;
            for (qsizetype k = 20; k < n; ++k) {
                const char16_t c = text[k].unicode();
                if (c < u'0' || c > u'9')
                    return false;
                if (k < 23)
                    msec = msec * 10 + (c - u'0');
            }
            // Fills a short fraction up to three digits: for ".5" the text has 21 characters, so 5
            // is multiplied by ten twice and gives 500.
            for (qsizetype k = n; k < 23; ++k)
                msec *= 10;
        }
    }
    *julianDay = QDate(year, month, day).toJulianDay();
    *msecOfDay = ((hour * 60 + minute) * 60 + second) * 1000 + msec;
    *hasTime = n > 10;
    return true;
}

QDateTime LocalDateTime(qint64 julianDay, int msecOfDay)
{
    return QDateTime(QDate::fromJulianDay(julianDay), QTime::fromMSecsSinceStartOfDay(msecOfDay));
}

void PinLocalZone()
{
    // A zone the environment already names is left alone. The variable must be set before tzset,
    // which reads it. It holds for the whole process, so this belongs before other threads start.
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
}

ColumnKind ResultKind(ColumnKind kind, int definedSize)
{
    // Leaves every other kind as it is; only a Text without a positive size changes.
    return kind == ColumnKind::Text && definedSize <= 0 ? ColumnKind::LongText : kind;
}

ColumnReader ColumnReader::For(ColumnKind kind, const QSqlRecord &record, int index, Backend backend)
{
    ColumnReader reader;
    reader.kind = kind;
    // Records only what the driver declares for the column. Whether a value really arrives as text
    // is seen in Adjust, value by value.
    reader.numericText = backend == Backend::PostgreSQL && record.field(index).metaType().id() == QMetaType::Double;
    reader.storedDates = backend == Backend::SQLite && kind == ColumnKind::Unknown;
    return reader;
}

QVariant ColumnReader::Raw(const QSqlQuery &query, int index) const
{
    return Adjust(query.value(index));
}

QVariant ColumnReader::Adjust(QVariant raw) const
{
    // Restricted to Unknown columns, because for money the text must reach ReadValue with its
    // exact digits.
    if (numericText && kind == ColumnKind::Unknown && raw.typeId() == QMetaType::QString)
        raw = QLocale::c().toDouble(raw.toString());
    return raw;
}

QVariant ColumnReader::Read(const QSqlQuery &query, int index) const
{
    return Convert(Raw(query, index));
}

QVariant ColumnReader::Convert(const QVariant &raw) const
{
    // The drivers give a database null as a null QVariant of the column's type.
    QVariant value = ReadValue(raw, raw.isNull(), kind);
    // Runs after ReadValue, on the finished text. "2024-03-05" becomes a date, "2024-03-05
    // 00:00:00" a date-time, since what counts is whether a time was written, not whether it is
    // midnight.
    if (storedDates && value.typeId() == QMetaType::QString) {
        bool timed = false;
        if (const auto dt = StoredDateText(value.toString(), &timed))
            value = timed ? QVariant(*dt) : QVariant(dt->date());
    }
    return value;
}

} // namespace Corbalt::Platform::detail

namespace Corbalt::Platform {

// Meant for values on their way into a flag column, so it is generous with numbers: any except 0
// is on, -1 and "2" included. The words True and False count in any case; a text such as "maybe"
// raises a type mismatch.
int FlagValue(const QVariant &value)
{
    if (Variant::IsEmpty(value) || Variant::IsNull(value))
        return 0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return 1;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
    }
    if (const auto number = detail::NumberOf(value); number && !std::isnan(*number))
        return *number != 0 ? 1 : 0;
    RuntimeError::Raise(RuntimeError::TypeMismatch, QStringLiteral("Recordset"));
}

// Reads a flag without raising an error of its own. Missing values and blank texts are off.
bool StoredFlagOn(const QVariant &value, UnreadableFlag unreadable)
{
    if (Variant::IsEmpty(value) || Variant::IsNull(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty() || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
    }
    // Only 0 and 1 are taken as flags here, unlike in FlagValue: a stored 2 or -1 is not guessed
    // at but goes to the caller's choice below.
    if (const auto number = detail::NumberOf(value); number && (*number == 0 || *number == 1))
        return *number == 1;
    return unreadable == UnreadableFlag::CountsAsOn;
}

} // namespace Corbalt::Platform
