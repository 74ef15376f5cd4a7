/*
 * Tests the grading of stored wagers against a real database, on each backend the suite is
 * instantiated for. The fixture builds one season with three games, a player and three custom
 * bets; a test scores the games, inserts wagers and picks directly by SQL, and runs UpdateResults.
 * It then reads the rows back and compares results, amounts, payments, export marks and listed
 * errors. Several tests hook the progress signal, which is sent while a run is under way, to
 * change the database between the run's read and its write.
 */
#include "business/settlement/Grading.h"
#include "business/settlement/tests/LoadedWager.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "common/CCommon.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/DebitCreditPartsOf.h"
#include "testing/HeldRows.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <QDate>
#include <QSet>

#include <memory>

using namespace Corbalt;
using Corbalt::Testing::Money;

namespace {

// The installed ids (SmallBookKeys); bet style 3 Point Spread & Money Line; weeks 3 and 4 are
// "Week 3", "Week 4".
using namespace Corbalt::Testing::SmallBookKeys;
// Day 0 of the fixture: game() and date() both count their days from here, so a run over date(0)
// meets games[0] and games[1] but not games[2].
const QDate kFirstDay(2026, 12, 14);

// Holds the rows that the tests share and the helpers that write and read them. The helpers go to
// the database by plain SQL, so what they check does not pass through the collection under test.
class CWagersGradingTest : public Corbalt::Testing::BackendTest
{
protected:
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    int key(const QString &sql, const QVariantList &values = {}) { return scalar(sql, values).toInt(); }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }

    // Leaves games[0] and games[1] on the first day in week 3 and games[2] on the day after in
    // week 4. No game has a score yet, so a test decides its outcomes by calling score().
    void SetUp() override
    {
        BackendTest::SetUp();
        season = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID) VALUES (2026, 1, 3) RETURNING SeasonID"));
        // Each game must be appended before the next is made, because game() takes the number in
        // its team names from the size of the list.
        games.append(game(0, 3));
        games.append(game(0, 3));
        games.append(game(1, 4));
        lee = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Lee') RETURNING PlayerID"));
        straight = customBet(kStraight, 1, QStringLiteral("1/1"), QVariant());
        parlay = customBet(kParlay, 2, QStringLiteral("13/5"), QVariant());
        // A round robin of three teams by two: it has no odds of its own, and the 2 goes into
        // Points.
        roundRobin = customBet(kRoundRobin, 3, QString(), 2);
        wagers.SetActiveConnection(db());
        wagers.SetSilent(true);
        // Collects the progress messages in order, so that a test can tell which wagers a run took
        // up and how often.
        QObject::connect(&wagers, &CWagers::WagerResultProgress, [this](const QString &m) { progress << m; });
    }

    struct Game
    {
        int id = 0;
        int away = 0;
        int home = 0;
    };
    // Inserts two teams, their game and its line. The line row is offered at -3.5 and -110, but
    // the picks below carry their own line and price.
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
    // The scores are given away team first. With the default picks on the away team, 20-23 covers
    // at +3.5 (23.5 against 23) but loses the money line; 30-10 wins both and 0-10 loses both.
    void score(const Game &g, int away, int home)
    {
        run(QStringLiteral("UPDATE Schedule SET AwayScore = ?, HomeScore = ? WHERE ScheduleID = ?"), {away, home, g.id});
    }
    // An invalid points value is stored as Null.
    int customBet(int betTypeID, int teams, const QString &odds, const QVariant &points)
    {
        return key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Odds, Points, Description) "
                                  "VALUES (?, ?, ?, ?, ?) RETURNING CustomBetID"),
                   {teams, betTypeID, odds, points.isValid() ? points : Variant::Null(),
                    QStringLiteral("bet %1").arg(betTypeID)});
    }
    // Belongs to Lee. A blank origAmount stores the stake as the original stake too, and an
    // invalid period stores Null, which makes it a full-game wager.
    int wager(int customBetID, int resultID, const QString &amount, const QVariant &period = QVariant(),
              const QString &origAmount = QString(), const QString &extWagerID = QString())
    {
        return key(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, OrigWagerAmt, "
                                  "Period, ExtWagerID) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING WagerID"),
                   {lee, customBetID, resultID, Testing::MoneyValue(amount),
                    Testing::MoneyValue(origAmount.isEmpty() ? amount : origAmount),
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
    // count copies of a wager and its picks, each with keys after the wager's.
    void copies(int wagerID, int count)
    {
        // The recursive part counts from 1 to count, so at least one copy is made. Period and
        // ExtWagerID are not copied, which leaves the copies full-game wagers without a mark.
        run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO Wager (PlayerID, CustomBetID, WagerResultID, WagerAmt, OrigWagerAmt) "
                           "SELECT T.PlayerID, T.CustomBetID, T.WagerResultID, T.WagerAmt, T.OrigWagerAmt "
                           "FROM Wager T, n WHERE T.WagerID = ?"),
            {count, wagerID});
        // Gives the picks to every wager with a higher key, not only to the new ones, so the
        // copies have to be made before any other wager is added.
        run(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID, LineTeamID, Line, LineVigAmt) "
                           "SELECT W.WagerID, P.SeasonID, P.ScheduleID, P.LineTeamID, P.Line, P.LineVigAmt "
                           "FROM Wager W, Picks P WHERE P.WagerID = ? AND W.WagerID > ? ORDER BY W.WagerID, P.PickID"),
            {wagerID, wagerID});
    }
    // The away team to win outright at +150.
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
    // Reads one amount column. The column name is put into the SQL text, as a name cannot be
    // bound. A Null is not told apart from 0 here, so tests that expect Null read the column
    // through scalar().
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
    QString date(int day) const { return kFirstDay.addDays(day).toString(QStringLiteral("M/d/yyyy")); }

    // The columns a save or a run writes into a wager and its picks, as one text.
    std::string written(int wagerID)
    {
        QStringList row;
        Platform::Recordset w;
        w.Open(QStringLiteral("SELECT WagerResultID, WagerAmt, OrigWagerAmt, PayOut, TotalPayout, AmtPaid, ModifiedBy, "
                              "ModifiedDate, AddDate, ExportStatus, ExportDate FROM Wager WHERE WagerID = ?"),
               db(), QVariantList{wagerID});
        for (qsizetype i = 0; i < w.Fields().size(); ++i)
            row << w.Fields()[i].Name() + QLatin1Char('=') + Variant::Text(w.Fields()[i].Value());
        Platform::Recordset p;
        p.Open(QStringLiteral("SELECT MoneyLineResultID, LineResultID, OUResultID FROM Picks WHERE WagerID = ? "
                              "ORDER BY PickID"),
               db(), QVariantList{wagerID});
        // The picks follow in the order of their keys, so the same wager gives the same text each
        // time.
        for (; !p.IsEOF(); p.MoveNext())
            for (qsizetype i = 0; i < p.Fields().size(); ++i)
                row << Variant::Text(p.Fields()[i].Value());
        return row.join(QStringLiteral("; ")).toStdString();
    }
    // A stored wager loaded into a collection of its own, an unrelated field changed, and saved
    // as a clerk would; the failure's description, or "" when it was saved.
    QString saveEdited(int wagerID)
    {
        CWagers clerk;
        clerk.SetActiveConnection(db());
        if (!clerk.GetWagers(wagerID, WagerSearchType::Normal, season, date(0)))
            return QStringLiteral("not loaded");
        clerk.Item(1)->Fields().Item(QStringLiteral("ExtWagerID"))->SetValue(QStringLiteral("edited %1").arg(wagerID));
        try {
            if (!clerk.Save({.seasonID = season, .dateOrWeek = date(0), .noRefresh = true, .ignoreLimits = true})) {
                // A refusal may be recorded on the collection, on the wager or on its picks, so
                // all three lists are joined into the answer.
                QStringList why = clerk.Errors() + clerk.Item(1)->Errors() + clerk.Item(1)->Picks().Errors();
                return QStringLiteral("refused: ") + why.join(u';');
            }
            return QString();
        } catch (const CorbaltError &e) {
            // A raised failure has to be listed on the collection too, not only thrown.
            EXPECT_TRUE(clerk.Errors().contains(e.Description()));
            return e.Description();
        }
    }
    // An update of the wager whose ExtWagerID is 'refuse' fails, as a constraint would fail it.
    void refuseUpdatesOfWagerMarkedRefuse()
    {
        // SQLite raises from inside the trigger body, while PostgreSQL needs a function for the
        // trigger to call.
        if (backend() == Platform::Backend::SQLite) {
            run(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE UPDATE ON Wager WHEN OLD.ExtWagerID = 'refuse' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        } else {
            run(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
            run(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE UPDATE ON Wager FOR EACH ROW "
                               "WHEN (OLD.ExtWagerID = 'refuse') EXECUTE FUNCTION refuse()"));
        }
    }
    // Runs the grading of the first date, which lists the wagers it could not grade.
    void runFirstDay()
    {
        try {
            wagers.UpdateResults(season, date(0), 0);
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), Settlement::kGradingFailed);
        }
    }
    // The text after the wager's own heading, or an empty one when the run listed nothing for it.
    QString gradingError(int wagerID) const
    {
        const QString head = QStringLiteral("Wager ID %1: ").arg(wagerID);
        for (const QString &line : wagers.GradingErrors())
            if (line.startsWith(head))
                return line.mid(head.size());
        return QString();
    }

    // The wager as the collection holds it: its row's fields and its picks.
    std::unique_ptr<CWager> load(int wagerID) { return Testing::LoadedWager(db(), wagerID, season); }

    // The collection under test. It stays the same for a whole test, so a second run in a test
    // also shows that nothing is left over from the first.
    CWagers wagers;
    QStringList progress;
    int season = 0, lee = 0, straight = 0, parlay = 0, roundRobin = 0;
    QList<Game> games;
};

