/*
 * Checks the date functions of Conv: reading text, converting to and from serial numbers, building
 * dates from parts, adding and counting intervals, and naming days and months. Values travel as
 * QDateTime, and a time without a date sits on day zero, 12/30/1899, whose serial is 0. Tables
 * hold the ordinary cases, and bad input has to raise a particular RuntimeError. Some checks
 * switch the time zone, because Qt's local time has gaps where daylight saving skips an hour, and
 * the functions must keep to the wall clock there.
 */
#include "testing/TestSupport.h"

#include "common/Conversion.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"
#include "testing/TestClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Corbalt;
using namespace Corbalt::Conv;

namespace {
// This constructor makes local times, so the expected values mean wall-clock times in the zone in
// force when at() is called.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}
QDateTime onDayZero(int h, int mi, int s = 0) { return QDateTime(ZeroDate(), QTime(h, mi, s)); }
} // namespace

TEST(CDate, ReadsTheTextsOfTheSystem)
{
    struct Row
    {
        const char *text;
        QDateTime expected;
    };
    // Numeric dates are read month first, unless the year leads as in 2026-12-14. Two-digit years
    // split at 30: 29 becomes 2029 and 30 becomes 1930. On the 12-hour clock 12 AM is hour 0 and
    // 12 PM is hour 12.
    const Row rows[] = {
        {"12/14/2026", at(2026, 12, 14)},
        {"1/5/2026", at(2026, 1, 5)},
        {"01/05/2026", at(2026, 1, 5)},
        {"12-14-2026", at(2026, 12, 14)},
        {"1/5/26", at(2026, 1, 5)},
        {"1/5/29", at(2029, 1, 5)},
        {"1/5/30", at(1930, 1, 5)},
        {"1/5/99", at(1999, 1, 5)},
        {"2/29/2024", at(2024, 2, 29)},
        {"  12/14/2026  ", at(2026, 12, 14)},
        {"2026-12-14", at(2026, 12, 14)},
        {"2026-12-14 19:30:00", at(2026, 12, 14, 19, 30)},
        {"2026-12-14T19:30:05", at(2026, 12, 14, 19, 30, 5)},
        {"2026-12-14 19:30:05.250", at(2026, 12, 14, 19, 30, 5, 250)},
        {"12/14/2026 7:30 PM", at(2026, 12, 14, 19, 30)},
        {"12/14/2026 19:30", at(2026, 12, 14, 19, 30)},
        {"December 14, 2026", at(2026, 12, 14)},
        {"Dec 14, 2026", at(2026, 12, 14)},
        {"dec 14 2026", at(2026, 12, 14)},
        {"Sept 1, 2026", at(2026, 9, 1)},
        {"Monday, December 14, 2026", at(2026, 12, 14)},
        {"Mon, Dec 14, 2026 7:30 PM", at(2026, 12, 14, 19, 30)},
        {"14-Dec-2026", at(2026, 12, 14)},
        {"14-Dec-26", at(2026, 12, 14)},
        {"7:30 PM", onDayZero(19, 30)},
        {"7:30PM", onDayZero(19, 30)},
        {"7:30:15 pm", onDayZero(19, 30, 15)},
        {"7:30 p.m.", onDayZero(19, 30)},
        {"7 PM", onDayZero(19, 0)},
        {"19:30", onDayZero(19, 30)},
        {"12:00 AM", onDayZero(0, 0)},
        {"12:00 PM", onDayZero(12, 0)},
        {"12:30 am", onDayZero(0, 30)},
        {"0:00", onDayZero(0, 0)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        // Both functions get the same text, so IsDate cannot promise a date that CDate would
        // refuse.
        EXPECT_TRUE(IsDate(QString(row.text)));
        EXPECT_EQ(CDate(QString(row.text)), row.expected);
    }
}

TEST(CDate, RefusesWhatIsNotADate)
{
    // A date must be complete and real, and nothing may be left over after it. 2/29/2026 fails
    // because 2026 is no leap year, 12/14 lacks a year, and 13:00 PM joins a marker to an hour
    // beyond 12. The letter T may join date and time in the year-first form, but not after
    // 12/14/2026. A bare number such as "45000" is refused as text, although CDate accepts a
    // number as a serial.
    const char *const texts[] = {
        "2/30/2026", "2/29/2026", "13/1/2026", "0/1/2026", "12/14", "12/14-2026", "1/1/0099",
        "abc", "", "   ", "45000", "7", "25:00", "12:60", "13:00 PM", "7:30 XM",
        "12/14/2026 7:30 PM extra", "12/14/2026T19:30", "2026-12-14X19:30", "Decembr 14, 2026",
        "Friday, 12/14/2026x",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IsDate(QString(text)));
        EXPECT_CORBALT_ERROR(CDate(QString(text)), RuntimeError::TypeMismatch);
    }
}

