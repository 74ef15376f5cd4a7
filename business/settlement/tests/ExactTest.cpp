#include "PricingFixtures.h"

#include "common/RuntimeErrors.h"

using namespace Corbalt;
using namespace Corbalt::Settlement;
using namespace Corbalt::Settlement::Testing;

namespace {

TEST(Exact, RoundsToCentsHalfToEvenOnTheTrueValue)
{
    struct Case
    {
        const char *name;
        Exact value;
        const char *cents;
    } cases[] = {
        // 0.015 as a double lies below the half; the true value is a tie and goes up to the even 2.
        {"tie up to even", Exact::Number("0.015"), "0.02"},
        // 0.07 x 1.5 is 0.10500000000000001 as a double; the true 0.105 is a tie kept at the even 0.
        {"tie down to even", Exact::FromCurrency(Money("0.07")) * Exact::Number("1.5"), "0.10"},
        {"negative tie", -Exact::Number("0.105"), "-0.10"},
        {"above the tie", Exact::Number("0.1050001"), "0.11"},
        {"below the tie", Exact::Number("0.1149999"), "0.11"},
        {"thirds", Exact::FromInteger(100) / Exact::FromInteger(3), "33.33"},
        {"+150 and -110 on 100", Exact::FromInteger(100) * Exact::Number("2.5") * (Exact::FromInteger(21) / Exact::FromInteger(11)) - Exact::FromInteger(100), "377.27"},
        {"zero", Exact(), "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.ToCurrency(2), Money(c.cents));
    }
    EXPECT_EQ(Exact::Number("0.00005").ToCurrency(4), Money("0")); // a tie to the even ten-thousandth
    EXPECT_EQ(Exact::Number("0.00015").ToCurrency(4), Money("0.0002"));
}

TEST(Exact, LongParlaysStayExact)
{
    // Fifteen legs at -110 on 100: 100 x (21/11)^15 - 100 = 1630694.1453...
    Exact factor = Exact::FromInteger(1);
    for (int i = 0; i < 15; ++i)
        factor = factor * DecimalFactor(Exact::Number("-110"));
    EXPECT_EQ((Exact::FromInteger(100) * factor - Exact::FromInteger(100)).ToCurrency(2), Money("1630694.15"));

    // Twenty legs of -110, +135 and -107.5 in turn on 25: 47299756.26601... (by fractions).
    const char *odds[] = {"-110", "+135", "-107.5"};
    Exact mixed = Exact::FromInteger(1);
    for (int i = 0; i < 20; ++i)
        mixed = mixed * DecimalFactor(Exact::Number(odds[i % 3]));
    EXPECT_EQ((Exact::FromInteger(25) * mixed - Exact::FromInteger(25)).ToCurrency(2), Money("47299756.27"));
    EXPECT_EQ((mixed - mixed).Sign(), 0);
}

TEST(Exact, NumbersReadAsTheTextShowsThem)
{
    struct Case
    {
        const char *text;
        const char *value;
    } cases[] = {
        {"-110", "-110"}, {"+150", "150"}, {"1.2", "1.2"}, {" 5/2", "5"}, {"EVEN", "0"}, {"OFF", "0"}, {"", "0"},
        {"0.1", "0.1"}, // exactly a tenth, not the double nearest it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(Exact::Number(c.text) == Exact::FromCurrency(Money(c.value)));
    }
}

TEST(Exact, DivisionByZeroAndOverflowAreErrors)
{
    EXPECT_CORBALT_ERROR(Exact::FromInteger(5) / Exact(), RuntimeError::DivisionByZero);
    EXPECT_CORBALT_ERROR((Exact::FromInteger(1000000000) * Exact::FromInteger(1000000000)).ToCurrency(2),
                         RuntimeError::Overflow);
}

} // namespace
