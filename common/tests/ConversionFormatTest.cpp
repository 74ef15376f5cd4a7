/*
 * Checks Format, which turns a value into text under a pattern or a named format. The kind of
 * value and the pattern decide the path together: digit placeholders give a number, date letters
 * give a date or time, and text that fits neither comes back unchanged. The tests are tables of
 * FormatRow passed to one helper. They go from number patterns, rounding and sections through the
 * named formats to date patterns and the edges of day and year.
 */
#include "testing/TestSupport.h"

#include "common/Conversion.h"
#include "common/Variant.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Conv;

namespace {

struct FormatRow
{
    const char *name;
    // A QVariant, so that one table can mix numbers, text, dates, Currency, Empty and Null.
    QVariant value;
    const char *pattern;
    const char *expected;
};

// Runs through all the rows even when one fails, since EXPECT does not stop the test; the trace
// names the row at fault.
void check(const std::vector<FormatRow> &rows)
{
    for (const FormatRow &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Format(row.value, QString::fromUtf8(row.pattern)), QString::fromUtf8(row.expected));
    }
}

// The parts are chosen to tell formats apart: hour 19 differs between the 12-hour and 24-hour
// clocks, and minute 5 and second 9 show whether a zero is added in front.
const QDateTime evening(QDate(2026, 12, 14), QTime(19, 5, 9)); // a Monday

} // namespace

TEST(Format, NumberPatterns)
{
    // 0 forces a digit, while # shows one where the number has it. A comma among the placeholders
    // groups by three wherever it is, but one at the end divides by a thousand: 1234567 under
    // "#,##0," is 1234.567 and shows as 1,235. Literals between digits are filled from the right.
    // The eighteen-digit integer is beyond the exact range of a double, so it must reach the text
    // without passing through one.
    check({
        {"grouping with optional decimal", 1234.5, "###,###,##0.#0", "1,234.50"},
        {"zero with forced decimals", 0, "###,###0.#0", "0.00"},
        {"grouping anywhere groups by three", 1234567, "###,###0.#0", "1,234,567.00"},
        {"percent", 0.5, "#0.#0%", "50.00%"},
        {"minus before the literal", -1234.567, "$#,##0.00", "-$1,234.57"},
        {"zero padding", 5, "#000000", "000005"},
        {"more digits than placeholders", 1234567, "#000000", "1234567"},
        {"thousands", 1234, "#,##0", "1,234"},
        {"millions", 1234567.891, "#,##0.00", "1,234,567.89"},
        {"rounding carries into grouping", 999.995, "#,##0.00", "1,000.00"},
        {"no integer digit", 0.5, "#.00", ".50"},
        {"point always shows", 5, "#.##", "5."},
        {"trailing optional decimals dropped", 1.5, "0.##", "1.5"},
        {"no placeholder before the point", 12.5, ".00", "12.50"},
        {"scaling comma", 1234567, "#,##0,", "1,235"},
        {"escaped and quoted literals", 5, "\\$0 \"units\"", "$5 units"},
        {"literals among digits", 5551234567.0, "(###) ###-####", "(555) 123-4567"},
        {"long long keeps every digit", QVariant(qint64(123456789012345678)), "#,##0", "123,456,789,012,345,678"},
        {"scientific", 12345, "0.00E+00", "1.23E+04"},
        {"scientific small", 0.00012345, "0.00E+00", "1.23E-04"},
        {"scientific minus only", 12345, "0.0E-0", "1.2E4"},
    });
}

TEST(Format, RoundsHalfAwayFromZeroOnTheDecimalValue)
{
    // Rounding works on the decimal digits, not on the stored binary value. 2.675 is held as
    // slightly less than that, so rounding the binary number to two places would give 2.67 where
    // 2.68 is wanted. Halves go away from zero, also below it. Currency's raw number counts
    // ten-thousandths, so 25000 is 2.5.
    check({
        {"half up", 0.125, "0.00", "0.13"},
        {"negative half", -0.125, "0.00", "-0.13"},
        {"binary below half, decimal half", 2.675, "0.00", "2.68"},
        {"whole half", 2.5, "0", "3"},
        {"whole half even digit", 1.5, "0", "2"},
        {"currency half", QVariant::fromValue(Currency::FromRaw(25000)), "0", "3"},
        {"below half", 0.124, "0.00", "0.12"},
    });
}

