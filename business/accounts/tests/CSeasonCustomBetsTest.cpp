/*
 * Checks which custom bets a wager on a season may offer, and whether reverses are allowed there,
 * against rows the tests insert themselves. The fixture's helpers write sports, seasons, reverse
 * settings and bets through SQL. Both objects under test share the fixture's connection, so they
 * see those rows at once. One test walks through combinations of sport flag, season bet style and
 * offered styles. The other fills a list box for real seasons and for the special ids of CSeason,
 * and compares the entries in order.
 */
#include "business/accounts/CReverse.h"
#include "business/accounts/CSeasonCustomBets.h"
#include "business/reference/CSeason.h"
#include "testing/ReferenceFixture.h"
#include "testing/ListBoxRecorder.h"

using namespace Corbalt;

namespace {

class SeasonCustomBetsTest : public Testing::ReferenceTest
{
protected:
    void SetUp() override
    {
        Testing::ReferenceTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function only, so it has
        // to be asked about here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        reverse.SetActiveConnection(db());
        offered.SetActiveConnection(db());
    }
    int sportWithReverse(const QString &name, int reverseFlag)
    {
        return key(QStringLiteral("INSERT INTO Sport (Sport, Reverse) VALUES (?, ?) RETURNING SportID"),
                   {name, reverseFlag});
    }
    int seasonOfStyle(int sportID, int year, int betStyleID)
    {
        return key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) VALUES (?, ?, ?) RETURNING SeasonID"),
                   {year, sportID, betStyleID});
    }
    // Only the named bet styles are offered for reverses.
    void offer(const QStringList &styles)
    {
        // Switches every bet style off before turning the named ones on, so nothing carries over
        // from the previous case. A name that matches no SetupDesc updates no row and raises no
        // error, so the spelling has to fit the table.
        Platform::Command command(db());
        command.Execute(QStringLiteral("UPDATE ReverseSetup SET SetupValue = '0' WHERE Category = 'BetStyle'"));
        for (const QString &style : styles)
            command.Execute(
                QStringLiteral("UPDATE ReverseSetup SET SetupValue = '1' WHERE Category = 'BetStyle' AND SetupDesc = ?"),
                QVariantList{style});
    }
    // By default a bet belongs to no sport and is active. A null SportID is what makes it eligible
    // for seasons of different sports in the lists below.
    int bet(int betTypeID, int teams, const QString &description, const QVariant &sportID = Variant::Null(),
            int inactive = 0)
    {
        return key(QStringLiteral("INSERT INTO CustomBet (BetTypeID, Teams, Description, SportID, Inactive) "
                                  "VALUES (?, ?, ?, ?, ?) RETURNING CustomBetID"),
                   {betTypeID, teams, description, sportID, inactive});
    }

    CReverse reverse;
    CSeasonCustomBets offered;
};

const QString kSpread = QStringLiteral("Point Spread");
const QString kTotal = QStringLiteral("Total Points (O/U)");
const QString kMoneyLine = QStringLiteral("Money Line");
const QString kFuture = QStringLiteral("Future");

} // namespace

// Bet styles 1 Point Spread, 2 Money Line, 3 Point Spread & Money Line, 4 Future.
TEST_P(SeasonCustomBetsTest, ReversesFollowTheSportsFlagAndTheOfferedBetStyles)
{
    const int plain = sportWithReverse(QStringLiteral("Darts"), 0);
    const int reversing = sportWithReverse(QStringLiteral("Pool"), 1);
    struct Case
    {
        const char *name;
        int sport, betStyle;
        QStringList styles;
        bool allowed;
    };
    // Reverses need a flagged sport and an offered style that fits the season. Style 1 is
    // satisfied by spreads or totals, style 2 by the money line, and style 3 by any of the three.
    // Offering futures helps no season, and style 4 stays refused even with everything on.
    const Case cases[] = {
        {"sport without reverses", plain, 3, {kSpread, kTotal, kMoneyLine, kFuture}, false},
        {"spread by spread", reversing, 1, {kSpread}, true},
        {"spread by totals", reversing, 1, {kTotal}, true},
        {"spread, money line offered", reversing, 1, {kMoneyLine}, false},
        {"money line by money line", reversing, 2, {kMoneyLine}, true},
        {"money line, spread and totals offered", reversing, 2, {kSpread, kTotal}, false},
        {"both by spread", reversing, 3, {kSpread}, true},
        {"both by totals", reversing, 3, {kTotal}, true},
        {"both by money line", reversing, 3, {kMoneyLine}, true},
        {"both, nothing offered", reversing, 3, {}, false},
        {"both, futures offered", reversing, 3, {kFuture}, false},
        {"futures season", reversing, 4, {kSpread, kTotal, kMoneyLine, kFuture}, false},
    };
    // Every case inserts a season of its own. Counting the year up from 2004 keeps two seasons of
    // one sport from sharing a year.
    int year = 2004;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.styles);
        EXPECT_EQ(reverse.ReverseAllowed(seasonOfStyle(c.sport, year++, c.betStyle)), c.allowed);
    }
    // The last case left only futures offered. Turning the other styles on again means the
    // refusals below come from the season ids: zero, the parlay card's id and one that has no row.
    offer({kSpread, kTotal, kMoneyLine});
    EXPECT_FALSE(reverse.ReverseAllowed(0));
    EXPECT_FALSE(reverse.ReverseAllowed(CSeason::kParlayCard));
    EXPECT_FALSE(reverse.ReverseAllowed(9999));
}

