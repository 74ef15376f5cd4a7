/*
 * Checks that rows made through the fixture's book() builders are accepted, read back and graded
 * by the program's own classes, once for each database back-end. A test chains a builder's setters
 * and ends in Add(), which writes the row and hands back its key; a business class or plain SQL on
 * the same db() connection then reads the outcome. Order matters within a chain, since a bet part
 * belongs to the pick named just before it. A game's line must also be added before a wager that
 * names only a side, because the wager takes its figures from that line.
 */
#include "testing/SmallBook.h"

#include "business/accounts/CCustomBets.h"
#include "business/accounts/CPlayer.h"
#include "business/accounts/CRole.h"
#include "business/accounts/CUser.h"
#include "business/accounts/CustomBetRules.h"
#include "business/accounts/PasswordHash.h"
#include "business/games/CLinesOdds.h"
#include "business/reference/CSeason.h"
#include "business/reference/CSport.h"
#include "business/reference/CTeam.h"
#include "business/wagerbook/CWagers.h"
#include "common/Currency.h"
#include "common/Variant.h"
#include "testing/TestSupport.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/SqlDialect.h"
#include "testing/DbFixture.h"

#include <functional>
#include <stdexcept>

using namespace Corbalt;
using namespace Corbalt::Testing::SmallBookKeys;
using Testing::Result;
using Testing::Side;
using Testing::TotalSide;

namespace {

class SmallBookTest : public Testing::BackendTest
{
protected:
    // Values are bound to the question marks in order. A NULL column comes back as a null
    // QVariant, so toInt() on it gives 0 and toString() gives an empty string.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    // Money as both back-ends give it in text, through the dialect.
    QString moneyText(const QString &column, const QString &table, const QString &where, const QVariant &key)
    {
        // Column and table names cannot be bound as parameters, so they are pasted into the text
        // and must be fixed names from the tests; only the key is bound.
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(db().Dialect().MoneyText(column), table, where),
                      {key})
            .toString();
    }
    int wagerResult(int wager)
    {
        return scalar(QStringLiteral("SELECT WagerResultID FROM Wager WHERE WagerID = ?"), {wager}).toInt();
    }
    // PayOut holds the winnings without the stake: 110 won at -110 reads "100.00", while
    // TotalPayout adds the stake back.
    QString payout(int wager) { return moneyText(QStringLiteral("PayOut"), QStringLiteral("Wager"), QStringLiteral("WagerID"), wager); }
    // The day goes to the board and to the grading run as text, with no leading zeros in month or
    // day.
    QString dayText() { return book().Day().toString(QStringLiteral("M/d/yyyy")); }
};

} // namespace

TEST_P(SmallBookTest, MoneyAndDatesTakeTheStoredFormOfTheBackEnd)
{
    // Three money forms in one row: a thousands comma that must be dropped, the smallest step of
    // four decimal places, and an empty text that must be stored as NULL and not as zero.
    const int ann = book().Player().Alias("AnnL").CreditLimit("1,234.50").WagerLimit("0.0001").OverPayment("").Add();
    EXPECT_EQ(moneyText("CreditLimit", "Player", "PlayerID", ann), QStringLiteral("1234.50"));
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), {ann})));
    // typeof is an SQLite function, so this check runs on that back-end alone. It proves the
    // storage class as well as the value: 0.0001 x 10000 is the integer 1, where a real or a text
    // would give another prefix.
    if (backend() == Platform::Backend::SQLite) {
        // Whole ten-thousandths, as the column's check demands.
        EXPECT_EQ(scalar(QStringLiteral("SELECT typeof(WagerLimit) || ' ' || WagerLimit FROM Player WHERE PlayerID = ?"),
                         {ann})
                      .toString(),
                  QStringLiteral("integer 1"));
    }

    const QDate friday(2026, 12, 18);
    const int game = book().Game().On(friday).At("1:00 PM").Add();
    // Two seconds before midnight on the day before the game, so a lost second, a dropped time or
    // a shift between time zones would show in the comparison.
    const QDateTime taken(QDate(2026, 12, 17), QTime(23, 59, 58));
    // The odds are given outright because this game has no line to take them from.
    const int wager = book().Wager().Player(ann).TakenAt(taken).Pick(game).MoneyLine(Side::Home, "-120").Add();
    Platform::Recordset row;
    // With one pick the joins give a single row. Both AddDate columns are read, as the time the
    // wager was taken must reach its pick too; the alias keeps the two apart.
    row.Open(QStringLiteral("SELECT S.GameDate, W.AddDate, P.AddDate AS PickDate FROM Wager W "
                            "INNER JOIN Picks P ON P.WagerID = W.WagerID INNER JOIN Schedule S ON S.ScheduleID = P.ScheduleID "
                            "WHERE W.WagerID = ?"),
             db(), QVariantList{wager});
    ASSERT_FALSE(row.IsEOF());
    EXPECT_EQ(row.Value(QStringLiteral("GameDate")).toDate(), friday);
    EXPECT_EQ(row.Value(QStringLiteral("AddDate")).toDateTime(), taken);
    EXPECT_EQ(row.Value(QStringLiteral("PickDate")).toDateTime(), taken);
}

