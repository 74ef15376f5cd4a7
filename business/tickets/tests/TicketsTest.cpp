/*
 * Runs the ticket texts end to end against a database. The fixture writes seasons, teams, games,
 * bets, wagers and picks, mostly with direct SQL, and CWagers reads them back as the standard
 * ticket (ResultInfo) and the customer layouts (KT_Ticket and CustomTicketInfo). One test compares
 * whole tickets with golden files; the others look for single lines, rows or errors. A pick refers
 * to its wager, game and team, and a wager to its player and bet, so the helpers hand back new ids
 * and the tests insert in that order.
 */
#include "business/tickets/TicketText.h"
#include "business/wagerbook/CWagers.h"
#include "common/CCommon.h"
#include "common/CorbaltError.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace Corbalt;

namespace {

// Installed ids: bet types 1 Straight Wager ... 8 Future; bet styles 3 Point Spread & Money Line,
// 4 Future; results 1 Pending, 2 Player Won, 3 Player Lost, 4 No Action; over/under 1 Over,
// 2 Under; period type 1 Half; sport 1 NFL Football.
constexpr int kPending = 1, kWon = 2, kLost = 3, kNoAction = 4;
constexpr int kOver = 1, kUnder = 2;

// With CORBALT_UPDATE_GOLDEN set the texts are written to the golden folder instead (read them
// through before committing them).
bool updatingGolden()
{
    // Being set is enough, even to an empty value or 0, so the variable has to be removed before
    // the texts are compared again.
    return qEnvironmentVariableIsSet("CORBALT_UPDATE_GOLDEN");
}

QString goldenPath(const QString &name)
{
    // The macro has to expand to a string literal, as QStringLiteral takes nothing else.
    return QDir(QStringLiteral(CORBALT_TICKET_GOLDEN_DIR)).filePath(name);
}

// GoogleTest makes a new fixture object for each test and backend, so the ids and the CWagers
// object below are not carried from one test to the next.
class TicketsTest : public Corbalt::Testing::BackendTest
{
protected:
    // Meant for INSERT with RETURNING: one statement adds the row and hands back its new id.
    int key(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values).toInt();
    }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }

    void SetUp() override
    {
        // The base is set up first, as the inserts below go through db().
        BackendTest::SetUp();
        // The Chicago zone is a member and so already in force here. With an empty folder and
        // cleared zone data, Eastern times then convert by the zones alone.
        CCommon::SetTimeZoneINIFolder(m_iniDir.path());
        CCommon().ClearTimeZones();
        season = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, PeriodTypeID) "
                                    "VALUES (2026, 1, 3, 1) RETURNING SeasonID"));
        // A second season of the same sport, with the Future bet style and no period type, for the
        // propositions.
        futures = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) VALUES (2027, 1, 4) RETURNING SeasonID"));
        // Pat has a parlay vig of his own and Lee has none, which is the difference
        // HeaderAmountsAndCards tests.
        pat = key(QStringLiteral("INSERT INTO Player (Alias, Email, ParlayVig) VALUES ('Pat', 'pat@example.com', '-120') "
                                 "RETURNING PlayerID"));
        lee = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Lee') RETURNING PlayerID"));
        // The tickets are read through this connection. An object without one gets an empty text
        // from CustomTicketInfo, as the last test shows.
        wagers.SetActiveConnection(db());
    }
    void TearDown() override
    {
        // The zone settings are undone before the base teardown, in the reverse order of SetUp.
        CCommon().ClearTimeZones();
        CCommon::SetTimeZoneINIFolder(QString());
        BackendTest::TearDown();
    }

    // Each call adds a new row, so a test that needs the same team again must keep the id.
    int team(const QString &name)
    {
        return key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, 1) RETURNING TeamID"), {name});
    }
    // Keeps the ids that lines, scores and picks need later, so that a pick can name the away or
    // home team without another query.
    struct Game
    {
        int id = 0, away = 0, home = 0, seasonID = 0;
    };
    // A game with its full-game line (rotation numbers rotAway and rotAway + 1).
    Game game(int seasonID, const QString &away, const QString &home, const QDate &date, const QString &time,
              int rotAway)
    {
        Game g;
        g.seasonID = seasonID;
        g.away = team(away);
        g.home = team(home);
        g.id = key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, GameTime) "
                                  "VALUES (?, ?, ?, ?, ?) RETURNING ScheduleID"),
                   {seasonID, g.away, g.home, date, time});
        // The invalid variant becomes a null Period, which marks the full-game line.
        line(g, QVariant(), rotAway);
        return g;
    }
    // The home number is the away number plus one, 101 giving 102, and both are stored as text. A
    // call with period 1 adds a line of its own beside the full-game one.
    void line(const Game &g, const QVariant &period, int rotAway)
    {
        run(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Period, RotAway, RotHome) VALUES (?, ?, ?, ?, ?)"),
            {g.seasonID, g.id, period.isValid() ? period : Variant::Null(), QString::number(rotAway),
             QString::number(rotAway + 1)});
    }
    // Sets the full-game score alone; a period's score needs its own row in PeriodScore.
    void scores(const Game &g, int away, int home)
    {
        run(QStringLiteral("UPDATE Schedule SET AwayScore = ?, HomeScore = ? WHERE ScheduleID = ?"), {away, home, g.id});
    }
    // The row gets 2 teams and odds of 1/1 whatever the description says, even for the 3 Team
    // Parlay. Type, description and the two teaser values, points for spreads and ouPoints for
    // totals, tell the bets apart.
    int customBet(int betTypeID, const QString &description, const QVariant &points = QVariant(),
                  const QVariant &ouPoints = QVariant())
    {
        return key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Odds, Description, Points, OUPoints) "
                                  "VALUES (2, ?, '1/1', ?, ?, ?) RETURNING CustomBetID"),
                   {betTypeID, description, points.isValid() ? points : Variant::Null(),
                    ouPoints.isValid() ? ouPoints : Variant::Null()});
    }
    // Amounts are kept as bare pointers, so they must outlive the row, as string literals do.
    struct WagerRow
    {
        // Not explicit, so that a braced list such as {pat, bet, kWon} can become a row right in
        // the call.
        WagerRow(int player_, int customBet_, int result_ = kPending, const char *amount_ = "100",
                 const char *payout_ = "0", const char *origAmount_ = nullptr)
            : player(player_), customBet(customBet_), result(result_), amount(amount_), payout(payout_),
              origAmount(origAmount_)
        {
        }
        int player;
        int customBet;
        int result;
        const char *amount;
        const char *payout;
        // Null means that the original stake equals the amount. A test that wants the two to
        // differ, such as 50 against 100, names it.
        const char *origAmount;
        // Three seconds is the largest gap that still counts as unchanged, so a wager prints no
        // Changed On line unless a test asks for more.
        int changedAfterSeconds = 3;
        QVariant period;
        int parlayCard = 0;
        int teaserCard = 0;
    };
    int wager(const WagerRow &w)
    {
        // A fixed entry moment keeps the golden texts the same from run to run.
        const QDateTime added(QDate(2026, 12, 10), QTime(14, 5, 9));
        // Values are bound by position, so a new column needs its placeholder and its value at
        // matching places. The two user names are literals in the SQL and take no value from the
        // list.
        return key(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, PayOut, "
                                  "OrigWagerAmt, AddDate, AddedBy, ModifiedDate, ModifiedBy, Period, ParlayCard, "
                                  "TeaserCard) VALUES (?, ?, ?, ?, ?, ?, ?, 'clerk', ?, 'boss', ?, ?, ?) "
                                  "RETURNING WagerID"),
                   {w.player, w.customBet, w.result, Testing::MoneyValue(QString::fromLatin1(w.amount)),
                    Testing::MoneyValue(QString::fromLatin1(w.payout)),
                    Testing::MoneyValue(QString::fromLatin1(w.origAmount ? w.origAmount : w.amount)), added,
                    added.addSecs(w.changedAfterSeconds), w.period.isValid() ? w.period : Variant::Null(),
                    w.parlayCard, w.teaserCard});
    }
    struct Pick
    {
        // Totals and ties pass 0 as the team, since they do not use it. A null value stores no
        // line or price at all, which NullValueInAPrintedPartRaises relies on.
        Pick(int teamID_, const char *value_, int result_ = kPending, const QVariant &order_ = {},
             const QVariant &buyPoints_ = {}, const char *buyPrice_ = nullptr)
            : teamID(teamID_), value(value_), result(result_), order(order_), buyPoints(buyPoints_), buyPrice(buyPrice_)
        {
        }
        int teamID;
        const char *value;
        int result;
        QVariant order;
        QVariant buyPoints;
        const char *buyPrice;
    };
    QVariant orNull(const QVariant &v) { return v.isValid() ? v : Variant::Null(); }
    // Keeps a null pointer apart from a text: nullptr is stored as a database null, anything else
    // as the text itself.
    QVariant orNull(const char *v) { return v ? QVariant(QString::fromLatin1(v)) : Variant::Null(); }
    // On a tie the team is stored as null and MoneyLineTie as 1, so the pick's teamID does not
    // count.
    void moneyLine(int wagerID, const Game &g, const Pick &p, bool tie = false)
    {
        run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, MoneyLineTeamID, MoneyLineTie, MoneyLine, "
                           "MoneyLineResultID, MoneyLineOrder) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {wagerID, g.seasonID, g.id, tie ? Variant::Null() : QVariant(p.teamID), tie ? 1 : 0, orNull(p.value),
             p.result, orNull(p.order)});
    }
    // Futures are stored through this too, with odds such as 5/2 in the Line column. The vig is
    // fixed at -110.
    void spread(int wagerID, const Game &g, const Pick &p)
    {
        run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineVigAmt, LineResultID, "
                           "LineOrder, LineBuyPoints, LineBuyPointsPrice) VALUES (?, ?, ?, ?, ?, '-110', ?, ?, ?, ?)"),
            {wagerID, g.seasonID, g.id, p.teamID, orNull(p.value), p.result, orNull(p.order), orNull(p.buyPoints),
             orNull(p.buyPrice)});
    }
    // The side is kOver or kUnder and takes the place of a team; the pick's teamID is not read.
    void total(int wagerID, const Game &g, int side, const Pick &p)
    {
        run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, OverUnderID, OUAmt, OUVigAmt, OUResultID, "
                           "OUOrder, OUBuyPoints, OUBuyPointsPrice) VALUES (?, ?, ?, ?, ?, '-110', ?, ?, ?, ?)"),
            {wagerID, g.seasonID, g.id, side, orNull(p.value), p.result, orNull(p.order), orNull(p.buyPoints),
             orNull(p.buyPrice)});
    }
    // A spread and a total on one game in one pick row.
    void spreadAndTotal(int wagerID, const Game &g, const Pick &s, int side, const Pick &t)
    {
        // Both bets share one record, so a ticket has to print two picks from a single row. No
        // order, bought points or vig are stored with them.
        run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineResultID, "
                           "OverUnderID, OUAmt, OUResultID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {wagerID, g.seasonID, g.id, s.teamID, QString::fromLatin1(s.value), s.result, side,
             QString::fromLatin1(t.value), t.result});
    }

    void setCode(const QString &code)
    {
        // An UPDATE adds no row, so the CorbaltCode entry must already be in the table.
        run(QStringLiteral("UPDATE AppConfig SET \"value\" = ? WHERE \"key\" = 'CorbaltCode'"), {code});
    }

    // The three tickets of the wager against their golden files <layout>/<name>.txt.
    void expectGolden(int wagerID, const QString &name)
    {
        QString standard;
        Platform::Recordset rst = wagers.ResultInfo(wagerID, &standard);
        // A failed ASSERT leaves just this helper; the calling test goes on with its next wager.
        ASSERT_TRUE(rst.IsOpen());
        // The text is built from the same rows, so position 1 shows that the caller gets the
        // recordset standing on its first row and not at its end.
        EXPECT_EQ(rst.AbsolutePosition(), 1);
        const QList<std::pair<QString, QString>> tickets{
            {QStringLiteral("standard"), standard},
            {QStringLiteral("kt"), wagers.KT_Ticket(wagerID, QStringLiteral("KT"))},
            {QStringLiteral("rw"), wagers.KT_Ticket(wagerID, QStringLiteral("RW"))},
        };
        for (const auto &[layout, text] : tickets) {
            SCOPED_TRACE((layout + QLatin1Char('/') + name).toStdString());
            const QString path = goldenPath(layout + QLatin1Char('/') + name + QStringLiteral(".txt"));
            QFile file(path);
            // In this mode the texts are written and not compared, so a passing run says nothing
            // about them.
            if (updatingGolden()) {
                QDir().mkpath(QFileInfo(path).path());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(text.toUtf8());
                continue;
            }
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            // The file is opened without the Text flag for writing and reading alike, so line ends
            // are compared byte for byte and the golden files must keep their CRLF.
            EXPECT_EQ(text.toStdString(), QString::fromUtf8(file.readAll()).toStdString());
        }
    }

    QTemporaryDir m_iniDir;
    Testing::ScopedTimeZone m_zone{"America/Chicago"};
    CWagers wagers;
    int season = 0, futures = 0, pat = 0, lee = 0;
};

