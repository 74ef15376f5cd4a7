/*
 * Turns texts, serial numbers and typed values into dates and back, and counts or moves dates on
 * the wall clock. CDate and IsDate send text through ParseDateText, which tries a time alone first
 * and then a date with an optional time; typed values go through DateOfType, and CDate passes
 * numbers to SerialToDate. DateAdd and DateDiff work from the fields of a date and not from an
 * instant. The parsers answer bad text with an empty optional, which CDate turns into a runtime
 * error and IsDate into false.
 */
#include "common/Conversion.h"
#include "common/Conversion_p.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace Corbalt {

namespace {

using detail::ConvSource;

using detail::raise;

constexpr qint64 MsecsPerDay = 86400000;
constexpr int FirstYear = 100;
constexpr int LastYear = 9999;

const char *const MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
const char *const DayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Rounds the quotient down, where C++ division cuts toward zero: floorDiv(-1, 7) is -1, not 0.
// Times before day 0 depend on it.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

bool yearInRange(int year) { return year >= FirstYear && year <= LastYear; }

// Two-digit years: 00-29 are 2000s, 30-99 1900s.
int widenYear(int year) { return year < 30 ? 2000 + year : year < 100 ? 1900 + year : year; }

// Compares without case against the full English name or its first three letters. Returns 0 for a
// word that is no month, which callers must test before building a date.
int monthFromName(const QString &word)
{
    const QString w = word.toLower();
    if (w == QLatin1String("sept"))
        return 9;
    for (int m = 0; m < 12; ++m) {
        const QString name = QString::fromLatin1(MonthNames[m]).toLower();
        if (w == name || w == name.left(3))
            return m + 1;
    }
    return 0;
}

bool isWeekdayName(const QString &word)
{
    const QString w = word.toLower();
    for (const char *day : DayNames) {
        const QString name = QString::fromLatin1(day).toLower();
        if (w == name || w == name.left(3))
            return true;
    }
    return w == QLatin1String("tues") || w == QLatin1String("thur") || w == QLatin1String("thurs");
}

// Takes the whole text or nothing. Without a marker both hour and minute are needed, so "7" fails
// while "7 PM" and "19:30" pass; missing minutes and seconds count as 0.
std::optional<QTime> parseTime(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{1,2})(?::(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3}))?)?)?\s*(?:([AaPp])\.?(?:[Mm]\.?)?)?$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool hasMarker = m.hasCaptured(5);
    if (!m.hasCaptured(2) && !hasMarker)
        return std::nullopt; // a bare number is not a time
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).toInt();
    // The fraction is padded on the right: ".5" becomes "500", half a second, and not 5 ms.
    const int msec = m.hasCaptured(4) ? m.captured(4).leftJustified(3, QLatin1Char('0')).toInt() : 0;
    // 12 AM becomes hour 0, 12 PM stays 12 and 7 PM becomes 19; 13 PM is refused.
    if (hasMarker) {
        if (hour > 12)
            return std::nullopt;
        const bool pm = m.captured(5).toUpper() == QLatin1String("P");
        if (pm && hour < 12)
            hour += 12;
        else if (!pm && hour == 12)
            hour = 0;
    }
    if (!QTime::isValid(hour, minute, second, msec))
        return std::nullopt;
    return QTime(hour, minute, second, msec);
}

struct DatePrefix
{
    QDate date;
    qsizetype length = 0; // characters of the text the date took
    bool iso = false;
};