TEST_P(CWagersGradingTest, RunOverADateGradesEveryPickOfItsWagers)
{
    // The away team covers +3.5 in the first game but loses it outright, so a spread and a money
    // line on the same team end differently.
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
    // The same pick as the covered wager, but for period 1: it has to stay out of the run for
    // period 0.
    const int firstHalf = wager(straight, kPending, QStringLiteral("110"), 1);
    const int firstHalfPick = spreadPick(firstHalf, games[0]);
    const int nextDay = wager(straight, kPending, QStringLiteral("110"));
    const int nextDayPick = spreadPick(nextDay, games[2]);

    // False means that there was nothing to grade, which is no failure.
    EXPECT_FALSE(wagers.UpdateResults(season, date(5), 0)) << "a date without wagers";
    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 0));
    EXPECT_FALSE(wagers.UpdatingResults());

    EXPECT_EQ(resultOf(covered).toInt(), kWon);
    EXPECT_EQ(pickResult("LineResultID", coveredPick).toInt(), kWon);
    EXPECT_TRUE(Variant::IsNull(pickResult("MoneyLineResultID", coveredPick))) << "a part not picked stays Null";
    // 110 staked at -110 wins 100.
    EXPECT_EQ(money("PayOut", covered), Money("100"));
    EXPECT_EQ(resultOf(lostML).toInt(), kLost);
    EXPECT_EQ(pickResult("MoneyLineResultID", lostMLPick).toInt(), kLost);
    EXPECT_EQ(money("PayOut", lostML), Money("0"));
    // One leg is won and the other game has no score, so the parlay stays pending although its
    // first pick is already graded.
    EXPECT_EQ(resultOf(twoDays).toInt(), kPending);
    EXPECT_EQ(pickResult("MoneyLineResultID", twoDaysFirst).toInt(), kWon);
    EXPECT_EQ(pickResult("LineResultID", twoDaysSecond).toInt(), kPending) << "every pick is graded, on any date";
    EXPECT_TRUE(Variant::IsNull(pickResult("LineResultID", firstHalfPick))) << "a period wager is not in a full-game run";
    EXPECT_TRUE(Variant::IsNull(pickResult("LineResultID", nextDayPick))) << "a wager of another date is not selected";
    // The covered wager, the lost money line and the parlay; the first-half wager and the one of
    // the next day send no message.
    EXPECT_EQ(progress.size(), 3);
    EXPECT_TRUE(progress.contains(QStringLiteral("Determining result for Wager ID:%1").arg(covered)));

    // The first half: graded from its period row only (the away team leads 7-3).
    run(QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore) VALUES (?, 1, 7, 3)"),
        {games[0].id});
    progress.clear();
    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 1));
    // At 7-3 the away team covers in the half as well. The full-game wagers of the same date are
    // not taken up again by this run.
    EXPECT_EQ(progress, QStringList{QStringLiteral("Determining result for Wager ID:%1").arg(firstHalf)});
    EXPECT_EQ(resultOf(firstHalf).toInt(), kWon);
    EXPECT_EQ(pickResult("LineResultID", firstHalfPick).toInt(), kWon);
}

// A run of more wagers than one batch grades each of them once; a wager made a first-half wager
// while the run is under way is left for the run of its period.
TEST_P(CWagersGradingTest, ARunOfManyBatchesGradesEachWagerOnce)
{
    score(games[0], 20, 23);
    // The lowest key of the run. Its progress message is the moment at which the last wager is
    // changed below.
    const int first = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(first, games[0]);
    copies(first, 2000); // more than two batches
    // The highest key, far enough back that its batch has not been read when the first wager is
    // reported.
    const int last = key(QStringLiteral("SELECT MAX(WagerID) FROM Wager"));
    // Added to the collecting slot of the fixture, so progress goes on filling while this one
    // changes the last wager.
    QObject::connect(&wagers, &CWagers::WagerResultProgress, [&](const QString &m) {
        if (m == QStringLiteral("Determining result for Wager ID:%1").arg(first))
            run(QStringLiteral("UPDATE Wager SET Period = 1 WHERE WagerID = ?"), {last});
    });

    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 0));
    // 2001 wagers were made and the last one dropped out, which leaves 2000 messages.
    EXPECT_EQ(progress.size(), 2000);
    EXPECT_EQ(QSet<QString>(progress.begin(), progress.end()).size(), 2000) << "no wager twice";
    EXPECT_FALSE(progress.contains(QStringLiteral("Determining result for Wager ID:%1").arg(last)));
    // Each of the 2000 was also written, not only reported.
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerResultID = ?"), {kWon}), 2000);
    EXPECT_EQ(resultOf(last).toInt(), kPending);
}