TEST_P(TicketsTest, OneWagerOfEachBetTypeInEveryLayout)
{
    const QDate sunday(2026, 12, 13);
    const Game bills = game(season, QStringLiteral("Buffalo Bills"), QStringLiteral("Miami Dolphins"), sunday,
                            QStringLiteral("1:00 PM ET"), 101);
    scores(bills, 24, 17);
    line(bills, 1, 901);
    // The half stood 10-7 and the game ended 24-17, so a ticket that took the wrong pair of scores
    // for the reverse below would show it.
    run(QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore) VALUES (?, 1, 10, 7)"),
        {bills.id});
    // A name past 23 characters is cut in the customer pick lines only.
    const Game chargers = game(season, QStringLiteral("Los Angeles Chargers Football Club"),
                               QStringLiteral("Denver Broncos"), sunday, QStringLiteral("4:25 PM ET"), 103);
    scores(chargers, 20, 20);
    run(QStringLiteral("UPDATE Schedule SET NotRegGame = 1 WHERE ScheduleID = ?"), {chargers.id});
    // This game gets no scores, so its picks below are stored as pending.
    const Game packers = game(season, QStringLiteral("Green Bay Packers"), QStringLiteral("Chicago Bears"),
                              sunday.addDays(1), QStringLiteral("7:15 PM ET"), 105);
    const Game jets = game(season, QStringLiteral("New York Jets"), QStringLiteral("New England Patriots"),
                           sunday.addDays(7), QStringLiteral("12:00 PM ET"), 107);
    run(QStringLiteral("UPDATE Schedule SET Postponed = 1 WHERE ScheduleID = ?"), {jets.id});
    const Game chiefs = game(futures, QStringLiteral("Kansas City Chiefs"), QStringLiteral("AFC Champion"),
                             QDate(2027, 2, 7), QString(), 501);
    run(QStringLiteral("UPDATE Schedule SET Postponed = 1 WHERE ScheduleID = ?"), {chiefs.id});
    const Game eagles = game(futures, QStringLiteral("Philadelphia Eagles"), QStringLiteral("NFC Champion"),
                             QDate(2027, 2, 7), QStringLiteral("6:30 PM ET"), 503);

    // A straight spread with a point bought, changed 4 seconds after entry.
    WagerRow straightRow{lee, customBet(1, QStringLiteral("Straight Wager")), kWon, "110", "100"};
    // One second past the limit of three, so this ticket carries the change date.
    straightRow.changedAfterSeconds = 4;
    const int straight = wager(straightRow);
    spread(straight, bills, {bills.away, "-3.5", kWon, {}, 1.0, "10"});

    // A won parlay with a pushed total: the payout note; a combined spread-and-total row.
    const int parlay = wager({pat, customBet(2, QStringLiteral("3 Team Parlay")), kWon, "100", "180"});
    moneyLine(parlay, bills, {bills.away, "-150", kWon});
    // 20 + 20 lands exactly on the total of 40, hence No Action, while +3 wins on the tied score.
    spreadAndTotal(parlay, chargers, {chargers.away, "+3", kWon}, kOver, {0, "40", kNoAction});

    // A teaser card of 6 and 4 points.
    WagerRow teaserRow{lee, customBet(3, QStringLiteral("2 team teaser"), 6, 4), kPending, "1234.5", "0"};
    teaserRow.teaserCard = 1;
    const int teaser = wager(teaserRow);
    spread(teaser, bills, {bills.home, "+3.5", kLost});
    total(teaser, packers, kUnder, {0, "44", kPending, {}, 0.5, "15"});

    // A lost round robin owes its whole stake; one pick is on the tie.
    const int roundRobin = wager({lee, customBet(4, QStringLiteral("3 team 2 way round robin")), kLost, "150", "-150",
                                  "50"});
    moneyLine(roundRobin, bills, {bills.home, "+130", kLost});
    // The game ended 20-20, so the tie wins. The 0 stands in the team's place and is stored as
    // null.
    moneyLine(roundRobin, chargers, {0, "+550", kWon}, true);
    moneyLine(roundRobin, packers, {packers.away, "EVEN", kPending});

    // A lost first-half reverse: period scores, the period's rotation numbers, " (1st Half)".
    WagerRow reverseRow{pat, customBet(5, QStringLiteral("Reverse")), kLost, "100", "-120", "50"};
    reverseRow.period = 1;
    const int reverse = wager(reverseRow);
    // Miami trailed 7-10 at the half, so -0.5 is lost.
    spread(reverse, bills, {bills.home, "-0.5", kLost});
    // This game has neither a line nor a score for period 1, so the leg has no period numbers to
    // draw on.
    total(reverse, packers, kOver, {0, "21.5", kPending});

    // If-wagers: legs in the player's order, 10 after 2.
    const int ifWin = wager({lee, customBet(6, QStringLiteral("If Win Wager")), kPending, "110", "0"});
    // The legs go in as 3, 1, 10 and 2, so the order of insertion cannot pass for the player's
    // order.
    moneyLine(ifWin, bills, {bills.away, "-150", kWon, 3});
    spread(ifWin, packers, {packers.away, "+2.5", kPending, 1, 0.5, "20"});
    total(ifWin, chargers, kOver, {0, "40", kNoAction, 10});
    spread(ifWin, jets, {jets.away, "-1", kNoAction, 2});
    const int ifAction = wager({lee, customBet(7, QStringLiteral("If Action Wager")), kLost, "110", "-110", "55"});
    spread(ifAction, chargers, {chargers.home, "-3", kLost, 1});
    // 24 + 17 = 41 stays under 44.5, hence won.
    total(ifAction, bills, kUnder, {0, "44.5", kWon, 2});

    // Futures: propositions without separators; the first row's postponed event is noted.
    const int future = wager({lee, customBet(8, QStringLiteral("Future")), kPending, "40", "0"});
    spread(future, chiefs, {chiefs.away, "5/2", kPending});
    spread(future, eagles, {eagles.away, "7/1", kNoAction});

    // The name becomes the file name in each of the three layout folders, so it must differ from
    // wager to wager; these eight calls use 24 files.
    expectGolden(straight, QStringLiteral("straight"));
    expectGolden(parlay, QStringLiteral("parlay"));
    expectGolden(teaser, QStringLiteral("teaser"));
    expectGolden(roundRobin, QStringLiteral("round-robin"));
    expectGolden(reverse, QStringLiteral("reverse"));
    expectGolden(ifWin, QStringLiteral("if-win"));
    expectGolden(ifAction, QStringLiteral("if-action"));
    expectGolden(future, QStringLiteral("future"));
}

