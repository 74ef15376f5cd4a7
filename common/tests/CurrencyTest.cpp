/*
 * Tests a money type that stores a signed 64-bit count of ten-thousandths, which is why most
 * expectations compare raw counts. Amounts come in through FromDouble, FromText, FromUnits and
 * FromRaw, pass through arithmetic, and leave as text, double or variant. Digits finer than one
 * step round with ties to even, while Format rounds ties away from zero. Results outside the range
 * raise Overflow instead of wrapping.
 */
#include "testing/TestSupport.h"

#include "common/Currency.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Corbalt;

namespace {
// Builds an amount from its stored count, so raw(125000) is 12.5 and raw(1) is the smallest step.
Currency raw(qint64 tenThousandths) { return Currency::FromRaw(tenThousandths); }
} // namespace

TEST(Currency, FromDoubleRoundsHalfToEvenOnTheDecimalValue)
{
    struct Row
    {
        const char *name;
        double value;
        qint64 expected;
    };
    const Row rows[] = {
        {"half to even zero", 0.00005, 0},
        {"half up to even", 0.00015, 2},
        {"half down to even", 0.00025, 2},
        {"half up again", 0.00035, 4},
        {"negative half up", -0.00015, -2},
        {"negative half down", -0.00025, -2},
        {"above half", 0.000051, 1},
        {"ordinary", 1.23456, 12346},
        {"tie in decimal, above in binary", 2.67505, 26750},
        {"sum noise", 0.1 + 0.2, 3000},
        {"tiny", 1e-10, 0},
        {"large", 922337203685477.0, 9223372036854770000},
        {"whole", -12.0, -120000},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Currency::FromDouble(row.value).Raw(), row.expected);
    }
}

TEST(Currency, OutOfRangeIsOverflow)
{
    EXPECT_CORBALT_ERROR(Currency::FromDouble(1e15), RuntimeError::Overflow);
    EXPECT_CORBALT_ERROR(Currency::FromDouble(std::numeric_limits<double>::quiet_NaN()), RuntimeError::Overflow);
    EXPECT_CORBALT_ERROR(Currency::FromDouble(std::numeric_limits<double>::infinity()), RuntimeError::Overflow);
    // The largest amount is 922337203685477.5807, so this whole number is the first one that no
    // longer fits.
    EXPECT_CORBALT_ERROR(Currency::FromUnits(922337203685478), RuntimeError::Overflow);
    EXPECT_CORBALT_ERROR(Currency::Max() + raw(1), RuntimeError::Overflow);
    EXPECT_CORBALT_ERROR(Currency::Min() - raw(1), RuntimeError::Overflow);
    // A signed 64-bit range reaches one step further down than up, so the minimum has no positive
    // counterpart; Abs below meets the same limit.
    EXPECT_CORBALT_ERROR(-Currency::Min(), RuntimeError::Overflow);
    EXPECT_CORBALT_ERROR(Currency::Min().Abs(), RuntimeError::Overflow);
    EXPECT_CORBALT_ERROR(Currency::Max() * 2, RuntimeError::Overflow);
    // One step above the maximum. The text is a proper number, so it raises rather than returning
    // an empty optional as unreadable text does.
    EXPECT_CORBALT_ERROR(Currency::FromText("922337203685477.5808"), RuntimeError::Overflow);
}

// Compound assignment must check the sum before storing it. A caller that catches the error can
// then go on using the old total.
TEST(Currency, AnOverflowLeavesTheAmountAsItWas)
{
    Currency total = Currency::Max();
    EXPECT_CORBALT_ERROR(total += raw(1), RuntimeError::Overflow);
    EXPECT_EQ(total, Currency::Max());
    total = Currency::Min();
    EXPECT_CORBALT_ERROR(total -= raw(1), RuntimeError::Overflow);
    EXPECT_EQ(total, Currency::Min());
}