// Batches are graded beside the reads of the next: what each could not grade is still told in the
// wagers' order, and every other wager of every batch lands.
TEST_P(CWagersGradingTest, WagersThatCannotBeGradedInSeveralBatchesAreListedInOrder)
{
    score(games[0], 20, 23);
    const int first = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(first, games[0]);
    copies(first, 2099); // three batches
    // No bet type on one wager of the first batch and one of the last.
    const int early = first + 10, late = first + 2050;
    run(QStringLiteral("UPDATE Wager SET CustomBetID = NULL WHERE WagerID IN (?, ?)"), {early, late});

    // The failures are raised at the end, after the other wagers were written, as the count of
    // 2098 won wagers below shows.
    EXPECT_THROW(wagers.UpdateResults(season, date(0), 0), CorbaltError);
    const QStringList errors = wagers.GradingErrors();
    // One line for each of the two wagers and a closing line that counts them.
    ASSERT_EQ(errors.size(), 3) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Wager ID %1: ").arg(early)));
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("Wager ID %1: ").arg(late)));
    EXPECT_EQ(errors[2], QStringLiteral("2 of 2100 wagers could not be graded and were left as they were "
                                        "(WagerID %1, %2).")
                             .arg(early)
                             .arg(late));
    // All 2100 but the two without a bet type.
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerResultID = ?"), {kWon}), 2098);
    EXPECT_EQ(resultOf(early).toInt(), kPending);
    EXPECT_EQ(resultOf(late).toInt(), kPending);
}

TEST_P(CWagersGradingTest, RunWritesTheAmountsAsTheWagersOwnSaveDoes)
{
    score(games[0], 20, 23); // +3.5 covers
    score(games[1], 30, 10); // +3.5 covers
    // Applies to the lost parlay only; the straight wagers of the same player are priced from
    // their own vig.
    run(QStringLiteral("UPDATE Player SET ParlayVig = '-120' WHERE PlayerID = ?"), {lee});
    const int won = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(won, games[0]);
    // Paid out already at the result and payout the run gives again: the payment stands.
    const int paid = wager(straight, kWon, QStringLiteral("110"));
    spreadPick(paid, games[1]);
    // 100 won on 110 staked gives a total of 210, all of it paid. The run arrives at the same
    // result and payout.
    run(QStringLiteral("UPDATE Wager SET PayOut = ?, TotalPayout = ?, AmtPaid = ? WHERE WagerID = ?"),
        {QVariant::fromValue(Money("100")), QVariant::fromValue(Money("210")), QVariant::fromValue(Money("210")), paid});
    // Recorded as won at another payout: the payment goes with the old figure.
    const int repriced = wager(straight, kWon, QStringLiteral("110"));
    spreadPick(repriced, games[1]);
    // The run prices this wager at 100, not at the 90 stored, so the recorded 200 no longer
    // belongs to what is owed.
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
    // Read through scalar(), because money() would show 0 for a Null and for a payment of 0 alike.
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), {repriced})));
    EXPECT_EQ(resultOf(lostParlay).toInt(), kLost);
    // The wager now holds what the player owes, 100 times 1.20, and the 100 he staked has moved to
    // the original stake.
    EXPECT_EQ(money("WagerAmt", lostParlay), Money("120"));
    EXPECT_EQ(money("OrigWagerAmt", lostParlay), Money("100"));
    EXPECT_EQ(money("PayOut", lostParlay), Money("0"));
    EXPECT_EQ(money("TotalPayout", lostParlay), Money("0"));

    // Graded again, the lost parlay starts from its stake of 100 and comes to the same figures.
    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 0));
    // Priced from 120 instead of 100, the second run would have come to 144.
    EXPECT_EQ(money("WagerAmt", lostParlay), Money("120"));
    EXPECT_EQ(money("OrigWagerAmt", lostParlay), Money("100"));
}

// A regrade that drops a paid amount keeps the money in the player's balance (through his
// debit/credit) and names the wager and the amount.
TEST_P(CWagersGradingTest, APaymentARegradeDropsStaysInTheBalanceAndIsListed)
{
    score(games[0], 10, 30); // +3.5 loses
    score(games[1], 30, 10); // +3.5 covers
    // One regrade: the wager as stored before the run, and the balance, listing and history
    // expected after it. A case with an empty listed text expects the payment to stand.
    struct Case
    {
        const char *name;
        int game;
        int result;  // as stored before the run
        const char *payout;
        const char *paid;
        const char *balanceBefore;
        const char *balanceAfter; // vPlayerBalance: > 0 owed to the player
        const char *listed;       // "" when the payment stands
        // The history row of the move: unsigned, its side the way the debit/credit moved.
        const char *recipient;
        const char *logged;
    };
    // The first case moves from 0 to -210: the player owes the lost 110 and gives back the 100 he
    // was paid. The second is its mirror, 100 won and 110 returned. In the third the payout rises
    // to 100 while the 50 paid is held against him, which leaves 50. In the last nothing changes,
    // and 100 less 40 stays 60.
    const Case cases[] = {
        {"won and paid, now lost", 0, kWon, "100", "100", "0", "-210",
         "now Player Lost, was Player Won; the 100.00 paid to the player", "Player", "100"},
        {"lost and paid, now won", 1, kLost, "0", "110", "0", "210",
         "now Player Won, was Player Lost; the 110.00 paid to the manager", "Manager", "110"},
        {"won at another payout, part paid", 1, kWon, "90", "50", "40", "50",
         "payout now 100.00, was 90.00; the 50.00 paid to the player", "Player", "50"},
        {"won and part paid, won again", 1, kWon, "100", "40", "60", "60", "", "", ""},
    };
    QList<int> players, ids;
    // PostgreSQL keeps the view's quoted alias in lower case.
    const QString due = backend() == Platform::Backend::SQLite ? QStringLiteral("Balance Due") : QStringLiteral("balance due");
    const auto balance = [this, &due](int player) {
        // The view's column may come back as a Currency or as a text or number, depending on the
        // backend, so both are brought to a Currency.
        const QVariant value =
            scalar(QStringLiteral("SELECT \"%1\" FROM vPlayerBalance WHERE PlayerID = ?").arg(due), {player});
        return value.typeId() == qMetaTypeId<Currency>() ? value.value<Currency>()
                                                         : Currency::FromText(Variant::Text(value)).value_or(Currency());
    };
    for (const Case &c : cases) {
        // Every case has its own player, so a balance depends on one wager only. The names still
        // differ after being cut to 20 characters.
        const int player = key(QStringLiteral("INSERT INTO Player (Alias) VALUES (?) RETURNING PlayerID"),
                               {QString::fromLatin1(c.name).left(20)});
        const int w = wager(straight, c.result, QStringLiteral("110"));
        spreadPick(w, games[c.game]);
        // The wager was made for Lee and is moved to the player of the case before the run reads
        // it.
        run(QStringLiteral("UPDATE Wager SET PlayerID = ?, PayOut = ?, AmtPaid = ? WHERE WagerID = ?"),
            {player, QVariant::fromValue(Money(c.payout)), QVariant::fromValue(Money(c.paid)), w});
        // Checks the starting balance first, so that a wrong setup is not taken for a wrong
        // regrade.
        EXPECT_EQ(balance(player), Money(c.balanceBefore)) << c.name;
        players << player;
        ids << w;
    }
    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 0));
    // A moved payment is told under the problems and not under the errors, so the run still
    // returns true.
    EXPECT_TRUE(wagers.GradingErrors().isEmpty());
    QStringList listed;
    for (int i = 0; i < int(ids.size()); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(balance(players[i]), Money(c.balanceAfter));
        const QString history = QStringLiteral("SELECT %1 FROM PaymentHistory WHERE PlayerID = ?");
        if (*c.listed) {
            listed << QStringLiteral("Wager ID %1: %2 moved to the player's debit/credit.")
                          .arg(ids[i])
                          .arg(QString::fromLatin1(c.listed));
            // Asserted before the columns are read, so that the reads below have exactly one row
            // to look at.
            ASSERT_EQ(key(history.arg(QStringLiteral("COUNT(*)")), {players[i]}), 1);
            EXPECT_EQ(scalar(history.arg(QStringLiteral("Recipient")), {players[i]}).toString(), c.recipient);
            EXPECT_EQ(scalar(history.arg(QStringLiteral("PaymentType")), {players[i]}).toString(), "M");
            EXPECT_EQ(scalar(history.arg(QStringLiteral("PaymentAmt")), {players[i]}).value<Currency>(), Money(c.logged));
            // The history amount has no sign. The recipient gives it: money the player had
            // received is held against him as a positive amount, money he had paid counts
            // negative.
            const Currency moved = QLatin1String(c.recipient) == QLatin1String("Player") ? Money(c.logged) : -Money(c.logged);
            EXPECT_EQ(Testing::DebitCreditPartsOf(db(), players[i]), QStringLiteral("M ") + moved.ToString());
            EXPECT_EQ(scalar(history.arg(QStringLiteral("Comment")), {players[i]}).toString(),
                      QStringLiteral("Wager %1 regraded: paid %2.00 moved to debit/credit").arg(ids[i]).arg(c.logged));
        } else {
            EXPECT_EQ(money("AmtPaid", ids[i]), Money(c.paid));
            EXPECT_EQ(key(history.arg(QStringLiteral("COUNT(*)")), {players[i]}), 0);
        }
    }
    // Equality of the whole list also shows that the payment that stands is not mentioned.
    EXPECT_EQ(wagers.GradingProblems(), listed);

    // Graded again to the same results: nothing moves twice.
    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 0));
    EXPECT_TRUE(wagers.GradingProblems().isEmpty());
    // One history row for each of the three dropped payments; the second run adds none.
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")), 3);
    for (int i = 0; i < int(ids.size()); ++i)
        EXPECT_EQ(balance(players[i]), Money(cases[i].balanceAfter)) << cases[i].name;
}