TEST_P(TicketsTest, ResultRowsForTheCaller)
{
    const Game g = game(season, QStringLiteral("Away"), QStringLiteral("Home"), QDate(2026, 12, 13),
                        QStringLiteral("1:00 PM ET"), 1);
    const int w = wager({pat, customBet(1, QStringLiteral("Straight Wager")), kWon, "110", "100"});
    spread(w, g, {g.away, "-3", kWon});
    spread(w, g, {g.home, "+3", kLost});

    // Without a text the rows come back as they are.
    Platform::Recordset rst = wagers.ResultInfo(w);
    ASSERT_TRUE(rst.IsOpen());
    // There is one row for each pick, so the wager's two picks give two rows.
    EXPECT_EQ(rst.RecordCount(), 2);
    EXPECT_EQ(rst.Value(QStringLiteral("PlayerID")).toInt(), pat);
    EXPECT_EQ(rst.Value(QStringLiteral("Wager Result")).toString(), QStringLiteral("Player Won"));
    EXPECT_EQ(rst.Value(QStringLiteral("Player Email")).toString(), QStringLiteral("pat@example.com"));
    EXPECT_EQ(rst.Value(QStringLiteral("Wager Payout")).value<Currency>(), Currency::FromUnits(100));

    // The old content shows that the call empties the caller's text even when there is nothing to
    // print.
    QString text = QStringLiteral("stale");
    // An id without a wager gives a closed recordset, whereas a wager without picks, below, gives
    // an open one with no rows.
    EXPECT_FALSE(wagers.ResultInfo(0, &text).IsOpen());
    EXPECT_EQ(text, QString());
    const int noPicks = wager({lee, customBet(1, QStringLiteral("Straight Wager"))});
    text = QStringLiteral("stale");
    Platform::Recordset empty = wagers.ResultInfo(noPicks, &text);
    EXPECT_TRUE(empty.IsOpen());
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(wagers.KT_Ticket(noPicks, QStringLiteral("KT")), QString());
    EXPECT_EQ(wagers.KT_Ticket(-1, QStringLiteral("KT")), QString());
}

