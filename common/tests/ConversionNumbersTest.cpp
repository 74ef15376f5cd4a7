/*
 * Pins down how text, numbers and variants become numbers: Val reads as far as it can, IsNumeric
 * judges a whole text or variant, and CInt, CLng, CDbl and CCur convert or raise. Most tests walk
 * a table whose rows pair an input with its expected result, and make the call inside the loop
 * under a SCOPED_TRACE, so a failure names its row. Calls expected to raise stand outside the
 * tables, since they are checked by error code and not by value. The tests share no state and can
 * run in any order.
 */
#include "testing/TestSupport.h"

#include "common/Conversion.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Conv;

// Val takes the longest usable start of the text and raises for none of these rows; text without
// digits gives 0. Blanks, tabs and line feeds are skipped even between digits, so "  1 2 3" is
// 123. An exponent counts once it has digits: "-1.5e2x" is -1.5 times 100 and stops at the x,
// while "5e" drops the dangling e and stays 5.
TEST(Val, ReadsUpToTheFirstCharacterThatCannotContinue)
{
    struct Row
    {
        const char *name;
        const char *text;
        double expected;
    };
    // Hex values that fit 16 bits are read as signed 16-bit numbers, so &HFFFF is -1. One more,
    // &H10000, no longer fits and comes out as plain 65536; the same wrap then happens at 32 bits,
    // where &HFFFFFFFF is -1 again.
    const Row rows[] = {
        {"blanks anywhere", "  1 2 3", 123},
        {"tabs and line feeds", "\t1\n2", 12},
        {"stops at a letter", "12abc", 12},
        {"exponent then junk", "-1.5e2x", -150},
        {"D exponent", "1D3", 1000},
        {"exponent without digits", "5e", 5},
        {"empty", "", 0},
        {"leading point", ".5", 0.5},
        {"negative leading point", "-.5", -0.5},
        {"comma stops", "1,000", 1},
        {"second point stops", "1.2.3", 1.2},
        {"sign then blank", "- 5", -5},
        {"plus", "+7", 7},
        {"no digits", "abc", 0},
        {"sign alone", "-", 0},
        {"dollar stops", "$5", 0},
        {"hex", "&H1F", 31},
        {"hex lower case", "&hff", 255},
        {"hex stops at non-digit", "&H1G", 1},
        {"octal", "&O17", 15},
        {"hex 16-bit wraps", "&HFFFF", -1},
        {"hex beyond 16 bits", "&H10000", 65536},
        {"hex 32-bit wraps", "&HFFFFFFFF", -1},
        {"ampersand alone", "&", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(Val(row.text), row.expected);
    }
}

// IsNumeric judges the whole text, unlike Val: "12abc" is refused here though Val reads 12 from
// it. Blanks may surround the number but not split it.
TEST(IsNumeric, Text)
{
    struct Row
    {
        const char *text;
        bool expected;
    };
    // One sign is allowed, in front, behind, or as parentheses, so "12-" and "(12)" style texts
    // pass while "-5-", "--5" and "(-12)" carry two and fail. Commas group digits before the
    // decimal point; "1.000,50" has one after it and is refused.
    const Row rows[] = {
        {"12", true},          {" 12 ", true},         {"-12", true},        {"12-", true},
        {"+1.5", true},        {"$1,234.50", true},    {"(12.00)", true},    {"($1,234.00)", true},
        {"-$5", true},         {"$-5", true},          {"1,000,000", true},  {"1e5", true},
        {"1.5E-3", true},      {"1D2", true},          {".5", true},         {"5.", true},
        {"&H1F", true},        {"&O17", true},         {"\t7\n", true},
        {"", false},           {"   ", false},         {"abc", false},       {"12abc", false},
        {"1 2", false},        {"1.2.3", false},       {"(12", false},       {"(-12)", false},
        {"--5", false},        {"+-5", false},         {"1e", false},        {".", false},
        {"$", false},          {"1.000,50", false},    {",5", false},        {"&H", false},
        {"&HG", false},        {"12/14/2026", false},  {"-5-", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(IsNumeric(QString::fromUtf8(row.text)), row.expected);
    }
}

// The answer depends on the variant's type as well as its content. Empty counts as numeric, in
// line with CInt and CDbl turning it into 0, and Null does not, in line with their raising on it.
// A date is refused even though CDbl converts one to its serial number.
TEST(IsNumeric, Variants)
{
    struct Row
    {
        const char *name;
        QVariant value;
        bool expected;
    };
    const Row rows[] = {
        {"empty", Variant::Empty(), true},
        {"null", Variant::Null(), false},
        {"typed null", QVariant(QMetaType::fromType<QString>()), false},
        {"bool", true, true},
        {"int", 5, true},
        {"double", 2.5, true},
        {"currency", QVariant::fromValue(Currency::FromUnits(1)), true},
        {"numeric text", QString("1,234"), true},
        {"empty text", QString(), false},
        {"date", QDate(2026, 12, 14), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsNumeric(row.value), row.expected);
    }
}

// Exact ties go to the even neighbour, and the range is checked after rounding. That makes the
// limits lopsided: -32768.5 rounds to the even -32768 and fits, whereas 32767.5 rounds away from
// the odd 32767 and overflows.
TEST(CInt, RoundsHalvesToEven)
{
    struct Row
    {
        double value;
        qint16 expected;
    };
    // The values just beside 2.5 show that the even rule is kept for exact ties: 2.4999999 gives 2
    // and 2.5000001 gives 3.
    const Row rows[] = {
        {2.5, 2},    {3.5, 4},          {-2.5, -2},          {-3.5, -4},          {0.5, 0},
        {1.5, 2},    {2.4999999, 2},    {2.5000001, 3},      {32767.4, 32767},    {-32768.5, -32768},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(CInt(row.value), row.expected);
    }
    EXPECT_CORBALT_ERROR(CInt(32767.5), RuntimeError::Overflow); // rounds to 32768
    EXPECT_CORBALT_ERROR(CInt(-32769.0), RuntimeError::Overflow);
}

TEST(CLng, RoundsHalvesToEven)
{
    EXPECT_EQ(CLng(2147483646.5), 2147483646);
    EXPECT_EQ(CLng(-2147483648.5), -2147483648);
    // Raw currency counts ten-thousandths, so 25000 is 2.5 and ties down to 2, 35000 is 3.5 and
    // ties up to 4, and -25001 is already past the tie and gives -3.
    EXPECT_EQ(CLng(Currency::FromRaw(25000)), 2);
    EXPECT_EQ(CLng(Currency::FromRaw(35000)), 4);
    EXPECT_EQ(CLng(Currency::FromRaw(-25001)), -3);
    EXPECT_CORBALT_ERROR(CLng(2147483647.5), RuntimeError::Overflow);
    EXPECT_CORBALT_ERROR(CLng(QString("2147483648")), RuntimeError::Overflow);
}

TEST(CInt, FromVariants)
{
    struct Row
    {
        const char *name;
        QVariant value;
        qint16 expected;
    };
    // Text has to be rounded from its decimal digits: as a double, 2.50000000000000000001 would
    // collapse to 2.5 and round to 2, not 3. True converts to -1, and dates count days from 30
    // December 1899, which makes 1 January 1900 day 2.
    const Row rows[] = {
        {"text half", QString("2.5"), 2},
        {"text blanks and thousands", QString(" 1,234 "), 1234},
        {"text parentheses", QString("(12)"), -12},
        {"text dollars", QString("$7.50"), 8},
        {"text hex", QString("&HFFFF"), -1},
        {"text exact half above a double's reach", QString("2.50000000000000000001"), 3},
        {"empty", Variant::Empty(), 0},
        {"true", true, -1},
        {"int", 42, 42},
        {"currency half", QVariant::fromValue(Currency::FromRaw(-25000)), -2},
        {"date serial", QDate(1900, 1, 1), 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CInt(row.value), row.expected);
    }
    EXPECT_CORBALT_ERROR(CInt(QString("abc")), RuntimeError::TypeMismatch);
    EXPECT_CORBALT_ERROR(CInt(QString("")), RuntimeError::TypeMismatch);
    // A well-formed number that is too large raises Overflow, which keeps it apart from text that
    // is no number at all.
    EXPECT_CORBALT_ERROR(CInt(QString("40000")), RuntimeError::Overflow);
    EXPECT_CORBALT_ERROR(CInt(Variant::Null()), RuntimeError::InvalidUseOfNull);
}

TEST(CDbl, FromVariants)
{
    struct Row
    {
        const char *name;
        QVariant value;
        double expected;
    };
    // The time of day is the fraction of the serial, so noon on day 2 is 2.5. In the long long row
    // the cast comes before the shift, because shifting a 32-bit int by 40 is undefined.
    const Row rows[] = {
        {"text", QString("1,234.5"), 1234.5},
        {"text exponent", QString("1e3"), 1000},
        {"text parentheses", QString("($0.25)"), -0.25},
        {"currency", QVariant::fromValue(Currency::FromRaw(12345)), 1.2345},
        {"empty", Variant::Empty(), 0},
        {"false", false, 0},
        {"long long", QVariant(qint64(1) << 40), 1099511627776.0},
        {"date", QDate(2000, 1, 1), 36526},
        {"date and time", QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(CDbl(row.value), row.expected);
    }
    EXPECT_CORBALT_ERROR(CDbl(QString("12abc")), RuntimeError::TypeMismatch);
    // The text is valid but exceeds the range of a double, so it must raise rather than come back
    // as infinity.
    EXPECT_CORBALT_ERROR(CDbl(QString("1e999")), RuntimeError::Overflow);
    EXPECT_CORBALT_ERROR(CDbl(Variant::Null()), RuntimeError::InvalidUseOfNull);
}

TEST(CCur, FromVariants)
{
    struct Row
    {
        const char *name;
        QVariant value;
        qint64 expected;
    };
    // Expected values are raw ten-thousandths. "12.34565" is 123456.5 of them and ties to the even
    // 123456; 0.00015 is 1.5 and ties up to 2.
    const Row rows[] = {
        {"text rounds half to even exactly", QString("12.34565"), 123456},
        {"text dollars", QString("$1,234.50"), 12345000},
        {"text parentheses", QString("(12.00)"), -120000},
        {"double", 0.00015, 2},
        {"int", 7, 70000},
        {"true", true, -10000},
        {"empty", Variant::Empty(), 0},
        {"currency", QVariant::fromValue(Currency::FromRaw(-3)), -3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CCur(row.value).Raw(), row.expected);
    }
    EXPECT_EQ(CCur(0.00025).Raw(), 2);
    EXPECT_CORBALT_ERROR(CCur(QString("abc")), RuntimeError::TypeMismatch);
    // The number would fit as a raw count, but as a whole amount it needs multiplying by 10000,
    // which leaves the 64-bit range.
    EXPECT_CORBALT_ERROR(CCur(QVariant(std::numeric_limits<qint64>::max())), RuntimeError::Overflow);
    EXPECT_CORBALT_ERROR(CCur(Variant::Null()), RuntimeError::InvalidUseOfNull);
}