// A reverse is settled on spreads and totals only: one with a money-line part is left as it was
// and named, and the run is no failure.
TEST_P(CWagersGradingTest, AReverseWithAMoneyLinePartIsListedNotGraded)
{
    score(games[0], 20, 23);
    score(games[1], 30, 10);
    // Two teams: one part will be a money line, the other a spread.
    const int reverse = customBet(kReverse, 2, QStringLiteral("1/1"), QVariant());
    const int mixed = wager(reverse, kPending, QStringLiteral("100"));
    const int pick = moneyLinePick(mixed, games[0]);
    spreadPick(mixed, games[1]);
    // Shows that the wager left alone does not stop the run or the wagers after it.
    const int plain = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(plain, games[0]);

    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 0));
    // A wager that is left out on purpose is named among the problems; an error here would have
    // made the run raise.
    EXPECT_TRUE(wagers.GradingErrors().isEmpty());
    EXPECT_EQ(resultOf(plain).toInt(), kWon);
    EXPECT_EQ(resultOf(mixed).toInt(), kPending);
    EXPECT_TRUE(Variant::IsNull(pickResult("MoneyLineResultID", pick))) << "left as it was";
    ASSERT_EQ(wagers.GradingProblems().size(), 1);
    EXPECT_TRUE(wagers.GradingProblems().first().startsWith(
        QStringLiteral("Wager ID %1: a reverse with a money-line part cannot be graded").arg(mixed)));
}

// A wager deleted while the run works is named as deleted, and the run is no failure for it.
TEST_P(CWagersGradingTest, AWagerDeletedWhileTheRunWorksIsNamedAsDeleted)
{
    score(games[0], 20, 23);
    const int first = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(first, games[0]);
    const int second = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(second, games[0]);
    // Deleted once the run has read it, as another clerk would while the first is graded.
    QObject::connect(&wagers, &CWagers::WagerResultProgress, [&](const QString &message) {
        // The message for the first wager comes after the run has read both, so the second is
        // missing only when it is to be written.
        if (message == QStringLiteral("Determining result for Wager ID:%1").arg(first)) {
            run(QStringLiteral("DELETE FROM Picks WHERE WagerID = ?"), {second});
            run(QStringLiteral("DELETE FROM Wager WHERE WagerID = ?"), {second});
        }
    });
    EXPECT_NO_THROW(wagers.UpdateResults(season, date(0), 0));
    EXPECT_TRUE(wagers.GradingErrors().isEmpty()) << wagers.GradingErrors().join(u'\n').toStdString();
    // The deletion is the only problem listed, and it is named as such rather than as a failed
    // grading.
    EXPECT_EQ(wagers.GradingProblems(),
              QStringList{QStringLiteral("Wager ID %1 was deleted while the wagers were graded.").arg(second)});
    EXPECT_EQ(resultOf(first).toInt(), kWon);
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

    // The week is found by its name without regard to case; the second run below adds spaces
    // around it.
    ASSERT_TRUE(wagers.UpdateResults(season, QStringLiteral("week 3"), 0));
    EXPECT_EQ(resultOf(robin).toInt(), kWon);
    EXPECT_EQ(money("WagerAmt", robin), Money("10"));
    // 26 for the winning pair less 10 for each of the two losing ones.
    EXPECT_EQ(money("PayOut", robin), Money("6"));
    EXPECT_EQ(pickResult("LineResultID", a).toInt(), kWon);
    EXPECT_EQ(pickResult("LineResultID", c).toInt(), kLost);
    // No payout was ever stored for this wager, so a Null shows that the run did not touch it.
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT PayOut FROM Wager WHERE WagerID = ?"), {lostStraight})))
        << "not a pick of week 3";

    ASSERT_TRUE(wagers.UpdateResults(season, QStringLiteral(" WEEK 4 "), 0));
    EXPECT_EQ(resultOf(lostStraight).toInt(), kLost);
    // The stake stands, because a lost straight wager is not one of the kinds that go back to
    // their original stake.
    EXPECT_EQ(money("WagerAmt", lostStraight), Money("50"));
    EXPECT_EQ(resultOf(otherWeek).toInt(), kLost);

    // The text is neither a date nor a week, and the message has to repeat it so that the clerk
    // sees what was refused.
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
        // Four equal wagers of which only the third is marked, so that there are wagers before and
        // after the one that fails.
        ids << wager(straight, kPending, QStringLiteral("110"), QVariant(), QString(),
                     i == 2 ? QStringLiteral("refuse") : QString());
        picks << spreadPick(ids.last(), games[0]);
    }
    // The third wager's own row refuses the write, after its pick was written.
    refuseUpdatesOfWagerMarkedRefuse();

    // The run must raise although three wagers were written, and name both the count and the
    // wager.
    try {
        wagers.UpdateResults(season, date(0), 0);
        ADD_FAILURE() << "a wager that failed must be raised at the end";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Settlement::kGradingFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Updating Results"));
        EXPECT_TRUE(e.Description().contains(QStringLiteral("1 of 4"))) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QString::number(ids[2]))) << e.Description().toStdString();
    }
    // The flag has to be cleared on the way out of a failed run as well.
    EXPECT_FALSE(wagers.UpdatingResults());
    // The fourth wager comes after the failure, so this also shows that its write was not lost.
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(resultOf(ids[i]).toInt(), kWon);
        EXPECT_EQ(pickResult("LineResultID", picks[i]).toInt(), kWon);
    }
    EXPECT_EQ(resultOf(ids[2]).toInt(), kPending);
    // The pick was written without complaint. It is Null again only because the wager and its
    // picks are undone together.
    EXPECT_TRUE(Variant::IsNull(pickResult("LineResultID", picks[2]))) << "its pick is rolled back with it";
    // The line for the wager itself and the closing line with the count.
    ASSERT_EQ(wagers.GradingErrors().size(), 2);
    EXPECT_TRUE(wagers.GradingErrors().first().startsWith(QStringLiteral("Wager ID %1: ").arg(ids[2])));
    EXPECT_TRUE(progress.contains(QStringLiteral("Determining result for Wager ID:%1").arg(ids[3])))
        << "the run goes on after the failure";
}