// Each reference row reads back through its class and passes that class's own checks on a save.
TEST_P(SmallBookTest, ReferenceRowsAndPlayersPassTheirClassesChecks)
{
    const int arena = book().Sport().Name("Arena Football").Reverse().BuyPoints("-120", 1.5).Add();
    CSport sports;
    sports.SetActiveConnection(db());
    ASSERT_TRUE(sports.GetSports(arena));
    EXPECT_EQ(sports.rstData().Value(QStringLiteral("Sport")).toString(), QStringLiteral("Arena Football"));
    // Saving the row just read runs the class's checks on the values the builder wrote; on a
    // failure the collected errors are printed.
    EXPECT_TRUE(sports.Save()) << sports.Errors().join(u';').toStdString();

    const int sharks = book().Team().Sport(arena).Name("Sharks").Add();
    CTeam teams;
    teams.SetActiveConnection(db());
    // The name was stored as "Sharks", so this also shows that the lookup ignores case.
    EXPECT_EQ(teams.GetTeamID(arena, QStringLiteral("sharks")), sharks);
    ASSERT_TRUE(teams.GetTeams(arena, sharks));
    EXPECT_TRUE(teams.Save()) << teams.Errors().join(u';').toStdString();

    CSeason seasons;
    seasons.SetActiveConnection(db());
    // This season has to be added before the one by weeks: its dates start in 2026, and the next
    // season's year is counted on from it, giving 2027.
    const int byDates = book().Season().Sport(arena).Halves().Dates(QDate(2026, 9, 1), QDate(2027, 2, 1)).Add();
    const int byWeeks = book().Season().Sport(arena).ByWeeks().Add();
    const int futures = book().Season().Sport(arena).Futures().Add();
    EXPECT_FALSE(seasons.Weeks(byDates));
    EXPECT_TRUE(seasons.Weeks(byWeeks));
    EXPECT_EQ(seasons.SeasonBetStyle(futures), QStringLiteral("Future"));
    EXPECT_EQ(seasons.SeasonDesc(byWeeks), QStringLiteral("2027 Arena Football")) << "the year after the sport's last";
    for (int season : {byDates, byWeeks, futures}) {
        SCOPED_TRACE(season);
        ASSERT_TRUE(seasons.GetSeasons(season));
        EXPECT_TRUE(seasons.Save()) << seasons.Errors().join(u';').toStdString();
    }
    ASSERT_TRUE(seasons.GetSeasons(byDates));
    // Halves() is stored as two periods.
    EXPECT_EQ(seasons.rstData().Value(QStringLiteral("Periods")).toInt(), 2);

    const int ann = book().Player().Alias("AnnL").Name("Ann", "Lee").CreditLimit("1000").WagerLimit("500")
                        .StraightVig("-120").ParlayVig("-115").Add();
    CPlayer player;
    player.SetActiveConnection(db());
    ASSERT_TRUE(player.GetPlayers(ann));
    EXPECT_TRUE(player.Save()) << player.Errors().join(u';').toStdString();
    // No wager has been made for this player, so the whole limit of 1000 is still available.
    ASSERT_TRUE(player.GetPlayerCredit(ann));
    EXPECT_EQ(player.rstData().Value(QStringLiteral("Available Credit")).value<Currency>(), Currency::FromUnits(1000));
}

