// The review's lines, on plain fields: the pick texts of spreads, totals and money lines, bought
// points, the multiple straight amounts, and a game no longer on the board.

#include "app/wagercommands/picks/ReviewLines.h"

#include "testing/TestClock.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::WagerCommands;

namespace {

FieldText fields(const QHash<QString, QString> &values)
{
    // The lambda holds its own copy of the hash, so the temporary passed in may go away. A name
    // that is not in the hash gives an empty string, which is how the cases below leave out a part
    // of a pick.
    return [values](const QString &name) { return values.value(name); };
}

// Dallas (10) at Miami (20), game 41, on a Monday evening.
FieldText game()
{
    // The away team is 10 and the home team 20. A pick names its side by these IDs, and the texts
    // take the team's name from here.
    return fields({{"ScheduleID", "41"}, {"AwayTeamID", "10"}, {"HomeTeamID", "20"}, {"Away Team", "Dallas"},
                   {"Home Team", "Miami"}, {"GameDate", "12/14/2026"}, {"GameTime", "7:30 PM"}});
}

// With overID 1, a pick whose OverUnderID is 1 reads "Over", and the 2 used in these cases reads
// "Under".
const ReviewInputs kLines{/*overID=*/1, /*multipleStraight=*/false};

TEST(ReviewLines, PickTextsOfEachPart)
{
    const QString crlf = QStringLiteral("\r\n");
    struct Case
    {
        // Bought points move the line in the bettor's favour: +3 with 1 point gives +4, and -0.5
        // with 0.5 gives 0, shown without a sign. An over of 45.5 drops to 44.5 and an under rises
        // to 46.5. The spread and money line cases carry no ScheduleID and are found through their
        // team, while the totals name no team and so need it.
        const char *name;
        QHash<QString, QString> pick;
        QString text;
    } cases[] = {
        {"away spread with a point bought",
         {{"LineTeamID", "10"}, {"Line", "+3"}, {"LineVigAmt", "-110"}, {"LineBuyPoints", "1"}, {"LineBuyPointsPrice", "-10"}},
         "Dallas +4 (-110)" + crlf + "Buy Points: 1 (-10 per 1/2 point)"},
        {"away spread", {{"LineTeamID", "10"}, {"Line", "+3"}, {"LineVigAmt", "-110"}}, "Dallas +3 (-110)"},
        {"half a point bought to nothing", {{"LineTeamID", "20"}, {"Line", "-0.5"}, {"LineBuyPoints", "0.5"}, {"LineBuyPointsPrice", "-10"}},
         "Miami 0" + crlf + "Buy Points: 0.5 (-10 per 1/2 point)"},
        {"home spread without a vig", {{"LineTeamID", "20"}, {"Line", "-7"}}, "Miami -7"},
        {"over with a point bought", {{"OverUnderID", "1"}, {"ScheduleID", "41"}, {"OUAmt", "45.5"}, {"OUVigAmt", "-110"}, {"OUBuyPoints", "1"}, {"OUBuyPointsPrice", "-15"}},
         "Over 44.5 (-110)" + crlf + "Buy Points: 1 (-15 per 1/2 point)"},
        {"under with a point bought", {{"OverUnderID", "2"}, {"ScheduleID", "41"}, {"OUAmt", "45.5"}, {"OUBuyPoints", "1"}, {"OUBuyPointsPrice", "-15"}},
         "Under 46.5" + crlf + "Buy Points: 1 (-15 per 1/2 point)"},
        {"even money line", {{"MoneyLineTeamID", "20"}, {"MoneyLine", "EVEN"}}, "Miami (EVEN)"},
        {"tie on the home team", {{"MoneyLineTeamID", "20"}, {"MoneyLine", "+250"}, {"MoneyLineTie", "1"}}, "Tie (+$250)"},
        {"away money line", {{"MoneyLineTeamID", "10"}, {"MoneyLine", "-150"}}, "Dallas (-$150)"},
        {"unsigned money line", {{"MoneyLineTeamID", "10"}, {"MoneyLine", "150"}}, "Dallas ($150)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ReviewRow> rows = PickReviewRows(fields(c.pick), {game()}, kLines);
        // An assertion, not an expectation, because the checks below read rows[0] and must not run
        // on an empty list.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].pick, c.text);
        EXPECT_EQ(rows[0].game, QStringLiteral("Dallas\r\n      @ \r\nMiami"));
        // The number comes from the game that was matched, as several of the picks do not carry it
        // themselves.
        EXPECT_EQ(rows[0].scheduleID, 41);
        // This is the home team's ID in each case, also where the pick is on Dallas, so it must
        // not be read as the side picked.
        EXPECT_EQ(rows[0].teamID, 20);
    }
}

TEST(ReviewLines, APickWithThreePartsGivesThreeLinesInOrder)
{
    // Fixes the zone while the test runs, so the expected weekday and time do not depend on the
    // machine's setting.
    Testing::ScopedTimeZone zone("America/New_York");
    // Another game stands first on the board, so the rows must come from the game with ScheduleID
    // 41 and not simply from the first entry. The parts come out as spread, total and money line.
    const QList<ReviewRow> rows = PickReviewRows(
        fields({{"ScheduleID", "41"}, {"LineTeamID", "10"}, {"Line", "+3"}, {"OverUnderID", "2"}, {"OUAmt", "45"},
                {"MoneyLineTeamID", "10"}, {"MoneyLine", "+130"}}),
        {fields({{"ScheduleID", "40"}, {"AwayTeamID", "30"}, {"HomeTeamID", "31"}}), game()}, kLines);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].pick, QStringLiteral("Dallas +3"));
    EXPECT_EQ(rows[1].pick, QStringLiteral("Under 45"));
    EXPECT_EQ(rows[2].pick, QStringLiteral("Dallas (+$130)"));
    for (const ReviewRow &row : rows)
        EXPECT_EQ(row.date, QStringLiteral("Monday\r\n12/14/2026\r\n7:30 PM"));
}