// A run of several batches, each written in more than one statement: a refused wager in a later
// statement undoes the earlier ones' rows of its batch too, and the batch is written again wager by
// wager, so that only the refused one is left.
TEST_P(CWagersGradingTest, ABookOfSeveralBatchesIsGradedWithOnlyItsRefusedWagerLeft)
{
    score(games[0], 20, 23); // +3.5 covers
    score(games[1], 30, 10); // +3.5 covers
    const int first = wager(parlay, kPending, QStringLiteral("110"));
    spreadPick(first, games[0]);
    spreadPick(first, games[1]);
    constexpr int kWagers = 2100;
    // The first wager counts too, so one copy less is made.
    copies(first, kWagers - 1);
    // The 1951st wager by key, well into the run, so that batches before it are written without a
    // refusal.
    const int refused = key(QStringLiteral("SELECT WagerID FROM Wager ORDER BY WagerID LIMIT 1 OFFSET 1950"));
    // Marked before the trigger exists. The other wagers have a Null mark and are never refused.
    run(QStringLiteral("UPDATE Wager SET ExtWagerID = 'refuse' WHERE WagerID = ?"), {refused});
    refuseUpdatesOfWagerMarkedRefuse();

    try {
        wagers.UpdateResults(season, date(0), 0);
        ADD_FAILURE() << "the refused wager must be raised at the end";
    } catch (const CorbaltError &e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("1 of %1 ").arg(kWagers))) << e.Description().toStdString();
    }
    ASSERT_FALSE(wagers.GradingErrors().isEmpty());
    EXPECT_TRUE(wagers.GradingErrors().first().startsWith(QStringLiteral("Wager ID %1: ").arg(refused)));
    EXPECT_EQ(resultOf(first).toInt(), kWon);
    // 110 at 13/5 pays 286.
    EXPECT_EQ(money("PayOut", first), Money("286"));
    // Compares every wager with the first, which matches itself and so is part of the count. Only
    // the refused wager is missing.
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM Wager W, Wager T WHERE T.WagerID = ? AND W.WagerResultID = ? "
                                 "AND W.PayOut = T.PayOut AND W.TotalPayout = T.TotalPayout "
                                 "AND W.ModifiedBy = T.ModifiedBy AND W.ExportStatus = 'R'"),
                  {first, kWon}),
              kWagers - 1);
    // Two picks for each graded wager; none of the refused wager's picks may be among them.
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE LineResultID = ?"), {kWon}), 2 * (kWagers - 1));
    EXPECT_EQ(resultOf(refused).toInt(), kPending);
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE WagerID = ? AND LineResultID IS NULL"), {refused}), 2);
}

