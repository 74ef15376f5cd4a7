/*
 * Checks how a CWagers collection prices wagers held in a real database, once per backend. The
 * fixture inserts seasons, games, players and custom bets, then each test adds a wager and its
 * picks, reads them back through load() and passes the result to the collection's pricing or
 * lookup members. The expected amounts are worked by hand from the odds, vigs and setup rows in
 * the database, so a change to a fixture value moves the expected payouts. The collection needs
 * its connection set before it is asked anything, and SetUp does that last.
 */
#include "business/settlement/Pricing.h"
#include "business/settlement/tests/LoadedWager.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <QDate>

#include <memory>

using namespace Corbalt;

namespace {

// The installed ids (SmallBookKeys); bet styles 3 Point Spread & Money Line, 4 Future.
using namespace Corbalt::Testing::SmallBookKeys;

class CWagersPricingTest : public Corbalt::Testing::BackendTest
{
protected:
    // Runs a statement and gives its single value as an int. With an INSERT ... RETURNING this is
    // the new row's id, which the later inserts bind as a foreign key.
    int key(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values).toInt();
    }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }

    // The base SetUp comes first because every insert here goes through db(). Seasons precede
    // games, since a game's rows carry the season id.
    void SetUp() override
    {
        BackendTest::SetUp();
        // Must stay the same sport as the literal 1 that game() gives its teams.
        const int nfl = 1;
        season = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) VALUES (2026, ?, 3) RETURNING SeasonID"),
                     {nfl});
        futures = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) VALUES (2027, ?, 4) RETURNING SeasonID"),
                      {nfl});
        for (int i = 0; i < 3; ++i)
            games.append(game(season, i));
        // The number 9 keeps this game's team names apart from those of games 0 to 2, and puts it
        // on 23 December.
        champion = game(futures, 9);
        // Pat has a parlay vig and Lee has none. Cases that differ only in the player therefore
        // show what the player's own vig does to a payout.
        pat = key(QStringLiteral("INSERT INTO Player (Alias, ParlayVig) VALUES ('Pat', '-120') RETURNING PlayerID"));
        lee = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Lee') RETURNING PlayerID"));
        straight = customBet(kStraight, 1, QStringLiteral("1/1"));
        // These odds price a parlay whose picks all won: 100 at 13/5 gives 260.
        parlay = customBet(kParlay, 2, QStringLiteral("13/5"));
        reverse = customBet(kReverse, 2, QStringLiteral("-110"));
        ifWin = customBet(kIfWin, 2, QStringLiteral("-110"));
        future = customBet(kFuture, 1, QStringLiteral("1/1"));
        wagers.SetActiveConnection(db());
    }

    struct Game
    {
        int id = 0;
        int away = 0;
        int home = 0;
    };
    // Inserts two teams, the game between them and its lines, in that order, because each later
    // row binds ids returned by the earlier ones. Every game gets the same lines, so cases differ
    // by their picks and not by the game chosen.
    Game game(int seasonID, int n)
    {
        Game g;
        g.away = key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, 1) RETURNING TeamID"),
                     {QStringLiteral("Away %1").arg(n)});
        g.home = key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, 1) RETURNING TeamID"),
                     {QStringLiteral("Home %1").arg(n)});
        g.id = key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, GameTime) "
                                  "VALUES (?, ?, ?, ?, '07:30 PM') RETURNING ScheduleID"),
                   {seasonID, g.away, g.home, QDate(2026, 12, 14).addDays(n)});
        run(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line, VigLineAway, VigLineHome, MoneyLineAway, "
                           "MoneyLineHome, OverUnder, VigOver, VigUnder) "
                           "VALUES (?, ?, '-3.5', '-110', '-110', '+150', '-170', '45.5', '-110', '-110')"),
            {seasonID, g.id});
        return g;
    }
    // The parameters are type then teams, while the columns are bound teams then type; swapping
    // them still compiles, as both are ints.
    int customBet(int betTypeID, int teams, const QString &odds)
    {
        return key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Odds, Description) VALUES (?, ?, ?, ?) "
                                  "RETURNING CustomBetID"),
                   {teams, betTypeID, odds, QStringLiteral("bet %1").arg(betTypeID)});
    }
    // The result is stored as given and not worked out from the picks, so a caller must keep the
    // two consistent, for example kLost where a parlay has a lost pick.
    int wager(int playerID, int customBetID, int resultID, const QString &amount)
    {
        return key(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt) "
                                  "VALUES (?, ?, ?, ?) RETURNING WagerID"),
                   {playerID, customBetID, resultID, Testing::MoneyValue(amount)});
    }
    // A spread pick on the away team at -110, and what else the case sets.
    void spreadPick(int wagerID, const Game &g, int resultID, const QVariant &order = QVariant())
    {
        // The season is always the fixture's main one, so a pick in the futures season has to be
        // inserted by hand. An order left out is an invalid QVariant and is bound as an explicit
        // null.
        run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineVigAmt, LineResultID, "
                           "LineOrder) VALUES (?, ?, ?, ?, '+3.5', '-110', ?, ?)"),
            {wagerID, season, g.id, g.away, resultID, order.isValid() ? order : Variant::Null()});
    }
    // Fills only the money line columns at +150, leaving the spread columns of the row null.
    void moneyLinePick(int wagerID, const Game &g, int resultID, const QVariant &order = QVariant())
    {
        run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, MoneyLineTeamID, MoneyLine, "
                           "MoneyLineResultID, MoneyLineOrder) VALUES (?, ?, ?, ?, '+150', ?, ?)"),
            {wagerID, season, g.id, g.away, resultID, order.isValid() ? order : Variant::Null()});
    }

    // The wager as the collection will hold it: its row's fields and its picks read once.
    std::unique_ptr<CWager> load(int wagerID, int seasonID) { return Testing::LoadedWager(db(), wagerID, seasonID); }

    // Holds the connection for the lookups; the tests load each wager separately and pass it in,
    // and never add it to this collection.
    CWagers wagers;
    int season = 0, futures = 0, pat = 0, lee = 0;
    int straight = 0, parlay = 0, reverse = 0, ifWin = 0, future = 0;
    QList<Game> games;
    Game champion;
};

