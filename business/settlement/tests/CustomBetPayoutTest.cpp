#include "PricingFixtures.h"

using namespace Corbalt;
using namespace Corbalt::Settlement;
using namespace Corbalt::Settlement::Testing;

namespace {

// Parlays (bet type 2), teasers (3) of 6 points in sport 1, the single-pick row and a straight
// wager, as a book keeps them.
PricingBook Book()
{
    PricingBook book;
    book.customBets = {
        Row(1, 1, "Straight Wager", 1, "1/1"),
        Row(2, 2, "Parlay", 2, "13/5"),
        Row(3, 3, "Parlay", 2, "6/1"),
        Row(4, 3, "Teaser", 3, "9/5", "6", 1),
        Row(5, 2, "Teaser", 3, "-110", "6", 1),
        Row(6, 2, "Teaser", 3, "-120", "6.5", 1), // other points
        Row(7, 3, "Teaser", 3, "2/1", "7", 1),  // no two-team row at 7 points
        Row(8, 3, "Parlay", 9, "OFF"),
        Row(9, 2, "Parlay", 10, "5/0"),
        Row(10, 2, "Parlay", 11, "+250"),
        // Parlays of sport 4 beside the book's own: a second 2-team parlay at other odds.
        Row(11, 2, "Parlay", 2, "3/1", "", 4),
        Row(12, 3, "Parlay", 2, "7/1", "", 4),
        Row(13, 4, "Parlay", 2, "10/1", "", 5), // sport 5 has no 3-team row
    };
    return book;
}

PricingWager On(qint32 customBetId, PricingWager wager)
{
    wager.customBetId = customBetId;
    return wager;
}


TEST(CustomBetPayout, TableOdds)
{
    struct Case
    {
        const char *name;
        PricingWager wager;
        const char *payout;
    } cases[] = {
        {"three-team parlay at 6/1", On(3, Wager("Parlay", "10", K::Pending, {Spread("-110"), Spread("-110"), Spread("-110")})), "60"},
        // A push takes a team off: the two-team row of the same bet type, 13/5.
        {"push reduces to two teams", On(3, Wager("Parlay", "10", K::Won, {Spread("-110", K::Won), Spread("-110", K::NoAction), Spread("-110", K::Won)})), "26"},
        {"every pick pushed", On(3, Wager("Parlay", "10", K::NoAction, {Spread("-110", K::NoAction), Spread("-110", K::NoAction), Spread("-110", K::NoAction)})), "0"},
        // Down to one pick: the pick's own vig, 110 x 100/110.
        {"one live pick at its vig", On(2, Wager("Parlay", "110", K::Won, {Spread("-110", K::Won), Spread("-110", K::NoAction)})), "100"},
        {"teaser reduced at the same points and sport", On(4, Wager("Teaser", "110", K::Pending, {Spread("-110"), Spread("-110", K::NoAction), Spread("-110")})), "100"},
        {"straight wager with a bought point", On(1, Wager("Straight Wager", "130", K::Pending, {SpreadPick(Line("-3", "-110", K::Pending, "1", "-110"))})), "100"},
        {"straight wager at even", On(1, Wager("Straight Wager", "100", K::Pending, {Spread("EVEN")})), "100"},
        {"straight wager without a vig: the row's 1/1", On(1, Wager("Straight Wager", "100", K::Pending, {Spread("")})), "100"},
        {"straight total at +120", On(1, Wager("Straight Wager", "100", K::Pending, {TotalPick(Line("41", "+120"))})), "120"},
        // A lost wager keeps every team: no reduction, so a lost reverse or round robin part prices in full.
        {"lost wager is not reduced", On(3, Wager("Parlay", "10", K::Lost, {Spread("-110", K::Lost), Spread("-110", K::NoAction), Spread("-110")})), "60"},
        // Every team live: the wager's own row, not the first of its bet type and count.
        {"second 2-team parlay at its own odds", On(11, Wager("Parlay", "50", K::Won, {Spread("-110", K::Won), Spread("-110", K::Won)})), "150"},
        {"reduced parlay takes its own sport's row", On(12, Wager("Parlay", "10", K::Won, {Spread("-110", K::Won), Spread("-110", K::NoAction), Spread("-110", K::Won)})), "30"},
        {"reduced parlay without its sport's row takes the first", On(13, Wager("Parlay", "10", K::Won, {Spread("-110", K::Won), Spread("-110", K::NoAction), Spread("-110", K::Won), Spread("-110", K::Won)})), "60"},
        {"american row odds", On(10, Wager("Parlay", "10", K::Pending, {Spread("-110"), Spread("-110")})), "25"},
        // 0.025 x 13/5 is the tie 0.065 (a double reads 0.06500000000000000222): the even 0.06.
        {"fractional odds tie to the even cent", On(2, Wager("Parlay", "0.025", K::Pending, {Spread("-110"), Spread("-110")})), "0.06"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputePointSpreadPayout(c.wager, Book()), Money(c.payout));
    }
}

TEST(CustomBetPayout, SpecialVigsAndBoughtPointsPriceByMultipliedOdds)
{
    // Two -110 picks at the table's 13/5 pay 260 on 100; by multiplied odds -105 and -110 pay
    // 100 x 41/21 x 21/11 - 100 = 272.73.
    const auto parlay = [](const char *firstVig, const char *buyPoints = "") {
        return On(2, Wager("Parlay", "100", K::Pending,
                           {SpreadPick(Line("-3", firstVig, K::Pending, buyPoints, "-110")), Spread("-110")}));
    };
    struct Case
    {
        const char *name;
        PricingWager wager;
        bool ignoreVigOnParlays;
        const char *payout;
    } cases[] = {
        {"standard vigs: table", parlay("-110"), false, "260"},
        {"-110.0 is standard", parlay("-110.0"), false, "260"},
        {"special vig: multiplied", parlay("-105"), false, "272.73"},
        {"EVEN is special", parlay("EVEN"), false, "281.82"}, // 100 x 2 x 21/11 - 100
        {"special vig ignored by the manager", parlay("-105"), true, "260"},
        // Half a point at -110 turns -110 into -120: 100 x 11/6 x 21/11 - 100 = 250.
        {"bought points always multiply", parlay("-110", "0.5"), true, "250"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PricingBook book = Book();
        book.ignoreVigOnParlays = c.ignoreVigOnParlays;
        EXPECT_EQ(ComputePointSpreadPayout(c.wager, book), Money(c.payout));
    }

    PricingWager ownVig = parlay("-105");
    ownVig.playerParlayVig = QStringLiteral("-120");
    EXPECT_EQ(ComputePointSpreadPayout(ownVig, Book()), Money("260")) << "a player with his own parlay vig";

    PricingWager teaser = On(5, Wager("Teaser", "110", K::Pending, {Spread("-105"), Spread("-110")}));
    EXPECT_EQ(ComputePointSpreadPayout(teaser, Book()), Money("100")) << "special vigs do not touch teasers";
}

TEST(CustomBetPayout, ParlayDownToOnePickPaysEvenToAPlayerWithHisOwnParlayVig)
{
    PricingWager wager = On(2, Wager("Parlay", "110", K::Won, {Spread("-110", K::Won), Spread("-110", K::NoAction)}));
    wager.playerParlayVig = QStringLiteral("-120");
    EXPECT_EQ(ComputePointSpreadPayout(wager, Book()), Money("110"));
}

TEST(CustomBetPayout, MissingRowsAndUnpricedOdds)
{
    struct Case
    {
        const char *name;
        PricingWager wager;
        const char *description;
    } cases[] = {
        {"no custom bet row", On(99, Wager("Parlay", "10", K::Pending, {Spread("-110"), Spread("-110")})), kFixed},
        {"no teaser row for the reduced count", On(7, Wager("Teaser", "10", K::Pending, {Spread("-110"), Spread("-110", K::NoAction), Spread("-110")})), kFixed},
        {"row odds OFF", On(8, Wager("Parlay", "10", K::Pending, {Spread("-110"), Spread("-110"), Spread("-110")})), kFixed},
        {"odds x/0", On(9, Wager("Parlay", "10", K::Pending, {Spread("-110"), Spread("-110")})), "Division by zero"},
        {"no stored result", On(3, Wager("Parlay", "10", K::Ungraded, {Spread("-110")})), "Invalid use of Null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_PAYOUT_FAILURE(ComputePointSpreadPayout(c.wager, Book()), c.description);
    }
    PricingBook noSingleRow = Book();
    noSingleRow.customBets.removeFirst();
    EXPECT_PAYOUT_FAILURE(ComputePointSpreadPayout(On(2, Wager("Parlay", "10", K::Won, {Spread("-110", K::Won), Spread("-110", K::NoAction)})), noSingleRow),
                          kFixed);
}

} // namespace
