/*
 * Makes the Null variant and turns variants into display text. Text settles Empty and Null first,
 * then Currency, which is compared by its meta type because it has no built-in type number to
 * switch on, and then the built-in types. A type without a case gets QVariant's own conversion.
 */
#include "common/Variant.h"

#include "common/Currency.h"

#include <QDateTime>

#include <cmath>

namespace Corbalt::Variant {

QVariant Null()
{
    // A QVariant of nullptr_t is valid and yet reports isNull, the pair of answers that IsNull
    // tests for.
    return QVariant(QMetaType::fromType<std::nullptr_t>());
}

namespace {

// Fifteen significant digits, all that a double holds reliably, without exponent for the
// amounts a book handles.
QString doubleText(double d)
{
    if (std::isnan(d) || std::isinf(d))
        return QString::number(d);
    QString s = QString::number(d, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        // The 'f' format counts decimals, not significant digits. For 0.00001234 the floor of the
        // logarithm is -5, so 14 + 5 = 19 decimals keep fifteen significant digits. Zero never
        // gets here, as its 'g' text has no exponent.
        const int digits = std::max(0, 14 - static_cast<int>(std::floor(std::log10(std::fabs(d)))));
        s = QString::number(d, 'f', std::min(digits, 30));
        // Zeros are stripped after a decimal point only; otherwise 1e20 would lose the zeros of
        // its whole part.
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    return s;
}

// "M/d/yyyy", written out directly: reports turn a date into this text for every row.
QString dateText(const QDate &d)
{
    const int year = d.year();
    if (year < 1 || year > 9999)
        return d.toString(QStringLiteral("M/d/yyyy"));
    QString s;
    s.reserve(10);
    s.append(QString::number(d.month())).append(QLatin1Char('/')).append(QString::number(d.day()));
    s.append(QLatin1Char('/'));
    // Writes four digits with leading zeros, so year 987 comes out as "0987".
    for (int unit = 1000; unit > 0; unit /= 10)
        s.append(QLatin1Char(char('0' + year / unit % 10)));
    return s;
}

QString timeText(const QTime &t)
{
    return QLocale::c().toString(t, QStringLiteral("h:mm:ss AP"));
}

} // namespace

QString Text(const QVariant &v)
{
    if (IsEmpty(v) || IsNull(v))
        return QString();
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().ToString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return doubleText(v.toDouble());
    case QMetaType::QDate:
        return dateText(v.toDate());
    case QMetaType::QTime:
        return timeText(v.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time alone is a time on day 0, shown without its date.
        if (dt.date() == QDate(1899, 12, 30) && dt.time() != QTime(0, 0))
            return timeText(dt.time());
        const QString day = dateText(dt.date());
        if (dt.time() == QTime(0, 0))
            return day;
        return day + QLatin1Char(' ') + timeText(dt.time());
    }
    default:
        return v.toString();
    }
}

QString TrimmedText(const QVariant &v)
{
    return Text(v).trimmed();
}

} // namespace Corbalt::Variant