// Reads a date at the start of the text and reports through length where the remainder begins. The
// first pattern that matches decides: if its fields are no calendar date, as in 2/30/2026, the
// result is empty and no later pattern is tried.
std::optional<DatePrefix> parseDatePrefix(const QString &text)
{
    // The \2 demands the same separator twice, so "12/14-2026" fails. The look-ahead stops a year
    // from ending inside a longer number: "12/14/202" is refused instead of being read as year 20.
    static const QRegularExpression us(QStringLiteral(R"(^(\d{1,2})([/-])(\d{1,2})\2(\d{4}|\d{2})(?!\d))"));
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?!\d))"));
    static const QRegularExpression weekday(QStringLiteral(R"(^([A-Za-z]+)\.?(?:\s*,\s*|\s+))"));
    static const QRegularExpression monthFirst(
        QStringLiteral(R"(^([A-Za-z]+)\.?\s*(\d{1,2})(?:\s*,\s*|\s+)(\d{4}|\d{2})(?!\d))"));
    static const QRegularExpression dayFirst(QStringLiteral(R"(^(\d{1,2})[\s-]([A-Za-z]+)\.?[\s-](\d{4}|\d{2})(?!\d))"));

    const auto make = [](int year, int yearDigits, int month, int day, qsizetype length,
                         bool isIso) -> std::optional<DatePrefix> {
        // Only a year written with two digits is widened; "0026" stays 26 and falls below the
        // first year.
        if (yearDigits == 2)
            year = widenYear(year);
        if (!yearInRange(year) || !QDate::isValid(year, month, day))
            return std::nullopt;
        return DatePrefix{QDate(year, month, day), length, isIso};
    };

    if (const auto m = iso.match(text); m.hasMatch())
        return make(m.captured(1).toInt(), 4, m.captured(2).toInt(), m.captured(3).toInt(), m.capturedEnd(), true);
    if (const auto m = us.match(text); m.hasMatch())
        return make(m.captured(4).toInt(), m.capturedLength(4), m.captured(1).toInt(), m.captured(3).toInt(),
                    m.capturedEnd(), false);
    if (const auto m = dayFirst.match(text); m.hasMatch()) {
        const int month = monthFromName(m.captured(2));
        if (month == 0)
            return std::nullopt;
        return make(m.captured(3).toInt(), m.capturedLength(3), month, m.captured(1).toInt(), m.capturedEnd(),
                    false);
    }
    // The weekday pattern also matches the first word of "December 14, 2026", so a word is skipped
    // only when it names a weekday. The month pattern then counts from offset, which is added back
    // into the length.
    qsizetype offset = 0;
    if (const auto m = weekday.match(text); m.hasMatch() && isWeekdayName(m.captured(1)))
        offset = m.capturedEnd();
    if (const auto m = monthFirst.match(QStringView(text).mid(offset)); m.hasMatch()) {
        const int month = monthFromName(m.captured(1));
        if (month == 0)
            return std::nullopt;
        return make(m.captured(3).toInt(), m.capturedLength(3), month, m.captured(2).toInt(),
                    offset + m.capturedEnd(), false);
    }
    return std::nullopt;
}

// Qt has no local time in the hour that a daylight-saving change skips (nor at a midnight it
// skips), but stored dates have no zone: such a wall-clock time keeps its fields, at the
// offset in force before the change, instead of becoming an invalid date.
QDateTime sameKindAs(const QDateTime &like, QDate date, QTime time)
{
    const auto make = [&](QDate day) {
        switch (like.timeSpec()) {
        case Qt::TimeZone:
            return QDateTime(day, time, like.timeZone());
        case Qt::OffsetFromUTC:
            return QDateTime(day, time, Qt::OffsetFromUTC, like.offsetFromUtc());
        default:
            return QDateTime(day, time, like.timeSpec());
        }
    };
    const QDateTime value = make(date);
    if (value.isValid() || !date.isValid() || !time.isValid())
        return value;
    // The offset comes from the same time one day earlier: 2:30 AM, skipped in a zone moving from
    // -5 to -4 hours, stays 2:30 at -5.
    return QDateTime(date, time, Qt::OffsetFromUTC, make(date.addDays(-1)).offsetFromUtc());
}

QDateTime localWallClock(QDate date, QTime time)
{
    return sameKindAs(QDateTime(), date, time); // a null QDateTime is of local time
}

