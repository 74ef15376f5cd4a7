#include "business/settlement/Grading.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "business/settlement/tests/LoadedWager.h"
#include "testing/DbFixture.h"

#include <QDate>

#include <memory>

using namespace Corbalt;

namespace {

// The installed ids: bet types 1 Straight Wager, 2 Parlay, 4 Round Robin; bet style 3 Point Spread
// & Money Line; results 1 Pending, 2 Won, 3 Lost, 4 No Action; weeks 3 and 4 are "Week 3", "Week 4".
constexpr int kStraight = 1, kParlay = 2, kRoundRobin = 4;
constexpr int kPending = 1, kWon = 2, kLost = 3;
const QDate kFirstDay(2026, 12, 14);

class CWagersGradingTest : public Corbalt::Testing::BackendTest
{
protected:
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    int key(const QString &sql, const QVariantList &values = {}) { return scalar(sql, values).toInt(); }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }

    void SetUp() override
    {
        BackendTest::SetUp();
        season = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) VALUES (2026, 1, 3) RETURNING SeasonID"));
        games.append(game(0, 3));
        games.append(game(0, 3));
        games.append(game(1, 4));
        lee = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Lee') RETURNING PlayerID"));
        straight = customBet(kStraight, 1, QStringLiteral("1/1"), QVariant());
        parlay = customBet(kParlay, 2, QStringLiteral("13/5"), QVariant());
        roundRobin = customBet(kRoundRobin, 3, QString(), 2);
        wagers.SetActiveConnection(db());
        wagers.SetSilent(true);
        QObject::connect(&wagers, &CWagers::WagerResultProgress, [this](const QString &m) { progress << m; });
    }

    struct Game
    {
        int id = 0;
        int away = 0;
        int home = 0;
    };
    Game game(int day, int weekID)
    {
        Game g;
        const int n = games.size();
        g.away = key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, 1) RETURNING TeamID"),
                     {QStringLiteral("Away %1").arg(n)});
        g.home = key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, 1) RETURNING TeamID"),
                     {QStringLiteral("Home %1").arg(n)});
        g.id = key(QStringLiteral("INSERT INTO Schedule (SeasonID, WeekID, AwayTeamID, HomeTeamID, GameDate, GameTime) "
                                  "VALUES (?, ?, ?, ?, ?, '07:30 PM') RETURNING ScheduleID"),
                   {season, weekID, g.away, g.home, kFirstDay.addDays(day)});
        run(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line, VigLineAway, VigLineHome, MoneyLineAway, "
                           "MoneyLineHome, OverUnder, VigOver, VigUnder) "
                           "VALUES (?, ?, '-3.5', '-110', '-110', '+150', '-170', '45.5', '-110', '-110')"),
            {season, g.id});
        return g;
    }
    void score(const Game &g, int away, int home)
    {
        run(QStringLiteral("UPDATE Schedule SET AwayScore = ?, HomeScore = ? WHERE ScheduleID = ?"), {away, home, g.id});
    }
    int customBet(int betTypeID, int teams, const QString &odds, const QVariant &points)
    {
        return key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Odds, Points, Description) "
                                  "VALUES (?, ?, ?, ?, ?) RETURNING CustomBetID"),
                   {teams, betTypeID, odds, points.isValid() ? points : Variant::Null(),
                    QStringLiteral("bet %1").arg(betTypeID)});
    }
    int wager(int customBetID, int resultID, const QString &amount, const QVariant &period = QVariant(),
              const QString &origAmount = QString(), const QString &extWagerID = QString())
    {
        return key(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, OrigWagerAmt, "
                                  "Period, ExtWagerID) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING WagerID"),
                   {lee, customBetID, resultID, amount, origAmount.isEmpty() ? amount : origAmount,
                    period.isValid() ? period : Variant::Null(),
                    extWagerID.isEmpty() ? Variant::Null() : QVariant(extWagerID)});
    }
    // The away team on the spread at -110.
    int spreadPick(int wagerID, const Game &g, const QString &line = QStringLiteral("+3.5"))
    {
        return key(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineVigAmt) "
                                  "VALUES (?, ?, ?, ?, ?, '-110') RETURNING PickID"),
                   {wagerID, season, g.id, g.away, line});
    }
    int moneyLinePick(int wagerID, const Game &g)
    {
        return key(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, MoneyLineTeamID, MoneyLine) "
                                  "VALUES (?, ?, ?, ?, '+150') RETURNING PickID"),
                   {wagerID, season, g.id, g.away});
    }

    QVariant resultOf(int wagerID)
    {
        return scalar(QStringLiteral("SELECT WagerResultID FROM Wager WHERE WagerID = ?"), {wagerID});
    }
    Currency money(const char *column, int wagerID)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Wager WHERE WagerID = ?").arg(QString::fromLatin1(column)),
                      {wagerID})
            .value<Currency>();
    }
    QVariant pickResult(const char *column, int pickID)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Picks WHERE PickID = ?").arg(QString::fromLatin1(column)), {pickID});
    }
    static Currency Money(const char *text) { return *Currency::FromText(QString::fromLatin1(text)); }
    QString date(int day) const { return kFirstDay.addDays(day).toString(QStringLiteral("M/d/yyyy")); }

    // The wager as the collection holds it: its row's fields and its picks.
    std::unique_ptr<CWager> load(int wagerID) { return Testing::LoadedWager(db(), wagerID, season); }

    CWagers wagers;
    QStringList progress;
    int season = 0, lee = 0, straight = 0, parlay = 0, roundRobin = 0;
    QList<Game> games;
};