// Stores one wager per pricing rule, then runs them through ComputePayout in a table. Afterwards
// it calls some of the per-kind members directly on the same wagers to show that they agree with
// the dispatch.
TEST_P(CWagersPricingTest, PricesEachKindOfWagerFromTheBook)
{
    // The installed reverse setup: two teams both won pay 4 times the stake, one won one lost takes 1.2.

    const int straightWon = wager(lee, straight, kWon, QStringLiteral("110"));
    spreadPick(straightWon, games[0], kWon);
    const int moneyLineWon = wager(lee, straight, kWon, QStringLiteral("100"));
    moneyLinePick(moneyLineWon, games[0], kWon);
    const int parlayWon = wager(lee, parlay, kWon, QStringLiteral("100"));
    spreadPick(parlayWon, games[0], kWon);
    spreadPick(parlayWon, games[1], kWon);
    // The pushed pick drops out and leaves one pick at -110, so the 13/5 odds no longer apply. 100
    // x 100/110 is 90.909, rounded to 90.91.
    const int parlayPushLee = wager(lee, parlay, kWon, QStringLiteral("100"));
    spreadPick(parlayPushLee, games[0], kWon);
    spreadPick(parlayPushLee, games[1], kNoAction);
    // Same stake and picks as Lee's, yet it pays 100.00, because a player with a parlay vig gets
    // even money on the pick that is left.
    const int parlayPushPat = wager(pat, parlay, kWon, QStringLiteral("100"));
    spreadPick(parlayPushPat, games[0], kWon);
    spreadPick(parlayPushPat, games[1], kNoAction);
    // A lost parlay costs Pat his vig on the stake, 50 x 120/100 = 60, while the same wager of
    // Lee's prices at zero.
    const int parlayLostPat = wager(pat, parlay, kLost, QStringLiteral("50"));
    spreadPick(parlayLostPat, games[0], kLost);
    spreadPick(parlayLostPat, games[1], kWon);
    const int parlayLostLee = wager(lee, parlay, kLost, QStringLiteral("50"));
    spreadPick(parlayLostLee, games[0], kLost);
    spreadPick(parlayLostLee, games[1], kWon);
    const int reverseWon = wager(lee, reverse, kWon, QStringLiteral("100"));
    spreadPick(reverseWon, games[0], kWon);
    spreadPick(reverseWon, games[1], kWon);
    const int reverseLost = wager(lee, reverse, kLost, QStringLiteral("100"));
    spreadPick(reverseLost, games[0], kWon);
    spreadPick(reverseLost, games[1], kLost);
    // The order numbers chain the picks: the first wins 150 at +150, then the second loses the
    // stake of 100, which leaves 50.
    const int ifWon = wager(lee, ifWin, kWon, QStringLiteral("100"));
    moneyLinePick(ifWon, games[0], kWon, 1);
    spreadPick(ifWon, games[1], kLost, 2);
    // Pending picks are priced as if they win: each gives 110 x 100/110 = 100, together 200. The
    // orders 2 and 10 show that a chain need not start at 1 or be without gaps.
    const int ifPending = wager(lee, ifWin, kPending, QStringLiteral("110"));
    spreadPick(ifPending, games[0], kPending, 2);
    spreadPick(ifPending, games[1], kPending, 10);
    const int futureWon = wager(lee, future, kWon, QStringLiteral("40"));
    // A future keeps its price in Line and has no vig. The custom bet's own odds of 1/1 would give
    // 40, so the expected 100 shows that the pick's 5/2 is what counts.
    run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineResultID) "
                       "VALUES (?, ?, ?, ?, '5/2', ?)"),
        {futureWon, futures, champion.id, champion.away, kWon});

    struct Case
    {
        const char *name;
        int wagerID;
        int seasonID;
        const char *payout; // worked by hand
    } cases[] = {
        {"straight at -110: 110 x 100/110", straightWon, season, "100.00"},
        {"money line +150: 100 x 1.5", moneyLineWon, season, "150.00"},
        {"2-team parlay at 13/5: 100 x 13/5", parlayWon, season, "260.00"},
        {"parlay with a push drops to one pick at -110: 100 x 100/110 = 90.909", parlayPushLee, season, "90.91"},
        {"the same for a player with his own parlay vig: even money", parlayPushPat, season, "100.00"},
        {"lost parlay at the player's vig -120: -120/100 x 50", parlayLostPat, season, "-60.00"},
        {"lost parlay without a player vig", parlayLostLee, season, "0.00"},
        {"reverse both won: pay 4 x 100", reverseWon, season, "400.00"},
        {"reverse won and lost: take 1.2 x 100", reverseLost, season, "-120.00"},
        {"if win: +150 won then lost: 150 - 100", ifWon, season, "50.00"},
        {"if win, both pending at -110: 2 x 110 x 100/110", ifPending, season, "200.00"},
        {"future at 5/2: 40 x 5/2", futureWon, futures, "100.00"},
        {"a parlay card prices as spread and money line", parlayWon, -99, "260.00"},
    };
    // The season id goes both to the load and to the pricing. In the last row it is -99, for which
    // no bet style is found, and the parlay must still give the same 260.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = load(c.wagerID, c.seasonID);
        EXPECT_EQ(wagers.ComputePayout(*w, c.seasonID), *Currency::FromText(QString::fromLatin1(c.payout)));
    }

    // The members of each kind give what the dispatch gives.
    auto rev = load(reverseLost, season);
    // The two vigs passed in leave the amount alone: with the setup rows present, one won and one
    // lost still takes 1.2 x 100.
    EXPECT_EQ(wagers.ComputeReversePayout(*rev, 2, QStringLiteral("-110"), QStringLiteral("-105")),
              *Currency::FromText(QStringLiteral("-120")));
    auto chain = load(ifWon, season);
    EXPECT_EQ(wagers.ComputeIfWagerPayout(*chain, 7), *Currency::FromText(QStringLiteral("50")));
    auto lost = load(parlayLostPat, season);
    EXPECT_EQ(wagers.ComputePayoutWithPlayerParlayVig(*lost), *Currency::FromText(QStringLiteral("-60")));
    auto won = load(parlayWon, season);
    EXPECT_EQ(wagers.ComputePointSpreadPayout(*won), *Currency::FromText(QStringLiteral("260")));
}