// The amount line shows what a lost wager owes when its stake differs from its amount; a card
// says so in its bet type and has no season.
TEST_P(TicketsTest, HeaderAmountsAndCards)
{
    const Game g = game(season, QStringLiteral("Away"), QStringLiteral("Home"), QDate(2026, 12, 13), QString(), 1);
    const int parlay = customBet(2, QStringLiteral("2 team parlay"));
    const int parlayTitle = customBet(2, QStringLiteral("2 Team Parlay"));
    const int reverse = customBet(5, QStringLiteral("Reverse"));
    // Both lost parlays have an amount of 100 and an original stake of 50. Pat's own parlay vig
    // turns his line into $50.00/Owes $100.00, while Lee's keeps the plain amount and payout.
    struct Case
    {
        const char *name;
        WagerRow row;
        int parlayCard;
        const char *amountLine;
        const char *betTypeLine;
        bool season;
    } cases[] = {
        {"lost parlay, player with his own parlay vig", {pat, parlay, kLost, "100", "-120", "50"}, 0,
         "Wager Amt:  $50.00/Owes $100.00", "Bet Type:   2 team parlay", true},
        {"lost parlay, no player vig", {lee, parlay, kLost, "100", "-100", "50"}, 0, "Wager Amt:  $100.00/-$100.00",
         "Bet Type:   2 team parlay", true},
        {"won reverse", {lee, reverse, kWon, "100", "250", "50"}, 0, "Wager Amt:  $100.00/$250.00",
         "Bet Type:   Reverse", true},
        {"parlay card", {lee, parlay, kPending, "10", "0"}, 1, "Wager Amt:  $10.00/$0.00",
         "Bet Type:   2 team parlay card", false},
        {"parlay card spelled with a capital", {lee, parlayTitle, kPending, "10", "0"}, 1, "Wager Amt:  $10.00/$0.00",
         "Bet Type:   2 Team Parlay", false},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor takes no card flag, so it is set here, which is why the loop variable is
        // not const.
        c.row.parlayCard = c.parlayCard;
        const int w = wager(c.row);
        spread(w, g, {g.away, "-3"});
        QString text;
        wagers.ResultInfo(w, &text);
        // The line breaks on both sides make this match a whole line, so an amount with something
        // before or after it does not pass.
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n") + QString::fromLatin1(c.amountLine) + QStringLiteral("\r\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n") + QString::fromLatin1(c.betTypeLine) + QStringLiteral("\r\n")))
            << text.toStdString();
        // Checked both ways: the cards must lack the season line and the other wagers must have
        // it.
        EXPECT_EQ(text.contains(QStringLiteral("\r\nSeason:     2026 NFL Football\r\n")), c.season);
    }
}