TEST_P(SeasonCustomBetsTest, TheCustomBetsOfferedFollowTheSeasonOrItsExtraEntry)
{
    const int darts = sportWithReverse(QStringLiteral("Darts"), 0);
    const int pool = sportWithReverse(QStringLiteral("Pool"), 1);
    const int straight = bet(1, 1, QStringLiteral("Straight"));
    bet(2, 2, QStringLiteral("Two Team Parlay"));
    // The single inactive bet. It is expected in the lists read with activeOnly false and missing
    // from those read with true.
    bet(2, 3, QStringLiteral("Old Parlay"), Variant::Null(), 1);
    bet(3, 2, QStringLiteral("Darts Teaser"), darts);
    bet(3, 2, QStringLiteral("Pool Teaser"), pool);
    bet(4, 3, QStringLiteral("Round Robin"));
    bet(5, 2, QStringLiteral("Reverse"));
    bet(6, 2, QStringLiteral("If Win"));
    bet(8, 1, QStringLiteral("Future"));
    const int dartsSeason = seasonOfStyle(darts, 2010, 1);
    const int poolSeason = seasonOfStyle(pool, 2010, 1);
    const int futures = seasonOfStyle(darts, 2011, 4);

    struct Case
    {
        const char *name;
        qint32 season;
        bool activeOnly;
        QStringList items;
    };
    // For the darts season, "Pool Teaser" drops out because it belongs to another sport, and
    // "Reverse" because Darts has the flag at 0. The pool season shows the opposite, and its
    // activeOnly also removes "Old Parlay". With season 0 neither limit applies, so both teasers,
    // the reverse and the future appear together.
    const Case cases[] = {
        {"multiple straight wagers", CSeason::kMultipleStraightWagers, false, {"Straight"}},
        {"teaser card", CSeason::kTeaserCard, false, {"Darts Teaser", "Pool Teaser"}},
        {"todays games", CSeason::kTodaysGames, false,
         {"Straight", "Two Team Parlay", "Old Parlay", "Round Robin", "Reverse", "If Win"}},
        {"parlay card", CSeason::kParlayCard, true, {"Two Team Parlay", "Round Robin", "Reverse", "If Win"}},
        {"futures season", futures, false, {"Future"}},
        {"season of a sport without reverses", dartsSeason, false,
         {"Straight", "Two Team Parlay", "Old Parlay", "Darts Teaser", "Round Robin", "If Win"}},
        {"season of a sport with reverses", poolSeason, true,
         {"Straight", "Two Team Parlay", "Pool Teaser", "Round Robin", "Reverse", "If Win"}},
        {"no season", 0, false,
         {"Straight", "Two Team Parlay", "Old Parlay", "Darts Teaser", "Pool Teaser", "Round Robin", "Reverse",
          "If Win", "Future"}},
        {"no season, active only", 0, true,
         {"Straight", "Two Team Parlay", "Darts Teaser", "Pool Teaser", "Round Robin", "Reverse", "If Win", "Future"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Testing::ListBoxRecorder box;
        // None of the expected lists contains this entry, so a call that added to the box without
        // emptying it first would fail.
        box.AddItem(QStringLiteral("stale"));
        Platform::Recordset rst = offered.GetWagerCustomBet(&box, c.season, c.activeOnly);
        EXPECT_EQ(box.items, c.items);
        // The returned recordset has to hold as many rows as the box has entries, so a caller can
        // work from either one.
        EXPECT_EQ(rst.RecordCount(), c.items.size());
    }
    Testing::ListBoxRecorder box;
    offered.GetWagerCustomBet(&box, CSeason::kMultipleStraightWagers, false);
    // The number kept with an entry is the bet's CustomBetID, not its position in the list.
    EXPECT_EQ(box.data, QList<qint32>{straight});
    EXPECT_EQ(offered.GetSeasonBetStyle(futures), QStringLiteral("Future"));
}

// The TEST_P bodies are only patterns. Without this instantiation they would not run on any
// backend.
CORBALT_INSTANTIATE_BACKENDS(SeasonCustomBetsTest);