TEST(CDate, Variants)
{
    EXPECT_TRUE(IsDate(QDate(2026, 12, 14)));
    EXPECT_TRUE(IsDate(at(2026, 12, 14, 1)));
    EXPECT_TRUE(IsDate(QTime(19, 30)));
    EXPECT_FALSE(IsDate(QDate()));
    EXPECT_FALSE(IsDate(36526)); // numbers are not dates, though CDate converts them
    EXPECT_FALSE(IsDate(Variant::Empty()));
    EXPECT_FALSE(IsDate(Variant::Null()));

    EXPECT_EQ(CDate(QDate(2026, 12, 14)), at(2026, 12, 14));
    EXPECT_EQ(CDate(QTime(19, 30)), onDayZero(19, 30));
    // The whole part counts days from day zero and the fraction is the time of day: 36526 is
    // 1/1/2000 and .5 is noon.
    EXPECT_EQ(CDate(36526.5), at(2000, 1, 1, 12));
    // Empty converts like the number 0 and gives day zero, while Null raises an error. IsDate is
    // false for both, so it does not foretell what CDate does with an Empty value.
    EXPECT_EQ(CDate(Variant::Empty()), at(1899, 12, 30));
    EXPECT_CORBALT_ERROR(CDate(Variant::Null()), RuntimeError::InvalidUseOfNull);

    EXPECT_EQ(DateValue(QString("12/14/2026 7:30 PM")), QDate(2026, 12, 14));
    EXPECT_EQ(TimeValue(QString("12/14/2026 7:30 PM")), QTime(19, 30));
    // A text with a time alone has no date of its own, so its date is day zero.
    EXPECT_EQ(DateValue(QString("7:30 PM")), ZeroDate());
}

TEST(DateSerials, RoundTrip)
{
    struct Row
    {
        const char *name;
        QDateTime date;
        double serial;
    };
    // In a negative serial the whole part counts days backwards, but the fraction still runs
    // forwards from midnight. So -1.25 is one day before day zero, 12/29/1899, at 6:00 AM, and not
    // 6 PM two days before. Plain addition of the serial to day zero would get this wrong.
    const Row rows[] = {
        {"day zero", at(1899, 12, 30), 0},
        {"noon of day two", at(1900, 1, 1, 12), 2.5},
        {"millennium", at(2000, 1, 1), 36526},
        {"before day zero keeps a positive time", at(1899, 12, 29, 6), -1.25},
        {"six in the evening", at(2026, 12, 14, 18), 46370.75},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(DateToSerial(row.date), row.serial);
        EXPECT_EQ(SerialToDate(row.serial), row.date);
    }
    // The first serials beyond each end of the range: 2958465 is 12/31/9999 and -657434 is
    // 1/1/100.
    EXPECT_CORBALT_ERROR(SerialToDate(2958466.0), RuntimeError::Overflow);
    EXPECT_CORBALT_ERROR(SerialToDate(-657435.0), RuntimeError::Overflow);
}