// The day's board reads each game with its full-game line, and the first half's board its
// half lines; the lines pass the board's checks.
TEST_P(SmallBookTest, TheBoardOfTheDayShowsEveryGameWithItsLines)
{
    const int season = book().DefaultSeason();
    QList<int> games;
    // No date is given, so the games fall on book().Day(), the day the board is asked for.
    for (int i = 0; i < 3; ++i) {
        games << book().Game().Add();
        book().Line().Game(games.last()).Add();
    }
    // Only the first game gets a half line. It must not add a fourth row to the full-game board,
    // and it must be the only row on the half's board.
    book().Line().Game(games[0]).Period(1).Spread("-1.5").Total("21").Add();
    // A game on the next day, with a line of its own, which the board has to leave out.
    book().Line().Game(book().Game().On(book().Day().addDays(1)).Add()).Add();

    CLinesOdds board;
    board.SetActiveConnection(db());
    // The fifth argument is the period: 0 for the full game here, 1 for the first half below.
    ASSERT_TRUE(board.GetLinesOdds(season, dayText(), false, QDateTime(), 0, false, false, 0, 0, false));
    EXPECT_EQ(board.rstData().RecordCount(), 3);
    // The spread a line gets when the test names none; the grading test relies on the same -3.5.
    EXPECT_EQ(board.rstData().Value(QStringLiteral("Line")).toString(), QStringLiteral("-3.5"));
    EXPECT_TRUE(board.ValidateLinesOdds()) << board.Errors().join(u';').toStdString();

    ASSERT_TRUE(board.GetLinesOdds(season, dayText(), true, QDateTime(), 1, false, false, 0, 0, false));
    ASSERT_EQ(board.rstData().RecordCount(), 1);
    EXPECT_EQ(board.rstData().Value(QStringLiteral("OverUnder")).toString(), QStringLiteral("21"));
}

// Each shape is added, fetched by its kind and key, and its stored description compared with the
// one the rules build from the same row's type, teams and points.
TEST_P(SmallBookTest, EveryKindOfCustomBetIsReadAsTheProgramDescribesIt)
{
    using Row = Testing::SmallBook::CustomBetRow;
    const struct
    {
        const char *name;
        GetDataType kind;
        // The lambdas spell out their Row & return type because a deduced one would drop the
        // reference and return a copy of the builder.
        std::function<Row &(Row &)> shape;
    } cases[] = {
        {"parlay", Parlay, [](Row &r) -> Row & { return r.Parlay(3); }},
        {"teaser", Teaser, [](Row &r) -> Row & { return r.Teaser(2, 6.5, kNBA); }},
        {"round robin", RoundRobin, [](Row &r) -> Row & { return r.RoundRobin(4, 3); }},
        {"reverse", Reverse, [](Row &r) -> Row & { return r.Reverse(2); }},
        {"if win", IfWinWager, [](Row &r) -> Row & { return r.IfWin(3); }},
        {"if action", IfActionWager, [](Row &r) -> Row & { return r.IfAction(2); }},
    };
    CCustomBets bets;
    bets.SetActiveConnection(db());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The builder needs a name of its own, since a shape takes it by non-const reference and a
        // temporary would not bind.
        Row row = book().CustomBet();
        const int id = c.shape(row).Add();
        ASSERT_TRUE(bets.GetCustomBets(c.kind, 0, id));
        const Platform::Recordset &rst = bets.rstData();
        EXPECT_EQ(rst.Value(QStringLiteral("Description")).toString(),
                  CustomBetRules::Description(rst.Value(QStringLiteral("Bet Type")).toString(),
                                              Variant::Text(rst.Value(QStringLiteral("Teams"))),
                                              Variant::Text(rst.Value(QStringLiteral("Points")))));
        QString message;
        EXPECT_TRUE(CustomBetRules::ValidateOdds(rst.Value(QStringLiteral("Odds")).toString(),
                                                 rst.Value(QStringLiteral("Bet Type")).toString(), message))
            << message.toStdString();
    }

    // The straight wager and the future are the program's fixed rows, made once.
    const int straight = book().StraightBet();
    // Asking for the straight bet a second time must return the existing key and add no row.
    EXPECT_EQ(book().CustomBet().Straight().Add(), straight);
    const int future = book().CustomBet().Future().Add();
    EXPECT_EQ(bets.GetCustomBetIDByDesc(QStringLiteral("Straight Wager")), straight);
    EXPECT_EQ(bets.GetCustomBetIDByDesc(QStringLiteral("Future")), future);
    // Six shapes from the table, one straight wager and one future make 8; a second straight row
    // would make it 9.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CustomBet")).toInt(), 8);
}