// A parlay of a football and a basketball game reads its season as such, not as its first pick's.
TEST_P(TicketsTest, AWagerOfTwoSportsHasASeasonOfItsOwn)
{
    using namespace Corbalt::Testing;
    // The basketball season has the same year as the football one, so the word Mixed can come from
    // the sports alone.
    const int nba = book().Season().Sport(SmallBookKeys::kNBA).Year(2026).Add();
    const int football = book().Game().Season(season).On(QDate(2026, 12, 13)).Add();
    const int basketball = book().Game().Season(nba).On(QDate(2026, 12, 13)).Add();
    for (int g : {football, basketball})
        book().Line().Game(g).Add();
    const int parlay = book().CustomBet().Parlay(2).Add();
    const int w = book().Wager().Player(lee).Bet(parlay).Amount("10").Pick(football).Spread(Side::Home)
                      .Pick(basketball).Spread(Side::Away).Add();
    QString text;
    wagers.ResultInfo(w, &text);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nSeason:     2026 Mixed\r\n"))) << text.toStdString();
}

// Without a custom bet the bet type is neither a future nor another kind: no separators, spreads
// as spreads, and no payout note for a won wager with a no-action part.
TEST_P(TicketsTest, WagerWithoutACustomBet)
{
    const Game g = game(season, QStringLiteral("Away"), QStringLiteral("Home"), QDate(2026, 12, 13), QString(), 1);
    // CustomBetID is left out of the insert, which leaves the wager without a bet type or
    // description.
    const int w = key(QStringLiteral("INSERT INTO Wager (PlayerID, WagerResultID, WagerAmt) VALUES (?, ?, 100) "
                                     "RETURNING WagerID"),
                      {lee, kWon});
    spread(w, g, {g.away, "-3", kNoAction});
    spread(w, g, {g.home, "+3", kWon});
    QString text;
    wagers.ResultInfo(w, &text);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nPick:  -3 Away (No Action)\r\n")));
    // The game has no scores, so the result in brackets is the one stored with the pick and not
    // one worked out from the game.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nPick:  +3 Home (Player Won)\r\n")));
    EXPECT_FALSE(text.contains(Tickets::PickSeparator()));
    EXPECT_FALSE(text.contains(QStringLiteral("Payout adjusted")));
    const QString kt = wagers.KT_Ticket(w, QStringLiteral("KT"));
    // The 1 matches the away rotation number given to game(). This layout puts the team before the
    // spread, where the standard ticket puts it after.
    EXPECT_TRUE(kt.contains(QStringLiteral("\r\nPick:  1 Away -3 \r\n")));
    EXPECT_FALSE(kt.contains(Tickets::PickSeparator()));
}