// A board of several days holds Dallas twice: the pick's own game is named, never the first one.
TEST(ReviewLines, ATeamThatPlaysTwiceIsShownInThePicksOwnGame)
{
    Testing::ScopedTimeZone zone("America/New_York");
    // The same two teams with home and away swapped, one day later. Looking for team 10 alone
    // would stop at game 41 and give Monday's date.
    const FieldText rematch = fields({{"ScheduleID", "42"}, {"AwayTeamID", "20"}, {"HomeTeamID", "10"}, {"Away Team", "Miami"},
                                      {"Home Team", "Dallas"}, {"GameDate", "12/15/2026"}, {"GameTime", "1:00 PM"}});
    const struct
    {
        const char *name;
        QHash<QString, QString> pick;
        const char *text;
    } cases[] = {
        {"spread", {{"ScheduleID", "42"}, {"LineTeamID", "10"}, {"Line", "-2.5"}}, "Dallas -2.5"},
        {"money line", {{"ScheduleID", "42"}, {"MoneyLineTeamID", "10"}, {"MoneyLine", "-150"}}, "Dallas (-$150)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The pick's own game stands second in the list on purpose. The Tuesday date, the swapped
        // team order and number 42 below each show that it was the one used.
        const QList<ReviewRow> rows = PickReviewRows(fields(c.pick), {game(), rematch}, kLines);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].pick, QLatin1String(c.text));
        EXPECT_EQ(rows[0].date, QStringLiteral("Tuesday\r\n12/15/2026\r\n1:00 PM"));
        EXPECT_EQ(rows[0].game, QStringLiteral("Miami\r\n      @ \r\nDallas"));
        EXPECT_EQ(rows[0].scheduleID, 42);
        // Dallas plays at home in the rematch, so the home team's ID is now 10, not the 20 of the
        // first game.
        EXPECT_EQ(rows[0].teamID, 10);
    }
}