// The save of a wager and the grading run write its amounts by one rule: every kind of wager
// comes out the same both ways, and a lost wager whose original stake is missing is refused by
// both, never stored with a Null stake.
TEST_P(CWagersGradingTest, SaveAndRunWriteTheSameAmounts)
{
    // Save and run stamp the modified date, so the time stands still; otherwise the two texts
    // compared below could differ by the moment of writing.
    Testing::FixedClock clock(QDateTime(kFirstDay, QTime(23, 0)));
    score(games[0], 20, 23); // +3.5 covers, +150 loses
    score(games[1], 30, 10); // +3.5 covers
    score(games[2], 0, 10);  // +3.5 does not cover
    run(QStringLiteral("UPDATE Player SET ParlayVig = '-120' WHERE PlayerID = ?"), {lee});
    const int reverse = customBet(kReverse, 2, QStringLiteral("1/1"), QVariant());
    const int ifWin = customBet(kIfWin, 2, QStringLiteral("1/1"), QVariant());
    // Reverses offered on the season's spreads, as the save's checks ask.
    run(QStringLiteral("UPDATE Sport SET Reverse = 1 WHERE SportID = 1"));
    run(QStringLiteral("UPDATE ReverseSetup SET SetupValue = '1', Active = 1 WHERE Category = 'BetStyle' "
                       "AND SetupDesc = 'Point Spread'"));
    // The number is that of the game. The money line of game 0 loses while its spread covers.
    enum Part { Spread0, Spread1, Spread2, MoneyLine0 };
    // A wager as stored before it is graded, together with whether both ways have to refuse it.
    struct Case
    {
        const char *name;
        int bet;
        int result;
        const char *stake;
        const char *original; // nullptr: Null
        const char *paid;     // nullptr: no payment
        QList<Part> picks;
        bool refused;
    };
    // The refused ones are the lost wagers of a kind that goes back to its original stake and has
    // none stored. The straight wager without an original stake is priced from the stake it holds.
    // The order matters: the checks at the end pick cases by their index.
    const Case cases[] = {
        {"straight won", straight, kPending, "110", "110", nullptr, {Spread0}, false},
        {"straight without its original stake", straight, kPending, "110", nullptr, nullptr, {Spread0}, false},
        {"straight paid at its result and payout", straight, kWon, "110", "110", "210", {Spread0}, false},
        {"parlay lost at his own vig", parlay, kLost, "120", "100", nullptr, {MoneyLine0, Spread1}, false},
        {"parlay lost at his own vig, paid", parlay, kLost, "120", "100", "120", {MoneyLine0, Spread1}, false},
        {"parlay lost at his own vig without its original stake", parlay, kLost, "120", nullptr, nullptr,
         {MoneyLine0, Spread1}, true},
        {"reverse lost before", reverse, kLost, "300", "100", nullptr, {Spread0, Spread1}, false},
        {"reverse lost without its original stake", reverse, kLost, "300", nullptr, nullptr, {Spread0, Spread1}, true},
        {"if-wager lost before", ifWin, kLost, "50", "100", nullptr, {Spread0, Spread1}, false},
        {"if-wager lost without its original stake", ifWin, kLost, "50", nullptr, "10", {Spread0, Spread1}, true},
        {"round robin lost before, paid", roundRobin, kLost, "5", "10", "5", {Spread0, Spread1, MoneyLine0}, false},
    };
    QList<int> ids;
    for (const Case &c : cases) {
        const int w = wager(c.bet, c.result, QString::fromLatin1(c.stake));
        // Overwrites what wager() stored, as that helper cannot leave the original stake Null. The
        // mark 'E' lets the comparison show whether the wager was queued for export again.
        run(QStringLiteral("UPDATE Wager SET OrigWagerAmt = ?, AmtPaid = ?, PayOut = ?, ExportStatus = 'E' "
                           "WHERE WagerID = ?"),
            {Testing::MoneyValue(QString::fromLatin1(c.original)), Testing::MoneyValue(QString::fromLatin1(c.paid)),
             QVariant::fromValue(Money(c.result == kWon ? "100" : "0")), w});
        for (Part part : c.picks) {
            if (part == MoneyLine0)
                moneyLinePick(w, games[0]);
            else
                spreadPick(w, games[part == Spread0 ? 0 : part == Spread1 ? 1 : 2]);
        }
        // The legs of an if-wager are walked by number, so they are numbered in the order they
        // were added.
        if (c.bet == ifWin)
            run(QStringLiteral("UPDATE Picks SET LineOrder = PickID WHERE WagerID = ?"), {w});
        ids << w;
    }
    std::vector<std::string> before, saved, graded;
    QStringList saveErrors;
    for (int w : ids)
        before.push_back(written(w));
    // The save goes first and its outcome is kept as text, since the rows are put back before the
    // run grades them.
    for (int w : ids) {
        saveErrors << saveEdited(w);
        saved.push_back(written(w));
    }
    // Back as they were, then graded by the run.
    for (int i = 0; i < int(ids.size()); ++i) {
        const Case &c = cases[i];
        // Has to undo every column that written() shows, or the run would start from what the save
        // left behind.
        run(QStringLiteral("UPDATE Wager SET WagerResultID = ?, WagerAmt = ?, OrigWagerAmt = ?, PayOut = ?, "
                           "TotalPayout = NULL, AmtPaid = ?, ModifiedBy = NULL, ModifiedDate = NULL, AddDate = NULL, "
                           "ExportStatus = 'E', ExportDate = NULL WHERE WagerID = ?"),
            {c.result, Testing::MoneyValue(QString::fromLatin1(c.stake)), Testing::MoneyValue(QString::fromLatin1(c.original)),
             QVariant::fromValue(Money(c.result == kWon ? "100" : "0")), Testing::MoneyValue(QString::fromLatin1(c.paid)),
             ids[i]});
        run(QStringLiteral("UPDATE Picks SET MoneyLineResultID = NULL, LineResultID = NULL, OUResultID = NULL "
                           "WHERE WagerID = ?"),
            {ids[i]});
        // Proves that the reset is complete; otherwise the run might agree with the save only
        // because it found the saved figures.
        ASSERT_EQ(written(ids[i]), before[i]);
    }
    runFirstDay();
    for (int w : ids)
        graded.push_back(written(w));

    // Each case is compared as a whole text, so amounts, results, stamps and export marks have to
    // agree at once.
    for (int i = 0; i < int(ids.size()); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(saved[i], graded[i]);
        if (cases[i].refused) {
            // A refused wager may not be written in part: its stake, payment and marks are those
            // from before.
            EXPECT_EQ(graded[i], before[i]) << "left as it was";
            EXPECT_TRUE(saveErrors[i].contains(QStringLiteral("original stake"))) << saveErrors[i].toStdString();
            EXPECT_TRUE(gradingError(ids[i]).contains(QStringLiteral("original stake")));
        } else {
            // An empty text from both means that neither way reported anything for this wager.
            EXPECT_EQ(saveErrors[i].toStdString(), "");
            EXPECT_EQ(gradingError(ids[i]), QString());
        }
    }
    // The lost parlay comes to 1.20 times the 100 staked again; the payment against it stands.
    EXPECT_EQ(money("WagerAmt", ids[3]), Money("120"));
    EXPECT_EQ(money("OrigWagerAmt", ids[3]), Money("100"));
    EXPECT_EQ(money("AmtPaid", ids[4]), Money("120"));
    EXPECT_EQ(money("TotalPayout", ids[0]), Money("210"));
    EXPECT_EQ(money("AmtPaid", ids[2]), Money("210"));
    // Priced from the original stake of 10 and not from the 5 it was stored with.
    EXPECT_EQ(money("WagerAmt", ids[10]), Money("10"));
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), {ids[10]})))
        << "a payment against the old result goes";
}

// A wager its grading changed is queued for export again, stamped as its own save stamps it; one
// it did not change is not written at all.
TEST_P(CWagersGradingTest, RunQueuesAChangedWagerForExportAndLeavesAnUnchangedOneAlone)
{
    // The run's own stamp is 23:00, so it cannot be mistaken for the 12:00 stored below.
    Testing::FixedClock clock(QDateTime(kFirstDay, QTime(23, 0)));
    score(games[0], 20, 23);
    const QDateTime exported(kFirstDay, QTime(12, 0));
    const int changed = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(changed, games[0]);
    // Stored just as the run would leave it: the result, the payout, the total and, in the next
    // statement, the result of its pick. One differing value would make the run write it.
    const int same = wager(straight, kWon, QStringLiteral("110"));
    const int samePick = spreadPick(same, games[0]);
    run(QStringLiteral("UPDATE Picks SET LineResultID = ? WHERE PickID = ?"), {kWon, samePick});
    run(QStringLiteral("UPDATE Wager SET PayOut = ?, TotalPayout = ? WHERE WagerID = ?"),
        {QVariant::fromValue(Money("100")), QVariant::fromValue(Money("210")), same});
    run(QStringLiteral("UPDATE Wager SET ExportStatus = 'E', ExportDate = ?, ModifiedBy = 'clerk', ModifiedDate = ? "
                       "WHERE WagerID IN (?, ?)"),
        {exported, exported, changed, same});

    ASSERT_TRUE(wagers.UpdateResults(season, date(0), 0));
    Platform::Recordset row;
    row.Open(QStringLiteral("SELECT WagerID, ExportStatus, ExportDate, ModifiedBy, ModifiedDate FROM Wager "
                            "WHERE WagerID IN (?, ?) ORDER BY WagerID"),
             db(), QVariantList{changed, same});
    // Two rows in the order of their keys: the changed wager first, the unchanged one after
    // MoveNext.
    ASSERT_EQ(row.RecordCount(), 2);
    EXPECT_EQ(resultOf(changed).toInt(), kWon);
    EXPECT_EQ(row.Value(QStringLiteral("ExportStatus")).toString(), QStringLiteral("R"));
    // The old export date goes with the old mark, because the new result has not been exported
    // yet.
    EXPECT_TRUE(Variant::IsNull(row.Value(QStringLiteral("ExportDate"))));
    EXPECT_EQ(row.Value(QStringLiteral("ModifiedBy")).toString(), Variant::Text(CCommon().GetUser()).left(50));
    EXPECT_EQ(row.Value(QStringLiteral("ModifiedDate")).toDateTime(), QDateTime(kFirstDay, QTime(23, 0)));
    row.MoveNext();
    EXPECT_EQ(row.Value(QStringLiteral("ExportStatus")).toString(), QStringLiteral("E"));
    // The stamps of the earlier export and of the clerk are still there, which shows that no
    // update reached this row.
    EXPECT_EQ(row.Value(QStringLiteral("ExportDate")).toDateTime(), exported);
    EXPECT_EQ(row.Value(QStringLiteral("ModifiedBy")).toString(), QStringLiteral("clerk"));
    EXPECT_EQ(row.Value(QStringLiteral("ModifiedDate")).toDateTime(), exported);
}