TEST_P(TicketsTest, ChangedOnlyWhenMoreThanThreeSecondsAfterEntry)
{
    const Game g = game(season, QStringLiteral("Away"), QStringLiteral("Home"), QDate(2026, 12, 13), QString(), 1);
    const int bet = customBet(1, QStringLiteral("Straight Wager"));
    // 3 and 4 lie on either side of the limit, and -4 shows that a change dated before the entry
    // counts by its distance as well.
    for (const int seconds : {0, 3, -4, 4}) {
        SCOPED_TRACE(seconds);
        WagerRow row{lee, bet};
        row.changedAfterSeconds = seconds;
        const int w = wager(row);
        spread(w, g, {g.away, "-3"});
        QString text;
        wagers.ResultInfo(w, &text);
        const bool changed = std::abs(seconds) > 3;
        EXPECT_EQ(text.contains(QStringLiteral("\r\nChanged On: ")), changed);
        // The customer layout has to follow the same rule as the standard ticket.
        EXPECT_EQ(wagers.KT_Ticket(w, QStringLiteral("KT")).contains(QStringLiteral("\r\nChanged On: ")), changed);
    }
}

TEST_P(TicketsTest, NullValueInAPrintedPartRaises)
{
    const Game g = game(season, QStringLiteral("Away"), QStringLiteral("Home"), QDate(2026, 12, 13), QString(), 1);
    const int bet = customBet(2, QStringLiteral("Parlay"));
    // With a code that names a layout, the empty customer text at the end of the loop must come
    // from the error and not from an unknown code.
    setCode(QStringLiteral("KT"));
    struct Case
    {
        const char *name;
        std::function<void(int)> pick;
    } cases[] = {
        {"money line", [&](int w) { moneyLine(w, g, {g.away, nullptr}); }},
        {"spread", [&](int w) { spread(w, g, {g.away, nullptr}); }},
        {"total", [&](int w) { total(w, g, kOver, {0, nullptr}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int w = wager({lee, bet});
        // A printable pick stands beside the bad one, so the empty text below also shows that no
        // half-built ticket reaches the caller.
        spread(w, g, {g.home, "+3"});
        c.pick(w);
        QString text;
        try {
            wagers.ResultInfo(w, &text);
            // Without this a call that returned normally would skip the catch block and its checks
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), RuntimeError::InvalidUseOfNull);
            EXPECT_EQ(e.Source(), QStringLiteral("Result Info"));
        }
        EXPECT_EQ(text, QString());
        // KT_Ticket lets the error through to its caller, while CustomTicketInfo below turns the
        // same error into an empty text.
        EXPECT_THROW(wagers.KT_Ticket(w, QStringLiteral("KT")), CorbaltError);
        // The customer view gives way to the standard ticket.
        EXPECT_EQ(wagers.CustomTicketInfo(w), QString());
    }
}

TEST_P(TicketsTest, TheBooksCodeChoosesTheCustomerLayout)
{
    const Game g = game(season, QStringLiteral("Away"), QStringLiteral("Home"), QDate(2026, 12, 13), QString(), 1);
    const int w = wager({pat, customBet(1, QStringLiteral("Straight Wager"))});
    spread(w, g, {g.away, "-3"});
    const QString kt = wagers.KT_Ticket(w, QStringLiteral("KT"));
    const QString rw = wagers.KT_Ticket(w, QStringLiteral("RW"));
    // An empty reference ticket would make the comparisons with it meaningless, so the test stops
    // here if there is none.
    ASSERT_FALSE(kt.isEmpty());
    struct Case
    {
        const char *code;
        QString expected;
    } cases[] = {{" kt ", kt}, {"Rw", rw}, {"", QString()}, {"XX", QString()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // CustomTicketInfo trims the code and reads it in any letter case, so " kt " and "Rw" find
        // their layouts. An empty or unknown code gives an empty text.
        setCode(QString::fromLatin1(c.code));
        EXPECT_EQ(wagers.CustomTicketInfo(w), c.expected);
    }
    // Another style is laid out as "KT" without its closing lines.
    EXPECT_EQ(wagers.KT_Ticket(w, QStringLiteral("kt")) + QStringLiteral("\r\nFor Handicapping Purposes Only\r\n\r\n"
                                                                           "Ticket is invalid after 14 days"),
              kt);
    // A failed read gives the standard ticket the place.
    CWagers closed;
    // This object was given no connection, and the failed read comes back as an empty text instead
    // of an exception.
    EXPECT_EQ(closed.CustomTicketInfo(w), QString());
}

// TEST_P bodies do not run by themselves; this supplies the backends on which each of them is run.
CORBALT_INSTANTIATE_BACKENDS(TicketsTest);

} // namespace