TEST_P(CWagersGradingTest, RunOverADateGradesEveryPickOfItsWagers)
{
    score(games[0], 20, 23);
    score(games[1], 30, 10);
    const int covered = wager(straight, kPending, QStringLiteral("110"));
    const int coveredPick = spreadPick(covered, games[0]);
    const int lostML = wager(straight, kPending, QStringLiteral("100"));
    const int lostMLPick = moneyLinePick(lostML, games[0]);
    // The second game of the parlay is on the next day and not scored yet.
    const int twoDays = wager(parlay, kPending, QStringLiteral("100"));
    const int twoDaysFirst = moneyLinePick(twoDays, games[1]);
    const int twoDaysSecond = spreadPick(twoDays, games[2]);
    const int firstHalf = wager(straight, kPending, QStringLiteral("110"), 1);
    const int firstHalfPick = spreadPick(firstHalf, games[0]);
    const int nextDay = wager(straight, kPending, QStringLiteral("110"));
    const int nextDayPick = spreadPick(nextDay, games[2]);

    EXPECT_FALSE(wagers.UpdateResults(season, date(5), 0)) << "a date without wagers";
    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 0));
    EXPECT_FALSE(wagers.UpdatingResults());

    EXPECT_EQ(resultOf(covered).toInt(), kWon);
    EXPECT_EQ(pickResult("LineResultID", coveredPick).toInt(), kWon);
    EXPECT_TRUE(Variant::IsNull(pickResult("MoneyLineResultID", coveredPick))) << "a part not picked stays Null";
    EXPECT_EQ(money("PayOut", covered), Money("100"));
    EXPECT_EQ(resultOf(lostML).toInt(), kLost);
    EXPECT_EQ(pickResult("MoneyLineResultID", lostMLPick).toInt(), kLost);
    EXPECT_EQ(money("PayOut", lostML), Money("0"));
    EXPECT_EQ(resultOf(twoDays).toInt(), kPending);
    EXPECT_EQ(pickResult("MoneyLineResultID", twoDaysFirst).toInt(), kWon);
    EXPECT_EQ(pickResult("LineResultID", twoDaysSecond).toInt(), kPending) << "every pick is graded, on any date";
    EXPECT_TRUE(Variant::IsNull(pickResult("LineResultID", firstHalfPick))) << "a period wager is not in a full-game run";
    EXPECT_TRUE(Variant::IsNull(pickResult("LineResultID", nextDayPick))) << "a wager of another date is not selected";
    EXPECT_EQ(progress.size(), 3);
    EXPECT_TRUE(progress.contains(QStringLiteral("Determining result for Wager ID:%1").arg(covered)));

    // The first half: graded from its period row only (the away team leads 7-3).
    run(QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore) VALUES (?, 1, 7, 3)"),
        {games[0].id});
    progress.clear();
    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 1));
    EXPECT_EQ(progress, QStringList{QStringLiteral("Determining result for Wager ID:%1").arg(firstHalf)});
    EXPECT_EQ(resultOf(firstHalf).toInt(), kWon);
    EXPECT_EQ(pickResult("LineResultID", firstHalfPick).toInt(), kWon);
}