// The first wager of the run fails, for each cause in turn: it is listed with its cause and left
// as it was, and the wager after it is graded.
TEST_P(CWagersGradingTest, AFirstWagerThatCannotBeGradedIsListedWithItsCause)
{
    score(games[0], 20, 23); // +3.5 covers
    score(games[1], 30, 10); // +3.5 covers
    score(games[2], 0, 10);  // +3.5 does not
    const int reverse = customBet(kReverse, 2, QStringLiteral("1/1"), QVariant());
    // The category for two teams with one won, none pushed and one lost, which is the outcome the
    // first case brings about.
    run(QStringLiteral("DELETE FROM ReverseSetup WHERE Category = '2-101'"));
    QString breakAt; // the wager whose progress event breaks the season's bet style read
    QObject::connect(&wagers, &CWagers::WagerResultProgress, [&](const QString &m) {
        // The report of a failed wager does not begin with "Determining" and is passed over, so
        // the table is not renamed back by it.
        if (breakAt.isEmpty() || !m.startsWith(QStringLiteral("Determining")))
            return;
        // The colon belongs to the comparison: without it wager 17 would also match the key 7.
        const bool broken = m.endsWith(QLatin1Char(':') + breakAt);
        // The table is renamed when the bad wager is announced and gets its name back when the
        // next one is. This needs the good wager to follow the bad one in the run.
        run(broken ? QStringLiteral("ALTER TABLE BetStyle RENAME TO BetStyleGone")
                   : QStringLiteral("ALTER TABLE BetStyleGone RENAME TO BetStyle"));
        if (!broken)
            breakAt.clear();
    });
    struct Case
    {
        const char *name;
        const char *cause;
    };
    const Case cases[] = {
        {"reverse whose outcome the setup does not price",
         "The reverse setup has no Take or Pay value for the outcome 2-101"},
        {"no custom bet", "Bet Type is required."},
        {"the season's bet style cannot be read", "BetStyle"},
        {"a line that is no number", "The line \"abc\" of a pick is not a number."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        // Made before the good wager, so it has the lower key and is met first. The branches below
        // then spoil it in the way the case names.
        const int bad = wager(straight, kPending, QStringLiteral("110"));
        int badPick = spreadPick(bad, games[0]);
        if (name.startsWith(QStringLiteral("reverse"))) {
            run(QStringLiteral("UPDATE Wager SET CustomBetID = ? WHERE WagerID = ?"), {reverse, bad});
            // The first pick covers in game 0 and this one loses in game 2, which gives the
            // outcome 2-101.
            spreadPick(bad, games[2]);
        } else if (name.startsWith(QStringLiteral("no custom bet"))) {
            run(QStringLiteral("UPDATE Wager SET CustomBetID = NULL WHERE WagerID = ?"), {bad});
        } else if (name.startsWith(QStringLiteral("the season"))) {
            // Arms the slot above for this wager; the row itself is in order.
            breakAt = QString::number(bad);
        } else {
            run(QStringLiteral("UPDATE Picks SET Line = 'abc' WHERE PickID = ?"), {badPick});
        }
        const int good = wager(straight, kPending, QStringLiteral("110"));
        const int goodPick = spreadPick(good, games[1]);
        // Taken after the wager was spoiled, so that the comparison below sees only what the run
        // did.
        const std::string before = written(bad);

        progress.clear();
        runFirstDay();
        EXPECT_TRUE(gradingError(bad).contains(QString::fromUtf8(c.cause), Qt::CaseInsensitive))
            << wagers.GradingErrors().join(u'\n').toStdString();
        // The clerk who watches the progress is told the same cause that the list holds.
        EXPECT_TRUE(progress.contains(QStringLiteral("Wager ID %1 could not be graded: %2").arg(bad).arg(gradingError(bad))));
        EXPECT_EQ(written(bad), before) << "left as it was";
        EXPECT_EQ(resultOf(good).toInt(), kWon);
        EXPECT_EQ(pickResult("LineResultID", goodPick).toInt(), kWon);
        EXPECT_EQ(gradingError(good), QString());
        // Clears the table for the next case, so each run has one bad and one good wager. The
        // picks need no check here.
        run(QStringLiteral("DELETE FROM Wager"));
    }
}

// A clerk saves a new stake on his own connection while the run has read the wager and not yet
// written it: the run does not put the old stake back.
TEST_P(CWagersGradingTest, AStakeChangedWhileTheRunGradesIsNotOverwritten)
{
    score(games[0], 20, 23);
    const int w = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(w, games[0]);
    // A connection of its own, so that the clerk's update is not part of the run's transaction and
    // meets its locks as another user's would.
    Platform::Connection other = backend() == Platform::Backend::SQLite
        ? Platform::Connection::OpenSQLite(database().sqliteFile(), &catalogue())
        : Platform::Connection::OpenPostgreSQL(database().serverLogin(), &catalogue());
    // Records which way the race went; the expectations below depend on it.
    bool clerkSaved = false;
    QObject::connect(&wagers, &CWagers::WagerResultProgress, [&](const QString &m) {
        // The message is sent between the read and the write of this wager, which is the gap under
        // test.
        if (m != QStringLiteral("Determining result for Wager ID:%1").arg(w))
            return;
        try {
            Platform::Command(other).Execute(QStringLiteral("UPDATE Wager SET WagerAmt = ? WHERE WagerID = ?"),
                                             QVariantList{QVariant::fromValue(Money("220")), w});
            clerkSaved = true;
        } catch (const CorbaltError &) {
            // SQLite: the run holds the write lock from its read to its commit; the clerk waits and fails.
        }
    });
    // On the path where the clerk got through, the run raises for this wager, and the helper takes
    // that in.
    runFirstDay();
    if (clerkSaved) {
        EXPECT_EQ(money("WagerAmt", w), Money("220")) << "the clerk's stake stands";
        // Neither the result nor the stake may be written from the outdated read.
        EXPECT_EQ(resultOf(w).toInt(), kPending);
        EXPECT_TRUE(gradingError(w).contains(QStringLiteral("changed by another user")));
        // The next run grades it from the new stake.
        wagers.UpdateResults(season, date(0), 0);
        // 220 at -110 wins 200: the second run reads the new stake.
        EXPECT_EQ(money("PayOut", w), Money("200"));
    } else {
        // The clerk's update failed, so the wager is graded at the stake the run had read.
        EXPECT_EQ(money("WagerAmt", w), Money("110"));
        EXPECT_EQ(money("PayOut", w), Money("100"));
    }
    // Pins each path to its backend, so that the test cannot pass by always taking the easier one.
    EXPECT_EQ(clerkSaved, backend() == Platform::Backend::PostgreSQL);
    other.Close();
}

// Two computers grade the same day at once: the second run waits for the first's players (on
// SQLite for its write lock), so it runs after the first and finds every wager already graded as
// it would grade it: no failure.
TEST_P(CWagersGradingTest, ARunThatFindsItsWagersGradedByAnotherRunReportsNoFailure)
{
    score(games[0], 20, 23);
    QList<int> ids;
    for (int i = 0; i < 3; ++i) {
        ids << wager(straight, kPending, QStringLiteral("110"));
        spreadPick(ids.last(), games[0]);
    }
    // Filled while the first run holds its connection and checked after both have ended.
    QStringList firstErrors;
    const Testing::HeldOutcome second = Testing::WriteWhileHeld(
        otherConnection(),
        [&](const Platform::Connection &held) {
            CWagers first;
            first.SetActiveConnection(held);
            first.SetSilent(true);
            EXPECT_TRUE(first.UpdateResults(season, date(0), 0));
            firstErrors = first.GradingErrors();
        },
        connectionOpener(), [&](const Platform::Connection &on) {
            // Shared with the returned save, which runs after this function has ended and needs
            // the collection to be alive.
            auto run = std::make_shared<CWagers>();
            run->SetActiveConnection(on);
            run->SetSilent(true);
            // The season and the day are copied into the save instead of being read from the
            // fixture later.
            return Testing::PreparedSave([run, season = season, day = date(0)] {
                run->UpdateResults(season, day, 0);
                // All listed errors in one text, so an empty text means that the second run had
                // none.
                return run->GradingErrors().join(u';');
            });
        });
    EXPECT_EQ(firstErrors, QStringList());
    EXPECT_EQ(second.refusal, QString());
    // The wait is asked for on PostgreSQL only.
    if (backend() == Platform::Backend::PostgreSQL) {
        EXPECT_TRUE(second.waited);
    }
    for (int w : ids) {
        // The second run may not have changed what the first one wrote.
        EXPECT_EQ(resultOf(w).toInt(), kWon);
        EXPECT_EQ(money("PayOut", w), Money("100"));
    }
}

// A wager already marked for export is marked by an export run while the grading run has read it:
// the graded wager still ends marked, or its new result would never be exported.
TEST_P(CWagersGradingTest, AnExportMarkSetWhileTheRunGradesIsMarkedAgain)
{
    score(games[0], 20, 23);
    const int w = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(w, games[0]);
    // Already marked when the run reads it. Were the mark written only when it differs from the
    // one read, the export's change would stay.
    run(QStringLiteral("UPDATE Wager SET ExportStatus = 'R' WHERE WagerID = ?"), {w});
    Platform::Connection other = backend() == Platform::Backend::SQLite
        ? Platform::Connection::OpenSQLite(database().sqliteFile(), &catalogue())
        : Platform::Connection::OpenPostgreSQL(database().serverLogin(), &catalogue());
    bool exported = false;
    QObject::connect(&wagers, &CWagers::WagerResultProgress, [&](const QString &m) {
        if (m != QStringLiteral("Determining result for Wager ID:%1").arg(w))
            return;
        try {
            // Stands for an export run that takes up the wager with its old result.
            Platform::Command(other).Execute(QStringLiteral("UPDATE Wager SET ExportStatus = 'X' WHERE WagerID = ?"),
                                             QVariantList{w});
            exported = true;
        } catch (const CorbaltError &) {
            // SQLite: the run holds the write lock from its read to its commit.
        }
    });
    runFirstDay();
    // The update gets through on PostgreSQL only, so only there does the mark really change under
    // the run.
    EXPECT_EQ(exported, backend() == Platform::Backend::PostgreSQL);
    EXPECT_EQ(money("PayOut", w), Money("100"));
    // The same end on both backends: the wager waits for an export with its new result.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ExportStatus FROM Wager WHERE WagerID = ?"), {w}).toString(),
              QStringLiteral("R"));
    other.Close();
}