TEST(ReviewLines, MultipleStraightPartsCarryTheirAmounts)
{
    // The second member of ReviewInputs switches on multiple straight, which adds a line with the
    // amounts under the pick text. The stake of 100 is written as $100.00, while the payout
    // appears as the field holds it.
    const QList<ReviewRow> rows = PickReviewRows(
        fields({{"LineTeamID", "10"}, {"Line", "+3"}, {"LineVigAmt", "-110"}, {"LineWagerAmt", "100"}, {"LinePayout", "90.91"}}),
        {game()}, ReviewInputs{1, true});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].pick, QStringLiteral("Dallas +3 (-110)\r\nWager Amt: $100.00 / Payout: 90.91"));
    // The amount gets a thousands comma and two decimals. Below one dollar there is no zero before
    // the point, and a blank field gives an empty text instead of a zero amount.
    EXPECT_EQ(ReviewAmountText(QStringLiteral("1234.5")), QStringLiteral("$1,234.50"));
    EXPECT_EQ(ReviewAmountText(QStringLiteral("0.5")), QStringLiteral("$.50"));
    EXPECT_EQ(ReviewAmountText(QStringLiteral(" ")), QString());
}

TEST(ReviewLines, AGameOffTheBoardIsStillListedFromThePick)
{
    // The pick's game was taken off the loaded board: its own teams and game name it.
    const QList<ReviewRow> rows = PickReviewRows(
        fields({{"ScheduleID", "77"}, {"AwayTeamID", "50"}, {"HomeTeamID", "51"}, {"Away Team", "Utah"},
                {"Home Team", "Reno"}, {"LineTeamID", "51"}, {"Line", "-2.5"}, {"OverUnderID", "1"}, {"OUAmt", "50"}}),
        {game()}, kLines);
    // Both parts of the pick must be kept, the spread and the total, even without a board game.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].pick, QStringLiteral("Reno -2.5"));
    EXPECT_EQ(rows[0].date, QStringLiteral("Not on the board"));
    EXPECT_EQ(rows[0].game, QStringLiteral("Utah\r\n      @ \r\nReno"));
    EXPECT_EQ(rows[0].scheduleID, 77);
    EXPECT_EQ(rows[0].teamID, 51);
    EXPECT_EQ(rows[1].pick, QStringLiteral("Over 50"));
}

// A teaser reads back as its ticket: each leg at its teased line, no leg's vig.
TEST(ReviewLines, TeaserLegsShowTheTeasedLineWithoutAVig)
{
    // These inputs serve all the cases below: 6 points for spreads and 4 for totals.
    ReviewInputs teaser{1, false};
    teaser.teaser = true;
    teaser.teaserLine = 6;
    teaser.teaserTotal = 4;
    // The points work for the bettor: -3 + 6 gives +3, +3 + 6 gives +9 and -6 + 6 gives a bare 0.
    // An over falls from 45.5 to 41.5 and an under rises to 49.5. Each pick has a vig in its
    // fields, so its absence from the text is a result and not a lack of data.
    const struct
    {
        const char *name;
        QHash<QString, QString> pick;
        const char *text;
    } cases[] = {
        {"a favourite teased to an underdog", {{"LineTeamID", "20"}, {"Line", "-3"}, {"LineVigAmt", "-110"}}, "Miami +3"},
        {"an underdog teased further", {{"LineTeamID", "10"}, {"Line", "+3"}, {"LineVigAmt", "-110"}}, "Dallas +9"},
        {"teased to nothing", {{"LineTeamID", "20"}, {"Line", "-6"}, {"LineVigAmt", "-110"}}, "Miami 0"},
        {"over teased down", {{"OverUnderID", "1"}, {"ScheduleID", "41"}, {"OUAmt", "45.5"}, {"OUVigAmt", "-110"}}, "Over 41.5"},
        {"under teased up", {{"OverUnderID", "2"}, {"ScheduleID", "41"}, {"OUAmt", "45.5"}, {"OUVigAmt", "-105"}}, "Under 49.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ReviewRow> rows = PickReviewRows(fields(c.pick), {game()}, teaser);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].pick, QLatin1String(c.text));
    }
}

TEST(ReviewLines, NumbersWithoutTrailingZeros)
{
    // Negative zero is listed because it compares equal to zero but would normally be formatted as
    // "-0". Whole numbers lose their decimal point, and 44.25 keeps both decimals.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {{3.5, "3.5"}, {-7, "-7"}, {0, "0"}, {-0.0, "0"}, {44.25, "44.25"}, {100, "100"}};
    for (const auto &c : cases)
        EXPECT_EQ(ReviewNumberText(c.value), QLatin1String(c.text)) << c.value;
}

} // namespace