// Puts a money line, a spread and a total in one Picks row and checks that each part lands in its
// own member of the priced pick.
TEST_P(CWagersPricingTest, GathersEveryPartOfAPick)
{
    const int w = wager(pat, parlay, kWon, QStringLiteral("12.5"));
    // The three parts get different results, prices and orders, so a value read from a
    // neighbouring column would fail. MoneyLineOrder is left out and OUOrder is set to null; both
    // must come back as an empty order.
    run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, MoneyLineTeamID, MoneyLine, MoneyLineTie, "
                       "MoneyLineResultID, LineTeamID, Line, LineVigAmt, LineBuyPoints, LineBuyPointsPrice, "
                       "LineResultID, LineOrder, OverUnderID, OUAmt, OUVigAmt, OUResultID, OUOrder) "
                       "VALUES (?, ?, ?, ?, '+250', 1, ?, NULL, '+3.5', '-110', 1, '-10', ?, 3, 2, '45.5', '-105', ?, NULL)"),
        {w, season, games[0].id, games[0].away, kNoAction, kLost, kWon});
    auto loaded = load(w, season);
    const Settlement::PricingWager priced = wagers.PricingWagerOf(*loaded, season);
    using K = Settlement::ResultKind;
    EXPECT_EQ(priced.customBetId, parlay);
    EXPECT_EQ(priced.betType, QStringLiteral("Parlay"));
    EXPECT_EQ(priced.result, K::Won);
    EXPECT_EQ(priced.wagerAmt, *Currency::FromText(QStringLiteral("12.5")));
    EXPECT_EQ(priced.playerParlayVig, QStringLiteral("-120"));
    EXPECT_EQ(priced.seasonBetStyle, QStringLiteral("Point Spread & Money Line"));
    // Has to stop the test on failure, because first() on an empty list is undefined.
    ASSERT_EQ(priced.picks.size(), 1);
    const Settlement::PricedPick &p = priced.picks.first();
    EXPECT_TRUE(p.moneyLine.selected);
    EXPECT_TRUE(p.moneyLine.tie);
    EXPECT_EQ(p.moneyLine.price, QStringLiteral("+250"));
    EXPECT_EQ(p.moneyLine.result, K::NoAction);
    EXPECT_FALSE(p.moneyLine.order.has_value());
    EXPECT_FALSE(p.spread.selected); // no team taken: the line is kept but not chosen
    EXPECT_EQ(p.spread.line, QStringLiteral("+3.5"));
    EXPECT_EQ(Conv::Val(p.spread.buyPoints), 1);
    EXPECT_EQ(p.spread.buyPointsPrice, QStringLiteral("-10"));
    EXPECT_EQ(p.spread.result, K::Lost);
    EXPECT_EQ(p.spread.order, std::optional<int>(3));
    EXPECT_TRUE(p.total.selected);
    EXPECT_EQ(p.total.line, QStringLiteral("45.5"));
    EXPECT_EQ(p.total.price, QStringLiteral("-105"));
    EXPECT_EQ(p.total.result, K::Won);
    EXPECT_FALSE(p.total.order.has_value());
}