// Pending wagers made here are what the grading run grades: the straight kinds, a parlay, a
// teaser with its points, a push, and a first-half wager graded from its period score.
TEST_P(SmallBookTest, PendingWagersAreGradedByTheGradingRun)
{
    const int season = book().DefaultSeason();
    // Away score first: 20 + 3.5 = 23.5 beats 23, so the away spread wins while the away money
    // line loses. The total of 43 stays under the line's.
    const int dallas = book().Game().Score(20, 23).Add(); // the away team covers +3.5
    book().Line().Game(dallas).Add();
    book().Line().Game(dallas).Period(1).Spread("-0.5").Add();
    book().PeriodScore().Game(dallas).Period(1).Score(10, 7).Add();
    // At -3 the home side has 20 - 3 = 17 against 17, a tie on the spread. The home money line
    // still wins this game, so the parlay can use it.
    const int push = book().Game().Score(17, 20).Add();
    book().Line().Game(push).Spread("-3").Add();
    const int parlay = book().CustomBet().Parlay(2).Add();
    const int teaser = book().CustomBet().Teaser(2, 6, kNFL).Add();

    // The wagers are written while this table is being filled, so the games, lines and custom bets
    // above must exist already, and the grading run must come after it.
    const struct
    {
        const char *name;
        int wager;
        Result result;
        const char *payout;
    } cases[] = {
        {"spread", book().Wager().Amount("110").Pick(dallas).Spread(Side::Away).Add(), Result::Won, "100.00"},
        {"money line", book().Wager().Amount("100").Pick(dallas).MoneyLine(Side::Away).Add(), Result::Lost, "0.00"},
        {"total", book().Wager().Amount("110").Pick(dallas).Total(TotalSide::Under).Add(), Result::Won, "100.00"},
        // The picks' odds multiplied: 100 x (21/11 x 27/17 - 1).
        {"parlay", book().Wager().Bet(parlay).Pick(dallas).Spread(Side::Away).Pick(push).MoneyLine(Side::Home).Add(),
         Result::Won, "203.21"},
        {"teaser", book().Wager().Bet(teaser).Amount("110").Pick(dallas).Spread(Side::Home, "+2.5")
                       .Pick(push).Spread(Side::Away, "+9").Add(),
         Result::Won, "100.00"},
        {"push", book().Wager().Amount("110").Pick(push).Spread(Side::Home).Add(), Result::NoAction, "0.00"},
    };
    // Kept out of the table because the full-game run must leave it pending. The half's line gives
    // the away side +0.5, and 10 + 0.5 beats 7.
    const int half = book().Wager().Amount("110").Period(1).Pick(dallas).Spread(Side::Away).Add();

    CWagers wagers;
    wagers.SetActiveConnection(db());
    wagers.SetSilent(true);
    ASSERT_TRUE(wagers.UpdateResults(season, dayText(), 0));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wagerResult(c.wager), static_cast<int>(c.result));
        EXPECT_EQ(payout(c.wager), QString::fromLatin1(c.payout));
    }
    EXPECT_EQ(wagerResult(half), static_cast<int>(Result::Pending)) << "a half is graded in its own run";
    ASSERT_TRUE(wagers.UpdateResults(season, dayText(), 1));
    EXPECT_EQ(wagerResult(half), static_cast<int>(Result::Won)) << "+0.5 on a 10-7 half";
}