TEST(DateSerial, CarriesMonthsAndDays)
{
    struct Row
    {
        const char *name;
        int year, month, day;
        QDate expected;
    };
    // Months out of range carry into the year, and days are then counted from the first of the
    // resulting month. For 2026, 1, -1, day 1 is January 1, day 0 is December 31 and day -1 is
    // December 30, 2025. Two-digit years follow the same split as in text.
    const Row rows[] = {
        {"ordinary", 2026, 12, 31, QDate(2026, 12, 31)},
        {"month 13", 2026, 13, 1, QDate(2027, 1, 1)},
        {"month 0", 2026, 0, 1, QDate(2025, 12, 1)},
        {"month -1", 2026, -1, 1, QDate(2025, 11, 1)},
        {"day 0 is the previous month's last", 2026, 3, 0, QDate(2026, 2, 28)},
        {"day 0 in a leap year", 2024, 3, 0, QDate(2024, 2, 29)},
        {"day 32", 2026, 1, 32, QDate(2026, 2, 1)},
        {"day -1", 2026, 1, -1, QDate(2025, 12, 30)},
        {"feb 29 of a common year", 2026, 2, 29, QDate(2026, 3, 1)},
        {"two-digit year 26", 26, 1, 1, QDate(2026, 1, 1)},
        {"two-digit year 99", 99, 1, 1, QDate(1999, 1, 1)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DateSerial(row.year, row.month, row.day), row.expected);
    }
    EXPECT_CORBALT_ERROR(DateSerial(10000, 1, 1), RuntimeError::InvalidProcedureCall);
    // Carrying these values in int arithmetic could overflow, which is undefined for signed
    // numbers. They must end in the error instead.
    for (const int extreme : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(extreme);
        EXPECT_CORBALT_ERROR(DateSerial(2026, extreme, 1), RuntimeError::InvalidProcedureCall);
        EXPECT_CORBALT_ERROR(DateSerial(2026, 1, extreme), RuntimeError::InvalidProcedureCall);
    }
}

TEST(DateAdd, Intervals)
{
    struct Row
    {
        const char *name;
        const char *interval;
        qint64 number;
        QDateTime from;
        QDateTime expected;
    };
    // Months, quarters and years keep the day where the target month has it and otherwise take
    // that month's last day: 11/30/2026 plus one quarter is 2/28/2027. "m" means months and "n"
    // minutes. Hours move the wall clock, so 24 hours from noon is noon again, even where a zone
    // change makes the day 23 hours long.
    const Row rows[] = {
        {"month keeps the last day", "m", 1, at(2026, 1, 31), at(2026, 2, 28)},
        {"month into a leap February", "m", 1, at(2024, 1, 31), at(2024, 2, 29)},
        {"month back over a year", "m", -2, at(2026, 1, 15, 8), at(2025, 11, 15, 8)},
        {"year from a leap day", "yyyy", 1, at(2024, 2, 29), at(2025, 2, 28)},
        {"quarter", "q", 1, at(2026, 11, 30), at(2027, 2, 28)},
        {"day over the year end", "d", 1, at(2026, 12, 31, 23), at(2027, 1, 1, 23)},
        {"y is days", "y", -1, at(2026, 3, 1), at(2026, 2, 28)},
        {"weeks", "ww", 2, at(2026, 12, 14), at(2026, 12, 28)},
        {"hours over midnight", "h", 2, at(2026, 12, 31, 23), at(2027, 1, 1, 1)},
        {"minutes back over midnight", "n", -90, at(2026, 1, 1, 0, 30), at(2025, 12, 31, 23)},
        {"seconds", "s", 3661, at(2026, 1, 1), at(2026, 1, 1, 1, 1, 1)},
        {"interval in upper case", "M", 1, at(2026, 1, 1), at(2026, 2, 1)},
        {"hours on the wall clock over a zone change", "h", 24, at(2026, 3, 7, 12), at(2026, 3, 8, 12)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DateAdd(row.interval, row.number, row.from), row.expected);
    }
    EXPECT_EQ(DateAdd("d", 1, QDate(2024, 2, 28)), QDate(2024, 2, 29));
    EXPECT_CORBALT_ERROR(DateAdd("x", 1, at(2026, 1, 1)), RuntimeError::InvalidProcedureCall);
    // 2026 + 8000 is 10026, past the last supported year, 9999.
    EXPECT_CORBALT_ERROR(DateAdd("yyyy", 8000, at(2026, 1, 1)), RuntimeError::InvalidProcedureCall);
}

