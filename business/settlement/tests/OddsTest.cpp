/*
 * Checks the arithmetic of American odds in three layers: the vig after buying points, the exact
 * factor a price multiplies a stake by, and the payout of a wager priced by multiplying such
 * factors. The layers build on each other, as in the bought spread, whose vig first becomes -130
 * and then the factor 23/13.
 */
#include "PricingFixtures.h"

using namespace Corbalt;
using namespace Corbalt::Settlement;
using namespace Corbalt::Settlement::Testing;

namespace {

// A result below even keeps its minus sign, one above even is written without a plus, and even
// itself as EVEN, so 60 above even comes back as 160. With no points, a blank price or a product
// beyond 16 bits, the vig is returned as it was, apart from surrounding spaces.
TEST(Odds, BuyPointsVig)
{
    // Distance from even: -110 is -10, +120 is +20; each half point costs its price's distance.
    struct Case
    {
        const char *vig, *points, *price, *result;
    } cases[] = {
        {"-110", "1", "-110", "-130"},  // -10 + 2 x -10 = -30
        {"-110", "0.5", "-120", "-130"}, // -10 - 20
        {"-105", "0.5", "-105", "-110"}, // -5 - 5
        {"+105", "0.5", "-110", "-105"}, // 5 - 10 = -5
        {"+120", "1", "-110", "EVEN"},   // 20 - 20 = 0
        {"EVEN", "0.5", "-110", "-110"}, // 0 - 10
        {"+150", "0.5", "+110", "160"},  // 50 + 10
        {"-110", "0", "-120", "-110"},
        {" -110 ", "", "-120", "-110"},  // no points: the vig trimmed
        {"-110", "0.5", "", "-110"},     // a price of 0 costs nothing
        {"-110", "400", "-200", "-110"}, // 800 x -100 leaves 16 bits: unchanged
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.vig) + " buying " + c.points + " at " + c.price);
        EXPECT_EQ(GetBuyPointsVig(QString::fromUtf8(c.vig), QString::fromUtf8(c.points), QString::fromUtf8(c.price)),
                  QString::fromUtf8(c.result));
    }
}

// The factor includes the stake: 1 + 150/100 for +150, 1 + 100/110 for -110. Exact fractions are
// compared, because 21/11 has no finite decimal form.
TEST(Odds, DecimalFactor)
{
    EXPECT_TRUE(DecimalFactor(Exact::Number("+150")) == Exact::Number("2.5"));
    EXPECT_TRUE(DecimalFactor(Exact::Number("-110")) == Exact::FromInteger(21) / Exact::FromInteger(11));
    EXPECT_TRUE(DecimalFactor(Exact::Number("EVEN")) == Exact::FromInteger(2));
    EXPECT_TRUE(DecimalFactor(Exact::Number("-130")) == Exact::FromInteger(23) / Exact::FromInteger(13));
}

// The payout is the stake times the factors that count, less the stake, rounded to the cent with
// ties to even. A part that does not count is skipped and not multiplied in as 0, so a wager with
// no part left pays 0. The amount carries no sign for the result: the lost parlay still gives
// 377.27.
TEST(Odds, MultipliedOdds)
{
    struct Case
    {
        const char *name;
        PricingWager wager;
        const char *payout;
    } cases[] = {
        {"+150 on 100", Wager("Straight Wager", "100", K::Pending, {Pick(MoneyLine("+150"))}), "150"},
        {"-110 on 110", Wager("Straight Wager", "110", K::Won, {Pick(MoneyLine("-110"))}), "100"},
        {"even in any case", Wager("Straight Wager", "100", K::Pending, {Pick(MoneyLine("eVeN"))}), "100"},
        {"OFF adds nothing", Wager("Straight Wager", "100", K::Pending, {Pick(MoneyLine("OFF"))}), "0"},
        // 100 x 2.5 x 1.909090... - 100 = 377.2727...
        {"+150 and -110 parlay", Wager("Parlay", "100", K::Pending, {Pick(MoneyLine("+150")), Pick(MoneyLine("-110"))}), "377.27"},
        // 1 point bought at -110 a half point: -130; 130 x 23/13 - 130 = 100.
        {"bought spread", Wager("Straight Wager", "130", K::Pending, {SpreadPick(Line("-3", "-110", K::Pending, "1", "-110"))}), "100"},
        {"blank vig is even money", Wager("Straight Wager", "50", K::Pending, {TotalPick(Line("41", ""))}), "50"},
        {"blank line leaves the part out", Wager("Straight Wager", "50", K::Pending, {SpreadPick(Line("", "-110"))}), "0"},
        {"no action part left out", Wager("Parlay", "100", K::Won, {Pick(MoneyLine("+150", K::Won)), Pick(MoneyLine("-110", K::NoAction))}), "150"},
        {"no action part counts on a lost wager", Wager("Parlay", "100", K::Lost, {Pick(MoneyLine("+150", K::Lost)), Pick(MoneyLine("-110", K::NoAction))}), "377.27"},
        {"every part no action", Wager("Parlay", "100", K::NoAction, {Pick(MoneyLine("+150", K::NoAction)), Pick(MoneyLine("-110", K::NoAction))}), "0"},
        {"three parts of one pick", Wager("Parlay", "10", K::Pending, {Pick(MoneyLine("+100"), Line("-3", "-110"), Line("41", "EVEN"))}), "66.36"}, // 10 x 2 x 21/11 x 2 - 10 = 66.3636...
        // True ties at the half cent: 0.01 x 1.5 = 0.015 goes up to 0.02; 0.07 x 1.5 = 0.105 stays 0.10.
        {"tie up", Wager("Straight Wager", "0.01", K::Pending, {Pick(MoneyLine("+150"))}), "0.02"},
        {"tie down", Wager("Straight Wager", "0.07", K::Pending, {Pick(MoneyLine("+150"))}), "0.10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputeMoneyLinePayout(c.wager), Money(c.payout));
    }
}

// The odds alone would price this wager at 150; it is the ungraded result that makes it fail.
TEST(Odds, MultipliedOddsNeedAStoredResult)
{
    EXPECT_PAYOUT_FAILURE(ComputeMoneyLinePayout(Wager("Straight Wager", "100", K::Ungraded, {Pick(MoneyLine("+150"))})),
                          "Invalid use of Null");
}

} // namespace