TEST_P(CWagersGradingTest, RunWritesTheAmountsAsTheWagersOwnSaveDoes)
{
    score(games[0], 20, 23); // +3.5 covers
    score(games[1], 30, 10); // +3.5 covers
    run(QStringLiteral("UPDATE Player SET ParlayVig = '-120' WHERE PlayerID = ?"), {lee});
    const int won = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(won, games[0]);
    // Paid out already at the result and payout the run gives again: the payment stands.
    const int paid = wager(straight, kWon, QStringLiteral("110"));
    spreadPick(paid, games[1]);
    run(QStringLiteral("UPDATE Wager SET PayOut = ?, TotalPayout = ?, AmtPaid = ? WHERE WagerID = ?"),
        {QVariant::fromValue(Money("100")), QVariant::fromValue(Money("210")), QVariant::fromValue(Money("210")), paid});
    // Recorded as won at another payout: the payment goes with the old figure.
    const int repriced = wager(straight, kWon, QStringLiteral("110"));
    spreadPick(repriced, games[1]);
    run(QStringLiteral("UPDATE Wager SET PayOut = ?, AmtPaid = ? WHERE WagerID = ?"),
        {QVariant::fromValue(Money("90")), QVariant::fromValue(Money("200")), repriced});
    // A lost parlay at Lee's own vig of -120 costs him 1.20 times the 100 staked.
    const int lostParlay = wager(parlay, kPending, QStringLiteral("100"));
    moneyLinePick(lostParlay, games[0]); // +150 loses 20-23
    spreadPick(lostParlay, games[1]);

    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 0));
    EXPECT_EQ(money("PayOut", won), Money("100"));
    EXPECT_EQ(money("TotalPayout", won), Money("210"));
    EXPECT_EQ(money("AmtPaid", paid), Money("210"));
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), {repriced})));
    EXPECT_EQ(resultOf(lostParlay).toInt(), kLost);
    EXPECT_EQ(money("WagerAmt", lostParlay), Money("120"));
    EXPECT_EQ(money("OrigWagerAmt", lostParlay), Money("100"));
    EXPECT_EQ(money("PayOut", lostParlay), Money("0"));
    EXPECT_EQ(money("TotalPayout", lostParlay), Money("0"));

    // Graded again, the lost parlay starts from its stake of 100 and comes to the same figures.
    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 0));
    EXPECT_EQ(money("WagerAmt", lostParlay), Money("120"));
    EXPECT_EQ(money("OrigWagerAmt", lostParlay), Money("100"));
}

TEST_P(CWagersGradingTest, RunOverAWeekGradesRoundRobinsAcrossDatesAndRestoresLostAmounts)
{
    score(games[0], 20, 23); // +3.5 covers
    score(games[1], 30, 10); // covers
    score(games[2], 0, 10);  // does not
    // 3 by 2 at 10, graded lost before with its amount changed: AB pays 26 at 13/5, AC and BC cost 10.
    const int robin = wager(roundRobin, kLost, QStringLiteral("5"), QVariant(), QStringLiteral("10"));
    const int a = spreadPick(robin, games[0]);
    spreadPick(robin, games[1]);
    const int c = spreadPick(robin, games[2]);
    // A lost straight wager keeps its amount.
    const int lostStraight = wager(straight, kLost, QStringLiteral("50"), QVariant(), QStringLiteral("110"));
    spreadPick(lostStraight, games[2]);
    const int otherWeek = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(otherWeek, games[2]);

    ASSERT_TRUE(wagers.UpdateResults(season, QStringLiteral("week 3"), 0));
    EXPECT_EQ(resultOf(robin).toInt(), kWon);
    EXPECT_EQ(money("WagerAmt", robin), Money("10"));
    EXPECT_EQ(money("PayOut", robin), Money("6"));
    EXPECT_EQ(pickResult("LineResultID", a).toInt(), kWon);
    EXPECT_EQ(pickResult("LineResultID", c).toInt(), kLost);
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT PayOut FROM Wager WHERE WagerID = ?"), {lostStraight})))
        << "not a pick of week 3";

    ASSERT_TRUE(wagers.UpdateResults(season, QStringLiteral(" WEEK 4 "), 0));
    EXPECT_EQ(resultOf(lostStraight).toInt(), kLost);
    EXPECT_EQ(money("WagerAmt", lostStraight), Money("50"));
    EXPECT_EQ(resultOf(otherWeek).toInt(), kLost);

    try {
        wagers.UpdateResults(season, QStringLiteral("12/40/2026"), 0);
        ADD_FAILURE() << "a date that is none must be refused";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Settlement::kGradingFailed);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("12/40/2026")));
    }
}