TEST(Format, Sections)
{
    // Sections stand for positive, negative and zero, in that order. A negative section gets the
    // number without its sign and has to show the sign itself, here with parentheses; if it is
    // empty, the first section is used and the minus returns. The section is chosen before
    // rounding, so -0.001 takes the negative one although its digits come out as 0.00.
    check({
        {"positive", 5, "0;(0);\\Z\\e\\r\\o", "5"},
        {"negative section gets no minus", -5, "0;(0);\\Z\\e\\r\\o", "(5)"},
        {"zero section", 0, "0;(0);\\Z\\e\\r\\o", "Zero"},
        {"empty negative section falls back with minus", -5, "0;;\\Z\\e\\r\\o", "-5"},
        {"empty zero section falls back", 0, "0.0;(0.0);", "0.0"},
        {"two sections zero uses the first", 0, "0.00;(0.00)", "0.00"},
        {"negative rounding to zero, one section", -0.001, "0.00", "-0.00"},
        {"negative rounding to zero, two sections", -0.001, "0.00;(0.00)", "(0.00)"},
        {"semicolon in quotes is text", 5, "0\";\"", "5;"},
    });
}

TEST(Format, NamedNumberFormats)
{
    // The paired words test for zero: zero gives the second word and anything else the first, so
    // -2 is "On". General Number reads "$1,234.50" as a number first, which drops the sign of the
    // currency and the grouping.
    check({
        {"currency", 1234.5, "Currency", "$1,234.50"},
        {"currency negative", -1234.5, "Currency", "($1,234.50)"},
        {"currency zero", 0, "Currency", "$0.00"},
        {"fixed", 1234.5, "Fixed", "1234.50"},
        {"standard", 1234.5, "Standard", "1,234.50"},
        {"percent", 0.1234, "Percent", "12.34%"},
        {"general number", 1234.5, "General Number", "1234.5"},
        {"general number of text", QString("$1,234.50"), "General Number", "1234.5"},
        {"named formats ignore case", 1234.5, "standard", "1,234.50"},
        {"yes", 1, "Yes/No", "Yes"},
        {"no", 0, "Yes/No", "No"},
        {"true is yes", true, "Yes/No", "Yes"},
        {"true/false", 0.0, "True/False", "False"},
        {"on/off", -2, "On/Off", "On"},
    });
}

TEST(Format, KindsOfValue)
{
    // Here the kind of value matters as much as the pattern. True counts as -1, and numeric text
    // in parentheses is negative. A number under date letters is read as a serial, so 0.5 is noon,
    // and a date under digit placeholders becomes its serial. Empty and Null give an empty text
    // and raise no error.
    check({
        {"empty pattern is the general text", 2.5, "", "2.5"},
        {"empty pattern on a boolean", true, "", "True"},
        {"boolean as a number", true, "0", "-1"},
        {"numeric text", QString("1234.5"), "#,##0.00", "1,234.50"},
        {"numeric text in parentheses", QString("(12)"), "0.00", "-12.00"},
        {"other text unchanged", QString("abc"), "0.00", "abc"},
        {"empty", Variant::Empty(), "0.00", ""},
        {"null", Variant::Null(), "0.00", ""},
        {"date text under a date pattern", QString("12/14/2026 7:30 PM"), "yyyy-mm-dd HH:MM", "2026-12-14 19:30"},
        {"number under a date pattern is a serial", 36526, "mm/dd/yyyy", "01/01/2000"},
        {"fraction under a time pattern", 0.5, "hh:mm", "12:00"},
        {"date under digit placeholders is its serial", QDate(2000, 1, 1), "0", "36526"},
        {"currency", QVariant::fromValue(Currency::FromRaw(-12345)), "0.0000", "-1.2345"},
    });
}