TEST_P(CWagersPricingTest, FailuresRaiseAsPayoutFailures)
{
    // A wager whose custom bet row is gone cannot be priced.
    const int w = wager(lee, parlay, kWon, QStringLiteral("100"));
    spreadPick(w, games[0], kWon);
    spreadPick(w, games[1], kWon);
    auto loaded = load(w, season);
    // Changes only the loaded fields; the stored row keeps its custom bet. The bet type is cleared
    // as well, so the wager no longer carries one from loading.
    loaded->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(parlay + 100);
    loaded->SetBetType(QString());
    try {
        wagers.ComputePayout(*loaded, season);
        // Without this, a call that returned normally would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Settlement::kPayoutFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Compute Payout"));
    }

    // A wager without a custom bet is worth nothing.
    loaded->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(QVariant());
    EXPECT_EQ(wagers.ComputePayout(*loaded, season), Currency());
}

TEST_P(CWagersPricingTest, AReverseWithoutSetupRowsPaysNothing)
{
    // The installed two- and three-team rows moved out of the way.
    run(QStringLiteral("UPDATE ReverseSetup SET Category = 'x' || Category WHERE Category LIKE '2-%' "
                       "OR Category LIKE '3-%'"));
    const int w = wager(lee, reverse, kWon, QStringLiteral("100"));
    spreadPick(w, games[0], kWon);
    spreadPick(w, games[1], kWon);
    auto loaded = load(w, season);
    // Both picks won, yet without a setup row the amount is zero and nothing is raised, through
    // the member and the dispatch alike.
    EXPECT_EQ(wagers.ComputeReversePayout(*loaded, 2), Currency());
    EXPECT_EQ(wagers.ComputePayout(*loaded, season), Currency());

    // The setup is read for each pricing: the same collection sees rows added since.
    run(QStringLiteral("INSERT INTO ReverseSetup (Category, SubCategory, SetupValue) VALUES ('2-200', 'Pay', '4')"));
    EXPECT_EQ(wagers.ComputeReversePayout(*loaded, 2), *Currency::FromText(QStringLiteral("400")));
}