// Qt has no local time in an hour skipped by a daylight-saving change; these stay wall-clock times.
TEST(DateAdd, TimesInASkippedHourStayOnTheWallClock)
{
    struct Row
    {
        const char *name;
        const char *zone;
        // A function instead of a value, so that it runs once the row's zone is set. A value built
        // in the table would belong to the zone the test program started in.
        std::function<QDateTime()> value;
        QDateTime expected; // fields only
    };
    // Los Angeles went from 2:00 to 3:00 AM on 3/8/2026; Sao Paulo from midnight to 1:00 AM on 11/4/2018.
    const Row rows[] = {
        {"text", "America/Los_Angeles", [] { return CDate(QString("3/8/2026 2:30 AM")); }, at(2026, 3, 8, 2, 30)},
        {"hours into the hour", "America/Los_Angeles", [] { return DateAdd("h", 1, at(2026, 3, 8, 1, 30)); },
         at(2026, 3, 8, 2, 30)},
        {"days onto the hour", "America/Los_Angeles", [] { return DateAdd("d", 1, at(2026, 3, 7, 2, 30)); },
         at(2026, 3, 8, 2, 30)},
        {"minutes from the caller's own value", "America/Los_Angeles",
         [] { return DateAdd("n", 45, at(2026, 3, 8, 2, 30)); }, at(2026, 3, 8, 3, 15)},
        {"a serial", "America/Los_Angeles", [] { return SerialToDate(DateToSerial(at(2026, 3, 8, 2, 30))); },
         at(2026, 3, 8, 2, 30)},
        {"the caller's own value", "America/Los_Angeles", [] { return CDate(at(2026, 3, 8, 2, 30)); },
         at(2026, 3, 8, 2, 30)},
        {"a date whose midnight is skipped", "America/Sao_Paulo", [] { return CDate(QString("11/4/2018")); },
         at(2018, 11, 4)},
        {"a day onto a skipped midnight", "America/Sao_Paulo", [] { return DateAdd("d", 1, at(2018, 11, 3)); },
         at(2018, 11, 4)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Testing::ScopedTimeZone zone(row.zone);
        QDateTime value;
        // Calls the function inside the row's zone. A throw ends the test here, before the invalid
        // value could be examined.
        ASSERT_NO_THROW(value = row.value());
        EXPECT_TRUE(value.isValid());
        // Date and time are compared one by one because the expected value was built under another
        // zone. Comparing whole QDateTime values would compare moments, not clock readings.
        EXPECT_EQ(value.date(), row.expected.date());
        EXPECT_EQ(value.time(), row.expected.time());
    }

    Testing::ScopedTimeZone zone("America/Los_Angeles");
    // Counted on the wall clock, from 1:30 to 2:30, although the second time does not exist in
    // this zone.
    EXPECT_EQ(DateDiff("n", at(2026, 3, 8, 1, 30), at(2026, 3, 8, 2, 30)), 60);
    EXPECT_EQ(Format(at(2026, 3, 8, 2, 30), "m/d/yyyy h:mm AM/PM"), "3/8/2026 2:30 AM");
    EXPECT_EQ(Format(CDate(QString("3/8/2026 2:30 AM")), "h:mm"), "2:30");
    EXPECT_TRUE(IsDate(at(2026, 3, 8, 2, 30)));
    Testing::ScopedTimeZone saoPaulo("America/Sao_Paulo");
    // Midnight is skipped on this day in Sao Paulo, so a plain date must be formatted without
    // sliding to another hour or day.
    EXPECT_EQ(Format(QDate(2018, 11, 4), "mm/dd/yyyy"), "11/04/2018");
}

TEST(DateDiff, CountsBoundaries)
{
    struct Row
    {
        const char *name;
        const char *interval;
        QDateTime from;
        QDateTime to;
        qint64 expected;
    };
    // Apart from "w", the result is the number of boundaries crossed, not the time elapsed: 1:59
    // to 2:01 is one hour, and 12/31 to 1/1 is one year. "w" counts whole spans of seven days, so
    // the 13 days from 1/1 to 1/14 give 1. "ww" counts the Sundays reached after the start, so
    // starting on a Sunday does not count that day.
    const Row rows[] = {
        {"two minutes over midnight is a day", "d", at(2026, 12, 14, 23, 59), at(2026, 12, 15, 0, 1), 1},
        {"same day", "d", at(2026, 12, 14), at(2026, 12, 14, 23, 59), 0},
        {"backwards", "d", at(2026, 12, 15), at(2026, 12, 14), -1},
        {"leap day counts", "d", at(2024, 2, 28), at(2024, 3, 1), 2},
        {"one day over the year end is a year", "yyyy", at(2026, 12, 31), at(2027, 1, 1), 1},
        {"month boundary", "m", at(2026, 1, 31), at(2026, 2, 1), 1},
        {"month backwards", "m", at(2026, 2, 1), at(2026, 1, 31), -1},
        {"quarter", "q", at(2026, 3, 31), at(2026, 4, 1), 1},
        {"hour boundary", "h", at(2026, 1, 1, 1, 59), at(2026, 1, 1, 2, 1), 1},
        {"hour over midnight", "h", at(2026, 1, 1, 23, 30), at(2026, 1, 2, 0, 30), 1},
        {"minute boundary", "n", at(2026, 1, 1, 10, 0, 59), at(2026, 1, 1, 10, 1, 0), 1},
        {"seconds", "s", at(2026, 1, 1), at(2026, 1, 1, 0, 1, 1), 61},
        {"whole weeks", "w", at(2026, 1, 1), at(2026, 1, 14), 1},
        {"Saturday to Sunday crosses a week", "ww", at(2026, 12, 12), at(2026, 12, 13), 1},
        {"Sunday to Saturday does not", "ww", at(2026, 12, 13), at(2026, 12, 19), 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DateDiff(row.interval, row.from, row.to), row.expected);
    }
    EXPECT_EQ(DateDiff("d", QDate(2026, 1, 1), QDate(2027, 1, 1)), 365);
    EXPECT_CORBALT_ERROR(DateDiff("x", at(2026, 1, 1), at(2026, 1, 2)), RuntimeError::InvalidProcedureCall);
}

TEST(Weekday, SundayIsOne)
{
    EXPECT_EQ(Weekday(QDate(2026, 12, 13)), 1); // Sunday
    EXPECT_EQ(Weekday(QDate(2026, 12, 14)), 2);
    EXPECT_EQ(Weekday(QDate(2026, 12, 19)), 7); // Saturday
    // The second argument names the first day of the week in the same numbering. With 2, Monday
    // becomes 1 and Sunday moves to 7.
    EXPECT_EQ(Weekday(QDate(2026, 12, 13), 2), 7); // weeks from Monday
    EXPECT_EQ(WeekdayName(1), "Sunday");
    EXPECT_EQ(WeekdayName(7, true), "Sat");
    EXPECT_EQ(MonthName(12), "December");
    EXPECT_EQ(MonthName(9, true), "Sep");
    // Unlike DateSerial, MonthName does not carry month 13 into the next year.
    EXPECT_CORBALT_ERROR(MonthName(13), RuntimeError::InvalidProcedureCall);
}
