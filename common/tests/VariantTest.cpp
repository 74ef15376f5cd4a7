/*
 * Fixes how loosely typed values are told apart and turned into text. Empty, null, empty text and
 * zero must stay distinguishable, although the first three all look blank once printed. The text
 * table covers booleans, numbers, dates, times and amounts in one fixed US style.
 */
#include "testing/TestSupport.h"

#include "common/Currency.h"
#include "common/Variant.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace Corbalt;

TEST(Variant, EmptyAndNullStayDistinct)
{
    // Each test is also tried on the other's value, since one that answered true for both would
    // pass the positive checks alone.
    EXPECT_TRUE(Variant::IsEmpty(Variant::Empty()));
    EXPECT_FALSE(Variant::IsNull(Variant::Empty()));
    EXPECT_TRUE(Variant::IsNull(Variant::Null()));
    EXPECT_FALSE(Variant::IsEmpty(Variant::Null()));
    // A database null arrives as a typed variant without a value.
    EXPECT_TRUE(Variant::IsNull(QVariant(QMetaType::fromType<QString>())));
    // Empty text and zero are values.
    EXPECT_FALSE(Variant::IsNull(QVariant(QString())));
    EXPECT_FALSE(Variant::IsEmpty(QVariant(QString())));
    EXPECT_FALSE(Variant::IsNull(QVariant(0)));
}

TEST(Variant, Text)
{
    struct Row
    {
        const char *name;
        QVariant value;
        QString expected;
    };
    // A date with a time drops the part that says nothing: midnight leaves the date alone, and 30
    // December 1899, day 0, leaves the time alone. Years are padded to four digits, as in 0999,
    // but longer ones are not cut. Doubles lose their binary noise and never turn to exponent
    // form, hence the 21 digits for 1e20.
    const Row rows[] = {
        {"empty", Variant::Empty(), ""},
        {"null", Variant::Null(), ""},
        {"true", true, "True"},
        {"false", false, "False"},
        {"double", 2.5, "2.5"},
        {"double sum noise", 0.1 + 0.2, "0.3"},
        {"whole double", 1234567.0, "1234567"},
        {"negative double", -0.125, "-0.125"},
        {"large double without exponent", 1e20, "100000000000000000000"},
        {"date", QDate(2026, 12, 14), "12/14/2026"},
        {"date of one-digit month and day", QDate(2026, 1, 2), "1/2/2026"},
        {"date of a three-digit year", QDate(999, 3, 4), "3/4/0999"},
        {"last date", QDate(9999, 12, 31), "12/31/9999"},
        {"date past year 9999", QDate(12026, 1, 2), "1/2/12026"},
        {"invalid date", QDate(), ""},
        {"date time", QDateTime(QDate(2026, 12, 14), QTime(19, 30)), "12/14/2026 7:30:00 PM"},
        {"date time at midnight", QDateTime(QDate(2026, 12, 14), QTime(0, 0)), "12/14/2026"},
        {"time", QTime(7, 5, 9), "7:05:09 AM"},
        {"time on day 0", QDateTime(QDate(1899, 12, 30), QTime(19, 30)), "7:30:00 PM"},
        {"currency", QVariant::fromValue(Currency::FromRaw(125000)), "12.5"},
        {"text keeps blanks", QString(" x "), " x "},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Variant::Text(row.value), row.expected);
    }
    // Text keeps the blanks around a value, as the last row shows; only TrimmedText removes them.
    EXPECT_EQ(Variant::TrimmedText(QString(" x ")), "x");
}