TEST_P(CWagersGradingTest, AWagerThatFailsIsLeftAsItWasAndTheOthersAreCommitted)
{
    score(games[0], 20, 23);
    QList<int> ids, picks;
    for (int i = 0; i < 4; ++i) {
        ids << wager(straight, kPending, QStringLiteral("110"), QVariant(), QString(),
                     i == 2 ? QStringLiteral("refuse") : QString());
        picks << spreadPick(ids.last(), games[0]);
    }
    // The third wager's own row refuses the write, after its pick was written.
    if (backend() == Platform::Backend::SQLite) {
        run(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE UPDATE ON Wager WHEN OLD.ExtWagerID = 'refuse' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        run(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
        run(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE UPDATE ON Wager FOR EACH ROW "
                           "WHEN (OLD.ExtWagerID = 'refuse') EXECUTE FUNCTION refuse()"));
    }

    try {
        wagers.UpdateResults(season, date(0), 0);
        ADD_FAILURE() << "a wager that failed must be raised at the end";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), 0x800407D8u);
        EXPECT_EQ(e.Source(), QStringLiteral("Updating Results"));
        EXPECT_TRUE(e.Description().contains(QStringLiteral("1 of 4"))) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QString::number(ids[2]))) << e.Description().toStdString();
    }
    EXPECT_FALSE(wagers.UpdatingResults());
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(resultOf(ids[i]).toInt(), kWon);
        EXPECT_EQ(pickResult("LineResultID", picks[i]).toInt(), kWon);
    }
    EXPECT_EQ(resultOf(ids[2]).toInt(), kPending);
    EXPECT_TRUE(Variant::IsNull(pickResult("LineResultID", picks[2]))) << "its pick is rolled back with it";
    ASSERT_EQ(wagers.GradingErrors().size(), 2);
    EXPECT_TRUE(wagers.GradingErrors().first().startsWith(QStringLiteral("Wager ID %1: ").arg(ids[2])));
    EXPECT_TRUE(progress.contains(QStringLiteral("Determining result for Wager ID:%1").arg(ids[3])))
        << "the run goes on after the failure";
}

TEST_P(CWagersGradingTest, GradesOneLoadedWagerInMemory)
{
    score(games[0], 20, 23);
    const int covered = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(covered, games[0]);
    auto w = load(covered);
    wagers.GradeWager(*w, 0);
    EXPECT_EQ(Variant::Text(w->Fields().Item(QStringLiteral("WagerResultID"))->Value()).toInt(), kWon);
    EXPECT_EQ(w->Result(), QStringLiteral("Player Won"));
    EXPECT_EQ(w->BetType(), QStringLiteral("Straight Wager"));
    CPick *pick = w->Picks().Item(1);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->Number(QStringLiteral("LineResultID")), kWon);
    EXPECT_TRUE(pick->Text(QStringLiteral("MoneyLineResultID")).isEmpty());
    EXPECT_EQ(resultOf(covered).toInt(), kPending) << "nothing is written";

    // A line that is no number: raised, and the wager keeps what it held.
    const int bad = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(bad, games[0], QStringLiteral("abc"));
    auto b = load(bad);
    try {
        wagers.GradeWager(*b, 0);
        ADD_FAILURE() << "a line that is no number must be raised";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Settlement::kGradingFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Grade Wager"));
    }
    EXPECT_EQ(Variant::Text(b->Fields().Item(QStringLiteral("WagerResultID"))->Value()).toInt(), kPending);
    EXPECT_TRUE(b->Picks().Item(1)->Text(QStringLiteral("LineResultID")).isEmpty());
}

TEST_P(CWagersGradingTest, CardGameDateIsTheEarliestGameOfTheCard)
{
    const int card = wager(parlay, kPending, QStringLiteral("10"));
    spreadPick(card, games[2]);
    spreadPick(card, games[0]);
    EXPECT_EQ(wagers.GetCardGameDate(card), QStringLiteral("12/14/2026"));
    EXPECT_EQ(wagers.GetCardGameDate(0), QString());
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(CWagersGradingTest);