// The odds are those of the moment of the save, also for a collection kept open all day.
TEST_P(CWagersGradingTest, OddsChangedBetweenTwoSavesOfOneCollectionAreUsed)
{
    // Neither game has a score, so the wager stays pending and its payout is what it would win.
    const int w = wager(parlay, kPending, QStringLiteral("100"));
    spreadPick(w, games[0]);
    spreadPick(w, games[1]);
    // One collection for all three saves: odds kept from the first save would show up in the
    // second.
    CWagers clerk;
    clerk.SetActiveConnection(db());
    ASSERT_TRUE(clerk.GetWagers(w, WagerSearchType::Normal, season, date(0)));
    // A new ExtWagerID each time gives the save a change to write, without touching anything that
    // is priced.
    const auto saveWith = [&](const QString &ext) {
        clerk.Item(1)->Fields().Item(QStringLiteral("ExtWagerID"))->SetValue(ext);
        EXPECT_TRUE(clerk.Save({.seasonID = season, .dateOrWeek = date(0), .ignoreLimits = true}));
    };
    saveWith(QStringLiteral("first"));
    EXPECT_EQ(money("PayOut", w), Money("260")); // 13/5
    // Changed behind the collection's back; 100 at 6/1 has to give 600 and no longer 260.
    run(QStringLiteral("UPDATE CustomBet SET Odds = '6/1' WHERE CustomBetID = ?"), {parlay});
    saveWith(QStringLiteral("second"));
    EXPECT_EQ(money("PayOut", w), Money("600"));

    // A custom bet made after the collection first priced is found, and the wager moved onto it
    // is priced at its own odds (no part of it is No Action, so no other row stands in for it).
    const int later = customBet(kParlay, 2, QStringLiteral("3/1"), QVariant());
    // Both the field and the wager's own property are set to the new custom bet, so that the row
    // and the object agree.
    clerk.Item(1)->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(QString::number(later));
    clerk.Item(1)->SetCustomBetID(later);
    saveWith(QStringLiteral("third"));
    EXPECT_EQ(key(QStringLiteral("SELECT CustomBetID FROM Wager WHERE WagerID = ?"), {w}), later);
    // 100 at 3/1, the odds of the bet the wager was moved to.
    EXPECT_EQ(money("PayOut", w), Money("300"));
}

TEST_P(CWagersGradingTest, GradesOneLoadedWagerInMemory)
{
    score(games[0], 20, 23);
    const int covered = wager(straight, kPending, QStringLiteral("110"));
    spreadPick(covered, games[0]);
    // Loaded as its own object and handed to GradeWager directly, without a run.
    auto w = load(covered);
    wagers.GradeWager(*w, 0);
    EXPECT_EQ(Variant::Text(w->Fields().Item(QStringLiteral("WagerResultID"))->Value()).toInt(), kWon);
    EXPECT_EQ(w->Result(), QStringLiteral("Player Won"));
    EXPECT_EQ(w->BetType(), QStringLiteral("Straight Wager"));
    CPick *pick = w->Picks().Item(1);
    ASSERT_NE(pick, nullptr);
    // The result is set on the pick in memory as well, and the part that was not picked stays
    // blank.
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
        // The source differs from the "Updating Results" of a run, so the two ways of grading can
        // be told apart.
        EXPECT_EQ(e.Source(), QStringLiteral("Grade Wager"));
    }
    // The wager and its pick are both unchanged after the failure, so nothing half graded is left
    // in memory.
    EXPECT_EQ(Variant::Text(b->Fields().Item(QStringLiteral("WagerResultID"))->Value()).toInt(), kPending);
    EXPECT_TRUE(b->Picks().Item(1)->Text(QStringLiteral("LineResultID")).isEmpty());
}

TEST_P(CWagersGradingTest, CardGameDateIsTheEarliestGameOfTheCard)
{
    const int card = wager(parlay, kPending, QStringLiteral("10"));
    // The later game is picked first, so that the first pick and the earliest game are not the
    // same.
    spreadPick(card, games[2]);
    spreadPick(card, games[0]);
    EXPECT_EQ(wagers.GetCardGameDate(card), QStringLiteral("12/14/2026"));
    // A wager that does not exist has no date, and the answer is an empty text.
    EXPECT_EQ(wagers.GetCardGameDate(0), QString());
}

} // namespace

// Without this line the parameterized tests above would have no backend to run on.
CORBALT_INSTANTIATE_BACKENDS(CWagersGradingTest);
