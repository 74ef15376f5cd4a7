/*
 * These tests search a small book of wagers through CWagers and check what it lists, what it
 * filters out and what it sums. The fixture writes the rows to the database first and then hands
 * its connection to the shared search object. Searches run through GetWagers, which either loads
 * whole wagers as items or leaves summary rows in rstData() for the test to walk. GetTotals and
 * GetProfitLoss return recordsets of their own. Search settings stay on the CWagers object from
 * one call to the next, so a test resets them or takes a new object when a later search must not
 * inherit them.
 */
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "business/wagerbook/WagerSeason.h"
#include "business/wagerbook/tests/WagerBook.h"
#include "common/CorbaltError.h"

#include <functional>
#include <map>
#include <set>

namespace Corbalt::Testing {
namespace {

// A small graded book:
//   won      Pat  100 paying 90.91, full game, placed two days before, a pick on the day's game
//   lost     Pat   50 paid in full, period 1, placed the evening before (23:59:59), a pick next day
//   lost     Lee   30 with 10 paid, full game, placed at midnight of the day, picks on the day's
//                  game and on a game of "Week 15"
//   pending  Pat   20, no picks, placed at noon of the day
class WagerSearchTest : public WagerBook
{
protected:
    // The text must be one that Currency::FromText can read, because its result is dereferenced
    // without a check.
    static QVariant cash(const char *amount) { return QVariant::fromValue(*Currency::FromText(QString::fromLatin1(amount))); }

    // Stores one wager on the straight bet type and returns its key. The results used here are 1
    // for pending, 2 for won and 3 for lost. A null period stands for the full game, and a null
    // paid means no payment is recorded.
    int placed(int playerID, int result, const char *amount, const QVariant &payout, const QVariant &paid,
               const QVariant &period, const QDateTime &added)
    {
        // A won wager returns the stake with the winnings, so 100 paying 90.91 stores 190.91. With
        // the other results the total is 0, whatever payout was passed.
        const QVariant total = result == 2 ? QVariant::fromValue(cash(amount).value<Currency>() + payout.value<Currency>())
                                           : cash("0");
        return key(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, PayOut, "
                                  "TotalPayout, AmtPaid, Period, AddDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                  "RETURNING WagerID"),
                   {playerID, straight, result, cash(amount), payout, total, paid, period, added});
    }

    // The steps follow their dependencies: the games need the season, and placed() reads straight
    // and stores a player key, so both exist before the first wager is written.
    void SetUp() override
    {
        WagerBook::SetUp();
        sea = season(kNFL);
        today = game(sea, QStringLiteral("Bears"), QStringLiteral("Lions"), day);
        tomorrow = game(sea, QStringLiteral("Packers"), QStringLiteral("Vikings"), day.addDays(1));
        weekly = game(sea, QStringLiteral("Jets"), QStringLiteral("Giants"), day.addDays(3));
        const int week = key(QStringLiteral("INSERT INTO Week (Week, SortOrder) VALUES ('Week 15', 15) RETURNING WeekID"));
        // Of the three games, this one alone is given a week here, so a search for "Week 15" can
        // match a wager only through its pick on it.
        run(QStringLiteral("UPDATE Schedule SET WeekID = ? WHERE ScheduleID = ?"), {week, weekly.id});
        straight = customBet(kStraight, 1, QStringLiteral("Straight"));
        pat = player();
        lee = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Lee') RETURNING PlayerID"));
        // There is no WHERE, so every manager row gets 5000, the figure expected later as "Bank
        // Roll".
        run(QStringLiteral("UPDATE Manager SET Balance = ?"), {cash("5000")});

        won = placed(pat, 2, "100", cash("90.91"), Variant::Null(), Variant::Null(), QDateTime(day.addDays(-2), QTime(10, 0)));
        storedPick(won, today);
        // One second before midnight: a search ending on this date finds the wager only if the end
        // date covers its whole day.
        paidLost = placed(pat, 3, "50", cash("0"), cash("50"), 1, QDateTime(day.addDays(-1), QTime(23, 59, 59)));
        storedPick(paidLost, tomorrow);
        // Midnight is the first moment of the day, so this wager must fall out of a search that
        // ends the day before and into one that starts on the day.
        owingLost = placed(lee, 3, "30", cash("0"), cash("10"), Variant::Null(), QDateTime(day, QTime(0, 0)));
        storedPick(owingLost, today);
        storedPick(owingLost, weekly);
        pending = placed(pat, 1, "20", cash("0"), Variant::Null(), Variant::Null(), QDateTime(day, QTime(12, 0)));
        wagers.SetActiveConnection(db());
    }