// Milliseconds since day 0 on the wall clock.
qint64 wallMsecs(const QDateTime &value)
{
    // Works from the fields, so each day counts 24 hours even when a daylight-saving change falls
    // in it.
    return Conv::ZeroDate().daysTo(value.date()) * MsecsPerDay + value.time().msecsSinceStartOfDay();
}

QDateTime fromWallMsecs(const QDateTime &like, qint64 msecs)
{
    // Rounding down keeps the time part from going negative: -1 becomes 12/29/1899 23:59:59.999.
    const QDate date = Conv::ZeroDate().addDays(floorDiv(msecs, MsecsPerDay));
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs - floorDiv(msecs, MsecsPerDay) * MsecsPerDay));
    return sameKindAs(like, date, time);
}

// By the wall-clock fields: a caller's local time in a skipped hour is still a time.
void requireValid(const QDateTime &value)
{
    if (!value.date().isValid() || !value.time().isValid() || !yearInRange(value.date().year()))
        raise(RuntimeError::InvalidProcedureCall);
}

// Sunday-started weeks counted from the Sunday after day 0.
qint64 weekIndex(const QDate &date) { return floorDiv(QDate(1899, 12, 31).daysTo(date), 7); }

} // namespace

namespace detail {

bool IsDateType(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

// A date gets midnight, a time gets day 0, and a date-time that Qt calls invalid is rebuilt from
// its fields, for local times in a skipped hour. Invalid fields still give an invalid QDateTime,
// so callers must check.
QDateTime DateOfType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? localWallClock(value.toDate(), QTime(0, 0)) : QDateTime();
    case QMetaType::QTime:
        return value.toTime().isValid() ? localWallClock(Conv::ZeroDate(), value.toTime()) : QDateTime();
    default: {
        const QDateTime dateTime = value.toDateTime();
        return dateTime.isValid() ? dateTime : sameKindAs(dateTime, dateTime.date(), dateTime.time());
    }
    }
}

// For "12/14/2026 7:30 PM" the date takes 10 characters and the rest, trimmed, must be a whole
// time. Anything left unread makes the text no date.
std::optional<QDateTime> ParseDateText(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (const auto time = parseTime(text))
        return localWallClock(Conv::ZeroDate(), *time);
    const auto date = parseDatePrefix(text);
    if (!date)
        return std::nullopt;
    QStringView rest = QStringView(text).mid(date->length);
    if (rest.isEmpty())
        return localWallClock(date->date, QTime(0, 0));
    // A blank may part date and time after any date form, 'T' only after a year-first one.
    if (rest.front().isSpace())
        rest = rest.trimmed();
    else if (date->iso && rest.front() == QLatin1Char('T'))
        rest = rest.mid(1);
    else
        return std::nullopt;
    const auto time = parseTime(rest.toString());
    if (!time)
        return std::nullopt;
    return localWallClock(date->date, *time);
}

} // namespace detail

