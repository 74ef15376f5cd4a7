/*
 * Checks a generated betting book by writing it into a test database and reading it back, first
 * with SQL and then through the business classes. The main test goes from counts, over the way
 * picks and dates are spread, to pricing one wager of each kind and grading the three days.
 * Grading has to come last, because it changes the result that the count of open wagers relies on.
 * The other two tests cover a second book on a season already taken and a board without wagers.
 * Keys returned in GeneratedBook, such as seasonId and firstWagerId, tie the queries to the book's
 * own rows.
 */
#include "testing/BookGenerator.h"

#include "business/datacore/CEnum.h"
#include "business/wagerbook/CPicks.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "common/Currency.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"

#include <QSet>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

class BookGeneratorTest : public BackendTest
{
protected:
    // A NULL result turns into 0 through toLongLong, so a check that expects 0 should ask for a
    // COUNT, which yields a real number.
    qint64 scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values).toLongLong();
    }
    // Four games a day is fixed here and the expected counts rest on it: 3 days give 12 games, 2
    // days give 8.
    static BookSize small(int players, int days, qint64 wagers)
    {
        BookSize size;
        size.players = players;
        size.days = days;
        size.gamesPerDay = 4;
        size.wagers = wagers;
        return size;
    }
};

TEST_P(BookGeneratorTest, WritesABookOfEveryKindThatPricesWithoutError)
{
    const GeneratedBook book = GenerateBook(db(), small(7, 3, 200));

    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ?"), {book.seasonId}), 12);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE SeasonID = ? AND Period IS NULL"),
                     {book.seasonId}),
              12);
    // Result 1 is what a wager carries before grading; the same condition has to count 0 after the
    // grading run below.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID >= ? AND WagerResultID = 1"),
                     {book.firstWagerId}),
              200);
    // The mix of a hundred wagers, twice: 13 straights, 10 + 15 + 47 parlays of two, three and four
    // teams, 5 teasers, 5 round robins, 2 + 1 if-wagers and 2 reverses, each with its custom bet's
    // number of picks: about three a wager.
    const qint64 picks = 2 * (13 * 1 + 10 * 2 + 15 * 3 + 47 * 4 + 5 * 2 + 5 * 3 + 2 * 2 + 1 * 2 + 2 * 2);
    EXPECT_EQ(book.picks, picks);
    // Compares wager by wager, which the sum above cannot do: one pick too many here and one too
    // few there would still add up to 602.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager W WHERE W.WagerID >= ? AND "
                                    "(SELECT COUNT(*) FROM Picks P WHERE P.WagerID = W.WagerID) <> "
                                    "(SELECT Teams FROM CustomBet CB WHERE CB.CustomBetID = W.CustomBetID)"),
                     {book.firstWagerId}),
              0);
    // Every pick has one part, and a wager's picks are on different games of one day.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE WagerID >= ? AND "
                                    "(CASE WHEN LineTeamID IS NULL THEN 0 ELSE 1 END + CASE WHEN MoneyLineTeamID IS "
                                    "NULL THEN 0 ELSE 1 END + CASE WHEN OverUnderID IS NULL THEN 0 ELSE 1 END) <> 1"),
                     {book.firstWagerId}),
              0);
    // Picks on games 5, 5 and 6 would give 2 distinct games against 3 rows, and picks on two dates
    // would give 2 distinct dates; either puts the wager in the count.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT P.WagerID FROM Picks P INNER JOIN Schedule G ON "
                                    "G.ScheduleID = P.ScheduleID WHERE P.WagerID >= ? GROUP BY P.WagerID HAVING "
                                    "COUNT(DISTINCT P.ScheduleID) <> COUNT(*) OR COUNT(DISTINCT G.GameDate) <> 1) X"),
                     {book.firstWagerId}),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Picks P INNER JOIN CustomBet CB ON CB.CustomBetID = "
                                    "(SELECT CustomBetID FROM Wager W WHERE W.WagerID = P.WagerID) "
                                    "WHERE P.WagerID >= ? AND CB.BetTypeID = 3 AND P.MoneyLineTeamID IS NOT NULL"),
                     {book.firstWagerId}),
              0);

    // A wager is taken at noon of the day its games are on, so the book spreads over its days.
    Platform::Recordset taken;
    // The join gives one row per pick, so a four-team parlay is looked at four times; the set of
    // days is not affected by the repeats.
    taken.Open(QStringLiteral("SELECT W.AddDate, G.GameDate FROM Wager W INNER JOIN Picks P ON P.WagerID = W.WagerID "
                              "INNER JOIN Schedule G ON G.ScheduleID = P.ScheduleID WHERE W.WagerID >= ?"),
               db(), Platform::SqlParameters(QVariantList{book.firstWagerId}));
    QSet<QDate> days;
    for (; !taken.IsEOF(); taken.MoveNext()) {
        const QDateTime added = taken.Value(QStringLiteral("AddDate")).toDateTime();
        ASSERT_EQ(added.date(), taken.Value(QStringLiteral("GameDate")).toDate());
        ASSERT_EQ(added.time(), QTime(12, 0));
        days.insert(added.date());
    }
    EXPECT_EQ(days.size(), 3);
    // Keys rise with the time a wager is taken, so a day's wagers lie together.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager A INNER JOIN Wager B ON B.WagerID = A.WagerID + 1 "
                                    "WHERE A.WagerID >= ? AND B.AddDate < A.AddDate"),
                     {book.firstWagerId}),
              0);

    // Money reads back exactly: $5 to $100 in steps of 5, ten times over 200 wagers.
    Platform::Recordset total;
    total.Open(QStringLiteral("SELECT SUM(WagerAmt) AS Total FROM Wager WHERE WagerID >= ?"), db(),
               Platform::SqlParameters(QVariantList{book.firstWagerId}));
    // The twenty amounts 5, 10 and so on up to 100 add up to 1050, and ten rounds of them make
    // 10500.
    EXPECT_EQ(total.Value(QStringLiteral("Total")).value<Currency>(), *Currency::FromText(QStringLiteral("10500")));

    // Every kind reads back through the wager collection and prices on the scored games.
    CWagers wagers;
    wagers.SetActiveConnection(db());
    for (int bet : {book.straight, book.parlay2, book.parlay3, book.parlay4, book.teaser, book.roundRobin, book.ifWin,
                    book.ifAction, book.reverse}) {
        // The wager with the lowest key is the sample of its kind, so nine wagers are priced in
        // all.
        const auto id = static_cast<qint32>(
            scalar(QStringLiteral("SELECT MIN(WagerID) FROM Wager WHERE CustomBetID = ?"), {bet}));
        ASSERT_TRUE(wagers.GetWagers(id, WagerSearchType::MadePicksOnly)) << bet;
        // Text looks the wager up by its key, where a number would mean its place in the
        // collection.
        CWager *wager = wagers.Item(QString::number(id));
        ASSERT_NE(wager, nullptr) << bet;
        EXPECT_GT(wager->Picks().Count(), 0) << bet;
        // A round robin is a set of smaller parlays and not one bet, so it is priced through its
        // own method.
        if (bet == book.roundRobin)
            EXPECT_NO_THROW(wagers.ComputeRoundRobinPayout(*wager, book.seasonId));
        else
            EXPECT_NO_THROW(wagers.ComputePayout(*wager, book.seasonId)) << bet;
    }

    // The grading run decides every wager of every day: all games have their final scores.
    CWagers grading;
    grading.SetActiveConnection(db());
    // Day 0 is 1/1/2026 and day 2 is 1/3/2026; period 0 grades the full games.
    for (int day = 0; day < 3; ++day)
        EXPECT_TRUE(grading.UpdateResults(book.seasonId, QDate(2026, 1, 1).addDays(day).toString(QStringLiteral("M/d/yyyy")), 0));
    EXPECT_TRUE(grading.GradingErrors().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID >= ? AND WagerResultID = 1"),
                     {book.firstWagerId}),
              0);
    // The zero above says that the wagers moved on from result 1, not where they went; at least
    // one has to end at result 2.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID >= ? AND WagerResultID = 2"),
                     {book.firstWagerId}),
              0);
}

TEST_P(BookGeneratorTest, RefusesATakenSeasonAndWritesNothing)
{
    const BookSize size = small(2, 1, 10);
    GenerateBook(db(), size);
    const qint64 wagersBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM Wager"));
    const qint64 teamsBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM Team"));
    // The counts were taken between the two calls, so rows left behind by the refused one would
    // show as a difference. Teams are counted besides wagers to notice a board that was written in
    // part.
    EXPECT_ANY_THROW(GenerateBook(db(), size));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager")), wagersBefore);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Team")), teamsBefore);
}

TEST_P(BookGeneratorTest, WritesABoardWithoutWagers)
{
    const GeneratedBook book = GenerateBook(db(), small(3, 2, 0));

    EXPECT_EQ(book.wagers, 0);
    EXPECT_EQ(book.picks, 0);
    // Counts the whole table, which works because the test starts on a database without wagers.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE SeasonID = ?"), {book.seasonId}), 8);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Player WHERE PlayerID >= ?"), {book.firstPlayerId}), 3);
}

} // namespace

// TEST_P only defines the test bodies; this registers them with the backends to run on.
CORBALT_INSTANTIATE_BACKENDS(BookGeneratorTest);
