/*
 * Stores custom bets, a game and a wager with one pick through the fixture's helpers, then checks
 * how a CWager reads and compares them. The first test sets custom bet keys and reads back the
 * type, amounts and teams each one brings. The second loads one wager's columns and picks, then
 * asks DataChanged after each edit. A wager is given its connection before it reads a row, and its
 * picks take theirs from it.
 */
#include "business/datacore/FieldLoader.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/tests/WagerBook.h"

namespace Corbalt::Testing {
namespace {

class CWagerTest : public WagerBook
{
};

TEST_P(CWagerTest, CustomBetBringsItsTypeAmountsAndTeams)
{
    const int teaser = customBet(kTeaser, 3, QStringLiteral("6 Point Teaser"), kNFL);
    run(QStringLiteral("UPDATE CustomBet SET WagerAmts = ' 5,10 ' WHERE CustomBetID = ?"), {teaser});
    const int parlay = customBet(kParlay, 2, QStringLiteral("2 Team Parlay")); // no amounts: any amount
    CWager wager;
    wager.SetActiveConnection(db());
    // The key goes in as text with a blank on either side and the amounts were stored as ' 5,10 ',
    // so the checks below pass only if those blanks are dropped.
    wager.SetCustomBetID(QStringLiteral(" %1 ").arg(teaser));
    EXPECT_EQ(wager.CustomBetID(), teaser);
    EXPECT_EQ(wager.BetType(), QStringLiteral("Teaser"));
    EXPECT_EQ(wager.WagerAmts(), QStringLiteral("5,10"));
    EXPECT_EQ(wager.Teams(), 3);

    wager.SetCustomBetID(parlay);
    EXPECT_EQ(wager.BetType(), QStringLiteral("Parlay"));
    EXPECT_EQ(wager.WagerAmts(), QString());
    EXPECT_EQ(wager.Teams(), 2);

    // A custom bet that is gone leaves no bet type; the teams stay as they were.
    wager.SetCustomBetID(987654);
    EXPECT_EQ(wager.CustomBetID(), 987654);
    EXPECT_EQ(wager.BetType(), QString());
    EXPECT_EQ(wager.Teams(), 2);

    // None at all reads nothing, even without a connection.
    CWager loose;
    // Type and teams are set first so that key 0 is seen to clear both. The unknown key 987654
    // above clears only the type and leaves the teams at 2.
    loose.SetBetType(QStringLiteral("Parlay"));
    loose.SetTeams(2);
    loose.SetCustomBetID(0);
    EXPECT_EQ(loose.BetType(), QString());
    EXPECT_EQ(loose.Teams(), 0);

    loose.SetResult(QStringLiteral("  Player Lost "));
    EXPECT_EQ(loose.Result(), QStringLiteral("Player Lost"));
}

TEST_P(CWagerTest, ChangedWhenAColumnOrAPickChangedButNotTheKey)
{
    const int sea = season(kNFL);
    const Game g = game(sea, QStringLiteral("Bears"), QStringLiteral("Lions"), day);
    const int straight = customBet(kStraight, 1, QStringLiteral("Straight"));
    const int w = wager(player(), straight);
    const int stored = storedPick(w, g);

    CWager wager;
    wager.SetActiveConnection(db());
    Platform::Recordset row;
    row.Open(QStringLiteral("SELECT * FROM Wager WHERE WagerID = ?"), db(), QVariantList{w});
    LoadFields(wager.Fields(), row, FieldTypeRules{true, false, true}, QStringLiteral("WagerID"), w);
    CPicks &picks = wager.Picks();
    EXPECT_EQ(picks.ActiveConnection().IsOpen(), true); // the wager handed its connection on
    picks.SetWagerID(w);
    picks.SetSeasonID(sea);
    picks.SetDateOrWeek(dayText);
    ASSERT_TRUE(picks.GetPicks());
    EXPECT_FALSE(wager.DataChanged());

    // A key edited to -5 is left out of the comparison, and blanks in ExtWagerID count as the
    // value loaded.
    wager.Fields().Item(QStringLiteral("WagerID"))->SetValue(QStringLiteral("-5"));
    wager.Fields().Item(QStringLiteral("ExtWagerID"))->SetValue(QStringLiteral("  "));
    EXPECT_FALSE(wager.DataChanged());

    picks.Item(id(stored))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("+4"));
    EXPECT_TRUE(wager.DataChanged());
    // The comparison is with the loaded value, not a flag that stays set: "+3.5 " matches again
    // once its trailing blank is ignored.
    picks.Item(id(stored))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("+3.5 "));
    EXPECT_FALSE(wager.DataChanged());
    // The picks are back to their loaded values here, so this change can come only from the
    // wager's own column.
    wager.Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("25"));
    EXPECT_TRUE(wager.DataChanged());
}

CORBALT_INSTANTIATE_BACKENDS(CWagerTest);

} // namespace
} // namespace Corbalt::Testing