namespace Conv {

bool IsDate(const QVariant &value)
{
    if (Variant::IsEmpty(value) || Variant::IsNull(value))
        return false;
    if (detail::IsDateType(value))
        return detail::DateOfType(value).isValid();
    if (value.typeId() == QMetaType::QString)
        return detail::ParseDateText(value.toString()).has_value();
    return false;
}

// What is neither Empty, Null, date, text nor number raises 13. The function relies on raise not
// returning, as no value follows the last call.
QDateTime CDate(const QVariant &value)
{
    if (Variant::IsEmpty(value))
        return QDateTime(ZeroDate(), QTime(0, 0));
    if (Variant::IsNull(value))
        raise(RuntimeError::InvalidUseOfNull);
    if (detail::IsDateType(value)) {
        const QDateTime result = detail::DateOfType(value);
        if (!result.isValid())
            raise(RuntimeError::TypeMismatch);
        return result;
    }
    if (value.typeId() == QMetaType::QString) {
        const auto result = detail::ParseDateText(value.toString());
        if (!result)
            raise(RuntimeError::TypeMismatch);
        return *result;
    }
    if (detail::IsNumberType(value))
        return SerialToDate(CDbl(value));
    raise(RuntimeError::TypeMismatch);
}

QDate DateValue(const QVariant &value) { return CDate(value).date(); }
QTime TimeValue(const QVariant &value) { return CDate(value).time(); }

double DateToSerial(const QDateTime &value)
{
    const double days = static_cast<double>(ZeroDate().daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / static_cast<double>(MsecsPerDay);
    // Before day 0 the time is subtracted: 12/29/1899 6:00 AM is day -1 with fraction 0.25, giving
    // -1.25 and not -0.75.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime SerialToDate(double serial)
{
    static const double first = static_cast<double>(ZeroDate().daysTo(QDate(FirstYear, 1, 1)));
    static const double last = static_cast<double>(ZeroDate().daysTo(QDate(LastYear, 12, 31)));
    // The lower limit lies almost a day before the first date because the fraction is a time on
    // the whole day: 0.25 below the first day's serial still means that day at 6:00 AM.
    if (!std::isfinite(serial) || serial <= first - 1 || serial >= last + 1)
        raise(RuntimeError::Overflow);
    const double whole = std::trunc(serial);
    qint64 msecs = std::llround(std::fabs(serial - whole) * MsecsPerDay);
    QDate date = ZeroDate().addDays(static_cast<qint64>(whole));
    // A fraction within half a millisecond of a full day rounds up to 86400000, which QTime cannot
    // hold, so it becomes midnight of the next day.
    if (msecs >= MsecsPerDay) {
        msecs -= MsecsPerDay;
        date = date.addDays(1);
    }
    return localWallClock(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

QDate DateSerial(int year, int month, int day)
{
    if (year >= 0 && year < 100)
        year = widenYear(year);
    // Counting months from year 0 lets any excess carry into the year: (2026, 13, 1) gives 24324,
    // which is year 2027 and month 1. The 64-bit type keeps large arguments from overflowing.
    const qint64 months = static_cast<qint64>(year) * 12 + (static_cast<qint64>(month) - 1);
    const qint64 resultYear = floorDiv(months, 12);
    // One year of slack on each side lets the day bring the date back: (9999, 13, 0) starts from
    // 1/1/10000 and ends on 12/31/9999. The result itself is tested again below.
    if (resultYear < FirstYear - 1 || resultYear > LastYear + 1)
        raise(RuntimeError::InvalidProcedureCall);
    const QDate first(static_cast<int>(resultYear), static_cast<int>(months - resultYear * 12) + 1, 1);
    const QDate result = first.addDays(static_cast<qint64>(day) - 1);
    if (!result.isValid() || !yearInRange(result.year()))
        raise(RuntimeError::InvalidProcedureCall);
    return result;
}

QDateTime DateAdd(const QString &interval, qint64 number, const QDateTime &date)
{
    requireValid(date);
    const QString unit = interval.toLower();
    const QDate day = date.date();
    const auto clampInt = [](qint64 n) {
        if (n > 200000 || n < -200000) // far outside years 100-9999 in any unit it is used for
            raise(RuntimeError::InvalidProcedureCall);
        return static_cast<int>(n);
    };
    QDateTime result;
    // Date units move the calendar date and keep the time of day. Qt shortens the day where the
    // target month lacks it: 1/31/2026 plus one month is 2/28/2026.
    if (unit == QLatin1String("yyyy"))
        result = sameKindAs(date, day.addYears(clampInt(number)), date.time());
    else if (unit == QLatin1String("q"))
        result = sameKindAs(date, day.addMonths(clampInt(number) * 3), date.time());
    else if (unit == QLatin1String("m"))
        result = sameKindAs(date, day.addMonths(clampInt(number)), date.time());
    else if (unit == QLatin1String("d") || unit == QLatin1String("y") || unit == QLatin1String("w"))
        result = sameKindAs(date, day.addDays(clampInt(number)), date.time());
    else if (unit == QLatin1String("ww"))
        result = sameKindAs(date, day.addDays(static_cast<qint64>(clampInt(number)) * 7), date.time());
    else if (unit == QLatin1String("h") || unit == QLatin1String("n") || unit == QLatin1String("s")) {
        const qint64 step = unit == QLatin1String("h") ? 3600000 : unit == QLatin1String("n") ? 60000 : 1000;
        qint64 delta;
        // delta is compared only when the product fits 64 bits, as the builtin reports an overflow
        // first.
        if (__builtin_mul_overflow(number, step, &delta) || delta > 400000LL * MsecsPerDay
            || delta < -400000LL * MsecsPerDay)
            raise(RuntimeError::InvalidProcedureCall);
        result = fromWallMsecs(date, wallMsecs(date) + delta);
    } else {
        raise(RuntimeError::InvalidProcedureCall);
    }
    requireValid(result);
    return result;
}

QDate DateAdd(const QString &interval, qint64 number, const QDate &date)
{
    // UTC has no skipped hours, so midnight exists on each date. Hour units still work: 25 hours
    // after 3/1 give 3/2.
    return DateAdd(interval, number, QDateTime(date, QTime(0, 0), Qt::UTC)).date();
}

qint64 DateDiff(const QString &interval, const QDateTime &date1, const QDateTime &date2)
{
    requireValid(date1);
    requireValid(date2);
    const QString unit = interval.toLower();
    const QDate a = date1.date();
    const QDate b = date2.date();
    if (unit == QLatin1String("yyyy"))
        return b.year() - a.year();
    // Quarters count from year 0: 12/31/2026 is 8107 and 1/1/2027 is 8108, a difference of 1.
    if (unit == QLatin1String("q"))
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    if (unit == QLatin1String("m"))
        return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
    if (unit == QLatin1String("d") || unit == QLatin1String("y"))
        return a.daysTo(b);
    // Cut toward zero: 13 days make 1 week, -13 days make -1.
    if (unit == QLatin1String("w"))
        return a.daysTo(b) / 7;
    if (unit == QLatin1String("ww"))
        return weekIndex(b) - weekIndex(a);
    if (unit == QLatin1String("h") || unit == QLatin1String("n") || unit == QLatin1String("s")) {
        const qint64 step = unit == QLatin1String("h") ? 3600000 : unit == QLatin1String("n") ? 60000 : 1000;
        // Each time is rounded down to its unit before subtracting: 7:59 to 8:01 is 1 hour, 8:01
        // to 8:59 is 0.
        return floorDiv(wallMsecs(date2), step) - floorDiv(wallMsecs(date1), step);
    }
    raise(RuntimeError::InvalidProcedureCall);
}

qint64 DateDiff(const QString &interval, const QDate &date1, const QDate &date2)
{
    return DateDiff(interval, QDateTime(date1, QTime(0, 0), Qt::UTC), QDateTime(date2, QTime(0, 0), Qt::UTC));
}

int Weekday(const QDate &date, int firstDayOfWeek)
{
    if (firstDayOfWeek == 0)
        firstDayOfWeek = 1;
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7 || !date.isValid())
        raise(RuntimeError::InvalidProcedureCall);
    // Qt numbers Monday 1 to Sunday 7; the remainder makes Sunday 1 and Saturday 7. With Monday as
    // first day, Sunday becomes (1 - 2 + 7) % 7 + 1 = 7.
    const int sundayBased = date.dayOfWeek() % 7 + 1;
    return (sundayBased - firstDayOfWeek + 7) % 7 + 1;
}

QString MonthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12)
        raise(RuntimeError::InvalidProcedureCall);
    const QString name = QString::fromLatin1(MonthNames[month - 1]);
    return abbreviate ? name.left(3) : name;
}

QString WeekdayName(int weekday, bool abbreviate)
{
    if (weekday < 1 || weekday > 7)
        raise(RuntimeError::InvalidProcedureCall);
    const QString name = QString::fromLatin1(DayNames[weekday - 1]);
    return abbreviate ? name.left(3) : name;
}

} // namespace Conv

} // namespace Corbalt