    // The wager keys of the summary rows, in their order.
    QList<int> summaryKeys(qint32 season = 0, const QString &dateOrWeek = QString(), qint16 period = -1,
                           WagerSearchType format = WagerSearchType::SummaryGrid)
    {
        // A summary search returns false even when it finds rows; the result is read from
        // rstData() instead.
        EXPECT_FALSE(wagers.GetWagers(0, format, season, dateOrWeek, 0, 0, period));
        QList<int> keys;
        // The walk starts at the current row and leaves the recordset at its end, so a caller who
        // wants the rows again must call MoveFirst().
        for (Platform::Recordset &rows = wagers.rstData(); !rows.IsEOF(); rows.MoveNext())
            keys << rows.Value(QStringLiteral("Wager ID")).toInt();
        return keys;
    }
    // A null column comes back as a default Currency, the same as zero. Where null and zero must
    // be told apart, the test asks Variant::IsNull.
    Currency money(Platform::Recordset &row, const char *column)
    {
        return row.Value(QString::fromLatin1(column)).value<Currency>();
    }

    CWagers wagers;
    // Database keys, 0 until SetUp fills them in.
    int sea = 0, straight = 0, pat = 0, lee = 0;
    int won = 0, paidLost = 0, owingLost = 0, pending = 0;
    Game today, tomorrow, weekly;
};

TEST_P(WagerSearchTest, NormalLoadsWholeWagersByPlayer)
{
    ASSERT_TRUE(wagers.GetWagers(0, WagerSearchType::Normal, 0, QString(), pat));
    // Pat has three of the four wagers. The count includes the pending one, which the summary
    // searches leave out because it has no picks.
    EXPECT_EQ(wagers.Count(), 3) << wagers.Errors().join(u';').toStdString();
    EXPECT_NE(wagers.Item(id(pending)), nullptr); // no picks, still a wager
    CWager *lost = wagers.Item(id(paidLost));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->Result(), QStringLiteral("Player Lost"));
    EXPECT_EQ(lost->State(), 1);