TEST(Currency, FromText)
{
    struct Row
    {
        const char *name;
        const char *text;
        std::optional<qint64> expected;
    };
    // Text is read digit by digit in effect, not by way of a double: 123456789012.34565 is
    // 1234567890123456.5 steps and ties to the even 1234567890123456. The smallest amount has a
    // magnitude one step above the maximum, so the sign must count before the range is judged.
    const Row rows[] = {
        {"plain negative", "-1234.5", -12345000},
        {"dollars and thousands", "$1,234.50", 12345000},
        {"parentheses", "(12.00)", -120000},
        {"trailing sign", "5-", -50000},
        {"exact half to even", "0.00005", 0},
        {"exact half up", "0.00015", 2},
        {"more digits than a double holds", "123456789012.34565", 1234567890123456},
        {"largest", "922337203685477.5807", std::numeric_limits<qint64>::max()},
        {"smallest", "-922337203685477.5808", std::numeric_limits<qint64>::min()},
        {"exponent", "1.5e3", 15000000},
        {"not a number", "abc", std::nullopt},
        {"empty", "", std::nullopt},
        {"inner blank", "1 2", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto amount = Currency::FromText(row.text);
        // This has to be an ASSERT: it ends the test when just one side holds a value, so the
        // expected optional below is not dereferenced while empty.
        ASSERT_EQ(amount.has_value(), row.expected.has_value());
        if (amount) {
            EXPECT_EQ(amount->Raw(), *row.expected);
        }
    }
}

TEST(Currency, ToStringShowsNoTrailingZeros)
{
    struct Row
    {
        const char *name;
        Currency value;
        const char *expected;
    };
    // For -0.5 the whole part is 0 and carries no sign, so the minus has to come from the full
    // amount. The minimum is listed because its magnitude does not fit the signed count.
    const Row rows[] = {
        {"half", raw(125000), "12.5"},
        {"whole negative", Currency::FromUnits(-3), "-3"},
        {"smallest step", raw(1), "0.0001"},
        {"zero", Currency(), "0"},
        {"negative below one", raw(-5000), "-0.5"},
        {"cents", raw(12345678900), "1234567.89"},
        {"max", Currency::Max(), "922337203685477.5807"},
        {"min", Currency::Min(), "-922337203685477.5808"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value.ToString(), row.expected);
    }
}

TEST(Currency, LargeBooksStayExact)
{
    Currency total;
    const Currency cent = raw(100);
    // A million additions of 0.01 must give exactly 10000; a running total in doubles would pick
    // up rounding error.
    for (int i = 0; i < 1000000; ++i)
        total += cent;
    EXPECT_EQ(total, Currency::FromUnits(10000));

    const Currency big = Currency::FromUnits(1000000000) + raw(1);
    EXPECT_EQ(big.ToString(), "1000000000.0001");
    EXPECT_EQ((big * 1000).ToString(), "1000000000000.1");
    EXPECT_EQ((big - Currency::FromUnits(1000000000)).Raw(), 1);
}

TEST(Currency, Arithmetic)
{
    struct Row
    {
        const char *name;
        Currency result;
        qint64 expected;
    };
    // Quotients and products round to whole steps with ties to even, mirrored for negatives: 5 / 2
    // is 2.5 and gives 2, 7 / 2 is 3.5 and gives 4, and -7 / 2 gives -4. Plain integer division
    // would cut 3.5 down to 3.
    const Row rows[] = {
        {"sum", raw(15000) + raw(-25001), -10001},
        {"times whole", raw(100001) * 3, 300003},
        {"whole times", 3 * raw(100001), 300003},
        {"times double rounds", Currency::FromUnits(100) * 1.909090909, 1909091},
        {"times double half to even", raw(5) * 0.5, 2},
        {"times double half up to even", raw(3) * 0.5, 2},
        {"divide whole", Currency::FromUnits(10) / 3, 33333},
        {"divide half to even down", raw(5) / 2, 2},
        {"divide half to even up", raw(7) / 2, 4},
        {"divide negative half", raw(-5) / 2, -2},
        {"divide negative half up", raw(-7) / 2, -4},
        {"divide by negative", raw(7) / -2, -4},
        {"divide by double", Currency::FromUnits(10) / 4.0, 25000},
        {"unary minus", -raw(5), -5},
        {"abs", raw(-5).Abs(), 5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result.Raw(), row.expected);
    }
    // Dividing one amount by another gives a plain ratio, not an amount.
    EXPECT_DOUBLE_EQ(Currency::FromUnits(10) / Currency::FromUnits(4), 2.5);
    EXPECT_CORBALT_ERROR(raw(5) / 0, RuntimeError::DivisionByZero);
    // A zero double must raise as well, where ordinary floating-point division would give
    // infinity.
    EXPECT_CORBALT_ERROR(raw(5) / 0.0, RuntimeError::DivisionByZero);
    EXPECT_CORBALT_ERROR(raw(5) / Currency(), RuntimeError::DivisionByZero);
}

TEST(Currency, ComparesAndTestsZero)
{
    EXPECT_LT(raw(-1), raw(0));
    EXPECT_GT(raw(10001), Currency::FromUnits(1));
    EXPECT_EQ(Currency::FromDouble(2.5), Currency::FromUnits(2) + raw(5000));
    EXPECT_TRUE(Currency().IsZero());
    EXPECT_FALSE(raw(-1).IsZero());
    EXPECT_DOUBLE_EQ(raw(-12345).ToDouble(), -1.2345);
}

TEST(Currency, LivesInAVariant)
{
    const Currency amount = raw(-125000);
    const QVariant v = QVariant::fromValue(amount);
    EXPECT_EQ(v.value<Currency>(), amount);
    EXPECT_EQ(Variant::Text(v), "-12.5");
    // QVariant can turn a custom type into a double or string just when converters are registered
    // for it, so this line and the next also check that registration.
    EXPECT_DOUBLE_EQ(v.toDouble(), -12.5);
    EXPECT_EQ(v.toString(), "-12.5");
    EXPECT_EQ(v, QVariant::fromValue(raw(-125000)));
}

TEST(Currency, FormatUsesTheExactDigits)
{
    EXPECT_EQ(raw(12345000).Format("#,##0.00"), "1,234.50");
    // The amount is 0.125; ties to even, as used elsewhere in this type, would have given 0.12.
    EXPECT_EQ(raw(1250).Format("0.00"), "0.13"); // Format rounds half away from zero
    EXPECT_EQ(raw(-12345000).Format("Currency"), "($1,234.50)");
    // Nineteen digits are more than a double can hold, so formatting must work from the stored
    // count.
    EXPECT_EQ(Currency::Max().Format("#,##0.0000"), "922,337,203,685,477.5807");
}