// Graded wagers carry their result into their picks and count in the player's balance: a won
// wager its payout, a lost one its stake less what was paid, no action nothing.
TEST_P(SmallBookTest, GradedWagersCountInTheBalanceAndMarkTheirPicks)
{
    const int game = book().Game().Score(20, 23).Add();
    book().Line().Game(game).Add();
    const int ann = book().Player().Alias("AnnL").Add();
    const int won = book().Wager().Player(ann).Amount("110").Pick(game).Spread(Side::Away).Won("100").Add();
    // Lost 50 with 20 already paid, so 30 is still owed.
    book().Wager().Player(ann).Amount("50").Pick(game).MoneyLine(Side::Away).Lost().Paid("20").Add();
    book().Wager().Player(ann).Amount("80").Pick(game).Total(TotalSide::Over).NoAction().Add();
    // PickResult marks the spread's pick alone. Lost() marks the wager and fills in only the pick
    // that has no result of its own, here the total.
    const int mixed = book().Wager().Player(ann).Amount("10").Pick(game).Spread(Side::Away).PickResult(Result::Won)
                          .Pick(game).Total(TotalSide::Over).Lost().Add();

    CPlayer player;
    player.SetActiveConnection(db());
    ASSERT_TRUE(player.GetPlayerBalance(ann));
    // 100 won, 30 and 10 owed, and nothing for the no-action wager: 60 due.
    EXPECT_EQ(player.rstData().Value(QStringLiteral("Balance Due")).value<Currency>(), Currency::FromUnits(100 - 30 - 10));
    // The stake of 110 plus the 100 won.
    EXPECT_EQ(moneyText("TotalPayout", "Wager", "WagerID", won), QStringLiteral("210.00"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LineResultID FROM Picks WHERE WagerID = ?"), {won}).toInt(),
              static_cast<int>(Result::Won));
    // Packs both results of a pick into one number. The total's pick has no line result, so it
    // gives 0 x 10 + 3, the value of a loss; the spread's pick gives at least 10, so MIN picks out
    // the total's. Without COALESCE the NULLs would make each sum NULL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(COALESCE(LineResultID, 0) * 10 + COALESCE(OUResultID, 0)) "
                                    "FROM Picks WHERE WagerID = ?"),
                     {mixed})
                  .toInt(),
              3) << "the total's pick lost with its wager";
    // MAX skips the total's NULL, leaving the spread's own result, which the wager's loss must not
    // overwrite.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(LineResultID) FROM Picks WHERE WagerID = ?"), {mixed}).toInt(),
              static_cast<int>(Result::Won)) << "the spread's pick as given";
}

TEST_P(SmallBookTest, AUserHasHisRolesFunctionsAndPassword)
{
    const int clerk = book().Role().Name("Clerk").Grants({1, 17}).Add();
    const int retired = book().Role().Name("Retired").Grants({1}).Inactive().Add();
    // A user's key is text, unlike the integer keys of the other rows.
    const QString jane = book().User().Login("jdoe").Role(clerk).Password(PasswordHash::Make("Secret")).Add();
    const QString old = book().User().Role(retired).Add();

    CUser users;
    users.SetActiveConnection(db());
    // The stored hash was made from "Secret", so this shows that outer spaces and letter case do
    // not count.
    EXPECT_TRUE(users.PasswordValid(jane, QStringLiteral(" secret ")));
    ASSERT_TRUE(users.GetAppFunctions(jane));
    EXPECT_EQ(users.rstAppFunctions().RecordCount(), 2);
    // The role does hold a grant, so the empty set comes from its being inactive.
    users.GetAppFunctions(old);
    EXPECT_EQ(users.rstAppFunctions().RecordCount(), 0) << "an inactive role grants nothing";
    ASSERT_TRUE(users.GetUsers(old));
    EXPECT_EQ(users.rstData().Value(QStringLiteral("UserName")).toString(), QStringLiteral("Name of ") + old);

    CRole roles;
    roles.SetActiveConnection(db());
    ASSERT_TRUE(roles.GetSelectedAppFunctions(clerk));
    EXPECT_EQ(roles.rstSelectedAppFunctions().RecordCount(), 2);
}

TEST_P(SmallBookTest, ATestsMistakesAreRaisedAndWriteNothing)
{
    const int game = book().Game().Add();
    EXPECT_THROW(book().Player().CreditLimit("a lot").Add(), std::invalid_argument);
    // This throws at Spread itself, before any Add(). std::invalid_argument derives from
    // std::logic_error, so the check would accept either type.
    EXPECT_THROW(book().Wager().Spread(Side::Away), std::logic_error) << "a part before its pick";
    // A game key that does not exist. The odds are given, so the missing line cannot be the cause
    // of the throw.
    EXPECT_THROW(book().Wager().Pick(game + 100).MoneyLine(Side::Home, "+100").Add(), std::invalid_argument);
    EXPECT_THROW(book().Wager().Pick(game).Spread(Side::Home).Add(), std::invalid_argument) << "no line to take it from";
    // Counts what the three failed wagers left behind: a builder has to find the mistake before it
    // writes the wager row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager")).toInt(), 0);
}

// Gives the suite its back-ends as parameters; without it none of the TEST_P bodies above would
// run.
CORBALT_INSTANTIATE_BACKENDS(SmallBookTest);