    // A temporary key finds nothing and removes nothing.
    EXPECT_FALSE(wagers.GetWagers(-99, WagerSearchType::Normal));
    EXPECT_EQ(wagers.Count(), 3);
}

TEST_P(WagerSearchTest, SummaryRowsWithTheirBalanceDue)
{
    // Here -99 asks for graded wagers of either outcome, so won and lost ones pass and pending
    // ones do not.
    wagers.SetSearchWagerResultID(-99);
    // The expected order runs from the latest placed to the earliest. The wager of Lee has picks
    // on two games and must still give a single row.
    EXPECT_EQ(summaryKeys(), (QList<int>{owingLost, paidLost, won})) << "one row per wager, its picks in two weeks";

    std::map<int, QString> balance;
    // summaryKeys() has already walked these rows to their end; without this the loop would see
    // none and the balances would be blank.
    wagers.rstData().MoveFirst();
    for (Platform::Recordset &rows = wagers.rstData(); !rows.IsEOF(); rows.MoveNext())
        balance[rows.Value(QStringLiteral("Wager ID")).toInt()] = rows.Value(QStringLiteral("Balance Due")).toString();
    EXPECT_EQ(balance[won], QStringLiteral("$90.91 To Player"));
    EXPECT_EQ(balance[paidLost], QStringLiteral("Paid In Full"));
    // Lee lost 30 and has paid 10, which leaves 20 due.
    EXPECT_EQ(balance[owingLost], QStringLiteral("$20.00 To Manager"));

    wagers.SetOutstandingBalanceOnly(true);
    // Setting the result to 0 lifts the graded filter, so the balance alone decides. The lost 50
    // is paid in full and drops out, while 90.91 and 20 are still open.
    wagers.SetSearchWagerResultID(0);
    const QList<int> outstanding = summaryKeys();
    // Compared as sets, since the order of the rows is not in question here.
    EXPECT_EQ(std::set<int>(outstanding.begin(), outstanding.end()), (std::set<int>{won, owingLost}));
}

TEST_P(WagerSearchTest, FiltersOfPeriodDateWeekAndWagerDays)
{
    struct Case
    {
        const char *name;
        QDate start, end; // null: not set
        qint16 period;
        QString dateOrWeek;
        std::set<int> expected;
    };
    const QDate before = day.addDays(-1);
    // The pending wager is in none of the expected sets, because it has no picks. Period 0 must
    // find wagers stored with a null period, and -1 lets every period through. The last three
    // cases meet at midnight: the wager of 23:59:59 belongs to the day before, the one of 0:00 to
    // the day itself.
    const Case cases[] = {
        {"full game only", {}, {}, 0, QString(), {won, owingLost}},
        {"period 1", {}, {}, 1, QString(), {paidLost}},
        {"any period", {}, {}, -1, QString(), {won, paidLost, owingLost}},
        {"a week name in any case", {}, {}, -1, QStringLiteral("WEEK 15"), {owingLost}},
        {"a game date", {}, {}, -1, dayText, {won, owingLost}},
        {"placed the day before, to its last second", before, before, -1, QString(), {paidLost}},
        {"placed from the day on", day, {}, -1, QString(), {owingLost}},
        {"placed up to the day before", {}, before, -1, QString(), {won, paidLost}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, because dates set for one search would still narrow the
        // next.
        CWagers search;
        search.SetActiveConnection(db());
        // A null date is not passed on, because setting one is itself an instruction: it opens the
        // range, as the checks after the loop show.
        if (!c.start.isNull())
            search.SetSearchStartDate(c.start);
        if (!c.end.isNull())
            search.SetSearchEndDate(c.end);
        EXPECT_FALSE(search.GetWagers(0, WagerSearchType::Summary, 0, c.dateOrWeek, 0, 0, c.period));
        std::set<int> found;
        for (Platform::Recordset &rows = search.rstData(); !rows.IsEOF(); rows.MoveNext())
            found.insert(rows.Value(QStringLiteral("Wager ID")).toInt());
        EXPECT_EQ(found, c.expected);
    }

    // Setting no date widens the range to every day.
    wagers.SetSearchStartDate(QDate());
    wagers.SetSearchEndDate(QDate());
    EXPECT_EQ(wagers.SearchStartDate(), QDate(1800, 1, 1));
    EXPECT_EQ(wagers.SearchEndDate(), QDate(9999, 12, 31));
    EXPECT_EQ(summaryKeys().size(), 3) << "every wager with picks, once";

    // Text shaped like a date but with month 13 and day 45 must raise an error, not quietly find
    // nothing as an unknown week name might.
    EXPECT_THROW(wagers.GetWagers(0, WagerSearchType::Summary, 0, QStringLiteral("13/45/2026")), CorbaltError);
}

// A parlay of a football and a basketball game, and a round robin over two football seasons: the
// lists show each once, its season read as such, and their rows add up to the totals.
TEST_P(WagerSearchTest, AWagerOfSeveralSeasonsIsListedOnce)
{
    const int nba = book().Season().Sport(kNBA).Year(2026).Add();
    const int nbaGame = book().Game().Season(nba).On(day).Add();
    book().Line().Game(nbaGame).Add();
    const int nextNfl = book().Season().Sport(kNFL).Year(2027).Add();
    const int nextGame = book().Game().Season(nextNfl).On(day).Add();
    book().Line().Game(nextGame).Add();
    const int parlay = book().CustomBet().Parlay(2).Add();
    const int robin = book().CustomBet().RoundRobin(3, 2).Add();
    // Won 26 with 6 paid leaves 20 due. The picks share the year 2026 but not the sport.
    const int mixed = book().Wager().Player(lee).Bet(parlay).Amount("10").Pick(today.id).Spread(Side::Home)
                          .Pick(nbaGame).Spread(Side::Away).Won("26").Paid("6").Add();
    // Three football picks, two in the 2026 season and one in 2027, so the sport is common to them
    // and the year is not.
    const int twoYears = book().Wager().Player(lee).Bet(robin).Amount("4").Pick(today.id).Spread(Side::Home)
                             .Pick(tomorrow.id).Spread(Side::Home).Pick(nextGame).Spread(Side::Away).Won("12").Add();
    const QString nfl = Variant::Text(scalar(QStringLiteral("SELECT Sport FROM Sport WHERE SportID = ?"), {kNFL}));
    const QString basketball = Variant::Text(scalar(QStringLiteral("SELECT Sport FROM Sport WHERE SportID = ?"), {kNBA}));

    // The season, year, sport and week each wager's row reads ("" for none), and its balance.
    const auto rowsOf = [this](qint32 season) {
        std::map<int, QStringList> rows;
        EXPECT_FALSE(wagers.GetWagers(0, WagerSearchType::SummaryGrid, season, QString(), lee));
        for (Platform::Recordset &r = wagers.rstData(); !r.IsEOF(); r.MoveNext()) {
            QStringList row;
            for (const char *column : {"SeasonID", "Year", "Sport", "Week", "Balance Due"})
                row << Variant::Text(r.Value(QString::fromLatin1(column)));
            // emplace reports false when the key is already there, which is how a wager listed
            // twice is caught; plain assignment would hide it.
            EXPECT_TRUE(rows.emplace(r.Value(QStringLiteral("Wager ID")).toInt(), row).second)
                << "wager " << r.Value(QStringLiteral("Wager ID")).toInt() << " listed twice";
        }
        return rows;
    };
    std::map<int, QStringList> all = rowsOf(0);
    // Checked before the lookups, because operator[] on a missing key would add an empty row.
    ASSERT_EQ(all.size(), 3u);
    // A column is filled only where the picks agree: no single season, the shared year, and the
    // mixed marker in place of a sport.
    EXPECT_EQ(all[mixed], (QStringList{"", "2026", WagerSeason::kMixedSport, "", "$20.00 To Player"}));
    EXPECT_EQ(all[twoYears], (QStringList{"", "", nfl, "", "$12.00 To Player"}));
    EXPECT_EQ(all[owingLost], (QStringList{QString::number(sea), "2026", nfl, "Week 15", "$20.00 To Manager"}));

    // A season asked for: the wagers with a pick in it, each once, read over those picks.
    std::map<int, QStringList> ofNba = rowsOf(nba);
    ASSERT_EQ(ofNba.size(), 1u);
    // With the season given, the football pick no longer counts towards the columns, so season and
    // sport now have one value. The balance is still that of the whole wager.
    EXPECT_EQ(ofNba[mixed], (QStringList{QString::number(nba), "2026", basketball, "", "$20.00 To Player"}));
    EXPECT_EQ(rowsOf(sea).size(), 3u);

    // What the grid's rows add up to is what the totals say.
    Platform::Recordset totals = wagers.GetTotals(0, 0, QString(), lee);
    // The stakes of Lee are 30, 10 and 4. Counting a wager once per pick or per season would give
    // more than 44.
    EXPECT_EQ(money(totals, "Wager Amount"), Currency::FromUnits(44));
    // 20 due on the parlay and 12 on the round robin. The 20 that Lee owes goes the other way and
    // is not in this sum.
    EXPECT_EQ(money(totals, "Amt Paid To Player"), Currency::FromUnits(32));
}

TEST_P(WagerSearchTest, TotalsAndProfitAndLossAreExactSums)
{
    Platform::Recordset totals = wagers.GetTotals();
    ASSERT_FALSE(totals.IsEOF());
    // 100 + 50 + 30 + 20: the totals include the pending wager though it has no picks.
    EXPECT_EQ(money(totals, "Wager Amount"), Currency::FromUnits(200));
    EXPECT_EQ(money(totals, "Payout"), *Currency::FromText(QStringLiteral("90.91")));
    EXPECT_EQ(money(totals, "Total Payout"), *Currency::FromText(QStringLiteral("190.91")));
    // What is still due on the lost wagers: nothing of the 50, and 20 of the 30.
    EXPECT_EQ(money(totals, "Amt Paid To Manager"), Currency::FromUnits(20));
    EXPECT_EQ(money(totals, "Amt Paid To Player"), *Currency::FromText(QStringLiteral("90.91")));

    Platform::Recordset pl = wagers.GetProfitLoss();
    ASSERT_FALSE(pl.IsEOF());
    EXPECT_EQ(money(pl, "Wager Amount"), Currency::FromUnits(180)); // the pending wager left out
    // The player won 90.91 and lost 50 and 30, so 90.91 - 80 = 10.91; the manager has the same
    // figure with its sign turned.
    EXPECT_EQ(money(pl, "Player Profit"), *Currency::FromText(QStringLiteral("10.91")));
    EXPECT_EQ(money(pl, "Manager Profit"), *Currency::FromText(QStringLiteral("-10.91")));
    EXPECT_EQ(money(pl, "Bank Roll"), Currency::FromUnits(5000));

    // Lee's wager counts once though two of its picks match the season.
    Platform::Recordset lees = wagers.GetTotals(0, sea, QString(), lee);
    EXPECT_EQ(money(lees, "Wager Amount"), Currency::FromUnits(30));
    Platform::Recordset onTheDay = wagers.GetTotals(0, sea, dayText);
    // The wagers of 100 and 30 have a pick on a game of that day. The 50 was placed on the next
    // day's game.
    EXPECT_EQ(money(onTheDay, "Wager Amount"), Currency::FromUnits(130));

    // Graded only: the pending wager leaves the totals.
    wagers.SetSearchWagerResultID(-99);
    Platform::Recordset graded = wagers.GetTotals();
    EXPECT_EQ(money(graded, "Wager Amount"), Currency::FromUnits(180));

    // Nothing passes: empty sums, nothing owed, and still the bank roll.
    Platform::Recordset none = wagers.GetProfitLoss(0, 0, QString(), 987654);
    // Null rather than zero, which money() could not tell apart.
    EXPECT_TRUE(Variant::IsNull(none.Value(QStringLiteral("Wager Amount"))));
    EXPECT_EQ(money(none, "Bank Roll"), Currency::FromUnits(5000));
    Platform::Recordset noTotals = wagers.GetTotals(0, 0, QString(), 987654);
    EXPECT_EQ(money(noTotals, "Amt Paid To Manager"), Currency());
}

} // namespace

// The search's Wager Amt is the figure the reports and the ticket give: the amount placed. A lost
// reverse placed at 50 that owes 60 shows 50, and its total adds 50; the 60 is its balance.
TEST_P(WagerSearchTest, WagerAmtIsTheAmountPlacedAsTheReportsShowIt)
{
    const int plain = book().Player().Alias(QStringLiteral("Plain")).Add();
    const int vig = book().Player().Alias(QStringLiteral("Vig")).ParlayVig(QStringLiteral("-105")).Add();
    using Bet = SmallBook::CustomBetRow;
    const struct
    {
        const char *name;
        // Sets the kind of bet on a row the caller owns and returns that same row, so Add() can be
        // chained to it.
        std::function<Bet &(Bet &)> bet;
        int player;
        bool lost;
        const char *shown;
        const char *balance;
    } cases[] = {
        {"lost reverse", [](Bet &b) -> Bet & { return b.Reverse(2); }, plain, true, "50", "$60.00 To Manager"},
        {"won reverse", [](Bet &b) -> Bet & { return b.Reverse(2); }, plain, false, "60", "$90.00 To Player"},
        {"lost if-wager", [](Bet &b) -> Bet & { return b.IfWin(2); }, plain, true, "50", "$60.00 To Manager"},
        {"lost parlay at the player's vig", [](Bet &b) -> Bet & { return b.Parlay(2); }, vig, true, "50",
         "$60.00 To Manager"},
        {"lost parlay, no vig of his own", [](Bet &b) -> Bet & { return b.Parlay(2); }, plain, true, "60",
         "$60.00 To Manager"},
        {"lost straight", [](Bet &b) -> Bet & { return b.Straight(); }, vig, true, "60", "$60.00 To Manager"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A named row, because the function takes it by reference and a temporary would not bind.
        Bet row = book().CustomBet();
        auto wager = book().Wager().Player(c.player).Bet(c.bet(row).Add()).Amount(QStringLiteral("60"))
                         .OriginalAmount(QStringLiteral("50"));
        wager.Pick(today.id).Spread(Side::Away, QStringLiteral("+3.5"), QStringLiteral("-110"));
        if (c.lost)
            wager.Lost();
        else
            wager.Won(QStringLiteral("90"));
        const int id = wager.Add();
        const Currency shown = *Currency::FromText(QString::fromLatin1(c.shown));
        // Searching by key keeps out the fixture's wagers and those of earlier cases, which stay
        // in the book.
        EXPECT_FALSE(wagers.GetWagers(id, WagerSearchType::SummaryGrid));
        ASSERT_FALSE(wagers.rstData().IsEOF());
        EXPECT_EQ(money(wagers.rstData(), "Wager Amt"), shown);
        EXPECT_EQ(wagers.rstData().Value(QStringLiteral("Balance Due")).toString(), QLatin1String(c.balance));
        Platform::Recordset totals = wagers.GetTotals(id);
        // The total of one wager must equal its row, so a lost reverse adds 50 here and not the 60
        // it owes.
        EXPECT_EQ(money(totals, "Wager Amount"), shown);
    }
}

// TEST_P only describes the tests; they run once an instantiation supplies the parameters.
CORBALT_INSTANTIATE_BACKENDS(WagerSearchTest);

} // namespace Corbalt::Testing