TEST(Format, DatePatternsOfTheSystem)
{
    // The letter m means months, except after an hour or before seconds, where it means minutes;
    // upper or lower case makes no difference. So "HH:MM" gives 19:05 and "mm:ss" gives 05:09. An
    // AM/PM marker in any of its spellings switches the hour to the 12-hour clock. In the row "q w
    // ww y", December 14 is the 348th day, 334 days before December plus 14, and weeks begin on
    // Sunday, with January 1 in week 1.
    check({
        {"mm/dd/yyyy", evening, "mm/dd/yyyy", "12/14/2026"},
        {"M/d/yyyy", QDate(2026, 3, 5), "M/d/yyyy", "3/5/2026"},
        {"mmmm dd, yyyy", QDate(2026, 3, 5), "mmmm dd, yyyy", "March 05, 2026"},
        {"mmmm d, yyyy", QDate(2026, 3, 5), "mmmm d, yyyy", "March 5, 2026"},
        {"dddd, mmmm d, yyyy", evening, "dddd, mmmm d, yyyy", "Monday, December 14, 2026"},
        {"h:mm AMPM", evening, "h:mm AMPM", "7:05 PM"},
        {"hh:mm:ss AMPM", evening, "hh:mm:ss AMPM", "07:05:09 PM"},
        {"date and time AMPM", evening, "mm/dd/yyyy hh:mm:ss AMPM", "12/14/2026 07:05:09 PM"},
        {"upper case with AM/PM", evening, "mm/dd/yyyy HH:MM AM/PM", "12/14/2026 07:05 PM"},
        {"yyyymmdd", evening, "yyyymmdd", "20261214"},
        {"YYYYMMDD", evening, "YYYYMMDD", "20261214"},
        {"yyyy-mm-dd", evening, "yyyy-mm-dd", "2026-12-14"},
        {"HH:MM is minutes", evening, "HH:MM", "19:05"},
        {"HH.MM", evening, "HH.MM", "19.05"},
        {"HH:MM:SS", evening, "HH:MM:SS", "19:05:09"},
        {"mm-dd-yy", evening, "mm-dd-yy", "12-14-26"},
        {"dddd", evening, "dddd", "Monday"},
        {"mmmm", evening, "mmmm", "December"},
        {"yyyy", evening, "yyyy", "2026"},
        {"zeros after seconds are literal", evening, "yyyy-mm-dd HH:MM:SS.000", "2026-12-14 19:05:09.000"},
        {"mm before seconds is minutes", evening, "mm:ss", "05:09"},
        {"n for minutes", evening, "h:nn", "19:05"},
        {"abbreviations", evening, "ddd mmm d", "Mon Dec 14"},
        {"lower-case marker", evening, "h:mm am/pm", "7:05 pm"},
        {"single-letter marker", evening, "h:mmA/P", "7:05P"},
        {"quoted text", evening, "\"Day\" d", "Day 14"},
        {"quarter, weekday, week of year, day of year", evening, "q w ww y", "4 2 51 348"},
        {"seconds round to nearest", QDateTime(QDate(2026, 12, 14), QTime(19, 5, 9, 600)), "HH:MM:SS", "19:05:10"},
    });
}

TEST(Format, NamedDateFormats)
{
    // General Date leaves out the half that says nothing: a plain date shows no time, and a time
    // on its own shows no date. Medium Time pads the hour to two digits, while Long Time does not.
    check({
        {"short date", evening, "Short Date", "12/14/2026"},
        {"long date", QDate(2026, 3, 5), "Long Date", "Thursday, March 05, 2026"},
        {"medium date", evening, "Medium Date", "14-Dec-26"},
        {"short time", QTime(7, 5), "Short Time", "07:05"},
        {"medium time", evening, "Medium Time", "07:05 PM"},
        {"long time", evening, "Long Time", "7:05:09 PM"},
        {"general date", evening, "General Date", "12/14/2026 7:05:09 PM"},
        {"general date of a day", QDate(2026, 12, 14), "General Date", "12/14/2026"},
        {"general date of a time", QTime(19, 5), "General Date", "7:05:00 PM"},
    });
}

TEST(Format, DateBoundaries)
{
    // Hour 0 shows as 12 with a marker and as 00 without one. Rounding to the nearest second has
    // to come before the value is split into parts, because 23:59:59.700 on December 31 carries
    // through minute, hour, day and month into 2027. Rounding the seconds alone would leave the
    // old date, with 60 as its seconds.
    check({
        {"midnight", QDateTime(QDate(2026, 1, 1), QTime(0, 0)), "h:mm AM/PM", "12:00 AM"},
        {"half past midnight", QDateTime(QDate(2026, 1, 1), QTime(0, 30)), "hh:mm AMPM", "12:30 AM"},
        {"noon", QDateTime(QDate(2026, 1, 1), QTime(12, 0)), "h:mm AM/PM", "12:00 PM"},
        {"midnight on the 24-hour clock", QDateTime(QDate(2026, 1, 1), QTime(0, 0)), "HH:MM", "00:00"},
        {"leap day", QDate(2024, 2, 29), "mmmm d, yyyy y", "February 29, 2024 60"},
        {"last second of the year", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "yyyy-mm-dd HH:MM:SS",
         "2026-12-31 23:59:59"},
        {"rounding into the next year", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 700)), "yyyy-mm-dd HH:MM:SS",
         "2027-01-01 00:00:00"},
    });
}
