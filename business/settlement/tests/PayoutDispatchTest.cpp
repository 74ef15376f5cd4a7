/*
 * Checks which way of pricing ComputePayout chooses for a wager, and what it makes of lost, No
 * Action and unpriceable ones. The wagers pass through In, which gives them a season, that
 * season's bet style and a custom bet id, and are priced against the small book from DispatchBook.
 * The choice rests on the bet type as well as the season: a reverse keeps its own rules even where
 * the season's style would multiply the odds.
 */
#include "PricingFixtures.h"

using namespace Corbalt;
using namespace Corbalt::Settlement;
using namespace Corbalt::Settlement::Testing;

namespace {

// The positive values double as indexes into the style list in In, so a new one needs an entry
// there. The negative one gets an empty style.
enum Season : qint32 { PointSpread = 1, MoneyLineSeason = 2, Future = 4, NoStyle = 5, ParlayCard = -99 };

// A wager finds its custom bet by the first argument of Row. Row 8 carries odds of 5/0 for the
// division failure, and no row has id 55, which the failure cases use for a custom bet that is
// missing.
PricingBook DispatchBook()
{
    PricingBook book;
    book.customBets = {
        Row(1, 1, "Straight Wager", 1, "1/1"), Row(2, 2, "Parlay", 2, "13/5"),       Row(3, 2, "Teaser", 3, "-110", "6", 1),
        Row(4, 2, "Reverse", 5, "", ""),       Row(5, 2, "If Win Wager", 6, ""),       Row(6, 1, "Future", 8, ""),
        Row(7, 2, "If Action Wager", 7, ""),   Row(8, 2, "Parlay", 9, "5/0"),
    };
    book.reverseSetup = InstalledReverseSetup();
    return book;
}

// Takes a copy of the wager and overwrites its season, style and custom bet, so whatever it held
// there before is lost. A positive seasonId must stay within the style list. futurePicks follows
// from the season, so a case cannot set the two at odds.
PricingWager In(qint32 seasonId, qint32 customBetId, PricingWager wager)
{
    static const QString styles[] = {QString(), QStringLiteral("Point Spread"), QStringLiteral("Money Line"), QString(),
                                     QStringLiteral("Future"), QString()};
    wager.seasonId = seasonId;
    wager.seasonBetStyle = seasonId > 0 ? styles[seasonId] : QString();
    wager.customBetId = customBetId;
    wager.futurePicks = seasonId == Future;
    return wager;
}

// A future has its odds, such as 5/2, in the place of the spread's line and leaves the vig blank.
PricedPick FuturePick(const char *odds, K result = K::Pending) { return SpreadPick(Line(odds, "", result)); }

// The pending parlay tells the two ways of pricing apart: the table's 13/5 gives 26 on 10, while
// multiplying two -110 factors would give 26.45. A lost straight wager, teaser or future is 0 and
// not minus the stake; a lost parlay turns negative only with a player vig, 100 at -110 costing
// 110. An if-wager is priced even in season 0, where a straight wager gives 0.
TEST(PayoutDispatch, ByStyleAndBetType)
{
    PricingWager parlayWithPlayerVig = In(PointSpread, 2, Wager("Parlay", "100", K::Lost, {Spread("-110", K::Lost), Spread("-110")}));
    parlayWithPlayerVig.playerParlayVig = QStringLiteral("-110");
    struct Case
    {
        const char *name;
        PricingWager wager;
        const char *payout;
    } cases[] = {
        {"no custom bet", In(PointSpread, 0, Wager("Parlay", "100", K::Pending, {Spread("-110"), Spread("-110")})), "0"},
        // 100 x 100/110 = 90.9090...
        {"straight wager rounded to the cent", In(PointSpread, 1, Wager("Straight Wager", "100", K::Pending, {Spread("-110")})), "90.91"},
        {"pending parlay at the table", In(PointSpread, 2, Wager("Parlay", "10", K::Pending, {Spread("-110"), Spread("-110")})), "26"},
        {"lost parlay costs the player's vig", parlayWithPlayerVig, "-110"},
        {"lost parlay without a player vig", In(PointSpread, 2, Wager("Parlay", "100", K::Lost, {Spread("-110", K::Lost), Spread("-110")})), "0"},
        {"lost straight wager", In(PointSpread, 1, Wager("Straight Wager", "100", K::Lost, {Spread("-110", K::Lost)})), "0"},
        {"lost teaser", In(PointSpread, 3, Wager("Teaser", "110", K::Lost, {Spread("-110", K::Lost), Spread("-110")})), "0"},
        {"lost future", In(Future, 6, Wager("Future", "10", K::Lost, {FuturePick("5/2", K::Lost)})), "0"},
        // A lost reverse and a lost if-wager are priced further: 2-101 takes 1.2; 100 - 110.
        {"lost reverse", In(PointSpread, 4, Wager("Reverse", "100", K::Lost, {Spread("-110", K::Won), Spread("-110", K::Lost)})), "-120"},
        {"lost if-wager", In(PointSpread, 5, Wager("If Win Wager", "110", K::Lost, {SpreadPick(Line("-3", "-110", K::Won, "", "", 1)), SpreadPick(Line("-3", "-110", K::Lost, "", "", 2))})), "-10"},
        {"money line season", In(MoneyLineSeason, 2, Wager("Parlay", "100", K::Pending, {Pick(MoneyLine("+150")), Pick(MoneyLine("-110"))})), "377.27"},
        // Multiplied odds would pay a won-and-lost reverse of a "Money Line" season as a won parlay.
        {"reverse in a money line season", In(MoneyLineSeason, 4, Wager("Reverse", "100", K::Lost, {Pick(MoneyLine("+150"), Line("-3", "-110", K::Won)), Pick(MoneyLine("-110"), Line("-3", "-110", K::Lost))})), "-120"},
        {"if-wager outside any season", In(0, 7, Wager("If Action Wager", "100", K::Pending, {Pick(MoneyLine("+150", K::Pending, 1))})), "150"},
        {"season 0", In(0, 1, Wager("Straight Wager", "100", K::Pending, {Spread("-110")})), "0"},
        {"season without a style", In(NoStyle, 1, Wager("Straight Wager", "100", K::Pending, {Spread("-110")})), "0"},
        // 5/2 on 10; 1/2 on 0.05 is the tie 0.025: the even 0.02.
        {"future", In(Future, 6, Wager("Future", "10", K::Pending, {FuturePick("5/2")})), "25"},
        {"future tie to the even cent", In(Future, 6, Wager("Future", "0.05", K::Pending, {FuturePick(" 1 / 2 ")})), "0.02"},
        {"future pick no action", In(Future, 6, Wager("Future", "10", K::Pending, {FuturePick("5/2", K::NoAction)})), "0"},
        {"future without odds", In(Future, 6, Wager("Future", "10", K::Pending, {FuturePick("")})), "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputePayout(c.wager, DispatchBook()), Money(c.payout));
    }
}

TEST(PayoutDispatch, SpreadAndMoneyLineSeasonPricesALiveMoneyLineByMultipliedOdds)
{
    // +150 and -110 multiplied: 377.27 on 100. Once the money line is No Action, the table's
    // single-pick row at the spread's -110: 90.91.
    PricingWager wager = In(ParlayCard, 2, Wager("Parlay", "100", K::Pending, {Pick(MoneyLine("+150")), Spread("-110")}));
    // In leaves the style empty for this negative season, so the method cannot come from the
    // style; a live money line selects multiplied odds.
    EXPECT_EQ(ComputePayout(wager, DispatchBook()), Money("377.27"));
    // Pricing the same wager again shows that the method follows from the parts' current results
    // and not from anything kept by the first call.
    wager.picks[0].moneyLine.result = K::NoAction;
    wager.result = K::Won;
    EXPECT_EQ(ComputePayout(wager, DispatchBook()), Money("90.91"));
}

// The wager's own stored result decides ahead of its parts: the teaser still holds a winning part
// and pays 0.
TEST(PayoutDispatch, NoActionPaysNothing)
{
    // Won and pushed parts of a teaser made No Action by the manager's rule: its reduced row would pay 100.
    PricingWager teaser = In(PointSpread, 3, Wager("Teaser", "110", K::NoAction, {Spread("-110", K::Won), Spread("-110", K::NoAction)}));
    EXPECT_EQ(ComputePayout(teaser, DispatchBook()), Money("0"));
    PricingWager reverse = In(PointSpread, 4, Wager("Reverse", "100", K::NoAction, {Spread("-110", K::NoAction), Spread("-110", K::NoAction)}));
    EXPECT_EQ(ComputePayout(reverse, DispatchBook()), Money("0"));
}

// Each description names a cause, so bad odds can be told from a missing custom bet. Future odds
// need a slash: 5 alone fails on its form, 5/0 on the division. The ungraded straight wager fails
// although its odds could be priced.
TEST(PayoutDispatch, Failures)
{
    struct Case
    {
        const char *name;
        PricingWager wager;
        const char *description;
    } cases[] = {
        {"no stored result", In(PointSpread, 1, Wager("Straight Wager", "100", K::Ungraded, {Spread("-110")})), "Invalid use of Null"},
        {"if-wager without its custom bet", In(PointSpread, 55, Wager("If Win Wager", "100", K::Pending, {Pick(MoneyLine("+150", K::Pending, 1))})), kFixed},
        {"custom bet row missing", In(PointSpread, 55, Wager("Parlay", "100", K::Pending, {Spread("-110"), Spread("-110")})), kFixed},
        // Failures inside a pricing routine reach the caller with their own cause.
        {"table odds x/0", In(PointSpread, 8, Wager("Parlay", "100", K::Pending, {Spread("-110"), Spread("-110")})), "Division by zero"},
        {"future odds without /", In(Future, 6, Wager("Future", "10", K::Pending, {FuturePick("5")})), "Invalid procedure call or argument"},
        {"future odds x/0", In(Future, 6, Wager("Future", "10", K::Pending, {FuturePick("5/0")})), "Division by zero"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_PAYOUT_FAILURE(ComputePayout(c.wager, DispatchBook()), c.description);
    }
    // Called alone, the routine tells what went wrong.
    EXPECT_PAYOUT_FAILURE(ComputeFuturePayout(In(Future, 6, Wager("Future", "10", K::Pending, {FuturePick("5/0")}))), "Division by zero");
    EXPECT_PAYOUT_FAILURE(ComputeFuturePayout(In(Future, 6, Wager("Future", "10", K::Pending, {FuturePick("5")}))),
                          "Invalid procedure call or argument");
}

} // namespace