// Covers the lookups around pricing, including the ids and names they cannot find, which give 0,
// an invalid value, an empty string or false.
TEST_P(CWagersPricingTest, LooksUpResultsVigsAndStylesWithoutRaising)
{
    const int w = wager(lee, parlay, kPending, QStringLiteral("100"));
    auto loaded = load(w, season);
    // Given a wager, the lookup also writes the result's name onto it, which the next check reads
    // back.
    EXPECT_EQ(wagers.GetWagerResultID(Settlement::ResultKind::Won, loaded.get()), kWon);
    EXPECT_EQ(loaded->Result(), QStringLiteral("Player Won"));
    EXPECT_EQ(wagers.GetWagerResultID(Settlement::ResultKind::Other), 0);
    EXPECT_EQ(wagers.GetWagerResultName(kNoAction), QVariant(QStringLiteral("No Action")));
    EXPECT_FALSE(wagers.GetWagerResultName(99).isValid());

    EXPECT_EQ(wagers.GetSeasonBetStyle(season), QStringLiteral("Point Spread & Money Line"));
    EXPECT_EQ(wagers.GetSeasonBetStyle(futures), QStringLiteral("Future"));
    EXPECT_EQ(wagers.GetSeasonBetStyle(-99), QString());
    // The sum is larger than either season's id, so it matches neither of them.
    EXPECT_EQ(wagers.GetSeasonBetStyle(season + futures + 1), QString());

    // The padding must be gone from the vig handed back, which is expected as "+105".
    run(QStringLiteral("UPDATE Player SET ReverseVig = ' +105 ' WHERE PlayerID = ?"), {pat});
    struct Case
    {
        int player;
        const char *betType;
        bool found;
        const char *vig;
    } cases[] = {
        {pat, " parlay ", true, "-120"},  {pat, "Reverse", true, "+105"}, {pat, "Teaser", false, "kept"},
        {pat, "Round Robin", false, "kept"}, {lee, "Parlay", false, "kept"}, {0, "Parlay", false, "kept"},
        {pat + lee + 1, "Parlay", false, "kept"}, {pat, "", false, "kept"},
    };
    for (const Case &c : cases) {
        // Set afresh for each row, so that a lookup that finds nothing is seen to leave the
        // caller's value untouched.
        QString vig = QStringLiteral("kept");
        EXPECT_EQ(wagers.GetPlayerVig(c.player, QString::fromLatin1(c.betType), vig), c.found) << c.betType;
        EXPECT_EQ(vig, QString::fromLatin1(c.vig)) << c.betType;
    }
}

// Asks whether a teaser with a push becomes no action, first with the manager's setting off and
// then on. The last two arguments count the pushed parts and the decided parts, so 1 and 2 fit
// this two-team teaser with one push.
TEST_P(CWagersPricingTest, ATeaserWithAPushIsNoActionWhenTheManagerSaysSo)
{
    const int teaser = customBet(3, 2, QStringLiteral("10/11"));
    const int w = wager(lee, teaser, kPending, QStringLiteral("100"));
    spreadPick(w, games[0], kWon);
    spreadPick(w, games[1], kNoAction);
    auto loaded = load(w, season);
    const QString kTeaser = QStringLiteral("Teaser");

    run(QStringLiteral("UPDATE Manager SET NoActionTeaser = 0"));
    EXPECT_FALSE(wagers.IsNoActionTeaser(*loaded, kTeaser, kPending, 1, 2));

    run(QStringLiteral("UPDATE Manager SET NoActionTeaser = 1"));
    // A new collection is used because the first was already asked while the setting was 0, so the
    // test does not depend on a changed setting being noticed.
    CWagers fresh;
    fresh.SetActiveConnection(db());
    EXPECT_TRUE(fresh.IsNoActionTeaser(*loaded, kTeaser, kPending, 1, 2));
    // The bet type is matched by exact case here, unlike in GetPlayerVig, which accepts " parlay
    // ".
    EXPECT_FALSE(fresh.IsNoActionTeaser(*loaded, QStringLiteral("teaser"), kPending, 1, 2));
    // A wager already lost stays lost, even with a push among its picks.
    EXPECT_FALSE(fresh.IsNoActionTeaser(*loaded, kTeaser, kLost, 1, 2));
    EXPECT_FALSE(fresh.IsNoActionTeaser(*loaded, kTeaser, kPending, 0, 2)); // nothing pushed
    EXPECT_FALSE(fresh.IsNoActionTeaser(*loaded, kTeaser, kPending, 1, 1)); // a part still pending
}

} // namespace

// The TEST_P bodies run only once they are instantiated, here for the backends.
CORBALT_INSTANTIATE_BACKENDS(CWagersPricingTest);
